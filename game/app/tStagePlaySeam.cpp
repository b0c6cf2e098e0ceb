#include "game/app/tStagePlaySeam.h"

#include "engine/gfx/tSurface.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tCursorPart.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTileSaveGame.h"
#include "game/app/tStageTeardown.h"
#include "game/play/tPlayManager.h"

double tStagePlaySeam::mFrameTime() { return gFrameTime; }

int32_t tStagePlaySeam::mStageWidth() {
  const tSurface* surface = fStage.mGetBackBuffer();
  return surface != nullptr ? surface->mGetClip().mWidth() : gGetStageWidth();
}

int32_t tStagePlaySeam::mStageHeight() {
  const tSurface* surface = fStage.mGetBackBuffer();
  return surface != nullptr ? surface->mGetClip().mHeight() : gGetStageHeight();
}

int32_t tStagePlaySeam::mGetPref(const char* key, int32_t fallback) {
  return gMainPrefs.mIsOpen() ? fStage.mGetPrefIntImpl(tString(key), fallback) : fallback;
}

void tStagePlaySeam::mSetPref(const char* key, int32_t value) {
  if (gMainPrefs.mIsOpen()) gMainPrefs.mSetInt(tString(key), value);
}

tString tStagePlaySeam::mGetPrefString(const char* key, const tString& fallback) {
  return gMainPrefs.mIsOpen() ? fStage.mGetPrefStringImpl(tString(key), fallback) : fallback;
}

void tStagePlaySeam::mSetPrefString(const char* key, const tString& value) {
  if (!gMainPrefs.mIsOpen()) return;
  tString text = value;
  gStripControlChars(text);
  gMainPrefs.mSetString(tString(key), text);
}

void tStagePlaySeam::mSetCurrentTileset(int32_t id) { gSetCurrentTileset(id); }

int32_t tStagePlaySeam::mGetLanguagePref(const char* key, int32_t fallback) {
  return gLanguagePrefs.mIsOpen() ? gLanguagePrefs.mGetInt(tString(key), fallback) : fallback;
}

tString tStagePlaySeam::mGetWallOfFameString(const char* key) {
  return gTileWOFPrefs.mIsOpen() ? gTileWOFPrefs.mGetStringItem(tString(key), tString()) : tString();
}

bool tStagePlaySeam::mSaveTileGame(int32_t argument) {
  return gPlayManager != nullptr && gSaveTileGame(*gPlayManager, argument != 0);
}

bool tStagePlaySeam::mLoadTileGame(int32_t argument) {
  return gPlayManager != nullptr && gLoadTileGame(*gPlayManager, argument != 0);
}

uint32_t tStagePlaySeam::mPlaySoundLooping(int32_t id) { return gPlaySoundDefault(id); }
void tStagePlaySeam::mStopSound(uint32_t playId) { gStopSound(playId); }

void tStagePlaySeam::mQueueNextFrameEvent(const tEvtRecord& event) {
  if (gNextFrameEvent != nullptr) gNextFrameEvent->mPush(event);
}

bool tStagePlaySeam::mPopupLocked() { return *fStage.mDialogLockFlag() != 0; }
void tStagePlaySeam::mSetPopupLock() { *fStage.mDialogLockFlag() = 1; }
void tStagePlaySeam::mRedraw() { fStage.mRedraw(false); }
tPlayManager* tStagePlaySeam::mCurrentPlayManager() { return gPlayManager; }

tTileGameUIManager* tStagePlaySeam::mBoardManager(int32_t seat) {
  return seat >= 0 && seat < kStageSeats ? gSeatPlayManagers[seat] : nullptr;
}

tPairlockNetworkObj* tStagePlaySeam::mNetwork() { return gPairlockNet; }

namespace {

tgCursorPart* gSpriteCursorPart() { return gSpritePointers != 0 ? tPart::mFindPart<tgCursorPart>() : nullptr; }

}  // namespace

void tStagePlaySeam::mShowSystemArrow() {
  if (tgCursorPart* cursor = gSpriteCursorPart()) cursor->mSetCursor();
}

void tStagePlaySeam::mShowSystemHourglass() {
  if (tgCursorPart* cursor = gSpriteCursorPart()) cursor->mSetCursorB();
}

void tStagePlaySeam::mHideSystemPointer() {
  if (tgCursorPart* cursor = gSpriteCursorPart()) cursor->mHideCursor();
}
