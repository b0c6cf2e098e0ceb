// The rule sets' own turn states: the American dice, frish and one-player-a-frame asking, the
// Western Charleston offer and settlement, the Chinese planners and settlement, the Japanese
// riichi abort, nine-terminals redeal and planner-gated claim window; and each rule set's
// preparation of a new hand.
#include <algorithm>

#include "engine/foundation/tRandom.h"
#include "game/common/tSoundIds.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tTurnHelpers.h"
#include "mahjong/engine/tWall.h"

namespace {

// Compared with mGetFrameTime() minus fEnteredAt in gTakeBackWindowOpen; at exactly this
// difference the window is already closed.
constexpr double kTakeBackWindow = 3000000;
constexpr double kNoticeHold = 2500000;

// Holds only while the discard count is exactly one past the mark: mark 5 with 6 discards is true.
// The initial 0 and 0 give false, so a fresh player does not count.
bool gInRiichi(const tPlayer* p) { return p->fJapaneseDiscards == p->fRiichiMark + 1; }

}  // namespace

// The take-back window of state 22: open while the local user, alone and with the preference
// on, may still take its discard back.
static bool gTakeBackWindowOpen(tGame& game) {
  return game.mIsUser(game.fCurrentPlayer) && !game.fNetwork->mIsStarting() &&
         game.fStage->mGetPref("TakeBackPref", 0) != 0 &&
         game.fStage->mGetFrameTime() - game.fEnteredAt < kTakeBackWindow;
}

// The claim window of the planner rule sets: the computer players are asked once every other
// player's planner has finished.
static void gPlannerClaimWindow(tGame& game) {
  // One unfinished planner is enough to leave with the state unchanged, so the next call tests
  // again and no computer player is asked early.
  for (tPlayer* player : game.fPlayers)
    if (player != game.fCurrentPlayer && !game.fAI->mIsPlannerFinished(player)) return;
  const int32_t discarder = game.mSeatOf(game.fCurrentPlayer);
  // Asks in seat order from the discarder's neighbour: a discarder at seat 2 gives 3, 0, 1 and
  // then 2, which the test below drops as the discarder's own seat.
  for (int32_t k = 1; k <= 4; ++k) {
    tPlayer* player = game.fSeatOrder[static_cast<size_t>((discarder + k) % 4)];
    if (player != game.fCurrentPlayer && game.mIsComputer(player) && game.mIsLocal(player))
      game.fAI->mConsiderClaim(player);
  }
  game.mSetState(tGame::kCollectClaims, kSource, kLine);
}

// The start of a hand (once, however often state 1 runs): every planner starts on a fresh hand.
static void gRestartPlannersForNewHand(tGame& game) {
  // fHandEnded is the only guard here; once it is set, a repeated start state leaves the planners
  // as they are.
  if (game.fHandEnded) return;
  for (tPlayer* p : game.fPlayers) {
    game.fAI->mSetPlannerFreshHand(p);
    game.fAI->mRestartPlanner(p);
  }
}

static void gSettleAll(tGame& game) {
  // Settles the remaining players within one call. The index moves on only when mStepSettlement
  // returns true, so one player may take several steps, and the step must in the end return true
  // because the loop has no other exit.
  while (game.fCheckIndex < 4) {
    if (game.mStepSettlement(game.fPlayers[static_cast<size_t>(game.fCheckIndex)])) ++game.fCheckIndex;
  }
  // fCheckIndex is shared with the win check, which also expects to start from 0.
  game.fCheckIndex = 0;
  game.fSettlementDone = 1;
}

static void gClearUserLatest(tGame& game) {
  if (tPlayer* user = game.mGetUserPlayer()) user->fHand->fLastDrawn = nullptr;
  game.mSelectTile(nullptr);
}

// American.

