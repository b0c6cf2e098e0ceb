// tRVLayoutSource: the text a Ravelstone layout is drawn in, and the layout it builds.
//
//   # a comment
//   name Ravelstone 2      the pattern file is "<name>.pat"
//   board X Y Z            a board space, in the order written
//   heart X Y              a Heart place (layer 0), a Limb place, a place of the Master's or the
//   limb X Y               Slayer's hand, and the two places of the match and the wall
//   master X Y
//   slayer X Y
//   match X Y
//   wall X Y
//
// The layout is built in the game's own order (board, Hearts, Limbs, the hands, match, wall) and
// must fit the game (tRVGame::mLayoutFits); the reader answers false with a message naming the
// line for anything it cannot read, the check with the rule that fails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tLayoutSource.h"

class tTileLayout;

struct tRVLayoutSource {
  std::string fName;
  // By the layout's groups (tTileLayout::eGroup), each in the order written.
  std::vector<tLayoutPoint> fGroups[7];
};

bool gParseRVLayoutSource(std::string_view text, tRVLayoutSource& source, std::string& error);
// Fills the (empty) layout; false with the reason when the game could not deal or carry it.
bool gBuildRVLayout(const tRVLayoutSource& source, tTileLayout& layout, std::string& error);
