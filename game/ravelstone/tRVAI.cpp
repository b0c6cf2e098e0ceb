// The opponent's turn control: binding, the signals of its game, the watchdogs and the two clicks
// of each action of either role.
#include "game/ravelstone/tRVAI.h"

#include "engine/foundation/tDebug.h"
#include "game/ravelstone/tRVGame.h"
#include "game/ravelstone/tRVManager.h"

// Plays one side of the game as a small state machine that mThink moves on from the frame time. An
// action takes two clicks: the first step picks a tile and its target, sends the first click and
// stores the target, and a later call sends the second. Between clicks mThink waits for the answer
// to the last click, for the action to be applied and for a delay. If a wait lasts too long, the
// state is reset and the turn tried again. mStartTurn must bind a game before any of this runs.
tRVAI::tRVAI() = default;

// With both players at this machine the opponent may change the game directly; otherwise drawing
// and ending a turn go out as commands.
bool tRVAI::mAlone() const { return fGame->fLocalPlayer == kRVBothLocal; }

int32_t tRVAI::mDraw(int32_t range) { return fGame->mRandomBelow(range); }

void tRVAI::mStartTurn(tRVGame* game) {
  // Without a game, or with two human players, the opponent is unbound, and the null fGame makes
  // mThink return at once.
  if (game == nullptr || game->fBothHuman != 0) {
    fGame = nullptr;
    return;
  }
  fGame = game;
  // At one machine the opponent takes the side that player 0 does not have. In a network game it
  // plays for the local player, in that player's own role.
  if (mAlone())
    fRole = game->fSlayerPlayer == 0 ? kRVMaster : kRVSlayer;
  else
    fRole = game->fLocalPlayer == game->fSlayerPlayer ? kRVSlayer : kRVMaster;
  fHand.clear();
  fTargetPositions.clear();
  const double now = game->mManager() != nullptr ? game->mManager()->mFrameTime() : 0;
  fNextActionTime = now + kBindDelay;
  fSecondTarget = -1;
  fState = kRVAIReadyForFirstClick;
  // Both gates start open, as there is no earlier click to wait for; closed, they would hold back
  // the first move.
  fActionApplied = 1;
  mClickAnswered() = 1;
  fMayPlaceHandTile = 1;
  fSavedMayPlace = 1;
  fPairChosen = 0;
  fSecondIsSpace = 0;
  fChoseForBlocked = fChoseForRememberBlocked = fChoseBlockingPosition = 0;
  fPriorityCount = 0;
  for (int32_t i = 0; i < kRVMaxHand; ++i) fTargetMatches[i] = fOpenMatches[i] = fKnownMatches[i] = 0;
  // A draw of 16383 gives just under 0.5 and sets the coin to 1; 16384 gives just over and sets it
  // to 0.
  fCoin = fGame->mRandomDraw() / 32767.0 < 0.5 ? 1 : 0;
  // Empty entries are -1 because 0 is a valid tile index.
  for (int32_t& entry : fRemembered) entry = -1;
}

// A lighter reset than mStartTurn: the role, the coin and the remembered tiles stay. The two gates
// are not touched either, so a click still unanswered goes on holding back mThink.
void tRVAI::mBeginTurn() {
  fState = kRVAIReadyForFirstClick;
  fMayPlaceHandTile = 1;
  fSavedMayPlace = 1;
  fPairChosen = 0;
  fChoseForBlocked = fChoseForRememberBlocked = fChoseBlockingPosition = 0;
  const double now = fGame != nullptr && fGame->mManager() != nullptr ? fGame->mManager()->mFrameTime() : 0;
  fNextActionTime = now + kTurnDelay;
}

void tRVAI::mResetAfterStall(double now) {
  fState = kRVAIReadyForFirstClick;
  // Takes back a placement whose first click was refused: mPlaceHandTile clears fMayPlaceHandTile
  // but leaves the saved value, which mSlayerSecond updates with the second click.
  fMayPlaceHandTile = fSavedMayPlace;
  fPairChosen = 0;
  fChoseForBlocked = fChoseForRememberBlocked = fChoseBlockingPosition = 0;
  mClickAnswered() = 1;
  // A refused action is never applied: waiting for its result would stall the game.
  fActionApplied = 1;
  // With both gates open and no delay left, mThink can click again in the same call that found the
  // stall.
  fNextActionTime = now;
}

