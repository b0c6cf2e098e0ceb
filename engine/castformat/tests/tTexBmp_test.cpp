/*
 * Runs small BMP and PICT files, built in memory, through tTexBmp's two steps: mInit for the
 * headers, then mLoad for the pixels. The conversion tests compare loaded pixels either with the
 * expected cube index or with the colour their palette entry holds. The refusal tests check which
 * of the two steps fails, the reason left in mGetError and that no pixels remain. Pixel lookups go
 * through helpers that hide the row order, so expectations are written from the top row down.
 */
#include "engine/castformat/tTexBmp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/castformat/tGamePalette.h"
#include "testsupport/tPictureFixtures.h"

namespace {

using namespace picture_test;

std::vector<uint8_t> gGamePaletteRgb() {
  std::vector<uint8_t> rgb;
  // Red, green, blue triples in entry order, the form in which tBmpSpec takes its palette.
  for (const tPaletteEntry& entry : gGameCubePalette()) rgb.insert(rgb.end(), {entry.fRed, entry.fGreen, entry.fBlue});
  return rgb;
}

// An entry of the loaded palette as red, green, blue.
std::vector<uint8_t> gEntry(const tTexBmp& bmp, uint8_t index) {
  const tPaletteEntry& entry = bmp.mPalette()[index];
  return {entry.fRed, entry.fGreen, entry.fBlue};
}

// Pixel (x, y) of a loaded picture, y counted from the top.
uint8_t gPixel(const tTexBmp& bmp, uint32_t x, uint32_t y) {
  // Bottom-up pictures keep their last row first: with a height of 2, y = 0 is stored row 1.
  const uint32_t row = bmp.mBottomUp() ? bmp.mHeight() - 1 - y : y;
  // Uses x as a byte offset, which holds for one-byte pixels, so call it after a load that ended
  // at 8 bits.
  return bmp.mPixels()[row * bmp.mRowBytes() + x];
}

}  // namespace

TEST(tTexBmpConvert, TwentyFourBitQuantisesOntoTheCube) {
  tBmpSpec spec;
  spec.fBits = 24;
  spec.fWidth = 3;
  spec.fHeight = 2;
  // red FF green 30 blue 30, white, black; then three greys
  spec.fRows = {0x30, 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00,
                0x80, 0x80, 0x80, 0x40, 0x40, 0x40, 0x01, 0x01, 0x01};
  tTexBmp bmp;
  ASSERT_TRUE(bmp.mInit("tiles.bmp", gMakeBmp(spec))) << bmp.mGetError();
  // Direct-colour pictures bring no palette of their own; the 256 entries appear on loading.
  EXPECT_EQ(bmp.mColorCount(), 0u);
  ASSERT_TRUE(bmp.mLoad()) << bmp.mGetError();
  EXPECT_EQ(bmp.mBitsPerPixel(), 8u);
  // Loaded rows carry no padding: three pixels take 3 bytes, and two rows make 6. In the file such
  // a row is 9 bytes padded to 12.
  EXPECT_EQ(bmp.mRowBytes(), 3u);
  EXPECT_EQ(bmp.mImageSize(), 6u);
  EXPECT_EQ(bmp.mColorCount(), 256u);
  const uint8_t red = gPixel(bmp, 0, 0);
  EXPECT_EQ(red, gGameCubeIndex(0xFF, 0x30, 0x30));
  EXPECT_EQ(gEntry(bmp, red)[0], 0xFF);
  // The palette gives the cell's colour, not the source's, so green and blue have moved from 0x30
  // to 0x40.
  EXPECT_EQ(gEntry(bmp, red)[1], 0x40);
  EXPECT_EQ(gEntry(bmp, red)[2], 0x40);
  // White and black go to the fixed entries 10 and 11 rather than to cube cells, even though entry
  // 255 is white too.
  EXPECT_EQ(gPixel(bmp, 1, 0), 10);
  EXPECT_EQ(gPixel(bmp, 2, 0), 11);
  EXPECT_TRUE(gIsGameLayout(bmp.mPalette(), 256));
  // Cells in the free entries, red outermost: cell (0,0,1) is the first.
  EXPECT_EQ(gGameCubeIndex(0, 0, 0x40), 22);
  EXPECT_EQ(gGameCubeIndex(0xFF, 0xFF, 0xD6), 245);
}

