// The hand planner: the slot catalogue, entering a hand, one complete hand per description, the
// ranking's threshold, need limit and exclusion, the wanted weights, and what the Chinese and
// Japanese computer players make of the results (the least kept tile, riichi, the plan claim).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tHandDescs.h"
#include "mahjong/engine/tests/tMJTestSupport.h"
#include "testsupport/tMJScoringTexts.h"
#include "testsupport/tMJTestTable.h"

namespace {

class tPlannerFakes : public tFakeMJServices {
 public:
  void mPostAction(const tMJAction& action) override { fPosted.push_back(action); }
  std::vector<tMJAction> fPosted;
};

class tHandEvalTest : public ::testing::Test {
 protected:
  // A table of the rules with player 1's tiles (a gBuildHand spec); every tile counts as seen, so
  // no arrangement is valued 0 for want of a copy outside the live wall.
  tPlayer& mTable(int32_t ruleSet, const std::string& hand, int32_t skill = 3, const std::string& discard = "") {
    static const std::map<std::string, tString> kShipped = gLoadShippedTexts();
    fFakes.fTexts = kShipped;
    fGame = gNewGame(ruleSet);
    gInstallFakes(*fGame, fFakes);
    gInstallComputerPlayers(*fGame, fAI);
    tMJTableSpec spec;
    spec.fSeats[1].fHand = hand;
    spec.fDiscard = discard;
    EXPECT_TRUE(gSetTable(*fGame, spec)) << hand;
    for (uint32_t serial = 0; serial < 136; ++serial) {
      tMJLogicTile* tile = fGame->fWall->mGetTile(serial);
      if (tile->fState == tMJLogicTile::kInLiveWall) tile->fState = tMJLogicTile::kInDeadWall;
    }
    fGame->fState = tGame::kPlayerTurn;
    tPlayer& player = *fGame->fPlayers[1];
    player.fKind = skill;
    fAI.mCreatePlanners(*fGame);
    return player;
  }
  tHandEval& mPlanned(tPlayer& player) {
    tHandEval& planner = *fAI.mPlannerOf(player);
    planner.mRestart();
    planner.mFinish();
    EXPECT_EQ(planner.fPhase, tHandEval::kDone);
    return planner;
  }
  const tHandDesc* mDesc(const tHandEval& planner, const std::string& name) {
    for (int32_t i = 0; i < planner.mDescCount(); ++i)
      if (planner.fDescs[static_cast<size_t>(i)]->fName == name) return planner.fDescs[static_cast<size_t>(i)].get();
    ADD_FAILURE() << "no description " << name;
    return nullptr;
  }

