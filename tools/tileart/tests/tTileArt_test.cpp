// The built tile art against the rules the play screen looks it up by: every sheet loads through
// the picture loader within the accepted sizes, every background and cast name resolves, the
// faces of a set differ, and the contact sheet of the classic set is pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tCastStream.h"
#include "engine/castformat/tGamePalette.h"
#include "engine/castformat/tTexBmp.h"
#include "tools/tileart/tArtPalette.h"
#include "tools/tileart/tTileArt.h"

namespace {

namespace fs = std::filesystem;

// One row of the expected scene table. The rows are typed out here instead of read from
// gTileScenes, so a new scene has to be added in both places before these tests cover it.
struct tSceneRule {
  int fId;
  const char* fCode;
  const char* fPrefix;
  int fBackgrounds;
};
// The scene table: code, art prefix and background variants of scenes 9 to 28.
const tSceneRule kScenes[] = {
    {9, "MJC", "MJ", 3},   {10, "MJD", "MJ", 3},  {11, "MJB", "MJ", 3},  {12, "MJJ", "MJ", 3},  {13, "MJA", "MJ", 3},
    {14, "AST", "AST", 2}, {15, "OUT", "OUT", 1}, {16, "MTH", "MTH", 3}, {17, "PET", "PET", 1}, {18, "EGY", "EGY", 1},
    {19, "IND", "IND", 1}, {20, "TAR", "TAR", 1}, {21, "MON", "MON", 1}, {22, "PRE", "PRE", 2}, {23, "MJS", "MJS", 3},
    {24, "HOU", "HOU", 2}, {25, "FAN", "FAN", 2}, {26, "SOC", "SOC", 1}, {27, "SPE", "SPE", 1}, {28, "ALP", "ALP", 3},
};

// J8_DATA_OUT is a macro the build has to define as a string: the root of the built data.
fs::path gArt() { return fs::path(J8_DATA_OUT) / "Assets" / "Art"; }

// A file of the art folder by name in any case, as the game's file system finds it.
bool gReadArt(const std::string& name, std::vector<uint8_t>& bytes) {
  // Both the wanted name and each directory entry are lowered before the comparison, so
  // "MJCtsnaS.BMP" and "mjctsnas.bmp" reach the same file. The lambda takes unsigned char because
  // tolower is undefined for negative values.
  std::string wanted = name;
  std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Scans the folder afresh on every call. A missing folder makes the iterator throw, which fails
  // the test in another way than a missing file, for which the function returns false and leaves
  // bytes as they were.
  for (const fs::directory_entry& entry : fs::directory_iterator(gArt())) {
    std::string found = entry.path().filename().string();
    std::transform(found.begin(), found.end(), found.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (found != wanted) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
  return false;
}

// The tile-set names of a scene: numerals on and off, small and large stage.
std::vector<std::pair<std::string, bool>> gSheetNames(const tSceneRule& scene) {
  std::vector<std::pair<std::string, bool>> names;
  for (const bool large : {false, true}) {
    const std::string x = large ? "L" : "S";
    names.push_back({std::string(scene.fCode) + "TSET" + x + ".BMP", large});
    // Only scenes 9 to 13 have the second kind of sheet, so they yield four names and the others
    // two. Scene 9 gives MJCTSETS.BMP, MJCtsnaS.BMP, MJCTSETL.BMP and MJCtsnaL.BMP.
    if (scene.fId >= 9 && scene.fId <= 13) names.push_back({std::string(scene.fCode) + "tsna" + x + ".BMP", large});
  }
  return names;
}

TEST(tTileArt, EverySheetLoadsWithinTheAcceptedSizes) {
  // These four are scene 9's sheets again in lower case, so the list also exercises the lookup by
  // any case. With the loop below it comes to 4 + 5 * 4 + 15 * 2 = 54 names.
  std::vector<std::pair<std::string, bool>> names = {
      {"mjctsets.bmp", false}, {"mjctsnas.bmp", false}, {"mjctsetl.bmp", true}, {"mjctsnal.bmp", true}};
  for (const tSceneRule& scene : kScenes) {
    for (const auto& name : gSheetNames(scene)) names.push_back(name);
  }
  for (const auto& [name, large] : names) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gReadArt(name, bytes)) << name;
    tTexBmp sheet;
    // The bytes are moved into the sheet, so they must not be used after this line. mLoad runs
    // only when mInit succeeded, and the message carries the loader's own error.
    ASSERT_TRUE(sheet.mInit(name, std::move(bytes)) && sheet.mLoad()) << name << ": " << sheet.mGetError();
    EXPECT_LE(sheet.mBitsPerPixel(), 8u) << name;
    // A sheet has 12 columns and 7 rows; with cells of 40 by 50 that is 480 by 350. The minimum
    // holds for the MJS sheets too, although their cells are smaller.
    EXPECT_GE(sheet.mWidth(), 480u) << name;
    EXPECT_GE(sheet.mHeight(), 350u) << name;
    // The large limits are the same grid with cells of 60 by 75: 12 * 60 = 720 and 7 * 75 = 525. A
    // small sheet must stay below both, so a sheet can never pass for both sizes.
    if (large) {
      EXPECT_TRUE(sheet.mWidth() >= 720 && sheet.mHeight() >= 525) << name;
    } else {
      EXPECT_TRUE(sheet.mWidth() < 720 && sheet.mHeight() < 525) << name;
    }
    EXPECT_TRUE(gIsGameLayout(sheet.mPalette(), sheet.mColorCount())) << name;
  }
  std::vector<uint8_t> none;
  // The build must not put a file of this name in the art folder, in any spelling of its case.
  EXPECT_FALSE(gReadArt("CustomTileset.BMP", none)) << "the custom tile set is the player's";
}

TEST(tTileArt, EveryBackgroundExistsAtItsStageSize) {
  std::vector<std::string> names = {"WSB001", "BonR1B", "BonR2B", "CRV2PLYR", "CRV_BLNK", "B001"};
  for (const tSceneRule& scene : kScenes) {
    // The number is appended to a fixed "B00", which fits variants 1 to 9 only. Scene 14 gives
    // ASTB001 and ASTB002; the stage letter and extension follow below.
    for (int v = 1; v <= scene.fBackgrounds; ++v) names.push_back(std::string(scene.fCode) + "B00" + std::to_string(v));
  }
  for (const std::string& name : names) {
    for (const bool large : {false, true}) {
      const std::string file = name + (large ? "L" : "S") + ".BMP";
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(gReadArt(file, bytes)) << file;
      tTexBmp picture;
      ASSERT_TRUE(picture.mInit(file, std::move(bytes)) && picture.mLoad()) << file;
      // Sizes are compared exactly here, unlike those of the sheets, which only have to lie within
      // limits.
      EXPECT_EQ(picture.mWidth(), large ? 960u : 640u) << file;
      EXPECT_EQ(picture.mHeight(), large ? 720u : 480u) << file;
      EXPECT_EQ(picture.mBitsPerPixel(), 8u) << file;
    }
  }
}

// Every sprite and palette name of the play screen, built by its rules.
std::vector<std::string> gSpriteNames() {
  std::vector<std::string> names = {"VARST", "VARSTL"};
  // "CUS" has no row in the scene table, so it is put in by hand, here as a code and further down
  // as a prefix.
  std::vector<std::pair<std::string, bool>> codes = {{"CUS", false}};
  // Ids up to 13 count as mah-jongg and get eight digits below, the rest four. Scene 23 therefore
  // gets four, although it is a mah-jongg set as well.
  for (const tSceneRule& scene : kScenes) codes.push_back({scene.fCode, scene.fId <= 13});
  for (const auto& [code, mahjong] : codes) {
    // The zero belongs to the size part, so the digit must stay a single one: MJCE01 to MJCE08,
    // then MJCEL01 to MJCEL08.
    for (const char* size : {"E0", "EL0"}) {
      for (int digit = 1; digit <= (mahjong ? 8 : 4); ++digit) names.push_back(code + size + std::to_string(digit));
    }
  }
  std::vector<std::string> prefixes = {"CUS"};
  for (const tSceneRule& scene : kScenes) {
    // Searches the whole list, so each prefix is added once whatever the order of the scenes.
    if (std::find(prefixes.begin(), prefixes.end(), scene.fPrefix) == prefixes.end()) prefixes.push_back(scene.fPrefix);
  }
  for (const std::string& prefix : prefixes) {
    // Seats 0 to 4 become the numbers 2 to 6, as in MJC02 to MJC06.
    for (int seat = 0; seat < 5; ++seat) names.push_back(prefix + "C0" + std::to_string(2 + seat));
  }
  // Two families, two sizes and four values of d, with one VARSH and six VARHB names each, make
  // 112 names. They run from VARSH01 and VARHB12 to SMALLVARSHL04 and SMALLVARHBL47.
  for (const char* family : {"", "SMALL"}) {
    for (const char* large : {"", "L"}) {
      for (int d = 0; d < 4; ++d) {
        names.push_back(std::string(family) + "VARSH" + large + "0" + std::to_string(d + 1));  // digits 1 to 4
        for (int kind = 2; kind <= 7; ++kind) {
          names.push_back(std::string(family) + "VARHB" + large + std::to_string(d + 1) + std::to_string(kind));
        }
      }
    }
  }
  for (int p = 1; p <= 5; ++p) {
    names.push_back("VARC0" + std::to_string(p));
    names.push_back("gCorvanePlayer" + std::to_string(p) + "Wins");
  }
  // Listed in full because the set has gaps: each letter comes with three of the four numbers. N
  // has 01, 03 and 04 but no 02, so a loop over all pairs would ask for names that are not on this
  // list.
  for (const char* wind : {"WSL01N", "WSL02W", "WSL03E", "WSL04S", "WSL01W", "WSL02E", "WSL03S", "WSL04N", "WSL01E",
                           "WSL02S", "WSL03N", "WSL04W"}) {
    names.push_back(wind);
  }
  // Ravelstone's board spaces.
  for (const char* space : {"RVSpN", "RVSpH", "RVSpL", "RVSpHi01", "RVSpNL", "RVSpHL", "RVSpLL", "RVSpHiL01"})
    names.push_back(space);
  return names;
}

TEST(tTileArt, EveryNameOfThePlayScreenResolvesInTheCast) {
  tCastMgr cast;
  // The opener is installed before mLoadCast so that main.jdx is looked for under Assets in the
  // built data. It uses the name exactly as given, without gReadArt's search by any case, and
  // reports a file it cannot open as null.
  cast.mSetFileOpener([](const std::string& name) -> std::unique_ptr<tCastStream> {
    std::ifstream in(fs::path(J8_DATA_OUT) / "Assets" / name, std::ios::binary);
    if (!in) return nullptr;
    return std::make_unique<tCastMemStream>(
        std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  });
  ASSERT_TRUE(cast.mLoadCast("main.jdx"));
  for (const std::string& name : gSpriteNames()) {
    const uint32_t id = cast.mFindAssetId(tString::mFromUTF8(name));
    // Id 0 is taken as "no such name". The assertion ends the test at the first missing name,
    // before the id is used for a sprite.
    ASSERT_NE(id, 0u) << name;
    EXPECT_NE(cast.mGetSprite(id), nullptr) << name;
    // Each sprite is given back before the next is fetched, so the loop does not hold on to all of
    // them at once.
    cast.mReleaseSprite(id);
  }
  // The removal sparkle under every name the play screen binds, each with its sound and frames.
  std::vector<std::string> sequences;
  // Numbers below 10 are padded to two digits, so the names run from A01 to A36 under each of the
  // five prefixes. That makes 180 names, and the wipes below add 8.
  for (const char* prefix : {"", "MJ", "PET", "ALP", "MJS"})
    for (int k = 1; k <= 36; ++k) sequences.push_back(std::string(prefix) + (k < 10 ? "A0" : "A") + std::to_string(k));
  // And the wipes of Ravelstone's reward, with the sound of their bars.
  for (const char* size : {"RVWIPE0", "RVWIPEL0"})
    for (int n = 1; n <= 4; ++n) sequences.push_back(size + std::to_string(n));
  for (const std::string& name : sequences) {
    const uint32_t id = cast.mFindAssetId(tString::mFromUTF8(name));
    ASSERT_NE(id, 0u) << name;
    const tCastItem* item = cast.mGetCastItem(id);
    // The type is checked before the data is read as a sequence, since the byte offsets below mean
    // nothing for an item of another type.
    ASSERT_TRUE(item != nullptr && item->fType == 22) << name;
    const uint8_t* data = cast.mGetSequence(id);
    ASSERT_NE(data, nullptr) << name;
    // The fields are 16-bit words with the low byte first: bytes 6 and 0 read as 6, the fewest
    // frames accepted. The word at byte 10 must not be zero.
    EXPECT_GE(data[0] | (data[1] << 8), 6) << name << ": frames";
    EXPECT_NE(data[10] | (data[11] << 8), 0) << name << ": its sound";
  }
  std::vector<std::string> palettes = {"CUSTOMPAL"};
  for (const tSceneRule& scene : kScenes) {
    // A shared prefix is pushed once per scene, so MJPAL01 is checked five times. The repeats
    // change nothing, while the RPAL names differ for each scene.
    palettes.push_back(std::string(scene.fPrefix) + "PAL01");
    palettes.push_back(std::string(scene.fCode) + "RPAL");
  }
  const tPalette& game = gGameCubePalette();
  for (const std::string& name : palettes) {
    const uint32_t id = cast.mFindAssetId(tString::mFromUTF8(name));
    ASSERT_NE(id, 0u) << name;
    tPalette palette{};
    ASSERT_TRUE(cast.mReadPalette(id, palette.data())) << name;
    // These entries must match the game's palette in every scene palette, or the boxes would
    // change colour with the scene.
    for (const int entry : {11, 12, 13, 19, 40}) {  // the boxes' colours
      EXPECT_EQ(palette[size_t(entry)].fRed, game[size_t(entry)].fRed) << name << " entry " << entry;
      EXPECT_EQ(palette[size_t(entry)].fBlue, game[size_t(entry)].fBlue) << name << " entry " << entry;
    }
    for (int entry = 0; entry < 256; ++entry) {
      // Leaves entries 0 to 9 and 246 to 254 to be checked, the ranges Windows reserves for its
      // system colours at both ends of a palette. They must all be black here; 255 is skipped and
      // not tested by this loop.
      if (entry == 255 || (entry > 9 && entry < 246)) continue;  // 0 is black and 255 white
      const tPaletteEntry& colour = palette[size_t(entry)];
      EXPECT_EQ(colour.fRed | colour.fGreen | colour.fBlue, 0) << name << " entry " << entry;
    }
  }
  // Runs after the last use of the item and sequence pointers handed out above. A failed ASSERT
  // returns from the test before reaching it.
  cast.mRelease();
}

TEST(tTileArt, CellsFollowTheFaceMap) {
  // Face f lies in row f / 24, column (f mod 24) / 2 below 136; flowers and seasons a cell each.
  for (int face = 0; face < 144; ++face) {
    // Face 30 lies in row 30 / 24 = 1, column (30 % 24) / 2 = 3. The last ordinary face, 135, ends
    // in row 5, column 7, so flowers 136 to 139 take columns 8 to 11 of that row, and seasons 140
    // to 143 the same columns of row 6.
    const int row = face < 136 ? face / 24 : face < 140 ? 5 : 6;
    const int column = face < 136 ? (face % 24) / 2 : face < 140 ? face - 128 : face - 132;
    const int content = gCellContent(row, column);
    if (face < 136) {
      // Two faces share a cell, so a cell can name only one of them and the comparison is by kind,
      // four faces each. Faces 28 to 31 are all kind 7 and fill columns 2 and 3 of row 1. Flowers
      // and seasons have cells of their own and must match exactly.
      EXPECT_EQ(content / 4, face / 4) << face;
    } else {
      EXPECT_EQ(content, face);
    }
  }
  EXPECT_EQ(gCellContent(6, 0), kBackCell);
  EXPECT_EQ(gCellContent(6, 1), kPowerCell);
}

TEST(tTileArt, FacesOfDifferentKindsDifferAtTheSmallestSize) {
  for (const char* name : {"MJCTSETS.BMP", "MJStsetS.BMP", "PETTSETS.BMP", "MTHTSETS.BMP", "HOUTSETS.BMP",
                           "SPETSETS.BMP", "ALPTSETS.BMP"}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gReadArt(name, bytes)) << name;
    tTexBmp sheet;
    ASSERT_TRUE(sheet.mInit(name, std::move(bytes)) && sheet.mLoad());
    // The MJS sheet has cells of half the size, 20 by 25. The test is on the name as spelled in
    // the list above, with capital MJS, because this comparison does respect case.
    const int w = std::string(name).rfind("MJS", 0) == 0 ? 20 : 40, h = w == 20 ? 25 : 50;
    std::vector<std::pair<int, int>> cells;  // one cell of each kind, each flower and season, the back
    // A kind fills two neighbouring cells, and the left one is taken: kind 7 is row 1, column 2.
    // The 34 kinds, 8 flowers and seasons and 2 special cells make 44 cells, or 946 pairs per
    // sheet.
    for (int kind = 0; kind < 34; ++kind) cells.push_back({kind / 6, (kind % 6) * 2});
    for (int c = 8; c < 12; ++c) cells.push_back({5, c}), cells.push_back({6, c});
    cells.push_back({6, 0});
    cells.push_back({6, 1});
    const auto pixel = [&](int row, int column, int x, int y) {
      // A bottom-up sheet stores its last row first, so the row is counted from the end: in a
      // sheet 350 high, the top line is stored row 349.
      const uint32_t r = sheet.mBottomUp() ? sheet.mHeight() - 1 - uint32_t(row * h + y) : uint32_t(row * h + y);
      // Steps by mRowBytes and not by the width, as stored rows may be padded. One byte is read as
      // one pixel, which needs an 8-bit sheet.
      return sheet.mPixels()[size_t(r) * sheet.mRowBytes() + size_t(column * w + x)];
    };
    for (size_t a = 0; a < cells.size(); ++a) {
      for (size_t b = a + 1; b < cells.size(); ++b) {
        int differ = 0;
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x)
            differ += pixel(cells[a].first, cells[a].second, x, y) != pixel(cells[b].first, cells[b].second, x, y);
        }
        // At least one pixel in forty must differ: 50 of 2000 in a 40 by 50 cell, and 12 of 500 in
        // a 20 by 25 one after integer division. Palette indices are compared, not colours.
        EXPECT_GE(differ, w * h / 40) << name << ": cells " << a << " and " << b << " look alike";
      }
    }
  }
}

