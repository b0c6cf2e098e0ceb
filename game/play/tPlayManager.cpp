/*
 * Builds, places, draws and drives one board's play screen. mBuildPlayScreen tears down the old
 * parts and makes new ones from the layout and tiles of fBoard2; mLayOutTiles then sets the origin
 * and ends in mRefreshPlayScreen, which brings tiles, boxes and panels up to date. fParts is the
 * list behind it all: drawing runs through it forwards, thinking and events backwards, so the part
 * painted last is asked first. The list holds plain pointers to objects owned elsewhere, so it has
 * to be emptied before those are destroyed.
 */
#include "game/play/tPlayManager.h"

#include "engine/text/tStringTags.h"
#include "game/board/tBoardNetwork.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayStage.h"
#include "game/play/tPlayTile.h"
#include "game/play/tTileArtNames.h"

tPlayManager::tPlayManager() : tPlayManager(kWholeBoard, 0) {}

tPlayManager::tPlayManager(int32_t boardKind, int32_t playerIndex) : fPlayerIndex(playerIndex) {
  fBoardKind = boardKind;
  fBoard = &fBoard2;
  fInfoBoxes.reserve(4);
  fBoard2.mAttachStage(&fBoardStage);
  // The play screen is the whole stage: the stage redraws it wherever something changed.
  mSetBounds(0, 0, gPlayStage().mStageWidth(), gPlayStage().mStageHeight());
  mComputeMetrics();
  mLayOutTiles(true);
  // The editor's cursor box stands at no box area, hence -1. It is a member and not an entry of
  // fInfoBoxes, so mLayOutTiles lays it out by a separate call.
  fEditorCursorBox.mPlace(*this, -1, 0);
}

tPlayManager::~tPlayManager() {
  fKeptArcade.reset();
  // The part list points at the boxes and tiles, so it is emptied before either of them is
  // destroyed.
  mRemoveParts();
  fInfoBoxes.clear();
  mClearTiles();
  fBoard2.mAttachNetwork(nullptr);
  fBoard2.mAttachStage(nullptr);
  fBoard2.mAttachScreen(nullptr);
}

bool tPlayManager::tBoardScreen::mGetTileSpritePosition(int32_t tile, int32_t& x, int32_t& y) {
  const tPlayTile* sprite = fOwner.mFindTileSprite(tile);
  // Without a sprite for the tile, x and y are left as the caller set them.
  if (sprite == nullptr) return false;
  x = sprite->mGetX();
  y = sprite->mGetY();
  return true;
}

int32_t tPlayManager::tBoardStageLink::mGetPref(const char* key, int32_t fallback) {
  return gPlayStage().mGetPref(key, fallback);
}

void tPlayManager::tBoardStageLink::mPlayVoice(int32_t voice, int32_t /*flag*/) { gPlayStage().mPlayVoice(voice); }
void tPlayManager::tBoardStageLink::mSaveTileGame(int32_t argument) { gPlayStage().mSaveTileGame(argument); }
void tPlayManager::tBoardStageLink::mLoadTileGame() { gPlayStage().mLoadTileGame(0); }

void tPlayManager::mForgetTiles() {
  // These are plain pointers to tile sprites. Left in place after the sprites are gone, they would
  // let mResetHiliteBoxes or a highlight's draw order reach a destroyed tile.
  fHighlightedTile = nullptr;
  for (tPlayHilite& hilite : fHighlights) hilite.mSetOwnerTile(nullptr, false);
}

int32_t tPlayManager::mGetTileBoxGameType() {
  tPlayManager* current = gPlayStage().mCurrentPlayManager();
  // A whole board follows the current manager's game; the other board kinds answer from their own
  // board.
  if (fBoardKind == kWholeBoard && current != nullptr) return current->fBoard2.mGetGameType();
  return fBoard2.mGetGameType();
}

// --- The screen

