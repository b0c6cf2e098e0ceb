// Headless measuring drivers of the planning computer players (disabled in the test run; run them
// with --gtest_also_run_disabled_tests --gtest_filter='*Measure*'):
// - over random concealed hands with every other tile seen, the share whose smallest need over the
//   chicken, all-chows and seven-pairs descriptions is the hand's distance to ready (by a count
//   written here, apart from the planner) plus one;
// - duplicate games (the same walls, the planning player at each seat in turn) of one planning
//   player against three copies of a baseline that discards to lower its distance to ready and
//   claims only wins: the planning player's average placement per skill and rule set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tHandDesc.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tests/tMJTurnDriver.h"

namespace {

// The distance to ready by sets, partial sets and the pair (seven pairs apart); -1 complete.
int32_t gRegularShanten(std::array<int32_t, 34>& c, int32_t kind, int32_t sets, int32_t partials, bool pair) {
  while (kind < 34 && c[static_cast<size_t>(kind)] == 0) ++kind;
  if (kind == 34) return 8 - 2 * sets - std::min(partials, 4 - sets) - (pair ? 1 : 0);
  const size_t k = static_cast<size_t>(kind);
  const bool suited = gIsSuitKind(kind);
  int32_t best = 8;
  if (c[k] >= 3) {
    c[k] -= 3;
    best = std::min(best, gRegularShanten(c, kind, sets + 1, partials, pair));
    c[k] += 3;
  }
  if (suited && kind % 9 <= 6 && c[k + 1] > 0 && c[k + 2] > 0) {
    --c[k], --c[k + 1], --c[k + 2];
    best = std::min(best, gRegularShanten(c, kind, sets + 1, partials, pair));
    ++c[k], ++c[k + 1], ++c[k + 2];
  }
  if (c[k] >= 2) {
    c[k] -= 2;
    if (!pair) best = std::min(best, gRegularShanten(c, kind, sets, partials, true));
    best = std::min(best, gRegularShanten(c, kind, sets, partials + 1, pair));
    c[k] += 2;
  }
  for (const size_t gap : {size_t{1}, size_t{2}}) {
    if (suited && static_cast<size_t>(kind % 9) + gap <= 8 && c[k + gap] > 0) {
      --c[k], --c[k + gap];
      best = std::min(best, gRegularShanten(c, kind, sets, partials + 1, pair));
      ++c[k], ++c[k + gap];
    }
  }
  --c[k];
  best = std::min(best, gRegularShanten(c, kind + 1, sets, partials, pair));
  ++c[k];
  return best;
}

int32_t gShanten(const std::vector<const tMJLogicTile*>& tiles, int32_t sets) {
  std::array<int32_t, 34> counts{};
  for (const tMJLogicTile* t : tiles)
    if (t->fKind < 34) ++counts[static_cast<size_t>(t->fKind)];
  int32_t pairs = 0;
  for (const int32_t c : counts) pairs += c >= 2 ? 1 : 0;
  const int32_t regular = gRegularShanten(counts, 0, sets, 0, false);
  return sets == 0 ? std::min(regular, 6 - pairs) : regular;
}

// One planning seat (by player number) among baseline seats.
class tDuelPlayers : public tMJComputerPlayers {
 public:
  tDuelPlayers(tScriptedTable& base, int32_t hero) : fBase(base), fHero(hero) {}
  bool mIsHero(const tPlayer* p) const { return fBase.mNumber(p) == fHero; }

  void mTakeTurn(tPlayer* p) override {
    if (mIsHero(p)) return fAI.mTakeTurn(p);
    tMJMove move;
    move.fPlayer = fBase.mNumber(p);
    if (p->fCanWin) {
      move.fKind = tMJMove::kWin;
      fBase.mSend(move);
      return;
    }
    // The discard that leaves the smallest distance to ready; the first of equals.
    const auto& tiles = p->fHand->fConcealed;
    const tMJLogicTile* best = nullptr;
    int32_t bestShanten = 100;
    for (const tMJLogicTile* t : tiles) {
      std::vector<const tMJLogicTile*> rest;
      for (const tMJLogicTile* u : tiles)
        if (u != t) rest.push_back(u);
      const int32_t s = gShanten(rest, p->fHand->mGetSetCount());
      if (s < bestShanten) {
        bestShanten = s;
        best = t;
      }
    }
    if (best == nullptr) return;
    move.fKind = tMJMove::kDiscard;
    move.fTile = static_cast<int32_t>(best->fSerial);
    fBase.mSend(move);
  }
  void mConsiderClaim(tPlayer* p) override {
    if (mIsHero(p)) return fAI.mConsiderClaim(p);
    tMJMove move;
    move.fKind = tMJMove::kClaim;
    move.fPlayer = fBase.mNumber(p);
    move.fCode = p->fCanWin && fBase.fGame->mCanClaim(p, tGame::kWinClaim) ? tGame::kWinClaim : tGame::kPass;
    fBase.mSend(move);
  }
  void mClaimWin(tPlayer* p) override { mIsHero(p) ? fAI.mClaimWin(p) : fBase.mClaimWin(p); }
  void mDecideSet(tPlayer* p) override { mIsHero(p) ? fAI.mDecideSet(p) : fBase.mDecideSet(p); }
  int32_t mChooseWantedTile(tPlayer* p) override { return fAI.mChooseWantedTile(p); }
  void mRestartPlanner(tPlayer* p) override { fAI.mRestartPlanner(p); }
  bool mPlannerHasFourSameChows(tPlayer* p) override { return fAI.mPlannerHasFourSameChows(p); }
  void mCreatePlanners(tGame& game) override { fAI.mCreatePlanners(game); }
  void mDeletePlanners() override { fAI.mDeletePlanners(); }
  void mSetPlannerFreshHand(tPlayer* p) override { fAI.mSetPlannerFreshHand(p); }
  bool mIsPlannerFinished(tPlayer* p) override { return fAI.mIsPlannerFinished(p); }

