// The layout editor: entering and leaving it, the cursor tile and box that follow the pointer,
// placing and deleting, the mode keys, and the editor's file and layout commands with the
// confirmations that keep unsaved work.
#include "engine/foundation/tEvtMgr.h"
#include "game/board/tTileGameTypes.h"
#include "game/play/tLayoutConfirmDialogs.h"
#include "game/play/tLayoutEditorSnap.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayMenus.h"
#include "game/play/tPlayStage.h"
#include "game/play/tPlayTile.h"

namespace {

const char* const kTempPattern = "temp.pat";

// Paired with gRestore around slow work; with no current cursor both do nothing.
void gBusy() {
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mShowBusyCursor();
}
void gRestore() {
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mRestoreCursor();
}

// Tiles taken off in play leave their positions flagged as removed. The editor clears the flags
// before it creates its tiles, so that the whole layout is there to edit.
void gClearRemoved(tTileLayout& layout) {
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) layout.mPositionAt(i)->fRemoved = 0;
}

}  // namespace

bool tPlayManager::mCursorTileShown() const { return fCursorTile != nullptr && fCursorTile->mIsShown(); }

// Handles three changes: into the editor, out of it with a new deal, and out of it with `keep`,
// which neither deals nor builds the screen and leaves that to the caller. A refused change
// returns silently, so a caller that needs the change must check fBoardKind afterwards, as
// mPlayThisLayout does.
void tPlayManager::mSwitchBoardKind(int32_t kind, bool keep) {
  if (kind == fBoardKind) return;
  tTileLayout& layout = fBoard2.mGetLayout();
  if (fBoardKind == kEditorBoard && !keep) {
    // An unplayable layout keeps the editor; the confirmations say why.
    if (!layout.mIsPlayable()) return;
    // Written while the board still holds the edited layout; the next entry to the editor reads
    // this file back.
    layout.mSavePatternFile(tString(kTempPattern));
  }
  fBoardKind = kind;
  const bool entering = kind == kEditorBoard;
  const bool dealing = kind == kWholeBoard && !keep;
  if (entering) {
    // The last edited layout; without one the layout in play is edited.
    if (tTileLayout::mPatternFileReads(tString(kTempPattern))) layout.mLoadPatternFile(tString(kTempPattern));
    fEditorMode = kEditorInsert;
    // Nothing has been edited yet, so the file and layout commands run without a confirmation
    // until a tile or box is placed or a deletion is made.
    fLayoutSaved = 1;
    layout.mClearMarks();
    gClearRemoved(layout);
    fBoard2.mCreateTiles();
  } else if (dealing) {
    layout.mClearMarks();
    fBoard2.mNewGame();
  }
  if (entering || dealing) mBuildPlayScreen();
  mRefreshPlayScreen();
  mLayOutTiles(false);
}

void tPlayManager::mCreateLayout() {
  tPlayStage& stage = gPlayStage();
  // The game in progress comes back with Return to Game.
  stage.mSaveTileGame(1);
  stage.mFadeToBlack();
  // The game had to be saved before this call, which replaces the board's tiles and possibly its
  // layout. The `keep` argument has no effect on entering the editor.
  mSwitchBoardKind(kEditorBoard, false);
  mBuildMenuBar();
  mUpdateMenus(0);
  stage.mRedraw();
  stage.mFadeIn();
}

void tPlayManager::mBuildEditorParts() {
  fCursorPos = tTilePos();
  fCursorPos.x = fCursorPos.y = fCursorPos.z = 0;
  fCursorTileObj = tTileObj();
  // The tile is linked to the member fCursorPos, so the other methods move the cursor tile by
  // writing new coordinates there. The link must follow the reset of fCursorTileObj above, which
  // would otherwise wipe it.
  fCursorTileObj.mSetTilePos(&fCursorPos);
  fCursorTileObj.fTileface = 0;
  fCursorTile = std::make_unique<tPlayTile>();
  mRegisterParts(*fCursorTile);
  fCursorTile->mSetTile(&fCursorTileObj);
  fCursorTile->mUpdateArt(true);
  fCursorTile->mShowAsCursor(false);
  // Index -1 is no box of the layout; placed boxes use 0 up to mNumBoxes() - 1.
  fEditorCursorBox.mPlace(*this, -1, 0);
  mAddPartEntry(tStatusWatch::kKindPart, &fEditorCursorBox);
  fEditorCursorBox.mSetLayoutPoint(tGridPoint{0, 0, 0});
  fEditorCursorBox.mHide();
}

