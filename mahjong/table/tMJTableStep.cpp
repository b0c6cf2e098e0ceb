// The table's per-frame step: the clock of a mah-jongg game. It holds the game while sounds,
// hints, dialogs, its own packets or other machines are pending, enters the state the engine
// requested, steps the engine once, hands over at most one queued packet and does the table's
// share of the state: asking the local computer players, the hints, the dice, the scores.
#include "engine/foundation/tDebug.h"
#include "game/net/tMahJonggPackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/table/tMJManager.h"

namespace {
constexpr int32_t kSoundWin = 12, kSoundLose = 13;
constexpr int32_t kPassingAuto = 2;
}  // namespace

// Runs as a row of gates: each wait returns early, so the steps below it happen on a later frame.
// The order matters, since the engine must not step while a sound, a hint or a packet of this
// table is still pending. mThinkPersonSeat comes before the gates and so runs even while they
// hold.
void tMJManager::mThink() {
  if (fGame == nullptr) return;
  tGame& game = *fGame;
  mThinkPersonSeat();
  if (fAwaitingPacket || mIsDialogOpen()) return;
  const double now = mNow();
  // The wait is limited to kSoundWait from fWaitStart, so a sound or sequence that never reports
  // its end cannot stop the game for good.
  if ((fVoiceBusy || fSequenceBusy) && now - fWaitStart < kSoundWait) return;
  if (fAnimateTile != nullptr) {
    tMJTileSprite* sprite = fAnimateTile;
    // The pointer is cleared first so the sprite animates once. Resetting fWaitStart gives the
    // animation its own wait if it raises a busy flag.
    fAnimateTile = nullptr;
    sprite->mAnimate(fStage.mGetPref("Animations", 1) != 0);
    fWaitStart = now;
    return;
  }
  if (fHintPause) {
    if (now - fHintPauseStart < kSoundWait) return;
    // With a start time of 0 the flag is left up, but it no longer blocks once the clock has
    // reached kSoundWait.
    if (fHintPauseStart != 0.0) fHintPause = 0;
  }
  if (now < fHoldUntil) return;
  tPlayer* user = mGetUserPlayer();
  // Passes for a human user who has the automatic passing preference and let the deadline go by.
  // Setting fUserActed and fAwaitingPacket together keeps a second pass from going out on the next
  // frame.
  if (game.mGetState() == tGame::kCollectClaims && game.fCurrentPlayer != user && user != nullptr && !fUserActed &&
      user->mGetSkill() == tPlayer::kHuman && fStage.mGetPref("PassingPref", 0) == kPassingAuto &&
      now > fAutoPassDeadline) {
    tMahJonggClaimPacket pass(static_cast<int32_t>(fLocalSeat), tGame::kPass);
    fNetwork.mSend(pass);
    fAwaitingPacket = 1;
    fUserActed = 1;
    return;
  }
  // Getting this far means the sound wait is over, so flags that outlasted it are dropped here.
  fSequenceBusy = 0;
  fVoiceBusy = 0;
  bool changed = false;
  const int32_t s = game.mGetState();
  const int32_t r = game.fRequestedState;
  if (s != r) {
    // Going into or out of limbo keeps the flag, so a once-only action is not repeated when the
    // game comes back to the state it left.
    if (s != tGame::kLimbo && r != tGame::kLimbo) fStateActionDone = 0;
    // The requested state stays different from the current one, so this change is tried again next
    // frame until the other machines have caught up.
    if (!fNetwork.fNet.mAllCaughtUp()) return;
    game.mEnterState(r);
    changed = true;
    if (s != tGame::kLimbo) fView.mUpdateActionsBar(0);
    // Handled right after a state change and in place of the engine's step: four dead hands end
    // the hand, otherwise the turn moves on.
    if (fDeadHandAdvance) {
      fDeadHandAdvance = 0;
      bool allDead = true;
      for (const tPlayer* p : game.fPlayers) allDead = allDead && p->fDeadHand != 0;
      if (allDead) {
        game.fHandResult = tGame::kAllDead;
        game.mSetState(tGame::kHandOver, "mj_ui4", __LINE__);
      } else {
        ++game.fMoveNumber;
        game.mNextTurn();
      }
      return;
    }
  }
  const int32_t t = game.mThink();
  // The Chinese and Japanese players' plans take their slice of every frame.
  if (game.fAI != nullptr) game.fAI->mStepPlanners(game);
  // Queued packets: one a frame, after the engine's step.
  if (!fPacketQueue.empty()) {
    // Taken by value because pop_front destroys the queued entry before the packet is processed.
    const tMJPacketCopy first = fPacketQueue.front();
    // Alone only an own-turn move waits, and only while the game is in limbo.
    const bool ready = mIsNetworkGame() || game.mGetState() != tGame::kLimbo;
    if (ready) {
      fPacketQueue.pop_front();
      if (mIsNetworkGame()) gDebugPrintf("Changed state, now handling packet %d\n", first.fType);
      mProcessGameEvent(first);
    }
  }
  if (changed || t == tGame::kDealing || t == tGame::kDealDone) mRedraw();
  mStateAction(t);
  // The bar follows the state the step left, in the same frame.
  if (fActionsBar != nullptr) mUpdateActionButtons();
}

