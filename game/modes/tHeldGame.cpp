/*
 * Pauses the stage's current game and remembers which manager it paused, so that the same one is
 * resumed later; with no manager nothing is remembered and a later mHold tries again.
 */
#include "game/modes/tHeldGame.h"

#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

void tHeldGame::mHold(bool relayout) {
  if (mIsHeld()) return;
  tPlayStage& stage = gPlayStage();
  if (tPlayManager* manager = stage.mCurrentPlayManager()) {
    manager->mPauseGame(relayout);
    fTile = manager;
  } else if (tTileGameUIManager* other = stage.mRavelstoneManager()) {
    other->mSetFlagA(1);
    other->mUpdateMenus(0);
    fOther = other;
  }
}

void tHeldGame::mLetGo() {
  tPlayStage& stage = gPlayStage();
  if (fTile != nullptr && stage.mCurrentPlayManager() == fTile) fTile->mResumeGame(true);
  if (fOther != nullptr && stage.mRavelstoneManager() == fOther) {
    fOther->mSetFlagA(0);
    fOther->mUpdateMenus(0);
  }
  fTile = nullptr;
  fOther = nullptr;
}

void tHeldGame::mHandOver(tHeldGame& next) {
  // Ends any hold next has of its own first; overwriting its pointers would leave that game
  // paused.
  next.mLetGo();
  next.fTile = fTile;
  next.fOther = fOther;
  fTile = nullptr;
  fOther = nullptr;
}