TEST(tTexBmpConvert, GameLayoutPassesThroughAndStrayIndicesBecomeZero) {
  tBmpSpec spec;
  spec.fWidth = 4;
  spec.fHeight = -1;  // top-down
  std::vector<uint8_t> rgb = gGamePaletteRgb();
  // A hundred entries are enough to hold the fixed colours, so the palette is still recognised as
  // the game layout and keeps its length instead of growing to 256.
  rgb.resize(100 * 3);
  spec.fPaletteRgb = rgb;
  spec.fColorsUsed = 100;
  // The first three indices are inside the 100 entries and stay as they are. Index 200 has no
  // colour behind it and must become 0, or it would point past the end of the palette.
  spec.fRows = {10, 47, 99, 200};
  tTexBmp bmp;
  ASSERT_TRUE(bmp.mInit("a.bmp", gMakeBmp(spec)));
  EXPECT_FALSE(bmp.mBottomUp());
  ASSERT_TRUE(bmp.mLoad());
  EXPECT_EQ(bmp.mColorCount(), 100u);
  EXPECT_EQ(gPixel(bmp, 0, 0), 10);
  EXPECT_EQ(gPixel(bmp, 1, 0), 47);
  EXPECT_EQ(gPixel(bmp, 2, 0), 99);
  EXPECT_EQ(gPixel(bmp, 3, 0), 0);
}

TEST(tTexBmpConvert, FewColoursMoveToTheFreeEntriesExactly) {
  tBmpSpec spec;
  spec.fWidth = 4;
  spec.fHeight = 2;
  spec.fPaletteRgb = {1, 2, 3, 200, 100, 50, 9, 9, 9, 0x12, 0x34, 0x56};
  spec.fColorsUsed = 4;
  spec.fZeroPixelOffset = true;  // pixels right after the palette
  // The top row comes first here, whatever order the file stores. Source entries 0, 1 and 3 occur
  // and take the free entries 22, 23 and 24 in that order.
  spec.fRows = {3, 1, 1, 0, 0, 1, 3, 3};
  tTexBmp bmp;
  ASSERT_TRUE(bmp.mInit("a.bmp", gMakeBmp(spec)));
  ASSERT_TRUE(bmp.mLoad()) << bmp.mGetError();
  EXPECT_EQ(bmp.mColorCount(), 256u);
  EXPECT_EQ(gPixel(bmp, 0, 0), 24);  // entry 3 is the third used colour; 2 is unused
  EXPECT_EQ(gPixel(bmp, 1, 0), 23);
  EXPECT_EQ(gPixel(bmp, 3, 0), 22);
  EXPECT_EQ(gEntry(bmp, 22), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(gEntry(bmp, 23), (std::vector<uint8_t>{200, 100, 50}));
  EXPECT_EQ(gEntry(bmp, 24), (std::vector<uint8_t>{0x12, 0x34, 0x56}));
  EXPECT_TRUE(gIsGameLayout(bmp.mPalette(), 256));
}

TEST(tTexBmpConvert, ManyColoursAreReducedAroundTheFixedOnes) {
  tBmpSpec spec;
  spec.fWidth = 256;
  spec.fHeight = 1;
  // Gives each of the 256 pixels its own colour. That is more than the free entries can hold, so
  // some colours have to share an entry.
  for (int i = 0; i < 256; ++i) {
    spec.fPaletteRgb.insert(spec.fPaletteRgb.end(),
                            {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)});
    spec.fRows.push_back(static_cast<uint8_t>(i));
  }
  tTexBmp bmp;
  ASSERT_TRUE(bmp.mInit("a.bmp", gMakeBmp(spec)));
  ASSERT_TRUE(bmp.mLoad());
  for (int x = 0; x < 256; ++x) {
    const uint8_t p = gPixel(bmp, static_cast<uint32_t>(x), 0);
    // Entries 1 to 9 and 246 to 254 are left to the system, so no pixel may end up on them.
    EXPECT_FALSE((p >= 1 && p <= 9) || (p >= 246 && p <= 254)) << x;
    const std::vector<uint8_t> c = gEntry(bmp, p);
    // Sharing may shift a colour slightly: red and green must stay within 8 of the source value,
    // which equals x for red and 255 - x for green.
    EXPECT_LE(std::abs(c[0] - x), 8) << x;
    EXPECT_LE(std::abs(c[1] - (255 - x)), 8) << x;
  }
}