int32_t tAmericanGame::mThink() {
  // Handles one player number per call and skips people, remote players and those who have passed.
  // After number 3 it sets fStepDone, so later calls ask nobody until that flag is cleared, and
  // puts the shared cursor back to 0. It never changes the state itself.
  const auto askOne = [&](void (tMJComputerPlayers::*ask)(tPlayer*)) {
    if (fStepDone) return;
    tPlayer* p = mGetPlayer(fPassCursor);
    if (p != nullptr && mIsComputer(p) && !p->fPassed && mIsLocal(p)) (fAI->*ask)(p);
    if (++fPassCursor >= 4) {
      fStepDone = 1;
      fPassCursor = 0;
    }
  };
  switch (fState) {
    case kRollDice:
      // Only the host chooses and sends the dice; the other machines just move on to dealing.
      if (fNetwork->mIsHost()) {
        if (fTestDeal) {
          fDice = {3, 2};
        } else if (!fKeepDice) {
          // The remainder plus one gives 1 to 6, so 17 becomes 6. Both dice advance the game's
          // random state, hence a skipped or added draw shifts later results.
          fDice[0] = gRandomNext(mRandomState()) % 6 + 1;
          fDice[1] = gRandomNext(mRandomState()) % 6 + 1;
        }
        // Kept dice serve for one roll only; the redeal after a frish vote sets the flag again.
        fKeepDice = 0;
        fNetwork->mSendDice(fDice[0], fDice[1]);
        if (fTable != nullptr) fTable->mSetAwaitingPacket();
      }
      mSetState(kDealing, kSource, kLine);
      return fState;
    case kDealing:
      if (mDealStep()) {
        if (fRules.MJFrish) {
          // Votes left from an earlier round would be counted by mAnyWantsFrish, so they go before
          // voting opens.
          mClearFrishVotes();
          mSetState(kFrish, kSource, kLine);
        } else {
          mSetState(kCharleston1, kSource, kLine);
        }
      }
      return fState;
    case kCharleston1:
    case kCharleston2:
    case kSecondCharleston2:
      gClearUserLatest(*this);
      askOne(&tMJComputerPlayers::mPassAmericanCharleston);
      return fState;
    case kCharleston3:
    case kSecondCharleston3: askOne(&tMJComputerPlayers::mBlindPassAmerican); return fState;
    case kSecondCharleston1:
      gClearUserLatest(*this);
      askOne(&tMJComputerPlayers::mVoteSecondCharleston);
      return fState;
    case kOptionalCharleston: askOne(&tMJComputerPlayers::mPassOptional); return fState;
    case kMish: askOne(&tMJComputerPlayers::mPassMish); return fState;
    case kFrish:
      gClearUserLatest(*this);
      askOne(&tMJComputerPlayers::mPassFrish);
      return fState;
    case kPlayerJustDrew:
      // mStepWinCheck reads this to tell a drawn tile, where only the current player is tested,
      // from a discard.
      fStateAfterClaims = kPlayerTurn;
      mSetState(kWaitWinCheck, kSource, kLine);
      return fState;
    case kClaimWindow: {
      // Leaves before the cursor moves, so asking starts with the first seat once the window
      // closes.
      if (gTakeBackWindowOpen(*this)) return fState;
      // One seat per call, starting after the discarder: seat 2 with cursors 0 to 3 gives seats 3,
      // 0, 1 and 2. The fourth call reaches the discarder, asks nobody and goes on to collecting
      // the claims.
      tPlayer* p = fSeatOrder[static_cast<size_t>((mSeatOf(fCurrentPlayer) + fPassCursor + 1) % 4)];
      if (p != fCurrentPlayer && mIsComputer(p) && mIsLocal(p)) fAI->mConsiderClaimAmerican(p);
      if (++fPassCursor >= 4) {
        mSetState(kCollectClaims, kSource, kLine);
        fPassCursor = 0;
      }
      return fState;
    }
    case kHandOver:
      // A result from 0 to 3 is the winner's seat; draw results lie outside that range and must
      // not index fSeatOrder.
      if (fHandResult >= 0 && fHandResult < 4) fSeatOrder[static_cast<size_t>(fHandResult)]->fHand->mArrangeByCard();
      return tGame::mThink();
    default: return tGame::mThink();
  }
}