  tPlannerFakes fFakes;
  tAI fAI;
  std::unique_ptr<tGame> fGame;
};

TEST_F(tHandEvalTest, TheSlotCatalogueHasItsIndicesAndKeys) {
  tHandEval planner;
  planner.mBuildMeldSlots();
  int32_t pairs = 0, pungs = 0, chows = 0;
  for (uint32_t i = 0; i < kMeldSlotCount; ++i) {
    const tMeldSlot& slot = planner.fMeldSlots[i];
    EXPECT_EQ(slot.fIndex, static_cast<int32_t>(i));
    pairs += slot.fType == tMeldSlot::kPair;
    pungs += slot.fType == tMeldSlot::kPung;
    chows += slot.fType == tMeldSlot::kChow;
    EXPECT_EQ(slot.fTiles[3].fKey, slot.fType == tMeldSlot::kChow ? kMJNoKind : 200) << i;
  }
  EXPECT_EQ(pairs, 204);
  EXPECT_EQ(pungs, 136);
  EXPECT_EQ(chows, 84);
  struct tRow {
    uint32_t fSlot;
    int32_t fType, fKind, fNeeded;
    std::array<int32_t, 3> fKeys;
  };
  const tRow rows[] = {
      {0, tMeldSlot::kPair, 0, 2, {0, 1, 200}},
      {5, tMeldSlot::kPair, 0, 2, {2, 3, 200}},
      {6 * 4 + 2, tMeldSlot::kPair, 4, 2, {16, 19, 200}},
      {203, tMeldSlot::kPair, 33, 2, {134, 135, 200}},
      {204, tMeldSlot::kPung, 0, 3, {0, 1, 2}},
      {207, tMeldSlot::kPung, 0, 3, {1, 2, 3}},
      {312, tMeldSlot::kPung, kMJEast, 3, {108, 109, 110}},
      {328, tMeldSlot::kPung, kMJWhite, 3, {124, 125, 126}},
      {339, tMeldSlot::kPung, kMJRed, 3, {133, 134, 135}},
      {340, tMeldSlot::kChow, 0, 3, {0, 1, 2}},
      {343, tMeldSlot::kChow, 0, 3, {0, 1, 2}},
      {368, tMeldSlot::kChow, 9, 3, {9, 10, 11}},
      {423, tMeldSlot::kChow, 24, 3, {24, 25, 26}},
  };
  for (const tRow& row : rows) {
    const tMeldSlot& slot = planner.fMeldSlots[row.fSlot];
    EXPECT_EQ(slot.fType, row.fType) << row.fSlot;
    EXPECT_EQ(slot.fKind, row.fKind) << row.fSlot;
    EXPECT_EQ(slot.fNeeded, row.fNeeded) << row.fSlot;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(slot.fTiles[i].fKey, row.fKeys[i]) << row.fSlot << " place " << i;
  }
  EXPECT_EQ(tHandEval::mFirstChowSlotOf(18 + 6), 420u);
  EXPECT_EQ(tHandEval::mFindPairSlot(4, 19, 16), 26u);
  EXPECT_EQ(tHandEval::mFindPairSlot(4, 16, 16), kMeldSlotCount);
  EXPECT_EQ(tHandEval::mFindPungSlot(kMJRed, 135, 133, 134), 339u);
  EXPECT_EQ(tHandEval::mFindPungSlot(kMJRed, 132, 133, 0), kMeldSlotCount);
}

TEST_F(tHandEvalTest, EnteringTheHandPlacesEachTileInItsSlots) {
  tPlayer& player = mTable(kMJJapanese, "? 5k 9d N | +Wh Wh Wh | +1b 2b 3b | +1b 2b 3b");
  tHandEval& planner = *fAI.mPlannerOf(player);
  planner.mMapHandToSlots();
  std::vector<uint32_t> holding;
  const tMJLogicTile* five = player.fHand->fConcealed[0];
  ASSERT_EQ(five->fKind, 4);
  for (uint32_t i = 0; i < kMeldSlotCount; ++i)
    for (const tMeldSlot::tPlace& place : planner.fMeldSlots[i].fTiles)
      if (place.fTile == five) holding.push_back(i);
  // Three pair slots and three pung slots naming its serial, one chow slot each from 3, 4 and 5.
  const uint32_t s = five->fSerial;
  std::vector<uint32_t> expected;
  for (uint32_t i = 24; i < 30; ++i)
    if (planner.fMeldSlots[i].fTiles[0].fKey == static_cast<int32_t>(s) ||
        planner.fMeldSlots[i].fTiles[1].fKey == static_cast<int32_t>(s))
      expected.push_back(i);
  for (uint32_t i = 220; i < 224; ++i)
    for (size_t p = 0; p < 3; ++p)
      if (planner.fMeldSlots[i].fTiles[p].fKey == static_cast<int32_t>(s)) expected.push_back(i);
  for (const int32_t start : {2, 3, 4}) expected.push_back(tHandEval::mFirstChowSlotOf(start));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(holding, expected);
  // An exposed pung fills all four pung slots of its kind; identical chows take successive copies.
  for (uint32_t i = 328; i < 332; ++i) {
    EXPECT_TRUE(planner.fMeldSlots[i].fComplete) << i;
    EXPECT_EQ(planner.fMeldSlots[i].fHeld, 3) << i;
  }
  const uint32_t chow = tHandEval::mFirstChowSlotOf(9);
  EXPECT_TRUE(planner.fMeldSlots[chow].fComplete);
  EXPECT_TRUE(planner.fMeldSlots[chow + 1].fComplete);
  EXPECT_FALSE(planner.fMeldSlots[chow + 2].fComplete);
  EXPECT_EQ(planner.fKeepWeights[3].fTile, nullptr);
}

struct tCompleteCase {
  int32_t fRuleSet;
  const char* fDesc;
  const char* fHand;
};

TEST_F(tHandEvalTest, EveryDescriptionFindsNeedZeroInAHandItDescribes) {
  const tCompleteCase cases[] = {
      {kMJJapanese, "3 pungs, a chow, and a pair (FanPai)", "? Wh Wh Wh 2k 2k 2k 7d 7d 7d 3b 4b 5b 9k 9k"},
      {kMJJapanese, "2 pungs, 2 chows, and a pair (FanPai)", "? Gr Gr Gr 2k 2k 2k 7d 8d 9d 3b 4b 5b 9k 9k"},
      {kMJJapanese, "1 pung, 3 chows, and a pair (FanPai)", "? Rd Rd Rd 1k 2k 3k 7d 8d 9d 3b 4b 5b 9k 9k"},
      {kMJJapanese, "4 chows and a pair (PinHuu)", "? 1k 2k 3k 4k 5k 6k 7d 8d 9d 3b 4b 5b 9k 9k"},
      {kMJJapanese, "Clean Hand - Crak", "? 1k 2k 3k 4k 5k 6k 7k 7k 7k N N N Wh Wh"},
      {kMJJapanese, "Pure Hand - Bam", "? 1b 2b 3b 4b 5b 6b 7b 7b 7b 9b 9b 9b 8b 8b"},
      {kMJJapanese, "Chanta", "? 1k 2k 3k 7d 8d 9d 9b 9b 9b N N N Wh Wh"},
      {kMJJapanese, "Itsu - Crak", "? 1k 2k 3k 4k 5k 6k 7k 8k 9k 5d 5d 5d 2b 2b"},
      {kMJJapanese, "Dirty Pairs", "? 1k 1k 4k 4k 9k 9k 2d 2d 6b 6b N N Rd Rd"},
      {kMJJapanese, "Tanyao", "? 2k 3k 4k 5d 6d 7d 3b 3b 3b 6b 7b 8b 8k 8k"},
      {kMJJapanese, "Iipeeko", "? 2k 3k 4k 2k 3k 4k 7d 8d 9d 5b 5b 5b 9k 9k"},
      {kMJJapanese, "Sanshoku - 3, 4, 5", "? 3k 4k 5k 3b 4b 5b 3d 4d 5d E E E 9k 9k"},
      {kMJJapanese, "Sanshoku Dokou - 9", "? 9k 9k 9k 9b 9b 9b 9d 9d 9d 2k 3k 4k S S"},
      {kMJJapanese, "Toi-Toi", "? 2k 2k 2k 9d 9d 9d 5b 5b 5b N N N 1k 1k"},
      {kMJJapanese, "Sananko", "? 2k 2k 2k 9d 9d 9d 5b 5b 5b 3k 4k 5k 1k 1k"},
      {kMJJapanese, "Shousangen", "? Wh Wh Wh Gr Gr Gr Rd Rd 2k 3k 4k 6b 7b 8b"},
      {kMJChinese, "Pure Hand - Dot", "? 1d 1d 1d 2d 3d 4d 5d 6d 7d 8d 8d 8d 9d 9d"},
      {kMJChinese, "Toi-Toi", "? 2k 2k 2k 9d 9d 9d 5b 5b 5b N N N 1k 1k"},
      {kMJChinese, "Dirty Pairs", "? 1k 1k 4k 4k 9k 9k 2d 2d 6b 6b N N Rd Rd"},
  };
  for (const tCompleteCase& c : cases) {
    tPlayer& player = mTable(c.fRuleSet, c.fHand);
    tHandEval& planner = mPlanned(player);
    EXPECT_EQ(planner.mDescCount(), c.fRuleSet == kMJChinese ? 12 : 36);
    const tHandDesc* desc = mDesc(planner, c.fDesc);
    if (desc == nullptr) continue;
    EXPECT_EQ(desc->fNeed, 0) << c.fDesc;
    ASSERT_FALSE(desc->fConfigurations.empty()) << c.fDesc;
    EXPECT_EQ(desc->fConfigurations.front().fNeed, 0) << c.fDesc;
    // A complete hand keeps its tiles as they are (seven pairs included: no division by 0).
    for (tHandEval::tKeepRecord& record : planner.fKeepWeights) record.fWeight = 0.0;
    const_cast<tHandDesc*>(desc)->mApplyWeights();
    for (const tHandEval::tKeepRecord& record : planner.fKeepWeights) EXPECT_EQ(record.fWeight, 0.0) << c.fDesc;
  }
}

TEST_F(tHandEvalTest, DirtyPairsCountsPairsAndNeverAnOpenHand) {
  struct tRow {
    const char* fHand;
    int32_t fNeed;
    bool fRanked;
  };
  const tRow rows[] = {
      {"? 1k 1k 4k 4k 9k 9k 2d 3d 6b 7b N S Rd Wh", 14, true},  // three pairs, eight singles
      {"? 1k 1k 4k 4k 9k 9k 2d 2d 6b 7b N S Rd Wh", 3, true},   // four pairs, six singles
      {"? 1k 1k 4k 4k 9k 9k 2d 2d 6b 6b N | +E E E", 0, false},
  };
  for (const tRow& row : rows) {
    tPlayer& player = mTable(kMJJapanese, row.fHand);
    tHandEval& planner = mPlanned(player);
    const tHandDesc* pairs = mDesc(planner, "Dirty Pairs");
    const bool ranked = std::find(planner.fRanked.begin(), planner.fRanked.end(), pairs) != planner.fRanked.end();
    EXPECT_EQ(ranked, row.fRanked) << row.fHand;
    if (row.fRanked) {
      EXPECT_EQ(pairs->fNeed, row.fNeed) << row.fHand;
    }
  }
}

TEST_F(tHandEvalTest, RankingFollowsDownToTheThresholdAndTheNeedLimit) {
  tPlayer& player = mTable(kMJJapanese, "? 1k 2k 3k 4k 5k 6k 7k 8k 9k 2d 4d 6b 8b N");
  tHandEval& planner = mPlanned(player);
  // Synthetic rankings over the planner's descriptions: (index, need, value) best first.
  struct tEntry {
    int32_t fIndex, fNeed;
    double fValue;
  };
  struct tRow {
    const char* fWhat;
    std::vector<tEntry> fRanked;
    size_t fFollowed;
  };
  const int32_t tanyao = 15, chanta = 10, pinhu = 3, chicken = 0, clean = 4, toitoi = 33;
  const std::vector<tRow> rows = {
      // Best need 1: only entries needing one tile are followed.
      {"need limit 1", {{clean, 1, 4}, {chicken, 1, 1}, {toitoi, 2, 5}}, 2},
      // Best need 2: up to three.
      {"need limit 3", {{clean, 2, 4}, {chicken, 3, 1}, {toitoi, 4, 5}}, 2},
      // Desirability 16 sets the threshold 11: 14 - 3 + 0.5 is followed, 14 - 3 - 0.5 is not.
      {"threshold", {{clean, 2, 4}, {chicken, 3, 0.5}, {pinhu, 3, -0.5}, {toitoi, 2, 0}}, 2},
      // A low best entry still sets the threshold at 9 at least.
      {"threshold floor", {{chicken, 6, 1}, {pinhu, 6, 0.5}}, 1},
      {"five at most", {{chicken, 0, 1}, {1, 0, 1}, {2, 0, 1}, {pinhu, 0, 1}, {clean, 0, 1}, {toitoi, 0, 1}}, 5},
      // Tanyao and Chanta are never both followed: the later one is passed over.
      {"exclusion", {{tanyao, 1, 1}, {chanta, 1, 1}, {chicken, 1, 1}}, 2},
  };
  for (const tRow& row : rows) {
    planner.fRanked.clear();
    for (const tEntry& e : row.fRanked) {
      tHandDesc* desc = planner.fDescs[static_cast<size_t>(e.fIndex)].get();
      desc->fNeed = e.fNeed;
      desc->fValue = e.fValue;
      planner.fRanked.push_back(desc);
    }
    const std::vector<tHandDesc*> followed = planner.mFollowedDescs();
    EXPECT_EQ(followed.size(), row.fFollowed) << row.fWhat;
    if (std::string(row.fWhat) == "exclusion") {
      ASSERT_EQ(followed.size(), 2u);
      EXPECT_EQ(followed[1]->fDescIndex, chicken);
    }
  }
}

TEST_F(tHandEvalTest, WantedWeightsGoToValuePairsUnlessThePlanIsConcealed) {
  // Seat 1 is south; a pair of south winds and of red dragons is wanted, the pair of north is not.
  tPlayer& player = mTable(kMJJapanese, "? S S Rd Rd N N 2k 3k 4k 6d 7d 8d 5b 9b");
  tHandEval& planner = mPlanned(player);
  ASSERT_NE(planner.mBest(), nullptr);
  const bool open = !planner.mFollowedDescs().empty() && planner.mFollowedDescs().front()->fOpenAllowed;
  for (int32_t kind = 0; kind < 34; ++kind) {
    const bool wanted = open && (kind == kMJEast + player.mGetSeatIndex() || kind == kMJRed);
    EXPECT_EQ(planner.fWantedWeights[static_cast<size_t>(kind)], wanted ? 1.0 : 0.0) << kind;
  }
  // A concealed-only plan first (seven pairs on the way): no kind is wanted.
  tPlayer& pairs = mTable(kMJJapanese, "? S S Rd Rd N N 2k 2k 4d 4d 8b 8b 5b 9b");
  tHandEval& pairsPlan = mPlanned(pairs);
  ASSERT_FALSE(pairsPlan.mFollowedDescs().empty());
  EXPECT_EQ(pairsPlan.mFollowedDescs().front()->fOpenAllowed, 0);
  for (const double w : pairsPlan.fWantedWeights) EXPECT_EQ(w, 0.0);
}

TEST_F(tHandEvalTest, TheNeighbourTableAndTheLeastKeptBandServeBothPlayers) {
  struct tMask {
    uint32_t fMask;
    double fAdds;
  };
  const tMask masks[] = {{0x00, 0}, {0x07, 1}, {0x71, 1}, {0x02, 2}, {0x73, 2}, {0x04, 3},
                         {0x75, 3}, {0x06, 6}, {0x77, 6}, {0x01, 0}, {0x40, 0}, {0x41, 0}};
  for (const tMask& m : masks) EXPECT_EQ(tAI::mNeighbourScore(m.fMask), m.fAdds) << m.fMask;
  for (const int32_t ruleSet : {kMJChinese, kMJJapanese}) {
    tPlayer& player = mTable(ruleSet, "? 9d 4k 5k 6k 2b 2b Wh 1d 3d 7b");
    tHandEval& planner = mPlanned(player);
    const auto weigh = [&](const std::vector<double>& weights) {
      for (size_t i = 0; i < planner.fKeepWeights.size(); ++i)
        planner.fKeepWeights[i].fWeight = i < weights.size() ? weights[i] : 50.0;
    };
    const auto& tiles = player.fHand->fConcealed;
    const auto at = [&](const char* name) {
      for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i]->fKind == gKindNamed(name)) return i;
      return tiles.size();
    };
    std::vector<double> weights(tiles.size(), 50.0);
    // An isolated 9 of dots goes before a 5 of craks between its neighbours.
    weights[at("9d")] = weights[at("5k")] = 1.0;
    weigh(weights);
    EXPECT_EQ(fAI.mPickLeastKept(player, planner, kMJNoKind)->fKind, gKindNamed("9d")) << ruleSet;
    // The band below zero: -2.0 and -2.3 are candidates, -1.9 is not.
    weights.assign(tiles.size(), 50.0);
    weights[at("5k")] = -2.0;
    weights[at("Wh")] = -1.9;
    weights[at("2b")] = -2.3;
    weigh(weights);
    const tMJLogicTile* chosen = fAI.mPickLeastKept(player, planner, kMJNoKind);
    // The pair's 2 of bams scores 5, the 5 of craks 6: the pair tile leaves first.
    EXPECT_EQ(chosen->fKind, gKindNamed("2b")) << ruleSet;
    // A skipped kind (the kuikae kind) is never the answer.
    EXPECT_NE(fAI.mPickLeastKept(player, planner, gKindNamed("2b"))->fKind, gKindNamed("2b")) << ruleSet;
    // Without keep records: nothing.
    for (tHandEval::tKeepRecord& record : planner.fKeepWeights) record.fTile = nullptr;
    EXPECT_EQ(fAI.mPickLeastKept(player, planner, kMJNoKind), nullptr);
  }
}

