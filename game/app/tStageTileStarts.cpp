// The starts of the tile games played on one machine: the start requests (the standard game and
// the two-player games), the start of the pending game type in its tile-set scene, and the play
// screen's furniture every start adds.
#include <memory>

#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/tDialogObj.h"
#include "game/common/tSoundIds.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTilePlayMode.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/net/tPairlockNetworkObj.h"
#include "engine/ui/tOkDialog.h"
#include "game/play/tChatManager.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tSceneState.h"

namespace {

constexpr int32_t kFadeMilliseconds = 750;
constexpr int32_t kDefaultKidsTileset = 28;
constexpr double kSecond = 1000000.0;

// The windstorm's warning: its three lines.
tString gWindstormAlertText() {
  return gTextForTag("tWindstormTileAlertMsg01") + "\n" + gTextForTag("tWindstormTileAlertMsg02") + "\n" +
         gTextForTag("tWindstormTileAlertMsg03");
}

// The handler is handed to the layer; with no layer it is deleted here, so callers can pass a new
// object and forget it.
void gOpenOnGameLayer(tDialogHandlerBase* handler) {
  if (tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer])
    layer->mOpen(handler, false);
  else
    delete handler;
}

}  // namespace

void gShowStageMessage(const char* tag) { gOpenOnGameLayer(new tOkDialog(tString(tag), false)); }

void gOpenWindstormAlert() { gOpenOnGameLayer(new tLargeOkDialog(gWindstormAlertText(), true)); }

// Settles the pending game type, clears the old game away and queues the start event;
// mStartTileGame builds the new game when a start is dispatched, reading the type through the same
// kind of pointer.
int32_t tMyStage::mStartRequest(const tEvtRecord& event, int32_t* pendingGameType) {
  const tTileStartEvent start = tTileStartEvent::mFrom(event);
  const int32_t kind = start.fKind;
  const intptr_t a = start.fA, kids = start.fKids, windstorm = start.fWindstorm;
  if (kind == kGameEventStartRequest) {
    // Read while the old play manager still exists, as the teardown below removes it. A kids'
    // request ignores that game's timer option but not the stored preference; mStartTileGame then
    // replaces the type with kGameKids anyway.
    const bool timerOption =
        gPlayManager != nullptr && gPlayManager->mGetOption(tTileGameUIManager::kOptionTimer) && kids == 0;
    *pendingGameType = timerOption || (gMainPrefs.mIsOpen() && gGetPref(kPrefTimer) != 0) ? kGameTimer : kGameClassic;
  } else {
    // Without open preferences the choice is 1, the time game. A stored value outside 1 to 3
    // leaves the pending type as it was.
    switch (gMainPrefs.mIsOpen() ? gGetPref(kPref2GameTypePlayer, 1) : 1) {
      case 1: *pendingGameType = kGameTwoPlayerTime; break;
      case 2: *pendingGameType = kGameTwoPlayerTiles; break;
      case 3: *pendingGameType = kGameTwoPlayerCompetition; break;
      default: break;
    }
  }
  gStageLinks().mShowBusyCursor();
  gResetNetwork();
  gTearDownGame(*this);
  // The two-player form carries no kids or windstorm values; the kids choice for those games comes
  // from a preference in mStartTileGame.
  if (kind == kGameEventStartRequest)
    gQueueGameEvent(kGameEventStartGame, a, kids, windstorm);
  else
    gQueueGameEvent(kGameEventStartGame, a);
  return -1;
}