bool tPlayManager::mSetUpScreen(int32_t mode) {
  if (mode != 0 && mode != 1) return false;
  tPlayStage& stage = gPlayStage();
  tSceneState& scene = stage.mSceneState();
  mTakeSceneMetrics();
  mUpdateMenus(scene.fSceneId);
  tPlayManager* current = stage.mCurrentPlayManager();
  // Pictures are loaded before the build, because mBuildPlayScreen takes the background part's
  // bounds from fBackgroundSurface.
  if (current != nullptr && current->mGetPlayerKind() != kEditorBoard)
    current->mLoadBackgroundPictures(current->fBoard2.mGetModeFlag(), 0);
  mBuildPlayScreen();
  mRefreshPlayScreen();
  mLayOutTiles(false);
  for (int32_t seat = 0; seat < tPlayStage::kManagers; ++seat) {
    tTileGameUIManager* other = stage.mBoardManager(seat);
    tPlayManager* board = other != nullptr ? other->mAsPlayManager() : nullptr;
    // Only right-half boards are built along with this one. This manager is skipped, as its own
    // screen was built above.
    if (board == nullptr || board == this || board->mGetPlayerKind() != kRightHalf) continue;
    board->mLoadBackgroundPictures(0, 0);
    board->mBuildPlayScreen();
    board->mRefreshPlayScreen();
    board->mLayOutTiles(false);
  }
  if (tPairlockCursor* cursors = gCurrentCursor()) {
    cursors->mRestoreCursor();
    for (int32_t seat = 0; seat < tPairlockCursor::kSeats; ++seat) {
      // The last digit follows the seat: seat 0 takes the name ending in C02, seat 4 the one
      // ending in C06.
      tString name = scene.fPrefix + "C0";
      name.mAppendChar(char16_t(u'2' + seat));
      cursors->mSetCursorImage(seat, name);
      cursors->mSetPosition(seat, stage.mStageWidth() / 2, stage.mStageHeight() / 2);
    }
  }
  return true;
}

void tPlayManager::mSetHighlightArt() {
  // The name depends on the view direction, so it is worked out again after a turn. Repeated calls
  // cost little, since a highlight that already holds the picture returns early.
  const tString name =
      gManagerHighlightName(mIsLargeScreen(), gPlayStage().mSceneState().mIsSmallMJScene(), fViewDirection);
  for (tPlayHilite& hilite : fHighlights) hilite.mSetImage(name);
}

void tPlayManager::mBuildPlayScreen() {
  tTileLayout& layout = fBoard2.mGetLayout();
  const int32_t positions = int32_t(layout.mNumPositions());
  // The old parts leave the list before the boxes and tiles they point to are cleared.
  // fInfoBoxAreas is cleared together with fInfoBoxes, because the two match index by index.
  mRemoveParts();
  fInfoBoxes.clear();
  fInfoBoxAreas.clear();
  fInfoBoxes.reserve(4);
  mClearTiles();
  fTiles.reserve(152);
  fBackgroundPic.mSetManager(this);
  mAddPartEntry(tStatusWatch::kKindPart, &fBackgroundPic);
  const tRect& picture = fBackgroundSurface.mGetBounds();
  fBackgroundPic.mSetBounds(picture.fLeft, picture.fTop, picture.fRight, picture.fBottom);
  if (fBoard2.mGetModeFlag() != 0) {
    if (tPlayObj* wind = mWindAnimationPart()) {
      mAddPartEntry(tStatusWatch::kKindAnimation, wind);
      wind->mSetBounds(0, 0, gPlayStage().mStageWidth(), gPlayStage().mStageHeight());
    }
  }
  fStatusPanel.mInit(*this);
  mAddPart(&fStatusPanel);
  for (int32_t i = 0; i < positions; ++i) {
    tPlayTile& tile = mAppendTileSprite();
    mRegisterParts(tile);
    tile.mSetTile(fBoard2.mGetTile(i));
    tile.mUpdateArt(true);
  }
  mMakeInfoBoxes();
  if (fBoardKind == kEditorBoard) mBuildEditorParts();
  for (tPlayHilite& hilite : fHighlights) {
    hilite.mSetManager(this);
    mAddPartEntry(tStatusWatch::kKindPart, &hilite);
  }
  mSetHighlightArt();
  gPartOrderChanged = 1;  // a new list is sorted whatever its keys did
  mUpdateParts();
  mAddParts();
  // Highlights stay hidden until mShowMatchHighlights gives them a tile and a position.
  for (tPlayHilite& hilite : fHighlights) hilite.mHide();
  // This has to wait until tiles and boxes both exist, since the extent of the layout is measured
  // from the two together.
  mLayOutTiles(true);
}