TEST_F(tHandEvalTest, ThePlanClaimsWhatRaisesTheDoublesAndHoldsTwoOnADealerStreak) {
  struct tRow {
    int32_t fStreak;
    int32_t fPosted;  // the claim code, 0 for no plan answer
  };
  for (const tRow row : {tRow{0, tMJAction::kPung}, tRow{5, 0}}) {
    // The plan: a red pung, a pung of 2s, two chows and a pair. Pung on the red dragon keeps one
    // double (the dragons for the self-drawn hand), which is enough alone but not on a streak.
    tPlayer& player = mTable(kMJJapanese, "? Rd Rd 2k 2k 2k 6d 7d 8d 3b 4b 5b 9k 9k", 3, "Rd");
    fGame->fDealerStreak = row.fStreak;
    fFakes.fPosted.clear();
    const bool answered = fAI.mConsiderClaimByPlan(player);
    EXPECT_EQ(answered, row.fPosted != 0) << row.fStreak;
    if (row.fPosted != 0) {
      ASSERT_EQ(fFakes.fPosted.size(), 1u);
      EXPECT_EQ(fFakes.fPosted[0].fClaimCode, row.fPosted);
    }
  }
  // An exhausted wall always passes.
  tPlayer& player = mTable(kMJJapanese, "? Rd Rd 2k 3k 4k 6d 7d 8d 3b 4b 5b 9k 9k", 3, "Rd");
  while (!fGame->fWall->mIsExhausted()) fGame->fWall->fLive.pop_back();
  fFakes.fPosted.clear();
  EXPECT_TRUE(fAI.mConsiderClaimByPlan(player));
  ASSERT_EQ(fFakes.fPosted.size(), 1u);
  EXPECT_EQ(fFakes.fPosted[0].fClaimCode, tMJAction::kPass);
}

