// The computer player's decisions on tables set by name (testsupport/tMJTestTable.h): the discard
// narrowing per skill, the turn, the claim tables (by seeded rates), the chow potential, the joker
// values, the set choice and the joker exchange; every action is checked as it is posted.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tests/tMJTestSupport.h"
#include "testsupport/tMJTestTable.h"

namespace {

// The fakes, also recording what the computer player posts.
class tAIFakes : public tFakeMJServices {
 public:
  bool mIsLocalPlayer(int32_t seat) override { return seat != fRemoteSeat; }
  void mPostAction(const tMJAction& action) override { fPosted.push_back(action); }
  void mSetActionSent() override { ++fActionsSent; }
  std::vector<tMJAction> fPosted;
  int32_t fActionsSent = 0;
  int32_t fRemoteSeat = -1;
};

class tAITest : public ::testing::Test {
 protected:
  // A game of the rules with the table set; player 1 the computer player asked, of the skill.
  tPlayer& mTable(int32_t ruleSet, int32_t skill, const tMJTableSpec& spec,
                  const std::function<void(tGame&)>& options = {}) {
    fGame = gNewGame(ruleSet);
    if (options) options(*fGame);
    gInstallFakes(*fGame, fFakes);
    gInstallComputerPlayers(*fGame, fAI);
    fFakes.fPosted.clear();
    fFakes.fActionsSent = 0;
    EXPECT_TRUE(gSetTable(*fGame, spec));
    tPlayer& player = *fGame->fPlayers[1];
    player.fKind = skill;
    return player;
  }
  std::string mName(int32_t serial) { return gNames(std::vector<tMJLogicTile*>{fGame->fWall->mGetTile(serial)}); }
  // How often the decision claims, over n tries with the seed.
  template <class tDecide>
  double mRate(tDecide decide, int32_t n = 400) {
    gRandomSeed = 4242;
    int32_t claims = 0;
    for (int32_t i = 0; i < n; ++i) claims += decide() ? 1 : 0;
    return static_cast<double>(claims) / n;
  }
  // The type of the one action the turn posts; -1 when it posts another number of them.
  int32_t mTurn(tPlayer& player) {
    fFakes.fPosted.clear();
    fAI.mTakeTurn(player);
    return fFakes.fPosted.size() == 1 ? fFakes.fPosted[0].fType : -1;
  }
  std::vector<tTileSet> mSets(tPlayer& player, int32_t mode) {
    tHand copy(*player.fHand);
    copy.mAddTile(fGame->fCurrentDiscard);
    std::vector<tTileSet> sets;
    copy.mFindMelds(fGame->fCurrentDiscard, mode, sets);
    return sets;
  }

