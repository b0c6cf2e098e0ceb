/*
 * Takes a game down in widening circles, each calling the narrower one: a net session ends by
 * tearing down the game, which first deletes the game objects. The objects hang on global pointers
 * that are cleared as they are deleted, so a second pass finds null and skips them. A mah-jongg
 * table that goes on to its next hand is spared, and an open card editor with it. The last two
 * functions change the tile set and the turn pointer of a running game.
 */
#include "game/app/tStageTeardown.h"

#include "game/app/tLobbyDialogs.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/gfx/tObjBase.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageGameEvents.h"
#include "mahjong/cardedit/tMJCardEditorDialog.h"
#include "game/play/tChatManager.h"
#include "game/app/tStageLinks.h"
#include "game/app/tMahJonggStart.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageRaces.h"
#include "game/app/tRVReward.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "mahjong/table/tMJManager.h"

void gRemoveFromParent(tObjBase& object) {
  if (tObjBase* parent = object.mGetParent()) parent->mRemoveChild(&object, true);
}

void tMyStage::mDeleteGameObjects() {
  // The current mode takes its play managers with it (the Ravelstone and mah-jongg managers, the
  // computer opponents and the card editor join it with their games). A mah-jongg table that
  // keeps its game for the next hand stays; its game's counters start again.
  if (gKeepMahJonggTable(*this)) {
    if (tGame* game = gMJManager->mGetGame()) game->mResetForNewGame();
    gMJManager->mDisplayAllHands();
  } else {
    mLeaveMode();
  }
  gDeleteStageObject(gIntro);
  gDeleteStageObject(gRewardObj);
  gDeleteStageObject(gRVRewardObj);
}

void tMyStage::mDeleteDialogLayers() {
  // Stops short of the two game layers, which gTearDownGame handles itself because an open card
  // editor must keep them.
  for (int32_t i = 0; i < kGameDialogLayer; ++i) gDeleteStageObject(gDialogLayers[i]);
}

void tMyStage::mTearDownGame() { gTearDownGame(*this); }

void gTearDownGame(tMyStage& stage) {
  gStageLinks().mStopMusic();
  // An open card editor stays over a mah-jongg table that goes on to its next hand.
  const bool keepEditor = gCardEditor != nullptr && gKeepMahJonggTable(stage);
  stage.mDeleteGameObjects();
  gDeleteStageObject(gPlayerCursors);
  if (!keepEditor) {
    gDeleteStageObject(gDialogLayers[kGameDialogLayer + 1]);
    gDeleteStageObject(gDialogLayers[kGameDialogLayer]);
  }
  stage.mDeleteDialogLayers();
  // The pointer sprites are gone; mAddPlayerCursors sets this to 1 again when it makes new ones.
  gSpritePointers = 0;
  gDeleteStageObject(gChatManager);
}

void gEndNetSession(tMyStage& stage) {
  gMJGameSuspended = 0;
  if (gPairlockNet != nullptr) gPairlockNet->mReset(true);
  gTearDownGame(stage);
  gClearRaceResults();
  gDeleteStageObject(gPairlockNet);
  gDeleteStageObject(gNextFrameEvent);
  gCloseLobbyConnection();
  stage.mCloseOverridePrefs();
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return;
  const tDir folder = session->mGetOSDirectory(6);
  if (!folder.mGetChildPath(kKeepNetStartFile).mExists()) {
    tPath netStart = folder.mGetChildPath(kNetStartFile);
    if (netStart.mExists()) netStart.mDelete();
  }
}

void gSetCurrentTileset(int32_t tileSet) {
  if (gPlayManager != nullptr) {
    // Step 0 with a restart flag of 0: mSceneChange fades out first and leaves the running game's
    // clock alone. Without the event object the scene stays, but the preference and menus still
    // change.
    if (gNextFrameEvent != nullptr) gNextFrameEvent->mPostAppEvent(kGameEventSceneChange, 0, tileSet, 0, 0);
    const bool kids = gPlayManager->fKidsGame != 0;
    if (gMainPrefs.mIsOpen()) gSetPref(kids ? kPrefLastKidsTileset : kPrefLastTileset, tileSet);
    gPlayManager->mUpdateMenus(tileSet);
    return;
  }
  if (gMainPrefs.mIsOpen()) gSetPref(kPrefLastTileset, tileSet);
}

void gSetTurnCursorImage(int32_t secondPlayer) {
  if (gPlayerCursors == nullptr) return;
  gPlayerCursors->mSetCursorImage(0, gCursorImageName(gStageLinks().mArtPrefix(), secondPlayer != 0 ? 1 : 0));
}