void tPlayManager::mMakeInfoBoxes() {
  const tTileLayout& layout = fBoard2.mGetLayout();
  if (fBoardKind != kWholeBoard && fBoardKind != kEditorBoard) return;
  tPlayStage& stage = gPlayStage();
  tPlayManager* current = stage.mCurrentPlayManager();
  // The tile count and timer options come from the current manager, or from this one when there is
  // none, while the game type and the kids' flags are always this board's own.
  tTileGameUIManager& options = current != nullptr ? static_cast<tTileGameUIManager&>(*current) : *this;
  const bool kidsPrompts = current != nullptr ? current->fKidsGame != 0 : fKidsGame != 0;
  tInfoBoxChoice choice;
  choice.fGameType = fBoard2.mGetGameType();
  choice.fKids = fKidsGame != 0;
  choice.fKidsTwoPlayer = fKidsTwoPlayer != 0;
  choice.fTileCount = options.mGetOption(kOptionTileCount);
  choice.fTimer = options.mGetOption(kOptionTimer);
  choice.fPrompts = stage.mGetPref(kidsPrompts ? "KidsPrompts" : "Prompts", 1) == 1;
  choice.fWindstorm = fBoard2.mGetModeFlag() != 0;
  for (int32_t area = 0; area < layout.mNumBoxes(); ++area) {
    const eInfoBoxKind kind = fBoardKind == kEditorBoard ? eInfoBoxKind::kEditorBox : gChooseInfoBox(area, choice);
    if (kind == eInfoBoxKind::kNone) continue;
    std::unique_ptr<tPlayInfoBox> box = mMakeInfoBox(kind);
    if (box == nullptr) continue;
    // The list keeps the plain pointer. It stays valid when the owning pointer moves into
    // fInfoBoxes below, because the box itself does not move.
    mAddPart(box.get());
    box->mPlace(*this, area, fBoardKind == kEditorBoard ? 0 : fBoard2.mGetModeFlag());
    fInfoBoxes.push_back(std::move(box));
    fInfoBoxAreas.push_back(area);
  }
}

