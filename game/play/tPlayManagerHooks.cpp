// The play manager's seams for the parts of the game that join it: the info boxes, the wind
// animation, the winner graphics, the timed power tiles, the pause and the computer opponents.
// The computer opponents do nothing until their part fills them.
#include "game/play/tKidsInfoBoxes.h"
#include "game/play/tModeInfoBoxes.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tScoreInfoBoxes.h"
#include "game/play/tTwoPlayerInfoBoxes.h"
#include "game/play/tWallOfFameCheck.h"

// Forwards play-manager calls to the member objects that do the work: the wind animation, the
// winner graphics, the power tiles and the board. Pausing, resuming and timed effects go through
// fPowerTiles, while fPaused is only read here, to decide whether a resume is needed. Wall-of-fame
// values are worked out from the board and the stage's arcade figures. The info-box factory gives
// the caller ownership of a new box, and null for a kind it does not list, so the result has to be
// tested.
std::unique_ptr<tPlayInfoBox> tPlayManager::mMakeInfoBox(eInfoBoxKind kind) {
  switch (kind) {
    case eInfoBoxKind::kEditorBox: return std::make_unique<tEditorBox>();
    case eInfoBoxKind::kTileBox: return std::make_unique<tTileBox>();
    case eInfoBoxKind::kWindBox: return std::make_unique<tWindBox>();
    case eInfoBoxKind::kHelpfulBox: return std::make_unique<tHelpfulBox>();
    case eInfoBoxKind::kTimerBox: return std::make_unique<tTimerBox>();
    case eInfoBoxKind::kScoreBox: return std::make_unique<tScoreBox>();
    case eInfoBoxKind::kArcadeBox: return std::make_unique<tArcadeBox>();
    case eInfoBoxKind::kKidsBox: return std::make_unique<tKidsBox>();
    case eInfoBoxKind::kKidsTileSetBox: return std::make_unique<tKidsTileSetBox>();
    case eInfoBoxKind::kKids1PGameBox: return std::make_unique<tKids1PGameBox>();
    case eInfoBoxKind::kKids2PGameBox: return std::make_unique<tKids2PGameBox>();
    case eInfoBoxKind::kTwoPlayerMostTilesBox: return std::make_unique<t2PlayerMostTilesBox>();
    case eInfoBoxKind::kTwoPlayerBestTimeBox: return std::make_unique<t2PlayerBestTimeBox>();
    case eInfoBoxKind::kTwoPlayerCompetitionBox: return std::make_unique<t2PlayerCompetitionBox>();
    default: return nullptr;
  }
}

tPlayObj* tPlayManager::mWindAnimationPart() {
  // The first screen of a windstorm game starts the wind; later screens keep it blowing.
  if (!fWindAnimation.mIsStarted()) fWindAnimation.mStart();
  return &fWindAnimation;
}

// The direction is in the animation's own numbering, not the packet's: mShowWindChange turns winds
// 0, 1 and 2 into 1, 0 and 2 before it calls here.
void tPlayManager::mSetWindDirection(int32_t direction) {
  fWindAnimation.mSetMode(direction);
  fWindAnimation.mApplyMode();
}

void tPlayManager::mStepWindAnimation() { fWindAnimation.mIdle(); }
bool tPlayManager::mTimedEffectBar(double& left, double& duration) {
  return fPowerTiles.mRunningEffect(left, duration);
}

bool tPlayManager::mHandleWinnerGraphicEvent(const tEvtRecord& event) { return fWinnerGraphics.mHandleEvent(event); }
void tPlayManager::mThinkWinnerTimers() { fWinnerGraphics.mThink(); }

void tPlayManager::mExpireTimedEffect() { fPowerTiles.mEndDueEffect(); }

double tPlayManager::mGetWallOfFameValue(int32_t category) {
  tPlayStage& stage = gPlayStage();
  // A negative category means none and gives 0.0. The test has to stand before the cast, which
  // would turn -1 into 4294967295.
  return category < 0 ? 0.0 : gWallOfFameValue(fBoard2, uint32_t(category), stage.mArcadeScore(), stage.mArcadeTries());
}

double tPlayManager::mGetBestPlayerValue() { return gBestPlayerValue(fBoard2); }

bool tPlayManager::mCheckWallOfFame(double value, uint32_t category) {
  // Once fWallOfFameDone is set the answer is false whatever the value.
  return fWallOfFameDone == 0 && gIsWallOfFameResult(value, category);
}

int32_t tPlayManager::mCurrentPowerTile() { return fPowerTiles.mCurrentPowerTile(); }

void tPlayManager::mUnpauseIfPaused() {
  // On a running game this does nothing, so mOnArrangement can call it without looking at the
  // pause itself.
  if (fPaused != 0) fPowerTiles.mResumeGame(false);
}

void tPlayManager::mPauseGame(bool relayout) { fPowerTiles.mPauseGame(relayout); }
void tPlayManager::mResumeGame(bool relayout) { fPowerTiles.mResumeGame(relayout); }

void tPlayManager::mStartComputerOpponents() {}

void tPlayManager::mTogglePauseForTwoPlayer(bool toggle) {
  const int32_t type = fBoard2.mGetGameType();
  // mStartNewGame passes true for every game type, so the type test here is what keeps other games
  // from having their pause flipped.
  if (toggle && gIsTwoPlayerGame(type)) fPowerTiles.mTogglePause();
}
