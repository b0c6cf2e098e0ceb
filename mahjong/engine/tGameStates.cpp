// The game's lifecycle and state entry: the two-phase state change with each rule set's entry
// actions and hints, the start of a game, the per-hand reset, the opening stakes, relative seats.
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tWall.h"

namespace {

constexpr int32_t kDealSound = 0;  // the flowers are arranged

}  // namespace

// The first phase of a state change: the wanted state is only noted in fRequestedState, and
// mOnSetState is handed fState, which still names the state being left. mFinishEntry puts the new
// one in force.
void tGame::mSetState(int32_t state, const char* source, int32_t line) {
  fRequestedState = state;
  // A pending drop outlives the move it happened on: with fDropMoveNumber at 12 it stays while
  // fMoveNumber is 12 and is cleared by the first state change at 13 or later.
  if (fDropPending && fMoveNumber > fDropMoveNumber) {
    fDropPending = 0;
    fDropMoveNumber = -1;
  }
  fNetwork->mSendReady();
  mOnSetState(fState, source, line);
}

void tGame::mHint(const char* tag, tPlayer* player) {
  if (fTable != nullptr) fTable->mShowHint(tag, player);
}

// Stands for the whole set by its second tile, unless that is a joker beside a real first tile. A
// set led by two jokers still animates the second one, and a set of one tile its only tile.
void tGame::mAnimateSet(const tTileSet& set) {
  if (set.fTiles.empty()) return;
  tMJLogicTile* tile = set.fTiles.size() > 1 ? set.fTiles[1] : set.fTiles[0];
  if (tile->fKind == kMJJoker && set.fTiles[0]->fKind != kMJJoker) tile = set.fTiles[0];
  mAnimateTile(tile);
}

void tGame::mAnimateTile(tMJLogicTile* tile) {
  if (fTable != nullptr && tile != nullptr && tile->fSprite != nullptr) fTable->mAnimateTile(tile->fSprite);
}

void tGame::mSortAndShowHands() {
  for (tPlayer* player : fPlayers) {
    player->fHand->mSortTiles();
    if (fTable != nullptr) fTable->mDisplayHand(player);
  }
}

tPlayer* tGame::mGetUserPlayer() const { return mGetPlayer(fNetwork->mGetLocalPlayer()); }

// The second phase, shared by the rule sets. Until mFinishEntry runs, fState holds the state being
// left, which is how the cases and the overrides can tell where the game comes from.
void tGame::mEnterState(int32_t state) {
  fNetwork->mNextFrame();
  tPlayer* user = mGetUserPlayer();
  switch (state) {
    case kStartHand:
      fHandEnded = 0;
      fOrderMismatchReported = 0;
      break;
    case kDealing: mHint("tMJHelpDistWall"); break;
    case kCharleston1:
    case kCharleston2:
    case kCharleston3:
      // Set ahead of mFinishEntry because sorting reads it: in kCharleston3, tHand::mSortedCount
      // keeps the dealer's last tile apart, and with the old state still in place it would judge
      // by the wrong pass.
      fState = state;
      mSortAndShowHands();
      mHint(state == kCharleston3 ? "tMJHelpCharleston2" : "tMJHelpCharleston1");
      break;
    case kPlayerTurn:
      // A turn resumed from limbo keeps its set list, candidate and the user's answer; a fresh
      // turn starts without them.
      if (fState == kLimbo) break;
      fSetList.clear();
      fCandidateIndex = -1;
      if (fTable != nullptr) fTable->mClearUserAnswered();
      break;
    case kWaitWinCheck:
      fClaims = {};
      for (tPlayer* player : fPlayers) player->fSpecialHands.clear();
      break;
    case kClaimAll:
      fKongChecksDone = 0;
      if (fTable != nullptr) fTable->mClearUserAnswered();
      break;
    case kClaimWindow:
    case kCollectClaims: {
      const bool usersDiscard = fCurrentDiscard != nullptr && user != nullptr && fCurrentDiscard->fOwner == user;
      mHint(usersDiscard ? "tMJHelpUserDiscarded" : "tMJHelpPlayerDiscarded", fCurrentPlayer);
      break;
    }
    case kSetDecision:
      if (fCurrentPlayer != nullptr && fCurrentPlayer == user) {
        const bool kong = !fSetList.empty() && fSetList.front().fKind == tTileSet::kKong;
        mHint(kong ? "tMJHelpUserSelectKong" : "tMJHelpUserSelectChow", fCurrentPlayer);
      }
      break;
    default: break;
  }
  mFinishEntry(state);
}

