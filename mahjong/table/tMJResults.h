// What the end of a mah-jongg game shows and keeps: the money of the American pages, the final
// standings (ranked by score, ties by the turn order fixed at the first deal), the Japanese
// result in thousands (the difference from 30000, the leaders' share of the opening stakes,
// rounding half away from zero, the placement bonus of "MJPointSpread") and the user's entry in
// the rule set's wall-of-fame page. Plain computations on numbers and texts; main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/foundation/tString.h"

class tGame;

// Cents as dollars: "-" when negative, the dollars when not 0, a point and two digits of cents
// (150 "1.50", 25 ".25", 0 ".00", -150 "-1.50").
tString gMJMoney(int32_t cents);
// A change: "+ " or "- " before the amount without its sign, none for 0.
tString gMJMoneyChange(int32_t cents);

// Thousands, half away from zero (1500 is 2, -1500 is -2, 1499 is 1, -1499 is -1).
int32_t gMJRoundThousands(int32_t points);

// The players' order, highest value first: fOrder[k] is the player index at place k. A player is
// placed before the first one of a lower value, or of an equal value but a later turn.
struct tMJStandings {
  std::array<int32_t, 4> fOrder{};
  std::array<int32_t, 4> fResults{};  // by player index: the score, or the Japanese result
};
tMJStandings gMJRank(const std::array<int32_t, 4>& values, const std::array<int32_t, 4>& turns);

// The final scores as they stand.
tMJStandings gMJFinalStandings(const std::array<int32_t, 4>& scores, const std::array<int32_t, 4>& turns);
// The Japanese result in thousands. The stake and the spread are option indexes, held to their
// tables (0-5 and 0-3) before they index them.
tMJStandings gMJJapaneseStandings(const std::array<int32_t, 4>& scores, const std::array<int32_t, 4>& turns,
                                  uint32_t openingStake, uint32_t pointSpread);
// The standings of a finished game by its rule set (its players' scores and turns, its options).
tMJStandings gMJGameStandings(const tGame& game);

// The shown score of the final standings: "+" before a positive one.
tString gMJSignedScore(int32_t score);
// The rank texts' tags by place.
const char* gMJRankTag(int32_t place);

// The wall of fame of a rule set: the key of its tenth stored score and its page (7 Chinese, 8
// Western, 9 Japanese, 10 American); the Chinese page for a number outside 1-4.
const char* gMJWallOfFameTenthKey(int32_t ruleSet);
uint32_t gMJWallOfFameCategory(int32_t ruleSet);
// The score offered to the wall of fame: the user's result, 0 when it is negative or does not
// beat the stored tenth score (a text read as a number, empty as 0).
int32_t gMJWallOfFameOffer(int32_t userResult, const tString& storedTenth);
