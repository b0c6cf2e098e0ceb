/*
 * Gives a tile's face, shadow and highlight their place in the painter's order and their picture.
 * Each layer computes its key on demand from the owner's grid point, so a moved tile needs no key
 * update here, only a new sort of the part list. The face cuts a cell from the manager's shared
 * sheet, while shadow and highlight hold a sprite of their own. Owner and manager are plain
 * pointers that the layers do not own.
 */
#include "game/play/tPlayLayers.h"

#include "engine/gfx/tEngineImage.h"
#include "game/board/tTileGameManager.h"
#include "game/board/tTilePos.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tPlayTile.h"
#include "game/play/tTileArtNames.h"

namespace {

// A missing owner, tile or position counts as not removed, so such a layer is not suppressed by
// this test.
bool gPositionRemoved(tPlayTile* owner) {
  const tTileObj* tile = owner != nullptr ? owner->mGetTile() : nullptr;
  return tile != nullptr && tile->fPos != nullptr && tile->fPos->fRemoved != 0;
}

// The layers' keys come from the owner's grid point under the manager's draw factors.
tDrawKeys gKeysOf(tTileGameUIManager& manager, tPlayTile& owner) {
  const tGridPoint p = owner.mGetGridCoords();
  return gDrawKeys(p.fX, p.fY, p.fLayer, manager.mGetDrawFactorX(), manager.mGetDrawFactorY());
}

}  // namespace

// --- tPlayFace

tPlayFace::tPlayFace() {
  // No manager is known yet, so the scene's size variant gives a first size, which mSetOwnerTile
  // replaces with the manager's.
  int32_t width = 0, height = 0;
  gTileSizeOfVariant(gPlayStage().mSceneState().fSizeVariant, width, height);
  mSetBounds(0, 0, width, height);
}

void tPlayFace::mSetOwnerTile(tPlayTile* tile) {
  fOwner = tile;
  // The manager has to be set before the owner; otherwise the face keeps the size it had.
  if (fManager == nullptr) return;
  const tRect& b = mGetBounds();
  mSetBounds(b.fLeft, b.fTop, b.fLeft + fManager->mTileWidth(), b.fTop + fManager->mTileHeight());
}

int32_t tPlayFace::mGetFace() {
  if (fManager == nullptr || fOwner == nullptr || fOwner->mGetTile() == nullptr) return tTileObj::kNoFace;
  if (fManager->mGetPlayerKind() == tTileGameUIManager::kEditorBoard || fManager->mIsSmallBoard())
    return tTileObj::kNoFace;
  return fOwner->mGetTile()->fTileface;
}

int32_t tPlayFace::mGetDrawOrder() {
  if (fManager == nullptr || fOwner == nullptr) return -1;
  return gKeysOf(*fManager, *fOwner).fFace;
}

// The order of the tests decides: nothing for a removed tile or a small board, then the reasons to
// show the back, then the special cell, and last the tile's own face. The cell is to be used only
// when the result is true.
bool tPlayFace::mChooseCell(tFaceCell& cell) {
  if (fManager == nullptr || fOwner == nullptr || gPositionRemoved(fOwner) || fManager->mIsSmallBoard()) return false;
  const tTileObj* tile = fOwner->mGetTile();
  if (tile == nullptr) {
    fManager->mReportBadTileOnce("a play tile without a tile", -1);
    cell = kBackCell;
    return true;
  }
  // Pending tiles stay face up while the game is paused or the face-down mode is active;
  // fFaceHidden and a back already showing still win over that.
  const bool pending = tPlayTile::mIsPending(tile->fState);
  if (tPlayManager* play = fManager->mAsPlayManager()) {
    if (fOwner->mIsShowingBack() || tile->fFaceHidden != 0 ||
        ((play->fPaused != 0 || play->fFacedownActive != 0) && !pending)) {
      cell = kBackCell;
      return true;
    }
  } else if (tPlayRavelstone* rv = fManager->mGetRavelstone()) {
    if (fOwner->mIsShowingBack() || fOwner->mShowsBack()) {
      cell = kBackCell;
      return true;
    }
    if (tPlayTile::mIsPowerFace(tile->fTileface) && rv->mPowerTilesOn()) {
      cell = kSpecialCell;
      return true;
    }
  }
  if (fManager->mIsPowerKindTile(*tile)) {
    cell = kSpecialCell;
    return true;
  }
  // An unknown face is reported and drawn as a back, so the tile remains visible on the board.
  if (!gFaceCell(mGetFace(), cell)) {
    fManager->mReportBadTileOnce("Invalid face on a tile.", tile->fTileface);
    cell = kBackCell;
  }
  return true;
}

