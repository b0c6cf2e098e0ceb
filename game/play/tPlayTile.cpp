/*
 * Places one tile and its layers on the screen grid and turns mouse events into requests to the
 * board. Placement runs from mGetGridCoords through mUpdateArt to mMoveTo, which carries the
 * layers along; the manager has to be set first, because sizes, origin and game all come from it.
 * An acceptable press is only sent as a command, so the tile's own state is not written here, and
 * a refused one goes to mRefusePress. Both can start the hold timer, which mIdle reads and
 * mReleaseTile clears.
 */
#include "game/play/tPlayTile.h"

#include "engine/foundation/tDebug.h"
#include "game/common/tSoundIds.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTilePos.h"
#include "game/net/tPairlockBoardLink.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tTileArtNames.h"

namespace {}  // namespace

// Idle calls are needed because mIdle is what notices that a button has been held long enough.
tPlayTile::tPlayTile() { mSetWantsIdle(true); }

tPlayTile::~tPlayTile() = default;

// The pointer is borrowed and passed on to the seven layers, so a change of manager has to go
// through here to keep them in step.
void tPlayTile::mSetManager(tTileGameUIManager* manager) {
  fManager = manager;
  fSequence.mSetManager(manager);
  fFace.mSetManager(manager);
  fShadow.mSetManager(manager);
  fSelection.mSetManager(manager);
  fFreeHilite.mSetManager(manager);
  fMarker.mSetManager(manager);
  fChit.mSetManager(manager);
}

// fTile is stored before the grid point is asked for, since mGetGridCoords reads the position
// through it.
tTileObj* tPlayTile::mSetTile(tTileObj* tile) {
  fTile = tile;
  if (fManager != nullptr && tile != nullptr) {
    const tGridPoint p = mGetGridCoords();
    // A tile that has no position yet still has -1 in fGrid, which as uint32_t would grow the
    // bounds to 4294967295.
    if (p.fX >= 0 && p.fY >= 0) fManager->mGrowLayoutBounds(uint32_t(p.fX), uint32_t(p.fY));
  }
  return tile;
}

// The result is kept in fGrid, so a tile without a board position answers with the last point it
// had.
tGridPoint tPlayTile::mGetGridCoords() {
  tPlayManager* play = fManager != nullptr ? fManager->mAsPlayManager() : nullptr;
  if (play != nullptr && play->fShowWhatsLeft != 0) {
    // A face the sheet does not have stands with the faceless tiles.
    const int32_t face = fFace.mGetFace();
    gCatalogueGridPoint(face >= 0 && face <= tTileObj::kNoFace ? face : tTileObj::kNoFace, fGrid.fX, fGrid.fY);
    // Layer 0 removes the depth offset that mUpdateArt would add, so the catalogue lies flat.
    fGrid.fLayer = 0;
  } else if (fTile != nullptr && fTile->fPos != nullptr) {
    fGrid = {fTile->fPos->x, fTile->fPos->y, fTile->fPos->z};
  }
  return fGrid;
}

// A missing tile or position counts as not removed, so callers that go on to use fTile must test
// it themselves.
bool tPlayTile::mPositionRemoved() const {
  return fTile != nullptr && fTile->fPos != nullptr && fTile->fPos->fRemoved != 0;
}

bool tPlayTile::mIsFreeByWind() {
  if (fTile == nullptr || fTile->fPos == nullptr || fManager == nullptr || fManager->mGetBoard() == nullptr)
    return false;
  return fTile->fPos->mIsFree(fManager->mGetBoard()->mGetWind());
}

// --- Placement

void tPlayTile::mUpdateArt(bool rebuild) {
  if (fTile == nullptr || fManager == nullptr) return;
  // The art comes before the placement because mMoveTo centres the removal sequence by its bounds,
  // and the build may bind another sequence.
  if (rebuild) mBuildTileArt();
  const tGridPoint p = mGetGridCoords();
  tTileGameUIManager& m = *fManager;
  const int32_t q = m.mQuarterTileWidth();
  // Grid units are half tiles, and each layer shifts by a quarter tile times the depth step. With
  // origin 100, half width 20, quarter width 10, step -1, column 3 and layer 2, x is 100 + 60 - 20
  // = 140.
  const int32_t x = m.mGetOriginX() + int32_t(m.mHalfTileWidth() * float(p.fX)) + m.mGetDepthStepX() * q * p.fLayer;
  const int32_t y = m.mGetOriginY() + int32_t(m.mHalfTileHeight() * float(p.fY)) + m.mGetDepthStepY() * q * p.fLayer;
  mMoveTo(x, y);
}