TEST(tTexBmpHeaders, ColourCountsAndOffsets) {
  tBmpSpec one;
  one.fBits = 1;
  one.fWidth = 9;
  one.fHeight = 1;
  one.fPaletteRgb = {0, 0, 0, 255, 255, 255};
  tTexBmp bmp;
  ASSERT_TRUE(bmp.mInit("one.bmp", gMakeBmp(one)));
  EXPECT_EQ(bmp.mColorCount(), 2u);
  // Before loading this is the file's row size: 9 pixels of one bit need 2 bytes, rounded up to a
  // multiple of 4.
  EXPECT_EQ(bmp.mRowBytes(), 4u);
  ASSERT_TRUE(bmp.mLoad());
  EXPECT_EQ(bmp.mBitsPerPixel(), 8u);
  // Loads are counted. The second one raises the count to 2, so the first mUnload must keep the
  // pixels and the second must drop them.
  EXPECT_TRUE(bmp.mLoad());
  EXPECT_EQ(bmp.mLoadCount(), 2u);
  EXPECT_TRUE(bmp.mUnload());
  EXPECT_FALSE(bmp.mPixels().empty());
  EXPECT_TRUE(bmp.mUnload());
  EXPECT_TRUE(bmp.mPixels().empty());
  // With the count already at zero there is nothing to release, and the answer is false.
  EXPECT_FALSE(bmp.mUnload());
}