TEST_F(tHandEvalTest, RiichiWaitsForTheWallUnlessTheHandIsWorthIt) {
  struct tRow {
    const char* fWhat;
    int32_t fLeft;       // tiles left to draw
    int32_t fDora;       // dora counted on the north wind, the tile that makes the hand ready
    int32_t fOtherDora;  // dora on the 1 and the 2 of craks
    bool fRiichi;
  };
  const tRow rows[] = {
      {"a one-double plan, a full wall", 61, 0, 0, false},
      {"a one-double plan, the wall low", 40, 0, 0, true},
      // Two dora in hand start the running best at 2: riichi at once.
      {"two dora", 100, 0, 1, true},
      // The discard's own dora outweigh the plan: v is negative and never beats the best.
      {"a discard of many dora", 61, 5, 0, false},
  };
  for (const tRow& row : rows) {
    tPlayer& player = mTable(kMJJapanese, "? 1k 2k 3k 5k 6k 7k 3d 3d 4d 5b 6b 7b Rd N");
    tHand& hand = *player.fHand;
    hand.fTenpai = 1;
    hand.fWaitTable.insert(tMJWaitEntry{0, {kMJNorth}, {}, {kMJRed}});
    for (tMJLogicTile* tile : hand.fConcealed) {
      if (tile->fKind == kMJNorth) tile->fDoraCount = row.fDora;
      if (tile->fKind == 0 || tile->fKind == 1) tile->fDoraCount = row.fOtherDora;
    }
    auto& live = fGame->fWall->fLive;
    while (fGame->fWall->mGetTilesLeft() > row.fLeft && !live.empty()) live.pop_back();
    ASSERT_LE(fGame->fWall->mGetTilesLeft(), row.fLeft) << row.fWhat;
    gRandomSeed = 7;
    fAI.mChooseDiscardJapanese(player);
    EXPECT_EQ(fAI.mRiichiDiscard() != nullptr, row.fRiichi) << row.fWhat;
    if (row.fRiichi) {
      EXPECT_EQ(fAI.mRiichiDiscard()->fKind, kMJNorth) << row.fWhat;
    }
  }
}

