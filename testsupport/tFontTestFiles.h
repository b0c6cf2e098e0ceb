// Font files for tests: an in-memory file access, a builder of font file bytes, and an access
// over the generated data tree beside the test program.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/tFontManager.h"
#include "platform/tUserFolders.h"
#include "engine/core/tByteOrder.h"

class tMemoryFontFiles : public tFontFileAccess {
 public:
  explicit tMemoryFontFiles(std::shared_ptr<std::map<std::string, std::string>> files) : fFiles(std::move(files)) {}
  bool mOpen(const char* name) override {
    fOpened.push_back(name);
    fOpen = nullptr;
    const auto found = fFiles->find(name);
    if (found == fFiles->end()) return false;
    fOpen = &found->second;
    fAt = 0;
    return true;
  }
  void mClose() override { fOpen = nullptr; }
  bool mSeek(uint32_t offset) override {
    if (fOpen == nullptr || offset > fOpen->size()) return false;
    fAt = offset;
    return true;
  }
  int32_t mRead(void* buffer, int32_t count) override {
    if (fOpen == nullptr) return -1;
    const size_t n = std::min(size_t(count), fOpen->size() - fAt);
    fOpen->copy(static_cast<char*>(buffer), n, fAt);
    fAt += n;
    return int32_t(n);
  }
  std::vector<std::string> fOpened;

 private:
  std::shared_ptr<std::map<std::string, std::string>> fFiles;
  const std::string* fOpen = nullptr;
  size_t fAt = 0;
};

// Reads files of the data tree's "Fonts" folder, as the search folders would find them.
class tDataTreeFontFiles : public tFontFileAccess {
 public:
  bool mOpen(const char* name) override {
    fIn = std::ifstream(gProgramFolder() + "/Fonts/" + name, std::ios::binary);
    return bool(fIn);
  }
  void mClose() override { fIn.close(); }
  bool mSeek(uint32_t offset) override {
    fIn.clear();
    return bool(fIn.seekg(offset));
  }
  int32_t mRead(void* buffer, int32_t count) override {
    fIn.read(static_cast<char*>(buffer), count);
    return int32_t(fIn.gcount());
  }

 private:
  std::ifstream fIn;
};

struct tTestGlyph {
  uint32_t fWidth = 0;
  std::string fBits;           // rows of row bytes
  int64_t fSizeOverride = -1;  // stored bitmap size, when not the real one
};

// A font of `glyphs` from `first`; types 2 and 3 append the face name after the glyphs.
inline std::string gMakeFontFile(uint32_t type, uint32_t key, uint16_t first, uint32_t metricA,
                                 const std::vector<tTestGlyph>& glyphs, const std::u16string& faceName = u"",
                                 uint32_t metricB = 0) {
  std::string body;
  std::vector<uint32_t> offsets;
  const uint32_t start = 32 + 4 * uint32_t(glyphs.size());
  for (const tTestGlyph& glyph : glyphs) {
    offsets.push_back(start + uint32_t(body.size()));
    gAppendLE16(body, 0);
    gAppendLE32(body, glyph.fWidth);
    gAppendLE32(body, glyph.fSizeOverride >= 0 ? uint32_t(glyph.fSizeOverride) : uint32_t(glyph.fBits.size()));
    gAppendLE32(body, 0);
    body += glyph.fBits;
  }
  const uint32_t nameOffset = start + uint32_t(body.size());
  if (type == 2) {
    for (size_t i = 0; i < 16; ++i) gAppendLE16(body, i < faceName.size() ? faceName[i] : 0);
  } else if (type == 3) {
    gAppendLE32(body, uint32_t(faceName.size()));
    for (const char16_t unit : faceName) gAppendLE16(body, unit);
  }
  std::string file = "FONT";
  gAppendLE32(file, type == 1 ? 0 : nameOffset);
  gAppendLE32(file, type);
  gAppendLE32(file, key);
  gAppendLE16(file, first);
  gAppendLE16(file, uint32_t(first + glyphs.size() - 1));
  gAppendLE32(file, metricA);
  gAppendLE32(file, metricB);
  gAppendLE32(file, 0);
  for (const uint32_t offset : offsets) gAppendLE32(file, offset);
  return file + body;
}