// Every BMP depth leaves the loader as 8-bit pixels on the game palette: palette pictures keep
// their colours exactly, direct-colour ones land on the cube cell of their colour.
TEST(tTexBmpConvert, EveryDepthBecomesEightBitOnTheGamePalette) {
  struct tRgb {
    uint8_t r, g, b;
  };
  struct tCase {
    const char* fWhat;
    tBmpSpec fSpec;
    std::vector<tRgb> fTopRow;  // the colour each pixel of the top row stands for
    // Chooses the check: the cube index for direct colour, the exact palette colour otherwise.
    bool fDirect;
  };
  // Builds a one-row picture, so the row order plays no part; the trailing defaults mean no
  // palette, no compression, no masks and a 40-byte header.
  const auto spec = [](uint32_t bits, int32_t width, std::vector<uint8_t> row, std::vector<uint8_t> palette = {},
                       uint32_t compression = 0, std::vector<uint32_t> masks = {}, uint32_t headerSize = 40) {
    tBmpSpec s;
    s.fBits = bits;
    s.fWidth = width;
    s.fHeight = 1;
    s.fRows = std::move(row);
    s.fPaletteRgb = std::move(palette);
    s.fCompression = compression;
    s.fMasks = std::move(masks);
    s.fHeaderSize = headerSize;
    return s;
  };
  const std::vector<uint8_t> two{0, 0, 0, 250, 240, 230};
  std::vector<uint8_t> sixteen;
  // All three channels change with the index, so a pixel that lands on the wrong entry cannot
  // match by chance.
  for (uint8_t i = 0; i < 16; ++i) sixteen.insert(sixteen.end(), {uint8_t(i * 16), uint8_t(100 + i), uint8_t(15 - i)});
  const auto entry16 = [&](uint8_t i) { return tRgb{sixteen[i * 3u], sixteen[i * 3u + 1], sixteen[i * 3u + 2]}; };
  // Rows are raw file bytes. In 4-bit rows the high half comes first: 0x1F, 0x70 gives 1, 15, 7
  // and an unused half. 16-bit pixels are little-endian: 0x00, 0x7C is 0x7C00, full red in 5-5-5,
  // and must widen from 31 to 255. Plain 32-bit pixels are blue, green, red and a fourth byte that
  // is ignored, hence the 0x80. With bitfields the masks decide: in the 124-byte header case the
  // pixel is 0x0000C000, and the red mask 0x0000FF00 picks out 0xC0.
  const tCase cases[] = {
      // 9 pixels of 1 bit: 1 0 1 1 0 0 0 0 | 1
      {"1-bit",
       spec(1, 9, {0xB0, 0x80}, two),
       {{250, 240, 230},
        {0, 0, 0},
        {250, 240, 230},
        {250, 240, 230},
        {0, 0, 0},
        {0, 0, 0},
        {0, 0, 0},
        {0, 0, 0},
        {250, 240, 230}},
       false},
      {"4-bit", spec(4, 3, {0x1F, 0x70}, sixteen), {entry16(1), entry16(15), entry16(7)}, false},
      {"16-bit, 5-5-5", spec(16, 2, {0x00, 0x7C, 0xE0, 0x03}), {{255, 0, 0}, {0, 255, 0}}, true},
      {"16-bit bitfields, 5-6-5",
       spec(16, 2, {0x00, 0xF8, 0x1F, 0x00}, {}, 3, {0xF800, 0x07E0, 0x001F}),
       {{255, 0, 0}, {0, 0, 255}},
       true},
      {"32-bit",
       spec(32, 2, {0x10, 0x20, 0xF0, 0x00, 0xFF, 0xFF, 0xFF, 0x80}),
       {{0xF0, 0x20, 0x10}, {255, 255, 255}},
       true},
      {"32-bit bitfields after the header",
       spec(32, 2, {0xF0, 0x20, 0x10, 0, 0x00, 0x00, 0xFF, 0}, {}, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}),
       {{0xF0, 0x20, 0x10}, {0, 0, 255}},
       true},
      {"32-bit bitfields in a version-5 header",
       spec(32, 1, {0x00, 0xC0, 0x00, 0x00}, {}, 3, {0x0000FF00, 0x00FF0000, 0xFF000000}, 124),
       {{0xC0, 0, 0}},
       true},
  };
  for (const tCase& c : cases) {
    tTexBmp bmp;
    ASSERT_TRUE(bmp.mInit("d.bmp", gMakeBmp(c.fSpec))) << c.fWhat << ": " << bmp.mGetError();
    ASSERT_TRUE(bmp.mLoad()) << c.fWhat << ": " << bmp.mGetError();
    EXPECT_EQ(bmp.mBitsPerPixel(), 8u) << c.fWhat;
    // Whatever padding the file rows had, loaded rows are exactly one byte a pixel.
    EXPECT_EQ(bmp.mRowBytes(), bmp.mWidth()) << c.fWhat;
    EXPECT_EQ(bmp.mPixels().size(), size_t{bmp.mRowBytes()} * bmp.mHeight()) << c.fWhat;
    EXPECT_EQ(bmp.mColorCount(), 256u) << c.fWhat;
    EXPECT_TRUE(gIsGameLayout(bmp.mPalette(), 256)) << c.fWhat;
    for (uint32_t x = 0; x < c.fTopRow.size(); ++x) {
      const tRgb want = c.fTopRow[x];
      const uint8_t pixel = gPixel(bmp, x, 0);
      if (c.fDirect) {
        // Direct colours are rounded to a cell, so the index is compared; the cell's colour may
        // differ from the wanted one.
        EXPECT_EQ(pixel, gGameCubeIndex(want.r, want.g, want.b)) << c.fWhat << " pixel " << x;
      } else {
        EXPECT_EQ(gEntry(bmp, pixel), (std::vector<uint8_t>{want.r, want.g, want.b})) << c.fWhat << " pixel " << x;
      }
    }
  }
}

