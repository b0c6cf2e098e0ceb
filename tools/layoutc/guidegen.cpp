// guidegen SOURCES OUT: writes the cast description of the two guides into OUT ("guides.cast")
// with the layout thumbnails it names beside it. The guide to layouts has eleven pages, each a
// group named by its page code for the 640 by 480 stage and one with "L" for the
// 960 by 720 stage: a thumbnail button and the layout's name for each layout of the page, the
// page's title, and previous, next and close buttons. The guide to tiles is one group for each
// size with a button for each tile set, in three columns. The thumbnails are drawn from the
// layout sources in SOURCES, at two scales, with a second picture framed for the pointer's hover.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/tTileLayout.h"
#include "tLayoutCheck.h"
#include "tLayoutThumbnail.h"
#include "tools/toolfiles/tToolFiles.h"

namespace {

// The palette entry gFramed writes into the border of a hover picture.
constexpr uint8_t kHoverFrame = 41;  // the fixed pure yellow
// The common tail of a pushbutton line. It has no leading space, so the text before it must end
// with one. Each pair names the released picture and then the pressed one.
const char* const kButtonLook =
    "font=0x0204010D colours=0x4000000B,0x4000000B,0x4000000D normal=bButtonUp,bButtonDown "
    "hilite=bButtonHover,bButtonDown disabled=bButtonGrey";
// The same tail with the popup pictures, used for the tile set buttons, while the close button
// beside them keeps kButtonLook.
const char* const kPopupLook =
    "font=0x0204010D colours=0x4000000B,0x4000000B,0x4000000D normal=bPopupUp,bPopupDown "
    "hilite=bPopupHover,bPopupDown disabled=bPopupGrey";

// The measures of one stage size. The suffix is added to the names of sprites, buttons and groups
// that exist once for each size. fLeft and fTop are where the grid of thumbnails may begin, a cell
// holds a thumbnail with its name below, and fButtonsY is the row of the bottom buttons.
struct tSize {
  const char* fSuffix;  // "" for 640 by 480, "L" for 960 by 720
  int32_t fScale, fPanelW, fPanelH, fLeft, fTop, fCellW, fCellH, fButtonsY;
};
// Four cells must fit across the panel: 25 + 4 * 150 = 625 of 630, and 50 + 4 * 220 = 930 of 950.
constexpr tSize kSizes[2] = {{"", 3, 630, 470, 25, 62, 150, 100, 418}, {"L", 5, 950, 710, 50, 86, 220, 162, 640}};

// Takes the picture by value, so the caller's plain thumbnail is kept. The frame, 3 pixels wide,
// is painted over the edge and does not enlarge the picture, so the hover picture covers exactly
// the same area.
tThumbnail gFramed(tThumbnail picture) {
  for (int32_t y = 0; y < picture.fHeight; ++y)
    for (int32_t x = 0; x < picture.fWidth; ++x)
      if (x < 3 || y < 3 || x >= picture.fWidth - 3 || y >= picture.fHeight - 3)
        picture.fEntries[static_cast<size_t>(y * picture.fWidth + x)] = kHoverFrame;
  return picture;
}

// Reports a failure itself, so that callers need only stop.
bool gWriteThumbnail(const std::string& path, const tThumbnail& picture) {
  if (gWriteFileAtomically(path, gThumbnailBmp8(picture))) return true;
  std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
  return false;
}

// One button of the guide to tiles. The action must begin with one letter of prefix, which is
// skipped when the button is named: "mEgypt" gives bTileGuideEgypt. The column, 0 to 2, indexes
// the arrays of positions and row counts in gWriteTileGuide. Within a column, buttons stand in
// table order, so mMJSmall comes last in column 0 although entries of column 1 precede it.
struct tTileGuideEntry {
  const char* fAction;
  const char* fTag;
  int32_t fColumn;
};
// The order of the actions; the column is the group the tile set is for.
constexpr tTileGuideEntry kTileGuide[] = {{"mMJAmerican", "tTileGuideMJAmerican", 0},
                                          {"mMJBlack", "tTileGuideMJBlack", 0},
                                          {"mMJChinese", "tTileGuideMJChinese", 0},
                                          {"mMJCorvane", "tTileGuideMJCorvane", 0},
                                          {"mMJJapanese", "tTileGuideMJJapanese", 0},
                                          {"mAstrology", "tTileGuideAstrology", 0},
                                          {"mEgypt", "tTileGuideEgypt", 0},
                                          {"mIndia", "tTileGuideIndia", 0},
                                          {"mTarot", "tTileGuideTarot", 0},
                                          {"mFantasy", "tTileGuideFantasy", 1},
                                          {"mSoccer", "tTileGuideSoccer", 1},
                                          {"mMonster", "tTileGuideMonster", 1},
                                          {"mOuterSpace", "tTileGuideOuterSpace", 1},
                                          {"mPrehistoric", "tTileGuidePrehistoric", 1},
                                          {"mMJSmall", "tTileGuideMJSmall", 0},
                                          {"mAlphabet", "tTileGuideAlphabet", 2},
                                          {"mHousehold", "tTileGuideHousehold", 2},
                                          {"mMath", "tTileGuideMath", 2},
                                          {"mPets", "tTileGuidePets", 2},
                                          {"mSpelling", "tTileGuideSpelling", 2}};

// Writes the buttons and texts first and then one group for each stage size that places them.
// These pieces have no size suffix, since both groups share them and differ only in the positions.
void gWriteTileGuide(std::ostringstream& out) {
  out << "\n# The guide to tiles: a button for each tile set, in the columns of the sets' players.\n";
  for (const tTileGuideEntry& entry : kTileGuide)
    out << "pushbutton bTileGuide" << (entry.fAction + 1) << " target=tGuideToTiles." << entry.fAction
        << " label=" << entry.fTag << " " << kPopupLook << "\n";
  out << "pushbutton bTileGuideExit target=tGuideToTiles.mExit label=tGuideClose " << kButtonLook << "\n";
  out << "statictext fTileGuideTitle 560 20 label=tTileGuideTitle font=0x0204010F "
         "colours=0x4000000A,0x4000000A,0x4000000A\n";
  out << "statictext fTileGuideHint 560 20 label=tTileGuideHint font=0x0201010D "
         "colours=0x4000000B,0x4000000B,0x4000000D\n";
  for (int32_t c = 0; c < 3; ++c)
    out << "statictext fTileGuideColumn" << c << " 180 20 label=tTileGuideColumn" << c
        << " font=0x0204010D colours=0x4000000E,0x4000000E,0x4000000D\n";
  for (const tSize& size : kSizes) {
    const bool large = size.fSuffix[0] != 0;
    // Left edges of the three columns, for the stage size in hand.
    const int32_t columnX[3] = {large ? 110 : 25, large ? 390 : 230, large ? 670 : 435};
    const int32_t top = large ? 150 : 104, step = large ? 40 : 32;
    out << "group dTileGuide" << size.fSuffix << " pGuidePanel" << size.fSuffix << "@0,0 fTileGuideTitle@"
        << (large ? 200 : 40) << "," << (large ? 12 : 10) << " fTileGuideHint@" << (large ? 200 : 40) << ","
        << (large ? 70 : 48);
    // The next free row of each column, started afresh for each size. Headings stand 30 pixels
    // above row 0.
    int32_t rows[3] = {0, 0, 0};
    for (int32_t c = 0; c < 3; ++c) out << " fTileGuideColumn" << c << "@" << columnX[c] << "," << (top - 30);
    for (const tTileGuideEntry& entry : kTileGuide) {
      const int32_t c = entry.fColumn;
      // The count is raised after use. mEgypt is the seventh entry of column 0, so on the small
      // stage it stands at 25,296, from 104 + 32 * 6. The ten entries of that column end at 392,
      // above the close button at 418.
      out << " bTileGuide" << (entry.fAction + 1) << "@" << columnX[c] << "," << (top + step * rows[c]++);
    }
    // Half the panel less 50 centres a button 100 pixels wide: x is 265 or 425. The line break
    // here ends the group, which is one line of the cast.
    out << " bTileGuideExit@" << (size.fPanelW / 2 - 50) << "," << size.fButtonsY << "\n";
  }
}

}  // namespace

