// Text into surfaces: clipping and stage coordinates, bottom-up rows, measuring, and the style's
// colours and states.
#include "engine/text/tSurfaceText.h"

#include <gtest/gtest.h>

#include "engine/shell/tMainStage.h"
#include "engine/gfx/tSurface.h"
#include "engine/text/tTextStyle.h"
#include "testsupport/tFontTestFiles.h"

namespace {

// Every printable character a solid block 3 wide and 2 rows; the space 1 wide and blank.
class SurfaceText : public ::testing::Test {
 protected:
  // The font manager is one global shared by the tests, so fonts already loaded are dropped before
  // the files behind it change. TearDown does the same, so that no font from here reaches a later
  // test.
  void SetUp() override {
    auto files = std::make_shared<std::map<std::string, std::string>>();
    std::vector<tTestGlyph> glyphs;
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
      // A glyph is 2 rows of 4 bytes. 0xE0 has its top three bits set, one for each inked column.
      glyphs.push_back(c == u' ' ? tTestGlyph{1, std::string(8, '\0')} : tTestGlyph{3, std::string(8, '\xE0')});
    }
    (*files)["f.fnt"] = gMakeFontFile(1, 0x1010A, 0x20, 2, glyphs);
    (*files)["FONTID.NDX"] = "f.fnt\n";
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(std::make_unique<tMemoryFontFiles>(files));
  }
  void TearDown() override {
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(nullptr);
  }

  // The surface's rows top first, '.' for 0.
  static std::string mPicture(const tSurface& surface, int32_t width, int32_t height) {
    // Rows are fetched through mRowAddress, so a bottom-up surface gives the same picture as a
    // top-down one. Pixel values must stay within 0 to 9 to read as digits.
    std::string picture;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t pixel = surface.mRowAddress(y)[x];
        picture.push_back(pixel == 0 ? '.' : char('0' + pixel));
      }
      picture.push_back('\n');
    }
    return picture;
  }
};

TEST_F(SurfaceText, OneLineInStageCoordinatesCutByTheClip) {
  for (const bool bottomUp : {false, true}) {
    tSurface surface(0, 0, 8, 3, 8, false, bottomUp);
    // With this origin, stage point (11, 21) is pixel (1, 1). The clip's right edge 16 is column
    // 6, so 'a' fills columns 1 to 3 and 'b' keeps only 4 and 5 of its three.
    surface.mSetOrigin(10, 20);
    const tRect clip(0, 0, 16, 100);  // ends inside the second glyph
    EXPECT_TRUE(gDrawTextClipped(&surface, 11, 21, 7, 0x1010A, tString("ab"), &clip));
    EXPECT_EQ(mPicture(surface, 8, 3), "........\n.77777..\n.77777..\n");
  }
}

TEST_F(SurfaceText, NothingWithoutPixelsOrClipAndEmptyTextsDrawNothing) {
  tSurface empty;
  EXPECT_FALSE(gDrawTextClipped(&empty, 0, 0, 1, 0x1010A, tString("a"), nullptr));
  EXPECT_FALSE(gDrawTextClipped(nullptr, 0, 0, 1, 0x1010A, tString("a"), nullptr));
  tSurface surface(0, 0, 8, 4, 8, false, false);
  const tRect outside(20, 20, 30, 30);
  EXPECT_FALSE(gDrawTextAligned(&surface, nullptr, 1, 0x1010A, tString("a"), &outside));
  // An empty text counts as success here, while the style's mDrawText below returns false for it.
  EXPECT_TRUE(gDrawTextAligned(&surface, nullptr, 1, 0x1010A, tString(""), nullptr));
  tTextStyle style;
  style.fStyleWord = 0x1010A;
  EXPECT_FALSE(style.mDrawText(&surface, tString(""), tRect(0, 0, 8, 4), 0, nullptr));
  EXPECT_FALSE(style.mDrawText(&surface, tString("a"), tRect(0, 0, 0, 4), 0, nullptr));
  EXPECT_EQ(mPicture(surface, 8, 4), std::string(4, '.') + "....\n" + "........\n" + "........\n" + "........\n");
}