  tAIFakes fFakes;
  tAI fAI;
  std::unique_ptr<tGame> fGame;
};

struct tDiscardCase {
  const char* fWhat;
  int32_t fRuleSet;
  int32_t fSkill;
  const char* fHand;           // player 1's
  const char* fOthersShown;    // player 2's discards
  const char* fNextHolds;      // player 2's concealed tiles
  const char* fThirdDiscards;  // player 3's discards
  int32_t fWallLeft;
  const char* fExpected;
};

const char* const kPlainHand = "? 1k 1k 1k 2b 2b 2b 3d 3d 3d E E 9k N Wh";

const tDiscardCase kDiscardCases[] = {
    {"Easy takes the first candidate", kMJChinese, 1, kPlainHand, "Wh", "", "", -1, "9k"},
    {"Medium takes a tile shown", kMJChinese, 2, kPlainHand, "Wh", "? Wh Wh", "", -1, "Wh"},
    {"Hard fears the next player's pung", kMJChinese, 3, kPlainHand, "Wh", "? Wh Wh", "", -1, "9k"},
    {"Hard takes a tile shown nobody can use", kMJChinese, 3, kPlainHand, "Wh", "? 5d 7d", "", -1, "Wh"},
    {"Medium, late: a safe tile among all", kMJChinese, 2, kPlainHand, "", "", "1k", 20, "1k"},
    {"Easy, late: no defence", kMJChinese, 1, kPlainHand, "", "", "1k", 20, "9k"},
    {"Medium prefers a simple", kMJChinese, 2, "? 1k 1k 1k 2b 2b 2b 3d 3d 3d E E N 5k Wh", "", "", "", -1, "5k"},
    {"Easy keeps hand order", kMJChinese, 1, "? 1k 1k 1k 2b 2b 2b 3d 3d 3d E E N 5k Wh", "", "", "", -1, "5k"},
    {"two tiles left, one a joker: the joker", kMJWestern, 2, "? 1k 1k 1k 2b 2b 2b 3d 3d 3d 5d 6d 7d J N", "", "", "",
     -1, "J"},
};

TEST_F(tAITest, DiscardNarrowingPerSkill) {
  for (const tDiscardCase& c : kDiscardCases) {
    SCOPED_TRACE(c.fWhat);
    tMJTableSpec spec;
    spec.fSeats[1].fHand = c.fHand;
    spec.fSeats[2].fDiscards = c.fOthersShown;
    spec.fSeats[2].fHand = c.fNextHolds;
    spec.fSeats[3].fDiscards = c.fThirdDiscards;
    spec.fWallLeft = c.fWallLeft;
    gRandomSeed = 7;
    tPlayer& player = mTable(c.fRuleSet, c.fSkill, spec, [](tGame& game) {
      if (game.mGetRuleSet() == kMJWestern) static_cast<tWesternGame&>(game).fRules.MJSpecialHandsUsage = 2;
    });
    fGame->fState = tGame::kPlayerTurn;
    for (tMJLogicTile* tile : player.fHand->fConcealed) tile->fFaceUp = 0;
    fAI.mTakeTurn(player);
    ASSERT_EQ(fFakes.fPosted.size(), 1u);
    const tMJAction& posted = fFakes.fPosted.front();
    EXPECT_EQ(posted.fType, tMJAction::kDiscard);
    EXPECT_EQ(posted.fSeat, player.fSeat);
    EXPECT_EQ(mName(posted.fTileSerial), c.fExpected);
    EXPECT_EQ(fFakes.fActionsSent, 1);
    EXPECT_EQ(fGame->fRequestedState, tGame::kLimbo);
    EXPECT_EQ(fGame->fLimboState, tGame::kPlayerTurn);
    // The choice works on copies: the hand and its tiles are as they were.
    EXPECT_EQ(player.fHand->mGetConcealedCount(), 14);
    for (const tMJLogicTile* tile : player.fHand->fConcealed) EXPECT_EQ(tile->fFaceUp, 0);
  }
}

TEST_F(tAITest, GroupingSetsAsideWhatTheChoiceKeeps) {
  tMJTableSpec spec;
  spec.fSeats[1].fHand = "? 1k 1k 1k 4b 5b 6b 2k J 4k N E S Wh Rd";
  tPlayer& player =
      mTable(kMJWestern, 2, spec, [](tGame& game) { static_cast<tWesternGame&>(game).fRules.MJSpecialHandsUsage = 2; });
  const auto aside = [&](bool pairsMode) {
    tHand copy(*player.fHand);
    fAI.mGroupHandTiles(copy, pairsMode);
    std::string sets;
    for (const tTileSet& set : copy.fSets) sets += gNames(set.fTiles) + "|";
    return sets;
  };
  // A chow with a joker is never set aside; in pairs mode only the pungs are.
  EXPECT_EQ(aside(false), "1k 1k 1k|4b 5b 6b|");
  EXPECT_EQ(aside(true), "1k 1k 1k|");
  // A pung with a joker is (and a pair after it).
  tMJTableSpec joker;
  joker.fSeats[1].fHand = "? 7d 7d J 2k 5b N N E";
  tPlayer& held = mTable(kMJWestern, 2, joker,
                         [](tGame& game) { static_cast<tWesternGame&>(game).fRules.MJSpecialHandsUsage = 2; });
  tHand grouped(*held.fHand);
  fAI.mGroupHandTiles(grouped, false);
  std::string sets;
  for (const tTileSet& set : grouped.fSets) sets += gNames(set.fTiles) + "|";
  EXPECT_EQ(sets, "7d 7d J|N N|");
  // Five pairs where pairs hands count: nothing is set aside.
  tMJTableSpec pairs;
  pairs.fSeats[1].fHand = "? 1k 1k 3b 3b 5d 5d 7k 7k E E 2b 4b 6d";
  tPlayer& paired = mTable(kMJChinese, 2, pairs);
  tHand copy(*paired.fHand);
  fAI.mGroupHandTiles(copy, false);
  EXPECT_TRUE(copy.fSets.empty());
  EXPECT_EQ(fAI.mCountConcealedPairs(copy), 5u);
}

TEST_F(tAITest, TileValuesAndChowPotential) {
  tMJTableSpec spec;
  spec.fSeats[1].fHand = "? 5k 5k 1b 2b 7d 9d 3k 4k E";
  spec.fSeats[0].fDiscards = "5k 3b";
  spec.fSeats[2].fDiscards = "8d";
  spec.fSeats[3].fHand = "+3b 3b 3b";
  tPlayer& player = mTable(kMJChinese, 2, spec);
  // 3 bamboo: one player shows one (4 - 1) and one shows a pung (4 - 3).
  EXPECT_EQ(fAI.mRateSeenCopies(player, 9 + 2), 4);
  EXPECT_EQ(fAI.mRateSeenCopies(player, kMJNorth), 0);
  // Both tiles of a pair gain the same rating.
  tMJLogicTile& five1 = *player.fHand->fConcealed[2];
  tMJLogicTile& five2 = *player.fHand->fConcealed[3];
  ASSERT_EQ(five1.fKind, 4);
  five1.fKeepValue = five2.fKeepValue = 0;
  EXPECT_TRUE(fAI.mValuePairedTile(player, five1));
  EXPECT_TRUE(fAI.mValuePairedTile(player, five2));
  EXPECT_EQ(five1.fKeepValue, 3);
  EXPECT_EQ(five2.fKeepValue, 3);
  struct tChow {
    const char* fTile;
    bool fAdds;
    int32_t fValue;
  };
  // 1b with 2b: adds 3b's rating; 2b with 1b: 3b; 7d (no 6d, 5d, 9d is k+2): adds 8d; 9d with 7d
  // (k-2): adds 8d; an honour adds nothing.
  const tChow rows[] = {{"1b", true, 4}, {"2b", true, 4}, {"7d", true, 3}, {"9d", true, 3}, {"E", false, 0}};
  for (const tChow& row : rows) {
    SCOPED_TRACE(row.fTile);
    tMJLogicTile* tile = nullptr;
    for (tMJLogicTile* held : player.fHand->fConcealed)
      if (held->fKind == gKindNamed(row.fTile)) tile = held;
    ASSERT_NE(tile, nullptr);
    tile->fKeepValue = 0;
    EXPECT_EQ(fAI.mAddChowPotential(player, *tile), row.fAdds);
    EXPECT_EQ(tile->fKeepValue, row.fValue);
  }
}

TEST_F(tAITest, TurnWinsKongsAndTheRiichiDiscard) {
  tMJTableSpec spec;
  spec.fSeats[1].fHand = "? 5k 5k 5k 5k* 2b 3b 4b 7d 8d 9d N N Wh | ? E";
  EXPECT_EQ(mTurn(mTable(kMJChinese, 2, spec)), tMJAction::kKong);
  EXPECT_EQ(fGame->fRequestedState, tGame::kLimbo);
  // No kong once the wall is exhausted.
  spec.fWallLeft = 10;
  EXPECT_EQ(mTurn(mTable(kMJChinese, 2, spec)), tMJAction::kDiscard);
  // A tile for a shown pung.
  tMJTableSpec added;
  added.fSeats[1].fHand = "+6d 6d 6d | ? 2b 3b 4b 7k 8k 9k N N Wh 6d";
  EXPECT_EQ(mTurn(mTable(kMJWestern, 2, added)), tMJAction::kKong);

  // A win drawn, and the furiten win on a claimed tile that is not declared.
  tPlayer& winner = mTable(kMJJapanese, 2, spec);
  winner.fCanWin = 1;
  EXPECT_EQ(mTurn(winner), tMJAction::kWin);
  tPlayer& furiten = mTable(kMJJapanese, 2, spec);
  furiten.fCanWin = 1;
  furiten.fPassedWin = 1;
  furiten.fHand->mGetLatestTile()->fClaimer = &furiten;
  EXPECT_EQ(mTurn(furiten), tMJAction::kDiscard);

  // In riichi the drawn tile goes.
  tMJTableSpec riichi;
  riichi.fSeats[1].fHand = "? 1k 2k 3k 2b 3b 4b 7d 8d 9d N N Wh Wh | ? S";
  tPlayer& reached = mTable(kMJJapanese, 2, riichi);
  reached.fJapaneseDiscards = reached.fRiichiMark + 1;
  reached.fHand->fLastDrawn = reached.fHand->mGetLatestTile();
  EXPECT_EQ(mTurn(reached), tMJAction::kDiscard);
  EXPECT_EQ(mName(fFakes.fPosted[0].fTileSerial), "S");
}

TEST_F(tAITest, EveryPostNamesASeatOfThisMachine) {
  tMJTableSpec spec;
  spec.fSeats[1].fHand = kPlainHand;
  tPlayer& player = mTable(kMJChinese, 2, spec);
  fFakes.fRemoteSeat = player.fSeat;
  EXPECT_THROW(fAI.mTakeTurn(player), tAssertFailure);
  EXPECT_TRUE(fFakes.fPosted.empty());
  fFakes.fRemoteSeat = -1;
}

struct tClaimCase {
  const char* fWhat;
  int32_t fRuleSet;
  int32_t fUsage;  // Western only
  const char* fHand;
  const char* fDiscard;
  int32_t fDiscarder;
  int32_t fMode;  // kong, pung or chow decision
  double fRate;   // -1: the wall fraction f
};

const tClaimCase kClaimCases[] = {
    // Kongs (Medium): b = 1 - j / 3.
    {"kong of a simple", kMJChinese, 1, "? 5k 5k 5k 1b 2b", "5k*", 0, tHand::kFindKongs, 0.85},
    {"kong of a terminal", kMJChinese, 1, "? 9b 9b 9b 1k 2k", "9b", 0, tHand::kFindKongs, 0.88},
    {"kong of the seat wind", kMJChinese, 1, "? S S S 1k 2k", "S", 0, tHand::kFindKongs, 1},
    {"kong of a dragon", kMJChinese, 1, "? Rd Rd Rd 1k 2k", "Rd", 0, tHand::kFindKongs, 1},
    {"kong of three jokers and a simple", kMJWestern, 3, "? J J J 1k 2k", "5k", 0, tHand::kFindKongs, 0},
    {"kong of a simple, simples barred", kMJWestern, 3, "? 5k 5k 5k 1b 2b", "5k*", 0, tHand::kFindKongs, 0},
    {"kong of a terminal, usage 3", kMJWestern, 3, "? 1d 1d 1d 1b 2b", "1d", 0, tHand::kFindKongs, 0.88},
    {"kong of a wind, usage 3", kMJWestern, 3, "? W W W 1b 2b", "W", 0, tHand::kFindKongs, 1},
    // Pungs (Medium): b = 1 - j / 2.
    {"pung of a simple", kMJChinese, 1, "? 5k 5k 1b 2b", "5k", 0, tHand::kFindPungs, 0.9},
    {"pung of a simple with a joker", kMJWestern, 1, "? 5k J 1b 2b", "5k", 0, tHand::kFindPungs, 0},
    {"pung of a terminal", kMJChinese, 1, "? 9b 9b 1k 2k", "9b", 0, tHand::kFindPungs, 0.95},
    {"pung of the round wind", kMJChinese, 1, "? E E 1k 2k", "E", 0, tHand::kFindPungs, 1},
    {"pung of a wind with a joker", kMJWestern, 1, "? W J 1k 2k", "W", 0, tHand::kFindPungs, 0.5},
    {"pung of a dragon, usage 3", kMJWestern, 3, "? Gr Gr 1k 2k", "Gr", 0, tHand::kFindPungs, -1},
    {"pung under the Japanese rules without a plan", kMJJapanese, 1, "? 5k 5k 1b 2b", "5k", 0, tHand::kFindPungs, 0},
    // Chows (Medium): only the next player, never holding the kind.
    {"chow of the next player", kMJChinese, 1, "? 6k 7k 1b 2d", "5k", 0, tHand::kFindChows, 0.6},
    {"chow of a player not next", kMJChinese, 1, "? 6k 7k 1b 2d", "5k", 2, tHand::kFindChows, 0},
    {"chow holding the kind", kMJChinese, 1, "? 5k 6k 7k 1b", "5k", 0, tHand::kFindChows, 0},
    {"chow with simples barred", kMJWestern, 3, "? 6k 7k 1b 2d", "5k", 0, tHand::kFindChows, 0},
};

TEST_F(tAITest, ClaimTablesBySeededRates) {
  for (const tClaimCase& c : kClaimCases) {
    SCOPED_TRACE(c.fWhat);
    tMJTableSpec spec;
    spec.fSeats[1].fHand = c.fHand;
    spec.fDiscard = c.fDiscard;
    spec.fDiscarder = c.fDiscarder;
    spec.fWallLeft = 60;
    tPlayer& player = mTable(c.fRuleSet, 2, spec, [&c](tGame& game) {
      if (game.mGetRuleSet() == kMJWestern) static_cast<tWesternGame&>(game).fRules.MJSpecialHandsUsage = c.fUsage;
    });
    const std::vector<tTileSet> sets = mSets(player, c.fMode);
    ASSERT_FALSE(sets.empty());
    const double rate = mRate([&] {
      switch (c.fMode) {
        case tHand::kFindKongs: return fAI.mDecideKongClaim(player, sets);
        case tHand::kFindPungs: return fAI.mDecidePungClaim(player, sets);
        default: return fAI.mDecideChowClaim(player, sets);
      }
    });
    const double expected =
        c.fRate >= 0 ? c.fRate : static_cast<double>(fGame->fWall->mGetTilesLeft()) / fGame->fWall->mGetTileCount();
    EXPECT_NEAR(rate, expected, 0.06);
    for (const tMJAction& posted : fFakes.fPosted) {
      EXPECT_EQ(posted.fType, tMJAction::kClaim);
      EXPECT_EQ(posted.fSeat, player.fSeat);
    }
  }
}

TEST_F(tAITest, ClaimWindowAnswersOnceAndInOrder) {
  struct tRow {
    const char* fWhat;
    int32_t fRuleSet;
    const char* fHand;
    const char* fDiscard;
    std::function<void(tPlayer&)> fSetUp;
    int32_t fCode;
  };
  const tRow rows[] = {
      {"a joker is never claimed", kMJWestern, "? J J 1k 2k", "J", {}, tMJAction::kPass},
      {"a win first", kMJChinese, "? 5k 5k 1b 2b", "5k", [](tPlayer& p) { p.fCanWin = 1; }, tMJAction::kWinClaim},
      {"no furiten win", kMJJapanese, "? 5k 5k 1b 2b", "5k",
       [](tPlayer& p) {
         p.fCanWin = 1;
         p.fPassedWin = 1;
       },
       tMJAction::kPass},
      {"riichi passes", kMJJapanese, "? 5k 5k 1b 2b", "5k", [](tPlayer& p) { p.fJapaneseDiscards = p.fRiichiMark + 1; },
       tMJAction::kPass},
      {"five pairs pass", kMJChinese, "? 5k 5k 1b 1b 3d 3d 7b 7b N", "N", {}, tMJAction::kPass},
      {"a refused kong is no pung either", kMJWestern, "? J J J 1k 3d", "5k", {}, tMJAction::kPass},
      {"a dragon pung", kMJChinese, "? Rd Rd 1k 3d", "Rd", {}, tMJAction::kPung},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fWhat);
    tMJTableSpec spec;
    spec.fSeats[1].fHand = row.fHand;
    spec.fDiscard = row.fDiscard;
    spec.fDiscarder = 2;  // nobody chows
    gRandomSeed = 99;
    tPlayer& player = mTable(row.fRuleSet, 2, spec, [](tGame& game) {
      if (game.mGetRuleSet() == kMJWestern) static_cast<tWesternGame&>(game).fRules.MJSpecialHandsUsage = 3;
    });
    if (row.fSetUp) row.fSetUp(player);
    fAI.mConsiderClaim(player);
    ASSERT_EQ(fFakes.fPosted.size(), 1u);
    EXPECT_EQ(fFakes.fPosted[0].fType, tMJAction::kClaim);
    EXPECT_EQ(fFakes.fPosted[0].fClaimCode, row.fCode);
  }
  // Western with jokers: a kong that needs a joker is not weighed; the pung is.
  tMJTableSpec spec;
  spec.fSeats[1].fHand = "? 5k 5k J 1b 3d";
  spec.fDiscard = "5k";
  spec.fDiscarder = 2;
  tPlayer& player = mTable(kMJWestern, 2, spec);
  EXPECT_FALSE(fAI.mMayClaimKong(player, mSets(player, tHand::kFindKongs)));
}

