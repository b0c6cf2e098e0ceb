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
#include "engine/ui/tYesNoDialog.h"
#include "engine/ui/tgMenuPart.h"
#include "platform/tEnvironment.h"
#include "game/common/tSoundIds.h"
#include "game/app/tMahJonggStart.h"
#include "game/app/tCardEditorStart.h"
#include "game/app/tMyStage.h"
#include "game/app/tRaceDialogs.h"
#include "game/app/tStageArcade.h"
#include "game/app/tLoadSavedGame.h"
#include "game/app/tLobbyDialogs.h"
#include "game/app/tMJMenus.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTournament.h"
#include "game/app/tRVPlayScreen.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTilePlayMode.h"
#include "game/board/tTileGameManager.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPowerTiles.h"
#include "game/modes/tTwoPlayerSetupDialogs.h"

namespace {

constexpr int32_t kTitleQuit = 240;
constexpr int32_t kTitleLoadGame = 239;
// The mah-jongg bar's Games items 144 to 153 stand for the tile bar's 36 to 45; 176 for Windstorm.
constexpr int32_t kMJFirstGamesItem = 144;
constexpr int32_t kMJLastGamesItem = 153;
constexpr int32_t kMJWindstormItem = 176;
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
    gQuitRequested = 0;
    mRunQuitRoad();
  };
  if (command == int32_t(kCmdCloseProgram) || command == kCmdQuitAlternate) {
    gQuitRequested = 1;
    quitCheck();
    return;
  }
  // The lobby's rooms show their own bars over the title.
  if (gPlayManager == nullptr && gMJManager == nullptr && gRVManager == nullptr && gLobbyMenuCommand(command)) {
    quitCheck();
    return;
  }
  if (gPlayManager == nullptr && gMJManager == nullptr && gRVManager == nullptr) {
    // The title screen's menu: its quit and the saved games.
    if (command == kTitleQuit) gQuitRequested = 1;
    if (command == kTitleLoadGame) gLoadGameFromTitle();
    // The title's Mah-Jongg, Arcade and Ravelstone choices.
    if (command == kCmdMahJongg) gStartMahJonggGame();
    if (command == kCmdArcade) gOpenArcadeSetup();  // the title's Arcade choice
    if (command == kCmdRavelstone) gQueueGameEvent(kGameEventRVStartRequest);
    quitCheck();
    return;
  }
  if (gMJManager != nullptr && gPlayManager == nullptr && gRVManager == nullptr) {
    // The mah-jongg table's bar; the Games items it leaves are the stage's, by their tile-game ids.
    gQuitRequested = 0;
    if (!gMJHandleMenuCommand(*gMJManager, command)) {
      if (command >= kMJFirstGamesItem && command <= kMJLastGamesItem)
        mRunGamesCommand(command - kMJFirstGamesItem + kCmdClassic);
      if (command == kMJWindstormItem) mRunGamesCommand(kCmdWindstorm);
    }
    quitCheck();
    return;
  }
  if (tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager); screen != nullptr && gPlayManager == nullptr) {
    gQuitRequested = 0;
    screen->mDoMenuCommand(command);
    // The Games entries are the stage's; New Game is the screen's own.
    if (command != kCmdNewGame && command != kCmdNewGameToo) mRunGamesCommand(command);
    if (tRVPlayScreen::mOf(gRVManager) == screen) screen->mUpdateMenus(0);
    quitCheck();
    return;
  }
  // The card editor's commands, and its opening from the mah-jongg menus.
  if (gPlayManager == nullptr && gCardEditorMenuCommand(command)) {
    quitCheck();
    return;
  }
  if (!gHasMenuPart() || gPlayManager == nullptr) {
    quitCheck();
    return;
  }
  gQuitRequested = 0;
  const bool paused = gPlayManager->fPaused != 0;
  gPlayManager->mDoMenuCommand(command);
  // The Games menu and New Game are the stage's; while a game is paused none of them runs.
  if (!paused && gPlayManager != nullptr) mRunGamesCommand(command);
  if (gPlayManager != nullptr) gPlayManager->mUpdateMenus(0);
  quitCheck();
}

