// The game-event rows that change the screen: the three-step scene change of the tile games, the
// end of a tile game, the title return and the leaving of a game, the stage size and the popup
// menu.
#include <algorithm>

#include "engine/ui/tOkDialog.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tgMenuPart.h"
#include "game/play/tPlayMenus.h"
#include "game/common/tSoundIds.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTilePlayMode.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayManager.h"

namespace {

constexpr int32_t kFadeMilliseconds = 750;
constexpr int32_t kTitleMusic = 2;

}  // namespace

// Each call runs one step and queues the next as a new event, so the event loop runs between fade,
// rebuild and reveal. A change begun by gSetCurrentTileset enters at step 0. One begun by
// mChooseScene enters at step 1, because that method has already faded to black. The scene and the
// restart flag travel in each queued event, so nothing about the change is stored between steps.
int32_t tMyStage::mSceneChange(const tEvtRecord& event) {
  // The test stands before every step, and a step turned away here queues no successor.
  if (gBonusRoundPending != 0) return -1;
  tStageLinks& links = gStageLinks();
  const tSceneChangeEvent change = tSceneChangeEvent::mFrom(event);
  const intptr_t step = change.fStep, scene = change.fScene, restartClock = change.fRestartClock;
  links.mShowBusyCursor();
  switch (step) {
    case 0:
      links.mFadeToBlack(kFadeMilliseconds);
      gQueueGameEvent(kGameEventSceneChange, 1, scene, restartClock);
      break;
    case 1:
      // The clock is set here and again in step 2. The later value stands, so the time taken by
      // loading and redrawing does not count as playing time.
      if (restartClock == 1 && gPlayManager != nullptr) gPlayManager->mGetBoard2().mSetStartTime(gFrameTime);
      links.mSetScene(int32_t(scene));
      if (tPlayManager* manager = gPlayManager) {
        // An editor board gets no background or windstorm check, but its screen is rebuilt and its
        // tiles laid out like the others.
        if (manager->mGetPlayerKind() != tTileGameUIManager::kEditorBoard) {
          const uint8_t mode = manager->mGetBoard2().mGetModeFlag();
          gLoadTileBackground(*manager, mode, 0);
          // mStartTileGame leaves this warning out when it changed the scene, so for such a start
          // it comes from here.
          if (mode != 0 && !links.mIsSceneOfGroup()) gOpenWindstormAlert();
        }
        gBuildTilePlayScreen(*manager);
        manager->mRefreshPlayScreen();
        manager->mLayOutTiles(false);
      }
      gQueueGameEvent(kGameEventSceneChange, 2, scene, restartClock);
      break;
    case 2:
      links.mFadeIn(kFadeMilliseconds);
      // The rectangle is far larger than either stage size, 640 by 480 or 960 by 720, so the whole
      // stage is redrawn.
      mInvalidateRect(tRect{0, 0, 10000, 10000});
      if (fStarted != 0) mRedraw(false);
      links.mRestoreCursor();
      mPlaceCursors();
      // A restart flag of 1 marks a game that is just starting. Only then does the clock restart
      // and the kids' welcome play, which mStartTileGame skipped because of the scene change. A
      // new tile set in a running game carries 0 and keeps its time.
      if (restartClock == 1 && gPlayManager != nullptr) {
        gPlayManager->mGetBoard2().mSetStartTime(gFrameTime);
        if (gPlayManager->fKidsGame != 0 && gPlayManager->mGetOption(tTileGameUIManager::kOptionVoices))
          links.mPlayVoice(kVoiceKidsWelcome);
      }
      // The flag is cleared even when there is no layer to show the message on, so one wrong set
      // is reported at most once.
      if (gPlayManager != nullptr && gPlayManager->fWrongSizeTileSet != 0) {
        if (tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer])
          layer->mOpen(new tOkDialog(tString("tWrongSizeTileAlertMsg01"), false), false);
        gPlayManager->fWrongSizeTileSet = 0;
      }
      break;
    default: break;
  }
  return -1;
}

