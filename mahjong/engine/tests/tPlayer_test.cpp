/*
 * Checks the player object on a running game: seats and neighbours, drawing from the wall, the
 * rules that can end a Japanese hand early, riichi bookkeeping and the saved record. Each test
 * starts a game with mStart, sets the state it needs, makes the call and reads the effects from
 * the player, the wall and fFake, which supplies answers such as the wanted tile and records what
 * was asked of it. Tests that loop over cases call TearDown themselves, so that every case gets a
 * fresh game. Lucky draws depend on the shared gRandomSeed, which must be set right before the
 * draw.
 */
#include "mahjong/engine/tPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/foundation/tRandom.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

class tPlayerTest : public tMJGameTest {
 protected:
  // Moves the live tile of that name to the front of the wall.
  tMJLogicTile* mPutInFront(const std::string& name) {
    // The name must still have a copy in the live wall. The first match is taken out and put back
    // at the front, so the number of live tiles and the order of the others stay the same.
    tMJLogicTile* tile = nullptr;
    for (tMJLogicTile* live : mWall().fLive)
      if (tile == nullptr && live->fKind == gKindNamed(name)) tile = live;
    mWall().fLive.erase(std::find(mWall().fLive.begin(), mWall().fLive.end(), tile));
    mWall().fLive.insert(mWall().fLive.begin(), tile);
    return tile;
  }
  // A seed whose next draw of the shared generator is below p, or not.
  static uint32_t mSeedWithChance(double p, bool below) {
    // Tries seeds from 1 upwards. The trial draw itself moves gRandomSeed on, so a caller has to
    // store the returned seed again before the draw under test. The p given must be the chance the
    // player will use, or the outcome is not assured.
    for (uint32_t seed = 1;; ++seed) {
      gRandomSeed = seed;
      if (gRandomChance(p) == below) return seed;
    }
  }
};

TEST_F(tPlayerTest, SeatsTurnsAndNeighbours) {
  mStart(kMJChinese);
  // The seat order becomes 1, 2, 3, 0, which puts player 0 in seat 3.
  std::rotate(fGame->fSeatOrder.begin(), fGame->fSeatOrder.begin() + 1, fGame->fSeatOrder.end());  // player 1 deals
  EXPECT_EQ(mPlayer(1).mGetSeatIndex(), 0);
  EXPECT_EQ(mPlayer(0).mGetSeatIndex(), 3);
  // The turn index is not the seat: player 0 sits in seat 3 here and still has turn index 0.
  EXPECT_EQ(mPlayer(0).mGetTurnIndex(), 0);
  EXPECT_EQ(mPlayer(0).mGetNextSeatPlayer(), &mPlayer(1));  // after seat 3 comes seat 0
  EXPECT_EQ(mPlayer(0).mGetPreviousSeatPlayer(), &mPlayer(3));
  EXPECT_EQ(mPlayer(1).mGetOppositePlayer(), &mPlayer(3));
  // Player 2 is in seat 1 and player 1 in seat 0, a distance of 1.
  EXPECT_EQ(gSeatDistance(&mPlayer(2), &mPlayer(1)), 1);
  EXPECT_EQ(gSeatDistance(&mPlayer(1), &mPlayer(1)), 0);
  // A player who belongs to no game gets 0 for both indices.
  tPlayer stranger;
  EXPECT_EQ(stranger.mGetSeatIndex(), 0);
  EXPECT_EQ(stranger.mGetTurnIndex(), 0);
  EXPECT_EQ(fGame->mGetPlayer(4), nullptr);
  EXPECT_EQ(fGame->mGetPlayer(-1), nullptr);
}

TEST_F(tPlayerTest, TheSkillOfAPersonUnderComputerControl) {
  mStart(kMJWestern);
  EXPECT_EQ(mPlayer(0).mGetSkill(), tPlayer::kHuman);
  // The takeover gives the person skill 1; the computer player keeps its own 2.
  fFake.fAITakeOver = true;
  EXPECT_EQ(mPlayer(0).mGetSkill(), 1);
  EXPECT_EQ(mPlayer(1).mGetSkill(), 2);
}