void tAmericanGame::mOnFrishVote(tPlayer* player, uint8_t vote) {
  player->fPassed = 1;
  player->fFrishVote = vote;
  if (!mAllPassed()) {
    // The hint about who is still thinking appears only after the local user has voted, and names
    // the first player without a vote.
    if (const tPlayer* user = mGetUserPlayer(); user != nullptr && user->fPassed) {
      for (tPlayer* p : fPlayers)
        if (!p->fPassed) {
          mHint("tMJHelpThink", p);
          break;
        }
    }
    return;
  }
  // The decision waits until everyone has voted. One vote in favour is enough for a redeal; with
  // none, the count of successive redeals returns to 0 and the Charleston begins.
  if (!mAnyWantsFrish()) {
    fFrishCount = 0;
    mSetState(kCharleston1, kSource, kLine);
    gClearUserLatest(*this);
    mSortAndShowHands();
    return;
  }
  ++fFrishCount;
  if (fTable != nullptr) {
    fTable->mSetHoldUntil(fStage->mGetFrameTime() + kNoticeHold);
    fTable->mShowClaimNotice(81, nullptr);
  }
  for (tPlayer* p : fPlayers) p->mResetHand();
  if (fNetwork->mIsHost()) {
    // The host waits for the wall only if building and sending it succeeded. The kept dice make
    // the next roll state send the same values again.
    if (mBuildAndSendWall()) {
      mSetState(kWaitWall, kSource, kLine);
      fKeepDice = 1;
    }
    if (fTable != nullptr) fTable->mUpdateActionButtons();
  } else if (fRequestedState != kGameOver) {
    mSetState(kWaitWall, kSource, kLine);
    fKeepDice = 1;
  }
  mSelectTile(nullptr);
}

bool tAmericanGame::mAllWantFrish() const {
  return std::all_of(fPlayers.begin(), fPlayers.end(), [](const tPlayer* p) { return p->fFrishVote != 0; });
}

bool tAmericanGame::mAnyWantsFrish() const {
  return std::any_of(fPlayers.begin(), fPlayers.end(), [](const tPlayer* p) { return p->fFrishVote != 0; });
}

void tAmericanGame::mClearFrishVotes() {
  for (tPlayer* p : fPlayers) p->fFrishVote = 0;
}

void tAmericanGame::mNewHand() {
  fSeenCounts.mClear();
  // The cursor is shared by the passing states and the claim window, so a hand that ended midway
  // must not leave it advanced.
  fPassCursor = 0;
  fKeepDice = 0;
  // The last hand's match results are gone with its hands; the card is evaluated afresh.
  fCards->mStartHand();
}

// Returns true when the check is finished and false to be called again. For a discard it looks at
// one player per call, the discarder's turn included, so four calls return false and the fifth
// returns true.
bool tAmericanGame::mStepWinCheck() {
  if (fStateAfterClaims == kPlayerTurn) {
    fCurrentPlayer->fCanWin = fCurrentPlayer->fHand->mFindCardWin();
    return true;
  }
  if (fStateAfterClaims == kClaimWindow && fCheckIndex < 4) {
    tPlayer* p = fPlayers[static_cast<size_t>(fCheckIndex++)];
    if (p == fCurrentPlayer) return false;
    // A dead hand, a discarded joker, or a hot wall under throw penalty 1 rules out a win without
    // searching the hand.
    if (p->fDeadHand || fCurrentDiscard->mGetKind() == kMJJoker || (mIsWallHot() && fRules.MJThrowPenalty == 1)) {
      p->fCanWin = 0;
      return false;
    }
    // The discard joins the hand just for the search. It must come out again before returning, or
    // the player would hold a tile that was not claimed.
    p->fHand->mAddTile(fCurrentDiscard);
    p->fCanWin = p->fHand->mFindCardWin();
    p->fHand->mRemoveTile(fCurrentDiscard);
    return false;
  }
  fCheckIndex = 0;
  return true;
}

// There is no per-player work in this step, so it finishes at once and only resets the shared
// index.
bool tAmericanGame::mStepClaimCheck() {
  fCheckIndex = 0;
  return true;
}

// Western.

int32_t tWesternGame::mThink() {
  if (fState == kDealDone) {
    // An unfinished deal keeps the state, and the next call tries again.
    if (!mFinishDeal()) return fState;
    if (fRules.MJCharleston) {
      mSetState(kCharleston1, kSource, kLine);
      gClearUserLatest(*this);
    } else {
      mHint("tMJHelpBlank");
      mSetState(kPlayerJustDrew, kSource, kLine);
    }
    return fState;
  }
  if (fState == kScoring && !fSettlementDone) gSettleAll(*this);
  return tGame::mThink();
}

void tWesternGame::mNewHand() { fSeenCounts.mClear(); }

// Chinese.

