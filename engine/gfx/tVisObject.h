// tVisObject and tVisGroupBase: the bases of the objects made from cast assets.
//
// A visual object knows the asset it was made from (its object id) and may show the sprite of a
// cast asset, holding one reference on that sprite in the cast's cache for as long as it shows
// it; a sprite that cannot be loaded leaves the object without one and is reported, never
// thrown. The UI toolkit derives its sprites, controls and scenes from these and fills in the
// operations; the engine's defaults do nothing.
//
// gCreateVisObjectForAsset makes the object for an asset's type code: the game's stage is asked
// first (tStageHost::mCreateObjectHook), then the factory by type code, which the toolkit installs
// (gSetVisObjectFactory); until it does, a plain tVisGroupBase for type 3 and nothing else. The
// object is not yet initialised from its asset. gCreateGroupForAsset does the same for a group
// (the stage's group hook first) and keeps only a tVisGroupBase. The toolkit's groups (tVisGroup,
// with their cells and script) derive from tVisGroupBase.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"

class tAsset;
class tVisGroupBase;

class tVisObject : public tObjBase {
 public:
  tVisObject() = default;
  // Gives back the sprite reference.
  ~tVisObject() override;

  // Virtual operations after those of tObjBase.
  virtual void mInitFromAsset(const tAsset& asset) { (void)asset; }
  virtual void mRunScript(int32_t handler, uint32_t argument) {
    (void)handler;
    (void)argument;
  }
  virtual void mRefresh() {}
  virtual void mStart() {}

  // Shows the sprite of the asset (0: none), taking the bounds of its image; the same id again
  // changes nothing.
  void mSetSpriteById(uint32_t assetId);
  uint32_t mGetSpriteAssetId() const { return fSpriteAssetId; }

  int32_t mWidth() const;
  int32_t mHeight() const;
  void mSetBoundsFromRect(const tRect& rect) { mSetBounds(rect.fLeft, rect.fTop, rect.fRight, rect.fBottom); }

 private:
  uint32_t fSpriteAssetId = 0;
};

// The container class of cast-made objects, as the layers below the toolkit know it: a group is
// added to its parent before it initialises, so that the children it makes meanwhile already see
// the stage.
class tVisGroupBase : public tVisObject {};

using tVisObjectFactory = tObjBase* (*)(uint16_t typeCode, uint32_t assetId);

// Null for id 0.
tObjBase* gCreateVisObjectForAsset(uint16_t typeCode, uint32_t assetId);
// The group for an asset, its object id set; null when what would be made is no group.
tVisGroupBase* gCreateGroupForAsset(uint16_t typeCode, uint32_t assetId);
// The group for the id (the game's stage first, then the object of the asset's type code),
// initialised from the asset; null when no group comes of it.
tVisGroupBase* gCreateGroupFromAsset(const tAsset& asset, uint32_t objectId);
// Null restores the engine's default.
void gSetVisObjectFactory(tVisObjectFactory factory);