TEST(tTexBmpHeaders, NameTestChoosesPict) {
  tBmpSpec spec;
  spec.fBits = 24;
  spec.fWidth = 1;
  spec.fHeight = 1;
  spec.fRows = {1, 2, 3};
  // The same BMP bytes are used under each name, so the name alone makes the difference. At 58
  // bytes the file is far shorter than the 512-byte header that opens a PICT file.
  const std::vector<uint8_t> file = gMakeBmp(spec);
  const struct {
    const char* fName;
    bool fPict;
  } cases[] = {{"x.PICT", true}, {"x.pct", true}, {"x.PcT", true}, {"x.pic", false}, {"x.bmp", false}, {"pct", false}};
  // The ending counts with its dot and in either case: x.PcT is a PICT, while a bare pct is not.
  for (const auto& c : cases) {
    tTexBmp bmp;
    // A BMP read as a PICT is too short for the PICT's application header.
    EXPECT_EQ(bmp.mInit(c.fName, file), !c.fPict) << c.fName;
    EXPECT_EQ(bmp.mGetError(), c.fPict ? "Unable to seek past PICTAPPHEADER section" : "") << c.fName;
  }
}

TEST(tTexBmpHeaders, HostileHeadersAreRefused) {
  // A picture whose headers are accepted, as the last part of this test shows. The cases below
  // start from it and spoil what their label names.
  const auto base = [] {
    tBmpSpec spec;
    spec.fWidth = 2;
    spec.fHeight = 2;
    spec.fPaletteRgb = {0, 0, 0, 1, 1, 1};
    spec.fColorsUsed = 2;
    spec.fRows = {0, 1, 1, 0};
    return spec;
  };
  struct tCase {
    const char* fWhat;
    std::vector<uint8_t> fFile;
  };
  std::vector<tCase> cases;
  {
    auto s = base();
    // More colours than 8-bit pixels can address.
    s.fColorsUsed = 300;
    cases.push_back({"colour count", gMakeBmp(s)});
  }
  {
    auto s = base();
    s.fCompression = 1;
    cases.push_back({"compressed", gMakeBmp(s)});
  }
  for (uint32_t bits : {0u, 2u, 7u, 255u}) {
    // 255 bits a pixel at 8192 by 8192 would ask for 2 GiB of pixels.
    auto s = base();
    s.fRows.clear();
    s.fBits = bits;
    auto file = gMakeBmp(s);
    // This is kMaxDimension itself, which is still allowed, so the size limit does not hide the
    // check on the bit depth. Width and height sit at bytes 18 and 22 of the file.
    const uint32_t side = 8192;
    std::memcpy(&file[18], &side, 4);
    std::memcpy(&file[22], &side, 4);
    cases.push_back({"bit depth", file});
  }
  {
    auto s = base();
    s.fBits = 24;
    s.fRows.clear();
    s.fPaletteRgb.clear();
    // Bitfields belong to 16- and 32-bit pixels, so valid masks do not help at 24 bits.
    s.fCompression = 3;
    s.fMasks = {0xFF0000, 0xFF00, 0xFF};
    cases.push_back({"bitfields at 24 bits", gMakeBmp(s)});
  }
  // The first set has an empty green mask. In the second, green is 0xF0F0, which has a gap between
  // its bits and also overlaps the blue mask 0xFF.
  for (const std::vector<uint32_t>& masks :
       {std::vector<uint32_t>{0xFF0000, 0, 0xFF}, std::vector<uint32_t>{0xFF0000, 0xF0F0, 0xFF}}) {
    auto s = base();
    s.fBits = 32;
    s.fRows.clear();
    s.fPaletteRgb.clear();
    s.fCompression = 3;
    s.fMasks = masks;
    cases.push_back({"masks", gMakeBmp(s)});
  }
  {
    auto file = gMakeBmp(base());
    // Byte 14 starts the size field of the information header, right behind the 14-byte file
    // header.
    file[14] = 20;  // no header version is 20 bytes long
    cases.push_back({"header size", file});
  }
  {
    auto file = gMakeBmp(base());
    std::memset(&file[18], 0, 4);
    cases.push_back({"no width", file});
  }
  {
    auto s = base();
    s.fRows.clear();
    auto file = gMakeBmp(s);
    // Little-endian 0x2029, which is 41 above the limit of 8192.
    file[18] = 0x29;  // width 8233
    file[19] = 0x20;
    cases.push_back({"wide", file});
  }
  {
    auto file = gMakeBmp(base());
    // A negative height means top-down, so the limit has to be applied to its magnitude: 9000 rows
    // are too many either way up.
    const uint32_t height = static_cast<uint32_t>(-9000);
    std::memcpy(&file[22], &height, 4);
    cases.push_back({"tall", file});
  }
  {
    auto file = gMakeBmp(base());
    // At 65535 bits a pixel, a row of 8192 pixels takes 67,107,840 bytes, and 8192 such rows go
    // far beyond 32 bits. A wrapped product could look like a small, acceptable size.
    const uint32_t side = 8192;
    std::memcpy(&file[18], &side, 4);
    std::memcpy(&file[22], &side, 4);
    file[28] = 0xFF;  // 65535 bits a pixel: the size overflows
    file[29] = 0xFF;
    cases.push_back({"overflow", file});
  }
  {
    auto file = gMakeBmp(base());
    file[0] = 'X';
    cases.push_back({"signature", file});
  }
  {
    auto file = gMakeBmp(base());
    // Ends the file inside the width field, which covers bytes 18 to 21.
    file.resize(20);
    cases.push_back({"short header", file});
  }
  for (const tCase& c : cases) {
    tTexBmp bmp;
    EXPECT_FALSE(bmp.mInit("h.bmp", c.fFile)) << c.fWhat;
    EXPECT_FALSE(bmp.mGetError().empty()) << c.fWhat;
    EXPECT_FALSE(bmp.mHeadersRead()) << c.fWhat;
    // After a refused mInit, mLoad must fail as well instead of working from half-read headers.
    EXPECT_FALSE(bmp.mLoad()) << c.fWhat;
  }
  // Headers that pass but pixels that are missing fail on loading and keep nothing.
  auto file = gMakeBmp(base());
  // A row of two pixels is padded to four bytes, so losing three bytes takes a real pixel along
  // with the padding.
  file.resize(file.size() - 3);
  tTexBmp bmp;
  ASSERT_TRUE(bmp.mInit("h.bmp", file));
  EXPECT_FALSE(bmp.mLoad());
  EXPECT_EQ(bmp.mGetError(), "Error reading BMP pixel bits");
  EXPECT_TRUE(bmp.mPixels().empty());
}

