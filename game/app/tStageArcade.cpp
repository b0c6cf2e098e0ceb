/*
 * Starts an arcade game on the stage and gives the run its way back to it. mStartArcadeGame clears
 * the former game, enters tile play, prepares the board and screen, and only then makes and starts
 * the run. The run's later requests come through one shared host, which looks up the dialog layers
 * and the play manager at the time of the request.
 */
#include "game/app/tStageArcade.h"

#include <memory>

#include "engine/ui/tDialogObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTilePlayMode.h"
#include "game/app/tTileSaveGame.h"
#include "game/app/tPrefKeys.h"
#include "game/board/tTileGameTypes.h"
#include "game/modes/tArcadeGame.h"
#include "game/modes/tArcadeSetupDialog.h"
#include "game/modes/tArcadeStatus.h"
#include "game/net/tGameEvents.h"
#include "game/play/tPlayManager.h"

namespace {

// Takes the handler over: with no layer, or one already open, it is deleted here, so a caller must
// not use the pointer after a false result.
bool gOpenOn(int32_t layerIndex, tDialogHandlerBase* handler) {
  tPairlockDialogObj* layer = gDialogLayers[layerIndex];
  if (layer != nullptr && !layer->mIsOpen()) return layer->mOpen(handler, false) != nullptr;
  delete handler;
  return false;
}

// It keeps nothing of its own: every request goes to the stage's objects of the moment.
class tStageArcadeHost : public tArcadeHost {
 public:
  bool mOpenDialog(tDialogHandlerBase* handler) override { return gOpenOn(kGameDialogLayer, handler); }
  bool mOpenPanel(tDialogHandlerBase* handler) override {
    // gOpenOn refuses an open layer and would delete the new handler, so the former panel has to
    // go first.
    mClosePanel();
    return gOpenOn(kGameDialogLayer + 1, handler);
  }
  void mClosePanel() override {
    tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer + 1];
    if (layer == nullptr || !layer->mIsOpen()) return;
    layer->mClose();
    layer->mRemoveHandler();
  }
  bool mSaveGame() override { return gPlayManager != nullptr && gSaveTileGame(*gPlayManager, false); }
  // Queued, not done at once, so the run isn't taken down in the middle of its own call.
  void mLeaveGame() override { gQueueGameEvent(kGameEventTitle); }
  void mLoadBackground(tPlayManager& manager, int32_t bonusRound) override {
    gLoadTileBackground(manager, 0, bonusRound);
  }
};

tStageArcadeHost& gHost() {
  // The run is built with a reference to the host, which therefore has to outlive it; a function
  // static lasts until the program ends.
  static tStageArcadeHost host;
  return host;
}

}  // namespace

void gOpenArcadeSetup() { gOpenOn(kGameDialogLayer, new tArcadeDialog()); }

tArcadeGame& gMakeArcadeGame(tPlayManager& manager) {
  auto game = std::make_unique<tArcadeGame>(manager, gArcadeStatus, gHost());
  // Taken before the move empties the pointer; the run itself stays at its address, so the
  // reference holds while the manager keeps it.
  tArcadeGame& made = *game;
  manager.mKeepArcade(std::move(game));
  return made;
}

int32_t tMyStage::mStartArcadeGame() {
  tStageLinks& links = gStageLinks();
  links.mShowWaitPointer();
  gResetNetwork();
  gTearDownGame(*this);
  const bool prefs = gMainPrefs.mIsOpen();
  int32_t tileSet = 0;
  const bool sceneChanged = mChooseScene(prefs ? gGetPref(kPrefLastTileset) : 9, kGameEventSceneChange, tileSet);

  tPlayManager& manager = gEnterTilePlay(*this, sceneChanged);
  manager.mInitFromPattern();
  gTournamentRunning = 0;
  tPairlockBase& board = manager.mGetBoard2();
  board.mSetGameType(kGameArcade);
  manager.mSetPauseFlag(0);
  board.mSetFlag(1);
  manager.mSetWallOfFameDone(0);
  manager.mSetEndHandled(0);
  board.mClearPlayerValues();
  gBuildTilePlayScreen(manager);
  mAddPlayFurniture();
  board.mSetFlag(0);
  links.mSetStateBytes(manager, 0, 1);
  manager.mBuildMenuBar();
  // The run starts on a finished screen and menu bar, with the board's flag back at 0; the updates
  // after it pick up what the start has changed.
  gMakeArcadeGame(manager).mStartGame(gArcadeSetup);
  manager.mUpdateParts();
  manager.mRefreshPlayScreen();
  manager.mUpdateMenus(9);
  links.mRestoreCursor();
  return -1;
}
