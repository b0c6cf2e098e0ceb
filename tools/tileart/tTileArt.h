// The tile-art generator: paints the tile-set sheets, the tile bodies, shadows, highlights,
// player cursors, wind sprites, winner graphics and backgrounds, reduces them to the scene
// palettes, and writes the pictures the game loads by file name (sheets and backgrounds) beside
// a cast description of the sprites and palettes for the cast builder.
//
// Sheets are 12 by 7 cells of the tile size: kind k (faces 4k to 4k+3) of kinds 0 to 33 fills
// row k / 6, columns 2 (k mod 6) and 2 (k mod 6) + 1; flowers and seasons take a cell each
// (row 5 and row 6, columns 8 to 11); the back is cell (6, 0), the power tile's face (6, 1).
// Kinds: 0-8 characters, 9-17 bamboos, 18-26 circles, 27-30 winds, 31-33 dragons (red, green,
// white), 34 flowers, 35 seasons.
#pragma once

#include <string>

#include "tools/tileart/tArtCanvas.h"
#include "tools/tileart/tGlyphSource.h"
#include "tools/tileart/tTileThemes.h"

// What a sheet cell (row, column) shows: a face code 0 to 143, or kBackCell, kPowerCell, kBlankCell.
constexpr int kBackCell = -1;
constexpr int kPowerCell = -2;
constexpr int kBlankCell = -3;
int gCellContent(int row, int column);

class tTileArtPainter {
 public:
  explicit tTileArtPainter(tGlyphSource& glyphs) : fGlyphs(glyphs) {}

  // One face cell; `numerals` adds the suit number (or the wind's letter) in a corner.
  tArtCanvas mFace(const tTileTheme& theme, int cell, int width, int height, bool numerals);
  // The sheet: 12 by 7 cells from the top-left, the rest of the sheet's size the back colour;
  // without `powerFace` the power tile's cell is left blank.
  tArtCanvas mSheet(const tTileTheme& theme, int width, int height, bool numerals, int sheetWidth, int sheetHeight,
                    bool powerFace = true);
  // A tile body for view direction 0 to 3 with walls `depth` pixels deep; `back` for a tile
  // lying face down. hotX, hotY: where the face's top-left lies in the picture.
  tArtCanvas mBody(const tTileTheme& theme, int width, int height, int depth, int direction, bool back, int& hotX,
                   int& hotY);
  // A small-board tile: body and a blank face in one picture.
  tArtCanvas mSmallBoardTile(int width, int height, int depth, int& hotX, int& hotY);
  tArtCanvas mShadow(int width, int height, int depth, int direction, int& hotX, int& hotY);
  // Highlight `kind` 2 to 6 (pending of player kind - 2, also the matching tiles) or 7 (free).
  tArtCanvas mHighlight(int width, int height, int depth, int direction, int kind, int& hotX, int& hotY);
  // A Ravelstone board space of the tile size: a block of the carved board with a bed for a tile,
  // marked in gold for a Heart and in green for a Limb position; or the mark of a space whose
  // click waits.
  enum eSpaceKind { kSpaceNormal, kSpaceHeart, kSpaceLimb, kSpaceWaiting };
  tArtCanvas mBoardSpace(int width, int height, int kind);
  // The player pointer: `free` for the pointer over a free tile; the tip is the hot spot.
  tArtCanvas mCursor(const tTileTheme& theme, int player, bool free, int& hotX, int& hotY);
  // Wind sprite `shape` 1 to 4 pointing to 'N', 'E', 'S' or 'W'.
  tArtCanvas mWindSprite(int shape, char heading);
  tArtCanvas mWinner(int player);
  tArtCanvas mBackground(const tTileTheme& theme, int variant, int width, int height);
  // Frame `frame` 0 to kRemovalFrames - 1 of the sparkle a removed tile leaves: a ring that
  // widens and fades with stars flying out; the hot spot is its centre.
  static constexpr int kRemovalFrames = 6;
  tArtCanvas mRemovalFrame(int frame, int& hotX, int& hotY);
  // The shared backgrounds by name: "WSB001", "BonR1B", "BonR2B", "CRV2PLYR", "CRV_BLNK", "B001".
  tArtCanvas mSharedBackground(const std::string& name, int width, int height);

 private:
  // The power tile's face: a bolt on a gold roundel, the word "POWER" under it on faces wide
  // enough to keep it legible.
  void mPowerFace(tArtCanvas& canvas, int bevel);
  // The face of a kids' set: its picture, word, letter or number centred on the face.
  void mKidsFace(tArtCanvas& canvas, const tTileTheme& theme, int face, int bevel);

  tGlyphSource& fGlyphs;
};

// Writes every picture and the cast description: sheets and backgrounds into `artFolder`, the
// sprite pictures and "tileart.cast" into `castFolder`, and the contact sheet of the classic set
// at both sizes as `contactSheet` (a BMP, with a PNG beside it).
bool gWriteTileArt(tGlyphSource& glyphs, const std::string& artFolder, const std::string& castFolder,
                   const std::string& contactSheet, const std::string& layoutFolder, std::string& error);
