#include "game/play/tPlayManager.h"

#include "game/play/tPlayStage.h"
#include "game/play/tPlayTile.h"
#include "game/play/tTileArtNames.h"
#include "game/play/tWallOfFameCheck.h"

tPlayManager::tPlayManager() : tPlayManager(kWholeBoard, 0) {}

tPlayManager::tPlayManager(int32_t boardKind, int32_t playerIndex) : fPlayerIndex(playerIndex) {
  fBoardKind = boardKind;
  fBoard = &fBoard2;
  // The play screen is the whole stage: the stage redraws it wherever something changed.
  mSetBounds(0, 0, gPlayStage().mStageWidth(), gPlayStage().mStageHeight());
  mComputeMetrics();
  mLayOutTiles(true);
  fEditorCursorBox.mPlace(this, tInfoBoxRecord{-1, -1, -1, 0}, 0);
}

tPlayManager::~tPlayManager() {
  if (gCurrentPlayManager == &fBoardScreen) gCurrentPlayManager = nullptr;
  mClearTiles();
}

bool tPlayManager::tBoardScreen::mGetTileSpritePosition(int32_t tile, int32_t& x, int32_t& y) {
  const tPlayTile* sprite = fOwner.mFindTileSprite(tile);
  if (sprite == nullptr) return false;
  x = sprite->mGetX();
  y = sprite->mGetY();
  return true;
}

void tPlayManager::mForgetTiles() {
  fHighlightedTile = nullptr;
  for (tPlayHilite& hilite : fHighlights) hilite.mSetOwnerTile(nullptr, false);
}

bool tPlayManager::mSetUpScreen(int32_t mode) {
  if (mode != 0 && mode != 1) return false;
  tSceneState& scene = gPlayStage().mSceneState();
  mSetBounds(0, 0, gPlayStage().mStageWidth(), gPlayStage().mStageHeight());
  mComputeMetrics();
  scene.mResolveSizeVariant(scene.fSceneId, mIsLargeScreen());
  int32_t width = 0, height = 0;
  gTileSizeOfVariant(scene.fSizeVariant, width, height);
  mSetTileSize(width, height);
  mBuildPlayScreen();
  mRefreshPlayScreen();
  mLayOutTiles(false);
  return true;
}

void tPlayManager::mSetHighlightArt() {
  const tString name =
      gManagerHighlightName(mIsLargeScreen(), gPlayStage().mSceneState().mIsSmallMJScene(), fViewDirection);
  for (tPlayHilite& hilite : fHighlights) hilite.mSetImage(name);
}

void tPlayManager::mBuildPlayScreen() {
  tTileLayout& layout = fBoard2.mGetLayout();
  const int32_t positions = int32_t(layout.mNumPositions());
  mClearTiles();
  fTiles.reserve(152);
  fBackgroundPic.mSetManager(this);
  mAddPartEntry(tStatusWatch::kKindPart, &fBackgroundPic);
  const tRect& picture = fBackgroundSurface.mGetBounds();
  fBackgroundPic.mSetBounds(picture.fLeft, picture.fTop, picture.fRight, picture.fBottom);
  if (fBoard2.mGetModeFlag() != 0) {
    mAddPartEntry(tStatusWatch::kKindAnimation, &fWindAnimation);
    fWindAnimation.mSetBounds(0, 0, gPlayStage().mStageWidth(), gPlayStage().mStageHeight());
  }
  for (int32_t i = 0; i < positions; ++i) {
    tPlayTile& tile = mAppendTileSprite();
    mRegisterParts(tile);
    tile.mSetTile(fBoard2.mGetTile(i));
    tile.mUpdateArt(true);
  }
  for (tPlayHilite& hilite : fHighlights) {
    hilite.mSetManager(this);
    mAddPartEntry(tStatusWatch::kKindPart, &hilite);
  }
  mSetHighlightArt();
  fInfoBoxes.mBuild(*this);
  gPartOrderChanged = 1;  // a new list is sorted whatever its keys did
  mUpdateParts();
  mAddParts();
  for (tPlayHilite& hilite : fHighlights) hilite.mHide();
  mLayOutTiles(true);
}