void tPlayTile::mMoveTo(int32_t x, int32_t y) {
  // A move during the removal animation is dropped whole, not stored for later, so the body and
  // its layers stay together.
  if (fSequence.mIsAnimating()) return;
  tDragObject::mMoveTo(x, y);
  if (fManager == nullptr) return;
  const tRect& s = fSequence.mGetBounds();
  const bool sane = s.fLeft > -10000 && s.fLeft < 10000 && s.fTop > -10000 && s.fTop < 10000 && s.fRight > -10000 &&
                    s.fRight < 10000 && s.fBottom > -10000 && s.fBottom < 10000 && s.mWidth() < 10000 &&
                    s.mHeight() < 10000;
  if (sane) {
    const int32_t w = fManager->mTileWidth(), h = fManager->mTileHeight();
    // Centres the sequence on the tile, then applies its fixed offset: a tile 60 wide at x 400
    // with a sequence 100 wide gives 400 - 20 - 320 = 60. When the bounds fail the range test
    // above, the sequence stays where it is and the other layers still move.
    fSequence.mMoveTo(x + (w - s.mWidth()) / 2 - 320, y + (h - s.mHeight()) / 2 - 240);
    fSequence.mHalt();
  }
  fFace.mMoveTo(x, y);
  int32_t sx = x, sy = y;
  // Only the large screen nudges the shadow, by an amount that depends on the view direction.
  if (fManager->mIsLargeScreen()) {
    switch (fManager->mGetViewDirection()) {
      case 0:
      case 1: sy = y + 1; break;
      case 2: sy = y - 1; break;
      case 3:
        sx = x - 1;
        sy = y - 2;
        break;
      default: break;
    }
    // Clearing the lowest bit rounds the shadow down to an even row: in direction 2, y 100 becomes
    // 99 and then 98.
    if (fManager->mGetViewDirection() >= 0 && fManager->mGetViewDirection() <= 3) sy &= ~1;
  }
  fShadow.mMoveTo(sx, sy);
  for (tObjBase* layer : {static_cast<tObjBase*>(&fSelection), static_cast<tObjBase*>(&fMarker),
                          static_cast<tObjBase*>(&fFreeHilite), static_cast<tObjBase*>(&fChit)})
    layer->mMoveTo(x, y);
}

// The bounds shrink to the tile's present corner, a single point, so they offer a drag no other
// position.
tRect tPlayTile::mGetDragBounds() { return tRect(mGetX(), mGetY(), mGetX(), mGetY()); }

int32_t tPlayTile::mGetTileDrawOrder() {
  if (fManager == nullptr) return -1;
  const tGridPoint p = mGetGridCoords();
  return gDrawKeys(p.fX, p.fY, p.fLayer, fManager->mGetDrawFactorX(), fManager->mGetDrawFactorY()).fBody;
}

// --- Think and events

void tPlayTile::mIdle() {
  tPlayManager* play = fManager != nullptr ? fManager->mAsPlayManager() : nullptr;
  // A nonzero fHoldDelay doubles as the sign that a hold is running. Nothing here clears it once
  // the highlights come up; the release does.
  if (play != nullptr && fHoldDelay != 0.0 && mIsShown() && fTile != nullptr && !mIsBeingRemoved(fTile->fState)) {
    const int32_t type = play->mGetBoard() != nullptr ? play->mGetBoard()->mGetGameType() : kGameClassic;
    tPlayStage& stage = gPlayStage();
    // The delay is 2 seconds of frame time: a hold begun at 5000000 shows the matches from 7000000
    // on.
    if (type != kGameTimer && (type < kGameTournament || type > kGameDuvizevozir) &&
        play->mGetPlayerKind() == tTileGameUIManager::kWholeBoard && !stage.mHasComputerOpponents() &&
        stage.mFrameTime() - fHoldStart >= fHoldDelay)
      play->mShowMatchHighlights(this, 1);
  }
  tDragObject::mIdle();
}