// The common end of each entry: the new state takes effect, the players' pass and frish votes and
// the step flag are wiped so that nothing carries over from the last state, and the entry time is
// taken for the table.
void tGame::mFinishEntry(int32_t state) {
  fState = state;
  for (tPlayer* player : fPlayers) player->fPassed = player->fFrishVote = 0;
  fStepDone = 0;
  fEnteredAt = fStage->mGetFrameTime();
  if (fTable != nullptr) {
    fTable->mUpdateMenus();
    fTable->mSetStateTime(fEnteredAt);
  }
}

void tAmericanGame::mEnterState(int32_t state) {
  // Indexed by state minus kSecondCharleston1, so the hints must stay in the numeric order of the
  // states from there to kFrish, one for each.
  static constexpr const char* kHints[] = {"tMJHelpSecondCharleston1",
                                           "tMJHelpSecondCharleston2",
                                           "tMJHelpSecondCharleston3",
                                           "tMJHelpOptionalCharleston",
                                           "tMJHelpMish",
                                           "tMJHelpFrish"};
  fPassCursor = 0;
  if (state >= kSecondCharleston1 && state <= kFrish) {
    // The second, optional, mish and frish passes: the American game enters them itself.
    fState = state;
    // Relies on fState set just above: in kSecondCharleston3 the sort leaves the dealer's last
    // tile out.
    mSortAndShowHands();
    mHint(kHints[state - kSecondCharleston1]);
    fNetwork->mNextFrame();
    mFinishEntry(state);
    return;
  }
  tGame::mEnterState(state);
  if (fTable != nullptr) fTable->mUpdateMenus();
}

// Tests fState before the base call and state after it. The base call overwrites fState, so the
// sound for leaving kDealDone would be lost if the order were turned round.
void tChineseGame::mEnterState(int32_t state) {
  if (fState == kDealDone && fTable != nullptr) fStage->mPlaySound(kDealSound);
  tGame::mEnterState(state);
  if (state == kDealDone) mHint("tMJHelpArrangingFlowers");
  // Comes after the base entry, so the planner starts with fState already at kPlayerTurn and the
  // old set list cleared.
  if (state == kPlayerTurn && fCurrentPlayer != nullptr) fAI->mRestartPlanner(fCurrentPlayer);
}

void tWesternGame::mEnterState(int32_t state) {
  if (fState == kDealDone && fTable != nullptr) fStage->mPlaySound(kDealSound);
  tGame::mEnterState(state);
  if (state == kDealDone) mHint("tMJHelpArrangingFlowers");
}

void tJapaneseGame::mEnterState(int32_t state) {
  // Kept now because the base call replaces fState. A turn resumed from limbo must not restart the
  // planner.
  const bool fromLimbo = fState == kLimbo;
  if (state == kDealing) fDealComplete = 0;
  tGame::mEnterState(state);
  if (state == kPlayerTurn && !fromLimbo && fCurrentPlayer != nullptr) fAI->mRestartPlanner(fCurrentPlayer);
}

// Settles an exhausted wall before the change is announced: a single player whose hand answers yes
// to mHasOnlyTerminalDiscards becomes the winner, so mOnSetState already sees the final result.
void tJapaneseGame::mSetState(int32_t state, const char* source, int32_t line) {
  if (state == kHandOver && fHandResult == kWallExhausted) {
    int32_t qualifying = 0;
    int32_t winner = -1;
    // The hand result is a seat index, which moves with the deal.
    for (size_t seat = 0; seat < fSeatOrder.size(); ++seat)
      if (fSeatOrder[seat]->fHand->mHasOnlyTerminalDiscards()) {
        ++qualifying;
        winner = static_cast<int32_t>(seat);
      }
    // Two or more qualifying players cancel each other out and the hand stays exhausted. If only
    // seat 2 qualifies, fHandResult becomes 2 with one winner.
    if (qualifying == 1) {
      fHandResult = winner;
      fWinnerCount = 1;
    }
  }
  tGame::mSetState(state, source, line);
}

