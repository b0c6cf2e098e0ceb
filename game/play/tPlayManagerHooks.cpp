// The play manager's seams for the parts of the game that join it: the info boxes, the wind
// animation, the winner graphics, the timed power tiles, the pause and the computer opponents.
// Until those parts fill them, a screen has no boxes, no animation and nothing timed.
#include "game/play/tPlayManager.h"

std::unique_ptr<tPlayInfoBox> tPlayManager::mMakeInfoBox(eInfoBoxKind /*kind*/) { return nullptr; }

tPlayObj* tPlayManager::mWindAnimationPart() { return nullptr; }
void tPlayManager::mSetWindDirection(int32_t /*direction*/) {}
void tPlayManager::mStepWindAnimation() {}

bool tPlayManager::mHandleWinnerGraphicEvent(const tEvtRecord& /*event*/) { return false; }
void tPlayManager::mThinkWinnerTimers() {}

void tPlayManager::mExpireTimedEffect() {}
bool tPlayManager::mTimedEffectBar(double& /*left*/, double& /*duration*/) { return false; }
double tPlayManager::mGetWallOfFameValue() { return 0; }
int32_t tPlayManager::mCurrentPowerTile() { return fPowerTileShown; }

void tPlayManager::mUnpauseIfPaused() { fPaused = 0; }
void tPlayManager::mPauseGame() { mSuspendPlay(); }
void tPlayManager::mResumeGame() { mResumePlay(); }

void tPlayManager::mStartComputerOpponents() {}

void tPlayManager::mTogglePauseForTwoPlayer(bool /*toggle*/) {
  const int32_t type = fBoard2.mGetGameType();
  if (type >= 6 && type <= 8) fPaused = fPaused != 0 ? 0 : 1;
}