// Returns 1 when the game is over without a reward show (custom scene or no pictures), and -1
// otherwise.
int32_t tMyStage::mTileGameOver(const tEvtRecord&) {
  if (gPlayManager == nullptr) return -1;
  tStageLinks& links = gStageLinks();
  // Kids flag, mode and game type are read before mDeleteGameObjects, which takes the play manager
  // away with its mode. The code after it works from these copies.
  const uint8_t kids = gPlayManager->fKidsGame;
  const uint8_t mode = gPlayManager->mGetBoard2().mGetModeFlag();
  const intptr_t windstorm = mode == 1 ? 1 : 0;
  if (links.mSceneId() == tSceneState::kCustomScene) {
    mDeleteGameObjects();
    gQueueGameEvent(kGameEventStartRequest, 0, kids, windstorm);
    return 1;
  }
  const int32_t type = gTileGameType(*gPlayManager);
  const bool tournament = type == kGameTournament, arcade = type == kGameArcade;
  if (links.mBackgroundVariant() == 0) {
    // A scene without pictures has no reward animation: the cookie dialog over the board.
    if (gDialogLayers[kGameDialogLayer] == nullptr || !links.mOpenResultDialog("tCookieDialog", *gPlayManager))
      gQueueGameEvent(kGameEventStartRequest, 0, kids, windstorm);
    return 1;
  }
  gResetNetwork();
  mDeleteGameObjects();
  gBuildTileMenuBar(tTileGameUIManager::kWholeBoard);
  tObjBase* reward = links.mMakeRewardObj(kids, tournament, arcade, mode);
  if (reward != nullptr) {
    // The global keeps the reward reachable: the next mDeleteGameObjects removes and deletes it
    // through this pointer.
    gRewardObj = reward;
    mAddChild(reward);
    links.mStartRewardObj(*reward);
  } else {
    // With no reward object to lead on, the next game is requested directly, with the same kids
    // and windstorm choice.
    gQueueGameEvent(kGameEventStartRequest, 0, kids, windstorm);
  }
  return -1;
}

int32_t tMyStage::mBackToTitle() {
  tStageLinks& links = gStageLinks();
  links.mShowBusyCursor();
  if (fUseOverridePrefs != 0) mCloseOverridePrefs();
  gResetNetwork();
  gTournamentRunning = 0;
  // The teardown also deletes an existing intro and all the dialog layers, so the new intro and
  // layers must be made after it.
  gTearDownGame(*this);
  links.mShowWaitPointer();
  gIntro = links.mMakeIntro();
  if (gIntro != nullptr) {
    mAddChild(gIntro);
    links.mStartIntro(*gIntro);
  }
  gBackToTitle = 1;
  links.mCreateDialogLayers();
  mAddPlayFurniture();
  // The lobby's player information comes with the lobby.
  gMultiPlayRequested = 0;
  links.mStopMusic();
  links.mPlayMusic(kTitleMusic);
  return -1;
}

int32_t tMyStage::mLeaveGame() {
  // Without a lobby connection the game goes back to the title.
  mBackToTitle();
  gMultiPlayRequested = 0;
  gQueueGameEvent(kGameEventTitle);
  return -1;
}

// Toggles between the two sizes by the present width: anything wider than kSmallStageWidth goes to
// 640 by 480, anything else to 960 by 720. Without a back buffer the stage width decides.
int32_t tMyStage::mSwitchStageSize() {
  if (gPlayManager == nullptr) return -1;
  const tSurface* surface = mGetBackBuffer();
  const int32_t width = std::max(surface != nullptr ? surface->mGetClip().mWidth() : gGetStageWidth(), 0);
  const bool large = width > tSceneState::kSmallStageWidth;
  if (large)
    gResizeStage(0, 0, 640, 480);
  else
    gResizeStage(0, 0, 960, 720);
  // The argument names the new size, not the old one: 0 after shrinking, 1 after growing.
  gPlayManager->mSetUpScreen(large ? 0 : 1);
  return -1;
}

int32_t tMyStage::mPopupMenu(const tEvtRecord& event) {
  tgMenuPart* menus = gHasMenuPart() ? gFindMenuPart() : nullptr;
  if (menus == nullptr || !menus->mIsValidMenu(menus->mGetMenuBar())) return -1;
  const tPopupEvent popup = tPopupEvent::mFrom(event);
  const int32_t x = popup.fX, y = popup.fY;
  const tSurface* surface = mGetBackBuffer();
  const int32_t width = surface != nullptr ? surface->mGetClip().mWidth() : gGetStageWidth();
  const int32_t height = surface != nullptr ? surface->mGetClip().mHeight() : gGetStageHeight();
  // The right and bottom edges are exclusive: at width 640, x = 639 is accepted and x = 640
  // refused. A set lock also ends the event here with 1.
  if (x < 0 || y < 0 || x >= width || y >= height || fDialogLock != 0) return 1;
  fDialogLock = 1;
  tStageLinks& links = gStageLinks();
  links.mShowArrowCursor();
  const int32_t command = links.mTrackPopup(x, y);
  // -1 means nothing was chosen. A chosen command is posted as a menu event and not carried out
  // here.
  if (command != -1) {
    gPostEvent(tMenuEvent{command}.mRecord());
  }
  return -1;
}