TEST_F(tAITest, JokerValuesOfAChow) {
  struct tRow {
    const char* fTiles;
    const char* fStands;  // what the jokers stand for, in set order
  };
  const tRow rows[] = {
      {"1k J J", "2k 3k"}, {"5b J J", "4b 6b"}, {"8d J J", "7d 9d"}, {"9k J J", "7k 8k"}, {"1k 2k J", "3k"},
      {"1k 3k J", "2k"},   {"4b 5b J", "3b"},   {"4b 6b J", "5b"},   {"8d 9d J", "7d"},   {"9k 8k J", "7k"},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fTiles);
    tMJTableSpec spec;
    tPlayer& player = mTable(kMJWestern, 2, spec);
    tTileSet set(tTileSet::kChow, 1);
    std::istringstream names(row.fTiles);
    for (std::string name; names >> name;) set.mAddTile(gTakeTile(*fGame->fWall, name));
    fAI.mAssignJokerValues(player, set);
    std::string stands;
    for (const tMJLogicTile* tile : set.fTiles) {
      if (tile->fKind != kMJJoker) continue;
      tMJLogicTile shown(tile->fJokerKind);
      if (!stands.empty()) stands.push_back(' ');
      stands.append(gNames(std::vector<tMJLogicTile*>{&shown}));
    }
    EXPECT_EQ(stands, row.fStands);
  }
}

