/*
 * Runs a tournament: a fixed number of layouts played in order against one clock. gStartTournament
 * tears down the old game, enters tile play and deals layout 0; gAdvanceTournament then deals the
 * next layout on each call or ends the run. Both share the running flag, the layout index and the
 * time.
 */
#include "game/app/tTournament.h"

#include <memory>

#include "engine/foundation/tEvtMgr.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTilePlayMode.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileGameTypes.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"

uint32_t gTournamentGame = 0;
// The start time while the run lasts, the time taken once it ends: started at 2,000,000 and
// finished at 62,000,000, it becomes 60,000,000.
double gTournamentTime = 0;

namespace {

void gBusy(bool busy) {
  if (gPlayerCursors == nullptr) return;
  if (busy)
    gPlayerCursors->mShowBusyCursor();
  else
    gPlayerCursors->mRestoreCursor();
}

// The run's layout `index` on the board, a fresh deal on it.
void gPlayTournamentLayout(tPlayManager& manager, uint32_t index) {
  // The layout must be open before the restart, which deals on it.
  manager.mOpenLayoutFile(gCurrentLayoutFileName(int32_t(index)));
  gBusy(true);
  manager.mGetBoard2().mRestartGame();
  manager.mBuildPlayScreen();
  manager.mRefreshPlayScreen();
  gBusy(false);
}

}  // namespace

void gStartTournament(tMyStage& stage) {
  tStageLinks& links = gStageLinks();
  stage.mFlushEvents();
  links.mShowWaitPointer();
  if (gPairlockNet != nullptr) gPairlockNet->mReset(true);
  gTearDownGame(stage);
  int32_t tileSet = 0;
  // Tile set 9 is asked for when the preferences are not open.
  const bool sceneChanged =
      stage.mChooseScene(gMainPrefs.mIsOpen() ? gGetPref(kPrefLastTileset) : 9, kGameEventSceneChange, tileSet);

  tPlayManager& manager = gEnterTilePlay(stage, sceneChanged);
  manager.mInitFromPattern();
  tPairlockBase& board = manager.mGetBoard2();
  board.mSetGameType(kGameTournament);
  gSetTilePaused(manager, false);
  board.mSetFlag(1);
  manager.mSetWallOfFameDone(0);
  manager.mSetEndHandled(0);
  board.mClearPlayerValues();
  stage.mAddPlayFurniture();
  board.mSetFlag(0);
  links.mSetStateBytes(manager, 0, 1);
  gBusy(true);

  gTournamentRunning = 1;
  gTournamentTime = gFrameTime;
  board.mSetGameType(kGameTournament);
  // The board gets the same start time as the run.
  board.mSetStartTime(gTournamentTime);
  gTournamentGame = 0;
  gPlayTournamentLayout(manager, 0);
  manager.mBuildMenuBar();
  manager.mUpdateMenus(tileSet);
}

bool gAdvanceTournament(tPlayManager& manager) {
  if (gTournamentRunning == 0) return false;
  ++gTournamentGame;
  // Layouts count from 0, so the last one played is kTournamentLength - 1.
  if (gTournamentGame < uint32_t(kTournamentLength)) {
    gPlayTournamentLayout(manager, gTournamentGame);
    manager.mSetFlagA(0);
  } else {
    gTournamentTime = gFrameTime - gTournamentTime;
    gTournamentRunning = 0;
  }
  // True also when the run has just ended; false means only that none was running.
  return true;
}