TEST_F(tHandEvalTest, SkillLimitsTheDescriptionsWorthPlanning) {
  for (const int32_t skill : {1, 2, 3}) {
    tPlayer& player = mTable(kMJJapanese, "? 1b 2b 3b 4b 5b 6b 7b 7b 7b 9b 9b 9b 8b 8b", skill);
    tHandEval& planner = mPlanned(player);
    for (const tHandDesc* desc : planner.fRanked) {
      EXPECT_LE(desc->fValue, skill == 1 ? 2.0 : skill == 2 ? 5.0 : 8.0) << desc->fName;
    }
    const bool pure = std::find(planner.fRanked.begin(), planner.fRanked.end(), mDesc(planner, "Pure Hand - Bam")) !=
                      planner.fRanked.end();
    EXPECT_EQ(pure, skill == 3) << skill;
  }
}

}  // namespace

namespace {

// A clock that moves a tenth of a millisecond each time it is read, as a slow machine would.
class tTickingFakes : public tPlannerFakes {
 public:
  double mGetClockTime() override { return fNow += 100.0; }
  double fNow = 0;
};

// A table of the rules at a hand's start whose four seats hold the hands, its planners made and
// none forced; none when the hands do not fit the wall.
std::unique_ptr<tGame> gPlanningTable(tTickingFakes& fakes, tAI& ai, int32_t ruleSet,
                                      const std::array<const char*, 4>& hands) {
  static const std::map<std::string, tString> kShipped = gLoadShippedTexts();
  fakes.fTexts = kShipped;
  std::unique_ptr<tGame> game = gNewGame(ruleSet);
  gInstallFakes(*game, fakes);
  gInstallComputerPlayers(*game, ai);
  tMJTableSpec spec;
  for (size_t seat = 0; seat < 4; ++seat) spec.fSeats[seat].fHand = hands[seat];
  if (!gSetTable(*game, spec)) return nullptr;
  game->fState = tGame::kClaimWindow;
  ai.mCreatePlanners(*game);
  for (tPlayer* p : game->fPlayers) ai.mPlannerOf(*p)->fForce = 0;
  return game;
}

}  // namespace