TEST_F(tAITest, SetChoiceAndJokerExchange) {
  tMJTableSpec spec;
  spec.fSeats[1].fHand = "? 5k 5k J J 6k 7k";
  spec.fDiscard = "5k";
  tPlayer& player = mTable(kMJWestern, 2, spec);
  const auto set = [&](const char* names, uint8_t exposed) {
    tTileSet made(tTileSet::kPung, exposed);
    std::istringstream in(names);
    for (std::string name; in >> name;)
      for (tMJLogicTile* tile : player.fHand->fConcealed)
        if (tile->fKind == gKindNamed(name) && !made.mContains(tile)) {
          made.mAddTile(tile);
          break;
        }
    return made;
  };
  fGame->fSetList = {set("5k J J", 1), set("5k 5k J", 0), set("5k 5k J", 1)};
  fAI.mDecideSet(player);
  ASSERT_EQ(fFakes.fPosted.size(), 1u);
  const tMJAction& decision = fFakes.fPosted[0];
  EXPECT_EQ(decision.fType, tMJAction::kSetDecision);
  EXPECT_EQ(decision.fSetFlag, 0);  // the first of the fewest jokers
  EXPECT_EQ(mName(decision.fSerials[0]) + mName(decision.fSerials[1]) + mName(decision.fSerials[2]), "5k5kJ");
  EXPECT_EQ(decision.fSerials[3], -1);

  // The joker of an exposed set, standing for 6k, goes for the 6k held.
  tMJTableSpec shown;
  shown.fSeats[1].fHand = "? 6k 2b 3b";
  shown.fSeats[2].fHand = "+4k 5k J";
  tPlayer& redeemer = mTable(kMJWestern, 2, shown);
  tTileSet& exposed = fGame->fPlayers[2]->fHand->fSets.front();
  tMJLogicTile* joker = exposed.fTiles[2];
  ASSERT_EQ(joker->fKind, kMJJoker);
  joker->fJokerKind = gKindNamed("6k");
  EXPECT_TRUE(fAI.mRedeemJoker(redeemer, nullptr));
  ASSERT_EQ(fFakes.fPosted.size(), 1u);
  EXPECT_EQ(fFakes.fPosted[0].fType, tMJAction::kJokerRedeem);
  EXPECT_EQ(fFakes.fPosted[0].fOwnerSeat, fGame->fPlayers[2]->fSeat);
  EXPECT_EQ(fFakes.fPosted[0].fJokerSerial, static_cast<int32_t>(joker->fSerial));
  EXPECT_EQ(mName(fFakes.fPosted[0].fTileSerial), "6k");
  // Not with another tile, and never under rules without jokers.
  EXPECT_FALSE(fAI.mRedeemJoker(redeemer, redeemer.fHand->fConcealed.back()));
}

