// The dialog-art generator: paints the panels, buttons, radio buttons, check boxes and icons of
// the dialogs from a recipe, in the fixed game colours only (so that they look the same under
// every scene's palette), and writes them as sprites with a cast description for the cast builder.
//
// The recipe is one picture a line ('#' starts a comment, sizes in pixels):
//   file NAME                             the cast file the sprites go into
//   panel NAME W H [caption=N] [pane=X,Y,W,H]
//                                         a parchment panel of W by H in a gold frame, with a
//                                         shadow 5 pixels wide to the right and below; a caption
//                                         band N pixels high; a sunken white pane
//   button NAME W H                       NAMEUp, NAMEHover, NAMEDown, NAMEGrey
//   radio NAME SIZE                       NAMEOff, NAMEOn, NAMEOffHover, NAMEOnHover, NAMEOffGrey,
//   check NAME SIZE                       NAMEOnGrey: a round radio button, a square check box
//   tileicon NAME SIZE                    a small tile with the red dragon (the program's icon)
//   track NAME W H                        a sunken groove (a slider's or drag bar's track)
//   thumb NAME W H                        a raised knob, its hot spot at its centre
//   arrow NAME SIZE up|down|left|right    NAMEUp, NAMEHover, NAMEDown, NAMEGrey: a square button
//                                         with an arrow (scroll arrows)
//   droplist NAME W H                     NAME, NAMEOverArrow, NAMEPressed, NAMEGrey (the frame
//                                         and its arrow button), NAMERow, NAMEField (the field and
//                                         the chosen row), NAMEFieldGrey, NAMEUpRow, NAMEUpRowHover,
//                                         NAMEUpRowDown, NAMEDownRow, NAMEDownRowHover,
//                                         NAMEDownRowDown
//   spinner NAME W H                      NAME, NAMEOverUp, NAMEOverDown, NAMEUpPressed,
//                                         NAMEDownPressed, NAMEGrey (the arrow column over a clear
//                                         field), NAMEField, NAMEFieldGrey
//   gauge NAME W H                        NAMETrough (sunken) and NAMEFill (the full bar)
//   pane NAME W H                         a sunken white pane (behind a scroll box or a list)
//   frame NAME W H                        a ring clear inside (a navigator's frame)
//   gem NAME SIZE                         NAMEDown, NAMEHover, NAME: a round button with a play
//                                         mark, pressed and hover first as sequences want them
//   tiles NAME COLUMNS ROWS SIZE SCALE    a board of small tiles on the felt, and NAMEMini, the
//                                         same SCALE times smaller (a navigator's overview)
//   reward NAME SEED BURSTS               a sequence of fireworks over a 640 by 480 screen: BURSTS
//                                         bursts of sparks (1 to 6) at places drawn from SEED with
//                                         the game's generator, one after another; the sparks are
//                                         the shared sprites pSpark0 to pSpark3, painted once
//   wipe NAME W H PATTERN                 a sequence that closes a W by H screen with bars 40
//                                         wide, one more a frame: PATTERN 0 from the left, 1 from
//                                         the right, 2 from the middle out, 3 from both edges in;
//                                         the bar is the shared sprite pWipeBar followed by H
#pragma once

#include <string>
#include <vector>

#include "tools/tileart/tArtCanvas.h"
#include "tools/tileart/tGlyphSource.h"

struct tUiPicture {
  std::string fName;
  tArtCanvas fCanvas;
  int fHotX = 0;
  int fHotY = 0;
};

class tUiArtPainter {
 public:
  static constexpr int kShadow = 5;

  explicit tUiArtPainter(tGlyphSource* glyphs) : fGlyphs(glyphs) {}

  tArtCanvas mPanel(int width, int height, int caption, int paneX, int paneY, int paneWidth, int paneHeight);
  // Looks: 0 up, 1 hover, 2 down, 3 grey.
  tArtCanvas mButton(int width, int height, int look);
  // Looks as the button's; on shows the mark.
  tArtCanvas mRadio(int size, bool on, int look);
  tArtCanvas mCheck(int size, bool on, int look);
  tArtCanvas mTileIcon(int size);
  tArtCanvas mTrack(int width, int height);
  // Looks as the button's.
  tArtCanvas mThumb(int width, int height, int look);
  // Directions: 0 up, 1 down, 2 left, 3 right.
  tArtCanvas mArrowButton(int size, int direction, int look);
  // The frame with its arrow button over a clear field: looks 0 up, 1 hover, 2 down, 3 grey.
  tArtCanvas mDropFrame(int width, int height, int look);
  // A field: 0 white, 1 chosen (lemon), 2 grey; a list row, with an arrow when `direction` >= 0.
  tArtCanvas mField(int width, int height, int look);
  tArtCanvas mRow(int width, int height, int direction, int look);
  // The arrow column over a clear field: looks 0 normal, 1 over up, 2 over down, 3 up pressed,
  // 4 down pressed, 5 grey.
  tArtCanvas mSpinnerArrows(int width, int height, int look);
  tArtCanvas mGaugeFill(int width, int height);
  tArtCanvas mFrame(int width, int height);
  tArtCanvas mGem(int size, int look);
  // A board of tiles; `scale` times smaller and without the glyphs when above 1.
  tArtCanvas mTiles(int columns, int rows, int size, int scale);
  // A glowing spark: looks 0 gold, 1 red, 2 white, 3 green.
  tArtCanvas mSpark(int size, int look);
  // One bar of a wipe: a lacquer red band with gold edges and a column of gold lozenges.
  tArtCanvas mWipeBar(int width, int height);

 private:
  tGlyphSource* fGlyphs;
};

// Paints every picture of the recipe; false with the reason (and the line) when it is malformed.
bool gPaintRecipe(const std::string& recipe, tUiArtPainter& painter, std::string& castFile,
                  std::vector<tUiPicture>& pictures, std::string& error);
// The same, with the sequences of the recipe as cast description lines (after the sprites).
bool gPaintRecipe(const std::string& recipe, tUiArtPainter& painter, std::string& castFile,
                  std::vector<tUiPicture>& pictures, std::string& sequences, std::string& error);
// The cast description of one reward sequence (the recipe's reward command).
std::string gRewardSequence(const std::string& name, uint32_t seed, int bursts);
// The cast description of one wipe (the recipe's wipe command); the bars are kWipeBarWidth wide.
// A wipe may carry a sound of the cast file (the recipe's sound command), played with its frames.
constexpr int kWipeBarWidth = 40;
std::string gWipeSequence(const std::string& name, int width, int height, int pattern,
                          const std::string& sound = std::string());

// Paints the recipe, writes the sprites into `castFolder`/sprites, their description as
// `castFolder`/uiart.cast, and a sheet of every picture on the panel colour as `preview` (a PNG).
bool gWriteUiArt(const std::string& recipe, tUiArtPainter& painter, const std::string& castFolder,
                 const std::string& preview, std::string& error);