// Needs a manager, which mHandleEvent has checked. Away from the network case the answer is 0 or
// 1, whatever nonzero number the current player has.
int32_t tPlayTile::mPointerSeat() {
  tPairlockNetworkObj* net = gPlayStage().mNetwork();
  if (net != nullptr && net->mIsStarting()) return int32_t(net->mGetLocalPlayer());
  tTileGameManager* board = fManager->mGetBoard();
  if (board == nullptr) return 0;
  const int32_t type = board->mGetGameType();
  return (gIsTwoPlayerGame(type) || type == kGameRavelstone) && board->mGetCurrentPlayer() != 0 ? 1 : 0;
}

bool tPlayTile::mHandleEvent(tEvtRecord& event) {
  if (fManager == nullptr) return tDragObject::mHandleEvent(event);
  tPlayStage& stage = gPlayStage();
  const tMouseEvent mouse = tMouseEvent::mOrNone(event);
  const int32_t x = mouse.fX, y = mouse.fY;
  const int32_t kind = fManager->mGetPlayerKind();
  if (event.fType == kEvtRightDown) {
    // The lock is tested before the hit test, so a right press anywhere is swallowed while it is
    // set.
    if (stage.mPopupLocked()) return true;
    tPairlockNetworkObj* net = stage.mNetwork();
    if ((kind == tTileGameUIManager::kWholeBoard || kind == tTileGameUIManager::kRavelstoneBoard) &&
        (net == nullptr || !net->mIsStarting()) && !mPositionRemoved() && mIsShown() && mHitTest(x, y)) {
      mContextHelp(x, y);
      return true;
    }
  } else if (event.fType == kEvtMouseMove) {
    tPlayManager* play = fManager->mAsPlayManager();
    if ((kind == tTileGameUIManager::kWholeBoard || kind == tTileGameUIManager::kLeftHalf ||
         kind == tTileGameUIManager::kRavelstoneBoard) &&
        fManager->mGetOption(tTileGameUIManager::kOptionCursor) &&
        (play == nullptr || play == stage.mCurrentPlayManager()) && !mPositionRemoved() && mIsShown() &&
        mHitTest(x, y)) {
      const int32_t seat = mPointerSeat();
      // In the what's-left mode tiles stand at catalogue points, so being free on the board does
      // not count there. A custom scene uses the free pointer for blocked tiles too.
      const bool showsFree =
          (mIsFreeByWind() && (play == nullptr || play->fShowWhatsLeft == 0)) || stage.mSceneState().mIsCustomScene();
      // The two pictures number seats differently: seat 1 gets digit 2 when free and digit 3 when
      // blocked.
      const tString name =
          showsFree ? gWithDigit("VARC0", 1 + seat) : gWithDigit(stage.mSceneState().fPrefix + "C0", 2 + seat);
      if (tPairlockCursor* cursors = gCurrentCursor()) cursors->mSetCursorImage(seat, name);
      return true;
    }
  }
  return tDragObject::mHandleEvent(event);
}

// --- Press and release

void tPlayTile::mStartHold() {
  fHoldStart = gPlayStage().mFrameTime();
  fHoldDelay = kHoldDelay;
}

void tPlayTile::mClick(int32_t state) {
  if (state == kDragStarts)
    mPressTile();
  else if (state == kDragEnds)
    mReleaseTile();
}

void tPlayTile::mReleaseTile() {
  tPlayManager* play = fManager != nullptr ? fManager->mAsPlayManager() : nullptr;
  if (play == nullptr) return;
  fHoldDelay = fHoldStart = 0.0;
  play->mResetHiliteBoxes();
  if (play->mGetPlayerKind() != tTileGameUIManager::kEditorBoard) return;
  // In mode 2 the press has already flipped the mark, so the release only refreshes.
  if (play->mGetEditorMode() == 2)
    play->mRefreshPlayScreen();
  else
    play->mEditorClick(*this, false);
}

