#include "game/app/tStageLinks.h"

#include "engine/cast/tCastMgr.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tgMenuPart.h"
#include "game/app/tIntroObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tPairlockMusic.h"
#include "game/app/tPairlockSoundQueue.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTestSceneIntro.h"
#include "game/app/tTileMenuStandIn.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tTileGameManager.h"
#include "game/net/tGameEvents.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tSceneState.h"
#include "platform/tEnvironment.h"

namespace {

tStageLinks* gInstalledLinks = nullptr;

}  // namespace

void tStageLinks::mSetShortcutPrefix(const tString& prefix) {
  if (tgMenuPart* menus = tPart::mFindPart<tgMenuPart>()) menus->mSetShortcutPrefix(prefix);
}

void tStageLinks::mCreateDialogLayers() {
  tMainStage* stage = gGetMainStage();
  if (stage == nullptr) return;
  for (tPairlockDialogObj*& layer : gDialogLayers) {
    layer = new tPairlockDialogObj();
    stage->mAddChild(layer);
    layer->mResetBounds();
  }
}

bool tStageLinks::mIsDialogOpen(tPairlockDialogObj& layer) { return layer.mIsOpen(); }

void tStageLinks::mLoadSoundTable() { gLoadSoundTable(); }
tObjBase* tStageLinks::mMakeSoundQueue() { return new tPairlockSoundQueue(); }
void tStageLinks::mStopAllSounds() { gStopAllSounds(); }
void tStageLinks::mStopMusic() { gStopMusic(); }
void tStageLinks::mPlayMusic(int32_t tune) { gPlayMusic(tune); }
void tStageLinks::mPlaySound(int32_t id) { gPlaySound(id, 1); }
void tStageLinks::mPlayVoice(int32_t id) { gPlayVoice(id, 1); }

void tStageLinks::mNextBackgroundVariant() {
  if (gMainPrefs.mIsOpen()) gSetPref(kPrefGameIndex, gGetPref(kPrefGameIndex) + 1);
}

void tStageLinks::mSetPaletteBlack() { gScene.mSetBlack(); }
void tStageLinks::mSetScene(int32_t scene) { gScene.mSetScene(scene); }
tString tStageLinks::mArtPrefix() { return gScene.mArtPrefix(); }

tObjBase* tStageLinks::mMakeIntro() {
  const std::string scene = gEnvironmentText("J8_TEST_SCENE");
  if (scene == "title") {
    gBackToTitle = 1;  // the title at once, as after a game
  } else if (!scene.empty()) {
    return new tTestSceneIntro();
  }
  return new tIntroObj();
}

void tStageLinks::mStartIntro(tObjBase& intro) {
  if (auto* logos = dynamic_cast<tIntroObj*>(&intro)) logos->gRunLogoSequence(0);
}

tPairlockCursor* tStageLinks::mMakeCursors(tObjBase& stage) {
  auto* cursors = new tPairlockCursor();
  stage.mAddChild(cursors);
  cursors->mInit();
  return cursors;
}

void tStageLinks::mInitCursors(tPairlockCursor& cursors) { cursors.mInitForStage(); }

void tStageLinks::mSetCursorImage(tPairlockCursor& cursors, int32_t seat, const tString& name) {
  cursors.mSetCursorImage(seat, name);
}

void tStageLinks::mSetCursorPosition(tPairlockCursor& cursors, int32_t seat, int32_t x, int32_t y) {
  cursors.mSetPosition(seat, x, y);
}

void tStageLinks::mGetCursorPosition(tPairlockCursor& cursors, int32_t seat, int32_t& x, int32_t& y) {
  int16_t h = 0, v = 0;
  cursors.mGetCursorPosition(h, v, seat);
  x = h;
  y = v;
}

void tStageLinks::mShowArrowCursor() {
  if (tPairlockCursor* cursors = gCurrentCursor()) cursors->mShowWaitCursor();
}

void tStageLinks::mShowBusyCursor() {
  if (tPairlockCursor* cursors = gCurrentCursor()) cursors->mShowBusyCursor();
}

int32_t tStageLinks::mPlayerKind(tPlayManager& manager) { return manager.mGetPlayerKind(); }

int32_t tStageLinks::mGameType(tPlayManager& manager) {
  tTileGameManager* board = manager.mGetBoard();
  return board != nullptr ? board->mGetGameType() : -1;
}

bool tStageLinks::mAnyTileAnimating(tPlayManager& manager) { return manager.mAnyTileAnimating(); }
bool tStageLinks::mIsLargeScreen(tPlayManager& manager) { return manager.mIsLargeScreen(); }

tBoardGeometry tStageLinks::mBoardGeometry(tPlayManager& manager) {
  // A board's pointer units are sixteenths of a half tile from the corner of its area.
  tBoardGeometry geometry;
  geometry.fOriginX = manager.mAreaLeft();
  geometry.fOriginY = manager.mAreaTop();
  geometry.fStepX = manager.mHalfTileWidth();
  geometry.fStepY = manager.mHalfTileHeight();
  return geometry;
}

void tStageLinks::mRefreshPlayScreen(tPlayManager& manager) { manager.mRefreshPlayScreen(); }

