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
#pragma once

#include <string>
#include <vector>

#include "tools/tileart/tArtCanvas.h"
#include "tools/tileart/tGlyphSource.h"

struct tUiPicture {
  std::string fName;
  tArtCanvas fCanvas;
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

 private:
  tGlyphSource* fGlyphs;
};

// Paints every picture of the recipe; false with the reason (and the line) when it is malformed.
bool gPaintRecipe(const std::string& recipe, tUiArtPainter& painter, std::string& castFile,
                  std::vector<tUiPicture>& pictures, std::string& error);

// Paints the recipe, writes the sprites into `castFolder`/sprites, their description as
// `castFolder`/uiart.cast, and a sheet of every picture on the panel colour as `preview` (a PNG).
bool gWriteUiArt(const std::string& recipe, tUiArtPainter& painter, const std::string& castFolder,
                 const std::string& preview, std::string& error);