void tRVAI::mThink(double now) {
  if (fGame == nullptr) return;
  const char* stalled = nullptr;
  // The limit counts from fNextActionTime, which already lies kClickDelay after the last click, so
  // the real wait is the sum of both.
  if (now > fNextActionTime + kSecondClickStall && mClickAnswered() == 0 && fState == kRVAIReadyForSecondClick)
    stalled = "kRVAIReadyForSecondClick";
  // Also at one machine: a refused pair would otherwise leave the opponent waiting for good.
  if (now > fNextActionTime + kFirstClickStall && mClickAnswered() == 0 && fState == kRVAIReadyForFirstClick)
    stalled = "kRVAIReadyForFirstClick";
  // Its turn is still on although its last click ended it: that click was refused.
  if (now > fNextActionTime + kSecondClickStall && fState == kRVAITurnFinished) stalled = "kRVAITurnFinished";
  if (stalled != nullptr) {
    mResetAfterStall(now);
    gDebugReport("WARNING WARNING AI stalled %s, resetting %s %d\n", stalled, "RavelstoneAI", __LINE__);
  }
  // One step per call at most, and none until the last click is answered, its action applied and
  // the delay over.
  if (fActionApplied == 0 || mClickAnswered() == 0 || now < fNextActionTime) return;
  // A finished turn rests here until mBeginTurn or the stall check above puts the state back.
  if (fState != kRVAIReadyForFirstClick && fState != kRVAIReadyForSecondClick) return;
  if (fGame->mManager() != nullptr && fGame->mCheckGameOver() != kRVPlayOn) return;
  const bool master = mAlone() ? fRole == kRVMaster : fGame->mGetCurrentPlayer() == fGame->fMasterPlayer;
  if (master) {
    if (fState == kRVAIReadyForFirstClick)
      mMasterFirst();
    else
      mMasterSecond();
  } else {
    if (fState == kRVAIReadyForFirstClick)
      mSlayerFirst(now);
    else
      mSlayerSecond();
  }
  fGame->mUI().mUpdateMenus();
  // Also set when the step found nothing to click, so the next try waits for the delay instead of
  // running every frame.
  fNextActionTime = now + kClickDelay;
}

// ---------------------------------------------------------------------------------------------
// Clicks.

void tRVAI::mClickTile(int32_t tile) {
  // The step through 64 bits keeps the conversion defined once the value no longer fits 32 bits:
  // 4294967301 wraps to 5.
  const uint32_t time = static_cast<uint32_t>(static_cast<uint64_t>(fGame->mNet().mGetNetTime() * 0.001));
  // One byte of the index goes out, so it has to lie in 0 to 255.
  fGame->mNet().mSend(tClickCommand{fGame->mGetCurrentPlayer(), tile & 0xFF, time});
}

void tRVAI::mClickSpace(int32_t space) {
  const uint32_t time = static_cast<uint32_t>(static_cast<uint64_t>(fGame->mNet().mGetNetTime() * 0.001));
  fGame->mNet().mSend(tRVSpaceClickCommand{fGame->mGetCurrentPlayer(), space & 0xFF, time});
}

// Stores the second half of the action for a later mThink. The target is a space number or a tile
// index, and fSecondIsSpace tells which.
void tRVAI::mPrepareSecond(bool isSpace, int32_t target) {
  fSecondIsSpace = isSpace ? 1 : 0;
  fSecondTarget = target;
  // Only at one machine: in a network game no machine changes a shared state on its own.
  if (!mAlone()) return;
  if (isSpace)
    fGame->mSelectSpace(fGame->mGetCurrentPlayer(), fGame->mSpaceAt(target));
  else
    fGame->mSelectTile(fGame->mGetCurrentPlayer(), target);
}

void tRVAI::mEndOwnTurn() {
  fSavedMayPlace = 0;
  fMayPlaceHandTile = 0;
  // Set before the turn is handed on, so that a state set in the course of mEndTurn is not
  // overwritten here.
  fState = kRVAITurnFinished;
  if (mAlone()) {
    if (fGame->mCheckGameOver() == kRVPlayOn) fGame->mEndTurn();
  } else {
    fGame->mNet().mSend(tRVDoneCommand{fGame->mGetCurrentPlayer()});
  }
  fGame->mUI().mLayOutTiles(false);
}

void tRVAI::mTakePair() {
  // Needs at least one candidate; mTakeTier checks that before it calls.
  const auto& pair = fCandidatePairs[static_cast<size_t>(mDraw(static_cast<int32_t>(fCandidatePairs.size())))];
  mClickTile(pair.first->fTileIndex);
  mPrepareSecond(false, pair.second->fTileIndex);
  mAdvance();
  mClickAnswered() = 0;
  // Tells mSlayerSecond that this was a pair, after which the turn goes on, and not a placement,
  // which ends it.
  fPairChosen = 1;
}

// ---------------------------------------------------------------------------------------------
// The Slayer.

// Takes a pair of the tier when it has one; `usesHand` for the tiers with a hand tile.
bool tRVAI::mTakeTier(void (tRVAI::*tier)(), bool usesHand) {
  (this->*tier)();
  if (fCandidatePairs.empty()) return false;
  mTakePair();
  if (usesHand) fMayPlaceHandTile = 0;
  return true;
}