// Four planners at a hand's start share one slice a frame: the frame's planning stays near one
// slice, the planner the deadline cut goes first in the next frame, and all finish.
TEST(tPlannerSlices, FourPlannersShareOneSliceAFrameAndAllFinish) {
  tTickingFakes fakes;
  tAI ai;
  std::unique_ptr<tGame> game =
      gPlanningTable(fakes, ai, kMJJapanese,
                     {"? 1k 2k 3k 4k 5k 6k 7k 8k 9k 1d 2d 3d 4d 5d", "? 1b 3b 5b 7b 9b 1d 3d 5d 7d 9d E W S",
                      "? 2k 2k 4k 4k 6k 6k 8k 8k 2b 2b 4b 4b 6b", "? 1k 9k 1d 9d 1b 9b E S W N Wh Gr Rd"});
  ASSERT_NE(game, nullptr);
  int32_t frames = 0;
  double longest = 0;
  const auto allDone = [&] {
    for (tPlayer* p : game->fPlayers)
      if (ai.mPlannerOf(*p)->fPhase != tHandEval::kDone) return false;
    return true;
  };
  while (!allDone() && frames < 10000) {
    const double before = fakes.fNow;
    ai.mStepPlanners(*game);
    longest = std::max(longest, fakes.fNow - before);
    ++frames;
  }
  EXPECT_TRUE(allDone());
  EXPECT_GT(frames, 1);
  // One slice and the step that crossed it, never four slices.
  EXPECT_LT(longest, 2 * kPlannerSlice);
}