TEST(tTexBmpPict, PackedRowsDecodeWithRunsAndNoOps) {
  // A row starts with the number of packed bytes that follow, here 5 and then 3. A control byte n
  // below 0x80 copies the next n + 1 bytes, so 0x01 copies two. Above 0x80 the next byte is
  // repeated 257 - n times: 0xFE gives 3 copies and 0xFC gives 5.
  const std::vector<uint8_t> palette{10, 20, 30, 40, 50, 60, 70, 80, 90};
  // Row 0: literal 0,1 then a run of three 2s. Row 1: no-op, run of five 1s.
  const std::vector<uint8_t> rows{5, 0x01, 0, 1, 0xFE, 2, 3, 0x80, 0xFC, 1};
  tTexBmp bmp;
  ASSERT_TRUE(bmp.mInit("set.pict", gMakePict(0x0098, 8, 5, 2, 5, palette, rows))) << bmp.mGetError();
  EXPECT_EQ(bmp.mColorCount(), 3u);
  EXPECT_FALSE(bmp.mBottomUp());
  ASSERT_TRUE(bmp.mLoad()) << bmp.mGetError();
  // Indices 0, 1 and 2 all occur, so they move to the free entries 22, 23 and 24, as in a BMP with
  // few colours.
  const std::vector<uint8_t> expected{22, 23, 24, 24, 24, 23, 23, 23, 23, 23};
  EXPECT_EQ(bmp.mPixels(), expected);
  EXPECT_EQ(gEntry(bmp, 24), (std::vector<uint8_t>{70, 80, 90}));
}

