// The game's lifecycle: the two-phase state change with its entry actions and hints per rule set,
// the discard-spot pool, the opening stakes, relative seats, the Japanese wall-game conversion and
// the start of a game.
#include <algorithm>
#include <set>

#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

// The services with the lock-step, menu and options calls recorded too.
class tRecordingServices : public tFakeMJServices {
 public:
  void mClearUserAnswered() override { ++fAnswerClears; }
  void mUpdateMenus() override { ++fMenuUpdates; }
  void mSetStateTime(double t) override { fStateTime = t; }
  void mNoteOptionsSent() override { ++fOptionsNoted; }
  void mNextFrame() override { ++fFrames; }
  void mNextBackgroundVariant() override { ++fBackgrounds; }
  void mPlayMusic(int32_t track) override { fMusic.push_back(track); }
  bool mIsHost() override { return fHost; }
  // The rule set is appended per call, so the list shows both whether the options went out and how
  // often. The card text is overwritten, leaving the last one sent.
  void mSendOptions(const tGame& game, const std::vector<uint8_t>& cardText) override {
    fOptionsSent.push_back(game.mGetRuleSet());
    fCardText = cardText;
  }
  int32_t fAnswerClears = 0, fMenuUpdates = 0, fOptionsNoted = 0, fFrames = 0, fBackgrounds = 0;
  std::vector<int32_t> fMusic;
  // Starts at -1, a value no test clock uses, so a state time that was never set cannot pass for
  // one that was.
  double fStateTime = -1;
  bool fHost = true;
  std::vector<int32_t> fOptionsSent;
  std::vector<uint8_t> fCardText;
};

class tGameStatesTest : public ::testing::Test {
 protected:
  // Replaces the game but leaves the recordings in fFake alone. Texts, preferences and the host
  // flag set beforehand therefore survive into the new game, and a test that loops over cases must
  // assign a fresh tRecordingServices before calling this, or counts would add up across cases.
  // The clock is set here because that assignment wipes it too.
  void mStart(int32_t ruleSet) {
    fGame = gNewGame(ruleSet);
    gInstallFakes(*fGame, fFake);
    fFake.fFrameTime = 1234;
  }
  // The skip count drops only on a tile of the right kind, since the && tests the kind first. With
  // skip 1 the first copy is passed over and the second is returned; with fewer copies than asked
  // for the result is null.
  tMJLogicTile* mTileOfKind(int32_t kind, size_t skip = 0) {
    for (tMJLogicTile* tile : fGame->fWall->fAllTiles)
      if (tile->fKind == kind && skip-- == 0) return tile;
    return nullptr;
  }
  // Declared before the game, so it is destroyed after it: members go in reverse order, and the
  // services must outlive the game they were installed in.
  tRecordingServices fFake;
  std::unique_ptr<tGame> fGame;
};

// Requesting a state and entering it are checked as separate steps. After the request the old
// state still stands and no hint has appeared; the entry then switches the state, resets the
// per-step flags and stamps the time.
TEST_F(tGameStatesTest, AStateIsRequestedFirstAndEnteredLater) {
  mStart(kMJChinese);
  fGame->fState = tGame::kDealing;
  fGame->fDropPending = 1;
  // The pending drop carries move number 3 while the game is at move 4, so it is stale, and the
  // request is expected to clear it and put its move number back to -1.
  fGame->fDropMoveNumber = 3;
  fGame->fMoveNumber = 4;
  fGame->mSetState(tGame::kDealDone, "MJGame", __LINE__);
  EXPECT_EQ(fGame->fState, tGame::kDealing);
  EXPECT_EQ(fGame->fRequestedState, tGame::kDealDone);
  EXPECT_EQ(fFake.fReadies, 1);
  EXPECT_EQ(fGame->fDropPending, 0);  // the drop was noted before this move
  EXPECT_EQ(fGame->fDropMoveNumber, -1);
  EXPECT_TRUE(fFake.fHints.empty());
  // Both flags are dirtied after the request, so finding them at 0 below proves that the entry
  // cleared them and not mSetState.
  fGame->mGetPlayer(0)->fPassed = 1;
  fGame->fStepDone = 1;
  fGame->mEnterState(fGame->fRequestedState);
  EXPECT_EQ(fGame->fState, tGame::kDealDone);
  EXPECT_EQ(fFake.fFrames, 1);
  EXPECT_EQ(fGame->mGetPlayer(0)->fPassed, 0);
  EXPECT_EQ(fGame->fStepDone, 0);
  EXPECT_EQ(fGame->fEnteredAt, 1234);
  EXPECT_EQ(fFake.fStateTime, 1234);
  // A lower bound, because the test leaves open how many menu updates one entry makes, provided
  // there is at least one.
  EXPECT_GE(fFake.fMenuUpdates, 1);
}

