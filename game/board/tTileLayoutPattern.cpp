// Pattern files: a layout written as a preference file. Keys are two upper-case hex digits of a
// position's index, "Box" and two digits, and the counts; values are six hex digits x, y, z. A
// Ravelstone pattern keeps only its board under the position keys and adds the group records.
// Readers answer false and leave the layout empty; nothing is shown or thrown for a bad file.
#include <algorithm>
#include <memory>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tFileNamePair.h"
#include "engine/foundation/tgPrefs.h"
#include "game/board/tTileLayout.h"

namespace {

// Group keys end in the character 49 + i, and '=' (entry 12) cannot stand in a key.
constexpr int32_t kMaxGroupEntries = 12;
const char* const kMissingRecord = "FFFFFF";

tString gCoordsText(int32_t x, int32_t y, int32_t z) {
  tString text = gHexByteString(static_cast<uint8_t>(x));
  text += gHexByteString(static_cast<uint8_t>(y));
  text += gHexByteString(static_cast<uint8_t>(z));
  return text;
}

bool gDecodeCoords(const tString& value, int32_t& x, int32_t& y, int32_t& z) {
  if (value.mGetLength() < 6) return false;
  auto byteAt = [&](int32_t i) {
    const auto hi = gHexDigitValue(static_cast<char16_t>(value[i] & 0xFF));
    const auto lo = gHexDigitValue(static_cast<char16_t>(value[i + 1] & 0xFF));
    return static_cast<int32_t>(static_cast<uint8_t>(16 * hi + lo));
  };
  x = byteAt(0);
  y = byteAt(2);
  z = byteAt(4);
  return true;
}

// Only a plain name may be given. Patterns the game writes go to the writable folder (the
// program's own folder is read-only data). A pattern is read from there when it exists, else from
// the player's "Layouts/Custom" in the writable folder, else from the shipped "Layouts" beside the
// program (and its "Custom"), else from beside the program.
constexpr uint32_t kWritableFolderKind = 6;

bool gFound(const tPath& path) { return path.mIsValid() && path.mExists(); }

tPath gPatternPath(const tString& fileName, bool forWriting) {
  if (!gIsPlainFileName(fileName)) return tPath();
  const tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tPath();
  const tDir writable = session->mGetOSDirectory(kWritableFolderKind);
  const tPath own = writable.mGetChildPath(fileName);
  if (forWriting || gFound(own)) return own;
  const tDir program = session->mGetApplicationPath().mGetDir();
  const tDir shipped = program.mGetChildDir(tString("Layouts"));
  for (const tPath& candidate :
       {writable.mGetChildDir(tString("Layouts")).mGetChildDir(tString("Custom")).mGetChildPath(fileName),
        shipped.mGetChildPath(fileName), shipped.mGetChildDir(tString("Custom")).mGetChildPath(fileName)})
    if (gFound(candidate)) return candidate;
  return program.mGetChildPath(fileName);
}

}  // namespace

const tString& gHexByteString(uint8_t byte) {
  static tString text;
  static const char kDigits[] = "0123456789ABCDEF";
  const char digits[3] = {kDigits[byte >> 4], kDigits[byte & 15], 0};
  text = tString(digits);
  return text;
}

uint8_t gHexDigitValue(char16_t character) {
  if (character >= u'0' && character <= u'9') return static_cast<uint8_t>(character - u'0');
  if (character >= u'A' && character <= u'F') return static_cast<uint8_t>(character - u'A' + 10);
  return 255;
}

bool tTileLayout::mSavePatternFile(const tString& fileName) {
  // A Ravelstone layout is written when the reader would take it back.
  const bool writable = mIsRavelstone() ? fMatchIndex >= 0 && fWallIndex >= 0 && mGroup3Count() >= 28 : mIsPlayable();
  if (!writable) return false;
  const tPath path = gPatternPath(fileName, true);
  if (!path.mIsValid()) {
    gDebugReport("mSavePatternFile: refused the name %s\n", fileName.mToUTF8().c_str());
    return false;
  }
  return mWritePattern(path);
}

