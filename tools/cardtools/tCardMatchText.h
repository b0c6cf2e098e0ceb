// The tile notation of the card tools: "5B" (bam), "5C" (crak), "5D" (dot), N E W S winds, R G
// and 0 (white) dragons, F a flower or season, J a joker; and the report cardmatch prints.
#pragma once

#include <string>
#include <vector>

#include "mahjong/card/tMJCardDB.h"

// The kinds of the blank-separated tiles; false (error set) at the first tile that does not read.
bool gReadTiles(const std::string& text, std::vector<int32_t>& kinds, std::string& error);
std::string gTileName(int32_t kind);
// The ranked candidates of the tiles against the loaded card (their needs, spare tiles, jokers).
std::string gReportMatch(tMJCardDB& db, const std::vector<int32_t>& kinds, int32_t mode, int32_t count);