// Each row enters one state from one previous state and compares the complete lists of hints and
// sounds, so an empty list demands silence. The previous state matters: a Chinese player's turn
// entered from 16 restarts the planner and clears the answers, while the same turn entered from
// kLimbo restarts the planner but keeps the answers.
TEST_F(tGameStatesTest, EveryEntryShowsItsHintAndDoesItsWork) {
  struct tCase {
    int32_t fRuleSet, fFrom, fTo;
    bool fUsersDiscard;  // the current discard and player are the local user's
    bool fKongFirst;     // the first candidate set is a kong
    std::vector<std::string> fHints;
    std::vector<int32_t> fSounds;
    size_t fPlannerRestarts, fHandsShown;
    int32_t fAnswerClears;
  };
  const tCase cases[] = {
      {kMJWestern, 3, tGame::kDealing, false, false, {"tMJHelpDistWall"}, {}, 0, 0, 0},
      {kMJAmerican, 5, tGame::kCharleston1, false, false, {"tMJHelpCharleston1"}, {}, 0, 4, 0},
      {kMJAmerican, 6, tGame::kCharleston2, false, false, {"tMJHelpCharleston1"}, {}, 0, 4, 0},
      {kMJAmerican, 7, tGame::kCharleston3, false, false, {"tMJHelpCharleston2"}, {}, 0, 4, 0},
      {kMJAmerican, 8, 9, false, false, {"tMJHelpSecondCharleston1"}, {}, 0, 4, 0},
      {kMJAmerican, 9, 10, false, false, {"tMJHelpSecondCharleston2"}, {}, 0, 4, 0},
      {kMJAmerican, 10, 11, false, false, {"tMJHelpSecondCharleston3"}, {}, 0, 4, 0},
      {kMJAmerican, 11, 12, false, false, {"tMJHelpOptionalCharleston"}, {}, 0, 4, 0},
      {kMJAmerican, 12, 13, false, false, {"tMJHelpMish"}, {}, 0, 4, 0},
      {kMJAmerican, 13, 14, false, false, {"tMJHelpFrish"}, {}, 0, 4, 0},
      {kMJChinese, 4, tGame::kDealDone, false, false, {"tMJHelpArrangingFlowers"}, {}, 0, 0, 0},
      {kMJChinese, tGame::kDealDone, 15, false, false, {}, {0}, 0, 0, 0},
      {kMJWestern, 4, tGame::kDealDone, false, false, {"tMJHelpArrangingFlowers"}, {}, 0, 0, 0},
      {kMJWestern, tGame::kDealDone, 15, false, false, {}, {0}, 0, 0, 0},
      {kMJJapanese, 4, tGame::kDealDone, false, false, {}, {}, 0, 0, 0},
      {kMJChinese, 16, tGame::kPlayerTurn, false, false, {}, {}, 1, 0, 1},
      {kMJChinese, tGame::kLimbo, tGame::kPlayerTurn, false, false, {}, {}, 1, 0, 0},
      {kMJJapanese, 16, tGame::kPlayerTurn, false, false, {}, {}, 1, 0, 1},
      {kMJJapanese, tGame::kLimbo, tGame::kPlayerTurn, false, false, {}, {}, 0, 0, 0},
      {kMJWestern, 16, tGame::kPlayerTurn, false, false, {}, {}, 0, 0, 1},
      {kMJWestern, 20, tGame::kClaimAll, false, false, {}, {}, 0, 0, 1},
      {kMJWestern, 21, tGame::kClaimWindow, true, false, {"tMJHelpUserDiscarded"}, {}, 0, 0, 0},
      {kMJWestern, 22, tGame::kCollectClaims, false, false, {"tMJHelpPlayerDiscarded"}, {}, 0, 0, 0},
      {kMJChinese, 23, tGame::kSetDecision, true, true, {"tMJHelpUserSelectKong"}, {}, 0, 0, 0},
      {kMJChinese, 23, tGame::kSetDecision, true, false, {"tMJHelpUserSelectChow"}, {}, 0, 0, 0},
      {kMJChinese, 23, tGame::kSetDecision, false, true, {}, {}, 0, 0, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "rule set " << c.fRuleSet << ": " << c.fFrom << " to " << c.fTo);
    fFake = tRecordingServices();
    mStart(c.fRuleSet);
    fGame->fState = c.fFrom;
    tPlayer* current = fGame->mGetPlayer(c.fUsersDiscard ? 0 : 2);
    fGame->fCurrentPlayer = current;
    fGame->fCurrentDiscard = mTileOfKind(5);
    fGame->fCurrentDiscard->fOwner = current;
    // Two candidate sets and index 1 are planted so that a reset is visible. Entering a fresh turn
    // must empty the list and set the index to -1; other entries must leave both as they are.
    fGame->fSetList.assign(2, tTileSet(c.fKongFirst ? tTileSet::kKong : tTileSet::kChow, 0));
    fGame->fCandidateIndex = 1;
    // Called directly, without mSetState before it, so the recordings hold the effects of the
    // entry alone.
    fGame->mEnterState(c.fTo);
    EXPECT_EQ(fGame->fState, c.fTo);
    EXPECT_EQ(fFake.fHints, c.fHints);
    EXPECT_EQ(fFake.fSounds, c.fSounds);
    EXPECT_EQ(fFake.fPlannerRestarts.size(), c.fPlannerRestarts);
    EXPECT_EQ(fFake.fHandsShown.size(), c.fHandsShown);
    EXPECT_EQ(fFake.fAnswerClears, c.fAnswerClears);
    EXPECT_EQ(fFake.fFrames, 1);  // one lock-step frame per entry
    // A turn resumed from kLimbo is not a fresh one: the sets on offer and the chosen index have
    // to survive the interruption.
    const bool freshTurn = c.fTo == tGame::kPlayerTurn && c.fFrom != tGame::kLimbo;
    EXPECT_EQ(fGame->fSetList.empty(), freshTurn);
    EXPECT_EQ(fGame->fCandidateIndex, freshTurn ? -1 : 1);
  }
}