void tMyStage::mRunGamesCommand(int32_t command) {
  switch (command) {
    case kCmdNewGame:
    case kCmdNewGameToo: {
      mFlushEvents();
      const int32_t type = gTileGameType(*gPlayManager);
      const bool lobby = gPairlockNet != nullptr && gPairlockNet->mIsFrozen();
      if (type == kGameArcade && !lobby) {
        gOpenArcadeSetup();  // a new arcade game starts from its set-up
        return;
      }
      if (type == kGameTournament || lobby) {
        gShowStageMessage("tMenuMsgGameNotYet");  // their setup comes with those games
        return;
      }
      if (type == kGameCorvane || type == kGameDuvizevozir)
        gPlayManager->mPlayAgain();  // the race's set-up again
      else
        gPlayTileGameAgain(*gPlayManager);
      if (!gDialogUp()) mDeleteGameObjects();
      return;
    }
    case kCmdClassic:
      mFlushEvents();
      gQueueGameEvent(kGameEventStartRequest, 0, 0, 0);
      return;
    case kCmdKids:
      mFlushEvents();
      gQueueGameEvent(kGameEventStartRequest, 0, 1, 0);
      return;
    case kCmdWindstorm:
      mFlushEvents();
      gQueueGameEvent(kGameEventStartRequest, 0, 0, 1);
      return;
    case kCmdMultiPlay:
      gQueueGameEvent(gPairlockNet != nullptr && gPairlockNet->mIsStarting() ? kGameEventLeaveGame : kGameEventTitle);
      gMultiPlayRequested = 1;
      return;
    case kCmdRavelstone:
      mFlushEvents();
      gQueueGameEvent(kGameEventRVStartRequest);
      return;
    case kCmdTournament: gStartTournament(*this); return;
    case kCmdArcade: gOpenArcadeSetup(); return;
    case kCmdTwoPlayer:
      // The kids' game has its own simpler set-up.
      if (gPlayManager != nullptr && gPlayManager->fKidsGame != 0)
        gOpenRaceDialog(new tKids2PlayerSetupDialog());
      else
        gOpenRaceDialog(new tNew2PlayerSetupDialog());
      return;
    case kCmdCorvane: gOpenRaceDialog(new tCorvaneDialog()); return;
    case kCmdDuvizevozir: gOpenRaceDialog(new tDuvizevozirDialog()); return;
    case kCmdMahJongg: gStartMahJonggGame(); return;
    default: return;
  }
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

// The player's answer to the quit question: the run ends, and the session with it when the
// answering event is through (tMyStage::mHandleEvent).
void gOnQuitAnswer(int32_t answer, intptr_t data) {
  if (answer != tYesNoDialog::kYes) return;
  tEvtMgr& events = gGetEvtMgr();
  events.mRequestQuit(0, false);
  if (!events.mIsRunning()) reinterpret_cast<tMyStage*>(data)->fEndSessionDue = true;
}

namespace {

// A free dialog layer for the question: the game's, or the one above it while a dialog is up there.
tPairlockDialogObj* gQuestionLayer() {
  for (int32_t layer = kGameDialogLayer; layer < kDialogLayers; ++layer) {
    tPairlockDialogObj* dialog = gDialogLayers[layer];
    if (dialog != nullptr && !dialog->mIsOpen()) return dialog;
  }
  return nullptr;
}

}  // namespace

bool tMyStage::mRunQuitRoad() {
  tStageLinks& links = gStageLinks();
  tEvtMgr& events = gGetEvtMgr();
  const bool ask = gPairlockNet == nullptr || !gPairlockNet->mIsStarting();
  if (gQuitWithoutAsking() || !ask) {
    events.mRequestQuit(0, false);
    if (!events.mIsRunning()) gEndNetSession(*this);
    return true;
  }
  links.mReleaseCapture();
  links.mShowArrowCursor();
  // The question is a dialog of the game in its window, answered by its buttons, Enter (yes) and
  // Escape (no); its pause stops the timed games meanwhile. Headless or in a scripted run
  // (J8_ANSWERS), the message box's scripted answers stand in for the player, in this process.
  if (fQuitQuestion != nullptr && fQuitQuestion->mIsOpen()) return false;
  const bool scripted = gHeadlessFromEnvironment() || !gMessageBoxAnswersFromEnvironment().empty();
  tPairlockDialogObj* layer = scripted ? nullptr : gQuestionLayer();
  if (layer != nullptr) {
    auto* question = new tYesNoDialog(tString("tConfirmExit"), nullptr, false);
    question->mSetKeysAnswer();
    question->mSetOnAnswer(&gOnQuitAnswer, reinterpret_cast<intptr_t>(this));
    if (layer->mOpen(question, false) != nullptr) {
      fQuitQuestion = layer;
      mRedraw(false);
      return false;
    }
  }
  mRedraw(false);
  const intptr_t token = fDialogPause.mPause();
  events.mRequestQuit(0, true);
  if (!events.mIsRunning()) {
    gEndNetSession(*this);
    return true;
  }
  fDialogPause.mResume(token);
  return false;
}