// Shows at most one of the two cursors: the tile in insert mode, the box in box mode, neither in
// select mode. A negative x means that the cursor has no cell, so it stays hidden until the
// pointer moves to a new one.
void tPlayManager::mUpdateEditorCursor() {
  if (fCursorTile != nullptr) {
    const bool show = fEditorMode == kEditorInsert && fCursorPos.x >= 0;
    if (show) {
      fCursorTile->mUpdateArt(false);
      fCursorTile->mShowAsCursor(true);
    } else if (fCursorTile->mIsShown()) {
      fCursorTile->mShowAsCursor(false);
    }
  }
  if (fEditorMode == kEditorBoxes && fEditorCursorBox.mGetLayoutPoint().fX >= 0) {
    fEditorCursorBox.mLayout();
    fEditorCursorBox.mShow();
  } else if (fEditorCursorBox.mIsShown()) {
    fEditorCursorBox.mHide();
  }
}

void tPlayManager::mEditorMouseMove(int32_t x, int32_t y) {
  if (fBoardKind != kEditorBoard || fEditorMode == kEditorSelect) return;
  const tEditorMetrics m{fHalfWidth, fHalfHeight, fQuarterWidth, fOriginX, fOriginY, fStepX, fStepY};
  const tTileLayout& layout = fBoard2.mGetLayout();
  tPlayStage& stage = gPlayStage();
  if (fEditorMode == kEditorInsert) {
    // The snap starts from the cursor's present cell and works on a copy, so fCursorPos is
    // untouched when it reports no move.
    tEditorCell cell{fCursorPos.x, fCursorPos.y, fCursorPos.z};
    if (!gEditorSnap(x, y, m, cell,
                     [&layout](int32_t cx, int32_t cy, int32_t cz) { return layout.mCanPlaceTile(cx, cy, cz); }))
      return;
    fCursorPos.x = cell.fX;
    fCursorPos.y = cell.fY;
    fCursorPos.z = cell.fLayer;
    mUpdateParts();
    mLayOutTiles(false);
    mRefreshPlayScreen();
    int32_t px = 0, py = 0;
    gEditorCellCentre(cell, m, px, py);
    // The pointer is put on the centre of the cell just taken, so pointer and cursor tile agree.
    // Box mode leaves the pointer where it is.
    stage.mWarpPointer(px, py);
    return;
  }
  if (layout.mNumBoxes() >= kMaxEditorBoxes) {
    fEditorMode = kEditorSelect;
    mRefreshPlayScreen();
    return;
  }
  // The box is five half-tiles by four: its corner is taken from the pointer at its centre.
  const tGridPoint at = fEditorCursorBox.mGetLayoutPoint();
  tEditorCell cell{at.fX, at.fY, 0};
  // Gives the point one half-tile in from the box's corner. With a half width of 20 and x = 300,
  // the box's left edge is at 300 - 50 = 250 and the point at 270.
  const int32_t cornerX = x - int32_t(fHalfWidth * 5 * 0.5f) + int32_t(fHalfWidth);
  const int32_t cornerY = y - int32_t(fHalfHeight * 4 * 0.5f) + int32_t(fHalfHeight);
  // Boxes lie on layer 0 only, so the test refuses any other layer before it asks the layout.
  if (!gEditorSnap(
          cornerX, cornerY, m, cell,
          [&layout](int32_t cx, int32_t cy, int32_t cz) { return cz == 0 && layout.mBoxAllowed(cx, cy, 0); }, 1))
    return;
  fEditorCursorBox.mSetLayoutPoint(tGridPoint{cell.fX, cell.fY, 0});
  mUpdateParts();
  mLayOutTiles(false);
  mRefreshPlayScreen();
}