TEST(tTexBmpPict, BadPicturesFailWithTheirReason) {
  const std::vector<uint8_t> palette{10, 20, 30, 40, 50, 60};
  struct tCase {
    std::vector<uint8_t> fFile;
    // Tells which step must fail: true means mInit accepts the headers and the reason comes from
    // mLoad.
    bool fHeaders;
    // Rows are 4 bytes wide in the first two cases. 0xFB repeats 257 - 251 = 6 times and would
    // write past the row; 0x05 promises 6 literal bytes where the row's count leaves 2. The 0x009A
    // cases show that each wrong depth has its own message.
    const char* fError;
  } cases[] = {
      {gMakePict(0x0098, 8, 4, 1, 4, palette, {3, 0xFB, 1, 0, 0}), true, "Error reading PICT pixel bits"},  // run of 6
      {gMakePict(0x0098, 8, 4, 1, 4, palette, {3, 0x05, 1, 1}), true,
       "Error reading PICT pixel bits"},  // literal past count
      {gMakePict(0x009A, 32, 4, 1, 16, {}, {}), false, "Bit depth of PICT image not supported"},
      {gMakePict(0x009A, 4, 4, 1, 16, {}, {}), false, "Bit depth of PICT image not recognized"},
      {gMakePict(0x009A, 8, 4, 1, 16, {}, {}), false,
       "Bit Depth of PICT is not what it is\n expected to be (should be 16)."},
      {gMakePict(0x0098, 8, 9, 1, 4, palette, {}), false, "PICT row length is too short"},
      {[] {
         // The frame follows the 512-byte header and a 2-byte size, as top, left, bottom and
         // right. Bytes 519 and 521 are the low bytes of bottom and right, which makes it 1 by 1.
         // The all-zero file in the next case has an empty frame and fails earlier, on its
         // dimensions.
         std::vector<uint8_t> file(600, 0);
         file[519] = file[521] = 1;  // a frame of one pixel, then no version opcode
         return file;
       }(),
       false, "unknown version of PICT file"},
      {std::vector<uint8_t>(600, 0), false, "PICT dimensions are not supported"},
  };
  for (const tCase& c : cases) {
    tTexBmp bmp;
    EXPECT_EQ(bmp.mInit("x.pct", c.fFile), c.fHeaders) << c.fError;
    if (c.fHeaders) {
      EXPECT_FALSE(bmp.mLoad()) << c.fError;
    }
    EXPECT_EQ(bmp.mGetError(), c.fError);
    EXPECT_TRUE(bmp.mPixels().empty());
  }
}

TEST(tTexBmpPict, DirectSixteenBitPixelsAreSwapped) {
  const std::vector<uint8_t> rows{5, 0x01, 0x12, 0x34, 0xFF, 0x7C};  // literal 1234, repeat 7C 7C
  tTexBmp bmp;
  ASSERT_TRUE(bmp.mInit("x.pict", gMakePict(0x009A, 16, 2, 1, 4, {}, rows))) << bmp.mGetError();
  ASSERT_TRUE(bmp.mLoad()) << bmp.mGetError();
  // Pixels are stored high byte first and come out low byte first, so 12 34 turns into 34 12. The
  // repeated pair 7C 7C looks the same either way. Nothing is converted to 8 bits here.
  EXPECT_EQ(bmp.mPixels(), (std::vector<uint8_t>{0x34, 0x12, 0x7C, 0x7C}));
}