// Returns true when the scene had to change. The caller must then leave the alert, the welcome and
// the clock's final start to the queued follow-up event.
bool tMyStage::mChooseScene(int32_t preferred, int32_t followUp, int32_t& tileSet) {
  tStageLinks& links = gStageLinks();
  // A stored tile set outside the scenes would never match the scene in force and so change
  // scene at every start: the clamped id is the one compared and queued.
  tileSet = gValidSceneId(preferred);
  if (links.mSceneId() == tileSet) return false;
  // Done after the comparison, so a scene below 8 that is already in force stays, while a change
  // to one leads to 9.
  if (tileSet < 8) tileSet = 9;
  // The queued step sets the scene again, but mStartTileGame goes on building the game before that
  // event arrives and needs the new scene in force already.
  links.mSetScene(tileSet);
  links.mFadeToBlack(kFadeMilliseconds);
  // Step 1, because the fade has been done here; the final 1 restarts the game's clock when the
  // scene appears.
  gQueueGameEvent(followUp, 1, tileSet, 1);
  return true;
}

// Builds a complete game in one call: scene, manager and mode, type and clocks, deal, screen, then
// furniture and menus. The play manager of the previous game must be gone by now, which
// mStartRequest sees to. The pending type is both read and written, so a kids' start leaves
// kGameKids in it.
int32_t tMyStage::mStartTileGame(const tEvtRecord& event, int32_t* pendingGameType) {
  tStageLinks& links = gStageLinks();
  const tTileStartEvent start = tTileStartEvent::mFrom(event);
  const intptr_t kids = start.fKids, windstorm = start.fWindstorm;
  const bool prefs = gMainPrefs.mIsOpen();
  int32_t& type = *pendingGameType;
  const bool twoPlayer = type == kGameTwoPlayerTime || type == kGameTwoPlayerTiles;
  // Clearing the preference before it is read makes fTwoPlayerKids 0 for the other types, so an
  // earlier two-player kids' game does not select the kids' tile set.
  if (!twoPlayer && prefs) gSetPref(kPref2PlayerKidsGame, 0);
  fTwoPlayerKids = prefs ? uint8_t(gGetPref(kPref2PlayerKidsGame, 0) & 0xFF) : 0;
  links.mShowWaitPointer();

  int32_t tileSet = 0;
  const int32_t preferred = kids != 0 || fTwoPlayerKids != 0
                                ? (prefs ? gGetPref(kPrefLastKidsTileset, kDefaultKidsTileset) : kDefaultKidsTileset)
                                : (prefs ? gGetPref(kPrefLastTileset) : 9);
  const bool sceneChanged = mChooseScene(preferred, kGameEventSceneChange, tileSet);

  tPlayManager& manager = *links.mMakePlayManager();
  // The mode is tied to the manager from here: leaving it in mDeleteGameObjects takes the manager
  // away.
  mEnterMode(std::make_unique<tTilePlayMode>(manager));
  manager.fKidsGame = kids != 0 ? 1 : 0;
  mAddChild(&manager);
  manager.mAttachScreenToBoard();
  gLoadTileBackground(manager, int32_t(windstorm), 0);
  bool windstormAlert = false;
  // After a scene change, mSceneChange gives the windstorm warning itself; deciding it here as
  // well would show it twice.
  if (!sceneChanged) {
    links.mRestorePalette();
    links.mNextBackgroundVariant();
    windstormAlert = windstorm != 0 && !links.mIsSceneOfGroup();
  }

  links.mPlayMusic(-1);
  const bool twoPlayerTypes = gIsTwoPlayerGame(type);
  if (twoPlayerTypes) manager.mSetTwoPlayerKids(fTwoPlayerKids);
  manager.mInitFromPattern();
  // Overrides whatever was pending, for example kGameTimer chosen from the timer preference.
  if (kids != 0) type = kGameKids;
  tPairlockBase& board = manager.mGetBoard2();
  const auto clearBoth = [] { gTournamentRunning = 0; };
  switch (type) {
    case kGameClassic:
    case kGameKids:
      clearBoth();
      board.mSetGameType(type);
      break;
    case kGameTimer:
    case kGameTimed:
      clearBoth();
      board.mSetGameType(type);
      board.mSetStartTime(gFrameTime);
      break;
    // The one listed type that leaves gTournamentRunning alone; the others clear it, so a game
    // outside the tournament does not count as part of it.
    case kGameTournament: board.mSetGameType(type); break;
    case kGameArcade:
      gTournamentRunning = 0;
      board.mSetGameType(type);
      break;
    case kGameTwoPlayerTime:
    case kGameTwoPlayerTiles:
    case kGameTwoPlayerCompetition: {
      clearBoth();
      board.mSetGameType(type);
      if (prefs) {
        manager.mSetPlayerOneName(gGetPrefString(kPref2PlayerNameForPlayerOne));
        manager.mSetPlayerTwoName(gGetPrefString(kPref2PlayerNameForPlayerTwo));
      }
      board.mSetCurrentPlayer(0);
      const bool tiles = type == kGameTwoPlayerTiles;
      // Only the tiles game limits a turn, to 30 seconds for each player; 0 is passed for the
      // others.
      board.mSetBothTurnTimes(tiles ? 30 * kSecond : 0);
      // The clocks start slightly in the future. At a frame time of 5000000 the tiles game starts
      // at 6000000 and the other two at 8000000. After a scene change mSceneChange overwrites the
      // start time, but not the player clock.
      const double start = gFrameTime + (tiles ? 1 : 3) * kSecond;
      board.mSetPlayerClock(start);
      board.mSetStartTime(start);
      break;
    }
    default: break;
  }

  board.mNewGame();
  gSetTilePaused(manager, false);
  board.mSetFlag(1);
  manager.mSetWallOfFameDone(0);
  manager.mSetEndHandled(0);
  board.mClearPlayerValues();
  gBuildTilePlayScreen(manager);
  manager.mRefreshPlayScreen();
  // Must come before the windstorm alert: the teardown deleted the dialog layers, and without a
  // layer the alert would be deleted unseen.
  mAddPlayFurniture();
  if (windstormAlert) gOpenWindstormAlert();
  board.mSetFlag(0);
  if (gIsTwoPlayerGame(type) && manager.mGetOption(tTileGameUIManager::kOptionVoices))
    links.mPlayVoice(kVoicePlayerOneTurn);
  links.mSetStateBytes(manager, 0, 1);
  manager.mBuildMenuBar();
  manager.mUpdateMenus(9);
  // With a scene change the welcome waits for step 2 of mSceneChange, when the board becomes
  // visible.
  if (!sceneChanged && manager.fKidsGame != 0 && manager.mGetOption(tTileGameUIManager::kOptionVoices))
    links.mPlayVoice(kVoiceKidsWelcome);
  if (board.mGetModeFlag() != 0) {
    manager.mWindAnimation().mStart();
    manager.mUpdateParts();
  }
  return -1;
}

