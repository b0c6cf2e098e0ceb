/*
 * Loads a cast's directory and records, then lends out the blobs they describe. mLoadCast fills
 * fFiles, fAssets and fNames; blobs are read when first taken, from the ".j8" file that
 * mOpenCastFileFor keeps in fFile, so one call can switch the file for the next. A take raises
 * fRefCount and needs the matching release. Released sprites and sequences may stay in fCache for
 * the next take, while mLoadItem's items are freed with their last reference. A sequence also
 * holds references on the sprites its elements name.
 */
#include "engine/cast/tCastMgr.h"

#include <algorithm>
#include <cstring>

#include "engine/castformat/tCastBlobs.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/castformat/tGamePalette.h"
#include "engine/cast/tJpegSprite.h"
#include "engine/gfx/tStageHost.h"
#include "engine/text/tStringTags.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr uint16_t kMaxRefCount = UINT16_MAX;

double gNowMicroseconds() {
  if (tClockPart* clock = tPart::mFindPart<tClockPart>()) return clock->mNow();
  return static_cast<double>(gGetTicks()) * 1000.0;
}

}  // namespace

// A tag without a string id becomes the message itself.
tString gCastErrorText(const char* tag) {
  const uint32_t id = gGetStringId(tag);
  return id != 0 ? gTextForStringId(id) : tString(tag);
}

tCastMgr& gGetCastMgr() {
  static tCastMgr sCastMgr;
  // The object tree and the stages find the cast through the directory seam.
  static const bool sInstalled = (gSetAssetDirectory(&sCastMgr), true);
  (void)sInstalled;
  return sCastMgr;
}

uint32_t gFindAssetId(const tString& name) { return gGetCastMgr().mFindAssetId(name); }
uint32_t gFindAssetIdByName(const char* name) { return gGetCastMgr().mFindAssetId(tString(name)); }

// The reference points into the asset, so it must not be kept past the next load or release of the
// cast.
const tString& gGetAssetName(uint32_t id) {
  static const tString sNoName;
  const tAsset* asset = gGetCastMgr().mGetAsset(id);
  return asset != nullptr ? asset->fName : sNoName;
}

tCastMgr::tCastMgr() : fOpener(gOpenDataFileByName) {}

tCastMgr::~tCastMgr() {
  // Another manager may be the installed directory, and destroying this one must not unhook it.
  if (gGetAssetDirectory() == this) gSetAssetDirectory(nullptr);
  mRelease();
}

void tCastMgr::mSetFileOpener(tOpener opener) { fOpener = opener ? std::move(opener) : tOpener(gOpenDataFileByName); }

void tCastMgr::mThrow(const char* tag, const std::string& suffix) {
  tString message = gCastErrorText(tag);
  if (!suffix.empty()) message += tString::mFromUTF8(suffix);
  throw tJ8EngineErr(message, 1);
}

// ---- loading

bool tCastMgr::mLoadCast(const char* fileName) {
  const double start = gNowMicroseconds();
  // Releasing comes before opening, so a file that can't be opened also leaves the manager empty,
  // and asset pointers from the previous cast end here.
  mRelease();
  const std::string name = fileName != nullptr ? fileName : "";
  const size_t dot = name.rfind('.');
  const bool index = dot != std::string::npos && name.compare(dot + 1, std::string::npos, "jdx") == 0;

  std::unique_ptr<tCastStream> file = fOpener(name);
  if (!file) mThrow("tJ8Error_J8CAST_OpeningFile", " " + name);
  try {
    tHeader header;
    tCastCoder reader(*file, false);
    header.mCode(reader);
    if (std::memcmp(header.fTag, "MDM!", 4) != 0 && std::memcmp(header.fTag, "!MDM", 4) != 0)
      mThrow("tJ8Error_J8CAST_BadTag");
    if (header.fDepth != 8) mThrow("tJ8Error_J8CAST_WrongBitDepth");
    file->mSeek(header.fDirectory);
    // The base name matters only to a plain cast: "main.j8" gives "main", to which
    // mOpenCastFileFor adds ".j8" again when blobs are needed.
    std::string base = name.substr(0, dot == std::string::npos ? name.size() : dot);
    mReadDirectory(*file, index, base);
    mReadRecords(*file);
  } catch (const tDataError&) {
    // A short read or seek of a damaged file reaches callers as the cast's own error.
    mRelease();
    mThrow("tJ8Error_J8CAST_ReadCast");
  } catch (...) {
    // Nothing half-built survives a failed load.
    mRelease();
    throw;
  }
  fOpenName = name.substr(0, 259);
  // Clearing the file number makes the next call open the first cast file afresh. With no assets,
  // id 1 lies in no file, so none is opened and fOpenName keeps the loaded name.
  fOpenFile = 0;
  fFile.reset();
  mOpenCastFileFor(1);
  gDebugReport("Cast Initialization: %3.6g seconds.\n", (gNowMicroseconds() - start) * 1e-06);
  return true;
}