void tPlayManager::mLayOutTiles(bool full) {
  if (fBoardKind == kEditorBoard) {
    const bool small = gPlayStage().mSceneState().mIsSmallMJScene();
    mSetOrigin(small ? 158 : 5, small ? 130 : 20);
  } else if (fFixedOrigin != 0) {
    mSetOrigin(45, 20);
  } else {
    mResetLayoutBounds();
    for (const auto& tile : fTiles) {
      const tGridPoint p = tile->mGetGridCoords();
      if (p.fX >= 0 && p.fY >= 0) mGrowLayoutBounds(uint32_t(p.fX), uint32_t(p.fY));
    }
    fInfoBoxes.mGrowLayoutBounds(*this);
    if (fTiles.empty()) {
      fMinX = fMinY = 0;
      return;
    }
    fBackgroundPic.mInvalidateBounds();
    const int32_t w = int32_t(float(int32_t(fMaxX - fMinX) + 2) * fHalfWidth + float(fQuarterWidth));
    const int32_t h = int32_t(float(int32_t(fMaxY - fMinY) + 2) * fHalfHeight + float(fQuarterWidth));
    const int32_t a = fBoardKind == kLeftHalf || fBoardKind == kRightHalf ? -25 : (mIsSmallBoard() ? 10 : 0);
    mSetOrigin((fAreaWidth - w) / 2 - int32_t(float(fMinX) * fHalfWidth) + fAreaLeft,
               (fAreaHeight - h + a) / 2 - int32_t(float(fMinY) * fHalfHeight) + fAreaTop);
  }
  const int32_t q = fQuarterWidth;
  switch (fViewDirection) {
    case 0:
      mSetFactors(-2, 1, 2, -1);
      mSetOrigin(fOriginX + q, fOriginY - q);
      break;
    case 1:
      mSetFactors(2, -1, 2, -1);
      mSetOrigin(fOriginX, fOriginY - q);
      break;
    case 2: mSetFactors(2, -1, -2, 1); break;
    case 3:
      mSetFactors(-2, 1, -2, 1);
      mSetOrigin(fOriginX + q, fOriginY);
      break;
    default: break;
  }
  for (const auto& tile : fTiles) tile->mUpdateArt(full);
  fInfoBoxes.mLayout();
  fEditorCursorBox.mLayout();
  mRefreshPlayScreen();
  gPlayStage().mRedraw();
}

void tPlayManager::mSetViewDirection(int32_t direction, bool relayout) {
  if (direction != fViewDirection) fViewDirection = direction;
  if (relayout) mLayOutTiles(true);
  mUpdateParts();
  if (relayout) mLayOutTiles(fBoardKind == kEditorBoard);
  mSetHighlightArt();
}

void tPlayManager::mRefreshPlayScreen() {
  mSetHighlightArt();
  for (const auto& tile : fTiles) tile->mDrawTile();
  fInfoBoxes.mUpdate();
}

bool tPlayManager::mLoadTileSetBitmaps(const tString& name) {
  fTileSetName = name;
  fTileSetBitmap.mFree();
  const bool loaded = fTileSetBitmap.mLoadFile(name.mToUTF8()) && fTileSetBitmap.mLoad();
  return mAttachTileSetBitmap() && loaded;
}

bool tPlayManager::mLoadBackgroundBitmap(const tString& name) {
  fBackgroundName = name;
  fBackgroundBitmap.mFree();
  const bool loaded = fBackgroundBitmap.mLoadFile(name.mToUTF8()) && fBackgroundBitmap.mLoad();
  const bool attached = mAttachBackgroundBitmap() && loaded;
  const tRect& picture = fBackgroundSurface.mGetBounds();
  fBackgroundPic.mSetBounds(picture.fLeft, picture.fTop, picture.fRight, picture.fBottom);
  return attached;
}

// --- Drawing, think and events

