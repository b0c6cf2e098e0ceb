/*
 * Applies power tiles to a manager's board, runs the three timed effects, and stops and restarts
 * the game's clocks. mApply changes the board or starts an effect; mEndDueEffect later finds one
 * that has run out and hands it to mEndEffect, which also resets the manager's flag. Times are
 * frame-time readings, and a pause is made good by adding its length to the board's start time or
 * player clock and to the paused total of each marked effect. The manager's fPaused byte and
 * fPauseDepth together tell an outer pause from a nested one, so calls to mPauseGame and
 * mResumeGame must pair up.
 */
#include "game/play/tPowerTiles.h"

#include <algorithm>

#include "game/common/tSoundIds.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

// The game types whose clock runs from the board's start time, and the two-player games whose
// current player's clock runs.
bool gKeepsGameClock(int32_t type) {
  return type == kGameTimer || type == kGameTournament || type == kGameArcade || type == kGameCorvane ||
         type == kGameDuvizevozir;
}
bool gKeepsPlayerClocks(int32_t type) { return gIsTwoPlayerGame(type); }

}  // namespace

int32_t tPowerTiles::mGameType() { return fManager.mGetBoard2().mGetGameType(); }

void tPowerTiles::mStartEffect(int32_t effect, double duration) {
  const double now = gPlayStage().mFrameTime();
  tEffect& e = fEffects[size_t(effect)];
  e.fDuration = duration;
  e.fStart = now;
  e.fPausedTotal = 0;
  // An effect that starts during a pause is paused from now.
  if (e.fPauseMark != 0) e.fPauseMark = now;
  e.fActive = 1;
}

// Resets the pause mark and paused total too, so the slot's next start carries nothing over from
// an earlier pause.
void tPowerTiles::mClearEffect(int32_t effect) { fEffects[size_t(effect)] = tEffect{}; }

void tPowerTiles::mApply(int32_t id) {
  if (id < kShuffle || id > kReverse) return;
  // Recorded for board changes and effects alike: a new tile replaces the one shown, while an
  // effect already running keeps running.
  fShown = id;
  fShownStart = gPlayStage().mFrameTime();
  tPairlockBase& board = fManager.mGetBoard2();
  switch (id) {
    case kShuffle: board.mShuffle(); break;
    case kBackup: board.mBackUpThree(); break;
    case kRemove: board.mRemoveThreePairs(); break;
    case kRestore: board.mRestoreThreePairs(); break;
    case kScramble: board.mScrambleRemaining(); break;
    case kHelp:
      mStartEffect(kEffectHelp, kHelpTime);
      fManager.fHelpActive = 1;
      break;
    case kFacedown:
      mStartEffect(kEffectFacedown, kFacedownTime);
      fManager.fFacedownActive = 1;
      break;
    case kReverse: mStartEffect(kEffectReverse, kReverseTime); break;
    default: break;
  }
  fManager.mBuildPlayScreen();
  fManager.mRefreshPlayScreen();
  // The menus follow the Help state here and again in mEndEffect when it stops.
  if (id == kHelp) fManager.mUpdateMenus(0);
}

int32_t tPowerTiles::mCurrentPowerTile() {
  double end = 0;
  switch (fShown) {
    case kShuffle:
    case kBackup:
    case kRemove:
    case kScramble: end = fShownStart + kShownTime; break;
    case kHelp: end = fShownStart + kHelpTime; break;
    case kFacedown: end = fShownStart + kFacedownTime; break;
    case kReverse: end = fShownStart + kReverseTime; break;
    // kRestore has no end time and kNone has nothing to expire, so both come back as they are.
    default: return fShown;
  }
  if (end < gPlayStage().mFrameTime()) fShown = kNone;
  return fShown;
}

bool tPowerTiles::mRunningEffect(double& left, double& duration) const {
  for (const tEffect& e : fEffects) {
    if (e.fActive == 0) continue;
    // Help started at 10 s with 3 s of finished pauses has used 12 s at 25 s, leaving 18 s. The
    // cap at the duration keeps the time left from going below zero when the effect is overdue but
    // not yet ended.
    const double elapsed = std::min(gPlayStage().mFrameTime() - e.fPausedTotal - e.fStart, e.fDuration);
    left = e.fDuration - elapsed;
    duration = e.fDuration;
    return true;
  }
  return false;
}

// Unlike mDropEffect, which only clears the slot, this also resets the manager's flag and, in a
// Corvane race, queues the sounds.
void tPowerTiles::mEndEffect(int32_t effect) {
  if (effect < 0 || effect >= kEffects) return;
  const bool corvane = mGameType() == kGameCorvane;
  tPlayStage& stage = gPlayStage();
  mClearEffect(effect);
  switch (effect) {
    case kEffectFacedown:
      // Both players of a race hear it.
      if (corvane) stage.mQueueSound(kSoundPowerFacedownB), stage.mQueueSound(kSoundPowerFacedownB);
      fManager.fFacedownActive = 0;
      break;
    case kEffectReverse:
      if (corvane) stage.mQueueSound(kSoundPowerReverseB), stage.mQueueSound(kSoundPowerReverseB);
      break;
    case kEffectHelp:
      fManager.fHelpActive = 0;
      fManager.mUpdateMenus(0);
      break;
    default: break;
  }
}