// Opcodes before the pixel map are stepped over with their arguments, so numbers inside them that
// look like the pixel opcodes (152 is 0x98, 154 is 0x9A) are never taken for them.
TEST(tTexBmpPict, OpcodesAreWalkedWithTheirArguments) {
  const std::vector<uint8_t> palette{10, 20, 30, 40, 50, 60};
  struct tCase {
    const char* fWhat;
    uint16_t fWidth, fHeight;
    // Opcodes with their arguments, placed ahead of the pixel opcode.
    std::vector<uint8_t> fBefore;
  };
  // The arguments hold 0x98 or 0x9A where a careless walk would read an opcode. The long comment
  // has a kind, a size of 4 and then 4 bytes of data. The odd text takes 5 bytes, an offset, a
  // count and three letters, so one pad byte brings the next opcode back to an even position. The
  // pen pattern of type 2 carries 8 pattern bytes and a 6-byte colour. The opcode 0x8100 has a
  // 4-byte length, here 2, before its data.
  const tCase cases[] = {
      {"a frame and clip 152 high", 20, 152, {}},
      {"a frame and clip 154 wide", 154, 3, {}},
      {"a text font numbered 0x98", 4, 2, {0x00, 0x03, 0x00, 0x98}},
      {"a long comment holding 0x9A", 4, 2, {0x00, 0xA1, 0x00, 0x64, 0x00, 0x04, 0x00, 0x9A, 0x00, 0x98}},
      {"odd text padded to a word", 4, 2, {0x00, 0x29, 0x05, 0x03, 'H', 'i', '!', 0x00}},
      {"a pen pixel pattern",
       4,
       2,
       {0x00, 0x13, 0x00, 0x02, 0, 0x98, 0, 0x98, 0, 0x98, 0, 0x98, 0, 0x98, 0, 0x98, 0, 0x98}},
      {"a reserved opcode of 4 bytes", 4, 2, {0x02, 0x00, 0x00, 0x98, 0x00, 0x9A}},
      {"a long reserved opcode", 4, 2, {0x81, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x98}},
  };
  for (const tCase& c : cases) {
    tTexBmp bmp;
    const std::vector<uint8_t> file =
        gMakePict(0x0098, 8, c.fWidth, c.fHeight, c.fWidth, palette, gPackedRows(c.fWidth, c.fHeight, 1), c.fBefore);
    ASSERT_TRUE(bmp.mInit("p.pct", file)) << c.fWhat << ": " << bmp.mGetError();
    ASSERT_TRUE(bmp.mLoad()) << c.fWhat << ": " << bmp.mGetError();
    EXPECT_EQ(bmp.mWidth(), c.fWidth) << c.fWhat;
    EXPECT_EQ(bmp.mHeight(), c.fHeight) << c.fWhat;
    // The whole picture uses source index 1. As the only colour in use it takes the first free
    // entry, 22, not 23.
    EXPECT_EQ(bmp.mPixels(), std::vector<uint8_t>(size_t{c.fWidth} * c.fHeight, 22)) << c.fWhat;
  }
  struct tBad {
    const char* fWhat;
    std::vector<uint8_t> fBefore;
    // A region's size includes its own two size bytes, so 1 is impossible; accepting it would put
    // the walk out of step. The comment claims 0x7FFF bytes, more than the file holds, and the
    // walk must stop there without reading past the end.
    const char* fError;
  } bad[] = {
      {"the end before a pixel map", {0x00, 0xFF}, "Did not find an essential structure in the PICT file"},
      {"a region too short for its size", {0x00, 0x01, 0x00, 0x01}, "PICT opcode argument is not valid"},
      {"a comment running past the file",
       {0x00, 0xA1, 0x00, 0x64, 0x7F, 0xFF},
       "Did not find an essential structure in the PICT file"},
      {"an unpacked pixel map", {0x00, 0x90}, "PICT pixel map kind is not supported"},
  };
  for (const tBad& c : bad) {
    tTexBmp bmp;
    // A valid pixel map follows the inserted bytes, so the refusal is due to those bytes and not
    // to the picture.
    EXPECT_FALSE(bmp.mInit("p.pct", gMakePict(0x0098, 8, 4, 2, 4, palette, gPackedRows(4, 2, 1), c.fBefore)))
        << c.fWhat;
    EXPECT_EQ(bmp.mGetError(), c.fError) << c.fWhat;
  }
}