// Tries its choices from best to last: a pair with a target tile, then a pair from the open board,
// then placing a hand tile, and ends the turn when none is possible. A pair leads back here, so
// one turn can take several.
void tRVAI::mSlayerFirst(double /*now*/) {
  fPairChosen = 0;
  const int32_t player = fGame->mGetCurrentPlayer();
  // One tile at most is drawn per call, so a short hand fills over several first clicks.
  if (fGame->mCountSlayerHandTiles() < 5 && fGame->mWallCount() > 0) {
    if (mAlone())
      fGame->mDrawToHand(player);
    else
      fGame->mNet().mSend(tRVDrawCommand{player});
  }
  tTileLayout& layout = fGame->mGetLayout();
  fHand.clear();
  for (int32_t i = 0; i < layout.mSlayerCount(); ++i)
    if (fGame->mSlayerHandTileAt(i) != -1) fHand.push_back(fGame->mSlayerHandTileAt(i));
  mCollectOpenTargetTiles();
  mScanBoard(false);
  // The order of the calls is the order of preference, because || stops at the first tier that
  // yields a pair.
  if (mTakeTier(&tRVAI::mPairHandWithTargets, true) || mTakeTier(&tRVAI::mPairTargetTiles, false)) return;
  const int32_t slayer = *fGame->mScoreOf(kRVSlayer);
  const int32_t masterScore = *fGame->mScoreOf(kRVMaster);
  // Plain pairs are taken while a hand tile may still be placed. After that it takes a Master lead
  // above 40 or fewer than 15 tiles in the wall: 90 to 49 is enough, 90 to 50 is not.
  if ((fMayPlaceHandTile != 0 || masterScore - slayer > 40 || fGame->mWallCount() < 15) &&
      (mTakeTier(&tRVAI::mPairHandWithOpenBoard, true) || mTakeTier(&tRVAI::mPairOpenBoardTiles, false)))
    return;
  if (fMayPlaceHandTile != 0 && mPlaceHandTile()) return;
  mEndOwnTurn();
}

bool tRVAI::mPlaceHandTile() {
  tTileLayout& layout = fGame->mGetLayout();
  fHand.clear();
  // Unlike the list in mSlayerFirst, this one keeps empty slots as -1, so that the slot number
  // chosen below is also the index into fHand.
  for (int32_t i = 0; i < layout.mSlayerCount(); ++i) fHand.push_back(fGame->mSlayerHandTileAt(i));
  mCountMatches();
  bool paired = false;
  const int32_t slot = mChooseSlayerSlot(paired);
  if (slot < 0) return false;
  mCollectSlayerPositions(paired);
  fSecondTarget = -1;
  bool isSpace = true;
  int32_t target = -1;
  // The fallback runs when no position was chosen. Both fill isSpace and target, and nothing has
  // been sent yet, so giving up here leaves no half-finished action.
  if (mChoosePosition(isSpace, target) == nullptr && !mFallbackPlacement(false, isSpace, target)) return false;
  mClickTile(fHand[static_cast<size_t>(slot)]);
  mPrepareSecond(isSpace, target);
  mAdvance();
  mClickAnswered() = 0;
  fMayPlaceHandTile = 0;
  return true;
}

void tRVAI::mSlayerSecond() {
  if (fSecondIsSpace != 0) {
    mClickSpace(fSecondTarget);
    fSavedMayPlace = 0;
    fMayPlaceHandTile = 0;
    fState = kRVAITurnFinished;
  } else {
    mClickTile(fSecondTarget);
    if (fPairChosen != 0) {
      mAdvance();
      // The second click makes the change final: a pair that used a hand tile has cleared the
      // flag, and a later stall must not give the placement back.
      fSavedMayPlace = fMayPlaceHandTile;
    } else {
      fSavedMayPlace = 0;
      fMayPlaceHandTile = 0;
      fState = kRVAITurnFinished;
    }
  }
  mClickAnswered() = 0;
  // Keeps mThink from choosing the next action on a board that does not show this one yet.
  fActionApplied = 0;
}

// ---------------------------------------------------------------------------------------------
// The Master.

void tRVAI::mMasterFirst() {
  mForgetStaleTiles();
  tTileLayout& layout = fGame->mGetLayout();
  fHand.clear();
  for (int32_t i = 0; i < layout.mMasterCount(); ++i)
    if (fGame->mMasterHandTileAt(i) != -1) fHand.push_back(fGame->mMasterHandTileAt(i));
  if (fHand.empty()) return;  // nothing to place: the end test ends the game at an empty wall
  // This is a tile index ready to be clicked, not a slot number as with the Slayer.
  const int32_t tile = mChooseMasterTile();
  if (tile < 0) return;
  mCollectMasterPositions();
  fSecondTarget = -1;
  bool isSpace = true;
  int32_t target = -1;
  if (mChoosePosition(isSpace, target) == nullptr && !mFallbackPlacement(true, isSpace, target)) return;
  mClickTile(tile);
  mPrepareSecond(isSpace, target);
  mAdvance();
  mClickAnswered() = 0;
}

// The Master places one tile a turn, so either kind of second click finishes it. If the click is
// refused, the stall check for a finished turn starts the placement again.
void tRVAI::mMasterSecond() {
  if (fSecondIsSpace != 0)
    mClickSpace(fSecondTarget);
  else
    mClickTile(fSecondTarget);
  mClickAnswered() = 0;
  fActionApplied = 0;
  fState = kRVAITurnFinished;
}
