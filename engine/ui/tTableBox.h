// tTableBox: the objects of a table asset's cells in rows and columns, each column as wide as its
// widest object and each row as tall as its tallest, placed with gaps and per-cell alignment,
// the whole table aligned inside the asset's area. A table with no columns, or whose cell count
// is not rows times columns, stays empty. Main thread only.
#pragma once

#include "engine/gfx/tVisObject.h"

class tTableBox : public tVisObject {
 public:
  tTableBox() { mSetWantsIdle(true); }
  void mInitFromAsset(const tAsset& asset) override;
};