// Expects the stream to stand at the directory. An index lists its cast files; a plain cast has
// two words and then its records, so it becomes a single entry: a directory at 500 puts the
// records at 508.
void tCastMgr::mReadDirectory(tCastStream& stream, bool index, const std::string& baseName) {
  if (index) {
    tCastCoder reader(stream, false);
    reader.mList(fFiles, 16, [&](tNamedEntry& entry) { entry.mCode(reader); });
    return;
  }
  fDirWord = stream.mReadU32();
  fDirCount = stream.mReadU32();
  tNamedEntry entry;
  entry.fName = tString::mFromUTF8(baseName);
  entry.fRecordOffset = stream.mTell();
  entry.fCount = fDirCount;
  fFiles.push_back(std::move(entry));
}

void tCastMgr::mReadRecords(tCastStream& stream) {
  // Ids run on from 1 across all files, which keeps asset `id` at fAssets[id - 1].
  uint32_t running = 1;
  for (const tNamedEntry& entry : fFiles) {
    stream.mSeek(entry.fRecordOffset);
    for (uint32_t i = 0; i < entry.fCount; ++i, ++running) {
      const uint16_t type = stream.mReadU16();
      std::unique_ptr<tAsset> asset = gCreateAsset(type, running);
      if (!asset) {
        // Records carry no length: the rest of the file can no longer be read in step.
        gDebugReport("error: bad asset!\n");
        mThrow("tJ8Error_J8CAST_ReadCast");
      }
      asset->mRead(stream);
      asset->mReadTrailingName(stream);
      // The position replaces the id stored in the record, which mRead has just put there; lookups
      // and mOpenCastFileFor depend on it.
      asset->fId = running;
      if (!asset->fName.mIsEmpty()) {
        if (fNames.count(asset->fName) != 0)
          gDebugReport("'%s' in '%s' is a duplicate!\n", asset->fName.mToUTF8().c_str(), entry.fName.mToUTF8().c_str());
        // With a repeated name the later record wins the lookup, and the earlier one can be
        // reached only by id.
        fNames[asset->fName] = running;
      }
      fAssets.push_back(std::move(asset));
    }
  }
}

// fCache holds plain pointers into fAssets, so it is emptied first. The budget drops to 0 too, and
// mSetCacheBudget has to be called again after each load if blobs are to be kept.
void tCastMgr::mRelease() {
  for (tCastItem* item : fCache) item->mFreeData();
  fCache.clear();
  fAssets.clear();
  fNames.clear();
  fFiles.clear();
  fFile.reset();
  fOpenFile = 0;
  fDirWord = fDirCount = 0;
  fBudget = fFreeBudget = 0;
}

// Finds the file by adding up record counts: with files of 5 and 3 records, id 6 passes the first
// total of 5 and falls in the second, whose total is 8. The open file is reused when it is already
// the right one; an id past the last total returns false and leaves it alone.
bool tCastMgr::mOpenCastFileFor(uint32_t id) {
  if (id == 0) return false;
  uint64_t total = 0;
  for (size_t i = 0; i < fFiles.size(); ++i) {
    total += fFiles[i].fCount;
    if (total < id) continue;
    const uint32_t number = static_cast<uint32_t>(i + 1);
    if (number == fOpenFile && fFile) return true;
    fFile.reset();
    fOpenFile = 0;
    std::string name = fFiles[i].fName.mToUTF8() + ".j8";
    const size_t slash = name.rfind('\\');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    fOpenName = name.substr(0, 259);
    fFile = fOpener(name);
    if (!fFile) mThrow("tJ8Error_J8CAST_OpeningFile", " " + name);
    fOpenFile = number;
    return true;
  }
  return false;
}

// ---- lookups

tAsset* tCastMgr::mGetAsset(uint32_t id) const {
  if (id == 0 || id > fAssets.size()) return nullptr;
  return fAssets[id - 1].get();
}

bool tCastMgr::mFindAssetVersion(uint32_t id, uint16_t& version) const {
  const tAsset* asset = mGetAsset(id);
  if (asset == nullptr) return false;
  version = asset->fVersion;
  return true;
}

tCastItem* tCastMgr::mGetCastItem(uint32_t id) const { return dynamic_cast<tCastItem*>(mGetAsset(id)); }