TEST_F(tGameStatesTest, TheWinCheckForgetsTheClaimsAndTheMatchedSpecialHands) {
  mStart(kMJWestern);
  fGame->fClaims = {1, 2, 3, 6};
  fGame->mGetPlayer(1)->fSpecialHands = {4, 7};
  fGame->mEnterState(tGame::kWaitWinCheck);
  EXPECT_EQ(fGame->fClaims, (std::array<int32_t, 4>{}));
  EXPECT_TRUE(fGame->mGetPlayer(1)->fSpecialHands.empty());
}

TEST_F(tGameStatesTest, TheSpotPoolHandsOutOnlyTheRuleSetsRangeAndTakesBackOnlyFreeSpotsOfIt) {
  struct tCase {
    int32_t fRuleSet;
    uint8_t fJokers;
    int32_t fSpots;
  };
  for (const tCase& c : {tCase{kMJChinese, 0, 78}, tCase{kMJWestern, 0, 84}, tCase{kMJWestern, 1, 92},
                         tCase{kMJAmerican, 0, 100}, tCase{kMJJapanese, 0, 100}}) {
    SCOPED_TRACE(testing::Message() << "rule set " << c.fRuleSet << " jokers " << int{c.fJokers});
    mStart(c.fRuleSet);
    // Set after mStart, which builds a new game, and before the reset, which sizes the pool: the
    // joker rule widens the Western range from 84 to 92. The cast is valid only for this rule set,
    // hence the condition.
    if (c.fRuleSet == kMJWestern) static_cast<tWesternGame&>(*fGame).fRules.MJJokers = c.fJokers;
    fGame->mResetDiscardSpots();
    EXPECT_EQ(fGame->fFreeSpotCount, c.fSpots);
    std::set<int32_t> taken;
    for (int32_t i = 0; i < c.fSpots; ++i) taken.insert(fGame->mTakeDiscardSpot());
    // As many distinct values as draws, with lowest 0 and highest fSpots - 1, means that each
    // place in the range was handed out exactly once.
    EXPECT_EQ(taken.size(), static_cast<size_t>(c.fSpots));
    EXPECT_EQ(*taken.begin(), 0);
    EXPECT_EQ(*taken.rbegin(), c.fSpots - 1);
    // An empty pool hands out its first place once more and stays empty.
    const int32_t again = fGame->mTakeDiscardSpot();
    EXPECT_EQ(again, fGame->fFreeSpots[0]);
    EXPECT_EQ(fGame->fFreeSpotCount, 0);
    // For a pool of 78 all five values lie outside 0 to 77 and are ignored. For a pool of 100 the
    // value 99 is a real place and is taken back.
    for (const int32_t outside : {-1, c.fSpots, 99, 100, 1000}) fGame->mReturnDiscardSpot(outside);
    EXPECT_EQ(fGame->fFreeSpotCount, c.fSpots == 100 ? 1 : 0);  // 99 is inside a range of 100
    fGame->mReturnDiscardSpot(c.fSpots - 1);
    fGame->mReturnDiscardSpot(c.fSpots - 1);  // already free
    fGame->mReturnDiscardSpot(3);
    // With 78 places, 77 goes in once, its repeat is ignored and 3 makes two. With 100 places, 99
    // is already free from the loop above, so both returns of it are ignored and 3 again makes
    // two.
    EXPECT_EQ(fGame->fFreeSpotCount, 2);
    if (c.fSpots == 100) {
      EXPECT_EQ(fGame->fFreeSpots[0], 99);
    }
  }
}