// Counts turns from the local user, who is 0, round a table of four. With the user at position 3
// and the player at 1 the answer is 1 + 4 - 3 = 2. A null player, or one not in the turn order, is
// treated as position 0 or answered with 0.
int32_t tGame::mGetRelativeSeat(const tPlayer* player) const {
  if (player == nullptr) return 0;
  const auto position = [&](const tPlayer* p) {
    for (size_t i = 0; i < fTurnOrder.size(); ++i)
      if (fTurnOrder[i] == p) return static_cast<int32_t>(i);
    return 0;
  };
  const int32_t p = position(player);
  const int32_t u = position(mGetUserPlayer());
  return p < u ? p + 4 - u : p - u;
}

void tGame::mSetOpeningStakes() {
  const int32_t stake = mGetOpeningStake();
  for (tPlayer* player : fPlayers) player->fScore = stake;
}

void tGame::mClearPassLists() {
  for (tPlayer* player : fPlayers) player->fHand->fPassList.clear();
}

// Resets what lasts across hands: scores, hand number, round wind, dealer counts and both seat
// orders, which restart as the order of fPlayers. Tiles, wall and melds are left to
// mResetForNewGame.
bool tGame::mStartGame() {
  fStage->mNextBackgroundVariant();
  fStage->mPlayMusic(-1);
  mLoadSpecialHands();
  mSetOpeningStakes();
  fMoveNumber = 0;
  fHandNumber = 1;
  fRoundWind = 0;
  fHandResult = 8;
  fDealerRepeats = fDealerWins = fDealerStreak = 0;
  fDealerChanged = 0;
  fSelectedTile = nullptr;
  fCandidateIndex = fClaimCount = fSpare = fCheckIndex = 0;
  fStepDone = 0;
  fTurnOrder = fPlayers;
  fSeatOrder = fPlayers;
  fCurrentPlayer = fTurnOrder.empty() ? nullptr : fTurnOrder.front();
  fClaims = {};
  fSeenCounts.mClear();
  // The old chain is deleted before the pointer is cleared; clearing first would lose the only
  // handle used here to reach it.
  tScore::mDeleteChain(fScoreList);
  fScoreList = nullptr;
  fKitty = 0;
  mClearPassLists();
  // Only the host sends the options, and it does so last, once the new game's values are in place.
  if (fNetwork->mIsHost()) {
    fNetwork->mSendOptions(*this, mCardTextToSend());
    if (fTable != nullptr) fTable->mNoteOptionsSent();
  }
  return true;
}

// Clears what belongs to one hand and leaves scores, hand number, round wind and dealer counts as
// they are.
void tGame::mResetForNewGame() {
  fDice = {1, 1};
  fSpareFlag = fDealerChanged = fKongRobbed = fStepDone = fSettlementDone = 0;
  fClaimCount = fSpare = 0;
  fCurrentDiscard = fSelectedTile = nullptr;
  fCandidateIndex = 0;
  fClaims = {};
  fEnteredAt = fStage->mGetFrameTime();
  fCheckIndex = 0;
  fLimboState = fDroppedState = 0;
  fDroppedPlayer = nullptr;
  fStateAfterClaims = 0;
  if (fWall != nullptr) fWall->mReset();
  mResetDiscardSpots();
  for (tPlayer* player : fPlayers) player->mNewHand();
  fSetList.clear();
  // The arrangements are hand copies owned by this list, and clearing a vector of pointers frees
  // none of them. An entry the settlement has set to null is harmless to delete.
  for (tHand* hand : fSettleArrangements) delete hand;
  fSettleArrangements.clear();
}
