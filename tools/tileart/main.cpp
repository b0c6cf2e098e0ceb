// tileart: paints the tile art of every tile-set scene.
//   tileart SYMBOL_FONT NUMERAL_FONT ART_FOLDER CAST_FOLDER CONTACT_SHEET RV_LAYOUTS
// Sheets and backgrounds go to ART_FOLDER; sprite pictures, palettes and "tileart.cast" (the cast
// description the cast builder compiles after the game's own) to CAST_FOLDER; the contact sheet of
// the classic set (BMP, and a PNG beside it) to CONTACT_SHEET; the Ravelstone board pictures fit
// the layout sources in RV_LAYOUTS. Exit status 1 with a reason on error.
#include <cstdio>

#include "tools/tileart/tTileArt.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: tileart SYMBOL_FONT NUMERAL_FONT ART_FOLDER CAST_FOLDER CONTACT_SHEET RV_LAYOUTS\n");
    return 2;
  }
  tGlyphSource glyphs;
  std::string error;
  if (!glyphs.mOpen(argv[1], argv[2], error) || !gWriteTileArt(glyphs, argv[3], argv[4], argv[5], argv[6], error)) {
    std::fprintf(stderr, "tileart: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