void tPlayFace::mDraw(const tRect* clip) {
  if (mGetStage() == nullptr) return;
  tFaceCell cell;
  if (!mChooseCell(cell)) return;
  tSurface& sheet = fManager->mGetTileSetSurface();
  if (sheet.mGetPixels() == nullptr) {
    fManager->mTileSetMissing();
    return;
  }
  fManager->mFaceDrawn();
  const int32_t w = mGetBounds().mWidth(), h = mGetBounds().mHeight();
  // Places the whole sheet so that the wanted cell lands on the face. With a width of 40, column 3
  // and the face at x = 200, the sheet starts at 80, and 80 + 3 x 40 is 200 again.
  const int32_t x = mGetX() - w * cell.fColumn, y = mGetY() - h * cell.fRow;
  // Cutting to the face keeps the neighbouring cells out; cutting to the sheet keeps the copy
  // within its pixels.
  tRect area = mGetBounds().mIntersect(tRect(x, y, x + sheet.mGetClip().mWidth(), y + sheet.mGetClip().mHeight()));
  if (clip != nullptr) area = area.mIntersect(*clip);
  if (!area.mIsEmpty()) mDrawImage(sheet.mGetRowBytes(), sheet.mGetPixels(), x, y, area, false);
}

// --- tPlayShadow

int32_t tPlayShadow::mGetDrawOrder() {
  if (fManager == nullptr || fOwner == nullptr) return -1;
  return gKeysOf(*fManager, *fOwner).fShadow;
}

void tPlayShadow::mSetArt(const tString& name, tPlayTile* owner) {
  // The owner is recorded before any early return, because the draw order and the removed test
  // need it even without a picture.
  fOwner = owner;
  fPicture.mReset();
  mSetSprite(nullptr, false);
  if (fManager != nullptr && fManager->mIsSmallBoard()) return;
  if (!name.mIsEmpty() && fPicture.mTakeNamed(name)) mSetSprite(fPicture.mImage(), false);
}

void tPlayShadow::mDraw(const tRect* clip) {
  if (!gPositionRemoved(fOwner)) tPlayObj::mDraw(clip);
}

// --- tPlayHilite

int32_t tPlayHilite::mGetDrawOrder() {
  if (fManager == nullptr) return -1;
  // A space is tested before the owner, since a highlight set for a space has no owner tile.
  if (fHasSpace)
    return gSpaceHighlightKey(fSpaceX, fSpaceY, fSpaceLayer, fManager->mGetDrawFactorX(), fManager->mGetDrawFactorY());
  if (fOwner == nullptr) return -1;
  return fOnTop != 0 ? kOnTopKey : gKeysOf(*fManager, *fOwner).fHighlight;
}

void tPlayHilite::mSetImage(const tString& name) {
  if (name.mIsEmpty()) {
    mSetSprite(nullptr, false);
    return;
  }
  const uint32_t id = gCastIdOf(name);
  // An id of 0 never counts as the held picture, so it goes on to drop the old one.
  if (id != 0 && id == fPicture.mId()) return;
  fPicture.mReset();
  mSetSprite(nullptr, false);
  if (fManager != nullptr && fManager->mIsSmallBoard()) return;
  if (fPicture.mTake(id)) mSetSprite(fPicture.mImage(), false);
}

void tPlayHilite::mSetOwnerTile(tPlayTile* tile, bool onTop) {
  fOwner = tile;
  // Owner and space exclude each other: each setter clears what the other one set.
  fHasSpace = false;
  fOnTop = onTop ? 1 : 0;
}

void tPlayHilite::mSetForSpace(const tString& name, int32_t x, int32_t y, int32_t layer, bool onTop) {
  fOwner = nullptr;
  fHasSpace = true;
  fSpaceX = x;
  fSpaceY = y;
  fSpaceLayer = layer;
  mSetImage(name);
  fOnTop = onTop ? 1 : 0;
}

void tPlayHilite::mDraw(const tRect* clip) {
  if (fManager == nullptr || !fManager->mIsSmallBoard()) tPlayObj::mDraw(clip);
}
