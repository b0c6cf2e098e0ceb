// What the cast fuzz targets (a cast file alone, the cast index with its cast file) assert once a
// cast has loaded: every sprite it hands out passes the image check and draws inside its buffers,
// and a second take shares it; sequences take their sprites and give them back; sound locations
// lie inside the file once cut as the stream cuts them, with a playable rate and format; palettes
// and other items read back their size; the release cache may keep blobs but every reference
// count returns to 0. A failed take throws the cast's engine error and nothing else. A stage
// host stands by with the cube palette, so masked JPEG sprites are converted as on screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tGamePalette.h"
#include "engine/gfx/tObjBase.h"
#include "engine/gfx/tStageHost.h"
#include "engine/foundation/tDebug.h"
#include "engine/gfx/fuzz/tImageFuzz.h"
#include "engine/sound/tSoundFile.h"
#include "fuzz/tFuzzSupport.h"

class tFuzzStageHost : public tStageHost {
 public:
  tFuzzStageHost() { gSetStageHost(this); }
  ~tFuzzStageHost() override { gSetStageHost(nullptr); }
  tObjBase* mHostRoot() override { return &fRoot; }
  const tPaletteEntry* mHostPalette() const override { return gGameCubePalette().data(); }
  void mAddToTrash(tObjBase* object) override { delete object; }

 private:
  tObjBase fRoot;
};

// Serves `cast` for every cast file name and `index` for names ending in ".jdx".
inline void gFuzzServeCast(tCastMgr& manager, std::vector<uint8_t> index, std::vector<uint8_t> cast) {
  manager.mSetFileOpener([index = std::move(index), cast = std::move(cast)](const std::string& name) {
    const bool isIndex = name.size() >= 4 && name.compare(name.size() - 4, 4, ".jdx") == 0;
    return std::unique_ptr<tCastStream>(std::make_unique<tCastMemStream>(isIndex ? index : cast));
  });
}

// Loads `name`; false (with nothing kept) when the cast is refused.
inline bool gFuzzLoadCast(tCastMgr& manager, const char* name) {
  try {
    J8_FUZZ_CHECK(manager.mLoadCast(name));
    return true;
  } catch (const tJ8EngineErr&) {
    J8_FUZZ_CHECK(manager.mGetAssetCount() == 0 && manager.mGetCastFiles().empty());
    return false;
  }
}

inline void gFuzzTakeAssets(tCastMgr& manager, uint64_t castFileSize) {
  static tFuzzStageHost sStage;
  manager.mSetCacheBudget(4096);
  const uint32_t count = std::min<uint32_t>(manager.mGetAssetCount(), 64);
  for (int pass = 0; pass < 2; ++pass) {  // the second pass meets the cached blobs
    for (uint32_t id = 1; id <= count; ++id) {
      tAsset* asset = manager.mGetAsset(id);
      J8_FUZZ_CHECK(asset != nullptr && asset->fId == id);
      if (!asset->fName.mIsEmpty()) J8_FUZZ_CHECK(manager.mFindAssetId(asset->fName) != 0);
      tCastItem* item = manager.mGetCastItem(id);
      if (item == nullptr) continue;
      try {
        if (dynamic_cast<tBmpAsset*>(asset) != nullptr) {
          const uint8_t* image = manager.mGetSprite(id);
          J8_FUZZ_CHECK(image != nullptr && item->fRefCount == 1);
          // Exactly the block the image claims (a converted JPEG sprite is not its blob's size).
          tImageHeader header;
          std::memcpy(&header, image, kImageHeaderSize);
          gFuzzDrawImage(image, kImageHeaderSize + size_t{header.fDataSize});
          J8_FUZZ_CHECK(manager.mGetSprite(id) == image && item->fRefCount == 2);
          manager.mReleaseSprite(id);
          manager.mReleaseSprite(id);
        } else if (asset->fType == kAssetSequence) {
          J8_FUZZ_CHECK(manager.mGetSequence(id) != nullptr && item->fRefCount == 1);
          manager.mReleaseSequence(id);
        } else if (asset->fType == kAssetSound) {
          std::string file;
          uint32_t offset = 0, size = 0, rate = 0, format = 0;
          if (manager.mGetSoundInfo(id, file, offset, size, rate, format)) {
            J8_FUZZ_CHECK(rate == 11025 || rate == 22050 || rate == 44100);
            J8_FUZZ_CHECK(format >= 1 && format <= 4);
            const uint32_t available = gAvailableSoundData(offset, size, castFileSize);
            if (available > 0) J8_FUZZ_CHECK(uint64_t(offset) + available <= castFileSize);
          }
        } else if (asset->fType == kAssetPalette) {
          tPaletteEntry palette[kPaletteSize];
          manager.mReadPalette(id, palette);
        } else {
          J8_FUZZ_CHECK(manager.mLoadItem(id) == item && item->mHasData() && item->fRefCount == 1);
          manager.mReleaseItem(id);
        }
      } catch (const tJ8EngineErr&) {
        // Refused: the take gave back what it raised (checked below).
      }
      J8_FUZZ_CHECK(item->fRefCount == 0);
    }
  }
  for (uint32_t id = 1; id <= manager.mGetAssetCount(); ++id) {
    if (const tCastItem* item = manager.mGetCastItem(id)) J8_FUZZ_CHECK(item->fRefCount == 0);
  }
}
