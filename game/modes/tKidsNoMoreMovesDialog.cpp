/*
 * Turns the chosen button or key into a new deal or a full undo of the finished one, then rebuilds
 * the play screen from the changed board.
 */
#include "game/modes/tKidsNoMoreMovesDialog.h"

#include "game/common/tSoundIds.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

void tKidsNoMoreMovesDialog::mAfterLoad(tVisObject* group) {
  tTileEndDialog::mAfterLoad(group);
  if (mLive() && fManager->fKidsGame != 0 && fManager->mGetOption(tTileGameUIManager::kOptionVoices))
    gPlayStage().mPlayVoice(kVoiceKidsNoMoreMoves);
}

void tKidsNoMoreMovesDialog::mRun(int32_t button) {
  tPlayStage& stage = gPlayStage();
  mClose();
  stage.mRedraw();
  if (button == 0)
    fManager->mGetBoard2().mRestartGame();
  else
    fManager->mGetBoard2().mUndoUntilEmpty();
  // Both choices start the clock from this frame. The screen is built afterwards, so the board
  // must be changed before it.
  fManager->mGetBoard2().mSetStartTime(stage.mFrameTime());
  fManager->mBuildPlayScreen();
  fManager->mRefreshPlayScreen();
  fManager->mLayOutTiles(false);
  if (button == 0) stage.mPlaySound(kSoundNewGame);
  mFinish();
  if (button != 0) stage.mPlaySound(kSoundTakeBack);
}

int32_t tKidsNoMoreMovesDialog::mKeyButton(intptr_t key) {
  if (key == 8) return 1;
  // -1 means the key stands for no button.
  return key == 13 || key == 27 ? 0 : -1;
}