// A pure decision without side effects; the first rule that fits wins. In area 1 the kids' flags
// come before the game type, so a kids' board gets its own box there whatever is being played.
eInfoBoxKind gChooseInfoBox(int32_t area, const tInfoBoxChoice& c) {
  const int32_t t = c.fGameType;
  switch (area) {
    case 0:
      if (c.fKidsTwoPlayer && t == kGameTwoPlayerTiles) return eInfoBoxKind::kTwoPlayerMostTilesBox;
      if (c.fKidsTwoPlayer && t == kGameTwoPlayerTime) return eInfoBoxKind::kTwoPlayerBestTimeBox;
      if (c.fKidsTwoPlayer && t == kGameTwoPlayerCompetition) return eInfoBoxKind::kTwoPlayerCompetitionBox;
      return c.fTileCount ? eInfoBoxKind::kTileBox : eInfoBoxKind::kNone;
    case 1:
      if (c.fKids) return eInfoBoxKind::kKids2PGameBox;
      if (c.fKidsTwoPlayer) return eInfoBoxKind::kKids1PGameBox;
      // The classic game never looks at fTimer, and it alone can get the wind box. In the types
      // without a case of their own the timer goes before the hints: with both options on, area 1
      // shows the timer box.
      switch (t) {
        case kGameClassic:
          if (!c.fPrompts) return eInfoBoxKind::kNone;
          return c.fWindstorm ? eInfoBoxKind::kWindBox : eInfoBoxKind::kHelpfulBox;
        case kGameTwoPlayerTiles: return eInfoBoxKind::kTwoPlayerMostTilesBox;
        case kGameTwoPlayerTime: return eInfoBoxKind::kTwoPlayerBestTimeBox;
        case kGameTwoPlayerCompetition: return eInfoBoxKind::kTwoPlayerCompetitionBox;
        case kGameDuvizevozir: return eInfoBoxKind::kScoreBox;
        case kGameTournament: return eInfoBoxKind::kTimerBox;
        case kGameArcade: return eInfoBoxKind::kArcadeBox;
        default:
          if (c.fTimer) return eInfoBoxKind::kTimerBox;
          return c.fPrompts ? eInfoBoxKind::kHelpfulBox : eInfoBoxKind::kNone;
      }
    case 2: return c.fKids || c.fKidsTwoPlayer ? eInfoBoxKind::kKidsBox : eInfoBoxKind::kNone;
    case 3: return c.fKids || c.fKidsTwoPlayer ? eInfoBoxKind::kKidsTileSetBox : eInfoBoxKind::kNone;
    default: return eInfoBoxKind::kNone;
  }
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
      // Negative coordinates have to be left out: converted to unsigned, -1 would become
      // 4294967295 and stretch the extent beyond use.
      if (p.fX >= 0 && p.fY >= 0) mGrowLayoutBounds(uint32_t(p.fX), uint32_t(p.fY));
    }
    const tTileLayout& layout = fBoard2.mGetLayout();
    // Each box covers three by two grid points from its area's corner.
    for (const int32_t area : fInfoBoxAreas) {
      if (area < 0 || area >= layout.mNumBoxes()) continue;
      const tInfoBoxRecord& record = layout.mBoxAt(area);
      if (record.x < 0 || record.y < 0) continue;
      // A box at (4, 6) takes in x from 4 to 6 and y from 6 to 7.
      for (int32_t dx = 0; dx <= 2; ++dx)
        for (int32_t dy = 0; dy <= 1; ++dy) mGrowLayoutBounds(uint32_t(record.x + dx), uint32_t(record.y + dy));
    }
    // Without tiles there is nothing to centre, so the origin stays as it was and neither the
    // refresh nor the redraw below takes place.
    if (fTiles.empty()) {
      fMinX = fMinY = 0;
      return;
    }
    // The old places are marked before the origin changes, so that what was drawn there is painted
    // over.
    fBackgroundPic.mInvalidateBounds();
    fStatusPanel.mInvalidateBounds();
    if (fBoard2.mGetModeFlag() != 0)
      if (tPlayObj* wind = mWindAnimationPart()) wind->mInvalidateBounds();
    // The 2 adds the width of the last tile, which spans two half tiles from its grid point. For x
    // from 2 to 30, a half width of 20 and a quarter width of 10, this is 30 x 20 + 10 = 610.
    const int32_t w = int32_t(float(int32_t(fMaxX - fMinX) + 2) * fHalfWidth + float(fQuarterWidth));
    const int32_t h = int32_t(float(int32_t(fMaxY - fMinY) + 2) * fHalfHeight + float(fQuarterWidth));
    // Moves the board off the exact middle by half this amount: half boards go 12 or 13 pixels up,
    // small boards 5 down.
    const int32_t a = fBoardKind == kLeftHalf || fBoardKind == kRightHalf ? -25 : (mIsSmallBoard() ? 10 : 0);
    // Subtracting the first column's offset centres the used part and not grid column 0. In an
    // area 800 wide starting at 0, the example above gives 95 - 40 = 55, so the first tile stands
    // at 95 with the same margin on both sides.
    mSetOrigin((fAreaWidth - w) / 2 - int32_t(float(fMinX) * fHalfWidth) + fAreaLeft,
               (fAreaHeight - h + a) / 2 - int32_t(float(fMinY) * fHalfHeight) + fAreaTop);
  }
  // The origin and the view direction have to be settled first, because the tiles and boxes below
  // take their places from them.
  mApplyViewDirection();
  for (const auto& tile : fTiles) tile->mUpdateArt(full);
  for (const auto& box : fInfoBoxes) box->mLayout();
  fStatusPanel.mLayout();
  fEditorCursorBox.mLayout();
  mRefreshPlayScreen();
  gPlayStage().mRedraw();
}

