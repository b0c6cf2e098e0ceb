// The generated font set in the data tree beside the test program: it loads, every style word
// the code and the data use finds a font, and "Hello, world" lays out exactly as the golden.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/gfx/tSurface.h"
#include "engine/text/tSurfaceText.h"
#include "engine/text/tTextLayout.h"
#include "testsupport/tFontTestFiles.h"

namespace {

class FontSet : public ::testing::Test {
 protected:
  void SetUp() override {
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(std::make_unique<tDataTreeFontFiles>());
  }
  void TearDown() override {
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(nullptr);
  }
};

TEST_F(FontSet, EveryStyleWordInUseHasAFont) {
  ASSERT_EQ(gLoadFontIndex(), 1u) << "no FONTID.NDX in " << gProgramFolder() << "/Fonts";
  EXPECT_EQ(gFontManager().mGetRecordCount(), 3u * 4u * 29u);
  // Words named by the code and the data, and the default of a font built from nothing.
  std::vector<uint32_t> words = {0x1010A, 0x1010C, 0x4010A, 0x4010C, tUniFont::kDefaultStyleWord};
  for (uint32_t face = 1; face <= 3; ++face) {
    for (const uint32_t style : {1u, 2u, 4u, 6u}) {
      for (uint32_t size = 8; size <= 36; ++size) words.push_back(size | face << 8 | style << 16);
    }
  }
  for (const uint32_t word : words) {
    tUniFont font(1, 1, 12);
    font.mSetStyleWord(word);
    for (const char16_t c : {u' ', u'A', u'g', u'~', u'\u00E9', u'\u0153'}) {
      const tGlyph* glyph = font.mGetGlyph(c);
      ASSERT_NE(glyph, nullptr) << std::hex << "word 0x" << word << " char 0x" << unsigned(c);
      EXPECT_GT(glyph->fWidth, 0u);
      EXPECT_EQ(glyph->fRows, font.mGetFontMetric(c));
    }
    EXPECT_GE(font.mGetFontMetric(u'A'), word & 0xFF);
  }
}

std::string gReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(FontSet, HelloWorldInASurfaceMatchesGolden) {
  constexpr int32_t kWidth = 120, kHeight = 64;
  const tUniFont font(1, 1, 12);
  const int32_t line = int32_t(font.mGetFontMetric(u'H'));
  for (const bool bottomUp : {false, true}) {
    // Placed on the stage at (100, 40): every position below is a stage position.
    tSurface surface(100, 40, kWidth, kHeight, kWidth + 8, false, bottomUp);
    surface.mSetOrigin(100, 40);
    // Wrapped at the space, centred in the same width, and justified: the line ended by a line
    // feed is stretched to the full width, the last line is not.
    const tRect left(102, 40, 152, 104), centre(160, 40, 210, 104), justified(102, 40 + 2 * line + 4, 218, 104);
    ASSERT_TRUE(
        gDrawTextInRect(&surface, &left, 0, 0, 1, 0x0101010C, tString(u"Hello, world"), nullptr, nullptr, true, true));
    ASSERT_TRUE(gDrawTextAligned(&surface, &centre, 2, 0x0201010C, tString(u"Hello, world"), nullptr));
    ASSERT_TRUE(gDrawTextAligned(&surface, &justified, 3, 0x0401010C, tString(u"Hello, world\nHello, world"), nullptr));

    std::string actual;
    for (int32_t y = 0; y < kHeight; ++y) {
      const uint8_t* row = surface.mRowAddress(y);
      for (int32_t x = 0; x < kWidth; ++x) actual.push_back(row[x] == 0 ? '.' : char('0' + row[x]));
      actual.push_back('\n');
    }
    const std::string golden = gReadText(std::string(J8_TEST_DATA_DIR) + "/hello_world.txt");
    if (actual != golden) {
      const std::string out = gProgramFolder() + "/hello_world.actual.txt";
      std::ofstream(out, std::ios::binary) << actual;
      FAIL() << "text differs from " << J8_TEST_DATA_DIR << "/hello_world.txt (bottom-up " << bottomUp
             << "); the drawing is in " << out;
    }
  }
}

}  // namespace
