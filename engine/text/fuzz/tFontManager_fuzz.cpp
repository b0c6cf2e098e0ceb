// The font index "FONTID.NDX" and the font files it names, as a damaged disk or another program
// may leave them. The input is a run of chunks (a 16-bit little-endian length, then the bytes):
// the index first, then the files "f0.fnt", "f1.fnt" and so on. Properties: the index always
// loads; every glyph handed out has a bitmap that holds its rows, within the reader's bounds, and
// stays the same on the next lookup; metrics are those of a font file; unloading and loading
// again finds the same fonts.
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/foundation/tDebug.h"
#include "engine/text/tFontManager.h"
#include "fuzz/tFuzzSupport.h"
#include "testsupport/tFontTestFiles.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr int32_t kMaxFiles = 6;

void gCheckGlyphs(tFontManager& fonts, const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : files) {
    if (name == "FONTID.NDX" || bytes.size() < 32) continue;
    const uint32_t first = gReadLE32(bytes.data() + 16) & 0xFFFF;
    const uint32_t last = std::min<uint32_t>(gReadLE32(bytes.data() + 16) >> 16, first + 40);
    // Faces named in the file get an id of the manager's choosing: try every id it may give.
    for (const uint32_t face : {(gReadLE32(bytes.data() + 12) >> 8) & 0xFF, 201u, 202u}) {
      const uint32_t word = (gReadLE32(bytes.data() + 12) & 0xFFFF00FFu) | face << 8;
      for (uint32_t c = first; c <= last; ++c) {
        const tGlyph* glyph = fonts.mGetGlyph(char16_t(c), word);
        J8_FUZZ_CHECK(fonts.mGetFontMetric(word, char16_t(c)) <= 1024);
        if (glyph == nullptr) continue;
        J8_FUZZ_CHECK(glyph->fWidth <= 4096 && glyph->fRows <= 1024 && glyph->fBits != nullptr);
        J8_FUZZ_CHECK(glyph->fRows == fonts.mGetFontMetric(word, char16_t(c)));
        uint32_t ink = 0;
        for (uint32_t at = 0; at < glyph->mRowBytes() * glyph->fRows; ++at) ink += glyph->fBits[at];
        (void)ink;
        J8_FUZZ_CHECK(fonts.mGetGlyph(char16_t(c), word) == glyph);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gDebugQuiet = 1;
  auto files = std::make_shared<std::map<std::string, std::string>>();
  size_t at = 0;
  for (int32_t chunk = 0; chunk <= kMaxFiles && at < size; ++chunk) {
    const size_t length = std::min<size_t>(size_t(data[at]) | (at + 1 < size ? size_t(data[at + 1]) << 8 : 0),
                                           size - std::min(size, at + 2));
    at = std::min(size, at + 2);
    const std::string bytes(reinterpret_cast<const char*>(data) + at, length);
    at += length;
    std::string name = "FONTID.NDX";
    if (chunk > 0) name = std::string("f").append(std::to_string(chunk - 1)).append(".fnt");
    (*files)[name] = bytes;
  }
  (*files)["FONTID.NDX"];  // an index, even an empty one, is always there

  tFontManager fonts;
  fonts.mSetFileAccess(std::make_unique<tMemoryFontFiles>(files));
  J8_FUZZ_CHECK(fonts.mLoadIndex() == 1);
  const size_t records = fonts.mGetRecordCount();
  J8_FUZZ_CHECK(fonts.mGetFaceCounter() >= 201 && fonts.mGetFaceCounter() <= 256);
  gCheckGlyphs(fonts, *files);
  fonts.mUnload();
  J8_FUZZ_CHECK(fonts.mLoadIndex() == 1 && fonts.mGetRecordCount() == records);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const auto add = [&](const std::vector<std::string>& chunks) {
    std::vector<uint8_t> seed;
    for (const std::string& chunk : chunks) {
      gAppendLE16(seed, uint32_t(chunk.size()));
      seed.insert(seed.end(), chunk.begin(), chunk.end());
    }
    aSeeds.push_back(seed);
  };
  const auto glyph = [](uint32_t width, uint32_t rows, char ink) {
    return tTestGlyph{width, std::string(size_t((width + 31) / 32 * 4 * rows), ink)};
  };
  add({});
  add({"f0.fnt\n"});
  add({"f0.fnt\r\n;comment\r\nf1.fnt\nmissing.fnt\n",
       gMakeFontFile(1, 0x1010C, u'A', 2, {glyph(5, 2, '\xF0'), glyph(33, 2, '\x0F'), glyph(0, 2, 0)}),
       gMakeFontFile(2, 0x1C90C, u'a', 3, {glyph(7, 3, '\xAA')}, u"Face")});
  add({"f0.fnt\nf1.fnt\nf0.fnt\n", gMakeFontFile(3, 0x1C90E, 0x4E2D, 1, {glyph(16, 1, '\xFF')}, u"Other"),
       gMakeFontFile(1, 0x2030A, 0x20, 4, {tTestGlyph{9, std::string(4, 'x'), 100}})});
}