TEST_F(SurfaceText, WrapsAlignsAndMeasures) {
  tSurface surface(0, 0, 10, 4, 12, false, false);
  // "ab cd" is 11 wide: it wraps after the space, each line right-aligned in 8.
  const tRect rect(0, 0, 10, 4);
  tRect bounds;
  // The text starts 2 in from the left of a rectangle 10 wide, which leaves 8. Each word is 6
  // wide, so right alignment puts both at column 10 - 6 = 4, and two lines of 2 rows give the
  // bounds a height of 4.
  EXPECT_TRUE(gDrawTextInRect(&surface, &rect, 2, 0, 5, 0x0301010A, tString("ab cd"), nullptr, &bounds, true, true));
  EXPECT_EQ(mPicture(surface, 10, 4), "....555555\n....555555\n....555555\n....555555\n");
  EXPECT_EQ(bounds, tRect(4, 0, 10, 4));

  // Measuring only against a clip beyond the surface sees past its edge and draws nothing.
  tSurface small(0, 0, 4, 2, 4, false, false);
  const tRect far(0, 0, 100, 100), wide(0, 0, 100, 100);
  // Only the last flag differs between the two measuring calls. Off, the width is 4 glyphs of 3 =
  // 12; on, the bounds stop at the surface's 4 columns.
  EXPECT_TRUE(gDrawTextInRect(&small, &wide, 0, 0, 5, 0x0101010A, tString("abcd"), &far, &bounds, false, false));
  EXPECT_EQ(bounds, tRect(0, 0, 12, 2));
  EXPECT_TRUE(gDrawTextInRect(&small, &wide, 0, 0, 5, 0x0101010A, tString("abcd"), &far, &bounds, false, true));
  EXPECT_EQ(bounds, tRect(0, 0, 4, 2));
  EXPECT_EQ(mPicture(small, 4, 2), "....\n....\n");
}

TEST_F(SurfaceText, StyleDrawsInTheStateColourOfTheObject) {
  // gColorToPaletteIndex takes no stage as an argument, yet it answers from this one's palette, so
  // the stage has to exist before the lookups.
  tMainStage stage;
  tPaletteEntry palette[kPaletteSize];
  palette[9] = gPaletteEntry(248, 0, 0);  // a system colour: never matched
  palette[12] = gPaletteEntry(240, 0, 0);
  palette[30] = gPaletteEntry(240, 0, 0);
  palette[40] = gPaletteEntry(0, 0, 250);
  palette[200] = gPaletteEntry(248, 248, 248);
  stage.mSetPalette(palette);
  // With the 0x40000000 bit set, the low byte is already the palette index and nothing is matched.
  EXPECT_EQ(gColorToPaletteIndex(0x40000011), 0x11);
  // Entry 9 is closer to full red but is passed over; 12 and 30 are equally close, and the lower
  // index wins.
  EXPECT_EQ(gColorToPaletteIndex(0x80000000 | 31 << 10), 12);  // 15-bit red: the first of equals
  EXPECT_EQ(gColorToPaletteIndex(0x80007FFF), 200);            // white
  EXPECT_EQ(gColorToPaletteIndex(0x0000001F), 40);             // the low byte alone: blue

  tSurface surface(0, 0, 3, 2, 4, false, false);
  // Lets the test switch the object's disabled state, which decides between fColours[0] and
  // fColours[2].
  class tSwitch : public tObjBase {
   public:
    bool mIsDisabled() override { return fOff; }
    bool fOff = false;
  } object;
  object.mSetSurface(&surface);
  tTextStyle style;
  style.fStyleWord = 0x1010A;
  style.fColours[0] = 0x40000004;
  style.fColours[2] = 0x40000006;
  EXPECT_TRUE(style.mDrawObjectText(&object, tString("a"), tRect(0, 0, 3, 2), nullptr));
  EXPECT_EQ(mPicture(surface, 3, 2), "444\n444\n");
  object.fOff = true;
  EXPECT_TRUE(style.mDrawObjectText(&object, tString("a"), tRect(0, 0, 3, 2), nullptr));
  EXPECT_EQ(mPicture(surface, 3, 2), "666\n666\n");
  // An object without a surface has nothing to draw on, so the call reports false.
  object.mSetSurface(nullptr);
  EXPECT_FALSE(style.mDrawObjectText(&object, tString("a"), tRect(0, 0, 3, 2), nullptr));
}

}  // namespace
