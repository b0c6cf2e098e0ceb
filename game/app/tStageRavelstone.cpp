#include "game/app/tStageRavelstone.h"

#include <memory>

#include "engine/ui/tDialogObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tRVDialogs.h"
#include "game/app/tRVNetAutoPlay.h"
#include "game/app/tRVPlayScreen.h"
#include "game/app/tRVReward.h"
#include "game/app/tStageGameEvents.h"
#include "game/modes/tWallOfFameDialog.h"
#include "game/net/tGameEvents.h"
#include "game/play/tSceneState.h"
#include "game/ravelstone/tRVPanelRules.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageMode.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"

namespace {

bool gOpenOnGameLayer(tDialogHandlerBase* handler) {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  if (layer == nullptr || layer->mIsOpen()) {
    delete handler;
    return false;
  }
  return layer->mOpen(handler, false) != nullptr;
}

// The scene of the Ravelstone tiles: a game started from the title leaves the scene at one of the
// fixed screens, and then the tile set in force decides.
int32_t gRVSceneId() {
  const int32_t scene = gStageLinks().mSceneId();
  if (scene >= tSceneState::kCustomScene) return scene;
  const int32_t tileSet = gValidSceneId(gGetPref(kPrefLastTileset));
  return tileSet < tSceneState::kCustomScene ? tSceneState::kDefaultScene : tileSet;
}

}  // namespace

void gOpenRVSetup(tMyStage& stage, bool inside) {
  if (gDialogLayers[kGameDialogLayer] == nullptr) stage.mAddPlayFurniture();
  gOpenOnGameLayer(new tRVSetup(inside));
}

namespace {

tRVPlayScreen& gBuildScreen(tMyStage& stage) {
  tStageLinks& links = gStageLinks();
  links.mShowWaitPointer();
  gTearDownGame(stage);
  auto* screen = new tRVPlayScreen();
  stage.mEnterMode(std::make_unique<tRavelstoneMode>(*screen));
  stage.mAddChild(screen);
  screen->mAttachNetwork(gPairlockNet);
  screen->mInitFromPattern();
  screen->mSetUpScreen(screen->mIsLargeScreen() ? 1 : 0);
  // The dialog layers and the pointers come after the panel's window, so they stand above it.
  stage.mAddPlayFurniture();
  screen->mSetUpCursors();
  links.mSetScenePalette();
  return *screen;
}

}  // namespace

bool gStartRavelstoneNetGame(tMyStage& stage) {
  tPairlockNetworkObj* net = gPairlockNet;
  if (net == nullptr) return false;
  tRVPlayScreen& screen = gBuildScreen(stage);
  screen.mGame().fLocalPlayer = int32_t(net->mGetLocalPlayer()) == 0 ? 0 : 1;
  // The self-play hears every record from the arrangement on.
  gStartRVNetAutoPlay(stage);
  // Every machine shows the board it built; the host's arrangement replaces it everywhere.
  if (net->mIsIdle()) screen.mStartNewGame();
  // After the deal: the tune's choice draws nothing the deal depends on.
  gStageLinks().mPlayMusic(-1);
  net->mNextFrame();
  gStageLinks().mRestoreCursor();
  return true;
}

int32_t gStartRavelstoneGame(tMyStage& stage, const tRVSaveData* restoring) {
  if (gPairlockNet != nullptr) gPairlockNet->mReset(true);
  tStageLinks& links = gStageLinks();
  tRVPlayScreen* screen = &gBuildScreen(stage);
  // The dealer's board comes back through the loopback as the arrangement every machine builds.
  if (restoring == nullptr) screen->mStartNewGame();
  // After the deal: the tune's choice draws nothing the deal depends on.
  links.mPlayMusic(-1);
  links.mRestoreCursor();
  return -1;
}

void gThinkRavelstoneFlow(tRVPlayScreen& screen) {
  tRVManager& core = screen.mCore();
  if (core.mGetOutcome() == kRVPlayOn || core.fGameOverPosted != 0 || core.mAnyGroupTileRemoving()) return;
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  if (layer == nullptr || layer->mIsOpen()) return;
  // The score as the wall of fame would take it, asked before the score counts as handled.
  const double score = core.mGetGameValue(11);
  const bool record = core.mShouldRecordScore(score);
  if (core.fResultShown == 0) {
    core.fResultShown = 1;
    gOpenOnGameLayer(new tRVGameResult(0));
    return;
  }
  core.fScoreHandled = 1;
  if (record && gOpenOnGameLayer(new tWallOfFameDialog(double(int64_t(score)), kRVWallOfFamePage, true))) return;
  core.fGameOverPosted = 1;
  gQueueGameEvent(kGameEventRVGameOver);
}

int32_t gRavelstoneGameOver(tMyStage& stage) {
  if (gRVManager == nullptr) return -1;
  tRVGame& game = gRVManager->mGetGame();
  const int32_t outcome = game.mCheckGameOver();
  tPairlockNetworkObj* net = gPairlockNet;
  const bool networked = net != nullptr && net->mIsStarting();
  const int32_t seat = networked ? int32_t(net->mGetLocalPlayer()) : 0;
  if (tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager)) screen->mSetTurnCursor(seat);
  if (gPlayerCursors != nullptr) gPlayerCursors->mShow(seat);
  stage.mAddFill(tMyStage::kBackgroundColour);
  const int32_t scene = gRVSceneId();
  if (scene == tSceneState::kCustomScene || gSceneBackgroundCount(scene) == 0) {
    // No pictures to show: the next set-up over the board, or in its place for a custom set.
    if (scene == tSceneState::kCustomScene) stage.mDeleteGameObjects();
    if (!gOpenOnGameLayer(new tRVSetup(false))) gQueueGameEvent(kGameEventRVStartRequest);
    return 1;
  }
  if (net != nullptr && !net->mIsFrozen()) net->mReset(true);
  if (game.fLocalPlayer != kRVBothLocal) {
    gLastRVResult = {outcome, *game.mScoreOf(kRVSlayer), *game.mScoreOf(kRVMaster),
                     game.fLocalPlayer == game.fSlayerPlayer ? kRVViewerSlayer : kRVViewerMaster};
  }
  // The game goes with the play screen: what the show needs is read first.
  const int32_t mode = game.mGetModeFlag();
  stage.mDeleteGameObjects();
  auto* reward = new tRVRewardObj(outcome, mode);
  gRVRewardObj = reward;
  stage.mAddChild(reward);
  reward->mStart();
  return -1;
}