namespace {

// Everything a planning leaves for the computer player, written out to compare two plannings.
std::string gPlanOf(const tHandEval& planner) {
  std::ostringstream out;
  for (const tHandDesc* desc : planner.fRanked)
    out << desc->fName << " need " << desc->fNeed << " best " << desc->fBestNeed << "\n";
  for (int32_t i = 0; i < planner.mDescCount(); ++i) {
    const tHandDesc& desc = *planner.fDescs[static_cast<size_t>(i)];
    out << desc.fName << ":";
    for (const tHandConfiguration& c : desc.fConfigurations) {
      out << " [" << c.fNeed << " " << c.fOpenUsed << " " << c.fValue;
      for (const uint32_t s : c.fSlots) out << " " << s;
      out << "]";
    }
    out << " best " << desc.fBestConfiguration.fNeed;
    for (const uint32_t s : desc.fBestConfiguration.fSlots) out << " " << s;
    out << " hits " << desc.fTimeLimitHits << " " << desc.fConfigCapHits << "\n";
  }
  for (const tHandEval::tKeepRecord& record : planner.fKeepWeights)
    out << (record.fTile != nullptr ? static_cast<int32_t>(record.fTile->fSerial) : -1) << "=" << record.fWeight << " ";
  for (const double w : planner.fWantedWeights) out << w << " ";
  return out.str();
}

}  // namespace

