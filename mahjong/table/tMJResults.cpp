/*
 * Turns the numbers of a finished mah-jongg game into what its last pages show: money texts,
 * places, signed scores and the wall-of-fame offer. For a whole game the path starts at
 * gMJGameStandings, which gathers scores and turn indexes by player index and passes them to the
 * Japanese computation or to the plain one; both order the players through gMJRank. Nothing is
 * kept between calls.
 */
#include "mahjong/table/tMJResults.h"

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tPlayer.h"

namespace {

constexpr int32_t kStakes[6] = {25000, 26000, 27000, 28000, 29000, 30000};
// One row for each point spread, one column for each place, in thousands. Every row sums to 0, so
// the bonus moves points between the players without changing their total.
constexpr int32_t kSpread[4][4] = {{0, 0, 0, 0}, {10, 5, -5, -10}, {20, 10, -10, -20}, {40, 20, -20, -40}};
constexpr int32_t kEven = 30000;

}  // namespace

tString gMJMoney(int32_t cents) {
  // Widened to 64 bits before the sign is turned, since the lowest int32_t has no positive
  // counterpart.
  const int64_t magnitude = cents < 0 ? -int64_t{cents} : int64_t{cents};
  tString out;
  if (cents < 0) out += "-";
  if (magnitude / 100 != 0) out += tString::mDecimal(magnitude / 100);
  out += ".";
  out += tString::mFormatNumber(magnitude % 100, 2);
  return out;
}

tString gMJMoneyChange(int32_t cents) {
  const int64_t magnitude = cents < 0 ? -int64_t{cents} : int64_t{cents};
  tString out(cents > 0 ? "+ " : cents < 0 ? "- " : "");
  if (magnitude / 100 != 0) out += tString::mDecimal(magnitude / 100);
  out += ".";
  out += tString::mFormatNumber(magnitude % 100, 2);
  return out;
}

int32_t gMJRoundThousands(int32_t points) {
  // The division truncates towards zero and the remainder keeps the sign of the points, hence the
  // mirrored test and subtraction for negative values.
  if (points > 0) return points / 1000 + (points % 1000 >= 500 ? 1 : 0);
  return points / 1000 - (points % 1000 <= -500 ? 1 : 0);
}

tMJStandings gMJRank(const std::array<int32_t, 4>& values, const std::array<int32_t, 4>& turns) {
  tMJStandings standings;
  int32_t placed = 0;
  for (int32_t player = 0; player < 4; ++player) {
    // An insertion sort. Values {10, 30, 30, 5} with turns {0, 2, 1, 3} grow the order as 0; 1 0;
    // 2 1 0; 2 1 0 3: player 2 goes before player 1 on the earlier turn.
    int32_t at = placed;
    for (int32_t k = 0; k < placed; ++k) {
      const int32_t other = standings.fOrder[size_t(k)];
      if (values[size_t(other)] < values[size_t(player)] ||
          (values[size_t(other)] == values[size_t(player)] && turns[size_t(other)] > turns[size_t(player)])) {
        at = k;
        break;
      }
    }
    for (int32_t k = placed; k > at; --k) standings.fOrder[size_t(k)] = standings.fOrder[size_t(k - 1)];
    standings.fOrder[size_t(at)] = player;
    ++placed;
  }
  standings.fResults = values;
  return standings;
}

tMJStandings gMJFinalStandings(const std::array<int32_t, 4>& scores, const std::array<int32_t, 4>& turns) {
  return gMJRank(scores, turns);
}

tMJStandings gMJJapaneseStandings(const std::array<int32_t, 4>& scores, const std::array<int32_t, 4>& turns,
                                  uint32_t openingStake, uint32_t pointSpread) {
  const int32_t stake = kStakes[openingStake > 5 ? 5 : openingStake];
  std::array<int32_t, 4> d{};
  int32_t best = 0;
  for (size_t i = 0; i < 4; ++i) {
    d[i] = scores[i] - kEven;
    // The first difference is taken even when negative, so four scores under 30000 still have a
    // leader and the division below never meets 0.
    if (i == 0 || d[i] > best) best = d[i];
  }
  uint32_t leaders = 0;
  for (size_t i = 0; i < 4; ++i) leaders += d[i] == best ? 1 : 0;
  // A stake of 25000 leaves 4 x 5000 = 20000 to share: one leader takes it all, two take 10000
  // each, three 6666 each with the remainder dropped.
  const int32_t bonus = int32_t(uint32_t((kEven - stake) * 4) / leaders);
  for (size_t i = 0; i < 4; ++i)
    if (d[i] == best) d[i] += bonus;
  tMJStandings standings = gMJRank(d, turns);
  const bool even = d[0] == d[1] && d[1] == d[2] && d[2] == d[3];
  // Four equal results use the row of zeros, as the turn order alone would otherwise decide who
  // gains.
  const int32_t* row = kSpread[even || pointSpread > 3 ? 0 : pointSpread];
  for (int32_t k = 0; k < 4; ++k) {
    const size_t player = size_t(standings.fOrder[size_t(k)]);
    // Scores 40000, 30000, 20000, 10000 with stake index 0 and spread 1 give differences of 30000
    // (leader's bonus included), 0, -10000, -20000, and so results of 40, 5, -15, -30.
    standings.fResults[player] = gMJRoundThousands(d[player]) + row[k];
  }
  return standings;
}

tMJStandings gMJGameStandings(const tGame& game) {
  std::array<int32_t, 4> scores{};
  std::array<int32_t, 4> turns{};
  for (int32_t i = 0; i < 4; ++i) {
    if (const tPlayer* player = game.mGetPlayer(i)) {
      scores[size_t(i)] = player->fScore;
      turns[size_t(i)] = player->mGetTurnIndex();
    }
  }
  if (const auto* japanese = dynamic_cast<const tJapaneseGame*>(&game))
    return gMJJapaneseStandings(scores, turns, japanese->fRules.MJOpeningStake, japanese->fRules.MJPointSpread);
  return gMJFinalStandings(scores, turns);
}

tString gMJSignedScore(int32_t score) {
  tString out(score > 0 ? "+" : "");
  out += tString::mDecimal(score);
  return out;
}

const char* gMJRankTag(int32_t place) {
  static constexpr const char* kTags[4] = {"tMJRankFirst", "tMJRankSecond", "tMJRankThird", "tMJRankLast"};
  return kTags[place < 0 ? 0 : place > 3 ? 3 : place];
}

const char* gMJWallOfFameTenthKey(int32_t ruleSet) {
  switch (ruleSet) {
    case kMJWestern: return "MJWS09";
    case kMJJapanese: return "MJJS09";
    case kMJAmerican: return "MJAS09";
    default: return "MJCS09";
  }
}

uint32_t gMJWallOfFameCategory(int32_t ruleSet) {
  switch (ruleSet) {
    case kMJWestern: return 8;
    case kMJJapanese: return 9;
    case kMJAmerican: return 10;
    default: return 7;
  }
}

int32_t gMJWallOfFameOffer(int32_t userResult, const tString& storedTenth) {
  const int32_t offer = userResult < 0 ? 0 : userResult;
  const int64_t tenth = storedTenth.mToLong();
  return tenth >= offer ? 0 : offer;
}