// Collects the cast in memory while the thumbnails are written one by one, and saves it last. A
// run that fails midway may leave new bitmaps behind but does not replace guides.cast. The exit
// code is 2 for wrong usage and 1 for a source or file that fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: guidegen SOURCES OUT\n");
    return 2;
  }
  const std::string sources = argv[1], out = argv[2];
  std::ostringstream cast;
  cast << "# Written by guidegen: the guide to layouts and the guide to tiles.\nfile dialogs\n";
  // These three buttons and the hint are defined once and placed by the page groups of both sizes.
  cast << "pushbutton bGuidePrev target=tGuideToLayouts.mPrev label=tGuidePrev " << kButtonLook << "\n";
  cast << "pushbutton bGuideNext target=tGuideToLayouts.mNext label=tGuideNext " << kButtonLook << "\n";
  cast << "pushbutton bGuideCancel target=tGuideToLayouts.mCancel label=tGuideClose " << kButtonLook << "\n";
  cast << "statictext fGuideHint 560 20 label=tGuideHint font=0x0201010D colours=0x4000000B,0x4000000B,0x4000000D\n";
  // The catalogue index becomes part of the sprite, button and text names, and the page groups
  // below rebuild the same names from it. Both places must change together.
  for (int32_t index = 0; index < kCatalogueLayouts; ++index) {
    const std::string name(gCatalogueName(index));
    std::string text;
    tLayoutSource source;
    std::string error;
    // When the file cannot be read, the parser is not called and the message ends without a
    // reason.
    if (!gReadToolFile(sources + "/" + name + ".txt", text) || !gParseLayoutSource(text, source, error)) {
      std::fprintf(stderr, "%s: the layout's source cannot be read %s\n", name.c_str(), error.c_str());
      return 1;
    }
    tTileLayout layout;
    std::vector<std::string> problems;
    gBuildLayout(source, layout, problems);
    // One problem is enough to stop, and only the first is printed.
    if (!problems.empty()) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), problems.front().c_str());
      return 1;
    }
    const std::string action = gCatalogueGuideAction(index);
    // The layout is built once and drawn at the scale of each size.
    for (const tSize& size : kSizes) {
      const std::string stem = "pGuide" + std::to_string(index) + size.fSuffix;
      const tThumbnail picture = gRenderThumbnail(layout, size.fScale);
      if (!gWriteThumbnail(out + "/" + stem + ".bmp", picture) ||
          !gWriteThumbnail(out + "/" + stem + "Hover.bmp", gFramed(picture)))
        return 1;
      // For index 7 on the large stage the sprites are pGuide7L and pGuide7LHover.
      cast << "sprite " << stem << " bmp " << stem << ".bmp\n";
      cast << "sprite " << stem << "Hover bmp " << stem << "Hover.bmp\n";
      // The framed picture serves for pressed and for both highlighted states, so the button looks
      // the same while held as under the pointer. Disabled falls back to the plain thumbnail.
      cast << "pushbutton bGuide" << index << size.fSuffix << " target=tGuideToLayouts." << action << " normal=" << stem
           << "," << stem << "Hover hilite=" << stem << "Hover," << stem << "Hover disabled=" << stem << "\n";
      // The name is given the width of its thumbnail, which differs between the sizes.
      cast << "statictext fGuideName" << index << size.fSuffix << " " << picture.fWidth
           << " 20 label=" << gCatalogueMenuTag(index) << " font=0x0204010D colours=0x4000000B,0x4000000B,0x4000000D\n";
    }
  }
  for (int32_t page = 0; page < kGuidePages; ++page)
    cast << "statictext fGuideTitle" << page << " 560 20 label=tGuidePage" << page
         << " font=0x0204010F colours=0x4000000A,0x4000000A,0x4000000A\n";
  for (int32_t page = 0; page < kGuidePages; ++page) {
    int32_t first = 0, last = 0;
    // Both ends are included: the loop below runs up to and including the last index.
    gGuidePageRange(page, first, last);
    for (const tSize& size : kSizes) {
      const bool large = size.fSuffix[0] != 0;
      // Starts the group's line, which the following statements extend piece by piece. No line
      // break may be written before the close button is added.
      cast << "group " << gGetGuidePageCode(page) << size.fSuffix << " pGuidePanel" << size.fSuffix
           << "@0,0 fGuideTitle" << page << "@" << (large ? 200 : 40) << "," << (large ? 12 : 10) << " fGuideHint@"
           << (large ? 200 : 40) << "," << (large ? 56 : 40);
      // The rows stand in the middle of the room above the buttons.
      const int32_t rows = (last - first + 4) / 4;
      // The row count is rounded up, so 10 layouts make 3 rows. On the small stage the room is 418
      // - 20 - 62 = 336, the rows take 300, and half of the remaining 36 is added: top is 80. The
      // 20 keeps a gap above the buttons. Three rows fit at both sizes; with a fourth the
      // remainder would be negative and the grid would start above fTop.
      const int32_t top = size.fTop + (size.fButtonsY - 20 - size.fTop - rows * size.fCellH) / 2;
      for (int32_t index = first; index <= last; ++index) {
        const int32_t cell = index - first;
        // Cells fill from left to right, four to a row. With top at 80, cell 5 is column 1 of row
        // 1, at 175,180 on the small stage.
        const int32_t x = size.fLeft + (cell % 4) * size.fCellW, y = top + (cell / 4) * size.fCellH;
        // The name goes below its thumbnail, 68 or 112 pixels under the top of the cell, so a
        // change of scale in kSizes may need a change here.
        cast << " bGuide" << index << size.fSuffix << "@" << x << "," << y << " fGuideName" << index << size.fSuffix
             << "@" << x << "," << (y + (large ? 112 : 68));
      }
      // The kids' page is one page: no turning.
      if (page != 2)
        cast << " bGuidePrev@" << size.fLeft << "," << size.fButtonsY << " bGuideNext@"
             << (size.fPanelW - size.fLeft - 100) << "," << size.fButtonsY;
      // The close button is placed on every page, and its line break ends the group.
      cast << " bGuideCancel@" << (size.fPanelW / 2 - 50) << "," << size.fButtonsY << "\n";
    }
  }
  // Must come before the cast is saved, since it adds to the same stream.
  gWriteTileGuide(cast);
  const std::string castPath = out + "/guides.cast";
  if (!gWriteFileAtomically(castPath, cast.str())) {
    std::fprintf(stderr, "%s: cannot be written\n", castPath.c_str());
    return 1;
  }
  return 0;
}