uint32_t tCastMgr::mLocalToGlobalId(uint32_t ownerId, uint32_t localId) const {
  // Local 0 means no sprite; adding the offset would turn it into the last asset of the file
  // before.
  if (localId == 0) return 0;
  uint64_t before = 0;
  // Counts the records in the files before the owner's: with files of 5 and 3 records, owner 7 and
  // local 2 give 5 + 2 = 7.
  for (const tNamedEntry& entry : fFiles) {
    if (before + entry.fCount >= ownerId) break;
    before += entry.fCount;
  }
  return static_cast<uint32_t>(before + localId);
}

uint32_t tCastMgr::mFindAssetId(const tString& name) const {
  const auto found = fNames.find(name);
  return found != fNames.end() ? found->second : 0;
}

// ---- blobs

bool tCastMgr::mReadBlob(tCastItem& item) {
  mOpenCastFileFor(item.fId);
  if (!fFile) return false;
  // The offset is tested first so that the subtraction can't wrap around, and both tests come
  // before memory is set aside for a damaged size.
  if (item.fOffset > fFile->mSize() || item.fSize > fFile->mSize() - item.fOffset) return false;
  try {
    std::vector<uint8_t> data(item.fSize);
    fFile->mSeek(item.fOffset);
    if (item.fSize > 0) fFile->mReadBytes(data.data(), item.fSize);
    item.mSetData(std::move(data));
    return true;
  } catch (const tDataError&) {
    return false;
  }
}

// Gives the item's size back to fFreeBudget, undoing what mDropData took. An item that isn't
// cached is left alone.
void tCastMgr::mTakeFromCache(tCastItem& item) {
  const auto found = std::find(fCache.begin(), fCache.end(), &item);
  if (found == fCache.end()) return;
  fCache.erase(found);
  fFreeBudget += item.fSize;
}

void tCastMgr::mDropData(tCastItem& item) {
  if (!item.mHasData()) return;
  // A blob larger than the whole budget is freed at once, which covers every non-empty blob while
  // the budget is 0.
  if (item.fSize > fBudget) {
    item.mFreeData();
    return;
  }
  while (item.fSize > fFreeBudget && !fCache.empty()) {
    tCastItem* oldest = fCache.front();
    fCache.pop_front();
    fFreeBudget += oldest->fSize;
  }
  fFreeBudget -= item.fSize;
  fCache.push_back(&item);
}

const uint8_t* tCastMgr::mGetSprite(uint32_t id) {
  auto* sprite = dynamic_cast<tBmpAsset*>(mGetAsset(id));
  // A count that wrapped would free the blob under its holders (a sequence can name a sprite often).
  if (sprite == nullptr || sprite->fRefCount == kMaxRefCount) mThrow("tJ8Error_J8CAST_ReadSprite");
  // Only the first take reads, converts or checks the image; later ones return the same bytes. The
  // count is already raised here, so the refusals below must lower it again.
  if (++sprite->fRefCount == 1) {
    if (sprite->mHasData()) {
      mTakeFromCache(*sprite);
    } else {
      bool ok = false;
      try {
        ok = mReadBlob(*sprite);
      } catch (const tJ8EngineErr&) {
        --sprite->fRefCount;
        throw;
      }
      // A sprite is at least its image header; a JPEG sprite is decoded onto the palette on
      // screen and kept run-length encoded.
      if (ok && sprite->fSize < kImageHeaderSize) sprite->mFreeData();
      if (ok && sprite->mHasData() && gReadLE16(sprite->mData() + 14) == kImageJPEGMask) {
        std::vector<uint8_t> converted;
        if (const tStageHost* stage = gGetStageHost())
          converted = gConvertJpegSprite(sprite->mData(), sprite->fSize, stage->mHostPalette());
        if (converted.empty()) {
          sprite->mFreeData();
        } else {
          sprite->mSetData(std::move(converted));
        }
      } else if (ok && sprite->mHasData() && !gCheckImage(sprite->mData(), sprite->fSize, nullptr)) {
        // Drawing trusts the image's header and run codes: a damaged one would read past the blob.
        sprite->mFreeData();
      }
    }
  }
  // Each refusal above frees the data, so this one test catches them all, along with a failed
  // read.
  if (!sprite->mHasData()) {
    --sprite->fRefCount;
    mThrow("tJ8Error_J8CAST_ReadSprite");
  }
  return sprite->mData();
}

// Adds no reference: the pointer is good only while the caller holds one from mGetSprite, as
// tBtnBase does.
const uint8_t* tCastMgr::mGetSpriteData(uint32_t id) const {
  const tCastItem* item = mGetCastItem(id);
  return item != nullptr ? item->mData() : nullptr;
}