void tPlayManager::mEditorClick(tPlayTile& tile, bool press) {
  (void)tile;
  // The clicked tile does not matter: the new one goes to the cursor's cell. Releases are ignored,
  // so that one click places one tile.
  if (press && fBoardKind == kEditorBoard && fEditorMode == kEditorInsert) mEditorPlaceTile();
}

void tPlayManager::mEditorPlaceTile() {
  tTileLayout& layout = fBoard2.mGetLayout();
  if (fEditorMode != kEditorInsert || fCursorPos.x < 0 || mTileSpriteCount() >= tTileLayout::kMaxPositions) return;
  if (!layout.mCanPlaceTile(fCursorPos.x, fCursorPos.y, fCursorPos.z)) return;
  tTilePos* added = nullptr;
  if (!layout.mAddEditorPosition(fCursorPos.x, fCursorPos.y, fCursorPos.z, added) || added == nullptr) return;
  tTileObj* tile = fBoard2.mCreateTileAt(added);
  added->fRemoved = 0;
  tPlayTile& sprite = mAppendTileSprite();
  mRegisterParts(sprite);
  sprite.mSetTile(tile);
  sprite.mUpdateArt(true);
  mAddParts();
  // Without a cell a second click at the same spot places nothing; the next pointer move has to
  // find one first.
  fCursorPos.x = fCursorPos.y = fCursorPos.z = -1;
  fLayoutSaved = 0;
  // The last place taken ends the insert mode.
  if (mTileSpriteCount() >= tTileLayout::kMaxPositions) fEditorMode = kEditorSelect;
  mUpdateParts();
  mRefreshPlayScreen();
  mLayOutTiles(false);
  if (fCursorTile != nullptr) fCursorTile->mShowAsCursor(false);
}

void tPlayManager::mInsertEditorBox(const tGridPoint& point) { mEditorPlaceBox(point); }

void tPlayManager::mEditorPlaceBox(const tGridPoint& point) {
  tTileLayout& layout = fBoard2.mGetLayout();
  if (fEditorMode != kEditorBoxes || layout.mNumBoxes() >= kMaxEditorBoxes) return;
  tInfoBoxRecord* added = nullptr;
  if (layout.mAddBoxChecked(point.fX, point.fY, 0, added) && added != nullptr) {
    std::unique_ptr<tPlayInfoBox> box = mMakeInfoBox(eInfoBoxKind::kEditorBox);
    if (box != nullptr) {
      // The screen gets a plain pointer while fInfoBoxes takes ownership below; moving the
      // unique_ptr does not move the box, so the pointer stays valid.
      mAddPart(box.get());
      box->mPlace(*this, layout.mNumBoxes() - 1, 0);
      fInfoBoxes.push_back(std::move(box));
      // Kept in step with fInfoBoxes, one area per box. The new box is the layout's last: as the
      // third box it gets area 2.
      fInfoBoxAreas.push_back(layout.mNumBoxes() - 1);
    }
  }
  // Takes the cursor box off its cell until the next pointer move. After the fourth box, that move
  // also switches to select mode.
  fEditorCursorBox.mSetLayoutPoint(tGridPoint{-1, -1, -1});
  fLayoutSaved = 0;
  mUpdateParts();
  mLayOutTiles(false);
  mRefreshPlayScreen();
  fEditorCursorBox.mHide();
}

// Only the low byte of the key counts. A mode whose limit is already reached falls back to select
// mode.
bool tPlayManager::mEditorKey(int32_t key) {
  if (fBoardKind != kEditorBoard) return false;
  switch (key & 0xFF) {
    case '=':
    case '+': fEditorMode = mTileSpriteCount() < tTileLayout::kMaxPositions ? kEditorInsert : kEditorSelect; break;
    case '-':
    case '_': fEditorMode = kEditorSelect; break;
    case '\\':
    case '|': fEditorMode = fBoard2.mGetLayout().mNumBoxes() < kMaxEditorBoxes ? kEditorBoxes : kEditorSelect; break;
    case 8:
    case 0x7F:
      gBusy();
      // Drops the marked tiles and boxes from the layout; the screen is then rebuilt, as its parts
      // were made for the old layout.
      fBoard2.mPrepareLayout();
      fLayoutSaved = 0;
      mBuildPlayScreen();
      mRefreshPlayScreen();
      gRestore();
      return true;
    default: return false;
  }
  mRefreshPlayScreen();
  return true;
}