// The fourth row gives the Western game a text under the American tag; it must not be picked up,
// and the stake stays 0. The Japanese rows take the stake from the option instead: 0 gives 25000
// and 4 gives 29000.
TEST_F(tGameStatesTest, OpeningStakesComeFromTheRuleSetsTagOrTheJapaneseTable) {
  struct tCase {
    int32_t fRuleSet;
    const char* fTag;
    const char* fText;
    int32_t fOption, fStake;
  };
  for (const tCase& c :
       {tCase{kMJAmerican, "tMJOpeningStakeA", "500", 0, 500}, tCase{kMJChinese, "tMJOpeningStakeC", "-20", 0, -20},
        tCase{kMJWestern, "tMJOpeningStakeW", "2000", 0, 2000}, tCase{kMJWestern, "tMJOpeningStakeA", "2000", 0, 0},
        tCase{kMJJapanese, "", "", 0, 25000}, tCase{kMJJapanese, "", "", 4, 29000}}) {
    SCOPED_TRACE(testing::Message() << "rule set " << c.fRuleSet << " " << c.fTag);
    fFake = tRecordingServices();
    fFake.fTexts[c.fTag] = tString(c.fText);
    fFake.fPrefs["MJOpeningStake"] = c.fOption;
    mStart(c.fRuleSet);
    // The options are loaded before the stakes are set, because the Japanese stake depends on the
    // preference stored above.
    fGame->mLoadOptions();
    fGame->mSetOpeningStakes();
    for (const tPlayer* player : fGame->fPlayers) EXPECT_EQ(player->fScore, c.fStake);
  }
}

TEST_F(tGameStatesTest, RelativeSeatsCountTurnsFromTheLocalUser) {
  mStart(kMJChinese);
  fFake.fLocalPlayer = 2;
  // The local user, player 2, now sits at position 1. Player 3 at position 2 is one turn on,
  // player 0 at position 3 is two, and player 1 at position 0 wraps round to (0 - 1 + 4) % 4 = 3.
  // A null player counts as seat 0.
  std::rotate(fGame->fTurnOrder.begin(), fGame->fTurnOrder.begin() + 1, fGame->fTurnOrder.end());  // 1 2 3 0
  EXPECT_EQ(fGame->mGetRelativeSeat(nullptr), 0);
  EXPECT_EQ(fGame->mGetRelativeSeat(fGame->mGetPlayer(2)), 0);
  EXPECT_EQ(fGame->mGetRelativeSeat(fGame->mGetPlayer(3)), 1);
  EXPECT_EQ(fGame->mGetRelativeSeat(fGame->mGetPlayer(0)), 2);
  EXPECT_EQ(fGame->mGetRelativeSeat(fGame->mGetPlayer(1)), 3);
}

