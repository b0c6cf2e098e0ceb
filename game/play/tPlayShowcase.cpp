#include "game/play/tPlayShowcase.h"

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tRandom.h"
#include "engine/shell/tMainStage.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

void gDealBuiltInBoard(tPairlockBase& board, uint32_t seed) {
  tTileLayout& layout = board.mGetLayout();
  gBuildDefaultLayout(layout);
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
  gRandomSeed = seed;
  board.mNewGame();
}

bool gBuildShowcase(tObjBase& parent, tPlayManager& manager, int32_t direction) {
  tSceneState& scene = gPlayStage().mSceneState();
  scene.mSetScene(tSceneState::kDefaultScene, manager.mIsLargeScreen());
  // The screen is built while the manager is in the tree: adding it later would show every layer.
  if (manager.mGetParent() == nullptr) parent.mAddChild(&manager);
  gDealBuiltInBoard(manager.mGetBoard2(), kShowcaseSeed);
  // The pictures a classic game of the scene loads.
  manager.mLoadBackgroundPictures(0, 0);
  const bool sheet = manager.mGetTileSetSurface().mGetBounds().mWidth() > 0;
  const bool background = manager.mGetBackgroundSurface().mGetBounds().mWidth() > 0;
  if (tMainStage* stage = gGetMainStage())
    stage->mSetPaletteFromAsset(gFindAssetIdByName((scene.fPrefix + "PAL01").mGetCString()));
  manager.mSetViewDirection(direction, false);
  manager.mSetUpScreen(0);
  return sheet && background;
}
