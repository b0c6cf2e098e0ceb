/*
 * Turns the font index into a list of checked font headers and loads single glyph bitmaps from
 * those files when they are first asked for. mGetGlyph and mGetFontMetric both go through
 * mLoadIndex and mFindFont; the first then fills a slot in the record's glyph pages, the second
 * answers from the header alone. Index, headers and glyphs share one fAccess with one open file,
 * and fHolderName tells which font file that is, so code that opens or closes the access must keep
 * the name in step. The free functions at the end forward to one shared manager.
 */
#include "engine/text/tFontManager.h"

#include <cstring>

#include "engine/foundation/tBufFile.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tWholeFile.h"
#include "engine/core/tByteOrder.h"

namespace {

// Bounds on what a font file may ask for, far above any real font, so that a damaged file is
// refused instead of read into an absurd allocation.
constexpr uint32_t kMaxRows = 1024;
constexpr uint32_t kMaxWidth = 4096;
// The largest glyph the other two limits allow, 4096 wide and 1024 rows, needs 512 bytes a row and
// 512 KiB in all, so this cap still admits a file that stores more bytes than its rows need.
constexpr uint32_t kMaxBitmapBytes = 1u << 20;
constexpr uint32_t kMaxType3NameUnits = 255;

void gReportBadFont(const std::string& file, const char* reason) {
  gDebugReport("Font file %s left out: %s\n", file.c_str(), reason);
}

}  // namespace

tSearchFolderFontFiles::tSearchFolderFontFiles() : fFile(std::make_unique<tBufFile>(4000)) {}

// Defined here because the header only declares tBufFile, and destroying the unique_ptr needs the
// complete type.
tSearchFolderFontFiles::~tSearchFolderFontFiles() { mClose(); }

bool tSearchFolderFontFiles::mOpen(const char* name) {
  // Closing comes before the checks, so a refused name also leaves nothing open.
  mClose();
  // Fonts are looked up only once the program has set up its folders; before that nothing opens.
  if (name == nullptr || !gIsFileSystemInitialised()) return false;
  fOpen = fFile->mOpenByName(name);
  return fOpen;
}

void tSearchFolderFontFiles::mClose() {
  if (fOpen) fFile->mClose();
  fOpen = false;
}

bool tSearchFolderFontFiles::mSeek(uint32_t offset) {
  // The first limit keeps the cast from giving a negative offset. The end of the file itself is
  // accepted, and a read from there comes back short, which the callers compare for.
  if (!fOpen || offset > 0x7FFFFFFFu || int32_t(offset) > fFile->mGetSize()) return false;
  return fFile->mSeek(int32_t(offset));
}

// The -1 for a closed file differs from every count the loaders ask for, so they treat it like a
// short read.
int32_t tSearchFolderFontFiles::mRead(void* buffer, int32_t count) { return fOpen ? fFile->mRead(buffer, count) : -1; }

tFontManager::tFontManager() : fAccess(std::make_unique<tSearchFolderFontFiles>()) {}

tFontManager::~tFontManager() { mUnload(); }

void tFontManager::mSetFileAccess(std::unique_ptr<tFontFileAccess> access) {
  if (fAccess) fAccess->mClose();
  // A name left over from the old access would make mHolderOpen believe the new one already has
  // that file open.
  fHolderName.clear();
  fAccess = access ? std::move(access) : std::make_unique<tSearchFolderFontFiles>();
}

// Frees the glyphs along with their records, so pointers handed out by mGetGlyph end here. The
// lookup cache points into fRecords and must be reset with it. Names and counter go back together,
// so reading the same files again gives the same face ids.
void tFontManager::mUnload() {
  fRecords.clear();
  fCachedWord = 0xFFFFFFFF;
  fCachedRecord = nullptr;
  if (fAccess) fAccess->mClose();
  fHolderName.clear();
  fFaceNames.clear();
  fFaceCounter = 201;
  fState = 0;
}

