#include "game/app/tStageRavelstone.h"

#include <memory>

#include "engine/ui/tDialogObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tRVDialogs.h"
#include "game/app/tRVPlayScreen.h"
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
  if (core.mGetOutcome() == kRVPlayOn || core.fResultShown != 0 || core.mAnyGroupTileRemoving()) return;
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  if (layer == nullptr || layer->mIsOpen()) return;
  core.fResultShown = 1;
  core.fScoreHandled = 1;
  gOpenOnGameLayer(new tRVGameResult(1));
}
