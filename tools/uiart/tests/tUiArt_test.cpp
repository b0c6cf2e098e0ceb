// The dialog art: the recipe's pictures in the fixed game colours only, the names every look
// gets, the recipe's errors, and the preview sheet of the game's recipe pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tools/tileart/tArtPalette.h"
#include "tools/uiart/tUiArt.h"

namespace {

namespace fs = std::filesystem;

// The painter gets a null glyph source, so every command in this recipe has to paint without one.
// Pictures come back in the order of the recipe's lines, and the indexes further down rely on
// that: 0 is the panel, 1 to 4 the button's looks, 5 to 10 the radio's, 11 to 16 the check box's
// and 17 the icon.
TEST(tUiArt, ARecipeNamesEveryLookAndKeepsToTheFixedColours) {
  tUiArtPainter painter(nullptr);
  std::string file, error;
  std::vector<tUiPicture> pictures;
  ASSERT_TRUE(
      gPaintRecipe("file dialogs # the cast file\npanel pPanel 100 60 caption=20 pane=10,30,40,20\n"
                   "button bB 60 24\nradio pR 16\ncheck pC 16\ntileicon pI 32\n",
                   painter, file, pictures, error))
      << error;
  // The recipe's first line ends in a '#' comment, so this also checks that the comment does not
  // end up in the name.
  EXPECT_EQ(file, "dialogs");
  std::vector<std::string> names;
  for (const tUiPicture& picture : pictures) names.push_back(picture.fName);
  EXPECT_EQ(names, (std::vector<std::string>{"pPanel", "bBUp", "bBHover", "bBDown", "bBGrey", "pROff", "pROn",
                                             "pROffHover", "pROnHover", "pROffGrey", "pROnGrey", "pCOff", "pCOn",
                                             "pCOffHover", "pCOnHover", "pCOffGrey", "pCOnGrey", "pI"}));
  // A panel's picture holds its shadow.
  EXPECT_EQ(pictures[0].fCanvas.mWidth(), 105);
  // The shadow adds kShadow to each dimension: 100 + 5 = 105 wide and 60 + 5 = 65 high.
  EXPECT_EQ(pictures[0].fCanvas.mHeight(), 65);
  // Reduced as the generator reduces them, every pixel is transparent or a fixed colour.
  tArtPalette palette;
  palette.mKeepFixedOnly();
  for (const tUiPicture& picture : pictures) {
    // Entry 0 passes the colour check, so a picture left blank would pass it too. The count guards
    // against that: a picture needs more opaque pixels than one row holds, for the panel more than
    // 105.
    size_t opaque = 0;
    for (const uint8_t index : palette.mReduce(picture.fCanvas, true, true, true)) {
      EXPECT_TRUE(index == 0 || tArtPalette::mIsFixed(index)) << picture.fName << " uses entry " << int(index);
      opaque += index != 0;
    }
    EXPECT_GT(opaque, size_t(picture.fCanvas.mWidth())) << picture.fName;
  }
  // The looks differ from each other.
  const auto same = [&](size_t a, size_t b) {
    // Looks are compared after reduction to palette entries, not by their canvas colours. Two
    // shades that fall on the same entries count as the same look, since a player could not tell
    // them apart either.
    return palette.mReduce(pictures[a].fCanvas, true, true, false) ==
           palette.mReduce(pictures[b].fCanvas, true, true, false);
  };
  // Compares each pair of the button's four looks once, six pairs in all; a new picture placed
  // before the button in the recipe would shift these indexes.
  for (size_t a = 1; a <= 4; ++a)
    for (size_t b = a + 1; b <= 4; ++b) EXPECT_FALSE(same(a, b)) << names[a] << " " << names[b];
  // Off against on in the normal look, for the radio button here (pROff, pROn) and the check box
  // below (pCOff, pCOn).
  EXPECT_FALSE(same(5, 6));
  EXPECT_FALSE(same(11, 12));
}

TEST(tUiArt, TheControlsGetEveryLookTheirControlsPickByPlace) {
  tUiArtPainter painter(nullptr);
  std::string file, error;
  std::vector<tUiPicture> pictures;
  ASSERT_TRUE(
      gPaintRecipe("file f\ntrack t 60 8\nthumb k 14 20\narrow a 16 up\ndroplist d 100 24\n"
                   "spinner s 80 24\ngauge g 60 16\ngem p 40\ntiles b 4 2 32 4\npane w 50 40\nframe r 20 10\n",
                   painter, file, pictures, error))
      << error;
  std::vector<std::string> names;
  for (const tUiPicture& picture : pictures) names.push_back(picture.fName);
  // The drop list's and the spinner's sprite lists and a sequence button's three sprites are taken by
  // their places: the order is part of the art.
  EXPECT_EQ(names, (std::vector<std::string>{"t",
                                             "k",
                                             "aUp",
                                             "aHover",
                                             "aDown",
                                             "aGrey",
                                             "d",
                                             "dOverArrow",
                                             "dPressed",
                                             "dGrey",
                                             "dRow",
                                             "dField",
                                             "dFieldGrey",
                                             "dUpRow",
                                             "dUpRowHover",
                                             "dUpRowDown",
                                             "dDownRow",
                                             "dDownRowHover",
                                             "dDownRowDown",
                                             "s",
                                             "sOverUp",
                                             "sOverDown",
                                             "sUpPressed",
                                             "sDownPressed",
                                             "sGrey",
                                             "sField",
                                             "sFieldGrey",
                                             "gTrough",
                                             "gFill",
                                             "pDown",
                                             "pHover",
                                             "p",
                                             "b",
                                             "bMini",
                                             "w",
                                             "r"}));
  // The name has to be one from the list above, because the search result is dereferenced
  // directly. The reference points into the vector, which must not change while it is in use.
  const auto find = [&](const std::string& name) -> const tUiPicture& {
    return *std::find_if(pictures.begin(), pictures.end(), [&](const tUiPicture& p) { return p.fName == name; });
  };
  EXPECT_EQ(find("k").fHotX, 7);  // a thumb sits centred on its track
  // Half of the thumb's 14 by 20 gives 7 and 10. The track below keeps its hot spot at the left
  // edge instead.
  EXPECT_EQ(find("k").fHotY, 10);
  EXPECT_EQ(find("t").fHotX, 0);
  // Fields leave the arrow part to the frame over them; the overview is the board's size / 4.
  EXPECT_EQ(find("dField").fCanvas.mWidth(), 76);
  // The frame keeps the full 100 while the field is 76, which is 100 less the list's height of 24.
  // The spinner's field is 80 - 16 = 64, and the gauge's fill is 4 narrower than its 60.
  EXPECT_EQ(find("d").fCanvas.mWidth(), 100);
  EXPECT_EQ(find("sField").fCanvas.mWidth(), 64);
  EXPECT_EQ(find("gFill").fCanvas.mWidth(), 56);
  EXPECT_EQ(find("bMini").fCanvas.mWidth(), find("b").fCanvas.mWidth() / 4);
  EXPECT_EQ(find("bMini").fCanvas.mHeight(), find("b").fCanvas.mHeight() / 4);
  // The frames and the arrow column leave the field clear; the field is opaque.
  EXPECT_EQ(find("d").fCanvas.mAt(40, 12).fA, 0.0f);
  EXPECT_EQ(find("s").fCanvas.mAt(30, 12).fA, 0.0f);
  // The centre of the 20 by 10 frame. The clear points must have an alpha of exactly 0, so even a
  // faint tint would fail here.
  EXPECT_EQ(find("r").fCanvas.mAt(10, 5).fA, 0.0f);
  // The same point that is clear in the frame d, so the field shows through when the frame is
  // drawn over it.
  EXPECT_EQ(find("dField").fCanvas.mAt(40, 12).fA, 1.0f);
  tArtPalette palette;
  palette.mKeepFixedOnly();
  // Here the first wrong pixel ends the test, so one bad picture does not print a message for each
  // of its pixels.
  for (const tUiPicture& picture : pictures)
    for (const uint8_t index : palette.mReduce(picture.fCanvas, true, true, true))
      ASSERT_TRUE(index == 0 || tArtPalette::mIsFixed(index)) << picture.fName << " uses entry " << int(index);
}

TEST(tUiArt, AMalformedRecipeNamesItsLine) {
  tUiArtPainter painter(nullptr);
  // Each message is compared whole, and lines count from 1. A missing cast file has no line to
  // name. Some cases have enough words but bad values: the pane starting at 10 and 100 wide ends
  // at 110, past the panel's 100, and a drop list 24 high needs a width of 48, not 40. A number
  // out of range gets the same usage text as a missing one, as with radio r 4.
  const struct {
    const char* fRecipe;
    const char* fError;
  } cases[] = {
      {"panel p 100 60\n", "the recipe names no cast file"},
      {"file f\nbutton b 60\n", "line 2: button NAME W H"},
      {"file f\npanel p 100 60 caption=70\n", "line 2: caption= takes a height inside the panel"},
      {"file f\npanel p 100 60 pane=10,10,100,10\n", "line 2: the pane lies outside the panel's face"},
      {"file f\npanel p 100 60 shade=1\n", "line 2: unknown option 'shade=1'"},
      {"file f\nradio r 4\n", "line 2: radio NAME SIZE"},
      {"file f\nbanner x 10 10\n", "line 2: unknown command 'banner'"},
      {"file f\nbutton b 60 20\nbutton b 60 20\n", "line 3: 'b' makes a picture named twice"},
      {"file\n", "line 1: file needs a name"},
      {"file f\narrow a 16 sideways\n", "line 2: arrow NAME SIZE up|down|left|right"},
      {"file f\ndroplist d 40 24\n", "line 2: droplist NAME W H, at least twice as wide as high"},
      {"file f\ntiles b 4 2 32\n", "line 2: tiles NAME COLUMNS ROWS SIZE SCALE"},
      {"file f\ntiles b 40 2 32 4\n", "line 2: tiles NAME COLUMNS ROWS SIZE SCALE"},
      {"file f\nthumb k 14\n", "line 2: thumb NAME W H"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so nothing painted before an error can affect the next case.
    std::string file, error;
    std::vector<tUiPicture> pictures;
    EXPECT_FALSE(gPaintRecipe(c.fRecipe, painter, file, pictures, error)) << c.fRecipe;
    EXPECT_EQ(error, c.fError) << c.fRecipe;
  }
}

TEST(tUiArt, ThePreviewOfTheGameRecipeIsPinned) {
  const std::string golden = std::string(J8_TEST_DATA_DIR) + "/dialog_art.png";
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  std::vector<uint8_t> expected, built;
  // The test does not paint anything: it reads a preview that must already have been written, and
  // compares its decoded pixels, not the PNG's bytes.
  ASSERT_TRUE(gReadPngRgb(J8_UIART_PREVIEW, w2, h2, built)) << J8_UIART_PREVIEW;
  const bool haveGolden = gReadPngRgb(golden, w1, h1, expected);
  // The copy is made before the assertions, because a failed ASSERT leaves the test at once. With
  // the error code passed in, a copy that fails does not throw and hide the real mismatch.
  if (!haveGolden || w1 != w2 || h1 != h2 || expected != built) {
    std::error_code ignored;
    fs::copy_file(J8_UIART_PREVIEW, "dialog_art.actual.png", fs::copy_options::overwrite_existing, ignored);
  }
  ASSERT_TRUE(haveGolden) << golden;
  ASSERT_EQ(w1, w2);
  ASSERT_EQ(h1, h2);
  // Comparing inside EXPECT_TRUE keeps the failure to this message; EXPECT_EQ would print elements
  // of both pixel vectors as well.
  EXPECT_TRUE(expected == built) << "the dialog art " << J8_UIART_PREVIEW << " (copied to dialog_art.actual.png) "
                                 << "differs from " << golden
                                 << "; when the change is meant, copy it over the golden picture";
}

}  // namespace

namespace {

// A wipe closes the screen one bar a frame in its pattern's order and holds the closed screen.
TEST(tUiArt, AWipeClosesTheScreenInItsPatternsOrder) {
  struct tRow {
    int fPattern;
    const char* fFirstFrame;  // which of the four bars of a 160-wide screen show first
  };
  // With kWipeBarWidth at 40, a 160 wide screen has four bars. The one-sided patterns start with
  // one bar; the two symmetric ones start with a pair, the inner or the outer.
  const tRow rows[] = {{0, "1000"}, {1, "0001"}, {2, "0110"}, {3, "1001"}};
  for (const tRow& row : rows) {
    const std::string text = gWipeSequence("W", 160, 120, row.fPattern);
    // Splitting at spaces gives the word sequence, the name, the rate, the cells and then one word
    // a frame, so frames start at index 4. This holds only without a sound, which adds a word
    // before them.
    std::istringstream words(text);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    ASSERT_GE(parts.size(), 5u) << text;
    EXPECT_EQ(parts[0], "sequence");
    EXPECT_EQ(parts[3], "cells=4");
    // The frames follow the header: the bars come over 4 frames from a side, 2 from the middle or the
    // edges, then the closed screen is held for 3.
    const size_t frames = parts.size() - 4;
    EXPECT_EQ(frames, row.fPattern < 2 ? 7u : 5u) << row.fPattern;
    std::string shown;
    // A frame joins its cells with '+', one for each bar from left to right. A cell holding the
    // bar's sprite becomes '1', any other '0', so pattern 0 reads 1000 in its first frame. The 120
    // in the sprite's name is the screen's height.
    std::istringstream cells(parts[4]);
    for (std::string cell; std::getline(cells, cell, '+');)
      shown += cell.find(":1:pWipeBar120:") != std::string::npos ? '1' : '0';
    EXPECT_EQ(shown, row.fFirstFrame) << row.fPattern;
    size_t bars = 0;
    for (size_t at = parts.back().find(":1:pWipeBar"); at != std::string::npos;
         at = parts.back().find(":1:pWipeBar", at + 1))
      ++bars;
    EXPECT_EQ(bars, 4u) << "the last frame shows every bar";
  }
  std::string file, error;
  std::vector<tUiPicture> pictures;
  tUiArtPainter painter(nullptr);
  std::string sequences;
  ASSERT_TRUE(gPaintRecipe("file f\nwipe A 160 120 0\nwipe B 160 120 3\n", painter, file, pictures, sequences, error));
  ASSERT_EQ(pictures.size(), 1u) << "the bar of a height is painted once";
  EXPECT_EQ(pictures[0].fName, "pWipeBar120");
  // Patterns run from 0 to 3, so 4 is the first value refused.
  EXPECT_FALSE(gPaintRecipe("file f\nwipe A 160 120 4\n", painter, file, pictures, sequences, error));
  EXPECT_NE(error.find("wipe NAME W H PATTERN"), std::string::npos);
  // A wipe carries a sound declared above it, which comes before it in the cast description.
  sequences.clear();
  ASSERT_TRUE(gPaintRecipe("file f\nsound S ../w.wav\nwipe A 160 120 0 S\n", painter, file, pictures, sequences, error))
      << error;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. That is why the text is cleared first, and it also fixes the order: the sound's line,
  // then the wipe with sound=S ahead of its frames.
  EXPECT_EQ(sequences.rfind("sound S wav ../w.wav\nsequence A rate=12 cells=4 sound=S ", 0), 0u) << sequences;
  // The previous recipe declared S, but this one does not: a sound name must not carry over from
  // one call to the next.
  EXPECT_FALSE(gPaintRecipe("file f\nwipe A 160 120 0 S\n", painter, file, pictures, sequences, error));
  EXPECT_NE(error.find("'S' is no sound named above"), std::string::npos) << error;
}

}  // namespace