// Replaces what is there and does not add to it, so it can run again over existing furniture, as
// after a return to the title. A dialog layer in use is deleted with the rest, so call it before
// opening a dialog.
void tMyStage::mAddPlayFurniture() {
  for (int32_t i : {kGameDialogLayer, kGameDialogLayer + 1}) {
    gDeleteStageObject(gDialogLayers[i]);
    gDialogLayers[i] = new tPairlockDialogObj();
    mAddChild(gDialogLayers[i]);
    gDialogLayers[i]->mResetBounds();
  }
  gDeleteStageObject(gChatManager);
  gChatManager = new tChatManager();
  mAddChild(gChatManager);
  gChatManager->mSetArea();
  mAddPlayerCursors();
}

void tMyStage::mAddPlayerCursors() {
  tStageLinks& links = gStageLinks();
  gDeleteStageObject(gPlayerCursors);
  gPlayerCursors = links.mMakeCursors(*this);
  // From here the sprites are the pointer.
  gSpritePointers = 1;
  // Hides the ordinary cursor so that it does not show beside the sprite; there may be no cursor
  // part at all.
  if (tgCursorPart* cursor = tPart::mFindPart<tgCursorPart>()) cursor->mHideCursor();
  mPlaceCursors();
  gPlayerCursors->mShow(0);
  links.mShowBusyCursor();
}