bool tTileLayout::mSavePatternFileIfAbsent(const tString& fileName) {
  if (gFound(gPatternPath(fileName, false))) return false;
  return mSavePatternFile(fileName);
}

bool tTileLayout::mLoadPatternFile(const tString& fileName) {
  const tPath path = gPatternPath(fileName, false);
  if (!path.mIsValid()) {
    mClear();
    return false;
  }
  return mReadPattern(path);
}

void tTileLayout::mWritePatternRecords(tPrefsStore& prefs) const {
  if (mIsRavelstone()) {
    mWriteRVRecords(prefs);
    return;
  }
  prefs.mSetLong("NumTiles", mNumPositions());
  prefs.mSetLong("NumBoxes", mNumBoxes());
  for (const tTilePos& position : fPositions) {
    // A copy: the coordinates' text reuses the hex string the key would point at.
    const tString key = gHexByteString(static_cast<uint8_t>(position.fIndex));
    prefs.mSetString(key, gCoordsText(position.x, position.y, position.z));
  }
  mWriteBoxRecords(prefs);
}

void tTileLayout::mWriteBoxRecords(tPrefsStore& prefs) const {
  for (int32_t i = 0; i < mNumBoxes(); ++i) {
    tString key("Box");
    key += gHexByteString(static_cast<uint8_t>(i));
    const tInfoBoxRecord& box = fBoxes[static_cast<size_t>(i)];
    prefs.mSetString(key, gCoordsText(box.x, box.y, box.z));
  }
}

bool tTileLayout::mIsRavelstone() const { return fMatchIndex >= 0 || fWallIndex >= 0 || !fGroups[kGroup3].empty(); }

// The reader's order: the board under the position keys, the four groups, then Match and Wall.
void tTileLayout::mWriteRVRecords(tPrefsStore& prefs) const {
  const auto coords = [&](int32_t index) {
    const tTilePos& p = fPositions[static_cast<size_t>(index)];
    return gCoordsText(p.x, p.y, p.z);
  };
  prefs.mSetLong("Ravelstone", 1);
  prefs.mSetLong("NumTiles", mGroup3Count());
  prefs.mSetLong("NumBoxes", mNumBoxes());
  for (int32_t i = 0; i < mGroup3Count(); ++i)
    prefs.mSetString(tString(gHexByteString(static_cast<uint8_t>(i))),
                     coords(fGroups[kGroup3][static_cast<size_t>(i)]));
  static const char* const kCounts[4] = {"NumHearts", "NumLimbs", "NumMasters", "NumSlayers"};
  static const char* const kNames[4] = {"Heart", "Limb", "Master", "Slayer"};
  static const int32_t kGroupOf[4] = {kHeart, kLimb, kMaster, kSlayer};
  for (int32_t g = 0; g < 4; ++g) {
    const std::vector<int32_t>& members = fGroups[kGroupOf[g]];
    const int32_t count = static_cast<int32_t>(std::min<size_t>(members.size(), kMaxGroupEntries));
    prefs.mSetLong(kCounts[g], count);
    for (int32_t i = 0; i < count; ++i) {
      tString key(kNames[g]);
      const char counter[2] = {static_cast<char>(49 + i), 0};
      key += tString(counter);
      prefs.mSetString(key, coords(members[static_cast<size_t>(i)]));
    }
  }
  if (fMatchIndex >= 0) prefs.mSetString(tString("Match"), coords(fMatchIndex));
  if (fWallIndex >= 0) prefs.mSetString(tString("Wall"), coords(fWallIndex));
  mWriteBoxRecords(prefs);
}

bool tTileLayout::mWritePattern(tPath path) {
  // An invalid path would open the user's own preference file.
  if (!path.mIsValid()) return false;
  tgPrefsPart& part = *gGetPrefsPart();
  const tPreferences prefs = part.mOpenPrefs(path);
  bool written = false;
  try {
    mWritePatternRecords(*prefs.mGetObject());
    // Written here so that the answer is the write's own; the close then has nothing to add.
    written = prefs.mGetObject()->mWrite();
  } catch (...) {
    part.mClosePrefs(prefs);
    throw;
  }
  part.mClosePrefs(prefs);
  mRenumberPositions();
  mLinkNeighbours();
  return written;
}

