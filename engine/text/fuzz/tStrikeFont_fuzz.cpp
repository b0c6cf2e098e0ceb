// Strike fonts ("fnt%c.art") as another program or a damaged disk may leave them. Properties: a
// font that is taken draws every character inside the clip of its destination, top-down and
// bottom-up, and nowhere else; a refused font changes nothing; line breaks of any text move on
// and stay inside it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/text/tStrikeFont.h"
#include "fuzz/tFuzzSupport.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr int32_t kWidth = 48, kHeight = 40;
constexpr uint8_t kBlank = 0xEE, kInk = 7;

void gDrawEvery(const tStrikeFont& font, bool bottomUp) {
  std::vector<uint8_t> pixels(kWidth * kHeight, kBlank);
  const tRect clip(5, 3, 40, 33);
  tStrikeTextBlock block;
  block.fColour = kInk;
  block.fClip = &clip;
  block.fPixels = pixels.data();
  block.fRowBytes = kWidth;
  block.fHeight = kHeight;
  block.fBottomUp = bottomUp;
  for (int32_t c = 0; c < 256; ++c) {
    // Places across the clip's edges as well as inside it.
    const int32_t x = (c * 7) % 60 - 10, y = (c * 11) % 60 - 10;
    J8_FUZZ_CHECK(gDrawStrikeChar(uint8_t(c), x, y, block, font) == font.mGetAdvance(uint8_t(c)));
  }
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint8_t pixel = pixels[size_t(bottomUp ? kHeight - 1 - y : y) * kWidth + size_t(x)];
      if (x < clip.fLeft || x >= clip.fRight || y < clip.fTop || y >= clip.fBottom)
        J8_FUZZ_CHECK(pixel == kBlank);
      else
        J8_FUZZ_CHECK(pixel == kBlank || pixel == kInk);
    }
  }
}

// A font of `rowBytes` strike bytes a row and `height` rows, each glyph `width` bits wide.
std::vector<uint8_t> gFont(uint32_t rowBytes, uint32_t height, uint32_t width, uint8_t fill) {
  std::vector<uint8_t> file(tStrikeFont::kStrikeStart + rowBytes * height, fill);
  std::memset(file.data(), 0, tStrikeFont::kStrikeStart);
  gWriteLE32(&file[4], 256);
  gWriteLE32(&file[16], rowBytes);
  gWriteLE32(&file[20], height);
  gWriteLE32(&file[24], height - 1);
  gWriteLE32(&file[28], height + 1);
  for (int c = 0; c < 256; ++c) {
    file[32 + size_t(c)] = uint8_t(width + 1);
    file[288 + size_t(c)] = uint8_t(int8_t(c % 5 - 2));
  }
  for (int c = 0; c <= 256; ++c) {
    const uint32_t offset = std::min<uint32_t>(uint32_t(c) * width, rowBytes * 8);
    gWriteLE16(&file[544 + 2 * size_t(c)], offset);
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tStrikeFont font;
  if (!font.mSetBytes(std::vector<uint8_t>(data, data + size))) return 0;
  J8_FUZZ_CHECK(font.mGetStrikeHeight() >= 0 && font.mGetAscent() >= 0 && font.mGetLineHeight() >= 0);
  for (int32_t c = 0; c < 256; ++c) J8_FUZZ_CHECK(font.mGetBitOffset(c) <= font.mGetBitOffset(c + 1));
  gDrawEvery(font, false);
  gDrawEvery(font, true);

  // Line breaks over the font's own bytes taken as text.
  std::string text(reinterpret_cast<const char*>(data), size < 300 ? size : 300);
  text = text.substr(0, text.find('\0'));
  for (const int32_t width : {0, 1, 17, 1000}) {
    for (size_t at = 0; at < text.size();) {
      const int32_t next = gFindStrikeLineBreak(text.c_str() + at, width, font);
      if (next < 0) break;
      J8_FUZZ_CHECK(next >= 1 && size_t(next) <= text.size() - at);
      at += size_t(next);
    }
  }
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back({});
  aSeeds.push_back(gFont(2, 3, 0, 0xF4));
  aSeeds.push_back(gFont(32, 12, 1, 0xA5));
  aSeeds.push_back(gFont(96, 14, 3, 0xFF));
  std::vector<uint8_t> tooShort = gFont(8, 8, 2, 0x81);
  tooShort.pop_back();
  aSeeds.push_back(tooShort);
}