TEST_F(tPlayerTest, LuckyDrawChances) {
  const struct {
    int32_t fRuleSet;
    uint32_t fUsage;
    int32_t fKind;
    // Western usage 3 adds 0.2 to the chance of kinds 3 and 2: 0.15 becomes 0.35 and 0.05 becomes
    // 0.25. Kind 1 stays at 0 even then.
    double fChance;
  } cases[] = {{kMJWestern, 3, 3, 0.35}, {kMJWestern, 3, 2, 0.25}, {kMJWestern, 3, 1, 0},  {kMJWestern, 1, 3, 0.15},
               {kMJChinese, 0, 2, 0.05}, {kMJChinese, 0, 1, 0},    {kMJJapanese, 0, 4, 0}, {kMJAmerican, 0, 3, 0.15}};
  for (const auto& c : cases) {
    mStart(c.fRuleSet);
    // The cast gives null for the other rule sets, so fUsage matters in the Western rows alone.
    if (auto* western = dynamic_cast<tWesternGame*>(fGame.get())) western->fRules.MJSpecialHandsUsage = c.fUsage;
    mPlayer(1).fKind = c.fKind;
    EXPECT_DOUBLE_EQ(mPlayer(1).mLuckyDrawChance(), c.fChance) << c.fRuleSet << " " << c.fKind;
    TearDown();
  }
}

TEST_F(tPlayerTest, DrawingFromTheWall) {
  mStart(kMJChinese);
  fGame->fState = tGame::kPlayerTurn;
  fGame->fCurrentPlayer = &mPlayer(0);
  fGame->fMoveNumber = 6;
  // Set beforehand so that the draw can be seen to clear it.
  mPlayer(0).fPassedWin = 1;
  tMJLogicTile* front = mWall().fLive.front();
  EXPECT_EQ(mPlayer(0).mDrawTile(tPlayer::kDrawFromWall), front);
  EXPECT_EQ(mPlayer(0).fDrawCount, 1);
  EXPECT_EQ(mPlayer(0).fPassedWin, 0);
  EXPECT_EQ(front->fOwner, &mPlayer(0));
  EXPECT_EQ(front->fDrawnMove, 6);
  EXPECT_EQ(front->fFaceUp, 1);
  EXPECT_EQ(mHand(0).fLastDrawn, front);
  EXPECT_EQ(fGame->fSelectedTile, front);  // the local user's own turn
  EXPECT_EQ(fFake.fHandsShown, std::vector<tPlayer*>{&mPlayer(0)});
  EXPECT_EQ(fFake.fWallCountShown, 1);
  EXPECT_EQ(fFake.fPlannerRestarts, std::vector<tPlayer*>{&mPlayer(0)});
  // Replacements come from the back of the live wall, ordinary draws from the front.
  tMJLogicTile* back = mWall().fLive.back();
  EXPECT_EQ(mPlayer(2).mDrawTile(tPlayer::kDrawReplacement), back);
  EXPECT_EQ(back->fState, tMJLogicTile::kReplacement);
  EXPECT_EQ(fGame->fSelectedTile, nullptr);  // not the user's draw
  // A mode that is neither kind of draw yields no tile but still counts, which takes fDrawCount
  // from 1 to 2.
  EXPECT_EQ(mPlayer(2).mDrawTile(2), nullptr);
  EXPECT_EQ(mPlayer(2).fDrawCount, 2);
  EXPECT_INVARIANTS(*fGame);
  // An exhausted wall gives nothing; only the counters move.
  while (!mWall().mIsExhausted()) mHand(3).mAddTile(mWall().mDrawFront());
  const int32_t held = mHand(1).mGetConcealedCount();
  EXPECT_EQ(mPlayer(1).mDrawTile(tPlayer::kDrawFromWall), nullptr);
  EXPECT_EQ(mHand(1).mGetConcealedCount(), held);
  EXPECT_EQ(mPlayer(1).fDrawCount, 1);
}