// The kids' sets drawn as their names say, and the kids' free-tile mark (a soft glow along the
// edge, no warning stripes), pinned as one picture: the first row of each small sheet, then the
// mark over a blank face at both tile sizes.
TEST(tTileArt, TheKidsSetsAndTheFreeMarkArePinned) {
  std::vector<uint8_t> rgb;
  // The width is fixed because all parts are stacked in one buffer; each must add rows of exactly
  // 480 pixels. The height grows to 5 * 50 + 80 = 330.
  int width = 480, height = 0;
  for (const char* name : {"PETTSETS.BMP", "MTHTSETS.BMP", "HOUTSETS.BMP", "SPETSETS.BMP", "ALPTSETS.BMP"}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gReadArt(name, bytes)) << name;
    tTexBmp sheet;
    ASSERT_TRUE(sheet.mInit(name, std::move(bytes)) && sheet.mLoad()) << name;
    for (uint32_t y = 0; y < 50; ++y) {
      const uint32_t row = sheet.mBottomUp() ? sheet.mHeight() - 1 - y : y;
      for (uint32_t x = 0; x < 480; ++x) {
        // Goes through the palette to real colours, so renumbering the palette entries without
        // changing the look leaves the picture the same.
        const auto& colour = sheet.mPalette()[sheet.mPixels()[size_t(row) * sheet.mRowBytes() + x]];
        rgb.insert(rgb.end(), {colour.fRed, colour.fGreen, colour.fBlue});
      }
    }
    height += 50;
  }
  tGlyphSource glyphs;
  tTileArtPainter painter(glyphs);
  tArtCanvas strip(480, 80, gHex(0x1F6B45));
  int hx = 0, hy = 0, x = 8;
  // Each entry is a tile's width, height and depth. The first tile starts at x = 8 and the second
  // at 8 + 40 + 24 = 72. The taller one ends at 2 + 75 = 77, within the strip's 80 rows.
  for (const auto& [w, h, depth] : {std::tuple{40, 50, 5}, std::tuple{60, 75, 7}}) {
    strip.mFillRoundRect(float(x), 2.0f, float(x + w), float(2 + h), 2.5f, gHex(0xF6F1E4));
    strip.mPaste(painter.mHighlight(w, h, depth, 0, 7, hx, hy), x - hx, 2 - hy);
    x += w + 24;
  }
  for (int y = 0; y < strip.mHeight(); ++y) {
    for (int column = 0; column < strip.mWidth(); ++column) {
      const tColor& c = strip.mAt(column, y);
      // Clamps first, as converting a float outside the byte's range is undefined, then adds a
      // half to round to the nearest: 0.5 becomes 128.
      const auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      rgb.insert(rgb.end(), {byte(c.fR), byte(c.fG), byte(c.fB)});
    }
  }
  height += strip.mHeight();
  const std::string golden = std::string(J8_TEST_DATA_DIR) + "/kids_sets.png";
  int w1 = 0, h1 = 0;
  std::vector<uint8_t> expected;
  const bool read = gReadPngRgb(golden, w1, h1, expected);
  // The sizes are compared as well as the bytes, since equal data could otherwise pass under
  // another width and height. A golden file that cannot be read counts as a difference.
  const bool same = read && w1 == width && h1 == height && expected == rgb;
  // Written only on a mismatch, into the directory the test runs in, so a run that passes leaves
  // no file behind.
  if (!same) gWritePngRgb("kids_sets.actual.png", width, height, rgb);
  EXPECT_TRUE(same) << golden
                    << " differs (the picture is in kids_sets.actual.png; copy it over the golden when "
                       "the change is meant)";
}

