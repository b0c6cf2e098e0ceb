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
  const tString size = manager.mIsLargeScreen() ? "L.BMP" : "S.BMP";
  const bool sheet = manager.mLoadTileSetBitmaps(scene.fArtCode + "TSET" + size);
  const bool background = manager.mLoadBackgroundBitmap(scene.fArtCode + "B001" + size);
  if (tMainStage* stage = gGetMainStage())
    stage->mSetPaletteFromAsset(gFindAssetIdByName((scene.fPrefix + "PAL01").mGetCString()));
  manager.mSetViewDirection(direction, false);
  manager.mSetUpScreen(0);
  return sheet && background;
}
