// The mah-jongg table's art: the tile faces and backs of the four art styles in both sizes, both
// scripts and the four views, their edges, shadows and highlights, the round-wind marker, the
// dice, the point-stick, tenpai and yakitori markers and the felt backgrounds, all reduced to the
// table's own palette ("MJTPAL") in the cast file "mjtable", and the eight background bitmaps of
// the art styles beside the other pictures.
//
// Tile sizes: 26 x 36 on the small table, 39 x 54 on the large one; the views A to D are the
// user's, the right seat's, the top seat's and the left seat's (B and D lie across the row).
#pragma once

#include <string>
#include <vector>

#include "tools/tileart/tArtCanvas.h"
#include "tools/tileart/tGlyphSource.h"

class tWriter;

// The face number of a table tile name for kind 0 to 43 (the back is "43", the joker "44").
std::string gMJTableFaceNumber(int kind);
// The picture turned a quarter (`quarters` 1: clockwise), half or three quarters.
tArtCanvas gTurnCanvas(const tArtCanvas& picture, int quarters);
// Every table picture and its cast names, then one run that writes them in the table palette.
bool gAddMJTableArt(tWriter& writer, tGlyphSource& glyphs, std::string& error);