void tCastMgr::mReleaseSprite(uint32_t id) {
  tCastItem* item = mGetCastItem(id);
  if (item == nullptr || item->fRefCount == 0) return;
  if (--item->fRefCount == 0) mDropData(*item);
}

// False means the blob is cut short, though earlier elements may have been visited by then. A
// visitor that stops the walk still gets true, so it needs a flag of its own to report failure.
bool tCastMgr::mWalkSequence(const tCastItem& sequence, uint32_t id,
                             const std::function<bool(uint16_t, uint32_t)>& visit) const {
  const uint8_t* data = sequence.mData();
  const uint32_t size = sequence.fSize;
  if (data == nullptr || size < kSequenceHeaderSize) return false;
  const uint16_t frames = gReadLE16(data);
  uint32_t at = kSequenceHeaderSize;
  for (uint16_t frame = 0; frame < frames; ++frame) {
    if (at >= size) return false;
    const uint8_t elements = data[at++];
    // Three elements need 27 bytes, so with 26 left the frame is refused before any of its
    // elements is read.
    if (static_cast<uint64_t>(elements) * kSequenceElementSize > size - at) return false;
    for (uint8_t e = 0; e < elements; ++e, at += kSequenceElementSize) {
      const uint16_t kind = gReadLE16(data + at + 1);
      const uint32_t sprite = mLocalToGlobalId(id, gReadLE16(data + at + 3));
      if (!visit(kind, sprite)) return true;
    }
  }
  return true;
}

// Takes the sprites of each element, or none in the end. Kind 2 names the last of three
// neighbours: 12 takes 10, 11 and 12. If 11 is refused, only 10 has been noted, so only 10 is
// given back.
void tCastMgr::mTakeSequenceSprites(tCastItem& sequence, uint32_t id) {
  std::vector<std::vector<uint32_t>> taken;  // per element, in the order taken
  bool failed = false;
  const bool walked = mWalkSequence(sequence, id, [&](uint16_t kind, uint32_t sprite) {
    std::vector<uint32_t> ids;
    if (kind == 1) ids = {sprite};
    if (kind == 2) ids = {sprite - 2, sprite - 1, sprite};
    taken.emplace_back();
    for (uint32_t one : ids) {
      try {
        mGetSprite(one);
      } catch (const tJ8EngineErr&) {
        failed = true;
        return false;
      }
      taken.back().push_back(one);
    }
    return true;
  });
  if (walked && !failed) return;
  for (const std::vector<uint32_t>& element : taken) {
    for (auto one = element.rbegin(); one != element.rend(); ++one) mReleaseSprite(*one);
  }
  // Undoes the count mGetSequence raised, and frees the blob instead of caching a sequence that
  // can't be shown.
  --sequence.fRefCount;
  if (sequence.fRefCount == 0) {
    mTakeFromCache(sequence);
    sequence.mFreeData();
  }
  mThrow("tJ8Error_J8CAST_ReadSequence");
}

// Walks the blob again to find what was taken, so it must run before mDropData can free that blob.
void tCastMgr::mDropSequenceSprites(const tCastItem& sequence, uint32_t id, size_t) {
  mWalkSequence(sequence, id, [&](uint16_t kind, uint32_t sprite) {
    if (kind == 1) mReleaseSprite(sprite);
    if (kind == 2) {
      mReleaseSprite(sprite);
      mReleaseSprite(sprite - 1);
      mReleaseSprite(sprite - 2);
    }
    return true;
  });
}

const uint8_t* tCastMgr::mGetSequence(uint32_t id) {
  tCastItem* sequence = mGetCastItem(id);
  if (sequence == nullptr || sequence->fType != kAssetSequence || sequence->fRefCount == kMaxRefCount)
    mThrow("tJ8Error_J8CAST_ReadSequence");
  mOpenCastFileFor(id);
  // Sprites are taken only with the first reference, even when the blob comes from the cache,
  // because the last release gave them back.
  if (++sequence->fRefCount == 1) {
    if (sequence->mHasData()) {
      mTakeFromCache(*sequence);
    } else {
      bool ok = false;
      try {
        ok = mReadBlob(*sequence);
      } catch (const tJ8EngineErr&) {
        --sequence->fRefCount;
        throw;
      }
      if (!ok) {
        --sequence->fRefCount;
        mThrow("tJ8Error_J8CAST_ReadSequence");
      }
    }
    mTakeSequenceSprites(*sequence, id);
  }
  return sequence->mData();
}

