// The Unicode bitmap fonts: the font index "FONTID.NDX", one tFontRecord per font file it lists,
// and glyphs loaded on first use.
//
// A font is named by a style word: byte 0 size, byte 1 face id, byte 2 style bits (1 plain,
// 2 italic, 4 bold). Faces 1, 2 and 3 are built in; faces named inside font files (types 2 and
// 3) get ids from 201 in the order their names are met, at most 55 of them. A lookup takes the
// first record, from the last index line up, whose style key equals the word exactly and whose
// range holds the character; glyphs stay cached until the manager is unloaded. The index is read
// once: a missing index leaves no fonts (every glyph null, every width 0) for the whole run.
//
// Font file (little-endian): "FONT", name offset, type (1, 2 or 3), style key, first and last
// character (u16), metric A (line height = rows of every glyph), metric B, unused, then one
// absolute glyph offset per character. Glyph: field 0 (u16), width (u32), bitmap bytes (u32),
// unused (u32), then metric-A rows of ((width + 31) / 32) * 4 bytes, most significant bit first.
// Damaged files and glyphs are left out (with a debug line), never read past their data.
//
// Files are reached through a tFontFileAccess: by default tSearchFolderFontFiles, a buffered file
// found through the search folders; one open file is shared by every glyph load. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tString.h"

struct tGlyph {
  uint16_t fField0 = 0;
  uint32_t fWidth = 0;  // advance and bitmap width
  uint32_t fRows = 0;   // metric A of its font
  uint32_t fMetricB = 0;
  uint16_t fBitmapSize = 0;  // low 16 bits of the stored size
  uint16_t fFlag = 1;        // 1: a one-bit bitmap
  const uint8_t* fBits = nullptr;

  uint32_t mRowBytes() const { return ((fWidth + 31) / 32) * 4; }
  std::unique_ptr<uint8_t[]> fStorage;
};

// Opening and reading the font files by name, through the program's search folders.
class tFontFileAccess {
 public:
  virtual ~tFontFileAccess() = default;
  virtual bool mOpen(const char* name) = 0;  // closes what was open first
  virtual void mClose() = 0;
  virtual bool mSeek(uint32_t offset) = 0;
  virtual int32_t mRead(void* buffer, int32_t count) = 0;  // bytes read; short at the end
};

class tBufFile;

// The font files as the file system finds them by name in its search folders, read through a
// 4000-byte buffer. Without a started file system nothing opens.
class tSearchFolderFontFiles : public tFontFileAccess {
 public:
  tSearchFolderFontFiles();
  ~tSearchFolderFontFiles() override;
  bool mOpen(const char* name) override;
  void mClose() override;
  bool mSeek(uint32_t offset) override;
  int32_t mRead(void* buffer, int32_t count) override;

 private:
  std::unique_ptr<tBufFile> fFile;
  bool fOpen = false;
};

class tFontRecord {
 public:
  struct tHeader {
    char fMagic[4] = {};
    uint32_t fNameOffset = 0;
    uint32_t fType = 0;
    uint32_t fKey = 0xFFFFFFFF;
    uint16_t fFirst = 0;
    uint16_t fLast = 0;
    uint32_t fMetricA = 0;
    uint32_t fMetricB = 0;
    uint32_t fUnused = 0;
  };

  tHeader fHeader;
  std::vector<uint32_t> fOffsets;
  std::string fFileName;
  std::array<std::unique_ptr<std::array<std::unique_ptr<tGlyph>, 256>>, 256> fPages;

  bool mCovers(uint32_t key, char16_t c) const {
    return fHeader.fKey == key && c >= fHeader.fFirst && c <= fHeader.fLast;
  }
};

class tFontManager {
 public:
  static constexpr int32_t kMaxFaceNames = 56;
  static constexpr int32_t kMaxIndexLine = 511;

  tFontManager();
  ~tFontManager();
  tFontManager(const tFontManager&) = delete;
  tFontManager& operator=(const tFontManager&) = delete;

  // The file layer to read through (null: the search folders); the manager owns it. Takes effect
  // at the next index load.
  void mSetFileAccess(std::unique_ptr<tFontFileAccess> access);
  // 0 not read, 1 loaded, 2 failed; reads the index on the first call.
  uint32_t mLoadIndex();
  // Frees every record and glyph and forgets the index, so that the next lookup reads it again.
  void mUnload();

  const tGlyph* mGetGlyph(char16_t c, uint32_t styleWord);
  uint32_t mGetFontMetric(uint32_t styleWord, char16_t c);
  // 1, 2, 3 for the built-in names, a registered id for a name met in a font file, else 0.
  uint32_t mGetFaceId(const tString& name) const;
  uint32_t mGetFaceCounter() const { return fFaceCounter; }
  size_t mGetRecordCount() const { return fRecords.size(); }

 private:
  struct tFaceName {
    uint32_t fId;
    std::u16string fName;
  };

  bool mLoadHeader(tFontRecord& record, const std::string& fileName);
  bool mAssignFaceId(tFontRecord& record, const std::u16string& name);
  tFontRecord* mFindFont(uint32_t styleWord, char16_t c);
  std::unique_ptr<tGlyph> mLoadGlyph(tFontRecord& record, char16_t c);
  bool mHolderOpen(const std::string& name);

  uint32_t fState = 0;
  std::vector<std::unique_ptr<tFontRecord>> fRecords;  // search order: the last index line first
  uint32_t fCachedWord = 0xFFFFFFFF;
  tFontRecord* fCachedRecord = nullptr;
  std::unique_ptr<tFontFileAccess> fAccess;
  std::string fHolderName;  // the file the access has open; empty when none
  std::vector<tFaceName> fFaceNames;
  uint32_t fFaceCounter = 201;
};

// The program's one font manager.
tFontManager& gFontManager();

uint32_t gLoadFontIndex();
const tGlyph* gGetGlyph(char16_t c, uint32_t styleWord);
uint32_t gGetFontMetric(uint32_t styleWord, char16_t c);
uint32_t gGetFaceId(const tString& name);
uint32_t gChooseFontFor(const tString& name);
