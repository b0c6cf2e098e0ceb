// tVisObject and tVisGroup: the least of the objects made from cast assets that the stage's
// object creation needs. The UI toolkit derives its sprites, controls and scenes from these and
// fills in the operations; the engine's defaults do nothing.
//
// gCreateVisObjectForAsset is the engine's default factory by the asset's type code. Until the
// toolkit installs its own (gSetVisObjectFactory), it builds a plain tVisGroup for type 3 and
// nothing for any other code. The object is not yet initialised from its asset.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"

class tAsset;

class tVisObject : public tObjBase {
 public:
  virtual void mInitFromAsset(const tAsset& asset) { (void)asset; }
  virtual void mRefresh() {}
  virtual void mStart() {}
};

// The container class of cast-made objects: a group is added to its parent before it initialises,
// so that the children it makes meanwhile already see the stage.
class tVisGroup : public tVisObject {};

using tVisObjectFactory = tObjBase* (*)(uint16_t typeCode, uint32_t assetId);

// Null for id 0.
tObjBase* gCreateVisObjectForAsset(uint16_t typeCode, uint32_t assetId);
// Null restores the engine's default.
void gSetVisObjectFactory(tVisObjectFactory factory);
