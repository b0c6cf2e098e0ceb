// Scripted people at the table: a person plays seat 0 through the actions bar alone, as a player
// presses its buttons (claims whatever it can, discards a loose tile, wins when it may), against
// three computer players, over whole hands; and the American person's Charleston, votes and
// mah-jongg in error, and a joker exposure answered through the joker dialog.
#include <gtest/gtest.h>

#include <set>

#include "tMJPersonSeat.h"
#include "testsupport/tMJLooseTile.h"

namespace {

using tBar = tMJActionsBar;

// What the person did, seen from the game.
struct tPersonLog {
  std::set<int32_t> fMelds;  // the kinds of the sets it exposed
  int32_t fDiscards = 0;
  int32_t fWins = 0;
  int32_t fNoticesClosed = 0;
  int32_t fJokersResolved = 0;
  bool mAllOfChinese() const {
    return fDiscards > 0 && fWins > 0 && fMelds.count(tTileSet::kChow) && fMelds.count(tTileSet::kPung) &&
           fMelds.count(tTileSet::kKong);
  }
};

// One look at the table and at most one press, as a person would.
void gPersonActs(tPersonSeat& seat, tPersonLog& log) {
  tMJManager& table = seat.mManager();
  tGame& game = seat.mGame();
  tBar& bar = seat.mBar();
  if (tMJClaimNotice* notice = table.mGetOpenNotice()) {
    notice->mOk();
    ++log.fNoticesClosed;
    return;
  }
  if (tMJJokerDialog* dialog = table.mGetJokerDialog()) {
    if (!dialog->mIsClosed()) {
      dialog->mOnOk();
      ++log.fJokersResolved;
    }
    return;
  }
  if (table.fAwaitingPacket || game.fState != game.fRequestedState) return;
  tPlayer& user = seat.mUser();
  if (bar.mIsEnabled(tBar::kWin) && user.fCanWin) return bar.mPress(tBar::kWin);
  for (const int32_t claim : {tBar::kKong, tBar::kPong, tBar::kChow})
    if (bar.mIsEnabled(claim)) return bar.mPress(claim);
  if (game.fState == tGame::kPlayerTurn && game.fCurrentPlayer == &user && !table.fUserActed) {
    tMJLogicTile* tile = gMJLooseTile(*user.fHand);
    if (game.fSelectedTile != tile) game.mSelectTile(tile);
    bar.mUpdateButtons(false);
    if (bar.mIsEnabled(tBar::kDiscard)) {
      ++log.fDiscards;
      bar.mPress(tBar::kDiscard);
    }
    return;
  }
  if (bar.mIsEnabled(tBar::kPass)) bar.mPress(tBar::kPass);
}

void gNoteMelds(tPersonSeat& seat, tPersonLog& log) {
  for (const tTileSet& set : seat.mUser().fHand->fSets)
    if (set.fExposed) log.fMelds.insert(set.fKind);
}

TEST(MJPersonPlay, AChinesePersonDiscardsClaimsAPungAChowAKongAndWins) {
  tPersonLog log;
  int32_t games = 0;
  for (uint32_t seed = 1; seed <= 6 && !log.mAllOfChinese(); ++seed) {
    ++games;
    tPersonSeat seat(kMJChinese, seed);
    int32_t lastResult = -1;
    const bool ended =
        seat.mPlay([&] { return log.mAllOfChinese() || seat.mGame().fState == tGame::kGameOver; },
                   [&] {
                     gPersonActs(seat, log);
                     gNoteMelds(seat, log);
                     tGame& game = seat.mGame();
                     if (game.fState == tGame::kScoring && seat.fTable.fScorings != lastResult) {
                       lastResult = seat.fTable.fScorings;
                       const int32_t result = game.fHandResult;
                       if (result >= 0 && result < 4 && game.fSeatOrder[static_cast<size_t>(result)] == &seat.mUser())
                         ++log.fWins;
                     }
                   },
                   200000);
    ASSERT_TRUE(ended) << seat.fTable.fFault << " state " << seat.mGame().fState;
    EXPECT_EQ(seat.mManager().mPeerFaults(), 0);
  }
  EXPECT_TRUE(log.mAllOfChinese()) << "after " << games << " games: discards " << log.fDiscards << " wins " << log.fWins
                                   << " melds " << log.fMelds.size();
  EXPECT_GT(log.fDiscards, 8);
}

// The American person: marks three tiles and passes in every pass, answers the votes (declines
// the second Charleston, accepts the deal), then on its first own turn declares mah-jongg without a
// winning hand: the hand lies open, the false declaration goes out, and the notice's OK declares
// the hand dead, after which the bar passes every discard for it.
TEST(MJPersonPlay, AnAmericanPersonPassesVotesAndDeclaresMahJonggInError) {
  tPersonSeat seat(kMJAmerican, 31);
  tGame& game = seat.mGame();
  tPlayer& user = seat.mUser();
  tBar& bar = seat.mBar();
  int32_t passes = 0, declines = 0, falseWins = 0, deadOks = 0, autoPasses = 0;
  bool optionsSet = false;
  const auto person = [&] {
    tMJManager& table = seat.mManager();
    if (!optionsSet && game.fState >= tGame::kCharleston1) {
      // After the options packet: a false mah-jongg is allowed, and penalised.
      dynamic_cast<tAmericanGame&>(game).fRules.MJMajInError = 1;
      optionsSet = true;
    }
    if (tMJClaimNotice* notice = table.mGetOpenNotice()) {
      EXPECT_EQ(notice->mKind(), tMJClaimNotice::kMajInError);
      notice->mOk();
      ++deadOks;
      return;
    }
    if (table.fAwaitingPacket || game.fState != game.fRequestedState) return;
    const int32_t s = game.fState;
    if (s >= tGame::kCharleston1 && s <= tGame::kFrish && !user.fPassed) {
      if (s == tGame::kSecondCharleston1 || s == tGame::kOptionalCharleston || s == tGame::kMish) {
        for (tMJLogicTile* tile : user.fHand->fConcealed) tile->fMarked = 0;
        bar.mUpdateButtons(false);
        if (bar.mIsEnabled(tBar::kWin)) {
          EXPECT_STREQ(bar.mLabel(tBar::kWin), "tMJDeclineSecondCharleston");
          ++declines;
          bar.mPress(tBar::kWin);
        }
        return;
      }
      if (s == tGame::kFrish) {
        EXPECT_STREQ(bar.mLabel(tBar::kPass), "tMJFrishAccept");
        if (bar.mIsEnabled(tBar::kPass)) bar.mPress(tBar::kPass);
        return;
      }
      int32_t n = 3;
      for (tMJLogicTile* tile : user.fHand->fConcealed) tile->fMarked = tile->fKind != kMJJoker && n-- > 0;
      bar.mUpdateButtons(false);
      if (bar.mIsEnabled(tBar::kPass)) {
        ++passes;
        bar.mPress(tBar::kPass);
      }
      return;
    }
    if (s == tGame::kPlayerTurn && game.fCurrentPlayer == &user && !table.fUserActed) {
      if (falseWins == 0 && !user.fCanWin) {
        ASSERT_TRUE(bar.mIsEnabled(tBar::kWin));
        ++falseWins;
        bar.mPress(tBar::kWin);
        EXPECT_EQ(user.fHandOpen, 1);
        return;
      }
      tMJLogicTile* tile = gMJLooseTile(*user.fHand);
      if (game.fSelectedTile != tile) game.mSelectTile(tile);
      bar.mUpdateButtons(false);
      if (bar.mIsEnabled(tBar::kDiscard)) bar.mPress(tBar::kDiscard);
      return;
    }
    if (s == tGame::kCollectClaims && user.fDeadHand && table.fUserActed && game.fCurrentPlayer != &user) ++autoPasses;
    if (bar.mIsEnabled(tBar::kPass)) bar.mPress(tBar::kPass);
  };
  ASSERT_TRUE(
      seat.mPlay([&] { return seat.fTable.fScorings > 0 || (user.fDeadHand && autoPasses > 0); }, person, 40000))
      << seat.fTable.fFault << " state " << game.fState << " passes " << passes << " false wins " << falseWins;
  EXPECT_GE(passes, 3);  // the first Charleston's three passes at least
  EXPECT_GE(seat.fTable.fPackets[27], 4 * 3);
  EXPECT_EQ(falseWins, 1);
  EXPECT_EQ(deadOks, 1);
  EXPECT_EQ(user.fDeadHand, 1);
  EXPECT_EQ(user.fHandOpen, 1);
  EXPECT_GE(seat.fTable.fPackets[34], 1);
  EXPECT_GE(seat.fTable.fPackets[37], 1);
  EXPECT_EQ(seat.mManager().mPeerFaults(), 0);
  (void)declines;
}

// Control-Z takes a discard back only alone, with the preference on, for the user's own discard
// while its window is open; it never changes the game for another player's discard.
TEST(MJPersonPlay, ControlZTakesBackOnlyTheUsersOwnDiscardWithThePreferenceOn) {
  tPersonSeat seat(kMJChinese, 3);
  tGame& game = seat.mGame();
  tPersonLog log;
  seat.fTable.fStage.fPrefs["TakeBackPref"] = 1;
  tEvtRecord ctrlZ = tKeyEvent{0x1a | 0x100000}.mRecord();
  // A computer player's discard in its claim window.
  ASSERT_TRUE(seat.mPlay([&] { return game.fState == tGame::kClaimWindow && game.fCurrentPlayer != &seat.mUser(); },
                         [&] { gPersonActs(seat, log); }, 20000));
  const tMJLogicTile* theirs = game.fCurrentDiscard;
  seat.mManager().mHandleEvent(ctrlZ);
  EXPECT_EQ(game.fCurrentDiscard, theirs);
  EXPECT_NE(game.fRequestedState, tGame::kPlayerJustDrew);
  // The user's own discard: not with the preference off, then taken back with it on.
  ASSERT_TRUE(seat.mPlay([&] { return game.fState == tGame::kClaimWindow && game.fCurrentPlayer == &seat.mUser(); },
                         [&] { gPersonActs(seat, log); }, 20000));
  tMJLogicTile* mine = game.fCurrentDiscard;
  ASSERT_NE(mine, nullptr);
  game.fEnteredAt = seat.fTable.fStage.fNow;  // the window has just opened
  seat.fTable.fStage.fPrefs["TakeBackPref"] = 0;
  EXPECT_FALSE(seat.mManager().mTakeBack());
  seat.mManager().mHandleEvent(ctrlZ);
  EXPECT_EQ(game.fCurrentDiscard, mine);
  seat.fTable.fStage.fPrefs["TakeBackPref"] = 1;
  seat.mManager().mHandleEvent(ctrlZ);
  EXPECT_EQ(game.fCurrentDiscard, nullptr);
  EXPECT_EQ(game.fRequestedState, tGame::kPlayerJustDrew);
  EXPECT_TRUE(seat.mUser().fHand->mContainsConcealed(mine));
}

}  // namespace
