// The intro's and the title's pictures: the project's own logo cards (a tile-pair emblem and
// wordmarks in DejaVu, the tile faces of the game's own sets), the title's backdrop with the
// game's name, and the sparkles of the title animation. Sizes follow the screen: 960 by 720 for
// the large art ("L" names), 640 by 480 for the small.
#pragma once

#include <string>

#include "tools/tileart/tArtCanvas.h"
#include "tools/tileart/tTileArt.h"

// The names of the logo cards in the order the intro shows them, and the scene whose palette
// each is drawn for.
struct tLogoCard {
  const char* fName;
  int fScene;
};
inline constexpr tLogoCard kLogoCards[] = {{"ALOGO", 0}, {"ALOGO2", 0}, {"ALOGO3", 0}, {"MWLLOGO", 1},
                                           {"CLOGO", 2}, {"DLOGO", 3},  {"ELOGO", 4}};

tArtCanvas gPaintLogoCard(tTileArtPainter& painter, tGlyphSource& glyphs, const std::string& name, int width,
                          int height);
tArtCanvas gPaintTitleBackdrop(tTileArtPainter& painter, tGlyphSource& glyphs, int width, int height);
// A four-pointed sparkle of the given radius, centred in its picture.
tArtCanvas gPaintSparkle(int radius);