// --- The editor's commands

void tPlayManager::mSaveLayout() {
  tPlayStage& stage = gPlayStage();
  tTileLayout& layout = fBoard2.mGetLayout();
  if (!layout.mIsPlayable()) {
    stage.mShowMessage(tString("tLayoutNotEnoughTiles"), false);
    return;
  }
  const tPath path = stage.mChooseLayoutFile(true);
  gBusy();
  // A cancelled choice or a failed write leaves the unsaved mark as it was, so the confirmations
  // still ask.
  if (path.mIsValid() && layout.mWritePattern(path)) {
    path.mSetType(0x70617474);  // "patt"
    fLayoutSaved = 1;
  }
  gRestore();
}

void tPlayManager::mOpenLayout() {
  tPlayStage& stage = gPlayStage();
  const tPath path = stage.mChooseLayoutFile(false);
  // A cancelled or unreadable choice keeps the edited layout and its unsaved mark.
  if (!tTileLayout::mPatternReads(path)) return;
  gBusy();
  tTileLayout& layout = fBoard2.mGetLayout();
  layout.mReadPattern(path);
  layout.mClearMarks();
  gClearRemoved(layout);
  fBoard2.mCreateTiles();
  mBuildPlayScreen();
  fLayoutSaved = 1;
  gRestore();
}

void tPlayManager::mPlayThisLayout() {
  mSwitchBoardKind(kWholeBoard, false);
  // An unplayable layout was refused by the switch, and the editor stays as it is.
  if (fBoardKind != kWholeBoard) return;
  mBuildMenuBar();
  mUpdateMenus(0);
  mLoadBackgroundPictures(fBoard2.mGetModeFlag(), 0);
  // The switch built the screen before the background pictures were reloaded, so it is built again
  // with them.
  mBuildPlayScreen();
  mRefreshPlayScreen();
  mLayOutTiles(false);
}

void tPlayManager::mReturnToGame() {
  tPlayStage& stage = gPlayStage();
  mSwitchBoardKind(kWholeBoard, true);
  mBuildMenuBar();
  mUpdateMenus(0);
  mLoadBackgroundPictures(fBoard2.mGetModeFlag(), 0);
  // Loads the game that mCreateLayout saved with the same argument. It must come after the switch
  // and before the build, which shows the board as loaded.
  stage.mLoadTileGame(1);
  mBuildPlayScreen();
  mRefreshPlayScreen();
  mLayOutTiles(false);
}

void tPlayManager::mClearLayout() {
  const int32_t mode = fEditorMode;
  // Select mode keeps both cursors hidden during the rebuild; the user's mode is put back at the
  // end.
  fEditorMode = kEditorSelect;
  fBoard2.mGetLayout().mClearAll();
  fBoard2.mClearTiles();
  fBoard2.mRemoveDeadTiles();
  mBuildPlayScreen();
  mRefreshPlayScreen();
  fEditorMode = mode;
}

void tPlayManager::mRunEditorAction(uint32_t pending) {
  switch (pending) {
    case 0: mOpenLayout(); break;
    case 1: mPlayThisLayout(); break;
    case 2: mReturnToGame(); break;
    case 3: mClearLayout(); break;
    default: break;
  }
}

// With no unsaved work the action runs at once. Otherwise a dialog receives `pending` to continue
// with; which dialog depends on whether the layout is playable, since mSaveLayout refuses one that
// is not.
void tPlayManager::mConfirmEditorAction(uint32_t pending) {
  if (fLayoutSaved != 0) {
    mRunEditorAction(pending);
    return;
  }
  tPlayStage& stage = gPlayStage();
  if (fBoard2.mGetLayout().mIsPlayable())
    stage.mOpenDialog(new tLayoutSaveConfirmDialog(*this, pending));
  else
    stage.mOpenDialog(new tLayoutConfirmDialog(*this, pending));
}