void tPlayManager::mDraw(const tRect* clip) {
  if (mGetParent() == nullptr) return;
  if (mGetSprite() != nullptr && mGetSurface() != nullptr)
    mGetSurface()->mDrawImage(mGetSprite(), mGetX(), mGetY(), clip);
  for (size_t i = 0; i < fParts.size(); ++i) {
    tObjBase* part = fParts[i].fObject;
    if (part != nullptr && part->mIsShown() && !part->mIsDisposed()) part->mDraw(clip);
  }
}

void tPlayManager::mIdle() {
  if (mGetParent() == nullptr) return;
  fPowerTiles.mEndDueEffect();
  // By index: a part's think may rebuild the screen.
  for (size_t i = fParts.size(); i-- > 0;) {
    if (i >= fParts.size()) continue;
    tObjBase* part = fParts[i].fObject;
    if (part != nullptr && part->mWantsIdle() && !part->mIsDisposed()) part->mIdle();
  }
}

bool tPlayManager::mHandleEvent(tEvtRecord& event) {
  if (mGetParent() == nullptr) return false;
  const bool mouse = event.fType >= kEvtLeftDown && event.fType <= kEvtMouseMove;
  if (tObjBase* captured = mGetCapturedChild(); mouse && captured != nullptr && !captured->mIsDisposed())
    if (captured->mHandleEvent(event)) return true;
  for (size_t i = fParts.size(); i-- > 0;) {
    if (i >= fParts.size()) continue;
    tObjBase* part = fParts[i].fObject;
    if (part != nullptr && !part->mIsDisposed() && part->mHandleEvent(event)) return true;
  }
  return false;
}

// --- The matching highlights

void tPlayManager::mShowMatchHighlights(tPlayTile* tile, uint8_t kind) {
  if (tile == nullptr) return;
  size_t next = 0;
  const auto mark = [this, &next](tPlayTile& sprite) {
    if (next >= fHighlights.size()) return;
    tPlayHilite& hilite = fHighlights[next++];
    hilite.mSetOwnerTile(&sprite, false);
    hilite.mMoveTo(sprite.mGetX(), sprite.mGetY());
    hilite.mShow();
  };
  const tTileObj* held = tile->mGetTile();
  for (const auto& sprite : fTiles) {
    const tTileObj* other = sprite->mGetTile();
    if (held == nullptr || other == nullptr || !gTilesMatch(*other, *held) || !sprite->mIsShown()) continue;
    sprite->fMatchHighlight = kind;
    mark(*sprite);
  }
  if (kind == 0 || tile->mIsShown()) tile->fMatchHighlight = kind;
  mark(*tile);
  if (kind == 0) return;
  fHighlightedTile = tile;
  // The marks follow their tiles' layers in the part list.
  mUpdateParts();
}

void tPlayManager::mResetHiliteBoxes() {
  if (fHighlightedTile != nullptr) {
    fHighlightedTile->fHoldDelay = fHighlightedTile->fHoldStart = 0.0;
    mShowMatchHighlights(fHighlightedTile, 0);
  }
  for (tPlayHilite& hilite : fHighlights) hilite.mHide();
}

// --- The tile box, the wall of fame

int32_t tPlayManager::mGetTileBoxGameType() {
  tPlayManager* current = gPlayStage().mCurrentPlayManager();
  if (fBoardKind == kWholeBoard && current != nullptr) return current->mGetBoard2().mGetGameType();
  return fBoard2.mGetGameType();
}

double tPlayManager::mGetWallOfFameValue(int32_t category) {
  tPlayStage& stage = gPlayStage();
  return category < 0 ? 0.0 : gWallOfFameValue(fBoard2, uint32_t(category), stage.mArcadeScore(), stage.mArcadeTries());
}

double tPlayManager::mGetBestPlayerValue() { return gBestPlayerValue(fBoard2); }

bool tPlayManager::mCheckWallOfFame(double value, uint32_t category) {
  return fWallOfFameDone == 0 && gIsWallOfFameResult(value, category);
}
