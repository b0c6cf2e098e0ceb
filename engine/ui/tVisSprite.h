// The plain objects of the cast: a sprite showing its own asset's picture, a bounded shape, and
// the generic rectangle and bitmap that named classes build on. Each takes its asset's id as its
// object id; the sprite also shows the picture, the shape takes its size.
#pragma once

#include "engine/gfx/tVisObject.h"

// The object id of a cast-made object is its asset's id.
void gTakeAssetId(tVisObject& object, const tAsset& asset);

class tVisSprite : public tVisObject {
 public:
  void mInitFromAsset(const tAsset& asset) override;
};

class tShape : public tVisObject {};

// Bounds (0, 0, width, height); draws nothing of its own.
class tRectShape : public tShape {
 public:
  void mInitFromAsset(const tAsset& asset) override;
};

class tGenericRect : public tVisObject {
 public:
  void mInitFromAsset(const tAsset& asset) override { gTakeAssetId(*this, asset); }
};

class tGenericBitmap : public tVisObject {
 public:
  void mInitFromAsset(const tAsset& asset) override { gTakeAssetId(*this, asset); }
};
