/*
 * Carries out the player's answer to the exit question, either leaving the arcade or returning to
 * the bonus result.
 */
#include "game/modes/tConfirmExitButtonDialog.h"

#include "game/modes/tArcadeGame.h"
#include "game/play/tPlayStage.h"

void tConfirmExitButtonDialog::mAfterLoad(tVisObject* group) {
  tTileEndDialog::mAfterLoad(group);
  if (fSaved)
    if (tObjBase* warning = mFindPart(tString("ConfirmExitNotSaved"))) warning->mHide();
}

void tConfirmExitButtonDialog::mRun(int32_t button) {
  // Taken before anything closes, because the exit path still needs the arcade after mFinish.
  tArcadeGame* arcade = mArcade();
  if (arcade == nullptr) return;
  if (button == 0) {
    gPlayStage().mStopMusic();
    mClose();
    arcade->mHost().mLeaveGame();
    mFinish();
    arcade->mBonusRoundExit(false);
    return;
  }
  if (fOrigin == 0)
    mOpenNext(new tBonusRoundOverDialog(*fManager, fAward, fTimeUp));
  else {
    mClose();
    mFinish();
  }
}