TEST_F(tPlayerTest, TheLuckyDrawTakesTheWantedKind) {
  mStart(kMJChinese);
  fGame->fState = tGame::kPlayerTurn;
  mPlayer(1).fKind = 3;
  fFake.fWantedTile = gKindNamed("Rd");
  // A player of kind 3 has a chance of 0.15 under Chinese rules, so the seed is sought for that
  // value.
  const uint32_t lucky = mSeedWithChance(0.15, true);
  gRandomSeed = lucky;
  tMJLogicTile* drawn = mPlayer(1).mDrawTile(tPlayer::kDrawFromWall);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->fKind, kMJRed);
  EXPECT_EQ(mHand(1).fLastDrawn, drawn);
  EXPECT_EQ(drawn->fOwner, &mPlayer(1));
  EXPECT_EQ(fFake.fButtonUpdates, 1);
  EXPECT_INVARIANTS(*fGame);
  // The computer player wants nothing: the ordinary draw.
  fFake.fWantedTile = kMJNoKind;
  tMJLogicTile* front = mWall().fLive.front();
  // The same seed makes the chance succeed again, so the missing wish is the sole reason for the
  // ordinary draw.
  gRandomSeed = lucky;
  EXPECT_EQ(mPlayer(1).mDrawTile(tPlayer::kDrawFromWall), front);
  // Unlucky: the ordinary draw whatever is wanted.
  fFake.fWantedTile = kMJRed;
  // The previous draw took the front tile, so the new front must be read again.
  front = mWall().fLive.front();
  gRandomSeed = mSeedWithChance(0.15, false);
  EXPECT_EQ(mPlayer(1).mDrawTile(tPlayer::kDrawFromWall), front);
}

TEST_F(tPlayerTest, NoLuckyDrawDuringTheDealForReplacementsInANetworkGameOrUnderAmericanRules) {
  const struct {
    const char* fWhat;
    int32_t fRuleSet;
    int32_t fState;
    int32_t fMode;
    bool fNetwork;
    // Under American rules the chance is drawn and then not used, which moves the generator one
    // step; the other cases must not touch it.
    bool fDrawsChance;  // the generator moves on
  } cases[] = {
      {"dealing", kMJChinese, tGame::kDealing, tPlayer::kDrawFromWall, false, false},
      {"deal done", kMJChinese, tGame::kDealDone, tPlayer::kDrawFromWall, false, false},
      {"replacement", kMJChinese, tGame::kPlayerTurn, tPlayer::kDrawReplacement, false, false},
      {"network game", kMJChinese, tGame::kPlayerTurn, tPlayer::kDrawFromWall, true, false},
      {"American", kMJAmerican, tGame::kPlayerTurn, tPlayer::kDrawFromWall, false, true},
  };
  for (const auto& c : cases) {
    mStart(c.fRuleSet);
    fGame->fState = c.fState;
    fFake.fNetworkGame = c.fNetwork;
    mPlayer(1).fKind = 3;
    // A red dragon is wanted and the seed is lucky in every case, so just the case's own condition
    // can prevent the lucky draw.
    fFake.fWantedTile = kMJRed;
    const uint32_t lucky = mSeedWithChance(0.15, true);
    gRandomSeed = lucky;
    tMJLogicTile* expected = c.fMode == tPlayer::kDrawFromWall ? mWall().fLive.front() : mWall().fLive.back();
    EXPECT_EQ(mPlayer(1).mDrawTile(c.fMode), expected) << c.fWhat;
    const uint32_t after = gRandomSeed;
    // Replays the expected use of the generator from the same seed, one step or none, and compares
    // the resulting states.
    gRandomSeed = lucky;
    if (c.fDrawsChance) gRandomNext();
    EXPECT_EQ(after, gRandomSeed) << c.fWhat;
    TearDown();
  }
}

TEST_F(tPlayerTest, TheFifthKongBetweenTwoPlayersEndsAJapaneseHand) {
  const struct {
    const char* fWhat;
    int32_t fKongsA;
    int32_t fKongsB;
    bool fAborts;
  } cases[] = {{"four kongs, two players", 2, 2, false},
               {"five kongs, two players", 3, 2, true},
               {"five kongs, one player", 5, 0, false}};
  for (const auto& c : cases) {
    mStart(kMJJapanese);
    // Hints left from starting the game would spoil the count checked after the draw.
    fFake.fHints.clear();
    mWall().mBuildDeadWall(tWall::kDeadWallSize);
    const auto kongs = [&](int32_t player, int32_t n) {
      // These kongs are bare set records with no tiles taken from the wall, which is why they are
      // cleared before TearDown.
      for (int32_t i = 0; i < n; ++i) mHand(player).fSets.emplace_back(tTileSet::kKong, 1);
    };
    kongs(0, c.fKongsA);
    kongs(2, c.fKongsB);
    mPlayer(0).fFirstTurn = 1;
    // The replacement draw is where the kongs of all players are counted: 3 + 2 aborts and yields
    // no tile, 2 + 2 does not, and neither do five held by one player.
    tMJLogicTile* drawn = mPlayer(0).mDrawTile(tPlayer::kDrawReplacement);
    EXPECT_EQ(drawn == nullptr, c.fAborts) << c.fWhat;
    // An aborted hand gets result 7 and asks for kHandOver; otherwise the draw leaves result 8 and
    // kWaitNextHand.
    EXPECT_EQ(fGame->fHandResult, c.fAborts ? 7 : 8) << c.fWhat;
    EXPECT_EQ(fGame->fRequestedState, c.fAborts ? tGame::kHandOver : tGame::kWaitNextHand) << c.fWhat;
    EXPECT_EQ(fFake.fHints.size(), c.fAborts ? 1u : 0u);
    // The first turn ends whether or not the hand was aborted.
    EXPECT_EQ(mPlayer(0).fFirstTurn, 0);
    for (const int32_t p : {0, 2}) mHand(p).fSets.clear();
    TearDown();
  }
}