void tPlayTile::mPressTile() {
  if (fManager == nullptr) return;
  tTileGameUIManager& m = *fManager;
  tPlayManager* play = m.mAsPlayManager();
  tPlayStage& stage = gPlayStage();
  const int32_t kind = m.mGetPlayerKind();
  if (kind == tTileGameUIManager::kEditorBoard) {
    if (play == nullptr) return;
    play->mResetHiliteBoxes();
    if (play->mGetEditorMode() == 2) {
      // Flipping the bit makes a second press on the same tile take the mark off again.
      if (fTile != nullptr && fTile->fPos != nullptr) fTile->fPos->fEditMark ^= 1;
      play->mRefreshPlayScreen();
    } else {
      play->mEditorClick(*this, true);
    }
    return;
  }
  if (kind != tTileGameUIManager::kWholeBoard && kind != tTileGameUIManager::kLeftHalf &&
      kind != tTileGameUIManager::kRavelstoneBoard)
    return;
  tPairlockNetworkObj* net = stage.mNetwork();
  // Even a game on one machine needs the network object, because the click travels through it.
  if (net == nullptr || !net->mAllCaughtUp()) return;
  // In this round a press never reaches the board, whether or not the offer is taken.
  if (play != nullptr && play->fBonusRoundTwo != 0) {
    if (play->fClickPhase != 0) stage.mOfferBonusRoundClick(*this);
    return;
  }
  if (play != nullptr) play->mResetHiliteBoxes();
  tTileGameManager* board = m.mGetBoard();
  if (fTile == nullptr || board == nullptr) return;
  // Only a seat this machine plays may click, and the packet carries the tile as one byte.
  const auto seat = int32_t(net->mGetLocalPlayer());
  if (!net->mIsLocalPlayer(seat) || fTile->fTileIndex < 0 || fTile->fTileIndex > 255) return;
  // The press only asks; the board takes the click when the network object hands it back, as on
  // every other machine.
  const tClickCommand click{seat, fTile->fTileIndex, uint32_t(net->mGetNetTime() * 0.001)};
  // The check and the command use the same three values. The time is cut to whole units: a net
  // time of 12345678 becomes 12345.
  if (!board->mCanRequestClick(click.fPlayer, click.fTile, click.fTime)) {
    mRefusePress();
    return;
  }
  gSendCommand(*net, click);
  if (play != nullptr) {
    if (play->fShowAllMoves != 0) {
      stage.mPlaySound(kSoundShowMovesOff);
      play->fShowAllMoves = 0;
      if (play->fHelpActive != 0) play->mPowerTiles().mEndEffect(tPowerTiles::kEffectHelp);
    }
    if (play->fShowWhatsLeft != 0) {
      // The flag has to fall before the tiles are laid out, or mGetGridCoords would still answer
      // with catalogue points.
      play->fShowWhatsLeft = 0;
      tPairlockCursor* cursors = gCurrentCursor();
      if (cursors != nullptr) cursors->mShowBusyCursor();
      play->mUpdateParts();
      play->mLayOutTiles(true);
      if (cursors != nullptr) cursors->mRestoreCursor();
    }
  }
  // Tested after the send, so a tile that is already leaving the board starts no hold.
  if (!mIsBeingRemoved(fTile->fState)) mStartHold();
  m.mUpdateMenus(0);
}

// Relies on mPressTile having checked the manager and the tile.
void tPlayTile::mRefusePress() {
  tTileGameUIManager& m = *fManager;
  tPlayManager* play = m.mAsPlayManager();
  tPlayRavelstone* rv = m.mGetRavelstone();
  tPlayStage& stage = gPlayStage();
  int32_t code = kBlocked;
  // The opponent test comes first, so an opponent's tile reports 11 even when it is free.
  if (rv != nullptr && rv->mIsOpponentTile(rv->mCurrentPlayer(), *fTile)) {
    code = kOpponentTile;
  } else if (mIsFreeByWind()) {
    // A free tile the board refused (another click is pending) gets no feedback.
    if (rv == nullptr || !rv->mFaceDownHands()) return;
    code = kFlip;
  }
  // Sound needs a play manager with the all-moves display off; the hold and the event below follow
  // regardless.
  if (play != nullptr && play->fShowAllMoves == 0) {
    tPlayManager* current = stage.mCurrentPlayManager();
    if (play->fKidsGame != 0 && current != nullptr && current->mGetOption(tTileGameUIManager::kOptionVoices))
      stage.mPlayVoice(kVoiceKidsBlocked);
    else
      stage.mPlaySound(kSoundRefused);
  }
  mStartHold();
  stage.mQueueNextFrameEvent(tClickResultEvent{code}.mRecord());
}