  tScriptedTable& fBase;
  int32_t fHero;
  tAI fAI;
};

// The planning player's average placement (1 best, ties shared) over duplicate games.
double gAveragePlacement(int32_t ruleSet, int32_t skill, int32_t walls, int32_t hands) {
  double placements = 0;
  int32_t games = 0;
  for (int32_t wall = 0; wall < walls; ++wall) {
    for (int32_t hero = 0; hero < 4; ++hero) {
      tTurnDriver driver(ruleSet, 1000 + static_cast<uint32_t>(wall));
      tDuelPlayers players(driver.fTable, hero);
      driver.fGame->fAI = &players;
      players.mCreatePlanners(*driver.fGame);
      driver.fGame->fPlayers[static_cast<size_t>(hero)]->fKind = skill;
      for (int32_t h = 0; h < hands && driver.fGame->fState != tGame::kGameOver; ++h) {
        if (!driver.mPlayHand()) {
          ADD_FAILURE() << driver.fFault;
          break;
        }
        // The table's end of the hand: a fresh score record, linked and settled.
        auto* score = new tScore(*driver.fGame);
        driver.fGame->mLinkScore(score);
        score->mSettle();
        driver.mNextHand();
      }
      const int32_t mine = driver.fGame->fPlayers[static_cast<size_t>(hero)]->fScore;
      double place = 1;
      for (size_t i = 0; i < 4; ++i) {
        if (static_cast<int32_t>(i) == hero) continue;
        const int32_t other = driver.fGame->fPlayers[i]->fScore;
        place += other > mine ? 1.0 : other == mine ? 0.5 : 0.0;
      }
      placements += place;
      ++games;
      std::fprintf(stderr, "wall %d seat %d: place %.1f result %d scores %d %d %d %d frames %d\n", wall, hero, place,
                   driver.fGame->fHandResult, driver.fGame->fPlayers[0]->fScore, driver.fGame->fPlayers[1]->fScore,
                   driver.fGame->fPlayers[2]->fScore, driver.fGame->fPlayers[3]->fScore, driver.fFrames);
      driver.fGame->fAI = &driver.fTable;
    }
  }
  return placements / std::max(games, 1);
}

TEST(tPlannerMeasure, DISABLED_StrengthAgainstTheShantenBaseline) {
  gDebugQuiet = 1;
  // J8_STRENGTH="walls hands [rule set] [skill]" (the test's own knob): 10 walls of 4 hands, both
  // rule sets and every skill else.
  int32_t walls = 10, hands = 4, onlyRules = 0, onlySkill = 0;
  if (const char* size = std::getenv("J8_STRENGTH"))
    std::sscanf(size, "%d %d %d %d", &walls, &hands, &onlyRules, &onlySkill);
  for (const int32_t ruleSet : {kMJJapanese, kMJChinese}) {
    for (const int32_t skill : {3, 2, 1}) {
      if ((onlyRules != 0 && ruleSet != onlyRules) || (onlySkill != 0 && skill != onlySkill)) continue;
      const double place = gAveragePlacement(ruleSet, skill, walls, hands);
      std::printf("%s skill %d: average placement %.3f\n", ruleSet == kMJJapanese ? "Japanese" : "Chinese", skill,
                  place);
    }
  }
}

TEST(tPlannerMeasure, DISABLED_NeedAgainstTheDistanceToReady) {
  gDebugQuiet = 1;
  uint32_t state = 1;
  int32_t matches = 0, hands = 0;
  for (int32_t n = 0; n < 2000; ++n) {
    tTurnDriver driver(kMJJapanese, 5);
    tGame& game = *driver.fGame;
    tAI ai;
    game.fAI = &ai;
    tPlayer& player = *game.fPlayers[0];
    player.fHand->fConcealed.clear();
    auto& live = game.fWall->fLive;
    for (tPlayer* p : game.fPlayers) p->fHand->fConcealed.clear();
    std::vector<const tMJLogicTile*> tiles;
    for (int32_t i = 0; i < 14; ++i) {
      const size_t at = static_cast<size_t>(gRandomModulo(state, static_cast<int32_t>(live.size())));
      tMJLogicTile* tile = live[at];
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
      tile->fOwner = &player;
      player.fHand->mAddTile(tile);
      tiles.push_back(tile);
    }
    // Every needed kind has a copy outside the live wall: every other tile counts as seen.
    for (uint32_t serial = 0; serial < 136; ++serial) game.fWall->mGetTile(serial)->fState = tMJLogicTile::kInDeadWall;
    game.fState = tGame::kPlayerTurn;
    ai.mCreatePlanners(game);
    const tHandEval& planner = *ai.mFinishedPlanner(player);
    int32_t need = 1000;
    for (const int32_t index : {0, 1, 2, 3, 14}) {
      const tHandDesc* desc = planner.fDescs[static_cast<size_t>(index)].get();
      if (std::find(planner.fRanked.begin(), planner.fRanked.end(), desc) != planner.fRanked.end())
        need = std::min(need, desc->fNeed);
    }
    ++hands;
    if (need == gShanten(tiles, 0) + 1) ++matches;
    game.fAI = &driver.fTable;
  }
  std::printf("need = distance to ready + 1 in %d of %d hands (%.1f%%)\n", matches, hands, 100.0 * matches / hands);
}

}  // namespace