TEST_F(tAITest, TheAmericanSetFillsItsPlacesFromTheClaimOrFallsBack) {
  tMJTableSpec spec;
  spec.fSeats[1].fHand = "? 5k 5k J 2b";
  spec.fDiscard = "5k";
  tPlayer& player = mTable(kMJAmerican, 2, spec);
  tTileSet first(tTileSet::kKong, 1);
  first.mAddTile(fGame->fCurrentDiscard);
  for (tMJLogicTile* tile : player.fHand->fConcealed)
    if (tile->fKind != gKindNamed("2b")) first.mAddTile(tile);
  fGame->fSetList = {first};
  tHand& hand = *player.fHand;
  hand.fCardGroups = {};
  const int32_t entries[] = {4, 4, kMJJoker, 4, 4};
  for (size_t i = 0; i < std::size(entries); ++i) hand.fCardGroups[i] = entries[i];
  hand.fCardGroupCount = 5;
  fAI.mDecideSet(player);
  ASSERT_EQ(fFakes.fPosted.size(), 1u);
  const tMJAction& filled = fFakes.fPosted[0];
  EXPECT_EQ(filled.fSerials[0], static_cast<int32_t>(fGame->fCurrentDiscard->fSerial));
  EXPECT_EQ(mName(filled.fSerials[1]) + mName(filled.fSerials[2]) + mName(filled.fSerials[3]), "5kJ5k");
  // A place nothing fills: the first set's own tiles.
  hand.fCardGroups[0] = gKindNamed("9d");
  fFakes.fPosted.clear();
  fAI.mDecideSet(player);
  ASSERT_EQ(fFakes.fPosted.size(), 1u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(fFakes.fPosted[0].fSerials[i], static_cast<int32_t>(first.fTiles[i]->fSerial));
}

TEST_F(tAITest, WantedTilePrefersPairedHonoursTheWallStillHolds) {
  tMJTableSpec spec;
  spec.fSeats[1].fHand = "? 1k 1k 4b 4b 9d 9d N N 2k 3k";
  tPlayer& player = mTable(kMJChinese, 2, spec);
  EXPECT_EQ(fAI.mChooseWantedTile(&player), kMJNorth);
  EXPECT_EQ(fGame->fAI->mChooseWantedTile(&player), kMJNorth);  // installed as the game's
  // North gone from the wall: the paired terminals next.
  tMJTableSpec gone = spec;
  gone.fSeats[2].fDiscards = "N N";
  tPlayer& second = mTable(kMJChinese, 2, gone);
  const int32_t wanted = fAI.mChooseWantedTile(&second);
  EXPECT_TRUE(wanted == gKindNamed("9d") || wanted == gKindNamed("1k")) << wanted;
}

}  // namespace