int32_t tChineseGame::mThink() {
  switch (fState) {
    case kStartHand: gRestartPlannersForNewHand(*this); return tGame::mThink();
    case kClaimWindow:
      if (!gTakeBackWindowOpen(*this)) gPlannerClaimWindow(*this);
      return fState;
    case kScoring:
      // With payment mode 2 the settlement takes this whole call; the done flag then lets the next
      // call reach the common scoring. Other modes skip the step settlement and only set the flag.
      if (fRules.MJPayment == 2 && !fSettlementDone) {
        gSettleAll(*this);
        return fState;
      }
      fSettlementDone = 1;
      return tGame::mThink();
    default: return tGame::mThink();
  }
}

void tChineseGame::mCreatePlanners() {
  fAI->mDeletePlanners();
  fAI->mCreatePlanners(*this);
}

void tChineseGame::mDeletePlanners() { fAI->mDeletePlanners(); }

void tChineseGame::mOnRestored() {
  mCreatePlanners();
  // After mNewHand the planners are restarted by the start state; a restored game restarts them
  // here instead.
  for (tPlayer* p : fPlayers) fAI->mRestartPlanner(p);
}

void tChineseGame::mNewHand() {
  fSeenCounts.mClear();
  mCreatePlanners();
}

// Japanese.

void tJapaneseGame::mNewHand() {
  fSeenCounts.mClear();
  fAI->mDeletePlanners();
  fAI->mCreatePlanners(*this);
  fWinnerCount = 0;
  // A turn of -1 stands for no winner.
  fWinnerTurn1 = fWinnerTurn2 = -1;
  // Per player number: 0 is no offer, 1 an offer awaiting its answer, 2 a redeal, 3 a refusal.
  fNagareChoice = {};
  fRedealAsked = 0;
}

void tJapaneseGame::mOnRestored() {
  fNagareChoice = {};
  fWinnerCount = 0;
  fWinnerTurn1 = fWinnerTurn2 = -1;
  fRedealAsked = 0;
  fAI->mDeletePlanners();
  fAI->mCreatePlanners(*this);
  for (tPlayer* p : fPlayers) fAI->mRestartPlanner(p);
}

void tJapaneseGame::mAbortiveRedeal(tPlayer* marked) {
  fHandResult = kAbortiveDraw;
  mSetState(kHandOver, kSource, kJapaneseLine);
  mHint("tMJHelp9_9Redeal");
  if (fTable != nullptr) fTable->mSetHoldUntil(fStage->mGetFrameTime() + kNoticeHold);
  if (marked != nullptr) {
    marked->fHand->mMarkTerminalsAndHonours();
    marked->mRedisplayHand();
  }
}

