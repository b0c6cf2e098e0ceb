#pragma once
// The cast, as the object tree and the stages see it: asset ids, versions, palettes and shared
// sprite images. The cast manager installs itself when it is first used; with none installed,
// there are no assets.

#include <cstdint>

#include "engine/castformat/tAssetTypes.h"
#include "engine/core/tPaletteEntry.h"

class tString;
struct tImageHeader;

class tAssetDirectory {
 public:
  virtual ~tAssetDirectory() = default;

  virtual bool mHasAsset(uint32_t id) const = 0;
  // The id of the asset of that name, 0 when none has it.
  virtual uint32_t mFindAssetId(const tString& name) const = 0;
  // The version of the asset, or false when there is no such asset.
  virtual bool mFindAssetVersion(uint32_t id, uint16_t& version) const = 0;
  // The global id of an owner's local asset id, or 0.
  virtual uint32_t mLocalToGlobalId(uint32_t ownerId, uint32_t localId) const = 0;
  // A palette asset's entries; false if it is no palette. Damaged data throws tJ8EngineErr.
  virtual bool mReadPalette(uint32_t id, tPaletteEntry destination[kPaletteSize]) = 0;
  // A sprite asset's image, loaded or shared, with one more reference on it; each take is paired
  // with a release. A missing or damaged sprite throws tJ8EngineErr and takes nothing.
  virtual const tImageHeader* mTakeSprite(uint32_t id) = 0;
  virtual void mReleaseSprite(uint32_t id) = 0;
};

void gSetAssetDirectory(tAssetDirectory* directory);
tAssetDirectory* gGetAssetDirectory();