namespace {

// The serials a posted pass names, -1 places dropped.
std::vector<int32_t> gPassed(const tMJAction& action) {
  std::vector<int32_t> serials;
  for (const int32_t serial : action.fSerials)
    if (serial >= 0) serials.push_back(serial);
  return serials;
}

}  // namespace

TEST_F(tAITest, PassesComeFromTheGeneralChoiceWhereTheCardOffersNoneNeverAJoker) {
  struct tCase {
    int32_t fRuleSet;
    int32_t fState;
    const char* fHand;
    size_t fAtLeast, fAtMost;
  };
  const tCase cases[] = {
      // No card engine: no candidate, so the general discard choice passes three, jokers kept.
      {kMJAmerican, tGame::kCharleston1, "? 1k 2k 3k J J 5b 6b 9d E E N Wh Gr", 3, 3},
      {kMJAmerican, tGame::kCharleston3, "? 1k 2k 3k J J 5b 6b 9d E E N Wh Gr", 3, 3},
      {kMJWestern, tGame::kCharleston1, "? 1k 2k 3k 4k 4k 5b 6b 9d E E N Wh Gr", 3, 3},
      // The Western blind pass: up to three; none from two tiles.
      {kMJWestern, tGame::kCharleston3, "? 1k 2k 3k 4k 4k 5b 6b 9d E E N Wh Gr", 0, 3},
      {kMJWestern, tGame::kCharleston3, "+1k 1k 1k | +2k 2k 2k | +3k 3k 3k | +4k 4k 4k | ? 9d E", 0, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "rules " << c.fRuleSet << " state " << c.fState << " " << c.fHand);
    tMJTableSpec spec;
    spec.fSeats[1].fHand = c.fHand;
    tPlayer& player = mTable(c.fRuleSet, 2, spec);
    fGame->fState = c.fState;
    const std::vector<tMJLogicTile*> order = player.fHand->fConcealed;
    if (c.fRuleSet == kMJAmerican && c.fState == tGame::kCharleston3)
      fGame->fAI->mBlindPassAmerican(&player);
    else if (c.fRuleSet == kMJAmerican)
      fGame->fAI->mPassAmericanCharleston(&player);
    else
      fGame->fAI->mPassCharleston(&player);
    ASSERT_EQ(fFakes.fPosted.size(), 1u);
    EXPECT_EQ(fFakes.fPosted[0].fType, tMJAction::kCharleston);
    const std::vector<int32_t> passed = gPassed(fFakes.fPosted[0]);
    EXPECT_GE(passed.size(), c.fAtLeast);
    EXPECT_LE(passed.size(), c.fAtMost);
    for (size_t i = 0; i < passed.size(); ++i) {
      const tMJLogicTile* tile = fGame->fWall->mGetTile(static_cast<uint32_t>(passed[i]));
      EXPECT_NE(tile->fKind, kMJJoker);
      EXPECT_TRUE(player.fHand->mContainsConcealed(tile));
      EXPECT_EQ(std::count(passed.begin(), passed.end(), passed[i]), 1);
    }
    EXPECT_EQ(player.fHand->fConcealed, order) << "the hand keeps its tiles in their order";
    // The move the pass becomes is one the game takes.
    if (c.fState == tGame::kCharleston1) {
      EXPECT_TRUE(fGame->mApplyAction(fFakes.fPosted[0]));
    }
  }
}