int32_t tJapaneseGame::mThink() {
  // Four riichi players end the hand as a draw. The three excluded states matter because the marks
  // may still match there, and the hand would be ended over again.
  if (fState != kStartHand && fState != kHandOver && fState != kScoring &&
      std::all_of(fPlayers.begin(), fPlayers.end(), gInRiichi)) {
    fHandResult = kAbortiveDraw;
    mSetState(kHandOver, kSource, kJapaneseLine);
    mHint("tMJHelpReachRedeal");
    for (tPlayer* p : fPlayers) p->fIppatsu = p->fFirstTurnDiscard = 0;
    return fState;
  }
  switch (fState) {
    case kStartHand: gRestartPlannersForNewHand(*this); return tGame::mThink();
    case kRollDice:
      if (fTable != nullptr) fTable->mShowExtraWinningTile(nullptr);
      fNagareChoice = {};
      return tGame::mThink();
    case kDealing: {
      // While a person decides on the redeal the deal is complete and not stepped again.
      const bool deciding = fDealComplete != 0;
      if (!deciding && !mDealStep()) return tGame::mThink();
      fDealComplete = 1;
      bool computerRedeal = false;
      tPlayer* marked = nullptr;
      // Runs only in the call that completes the deal; later calls wait for answers and must not
      // make the offers again.
      for (size_t i = 0; i < fPlayers.size() && !deciding; ++i) {
        tPlayer* p = fPlayers[i];
        if (p->fHand->mIsDisconnectedHand() || !p->fHand->mIsNineTerminalsDeal()) continue;
        if (mIsComputer(p)) {
          fNagareChoice[i] = 2;
          p->fHand->mMarkTerminalsAndHonours();
          p->mRedisplayHand();
          computerRedeal = true;
        } else {
          // The maximum keeps an answer of 2 or 3 that is already stored, so the offer does not
          // reopen the question.
          fNagareChoice[i] = std::max(fNagareChoice[i], 1);
        }
      }
      if (computerRedeal) {
        mAbortiveRedeal(marked);
        return fState;
      }
      bool redeal = false;
      // False means an answer is still due; the state stays, and fDealComplete makes the next call
      // skip the dealing.
      if (!mCheckDealRedeal(redeal, false)) return fState;
      if (!redeal || fRequestedState == kHandOver) {
        if (fTable != nullptr) fStage->mPlaySound(kSoundTileClick);
        mSetState(kDealDone, kSource, kJapaneseLine);
      } else {
        mAbortiveRedeal(nullptr);
      }
      fNagareChoice = {};
      return fState;
    }
    case kPlayerJustDrew: {
      tPlayer* p = fCurrentPlayer;
      const tMJLogicTile* t = p->fHand->fLastDrawn;
      // The offer needs a first turn, a player other than the dealer at seat 0, and a drawn tile
      // that is itself a terminal or honour.
      const bool nineOffer = p->fFirstTurn && p != fSeatOrder[0] && p->fEightUnique &&
                             p->fHand->mHasNineUniqueTerminals() && t != nullptr &&
                             (gIsTerminalKind(t->fKind) || gIsHonourKind(t->fKind));
      if (!nineOffer) return tGame::mThink();
      if (mIsComputer(p)) {
        mAbortiveRedeal(p);
        return fState;
      }
      bool redeal = false;
      if (!mCheckDealRedeal(redeal, true)) return fState;
      fNagareChoice = {};
      if (!redeal || fRequestedState == kHandOver) return tGame::mThink();
      mAbortiveRedeal(nullptr);
      return fState;
    }
    case kClaimWindow: gPlannerClaimWindow(*this); return fState;
    default: return tGame::mThink();
  }
}

// Returns false while a decision is pending and true once it is settled, with the outcome in
// redeal. Callers must look at redeal only after true.
bool tGame::mCheckDealRedeal(bool& redeal, bool duringPlay) {
  redeal = false;
  if (fRuleSet != kMJJapanese) return true;
  auto& japanese = static_cast<tJapaneseGame&>(*this);
  const auto qualifies = [&](tPlayer* p) {
    return (!p->fHand->mIsDisconnectedHand() && p->fHand->mIsNineTerminalsDeal()) ||
           (duringPlay && p->fHand->mHasNineUniqueTerminals());
  };
  if (std::none_of(fPlayers.begin(), fPlayers.end(), qualifies)) return true;
  tPlayer* user = mGetUserPlayer();
  const int32_t userNumber = mGetPlayerNumber(user);
  if (user != nullptr && qualifies(user) && japanese.fNagareChoice[static_cast<size_t>(userNumber)] == 1) {
    if (fTable == nullptr) return false;
    // This runs on repeated calls, so the flag keeps the question from being put up again while it
    // is open.
    if (!japanese.fRedealAsked) {
      const bool eight = user->fEightUnique && !user->fHand->mHasNineUniqueTerminals();
      fTable->mAskRedeal(eight ? "tMJHelpRedealEightUnique" : "tMJHelpRedealNineUnique");
      japanese.fRedealAsked = 1;
    }
    // Answer 2 means the question is still open. Answer 0 is sent as choice 2, a redeal, and any
    // other as 3, a refusal. Even then this call returns false; the result is read from
    // fNagareChoice on a later call.
    const int32_t answer = fTable->mGetRedealAnswer();
    if (answer != 2) {
      japanese.fRedealAsked = 0;
      fNetwork->mSendNagareChoice(userNumber, answer == 0 ? 2 : 3);
    }
    return false;
  }
  const auto& choices = japanese.fNagareChoice;
  // A single open offer holds up the decision, so the hands are marked only when no answer is
  // missing.
  if (std::find(choices.begin(), choices.end(), 1) != choices.end()) return false;
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == 2) {
      redeal = true;
      fPlayers[i]->fHand->mMarkTerminalsAndHonours();
    }
  return true;
}