TEST_F(tPlayerTest, NineTerminalsOfferedOnTheFirstDraw) {
  const struct {
    const char* fWhat;
    int32_t fKind;
    const char* fDrawn;
    uint8_t fEightUnique;
    int32_t fChoice;
  } cases[] = {{"a person draws the ninth", tPlayer::kHuman, "Rd", 1, 1},
               {"a computer player keeps the flag", 2, "Rd", 1, 0},
               {"a simple clears the flag", tPlayer::kHuman, "5b", 0, 0},
               {"a duplicate clears the flag", tPlayer::kHuman, "E", 0, 0}};
  for (const auto& c : cases) {
    mStart(kMJJapanese);
    fGame->fState = tGame::kPlayerTurn;
    tPlayer& player = mPlayer(2);
    player.fKind = c.fKind;
    // Eight different terminals and honours, 1k 9k 1b 9b 1d 9d E S, and five simples: one short of
    // nine. Rd is a ninth, 5b is a simple, and a second E adds no new kind.
    gDeal(*fGame, player, "1k 9k 1b 9b 1d 9d E S 2k 3k 4k 6k 7k");
    ASSERT_FALSE(player.fHand->mIsNineTerminalsDeal());
    ASSERT_EQ(player.fEightUnique, 1);
    mPutInFront(c.fDrawn);
    player.mDrawTile(tPlayer::kDrawFromWall);
    // The flag survives a ninth kind for person and computer alike, but the choice is offered to
    // the person alone.
    EXPECT_EQ(player.fEightUnique, c.fEightUnique) << c.fWhat;
    EXPECT_EQ(static_cast<tJapaneseGame*>(fGame.get())->fNagareChoice[2], c.fChoice) << c.fWhat;
    TearDown();
  }
}

TEST_F(tPlayerTest, RiichiBookkeeping) {
  mStart(kMJJapanese);
  fGame->fMoveNumber = 3;
  tMJLogicTile* tile = gDeal(*fGame, mPlayer(1), "3k").front();
  // A drawn move equal to the game's move number marks the tile as the one just drawn, which
  // fFirstTurnDiscard depends on.
  tile->fDrawnMove = 3;
  mPlayer(1).mNoteJapaneseDiscard(tile);
  EXPECT_EQ(mPlayer(1).fJapaneseDiscards, 1u);
  EXPECT_EQ(mPlayer(1).fLastDiscardMove, 3);
  EXPECT_EQ(mPlayer(1).fIppatsu, 1);
  EXPECT_EQ(mPlayer(1).fFirstTurnDiscard, 1);  // the tile just drawn, on the first turn
  // Set before mNewHand, which replaces the hand but has to carry this flag over while clearing
  // fIppatsu and fLastDiscardMove.
  mPlayer(1).fHand->fTenpai = 1;
  mPlayer(1).mNewHand();
  EXPECT_EQ(mPlayer(1).fRiichiMark, 1u);
  EXPECT_EQ(mPlayer(1).fJapaneseDiscards, 1u);  // a new hand keeps the riichi count
  EXPECT_EQ(mPlayer(1).fIppatsu, 0);
  EXPECT_EQ(mPlayer(1).fLastDiscardMove, 0);
  EXPECT_EQ(mPlayer(1).fHand->fTenpai, 1);  // carried into the fresh hand
  mPlayer(1).fHand->fTenpai = 1;
  // Unlike mNewHand, this drops the ready flag.
  mPlayer(1).mResetHand();
  EXPECT_EQ(mPlayer(1).fHand->fTenpai, 0);
  TearDown();
  mStart(kMJChinese);
  // Outside the Japanese rules the call counts nothing, and the null tile does no harm there.
  mPlayer(1).mNoteJapaneseDiscard(nullptr);
  EXPECT_EQ(mPlayer(1).fJapaneseDiscards, 0u);
}