// The Western blind pass is one run of the discard choice: the first three tiles the hand does
// not keep; none when it keeps every tile or holds two beside its sets, and no late defence.
TEST_F(tAITest, TheWesternBlindPassGivesOnlyTilesTheHandDoesNotKeep) {
  struct tCase {
    const char* fWhat;
    int32_t fSkill;
    const char* fHand;
    const char* fThirdDiscards;
    int32_t fWallLeft;
    const char* fPassed;  // and the turn's discard from the same table
    const char* fDiscard;
  };
  const tCase cases[] = {
      {"the first three it does not keep", 1, "? 1k 1k 1k 4b 5b 9d E N Wh Gr 2d 6d 8d", "", -1, "2d E N", "2d"},
      {"every tile kept: nothing", 1, "? 1k 2k 4k 5k 7k 8k 1b 2b 4b 5b 7b 8b 8b", "", -1, "", "1k"},
      {"two tiles beside the sets: nothing", 1, "? 1k 1k 1k 2b 2b 2b 3d 3d 3d E E N Wh", "", -1, "", "N"},
      {"late, nothing safe among them: no defence", 2, "? 1k 1k 5b 5b 9d E N Wh Gr 3d 3d 7k 7k", "5b", 20, "9d E N",
       "5b"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.fWhat);
    tMJTableSpec spec;
    spec.fSeats[1].fHand = c.fHand;
    spec.fSeats[3].fDiscards = c.fThirdDiscards;
    spec.fWallLeft = c.fWallLeft;
    const auto western = [](tGame& game) { static_cast<tWesternGame&>(game).fRules.MJSpecialHandsUsage = 2; };
    tPlayer& player = mTable(kMJWestern, c.fSkill, spec, western);
    fGame->fState = tGame::kCharleston3;
    const std::vector<tMJLogicTile*> order = player.fHand->fConcealed;
    gRandomSeed = 7;
    fAI.mPassCharleston(player);
    ASSERT_EQ(fFakes.fPosted.size(), 1u);
    std::vector<tMJLogicTile*> passed;
    for (const int32_t serial : gPassed(fFakes.fPosted[0]))
      passed.push_back(fGame->fWall->mGetTile(static_cast<uint32_t>(serial)));
    EXPECT_EQ(gNames(passed), c.fPassed);
    EXPECT_EQ(player.fHand->fConcealed, order);
    gRandomSeed = 7;
    EXPECT_EQ(mName(static_cast<int32_t>(fAI.mChooseDiscard(player, 0, 1)->fSerial)), c.fDiscard);
  }
}

