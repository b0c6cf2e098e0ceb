// The stage's input dispatch: the pointer (its sprites, the system pointer, the dialog lock and
// the mirrored pointer of the Reverse effect), Control-click as a right click, the object tree,
// the unclaimed right click, the pointer pictures, menu commands, application events, the quit
// road and the keys.
#include <algorithm>

#include "engine/foundation/tClock.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tgMenuPart.h"
#include "game/common/tSoundIds.h"
#include "game/app/tMyStage.h"
#include "game/app/tLoadSavedGame.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTileMenuStandIn.h"
#include "game/app/tTilePlayMode.h"
#include "game/board/tTileGameManager.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPowerTiles.h"

namespace {

constexpr int32_t kTitleQuit = 240;
constexpr int32_t kTitleLoadGame = 239;
constexpr int32_t kCmdClassic = 36;
constexpr int32_t kCmdKids = 37;
constexpr int32_t kCmdMultiPlay = 45;
constexpr int32_t kCmdWindstorm = 196;
constexpr int32_t kDialogLockMilliseconds = 500;

void gStageSize(const tMyStage& stage, int32_t& width, int32_t& height) {
  const tSurface* surface = stage.mGetBackBuffer();
  width = surface != nullptr ? surface->mGetClip().mWidth() : gGetStageWidth();
  height = surface != nullptr ? surface->mGetClip().mHeight() : gGetStageHeight();
}

bool gDialogUp() {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  return layer != nullptr && layer->mIsOpen();
}

}  // namespace

bool gHasMenuPart() { return gFindMenuPart() != nullptr; }

bool tMyStage::mDispatchInput(tEvtRecord& event) {
  // Control-click is a right click, handled later in this drain.
  if (event.fType == kEvtLeftDown && tMouseEvent::mFrom(event).mHas(kModControl)) {
    tMouseEvent right = tMouseEvent::mFrom(event);
    right.fType = kEvtRightDown;
    gPostEvent(right.mRecord());
    return true;
  }
  if (event.fType == kEvtMouseMove) mTrackPointer(event);
  if (tMainStage::mHandleEvent(event)) return true;

  tStageLinks& links = gStageLinks();
  switch (event.fType) {
    case kEvtRightDown:
      if (fDialogLock != 0) return true;
      links.mReleaseCapture();
      links.mShowBusyCursor();
      gQueueGameEvent(kGameEventPopup, tMouseEvent::mFrom(event).fX, tMouseEvent::mFrom(event).fY);
      return true;
    case kEvtMouseMove:
      if (gPlayManager != nullptr && gPlayerCursors != nullptr &&
          gPlayManager->mGetPlayerKind() == tTileGameUIManager::kWholeBoard &&
          gPlayManager->mGetOption(tTileGameUIManager::kOptionCursor)) {
        int32_t seat = 0;
        if (gPairlockNet != nullptr && gPairlockNet->mIsStarting()) {
          seat = int32_t(gPairlockNet->mGetLocalPlayer());
        } else {
          const int32_t type = gTileGameType(*gPlayManager);
          tTileGameManager* board = gPlayManager->mGetBoard();
          if (gIsTwoPlayerGame(type) && board != nullptr && board->mGetCurrentPlayer() != 0) seat = 1;
        }
        gPlayerCursors->mSetCursorImage(seat, gCursorImageName(links.mArtPrefix(), seat));
      }
      return true;
    case kEvtMenu: mRunMenuCommand(tMenuEvent::mFrom(event).fCommand); return true;
    case kEvtApplication: return mHandleGameEvent(event, &gPendingGameType) != 0;
    case kEvtKey: mRunKey(event); return true;
    default: return true;
  }
}

void tMyStage::mTrackPointer(const tEvtRecord& event) {
  const tMouseEvent mouse = tMouseEvent::mFrom(event);
  const int32_t x = mouse.fX, y = mouse.fY;
  if (fMouseAnchorX == -1) {
    fMouseAnchorX = x;
    fMouseAnchorY = y;
  }
  if (gPlayerCursors == nullptr) return;
  tStageLinks& links = gStageLinks();
  int32_t width = 0, height = 0;
  gStageSize(*this, width, height);
  if (x < 0 || y < 0 || x >= width || y >= height || gIsInMenuStrip(y)) {
    links.mReleaseCapture();
    links.mShowArrowCursor();
    fDialogLock = 1;
    return;
  }
  if (gPairlockNet != nullptr && gPairlockNet->mIsFrozen() && !gPairlockNet->mAllCaughtUp() && gMJManager == nullptr) {
    links.mCaptureWindow();
    links.mShowBusyCursor();
    fDialogLock = 1;
    return;
  }
  links.mCaptureWindow();
  links.mRestoreCursor();
  int32_t px = x, py = y;
  if (gPlayManager != nullptr && gPlayManager->mPowerTiles().mIsActive(tPowerTiles::kEffectReverse) &&
      gPlayManager->fPaused == 0) {
    int32_t mx = 2 * fMouseAnchorX - x, my = 2 * fMouseAnchorY - y;
    if (fDialogLock != 0) {
      mx = std::max(width / 2, 0);
      my = std::max(height / 2, 0);
    }
    if (mx >= 0 && mx <= width && my >= 0 && my <= height) {
      links.mWarpPointer(mx, my);
      px = mx;
      py = my;
    }
    fMouseAnchorX = px;
    fMouseAnchorY = py;
  }
  const int32_t seat = gPairlockNet != nullptr && gMJManager == nullptr ? int32_t(gPairlockNet->mGetLocalPlayer()) : 0;
  gPlayerCursors->mSetPosition(seat, px, py);
  if (fDialogLock == 0) return;
  const uint32_t now = uint32_t(gFrameTime / 1000.0);
  if (gPointerPauseUntil == 0) {
    gPointerPauseUntil = now + kDialogLockMilliseconds;
  } else if (now > gPointerPauseUntil) {
    gPointerPauseUntil = 0;
    fDialogLock = 0;
  }
}