TEST_F(tPlayerTest, MarkedTilesOfTheHandAndThePassList) {
  mStart(kMJAmerican);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(0), "1k 2k 3k");
  // Two marked tiles in the hand and one in the pass list make 3; the 2k stays unmarked.
  tiles[0]->fMarked = tiles[2]->fMarked = 1;
  tMJLogicTile* passed = gTakeTile(mWall(), "J");
  passed->fMarked = 1;
  mHand(0).fPassList.push_back(passed);
  EXPECT_EQ(mPlayer(0).mCountMarkedTiles(), 3);
}

TEST_F(tPlayerTest, PlayerRecordsRoundTripByteExactAndRefuseDamage) {
  mStart(kMJJapanese);
  tPlayer& player = mPlayer(3);
  player.fDrawCount = 40;
  player.fScore = -12300;
  player.fLastDiscardMove = 17;
  player.fRiichiMark = 2;
  player.fSeat = 3;
  player.fChosenSet = 4;
  player.fJapaneseDiscards = 3;
  player.fIppatsu = player.fHandOpen = player.fFrishVote = 1;
  player.fFirstTurn = 0;
  player.fPendingAction = tPlayer::kWinAction;
  // The three escaped bytes are one character outside ASCII, so the name also tests the text
  // encoding.
  player.fName = tString::mFromUTF8("Hanako \xE8\x8A\xB1");
  player.fSpecialHands = {7, 0, 12};
  const std::vector<uint8_t> bytes = gRecordBytes(player);
  tPlayer back;
  gExpectRoundTrip(bytes, back);
  EXPECT_EQ(back.fName, player.fName);
  EXPECT_EQ(back.fKind, 2);

  // Reads the good record into a new player, spoils one field and writes it again. The writer does
  // not check ranges, so each record is well formed except for the single value under test.
  const auto writtenWith = [&](auto&& spoil) {
    tPlayer spoilt;
    tVarReader copyIn(bytes.data(), bytes.size());
    spoilt.mRead(copyIn);
    spoil(spoilt);
    return gRecordBytes(spoilt);
  };
  tPlayer target;
  // A value of its own gives the target something that a partly completed read could overwrite.
  target.fScore = 5;
  const auto refused = [&](const std::vector<uint8_t>& damaged, const std::string& what) {
    gExpectRefused(target, damaged, what);
  };
  gExpectCutsRefused(target, bytes);
  // Seats run from 0 to 3, so 4 is the first one out of range.
  refused(writtenWith([](tPlayer& p) { p.fSeat = 4; }), "seat");
  refused(writtenWith([](tPlayer& p) { p.fKind = 5; }), "kind 5");
  refused(writtenWith([](tPlayer& p) { p.fKind = 0; }), "kind 0");
  refused(writtenWith([](tPlayer& p) { p.fPendingAction = 4; }), "pending action");
  refused(writtenWith([](tPlayer& p) { p.fChosenSet = 50; }), "chosen set");
  // Flags are stored as numbers but must be 0 or 1.
  refused(writtenWith([](tPlayer& p) { p.fCanWin = 2; }), "flag");
  refused(writtenWith([](tPlayer& p) { p.fDrawCount = 153; }), "draw count");
  refused(writtenWith([](tPlayer& p) { p.fLastDiscardMove = -1; }), "move");
  refused(writtenWith([](tPlayer& p) { p.fSpecialHands.push_back(-2); }), "special hand");
  // The entries themselves are valid here; the length of the list is what gets it refused.
  refused(writtenWith([](tPlayer& p) { p.fSpecialHands.assign(65, 1); }), "special hands");
  refused(writtenWith([](tPlayer& p) {
            for (int32_t i = 0; i < 300; ++i) p.fName.mAppendChar(u'x');
          }),
          "name");
}

}  // namespace
