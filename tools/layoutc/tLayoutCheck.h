// tLayoutCheck: the rules a shipped layout meets, and the pattern file it is written as.
//
// The layout is built the way the board's pattern reader builds it (positions unchecked, then the
// info boxes through the board's own box test), written through the board's own pattern writer,
// and dealt with the board's own winnable deal. gLayoutProblems names every rule broken, one line
// each; an empty answer is a layout the game can ship.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/tLayoutCatalogue.h"
#include "tLayoutSource.h"

class tPairlockBase;
class tTileLayout;

constexpr int32_t kRaceLayoutPositions = 72;
constexpr int32_t kRaceLayoutSpan = 12;  // grid units each way, as the race's own check counts them
constexpr int32_t kKidsLayoutBoxes = 4;
// The deals the tool tries on every layout it writes; the data tests deal many more.
constexpr int32_t kToolDeals = 4;

// Fills the (empty) layout; the problems of positions and boxes the board refuses are appended.
void gBuildLayout(const tLayoutSource& source, tTileLayout& layout, std::vector<std::string>& problems);

// Every rule but the deal: counts, the group's own rules, the grid, overlaps, support, boxes.
std::vector<std::string> gLayoutProblems(tTileLayout& layout, std::string_view name, eLayoutGroup group);

// Deals the layout `deals` times from the seed on (the kids' deal by kinds, the others by pairs;
// every second deal in windstorm mode under a wind of the seed) and judges each deal: by default it
// is played back along its build list (gPlayBuildPairs); a judge of the caller's answers true for a
// deal that clears. Answers the seeds whose deal did not clear.
using tDealJudge = bool (*)(tPairlockBase& dealt);
std::vector<uint32_t> gFailedDeals(const tTileLayout& layout, eLayoutGroup group, uint32_t firstSeed, int32_t deals,
                                   tDealJudge judge = nullptr);

// The pattern file's bytes, through the board's writer; and the reverse, through its reader.
std::vector<uint8_t> gEncodePattern(const tTileLayout& layout);
bool gDecodePattern(const std::vector<uint8_t>& bytes, tTileLayout& layout);

// The whole check of a source: its layout's problems, then the deal's.
std::vector<std::string> gCheckLayoutSource(const tLayoutSource& source, tTileLayout& layout);