void tPowerTiles::mEndDueEffect() {
  if (fManager.fPaused != 0) return;
  const double now = gPlayStage().mFrameTime();
  for (int32_t effect = 0; effect < kEffects; ++effect) {
    const tEffect& e = fEffects[size_t(effect)];
    // A Facedown of 15 s with 4 s of pauses ends 19 s after its start. A marked effect is skipped
    // because its current paused stretch is not in the total yet.
    if (e.fActive == 0 || e.fPauseMark != 0 || now - e.fStart - e.fPausedTotal < e.fDuration) continue;
    mEndEffect(effect);
    fManager.mLayOutTiles(false);
    return;
  }
}

// --- The pause

void tPowerTiles::mTogglePause() {
  const bool pause = fManager.fPaused == 0;
  tPlayStage& stage = gPlayStage();
  tPlayManager* current = stage.mCurrentPlayManager();
  if (stage.mCurrentBoardIndex() == -1 && current != nullptr) {
    // The byte must stay untouched when this is the current manager: mResumeGame reads it to see
    // that the game was paused, and clearing it early would leave the clocks unshifted.
    if (current != &fManager) fManager.fPaused = pause ? 1 : 0;
    // The current manager's own pause sets its byte and records the change.
    if (pause)
      current->mPowerTiles().mPauseGame(true);
    else
      current->mPowerTiles().mResumeGame(true);
    return;
  }
  fManager.fPaused = pause ? 1 : 0;
  if (stage.mCurrentBoardIndex() == -1) return;
  if (tPairlockNetworkObj* net = stage.mNetwork()) {
    tPairlockTurnPauseOnPacket packet(pause ? 1 : 0);
    gSendPacket(*net, packet);
  }
}

// The depth test matters when mTogglePause has already set fPaused before this call: the depth is
// still 0, so the pause time is recorded all the same.
void tPowerTiles::mPauseGame(bool relayout) {
  // Only the change from running to paused records the time; a pause inside a pause counts.
  const bool wasRunning = fManager.fPaused == 0 || fPauseDepth == 0;
  ++fPauseDepth;
  fManager.fPaused = 1;
  const int32_t type = mGameType();
  const double now = gPlayStage().mFrameTime();
  if (gKeepsGameClock(type) || gKeepsPlayerClocks(type)) {
    if (wasRunning) fManager.mGetBoard2().mSetPauseTime(now);
    if (type == kGameCorvane)
      for (tEffect& e : fEffects)
        if (e.fActive != 0 && e.fPauseMark == 0) e.fPauseMark = now;
    // Borrows the Facedown flag to hide the faces while the clock stands still; mResumeGame takes
    // it back.
    fManager.fFacedownActive = 1;
    fManager.mRefreshPlayScreen();
  }
  fManager.mSuspendPlay();
  if (relayout) fManager.mLayOutTiles(false);
}

void tPowerTiles::mResumeGame(bool relayout) {
  if (fPauseDepth > 1) {
    // An inner resume: the outer pause goes on.
    --fPauseDepth;
    return;
  }
  fPauseDepth = 0;
  const bool wasPaused = fManager.fPaused != 0;
  fManager.fPaused = 0;
  tPairlockBase& board = fManager.mGetBoard2();
  const int32_t type = mGameType();
  const double now = gPlayStage().mFrameTime();
  if (wasPaused && gKeepsGameClock(type)) {
    // A game started at 100, paused at 160 and resumed at 200 gets the start 140, so 60 have
    // elapsed both before and after the pause.
    board.mGetStartTime() += now - board.mGetPauseTime();
    for (tEffect& e : fEffects) {
      if (e.fPauseMark == 0) continue;
      e.fPausedTotal += now - e.fPauseMark;
      e.fPauseMark = 0;
    }
  } else if (wasPaused && gKeepsPlayerClocks(type)) {
    // Only the current player's clock was running, so the other one stays as it is.
    board.mGetPlayerClock(board.mGetCurrentPlayer() != 0 ? 1 : 0) += now - board.mGetPauseTime();
  }
  // A running Facedown keeps the faces hidden.
  if (!mIsActive(kEffectFacedown)) fManager.fFacedownActive = 0;
  if (relayout) fManager.mLayOutTiles(false);
  fManager.mResumePlay();
}

void tPowerTiles::mShiftGameClocks(double from, double to) {
  tPairlockBase& board = fManager.mGetBoard2();
  const double d = to - from;
  const int32_t type = mGameType();
  // kGameTimed is shifted here although gKeepsGameClock leaves it out. Readings of 50 and 80 move
  // the start 30 later; the effects are not moved.
  if (gKeepsGameClock(type) || type == kGameTimed)
    board.mGetStartTime() += d;
  else if (gKeepsPlayerClocks(type))
    board.mGetPlayerClock(board.mGetCurrentPlayer() != 0 ? 1 : 0) += d;
}
