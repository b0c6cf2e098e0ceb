// tCastMgr: the cast manager, one program-wide object (gGetCastMgr).
//
// mLoadCast reads the cast index "main.jdx" (or one ".j8" cast file) once at start-up and builds
// one asset per record, numbered 1, 2, 3 ... across the cast files in index order. Lookups go by
// id (table index) and by name (ordered map). Bulky data (sprite images, sequences, palettes,
// sound locations) is read from the cast file that holds the asset only when asked, shared by
// reference counts: every mGetSprite / mGetSequence / mLoadItem is paired with its release.
// Failures throw tJ8EngineErr (code 1) with the text of a cast error tag; a failed
// take gives back the reference it raised. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/castformat/tAsset.h"
#include "engine/castformat/tCastContainer.h"
#include "engine/castformat/tCastStream.h"
#include "engine/foundation/tString.h"
#include "engine/gfx/tAssetDirectory.h"

class tCastMgr : public tAssetDirectory {
 public:
  // The frame of the index and the cast files (tCastContainer.h).
  using tHeader = tCastHeader;
  using tNamedEntry = tCastIndexEntry;
  // Opens a data file by name for reading; null when it cannot be found.
  using tOpener = std::function<std::unique_ptr<tCastStream>(const std::string& name)>;

  tCastMgr();
  ~tCastMgr();
  tCastMgr(const tCastMgr&) = delete;
  tCastMgr& operator=(const tCastMgr&) = delete;

  // The file system's search folders unless set otherwise (tests, tools).
  void mSetFileOpener(tOpener opener);

  bool mLoadCast(const char* fileName);
  void mRelease();
  bool mOpenCastFileFor(uint32_t id);

  tAsset* mGetAsset(uint32_t id) const;
  tCastItem* mGetCastItem(uint32_t id) const;
  bool mHasAsset(uint32_t id) const override { return mGetAsset(id) != nullptr; }
  bool mFindAssetVersion(uint32_t id, uint16_t& version) const override;
  uint32_t mLocalToGlobalId(uint32_t ownerId, uint32_t localId) const override;
  uint32_t mGetAssetCount() const { return static_cast<uint32_t>(fAssets.size()); }
  const std::vector<tNamedEntry>& mGetCastFiles() const { return fFiles; }
  const char* mGetOpenFileName() const { return fOpenName.c_str(); }

  const uint8_t* mGetSprite(uint32_t id);
  const uint8_t* mGetSpriteData(uint32_t id) const;
  void mReleaseSprite(uint32_t id) override;
  const tImageHeader* mTakeSprite(uint32_t id) override {
    return reinterpret_cast<const tImageHeader*>(mGetSprite(id));
  }
  const uint8_t* mGetSequence(uint32_t id);
  void mReleaseSequence(uint32_t id);
  tCastItem* mLoadItem(uint32_t id);
  void mReleaseItem(uint32_t id);
  bool mReadPalette(uint32_t id, tPaletteEntry destination[kPaletteSize]) override;
  bool mGetSoundInfo(uint32_t id, std::string& fileName, uint32_t& offset, uint32_t& size, uint32_t& rate,
                     uint32_t& format);
  bool mReadSound(uint32_t blobOffset, uint32_t& rate, uint32_t& format);
  void mSetCacheBudget(uint32_t bytes);

  uint32_t mFindAssetId(const tString& name) const override;

 private:
  [[noreturn]] static void mThrow(const char* tag, const std::string& suffix = {});
  void mReadDirectory(tCastStream& stream, bool index, const std::string& baseName);
  void mReadRecords(tCastStream& stream);
  // Reads an item's blob from its cast file; false on a short read.
  bool mReadBlob(tCastItem& item);
  void mDropData(tCastItem& item);  // frees or caches by the budget
  void mTakeFromCache(tCastItem& item);
  // Walks a sequence blob's elements up to `limit` (all when negative), calling `visit` with each
  // element's kind and global sprite id; false when the blob ends inside a frame.
  bool mWalkSequence(const tCastItem& sequence, uint32_t id,
                     const std::function<bool(uint16_t, uint32_t)>& visit) const;
  void mTakeSequenceSprites(tCastItem& sequence, uint32_t id);
  void mDropSequenceSprites(const tCastItem& sequence, uint32_t id, size_t count);

  std::string fOpenName;
  std::unique_ptr<tCastStream> fFile;
  uint32_t fDirWord = 0;
  uint32_t fDirCount = 0;
  std::vector<std::unique_ptr<tAsset>> fAssets;
  std::map<tString, uint32_t> fNames;
  std::vector<tNamedEntry> fFiles;
  uint32_t fOpenFile = 0;
  uint32_t fBudget = 0;
  uint32_t fFreeBudget = 0;
  std::deque<tCastItem*> fCache;
  tOpener fOpener;
};

tCastMgr& gGetCastMgr();

uint32_t gFindAssetId(const tString& name);
uint32_t gFindAssetIdByName(const char* name);
const tString& gGetAssetName(uint32_t id);
// The text of a cast error tag from the stage's string tables; the tag itself when they lack it.
tString gCastErrorText(const char* tag);