// Makes the named file the open one and skips the open when it already is, which spares a reopen
// for glyphs taken from the same font. The name is cleared before the attempt, so a failed open is
// not remembered as a success.
bool tFontManager::mHolderOpen(const std::string& name) {
  if (!fHolderName.empty() && fHolderName == name) return true;
  fHolderName.clear();
  if (!fAccess->mOpen(name.c_str())) return false;
  fHolderName = name;
  return true;
}

uint32_t tFontManager::mLoadIndex() {
  if (fState != 0) return fState;
  fHolderName.clear();
  if (!fAccess->mOpen("FONTID.NDX")) {
    // State 2 is kept until mUnload, so later lookups return at once instead of searching for the
    // index again.
    fState = 2;
    return fState;
  }
  std::vector<uint8_t> index;
  const bool read =
      gReadWhole([&](void* buffer, int32_t count) { return fAccess->mRead(buffer, count); }, kMaxWholeFileBytes, index);
  fAccess->mClose();
  if (!read) {
    fState = 2;
    return fState;
  }

  std::vector<std::string> lines;
  std::string line;
  bool lineOpen = false;
  for (size_t i = 0; i < index.size(); ++i) {
    const uint8_t byte = index[i];
    // A byte 0xFF ends a line just as CR or LF does, and CR LF counts as one ending. This test
    // comes before the length test, so a line of exactly 511 bytes stays whole, while one of 600
    // bytes becomes 511 and 89.
    if (byte == '\n' || byte == '\r' || byte == 0xFF) {
      if (byte == '\r' && i + 1 < index.size() && index[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
      lineOpen = false;
      continue;
    }
    if (int32_t(line.size()) == kMaxIndexLine) {  // a longer line goes on as the next one
      lines.push_back(line);
      line.clear();
    }
    line.push_back(char(byte));
    lineOpen = true;
  }
  // The last line needs no line ending; the flag keeps a file that does end in one from adding an
  // empty line.
  if (lineOpen) lines.push_back(line);

  for (const std::string& name : lines) {
    if (name.empty() || name[0] == ';') continue;
    auto record = std::make_unique<tFontRecord>();
    // Inserting at the front gives the search order, last index line first, while files are still
    // read from the top down, which is the order face ids are given in.
    if (mLoadHeader(*record, name)) fRecords.insert(fRecords.begin(), std::move(record));
  }
  fState = 1;
  return fState;
}

// Fills the record from the file's header, glyph offsets and, for types 2 and 3, face name. On
// false the record may be half filled and the caller drops it. Glyph offsets are not checked here;
// mLoadGlyph finds a bad one when it seeks or reads.
bool tFontManager::mLoadHeader(tFontRecord& record, const std::string& fileName) {
  record.fFileName = fileName;
  if (!mHolderOpen(fileName)) {
    gReportBadFont(fileName, "cannot be opened");
    return false;
  }
  uint8_t raw[32];
  if (!fAccess->mSeek(0) || fAccess->mRead(raw, 32) != 32 || std::memcmp(raw, "FONT", 4) != 0) {
    gReportBadFont(fileName, "not a font file");
    return false;
  }
  tFontRecord::tHeader header;
  std::memcpy(header.fMagic, raw, 4);
  header.fNameOffset = gReadLE32(raw + 4);
  header.fType = gReadLE32(raw + 8);
  header.fKey = gReadLE32(raw + 12);
  header.fFirst = gReadLE16(raw + 16);
  header.fLast = gReadLE16(raw + 18);
  header.fMetricA = gReadLE32(raw + 20);
  header.fMetricB = gReadLE32(raw + 24);
  header.fUnused = gReadLE32(raw + 28);
  if (header.fType < 1 || header.fType > 3 || header.fLast < header.fFirst || header.fMetricA > kMaxRows) {
    gReportBadFont(fileName, "bad header");
    return false;
  }
  // The range includes both ends: 0 to 0xFFFF gives 65536 characters and a table of 262144 bytes,
  // the largest possible.
  const uint32_t count = uint32_t(header.fLast - header.fFirst) + 1;
  std::vector<uint8_t> offsets(size_t(count) * 4);
  if (fAccess->mRead(offsets.data(), int32_t(offsets.size())) != int32_t(offsets.size())) {
    gReportBadFont(fileName, "glyph table cut short");
    return false;
  }
  record.fOffsets.resize(count);
  for (uint32_t i = 0; i < count; ++i) record.fOffsets[i] = gReadLE32(offsets.data() + 4 * i);
  record.fHeader = header;

  // Type 1 keeps the style key it carries; only the other types have a name to register.
  if (header.fType == 1) return true;
  std::u16string name;
  if (!fAccess->mSeek(header.fNameOffset)) {
    gReportBadFont(fileName, "face name outside the file");
    return false;
  }
  // Type 2 stores a fixed field of 16 units, type 3 a 32-bit count and then the units. In both a
  // zero unit ends the name early.
  if (header.fType == 2) {
    uint8_t units[32];
    if (fAccess->mRead(units, 32) != 32) {
      gReportBadFont(fileName, "face name outside the file");
      return false;
    }
    for (int32_t i = 0; i < 16 && gReadLE16(units + 2 * i) != 0; ++i)
      name.push_back(char16_t(gReadLE16(units + 2 * i)));
  } else {
    uint8_t countBytes[4];
    if (fAccess->mRead(countBytes, 4) != 4 || gReadLE32(countBytes) > kMaxType3NameUnits) {
      gReportBadFont(fileName, "bad face name");
      return false;
    }
    std::vector<uint8_t> units(size_t(gReadLE32(countBytes)) * 2);
    if (fAccess->mRead(units.data(), int32_t(units.size())) != int32_t(units.size())) {
      gReportBadFont(fileName, "face name outside the file");
      return false;
    }
    for (size_t i = 0; i < units.size() / 2 && gReadLE16(units.data() + 2 * i) != 0; ++i) {
      name.push_back(char16_t(gReadLE16(units.data() + 2 * i)));
    }
  }
  // Comes after all the other checks, so a file refused for its contents uses up no face id.
  if (!mAssignFaceId(record, name)) {
    gReportBadFont(fileName, "face id not 201, or too many face names");
    return false;
  }
  return true;
}

// Replaces the 201 in byte 1 of the key with the id of the face name, reusing the id when an
// earlier file had the same name. With key 0x1C90C and a second new name, id 202 (0xCA) gives
// 0x1CA0C. Zero can stand for "not found" because ids start at 201.
bool tFontManager::mAssignFaceId(tFontRecord& record, const std::u16string& name) {
  if (((record.fHeader.fKey >> 8) & 0xFF) != 201) return false;
  uint32_t id = 0;
  for (const tFaceName& face : fFaceNames) {
    if (face.fName == name) id = face.fId;
  }
  if (id == 0) {
    // All ids up to 255 taken: the record is refused rather than given a clashing id.
    if (fFaceCounter >= 256 || int32_t(fFaceNames.size()) >= kMaxFaceNames) return false;
    id = fFaceCounter++;
    fFaceNames.push_back(tFaceName{id, name});
  }
  record.fHeader.fKey = (record.fHeader.fKey & 0xFFFF00FFu) | id << 8;
  return true;
}

tFontRecord* tFontManager::mFindFont(uint32_t styleWord, char16_t c) {
  if (fCachedRecord != nullptr && fCachedWord == styleWord && fCachedRecord->mCovers(styleWord, c))
    return fCachedRecord;
  for (const auto& record : fRecords) {
    if (record->mCovers(styleWord, c)) {
      fCachedWord = styleWord;
      fCachedRecord = record.get();
      return record.get();
    }
  }
  return nullptr;
}

// The character must lie in the record's range, as mFindFont ensures, since it indexes fOffsets
// directly.
std::unique_ptr<tGlyph> tFontManager::mLoadGlyph(tFontRecord& record, char16_t c) {
  // Closing the file and clearing its name makes the next load open it afresh rather than go on
  // from a failed read.
  const auto fail = [&](const char* reason) -> std::unique_ptr<tGlyph> {
    gDebugReport("Glyph %04X of font %s refused: %s\n", unsigned(c), record.fFileName.c_str(), reason);
    fAccess->mClose();
    fHolderName.clear();
    return nullptr;
  };
  if (!mHolderOpen(record.fFileName)) return nullptr;
  uint8_t raw[14];
  if (!fAccess->mSeek(record.fOffsets[size_t(c - record.fHeader.fFirst)]) || fAccess->mRead(raw, 14) != 14) {
    return fail("cut short");
  }
  auto glyph = std::make_unique<tGlyph>();
  glyph->fField0 = gReadLE16(raw);
  glyph->fWidth = gReadLE32(raw + 2);
  const uint32_t size = gReadLE32(raw + 6);
  glyph->fRows = record.fHeader.fMetricA;
  glyph->fMetricB = record.fHeader.fMetricB;
  // Keeps only the low half: 0x10004 bytes are recorded as 4. Checks and reads below use the full
  // size.
  glyph->fBitmapSize = uint16_t(size & 0xFFFF);
  glyph->fFlag = 1;
  // The width must be limited before mRowBytes is used, because its rounding up could wrap for a
  // huge width. A width of 33 takes 8 bytes a row, so 2 rows need at least 16 bytes.
  if (glyph->fWidth > kMaxWidth || size > kMaxBitmapBytes) return fail("too large");
  if (size < glyph->mRowBytes() * glyph->fRows) return fail("bitmap smaller than its rows");
  // An empty bitmap still gets one byte, so fBits is not null for any glyph returned.
  glyph->fStorage = std::make_unique<uint8_t[]>(size == 0 ? 1 : size);
  if (size > 0 && fAccess->mRead(glyph->fStorage.get(), int32_t(size)) != int32_t(size))
    return fail("bitmap cut short");
  glyph->fBits = glyph->fStorage.get();
  return glyph;
}

const tGlyph* tFontManager::mGetGlyph(char16_t c, uint32_t styleWord) {
  if (mLoadIndex() != 1) return nullptr;
  tFontRecord* record = mFindFont(styleWord, c);
  if (record == nullptr) return nullptr;
  // Two levels of 256 keep sparse fonts small: 0x4E2D goes to page 0x4E, slot 0x2D, and a page is
  // made only when one of its characters is asked for.
  auto& page = record->fPages[c >> 8];
  if (!page) page = std::make_unique<std::array<std::unique_ptr<tGlyph>, 256>>();
  auto& slot = (*page)[c & 0xFF];
  if (!slot) slot = mLoadGlyph(*record, c);  // a failed glyph is tried again next time
  return slot.get();
}

// Loads no glyph, so it gives the row count even for a character whose bitmap is damaged.
uint32_t tFontManager::mGetFontMetric(uint32_t styleWord, char16_t c) {
  if (mLoadIndex() != 1) return 0;
  const tFontRecord* record = mFindFont(styleWord, c);
  return record != nullptr ? record->fHeader.fMetricA : 0;
}

// Does not read the index itself: before mLoadIndex has run, only the three built-in names are
// found.
uint32_t tFontManager::mGetFaceId(const tString& name) const {
  if (name == "Bitstream Cyberbit") return 1;
  if (name == "Courier New") return 2;
  if (name == "Times New Roman") return 3;
  const std::u16string units(name.mUnits() != nullptr ? name.mUnits() : u"", size_t(name.mGetLength()));
  for (const tFaceName& face : fFaceNames) {
    if (face.fName == units) return face.fId;
  }
  return 0;
}

tFontManager& gFontManager() {
  static tFontManager manager;
  return manager;
}

uint32_t gLoadFontIndex() { return gFontManager().mLoadIndex(); }
const tGlyph* gGetGlyph(char16_t c, uint32_t styleWord) { return gFontManager().mGetGlyph(c, styleWord); }
uint32_t gGetFontMetric(uint32_t styleWord, char16_t c) { return gFontManager().mGetFontMetric(styleWord, c); }
uint32_t gGetFaceId(const tString& name) { return gFontManager().mGetFaceId(name); }
uint32_t gChooseFontFor(const tString& name) { return gFontManager().mGetFaceId(name); }