void tPlayManager::mSetViewDirection(int32_t direction, bool relayout) {
  if (direction != fViewDirection) fViewDirection = direction;
  if (relayout) mLayOutTiles(true);
  mUpdateParts();
  if (relayout) mLayOutTiles(fBoardKind == kEditorBoard);
  // A layout already sets the art through mRefreshPlayScreen; this call serves the case where
  // `relayout` is false.
  mSetHighlightArt();
}

void tPlayManager::mRefreshPlayScreen() {
  // Runs before the tiles are drawn, so that they show the outcome and not the state before it.
  mArbitrate();
  mSetHighlightArt();
  for (const auto& tile : fTiles) tile->mDrawTile();
  for (const auto& box : fInfoBoxes) box->mUpdate();
  fStatusPanel.mUpdate();
  if (fBoardKind == kEditorBoard) {
    mUpdateEditorCursor();
    mUpdateStatusLine();
  } else if (fStatusLine.mIsShown()) {
    fStatusLine.mHide();
  }
}

// Composes the editor's line from its title, the mode and the number of positions; a mode other
// than 0 or 2 adds no text. The text is set before the bounds are fitted to it.
void tPlayManager::mUpdateStatusLine() {
  const tString blanks("       ");
  tString line = gTextForStringId(gGetStringId("tLayoutEditor"));
  line += blanks;
  if (fEditorMode == 0) line += gTextForStringId(gGetStringId("tLayoutInsertMode"));
  if (fEditorMode == 2) line += gTextForStringId(gGetStringId("tLayoutSelectMode"));
  line += blanks;
  line.mAppendNumber(fBoard2.mGetLayout().mNumPositions(), 1);
  line += " ";
  line += gTextForStringId(gGetStringId("tTiles"));
  fStatusLine.mMoveTo(4, gPlayStage().mStageHeight() - 25);
  fStatusLine.mSetText(line);
  fStatusLine.mFitBoundsToText();
  if (!fStatusLine.mIsShown()) fStatusLine.mShow();
}

void tPlayManager::mRemoveParts() {
  tTileGameUIManager::mRemoveParts();
  // The status line is a child of this object but no entry of fParts, so it is removed here
  // separately. Passing through mAddParts and mRemoveParts in turn keeps it attached at most once.
  if (fStatusLine.mGetParent() == this) mRemoveChild(&fStatusLine, false);
}

void tPlayManager::mAddParts() {
  tTileGameUIManager::mAddParts();
  if (fStatusLine.mGetParent() == nullptr) {
    mAddChild(&fStatusLine);
    if (fBoardKind != kEditorBoard) fStatusLine.mHide();
  }
}

void tPlayManager::mClearHints() {
  // A running hold would show the highlights again on the next frame.
  for (int32_t i = 0; i < mTileSpriteCount(); ++i) {
    tPlayTile& tile = mTileSprite(i);
    tile.fHoldDelay = tile.fHoldStart = 0.0;
  }
  for (tPlayHilite& hilite : fHighlights) hilite.mHide();
}

// --- Drawing, think and events

