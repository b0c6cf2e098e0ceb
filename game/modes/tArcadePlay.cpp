/*
 * Drives one stage by passing each step between three partners: the play manager with its board
 * and screen, the status record, and the timer bar held as a member. Start, restart and continue
 * all reset the bar and clear the status's clock-started flag. The next mStageStep finds that flag
 * clear and marks the first match time. The scoring overrides at the end are thin forwards, so the
 * score lives in the status and the seconds in the bar.
 */
#include "game/modes/tArcadePlay.h"

#include "game/board/tLayoutCatalogue.h"
#include "game/common/tSoundIds.h"
#include "game/modes/tArcadeStatus.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tPlayTile.h"

tArcadePlay::tArcadePlay(tPlayManager& manager, tArcadeStatus& status) : fManager(manager), fStatus(status) {
  fManager.mSetArcade(this);
}

tArcadePlay::~tArcadePlay() {
  // The manager lists the bar by address, so the entry has to go before the member is destroyed.
  fManager.mRemovePartEntry(&fTimerBar);
  // Cleared only if this object is still the installed one; an arcade installed later keeps its
  // place.
  if (fManager.mGetArcade() == this) fManager.mSetArcade(nullptr);
}

void tArcadePlay::mShowTimerBar() {
  bool listed = false;
  for (const tStatusWatch& entry : fManager.mGetParts()) listed = listed || entry.fObject == &fTimerBar;
  // Being listed is not enough: a listed bar without a parent is not on the screen, so it still
  // goes through mAddParts.
  if (listed && fTimerBar.mGetParent() != nullptr) return;
  if (!listed) fManager.mAddTimerBarPart(&fTimerBar);
  // A screen built since has left it out of the drawn parts.
  fManager.mAddParts();
  fTimerBar.mShow();
}

void tArcadePlay::mRestartStageClock() { fStatus.mSetStageClockStarted(0); }

void tArcadePlay::mBuildTimerBar(bool restoring) {
  fTimerBar.mBuild(&fManager, fStatus, restoring);
  mShowTimerBar();
}

void tArcadePlay::mStartArcadeStage() {
  // A stage whose file is missing plays the remembered (or built-in) layout, never the board before.
  if (!fManager.mOpenLayoutFile(tString(gMakeArcadePatternFileName(fStatus.mGetStage()).c_str())))
    fManager.mInitFromPattern();
  fManager.mGetBoard2().mRestartGame();
  fManager.mBuildPlayScreen();
  fManager.mRefreshPlayScreen();
  fManager.mLayOutTiles(false);
  fManager.mSetFlagA(0);
  mShowTimerBar();
  fTimerBar.mReset();
  fTimerBar.mSetTicking(1);
  // These copies are what mRestartStage brings back through mRestoreSaved, so they are taken at
  // the start, before a pair scores.
  fStatus.mSaveCounts();
  mRestartStageClock();
}

void tArcadePlay::mRestartStage(bool newArrangement) {
  tPlayStage& stage = gPlayStage();
  stage.mRedraw();
  tPairlockBase& board = fManager.mGetBoard2();
  // Undoing comes before the optional shuffle and the screen build, so both work from the full
  // starting deal.
  board.mUndoAll();
  fTimerBar.mReset();
  fTimerBar.mSetTicking(1);
  fStatus.mRestoreSaved();
  if (newArrangement) fManager.mPowerShuffle();
  board.mSetStartTime(stage.mFrameTime());
  fManager.mBuildPlayScreen();
  fManager.mRefreshPlayScreen();
  fManager.mLayOutTiles(false);
  mShowTimerBar();
  mRestartStageClock();
  stage.mRedraw();
}

void tArcadePlay::mContinueStage() {
  fManager.mLayOutTiles(true);
  fTimerBar.mReset();
  fTimerBar.mSetTicking(1);
  // Unlike a restart, the board and score stay as they are here; only the helps, the try count and
  // the clocks change.
  fStatus.mResetHelps();
  fStatus.mAddTry();
  mRestartStageClock();
}

bool tArcadePlay::mArcadeShowMove() {
  if (fStatus.mGetMovesLeft() <= 0) return false;
  fManager.mGetBoard2().mNextHint();
  gPlayStage().mPlaySound(kSoundShowMove);
  fManager.mRefreshPlayScreen();
  fStatus.mUseMove();
  return true;
}

bool tArcadePlay::mArcadeTakeBack() {
  tPairlockBase& board = fManager.mGetBoard2();
  // Only ever the undo of one pair: a take-back never reaches past the stage's first match.
  if (fStatus.mGetBacksLeft() <= 0 || !board.mLastUndoIsPair()) return false;
  board.mDeselect(0);
  board.mUndo();
  fManager.mRefreshPlayScreen();
  gPlayStage().mRedraw();
  fManager.mLayOutTiles(true);
  gPlayStage().mPlaySound(kSoundTakeBack);
  // A back is charged only once the undo has been made; the early return above costs nothing.
  fStatus.mUseBack();
  return true;
}

bool tArcadePlay::mBacksEnabled() {
  return fStatus.mIsPlaying() && fManager.mBoardScreen().mGetBonusRound() == 0 && fStatus.mGetBacksLeft() > 0;
}

bool tArcadePlay::mMovesEnabled() {
  return fStatus.mIsPlaying() && fManager.mBoardScreen().mGetBonusRound() == 0 && fStatus.mGetMovesLeft() > 0;
}

bool tArcadePlay::mStageStep() {
  const double now = gPlayStage().mFrameTime();
  fStatus.mSetClock(now);
  if (!fStatus.mIsStageClockStarted()) {
    // Set once per stage, so later frames leave the match time alone until a match marks it.
    fStatus.mSetStageClockStarted(1);
    fStatus.mMarkMatchTime();
  }
  fManager.mGetBoard2().mSetCurrentTime(now);
  fStatus.mSetSecondsLeft(fTimerBar.mGetSecondsShown());
  fStatus.mSetTickOffset(fTimerBar.mSinceLastTick());
  return fStatus.mGetSecondsLeft() == 0;
}

void tArcadePlay::mSetMatchTimerOn(int32_t on) { fStatus.mSetMatchTimerOn(uint8_t(on != 0 ? 1 : 0)); }
double tArcadePlay::mSinceLastMatch() { return fStatus.mSinceLastMatch(); }
int32_t tArcadePlay::mAddScore(int32_t points) { return fStatus.mAddScore(points); }
int32_t tArcadePlay::mGetMatchBonusSeconds() { return fStatus.mGetMatchBonusSeconds(); }
void tArcadePlay::mMarkMatchTime() { fStatus.mMarkMatchTime(); }
void tArcadePlay::mAddTimerSeconds(int32_t seconds) { fTimerBar.mAddSeconds(seconds); }

void tArcadePlay::mShowBonusChit(int32_t tile, int32_t points, bool fourOfAKind, int32_t x, int32_t y) {
  tPlayTile* sprite = fManager.mFindTileSprite(tile);
  // A tile without a sprite gets no chit, and nothing else is touched.
  if (sprite == nullptr) return;
  sprite->mChit().mShowBonus(points, fourOfAKind, int16_t(x), int16_t(y));
  sprite->mChit().mSetShown(true);
}