// The conversion needs three things at once: hand result 4, a request for kHandOver, and exactly
// one player whose discards qualify. The rows break one condition each and expect the result and
// the win kind to stay as they were.
TEST_F(tGameStatesTest, AJapaneseWallGameWithOneAllTerminalsDiscarderIsHisWin) {
  struct tCase {
    int32_t fHandResult, fState;
    std::vector<bool> fAllTerminals;  // by turn position
    int32_t fResult, fWinKind;
  };
  // The result is the winner's seat index: the third in turn order here is player 1, at seat 1.
  for (const tCase& c : {tCase{4, tGame::kHandOver, {false, false, true, false}, 1, 1},
                         tCase{4, tGame::kHandOver, {true, false, true, false}, 4, 0},
                         tCase{4, tGame::kHandOver, {false, false, false, false}, 4, 0},
                         tCase{4, tGame::kScoring, {false, true, false, false}, 4, 0},
                         tCase{1, tGame::kHandOver, {false, true, false, false}, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "result " << c.fHandResult << " state " << c.fState);
    mStart(kMJJapanese);
    // The order becomes 3 0 1 2, so turn position and seat differ. A winner at position 2 must be
    // reported as 1, which would expose a turn position returned in place of a seat.
    std::rotate(fGame->fTurnOrder.begin(), fGame->fTurnOrder.begin() + 3, fGame->fTurnOrder.end());
    fGame->fHandResult = c.fHandResult;
    // Each player discards a 1 or a 5 of craks and a white dragon. The dragon does not spoil the
    // condition; the 5 does. Passing the turn as the skip count gives each player a different
    // copy.
    for (size_t turn = 0; turn < 4; ++turn)
      fGame->fTurnOrder[turn]->fHand->fDiscards = {mTileOfKind(c.fAllTerminals[turn] ? 0 : 4, turn),
                                                   mTileOfKind(31, turn)};
    // The request alone performs the conversion; the state is never entered here, and the request
    // is still recorded afterwards.
    fGame->mSetState(c.fState, "MJGame", __LINE__);
    auto& japanese = static_cast<tJapaneseGame&>(*fGame);
    EXPECT_EQ(fGame->fHandResult, c.fResult);
    EXPECT_EQ(japanese.mGetWinKind(), c.fWinKind);
    EXPECT_EQ(fGame->fRequestedState, c.fState);
  }
}

// The counters, claims, seen tiles, scores, turn order and a pass list are dirtied first, so a
// value left over from an earlier game would show. The hand number restarts at 1, not 0.
TEST_F(tGameStatesTest, ANewGameStartsItsCountersAndTheHostSendsTheOptions) {
  for (const bool host : {true, false}) {
    SCOPED_TRACE(host);
    fFake = tRecordingServices();
    fFake.fHost = host;
    fFake.fTexts["tMJOpeningStakeW"] = tString("1000");
    mStart(kMJWestern);
    fGame->fMoveNumber = 40;
    fGame->fHandNumber = 3;
    fGame->fDealerWins = 2;
    fGame->fKitty = 7;
    fGame->fClaims = {1, 1, 1, 1};
    fGame->mAddSeenTiles(3, 2);
    // The rotated order must be undone: afterwards the turn order equals the player list and
    // player 0 is the current player.
    std::rotate(fGame->fTurnOrder.begin(), fGame->fTurnOrder.begin() + 2, fGame->fTurnOrder.end());
    fGame->mLinkScore(new tScore(*fGame));
    fGame->mGetPlayer(1)->fHand->fPassList = {mTileOfKind(8)};
    fGame->mStartGame();
    EXPECT_EQ(fGame->fMoveNumber, 0);
    EXPECT_EQ(fGame->fHandNumber, 1);
    EXPECT_EQ(fGame->fDealerWins, 0);
    EXPECT_EQ(fGame->fKitty, 0);
    EXPECT_EQ(fGame->fClaims, (std::array<int32_t, 4>{}));
    EXPECT_EQ(fGame->fSeenCounts.mGetCount(3), 0);
    EXPECT_EQ(fGame->fScoreList, nullptr);
    EXPECT_EQ(fGame->fTurnOrder, fGame->fPlayers);
    EXPECT_EQ(fGame->fCurrentPlayer, fGame->mGetPlayer(0));
    EXPECT_TRUE(fGame->mGetPlayer(1)->fHand->fPassList.empty());
    for (const tPlayer* player : fGame->fPlayers) EXPECT_EQ(player->fScore, 1000);
    EXPECT_EQ(fFake.fOptionsSent, host ? std::vector<int32_t>{kMJWestern} : std::vector<int32_t>{});
    EXPECT_TRUE(fFake.fCardText.empty());
    EXPECT_EQ(fFake.fOptionsNoted, host ? 1 : 0);
    // Every machine turns to the next background and starts the music of its choice.
    EXPECT_EQ(fFake.fBackgrounds, 1);
    EXPECT_EQ(fFake.fMusic, std::vector<int32_t>{-1});
  }
}

}  // namespace