// Repeats two of mThink's gates, the hold time and the sound wait; a change to either there
// belongs here too.
bool tMJManager::mIsHolding() {
  const double now = mNow();
  return now < fHoldUntil || ((fVoiceBusy || fSequenceBusy) && now - fWaitStart < kSoundWait);
}

// Called each time mThink completes a step, so a state that lasts many frames comes here again and
// again. Work that must happen once is guarded by fStateActionDone or fSetDecisionDone.
void tMJManager::mStateAction(int32_t state) {
  tGame& game = *fGame;
  tPlayer* user = mGetUserPlayer();
  tPlayer* current = game.fCurrentPlayer;
  const double now = mNow();
  switch (state) {
    case tGame::kStartHand:
      fView.mFillNamePlates();
      fView.mUpdateMarkers();
      fWaitStart = now;
      break;
    case tGame::kRollDice:
      fView.mShowDice(game.fDice[0], game.fDice[1]);
      fView.mFillNamePlates();
      fWaitStart = now;
      break;
    case tGame::kPlayerJustDrew:
      // Cleared on a draw so that a later set decision is handled afresh.
      fSetDecisionDone = 0;
      if (game.fHandResult != tGame::kAbortiveDraw && current != nullptr) {
        if (current == user)
          mShowHint(user->fHand->fLastDrawn != nullptr ? "tMJHelpUserDrewTile" : "tMJHelpDiscard1", user);
        else if (current->fHand->fLastDrawn != nullptr)
          mShowHint("tMJHelpPlayerDrewTile", current);
      }
      if (user != nullptr) mDisplayHand(user);
      fView.mUpdateActionsBar(0);
      break;
    case tGame::kPlayerTurn: {
      if (game.fRequestedState == tGame::kReplacementDraw || game.fRequestedState == tGame::kSetDecision) break;
      if (game.fRequestedState != game.mGetState() || current == nullptr || fStateActionDone) break;
      if (current->fPendingAction != tPlayer::kNoAction) break;
      const int32_t number = game.mGetPlayerNumber(current);
      // A computer player moves on the machine where its seat is local; elsewhere its move is left
      // to arrive as a packet.
      if (current->mGetSkill() >= tPlayer::kHuman || !fNetwork.mIsLocalPlayer(number)) break;
      const int32_t rules = game.mGetRuleSet();
      // fStateActionDone is still down here, so an unfinished planner is asked again next frame.
      if ((rules == kMJChinese || rules == kMJJapanese) && !game.fAI->mIsPlannerFinished(current)) break;
      fStateActionDone = 1;
      game.fAI->mTakeTurn(current);
      break;
    }
    case tGame::kWaitWinCheck:
    case tGame::kWaitClaimCheck:
    case tGame::kCollectClaims: fView.mUpdateTiles(); break;
    case tGame::kClaimAll:
      // The win claims on a kong being declared, once the engine has checked every hand.
      if (fStateActionDone || !game.fKongChecksDone || game.fRequestedState != game.mGetState()) break;
      fStateActionDone = 1;
      // Every seat must answer. The declarer and hands that cannot win get a pass, computer
      // players decide for themselves, and a person is offered the buttons. Passes and computer
      // claims are sent for local seats alone, so no seat answers twice across the machines.
      for (int32_t number = 0; number < 4; ++number) {
        tPlayer* player = game.mGetPlayer(number);
        if (player == nullptr) continue;
        const bool local = fNetwork.mIsLocalPlayer(number);
        if (player == current || !player->fCanWin) {
          if (local) {
            tMahJonggClaimPacket pass(number, tGame::kPass);
            fNetwork.mSend(pass);
            fAwaitingPacket = 1;
          }
        } else if (player->mGetSkill() < tPlayer::kHuman) {
          if (local) game.fAI->mClaimWin(player);
        } else {
          fView.mUpdateActionsBar(0);
        }
      }
      if (user != nullptr) mDisplayHand(user);
      break;
    case tGame::kSetDecision:
      if (fSetDecisionDone || game.fRequestedState != game.mGetState() || current == nullptr) break;
      if (current->fChosenSet < 0 && current->mGetSkill() < tPlayer::kHuman &&
          fNetwork.mIsLocalPlayer(game.mGetPlayerNumber(current))) {
        game.fAI->mDecideSet(current);
        if (user != nullptr) mDisplayHand(user);
      }
      // Set for a person or a remote seat as well, so the check runs once and the choice is then
      // awaited.
      fSetDecisionDone = 1;
      break;
    case tGame::kHandOver:
      if (game.fHandResult != tGame::kWallExhausted && game.fHandResult != tGame::kFalseDeclaration &&
          current != nullptr) {
        current->fHand->fLastDrawn = nullptr;
        mDisplayHand(current);
      }
      // fHandResult from 0 to 3 is the winner's seat index, so this clears the drawn tile when the
      // user won.
      if (user != nullptr && game.fHandResult == user->mGetSeatIndex()) user->fHand->fLastDrawn = nullptr;
      break;
    case tGame::kScoring:
      // Opening the dialog raises fVoiceBusy, which keeps this case from opening a second one
      // while the sound lasts.
      if (!fDialogs.mIsDialogOpen() && !fVoiceBusy && game.fSettlementDone && game.fRequestedState == game.mGetState())
        mOpenScoreDialog();
      break;
    case tGame::kGameOver:
      if (fDialogs.mIsDialogOpen() || game.fRequestedState != game.mGetState()) break;
      if (!fStateActionDone) {
        fStateActionDone = 1;
        fDialogs.mOpenResults(*this, game.fScoreList);
      }
      break;
    default: break;
  }
}

// Links the new score to the game before settling it, then redraws hands and dead wall so they are
// up to date behind the dialog. The record is not deleted here, since the game and the dialog go
// on using it.
void tMJManager::mOpenScoreDialog() {
  tGame& game = *fGame;
  fView.mUpdateMarkers();
  fView.mUpdateActionsBar(0);
  auto* score = new tScore(game);
  game.mLinkScore(score);
  score->mSettle();
  mDisplayAllHands();
  mDisplayDeadWall();
  const int32_t result = game.fHandResult;
  // Results outside 0 to 3 name no winning seat, so the range is tested before fSeatOrder is
  // indexed.
  const bool userWon = result >= 0 && result < 4 && game.mIsUser(game.fSeatOrder[static_cast<size_t>(result)]);
  fStage.mPlaySound(userWon ? kSoundWin : kSoundLose);
  // Treats the result sound as a voice, so mThink waits for it up to kSoundWait.
  fVoiceBusy = 1;
  fWaitStart = mNow();
  fDialogs.mOpenScore(*this, *score);
}
