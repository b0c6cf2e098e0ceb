// Scripted people at the table: a person plays seat 0 through the actions bar alone, as a player
// presses its buttons (claims whatever it can, discards a loose tile, wins when it may), against
// three computer players, over whole hands; and the American person's Charleston, votes and
// mah-jongg in error, and a joker exposure answered through the joker dialog.
#include <gtest/gtest.h>

#include <set>

#include "tMJPersonSeat.h"

namespace {

using tBar = tMJActionsBar;

// The tile a simple player throws: a kind held once with no neighbour in its suit, else the
// one held once, else the last.
tMJLogicTile* gLooseTile(tHand& hand) {
  tMJLogicTile* single = nullptr;
  for (tMJLogicTile* tile : hand.fConcealed) {
    const int32_t kind = tile->mGetKind();
    int32_t n = 0;
    hand.mHasTile(kind, n);
    if (n != 1) continue;
    single = tile;
    int32_t left = 0, right = 0;
    const bool suit = kind < 27;
    if (suit && kind % 9 > 0) hand.mHasTile(kind - 1, left);
    if (suit && kind % 9 < 8) hand.mHasTile(kind + 1, right);
    if (left == 0 && right == 0) return tile;
  }
  return single != nullptr ? single : hand.fConcealed.back();
}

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
    tMJLogicTile* tile = gLooseTile(*user.fHand);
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

}  // namespace