TEST_F(tAITest, TheVotesPostAsTheirMoves) {
  tMJTableSpec spec;
  spec.fSeats[1].fHand = "? 1k 2k 3k J J 5b 6b 9d E E N Wh Gr";
  tPlayer& player = mTable(kMJAmerican, 3, spec);
  // No card hand matches: a redeal is welcome, and so is a second Charleston (a pass of three).
  fGame->fState = tGame::kFrish;
  fGame->fAI->mPassFrish(&player);
  ASSERT_EQ(fFakes.fPosted.size(), 1u);
  EXPECT_EQ(fFakes.fPosted[0].fType, tMJAction::kFrishVote);
  EXPECT_EQ(fFakes.fPosted[0].fVote, 1);
  EXPECT_TRUE(fGame->mApplyAction(fFakes.fPosted[0]));
  EXPECT_EQ(fFakes.fActionsSent, 0) << "a vote does not end the step";
  fFakes.fPosted.clear();
  fGame->fState = tGame::kSecondCharleston1;
  fGame->fAI->mVoteSecondCharleston(&player);
  ASSERT_EQ(fFakes.fPosted.size(), 1u);
  EXPECT_EQ(gPassed(fFakes.fPosted[0]).size(), 3u);
}

TEST_F(tAITest, AnAmericanClaimAlwaysLeavesATileToDiscard) {
  // An American kong draws no replacement: claiming it with three concealed tiles would expose
  // them all and leave the turn without a discard.
  for (const auto& [hand, expected] : std::vector<std::pair<const char*, int32_t>>{
           {"? 5k 5k J", tMJAction::kPass}, {"? 5k 5k J 2b", tMJAction::kKongClaim}}) {
    SCOPED_TRACE(hand);
    tMJTableSpec spec;
    spec.fSeats[1].fHand = hand;
    spec.fDiscard = "5k";
    tFakeCards cards;
    cards.fClaimMeldSize = 4;
    tPlayer& player = mTable(kMJAmerican, 2, spec);
    fGame->fCards = &cards;
    fAI.mConsiderClaimAmerican(player);
    ASSERT_EQ(fFakes.fPosted.size(), 1u);
    EXPECT_EQ(fFakes.fPosted[0].fClaimCode, expected);
    fGame->fCards = &gMJNoCards();
  }
}