bool tTileLayout::mReadPattern(tPath path) {
  mClear();
  if (!path.mIsValid()) return false;
  tgPrefsPart& part = *gGetPrefsPart();
  const tPreferences prefs = part.mOpenPrefs(path);
  bool read = false;
  try {
    read = mReadPatternRecords(*prefs.mGetObject());
  } catch (...) {
    if (part.mIsOpen(prefs)) part.mClosePrefs(prefs);
    mClear();
    throw;
  }
  if (part.mIsOpen(prefs)) part.mClosePrefs(prefs);
  return read;
}

bool tTileLayout::mPatternReads(const tPath& path) {
  if (!path.mIsValid() || !path.mExists()) return false;
  const auto scratch = std::make_unique<tTileLayout>();
  return scratch->mReadPattern(path);
}

bool tTileLayout::mPatternFileReads(const tString& fileName) { return mPatternReads(gPatternPath(fileName, false)); }

bool tTileLayout::mReadPatternRecords(tPrefsStore& prefs) {
  mClear();
  auto fail = [&] {
    mClear();
    return false;
  };
  const int32_t ravelstone = prefs.mGetLong("Ravelstone", -1);
  const int32_t numTiles = prefs.mGetLong("NumTiles", -1);
  const int32_t numBoxes = prefs.mGetLong("NumBoxes", -1);
  if (numTiles < 28 || numTiles > kMaxPositions) return fail();
  for (int32_t i = 0; i < numTiles; ++i) {
    int32_t x, y, z;
    if (!gDecodeCoords(prefs.mGetString(gHexByteString(static_cast<uint8_t>(i)), kMissingRecord), x, y, z))
      return fail();
    const bool added = ravelstone < 1 ? mAddPosition(x, y, z, false) : mAddGroupPosition(kGroup3, x, y, z);
    if (!added) return fail();
  }
  if (ravelstone >= 1 && !mReadRVGroups(prefs)) return fail();
  for (int32_t i = 0; i < numBoxes; ++i) {
    tString key("Box");
    key += gHexByteString(static_cast<uint8_t>(i));
    int32_t x, y, z;
    if (!gDecodeCoords(prefs.mGetString(key, kMissingRecord), x, y, z) || !mAddBox(x, y, z)) return fail();
  }
  if (!mValidate()) return fail();
  mRenumberPositions();
  mLinkNeighbours();
  return true;
}

bool tTileLayout::mReadRVGroups(tPrefsStore& prefs) {
  static const char* const kCounts[4] = {"NumHearts", "NumLimbs", "NumMasters", "NumSlayers"};
  static const char* const kNames[4] = {"Heart", "Limb", "Master", "Slayer"};
  static const int32_t kGroupOf[4] = {kHeart, kLimb, kMaster, kSlayer};
  int32_t counts[4];
  for (int32_t g = 0; g < 4; ++g) {
    counts[g] = prefs.mGetLong(kCounts[g], -1);
    if (counts[g] < 0) return false;
  }
  for (int32_t g = 0; g < 4; ++g)
    if (!mReadGroupList(counts[g], kNames[g], kGroupOf[g], prefs)) return false;
  for (const int32_t group : {kMatch, kWall}) {
    int32_t x, y, z;
    if (!gDecodeCoords(prefs.mGetString(group == kMatch ? "Match" : "Wall", kMissingRecord), x, y, z)) return false;
    if (!mAddGroupPosition(group, x, y, z)) return false;
  }
  return true;
}

bool tTileLayout::mReadGroupList(int32_t count, const char* name, int32_t group, tPrefsStore& prefs) {
  // Checked before any key is built: a longer group has no key to read.
  if (count > kMaxGroupEntries) return false;
  for (int32_t i = 0; i < count; ++i) {
    tString key(name);
    const char counter[2] = {static_cast<char>(49 + i), 0};
    key += tString(counter);
    int32_t x, y, z;
    if (!gDecodeCoords(prefs.mGetString(key, kMissingRecord), x, y, z)) return false;
    if (!mAddGroupPosition(group, x, y, z)) return false;
  }
  return true;
}
