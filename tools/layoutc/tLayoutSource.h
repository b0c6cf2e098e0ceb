// tLayoutSource: the text a layout is drawn in, read and written.
//
//   # a comment
//   name Pagoda            the catalogue name (the pattern file is "<name>.pat")
//   group race             race, kids, easy, normal, advanced, master or arcade
//   layer 0                then the layer's grid: one character a half-tile step, a line a row;
//   [][]                   a tile is the 2 by 2 block "[]" over "[]" whose top left is its (x, y),
//   [][]                   so a tile may stand half a tile off its neighbours; '.' and ' ' are empty
//   tile 27 7 0            one position (x, y, layer) on its own
//   box 0 12               an info-box record at (x, y) on layer 0, in the order written
//
// Positions are numbered in the order they are read: each grid row by row, left to right, and the
// lone tiles where they stand, so a source can give the order of a layout built in code. The reader
// answers false with a message naming the line for anything it cannot place; the writer gives
// back text the reader reads to the same layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/tLayoutCatalogue.h"

struct tLayoutPoint {
  int32_t x = 0, y = 0, z = 0;
  bool operator==(const tLayoutPoint&) const = default;
};

struct tLayoutSource {
  std::string fName;
  eLayoutGroup fGroup = eLayoutGroup::kEasy;
  std::vector<tLayoutPoint> fPositions;
  std::vector<tLayoutPoint> fBoxes;
};

bool gParseLayoutSource(std::string_view text, tLayoutSource& source, std::string& error);
std::string gFormatLayoutSource(const tLayoutSource& source);

// "race" and the others; false for a word that names no group.
bool gLayoutGroupFromWord(std::string_view word, eLayoutGroup& group);
std::string_view gLayoutGroupWord(eLayoutGroup group);