// A description search the slice's deadline stops comes back in the next frame where it stopped:
// planned in slices on a clock that runs a millisecond a reading, every seat's plan is the plan
// made in one go, and searches were stopped and resumed on the way.
TEST(tPlannerSlices, ASearchStoppedByTheSliceResumesToTheSamePlan) {
  const std::array<const char*, 4> kHands = {
      "? 1k 2k 3k 4k 5k 6k 7k 8k 9k 1d 2d 3d 4d 5d", "? 1b 1b 2b 3b 3b 4b 5d 5d 6d 7d 7d S S",
      "? 2k 2k 4k 4k 6k 6k 8k 8k 2b 2b 4b 4b 6b", "? 3k 3k 5k 7b 7b 8b 9b 9b 7d 8d 9d Wh Wh"};
  for (const int32_t ruleSet : {kMJJapanese, kMJChinese}) {
    SCOPED_TRACE(ruleSet);
    std::array<std::string, 4> plans;
    int32_t stops = 0;
    for (const bool sliced : {false, true}) {
      tTickingFakes fakes;
      tAI ai;
      std::unique_ptr<tGame> game = gPlanningTable(fakes, ai, ruleSet, kHands);
      ASSERT_NE(game, nullptr);
      // Only the slice may stop a search here, never its own time limit.
      for (tPlayer* p : game->fPlayers) {
        tHandEval& planner = *ai.mPlannerOf(*p);
        for (int32_t i = 0; i < planner.mDescCount(); ++i)
          planner.fDescs[static_cast<size_t>(i)]->fTimeLimit = kNoDeadline;
      }
      for (size_t seat = 0; seat < 4; ++seat) {
        tHandEval& planner = *ai.mPlannerOf(*game->fPlayers[seat]);
        if (!sliced) {
          planner.mFinish();
          plans[seat] = gPlanOf(planner);
          continue;
        }
        for (int32_t frame = 0; frame < 100000 && planner.fPhase != tHandEval::kDone; ++frame) {
          fakes.fNow += 1000.0;
          planner.mStep(fakes.fNow + 10 * 1000.0);
          for (int32_t i = 0; i < planner.mDescCount(); ++i)
            stops += planner.fDescs[static_cast<size_t>(i)]->mIsSuspended();
        }
        ASSERT_EQ(planner.fPhase, tHandEval::kDone) << seat;
        EXPECT_EQ(gPlanOf(planner), plans[seat]) << "seat " << seat;
      }
    }
    EXPECT_GT(stops, 4);
  }
}
