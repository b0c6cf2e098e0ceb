/*
 * Initialises the plain cast objects from their assets, each taking the asset's id first.
 */
#include "engine/ui/tVisSprite.h"

#include "engine/castformat/tBoundAsset.h"

void gTakeAssetId(tVisObject& object, const tAsset& asset) { object.mSetObjectId(int32_t(asset.fId)); }

void tVisSprite::mInitFromAsset(const tAsset& asset) {
  gTakeAssetId(*this, asset);
  mSetSpriteById(asset.fId);
}

void tRectShape::mInitFromAsset(const tAsset& asset) {
  gTakeAssetId(*this, asset);
  // An asset without bounds leaves the shape's size as it was.
  if (const auto* bound = dynamic_cast<const tBoundAsset*>(&asset)) mSetBounds(0, 0, bound->fWidth, bound->fHeight);
}
