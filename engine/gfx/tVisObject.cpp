/*
 * Pairs a sprite taken from the asset directory with one release, and settles who makes the object
 * for an asset. Creation asks the stage's hooks first and then a replaceable factory held in a
 * file-level pointer. Group creation runs through the same path, then filters by type and sets the
 * object id, and only after that is the group initialised from its asset.
 */
#include "engine/gfx/tVisObject.h"

#include <algorithm>

#include "engine/castformat/tAsset.h"
#include "engine/gfx/tAssetDirectory.h"
#include "engine/gfx/tStageHost.h"
#include "engine/foundation/tDebug.h"

namespace {

tObjBase* gDefaultVisObjectFactory(uint16_t typeCode, uint32_t) {
  return typeCode == kAssetGroup ? new tVisGroupBase : nullptr;
}

tVisObjectFactory gVisObjectFactory = gDefaultVisObjectFactory;

}  // namespace

tVisObject::~tVisObject() { mSetSpriteById(0); }

void tVisObject::mSetSpriteById(uint32_t assetId) {
  if (assetId == fSpriteAssetId) return;
  tAssetDirectory* cast = gGetAssetDirectory();
  if (fSpriteAssetId != 0) {
    if (cast != nullptr) cast->mReleaseSprite(fSpriteAssetId);
    // Cleared before the new sprite is tried, so a missing directory, a failed load or a null
    // image leaves the object with no sprite instead of the old one.
    fSpriteAssetId = 0;
    mDropSprite();
  }
  if (assetId == 0 || cast == nullptr) return;
  const tImageHeader* image = nullptr;
  try {
    image = cast->mTakeSprite(assetId);
  } catch (const tJ8EngineErr& error) {
    gDebugReport("sprite %u could not be loaded: %s\n", assetId, error.what());
    return;
  }
  if (image == nullptr) return;
  // Recorded only after a successful take, because a nonzero id is what makes the next change or
  // the destructor release a reference.
  fSpriteAssetId = assetId;
  mSetSprite(image, mHasFlag(kObjBoundsOnly));
}

int32_t tVisObject::mWidth() const { return std::max(0, mGetBounds().mWidth()); }

int32_t tVisObject::mHeight() const { return std::max(0, mGetBounds().mHeight()); }

tObjBase* gCreateVisObjectForAsset(uint16_t typeCode, uint32_t assetId) {
  if (assetId == 0) return nullptr;
  if (tStageHost* stage = gGetStageHost())
    if (tObjBase* object = stage->mCreateObjectHook(int32_t(assetId))) return object;
  return gVisObjectFactory(typeCode, assetId);
}

tVisGroupBase* gCreateGroupForAsset(uint16_t typeCode, uint32_t assetId) {
  if (assetId == 0) return nullptr;
  tObjBase* object = nullptr;
  if (tStageHost* stage = gGetStageHost()) object = stage->mCreateGroupHook(int32_t(assetId));
  if (object == nullptr) object = gCreateVisObjectForAsset(typeCode, assetId);
  if (object == nullptr) return nullptr;
  auto* group = dynamic_cast<tVisGroupBase*>(object);
  if (group == nullptr) {
    // The object belongs to this function by now, so one of the wrong kind has to be deleted
    // before null is returned.
    delete object;
    return nullptr;
  }
  group->mSetObjectId(int32_t(assetId));
  return group;
}

tVisGroupBase* gCreateGroupFromAsset(const tAsset& asset, uint32_t objectId) {
  tVisGroupBase* group = gCreateGroupForAsset(asset.fType, objectId);
  if (group != nullptr) group->mInitFromAsset(asset);
  return group;
}

void gSetVisObjectFactory(tVisObjectFactory factory) {
  gVisObjectFactory = factory != nullptr ? factory : gDefaultVisObjectFactory;
}