void tMyStage::mRunMenuCommand(int32_t command) {
  const auto quitCheck = [this] {
    if (gQuitRequested == 0) return;
    mRunQuitRoad();
    gQuitRequested = 0;
  };
  if (command == int32_t(kCmdCloseProgram) || command == kCmdQuitAlternate) {
    gQuitRequested = 1;
    quitCheck();
    return;
  }
  if (gPlayManager == nullptr && gMJManager == nullptr && gRVManager == nullptr) {
    // The title screen's menu: its quit and the saved games.
    if (command == kTitleQuit) gQuitRequested = 1;
    if (command == kTitleLoadGame) gLoadGameFromTitle();
    quitCheck();
    return;
  }
  if (!gHasMenuPart() || gPlayManager == nullptr) {
    quitCheck();
    return;
  }
  gTileMenuCommand(*gPlayManager, command);
  switch (command) {
    case kTileCmdNewGame:
    case kTileCmdNewGameToo: {
      mFlushEvents();
      const int32_t type = gTileGameType(*gPlayManager);
      const bool lobby = gPairlockNet != nullptr && gPairlockNet->mIsFrozen();
      if (type == kGameArcade || type == kGameTournament || lobby) break;  // the arcade's setup comes with it
      gPlayTileGameAgain(*gPlayManager);
      if (!gDialogUp()) mDeleteGameObjects();
      break;
    }
    case kCmdClassic:
      mFlushEvents();
      gQueueGameEvent(kGameEventStartRequest, 0, 0, 0);
      break;
    case kCmdKids:
      mFlushEvents();
      gQueueGameEvent(kGameEventStartRequest, 0, 1, 0);
      break;
    case kCmdWindstorm:
      mFlushEvents();
      gQueueGameEvent(kGameEventStartRequest, 0, 0, 1);
      break;
    case kCmdMultiPlay:
      gQueueGameEvent(gPairlockNet != nullptr && gPairlockNet->mIsStarting() ? kGameEventLeaveGame : kGameEventTitle);
      gMultiPlayRequested = 1;
      break;
    default: break;
  }
  if (gPlayManager != nullptr) gUpdateTileMenu(*gPlayManager);
  quitCheck();
}

void tMyStage::mRunKey(const tEvtRecord& event) {
  if (gPlayManager == nullptr) return;
  int32_t direction = -1;
  switch (tKeyEvent::mFrom(event).fKey & 0xFF) {
    case 28: direction = 0; break;
    case 29: direction = 2; break;
    case 30: direction = 3; break;
    case 31: direction = 1; break;
    default: return;
  }
  tStageLinks& links = gStageLinks();
  links.mSelectTileSprite(*gPlayManager, direction);
  links.mPlaySound(kSoundTileSelect);
}

bool tMyStage::mRunQuitRoad() {
  tStageLinks& links = gStageLinks();
  tEvtMgr& events = gGetEvtMgr();
  if (gQuitWithoutAsking()) {
    events.mRequestQuit(0, false);
    if (!events.mIsRunning()) gEndNetSession(*this);
    return true;
  }
  links.mReleaseCapture();
  links.mShowArrowCursor();
  mRedraw(false);
  const bool ask = gPairlockNet == nullptr || !gPairlockNet->mIsStarting();
  // Timed games stop while the question is up, and their clocks skip the time it took.
  const int32_t type = gPlayManager != nullptr ? gTileGameType(*gPlayManager) : -1;
  const bool paused = type >= kGameTimer && type <= kGameTwoPlayerCompetition && type != kGameKids;
  const bool clocks = paused && type != kGameTournament && type != kGameArcade;
  if (paused) {
    gSetTilePaused(*gPlayManager, true);
    mRedraw(false);
  }
  const double t1 = gGetClockPart()->mNow();
  events.mRequestQuit(0, ask);
  if (!events.mIsRunning()) {
    gEndNetSession(*this);
    return true;
  }
  // The player declined: play goes on.
  if (gPlayManager != nullptr) {
    const double t2 = gGetClockPart()->mNow();
    if (clocks) gAdjustTileClocksForPause(*gPlayManager, t1, t2);
    if (paused) {
      gSetTilePaused(*gPlayManager, false);
      mRedraw(false);
    }
  }
  return false;
}