TEST(tTileArt, ContactSheetOfTheClassicSetIsPinned) {
  std::string actual = J8_TILEART_CONTACT;
  // Swaps the last four characters for ".png", so the path in J8_TILEART_CONTACT must end in a dot
  // and a three-letter extension.
  actual.replace(actual.size() - 4, 4, ".png");
  const std::string golden = std::string(J8_TEST_DATA_DIR) + "/contact_sheet.png";
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  std::vector<uint8_t> expected, built;
  ASSERT_TRUE(gReadPngRgb(golden, w1, h1, expected)) << golden;
  ASSERT_TRUE(gReadPngRgb(actual, w2, h2, built)) << actual;
  // Both sizes have to agree before the loop below, which indexes the built picture by the length
  // of the expected one. ASSERT stops the test here, where EXPECT would go on.
  ASSERT_EQ(w1, w2);
  ASSERT_EQ(h1, h2);
  size_t differ = 0;
  // Counts colour bytes, not pixels, so one changed pixel can add up to three.
  for (size_t i = 0; i < expected.size(); ++i) differ += expected[i] != built[i];
  if (differ != 0) {
    // With an error code the copy does not throw, so a directory that cannot be written to does
    // not hide the real failure reported below.
    std::error_code ignored;
    fs::copy_file(actual, "contact_sheet.actual.png", fs::copy_options::overwrite_existing, ignored);
  }
  EXPECT_EQ(differ, 0u) << "the contact sheet " << actual << " (copied to contact_sheet.actual.png) differs from "
                        << golden << "; when the change is meant, copy it over the golden picture";
}

}  // namespace
