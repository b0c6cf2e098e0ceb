/*
 * Draws the layer behind the board: the manager's picture centred on the stage, a plain fill on
 * the layout editor, or nothing of its own. The choice is made afresh at each draw from the scene,
 * the board kind and the player's option, so a change needs no notice here.
 */
#include "game/play/tBackgroundPic.h"

#include "engine/shell/tMainStage.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

tBackgroundPic::tBackgroundPic() {
  mSetWantsIdle(true);
  if (tMainStage* stage = gGetMainStage()) mSetStage(stage);
}

// Uses fManager unchecked; mDraw has already ruled out null.
bool tBackgroundPic::mShowsPicture() {
  tPlayStage& stage = gPlayStage();
  if (stage.mSceneState().mIsCustomScene()) return false;
  const int32_t kind = fManager->mGetPlayerKind();
  if (kind == tTileGameUIManager::kEditorBoard || (kind >= tTileGameUIManager::kRightHalf && kind <= 9)) return false;
  // The option comes from the current play manager, else from the stage's other one; with neither,
  // the picture shows.
  tTileGameUIManager* options = stage.mCurrentPlayManager();
  if (options == nullptr) options = stage.mRavelstoneManager();
  return options == nullptr || options->mGetOption(tTileGameUIManager::kOptionBackground);
}

void tBackgroundPic::mDraw(const tRect* clip) {
  if (fManager == nullptr) return;
  tSurface& picture = fManager->mGetBackgroundSurface();
  if (mShowsPicture() && picture.mGetPixels() != nullptr && mGetStage() != nullptr) {
    tPlayStage& stage = gPlayStage();
    const int32_t width = picture.mGetClip().mWidth(), height = picture.mGetClip().mHeight();
    // An 800 wide picture on a 1024 wide stage starts at x 112.
    const int32_t x = (stage.mStageWidth() - width) / 2, y = (stage.mStageHeight() - height) / 2;
    tRect area = mGetBounds().mIntersect(tRect(x, y, x + width, y + height));
    if (clip != nullptr) area = area.mIntersect(*clip);
    if (!area.mIsEmpty()) mDrawImage(picture.mGetRowBytes(), picture.mGetPixels(), x, y, area, false);
  } else if (fManager->mGetPlayerKind() == tTileGameUIManager::kEditorBoard && mGetSurface() != nullptr) {
    // The editor's plain sand table, in a fixed game colour every scene's palette keeps.
    constexpr uint8_t kEditorFelt = 19;
    const tRect area = mGetBounds();
    mGetSurface()->mFillRectClipped(kEditorFelt, &area, clip, false, 0, 0);
  }
  // Runs from the last child back, so the first child ends up on top.
  for (tObjBase* child = mGetLastChild(); child != nullptr; child = child->mGetPrevious())
    if (child->mIsShown()) child->mDraw(clip);
}