void tPlayManager::mDraw(const tRect* clip) {
  if (mGetParent() == nullptr) return;
  if (mGetSprite() != nullptr && mGetSurface() != nullptr)
    mGetSurface()->mDrawImage(mGetSprite(), mGetX(), mGetY(), clip);
  // Forward order is the painter's order: a later entry covers an earlier one.
  for (size_t i = 0; i < fParts.size(); ++i) {
    tObjBase* part = fParts[i].fObject;
    if (part != nullptr && part->mIsShown() && !part->mIsDisposed()) part->mDraw(clip);
  }
  // Over the editor's table, which the background part paints.
  if (fStatusLine.mIsShown() && fStatusLine.mGetParent() == this) fStatusLine.mDraw(clip);
}

void tPlayManager::mIdle() {
  // These two run even while the screen is off the stage; the parts think only when it has a
  // parent.
  mThinkWinnerTimers();
  mExpireTimedEffect();
  if (mGetParent() == nullptr) return;
  if (fStatusLine.mWantsIdle()) fStatusLine.mIdle();
  // By index: a part's think may rebuild the screen.
  for (size_t i = fParts.size(); i-- > 0;) {
    // The list may have shrunk during the last call. If it drops from 10 entries to 4 while entry
    // 9 thinks, indexes 8 to 4 are passed over and the loop goes on at 3.
    if (i >= fParts.size()) continue;
    tObjBase* part = fParts[i].fObject;
    if (part != nullptr && part->mWantsIdle() && !part->mIsDisposed()) part->mIdle();
  }
}

bool tPlayManager::mHandleEvent(tEvtRecord& event) {
  if (fBoardKind == kEditorBoard && mGetParent() != nullptr) {
    if (event.fType == kEvtMouseMove) {
      const tMouseEvent mouse = tMouseEvent::mFrom(event);
      // A mouse move is not consumed here, so the parts below still see it; a key the editor uses
      // ends the handling.
      mEditorMouseMove(int32_t(mouse.fX), int32_t(mouse.fY));
    }
    if (event.fType == kEvtKey && mEditorKey(int32_t(tKeyEvent::mFrom(event).fKey))) return true;
  }
  if (mGetParent() != nullptr) {
    const bool mouse = tMouseEvent::mIs(event);
    // A child that has captured the mouse gets its events before the other parts, wherever it
    // stands in the list.
    if (tObjBase* captured = mGetCapturedChild(); mouse && captured != nullptr && !captured->mIsDisposed())
      if (captured->mHandleEvent(event)) return true;
    // The result is ignored, so the status line cannot keep an event from the parts.
    if (fStatusLine.mGetParent() == this) fStatusLine.mHandleEvent(event);
    for (size_t i = fParts.size(); i-- > 0;) {
      if (i >= fParts.size()) continue;
      tObjBase* part = fParts[i].fObject;
      if (part != nullptr && !part->mIsDisposed() && part->mHandleEvent(event)) return true;
    }
  }
  // Reached only when no part consumed the event. Besides a left press, only timer events with
  // code 0 are passed on.
  if ((event.fType == kEvtLeftDown || (tTimerEvent::mIs(event) && tTimerEvent::mFrom(event).fCode == 0)) &&
      mHandleWinnerGraphicEvent(event))
    return true;
  // Outside the parent test, so packets are handled even while this screen is off the stage.
  if (tAppEvent::mIs(event)) return mHandlePacket(event);
  return false;
}

// --- The matching highlights

void tPlayManager::mShowMatchHighlights(tPlayTile* tile, uint8_t kind) {
  if (tile == nullptr) return;
  size_t next = 0;
  // Takes the next unused highlight from the fixed set. Once all are in use, further tiles get no
  // mark, though their fMatchHighlight is still set.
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
    if (held == nullptr || other == nullptr || !fBoard2.mTilesMatch(*other, *held) || !sprite->mIsShown()) continue;
    sprite->fMatchHighlight = kind;
    mark(*sprite);
  }
  // Clearing reaches the tile even when it is hidden; a real kind is given only to a shown one.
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
    // Kind 0 clears the tiles' flags but still shows the marks on its way, so hiding the
    // highlights has to come after this call.
    mShowMatchHighlights(fHighlightedTile, 0);
  }
  for (tPlayHilite& hilite : fHighlights) hilite.mHide();
}
