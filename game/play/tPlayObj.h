// tPlayObj: the base of every object a play manager lays out and draws (the layers of a tile,
// the background picture, the status panel, the info boxes, the arcade chits): an object of the
// tree with a draw-order key, an update and a layout step. The manager keeps its play objects in
// a part list sorted by key (tTileGameUIManager); they never take input of their own.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"

class tPlayObj : public tObjBase {
 public:
  // Lower keys draw first, further back.
  virtual int32_t mGetDrawOrder() { return 0; }
  virtual void mUpdate() {}
  virtual void mLayout() {}

  bool mHandleEvent(tEvtRecord&) override { return false; }
};