tPlayManager* tStageLinks::mMakePlayManager() { return new tPlayManager(); }
void tStageLinks::mInitFromPattern(tPlayManager& manager) { manager.mInitFromPattern(); }
// The screen's metrics and tile size for the scene, the pictures, then the screen itself.
void tStageLinks::mBuildPlayScreen(tPlayManager& manager) { manager.mSetUpScreen(manager.mIsLargeScreen() ? 1 : 0); }

void tStageLinks::mLoadBackgroundPictures(tPlayManager& manager, int32_t mode, int32_t bonusRound) {
  manager.mLoadBackgroundPictures(uint8_t(mode != 0 ? 1 : 0), bonusRound);
  // The scene's palette, until the scenes set it themselves.
  tSceneState& scene = gPlayStage().mSceneState();
  if (tMainStage* stage = gGetMainStage())
    stage->mSetPaletteFromAsset(gFindAssetIdByName((scene.fPrefix + "PAL01").mGetCString()));
}

void tStageLinks::mSetPaused(tPlayManager& manager, bool paused) {
  if (paused == (manager.fPaused != 0)) return;
  if (paused)
    manager.mPauseGame(true);
  else
    manager.mResumeGame(true);
  manager.fPaused = paused ? 1 : 0;
}

bool tStageLinks::mIsPaused(tPlayManager& manager) { return manager.fPaused != 0; }
void tStageLinks::mSetResultHandled(tPlayManager& manager, bool on) { manager.mSetWallOfFameDone(on ? 1 : 0); }
void tStageLinks::mSetHandOver(tPlayManager& manager, bool on) { manager.mSetEndHandled(on ? 1 : 0); }
bool tStageLinks::mHandOver(tPlayManager& manager) { return *manager.mGetEndHandled() != 0; }

double tStageLinks::mUpdateTimers(tPlayManager& manager, int32_t resultKind) {
  return manager.mGetWallOfFameValue(resultKind);
}

bool tStageLinks::mCheckWallOfFame(tPlayManager& manager, double value, int32_t resultKind) {
  return resultKind >= 0 && manager.mCheckWallOfFame(value, uint32_t(resultKind));
}

void tStageLinks::mStartWindAnimation(tPlayManager& manager) { manager.mWindAnimation().mStart(); }

bool tStageLinks::mReverseActive(tPlayManager& manager) {
  return manager.mPowerTiles().mIsActive(tPowerTiles::kEffectReverse);
}

void tStageLinks::mPlayAgain(tPlayManager& manager) {
  tTileGameManager* board = manager.mGetBoard();
  const intptr_t windstorm = board != nullptr && board->mGetModeFlag() != 0 ? 1 : 0;
  gPostEvent(tTileStartEvent{kGameEventStartRequest, 0, manager.fKidsGame, windstorm}.mRecord());
}

void tStageLinks::mDoMenuCommand(tPlayManager& manager, int32_t command) { gTileMenuCommand(manager, command); }
void tStageLinks::mUpdateMenus(tPlayManager& manager, int32_t) { gUpdateTileMenu(manager); }

void tStageLinks::mAdjustClocksForPause(tPlayManager& manager, double t1, double t2) {
  if (tTileGameManager* board = manager.mGetBoard()) board->mSetStartTime(board->mGetStartTime() + (t2 - t1));
}

int32_t tStageLinks::mSceneId() { return gScene.mGetSceneId(); }
void tStageLinks::mFadeToBlack(int32_t milliseconds) { gScene.mFadeToBlack(milliseconds, 0); }
void tStageLinks::mFadeIn(int32_t milliseconds) { gScene.mFadeIn(milliseconds, 0); }
void tStageLinks::mRestorePalette() { gScene.mRestorePalette(0); }
bool tStageLinks::mIsSceneOfGroup() { return gScene.mIsSceneOfGroup(); }

int32_t tStageLinks::mBackgroundVariant() {
  return gScene.mBackgroundVariant(gMainPrefs.mIsOpen() ? gGetPref(kPrefGameIndex) : 0);
}

void tStageLinks::mRestoreCursor() {
  if (tPairlockCursor* cursors = gCurrentCursor()) cursors->mRestoreCursor();
}

void tStageLinks::mShowCursor(tPairlockCursor& cursors, int32_t seat) { cursors.mShow(seat); }

void tStageLinks::mWarpPointer(int32_t x, int32_t y) {
  if (tgCursorPart* cursor = tPart::mFindPart<tgCursorPart>()) cursor->mSetPositionA(int16_t(x), int16_t(y));
}

int32_t tStageLinks::mTrackPopup(int32_t x, int32_t y) {
  tgMenuPart* menus = gFindMenuPart();
  if (menus == nullptr || !menus->mIsValidMenu(menus->mGetMenuBar())) return -1;
  return menus->mTrackPopup(x, y);
}

tStageLinks& gStageLinks() {
  static tStageLinks sLinks;
  return gInstalledLinks != nullptr ? *gInstalledLinks : sLinks;
}

void gSetStageLinks(tStageLinks* links) { gInstalledLinks = links; }