void tCastMgr::mReleaseSequence(uint32_t id) {
  tCastItem* sequence = mGetCastItem(id);
  if (sequence == nullptr || sequence->fRefCount == 0) return;
  if (--sequence->fRefCount != 0 || !sequence->mHasData()) return;
  mDropSequenceSprites(*sequence, id, 0);
  mDropData(*sequence);
}

tCastItem* tCastMgr::mLoadItem(uint32_t id) {
  tCastItem* item = mGetCastItem(id);
  if (item == nullptr || item->fRefCount == kMaxRefCount) mThrow("tJ8Error_J8CAST_ReadCast");
  if (++item->fRefCount == 1 && !item->mHasData()) {
    bool ok = false;
    try {
      ok = mReadBlob(*item);
    } catch (const tJ8EngineErr&) {
      --item->fRefCount;
      throw;
    }
    if (!ok) {
      --item->fRefCount;
      mThrow("tJ8Error_J8CAST_ReadCast");
    }
  }
  return item;
}

// The blob is freed with the last reference, whatever the budget, and leaves the cache list first
// so no entry there points to an item without data.
void tCastMgr::mReleaseItem(uint32_t id) {
  tCastItem* item = mGetCastItem(id);
  if (item == nullptr || item->fRefCount == 0) return;
  if (--item->fRefCount == 0) {
    mTakeFromCache(*item);
    item->mFreeData();
  }
}

// Copies straight from the file, without a reference or the cache. A blob that isn't exactly 1024
// bytes throws, while one the file can't supply returns false and leaves the destination
// untouched.
bool tCastMgr::mReadPalette(uint32_t id, tPaletteEntry destination[kPaletteSize]) {
  tCastItem* item = mGetCastItem(id);
  if (item == nullptr || item->fSize != 1024) mThrow("tJ8Error_J8CAST_ReadPalette");
  mOpenCastFileFor(id);
  if (!fFile || item->fOffset > fFile->mSize() || fFile->mSize() - item->fOffset < 1024) return false;
  uint8_t scratch[1024];
  try {
    fFile->mSeek(item->fOffset);
    fFile->mReadBytes(scratch, 1024);
  } catch (const tDataError&) {
    return false;
  }
  gPaletteFromBlob(scratch, destination);
  return true;
}

bool tCastMgr::mGetSoundInfo(uint32_t id, std::string& fileName, uint32_t& offset, uint32_t& size, uint32_t& rate,
                             uint32_t& format) {
  tCastItem* item = mGetCastItem(id);
  if (item == nullptr) mThrow("tJ8Error_J8CAST_ReadSound");
  // Opening comes first because fOpenName, handed back below, must name the file holding this
  // sound.
  mOpenCastFileFor(id);
  if (item->fType != kAssetSound) return false;
  // A blob shorter than its header has no samples to stream.
  if (item->fSize < kSoundHeaderSize) mThrow("tJ8Error_J8CAST_ReadSound");
  fileName = fOpenName;
  // The range skips the header: a blob of 1084 bytes at 2000 gives offset 2084 and size 1000.
  offset = item->fOffset + kSoundHeaderSize;
  size = item->fSize - kSoundHeaderSize;
  return mReadSound(item->fOffset, rate, format);
}

bool tCastMgr::mReadSound(uint32_t blobOffset, uint32_t& rate, uint32_t& format) {
  if (!fFile) mThrow("tJ8Error_J8CAST_ReadSound");
  // The position is put back after the header is read, so a caller partway through the file can
  // carry on.
  const uint32_t back = fFile->mTell();
  uint8_t header[78];
  try {
    fFile->mSeek(blobOffset);
    fFile->mReadBytes(header, sizeof header);
    fFile->mSeek(back);
  } catch (const tDataError&) {
    // The stream's own texts would reach callers that only catch engine errors.
    mThrow("tJ8Error_J8CAST_ReadSound");
  }
  const uint8_t channels = header[kSoundChannelsAt];
  const uint8_t bits = header[kSoundBitsAt];
  rate = gSoundRateOfCode(header[kSoundRateCodeAt]);
  if (rate == 0) mThrow("tJ8Error_J8CAST_BadSoundFreq");
  if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) mThrow("tJ8Error_J8CAST_BadSoundFormat");
  // Gives 1 to 4: mono and stereo at 8 bits, then mono and stereo at 16, so 16-bit stereo is 2 + 2
  // = 4.
  format = (channels == 1 ? 1u : 2u) + (bits == 16 ? 2u : 0u);
  return true;
}

// Changing the budget empties the cache, so the free part starts equal to the whole.
void tCastMgr::mSetCacheBudget(uint32_t bytes) {
  for (tCastItem* item : fCache) item->mFreeData();
  fCache.clear();
  fBudget = fFreeBudget = bytes;
}
