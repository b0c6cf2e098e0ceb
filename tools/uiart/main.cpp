// uiart: paints the pictures of the dialogs.
//   uiart SYMBOL_FONT NUMERAL_FONT RECIPE CAST_FOLDER PREVIEW
// The sprites and "uiart.cast" (the cast description the cast builder compiles before the
// dialogs' own) go to CAST_FOLDER, a sheet of every picture to PREVIEW (a PNG). Exit status 1
// with a reason on error.
#include <cstdio>

#include "tools/toolfiles/tToolFiles.h"
#include "tools/uiart/tUiArt.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: uiart SYMBOL_FONT NUMERAL_FONT RECIPE CAST_FOLDER PREVIEW\n");
    return 2;
  }
  std::string recipe;
  if (!gReadToolFile(argv[3], recipe)) {
    std::fprintf(stderr, "uiart: cannot read %s\n", argv[3]);
    return 1;
  }
  tGlyphSource glyphs;
  std::string error;
  if (!glyphs.mOpen(argv[1], argv[2], error)) {
    std::fprintf(stderr, "uiart: %s\n", error.c_str());
    return 1;
  }
  tUiArtPainter painter(&glyphs);
  if (!gWriteUiArt(recipe, painter, argv[4], argv[5], error)) {
    std::fprintf(stderr, "uiart: %s: %s\n", argv[3], error.c_str());
    return 1;
  }
  return 0;
}
