// The play tile's art: its pictures, the face-down rules, the layers by state and the context help.
#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/text/tStringTags.h"
#include "game/common/tSoundIds.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTilePos.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tPlayTile.h"
#include "game/play/tTileArtNames.h"

namespace {

// A tile with its own cell: the Corvane power kind, or a Ravelstone power face while power tiles
// are on.
bool gIsSpecial(tTileGameUIManager& manager, const tTileObj& tile) {
  // mBuildTileArt asks this so that such a tile keeps the front picture even when its face number
  // would class it as faceless.
  if (manager.mIsPowerKindTile(tile)) return true;
  tPlayRavelstone* rv = manager.mGetRavelstone();
  return rv != nullptr && tPlayTile::mIsPowerFace(tile.fTileface) && rv->mPowerTilesOn();
}

// Calls mShow or mHide only on a change, so the refresh code can ask for the same visibility every
// time.
void gShowIf(tObjBase& object, bool show) {
  if (show && !object.mIsShown())
    object.mShow();
  else if (!show && object.mIsShown())
    object.mHide();
}

// The text of a tag; a tag the tables lack names itself.
tString gContextText(const tString& tag) {
  tString text = gTextForStringId(gGetStringId(tag));
  if (text.mIsEmpty() || text == "???") text = tString("VANTOREL: You are missing the string for tag ") + tag;
  return text;
}

}  // namespace

// Drops the old pictures first, so a tile that leaves early, with no manager or a kind not listed
// below, has no body picture rather than a stale one.
void tPlayTile::mBuildTileArt() {
  fFace.mSetOwnerTile(this);
  fFront.mReset();
  fBack.mReset();
  mSetSprite(nullptr, false);
  // Has to agree with the front sprite set below: mDraw swaps pictures only when this flag differs
  // from mShowsBack.
  fShowingBack = 0;
  if (fManager == nullptr) return;
  tTileGameUIManager& m = *fManager;
  const int32_t kind = m.mGetPlayerKind();
  const bool large = m.mIsLargeScreen();
  // The small board has a single body picture, so the back takes the front's id and mDraw finds
  // nothing to swap. It returns before mSetRemovalSequence, so no removal sequence is bound here.
  if (m.mIsSmallBoard()) {
    fFront.mTakeNamed(large ? "VARSTL" : "VARST");
    fBack.mTake(fFront.mId());
    mSetSprite(fFront.mImage(), false);
    fShadow.mSetArt(tString(), this);
    for (tPlayHilite* hilite : {&fSelection, &fFreeHilite, &fMarker}) {
      hilite->mSetOwnerTile(this, false);
      hilite->mSetImage(tString());
    }
    fFreeHilite.mHide();
    fMarker.mHide();
    fChit.mSetOwnerTile(this);
    fChit.mHide();
    return;
  }
  if (kind != tTileGameUIManager::kEditorBoard && kind != tTileGameUIManager::kWholeBoard &&
      kind != tTileGameUIManager::kLeftHalf && kind != tTileGameUIManager::kRightHalf &&
      kind != tTileGameUIManager::kRavelstoneBoard)
    return;
  tSceneState& scene = gPlayStage().mSceneState();
  // The names depend on the art code, screen size and view direction, so a change in one of these
  // needs a rebuild, not just a new placement.
  const tTileArtNames names = gTileArtNames(scene.fArtCode, large, scene.mIsSmallMJScene(), m.mGetViewDirection());
  const bool mahjong = scene.mIsMahJonggScene();
  const bool faceless = fTile != nullptr && fTile->fTileface >= tTileObj::kNoFace && !gIsSpecial(m, *fTile);
  // In a mahjong scene a faceless tile takes the back picture as its front too, so both ids match.
  // In other scenes the back is the front picture, and turning a tile face down leaves its body as
  // it was.
  fFront.mTakeNamed(mahjong && faceless ? names.fBack : names.fFront);
  fBack.mTake(mahjong ? gCastIdOf(names.fBack) : fFront.mId());
  mSetSprite(fFront.mImage(), false);
  fShadow.mSetArt(names.fShadow, this);
  fSelection.mSetOwnerTile(this, false);
  fSelection.mSetImage(names.fHighlight + "2");
  for (tPlayHilite* hilite : {&fFreeHilite, &fMarker}) {
    hilite->mSetOwnerTile(this, false);
    hilite->mSetImage(names.fHighlight + "7");
    hilite->mHide();
  }
  fChit.mSetOwnerTile(this);
  fChit.mHide();
  mSetRemovalSequence();
}

// Stops the old sequence even when no new one follows: a tile without a board tile, a custom scene
// or an empty sequence name binds nothing.
void tPlayTile::mSetRemovalSequence() {
  fSequence.mStop();
  if (fTile == nullptr || gPlayStage().mSceneState().mIsCustomScene()) return;
  const tString name = gRemovalSequenceName(gPlayStage().mSceneState().fPrefix, fTile->fTileface);
  if (!name.mIsEmpty()) fSequence.mSetAsset(int32_t(gCastIdOf(name)));
}

// The given animation stays bound until mSetRemovalSequence runs again, which a full mBuildTileArt
// does.
void tPlayTile::mSetSequence(int32_t assetId) {
  fSequence.mHalt();
  fSequence.mSetAsset(assetId);
}

bool tPlayTile::mShowsBack() {
  if (fTile == nullptr || fManager == nullptr) return false;
  const tTileObj& tile = *fTile;
  if (tPlayManager* play = fManager->mAsPlayManager()) {
    // A pending tile stays face up through a pause or the face-down effect, so the player still
    // sees what was picked; fFaceHidden below overrides even that.
    if ((play->fPaused != 0 || play->fFacedownActive != 0) && !mIsPending(tile.fState)) return true;
    if (tile.fFaceHidden != 0) return true;
  } else if (tPlayRavelstone* rv = fManager->mGetRavelstone()) {
    // On the Ravelstone board a tile that is not free lies face down for both players, before the
    // question of whose it is comes up.
    if (tile.fPos == nullptr || !tile.fPos->mIsFree(rv->mWind())) return true;
    // Against a computer opponent the viewer is seat 0. Otherwise, with local player 5 and player
    // 1 to move the viewer is 1, and with local player 0 it stays 0 throughout.
    const bool opponent = rv->mHasComputerOpponent();
    int32_t viewer = 0;
    if (!opponent)
      // At one machine the player to move looks; at two each machine's own player does, and the
      // other's hand is hidden from it.
      viewer = rv->mLocalPlayer() == 5 ? rv->mCurrentPlayer() : rv->mLocalPlayer();
    // Lets the person see the computer's tile while it is being picked, by skipping the two hand
    // rules below.
    const bool shownToOpponent =
        opponent && rv->mComputerOpponentActive() &&
        (tile.fState == tTileObj::kStateRequested + 1 || tile.fState == tTileObj::kStateSelected + 1) &&
        rv->mIsOpponentTile(0, tile);
    if (!shownToOpponent) {
      if (rv->mIsOpponentTile(viewer, tile)) return true;
      if (rv->mFaceDownHands() && rv->mHandHoldsTile(rv->mCurrentPlayer(), tile)) return true;
    }
    // Has to come after the hand rules, or an opponent's power tile would show its face.
    if (mIsPowerFace(tile.fTileface) && rv->mPowerTilesOn()) return false;
  }
  if (fManager->mIsPowerKindTile(tile)) return false;
  return tile.fTileface == tTileObj::kNoFace;
}

// The picture is swapped at drawing time, so a pause or a change of player needs no call to each
// tile.
void tPlayTile::mDraw(const tRect* clip) {
  if (mPositionRemoved()) return;
  const bool back = mShowsBack();
  if (back != (fShowingBack != 0)) {
    const tSpriteRef& shown = back ? fBack : fFront;
    if (fFront.mId() != fBack.mId()) mSetSprite(shown.mImage(), false);
    // Recorded even when both pictures are the same, so mIsShowingBack stays right for tiles with
    // one body picture.
    fShowingBack = back ? 1 : 0;
  }
  tDragObject::mDraw(clip);
}

// The removal sequence and the chit are left out on purpose of the list, so the animation can go
// on playing after the tile itself has vanished.
void tPlayTile::mShowLayers(bool show) {
  for (tObjBase* layer :
       {static_cast<tObjBase*>(this), static_cast<tObjBase*>(&fFace), static_cast<tObjBase*>(&fShadow),
        static_cast<tObjBase*>(&fSelection), static_cast<tObjBase*>(&fFreeHilite), static_cast<tObjBase*>(&fMarker)})
    gShowIf(*layer, show);
}

void tPlayTile::mShowAsCursor(bool show) {
  mShowLayers(show);
  gShowIf(fSequence, show);
  // mShowLayers has just shown the selection with the rest, and the cursor tile must not look
  // selected.
  if (show) fSelection.mHide();
}

void tPlayTile::mDrawEditorTile() {
  if (!mIsShown()) {
    for (tObjBase* layer :
         {static_cast<tObjBase*>(this), static_cast<tObjBase*>(&fFace), static_cast<tObjBase*>(&fShadow),
          static_cast<tObjBase*>(&fSelection), static_cast<tObjBase*>(&fSequence)})
      layer->mShow();
  }
  // Runs after the loop because that shows the selection along with the body; the edit mark has
  // the last word on each refresh.
  gShowIf(fSelection, fTile != nullptr && fTile->fPos != nullptr && fTile->fPos->fEditMark != 0);
}

// Called from mDrawTile, which has checked the manager and the tile.
void tPlayTile::mStartRemoval() {
  tPlayStage& stage = gPlayStage();
  tPlayManager* play = fManager->mAsPlayManager();
  tPlayRavelstone* rv = fManager->mGetRavelstone();
  // The options come from the current manager, not from the tile's own. When there is none,
  // animations are on and the sound preference decides.
  tTileGameUIManager* options = play != nullptr ? static_cast<tTileGameUIManager*>(stage.mCurrentPlayManager())
                                                : (rv != nullptr ? stage.mRavelstoneManager() : nullptr);
  // A sequence that already plays is not started again, and its deadline is not pushed back.
  if (!fSequence.mIsAnimating()) {
    const bool animations = options != nullptr ? options->mGetOption(tTileGameUIManager::kOptionAnimations) : true;
    const bool sounds =
        options != nullptr ? options->mGetOption(tTileGameUIManager::kOptionSounds) : stage.mGetPref("Sounds", 1) != 0;
    // The second tile of a pair plays silently, so one match is heard once.
    if (animations) fSequence.mPlay(!sounds || fTile->fState == tTileObj::kStateRemovingSecond);
    if (rv != nullptr) {
      // The new state sends mDrawTile on to mEndRavelstoneRemoval within the same refresh. The
      // deadline is 3 seconds ahead: a start at 10000000 ends by 13000000.
      fTile->fState = tTileObj::kStateRemoved;
      fRemovalDeadline = stage.mFrameTime() + 3000000;
      rv->mSetRemovalDeadline(fRemovalDeadline);
    }
  }
  if (play != nullptr) {
    // The board does not wait for the picture. The position is marked removed before the move list
    // is updated, so that the list is made without this tile.
    fTile->mResetState();
    if (fTile->fPos != nullptr) fTile->fPos->fRemoved = 1;
    play->mGetBoard2().mUpdateMoveList();
  }
}

// Answers whether the Ravelstone removal is still animating.
bool tPlayTile::mEndRavelstoneRemoval() {
  const double now = gPlayStage().mFrameTime();
  bool animating = fRemovalDeadline != 0.0 && fSequence.mIsAnimating();
  // The deadline ends the animation even if the sequence would run longer. A deadline of 0 means
  // that none is pending, and it takes this branch too.
  if (fRemovalDeadline <= now) {
    animating = false;
    fRemovalDeadline = 0.0;
    fSequence.mHalt();
  }
  if (animating) {
    // Only the sequence stays visible while it plays; the true answer keeps mDrawTile from showing
    // or highlighting the tile underneath it.
    mShowLayers(false);
    return true;
  }
  // The model has put the pair on the Match position as removed, on every machine at once: the
  // picture's end, which comes at each machine's own frame, changes nothing of it.
  return false;
}

// One selection layer serves several purposes in order of rank: a pending click, then the hint,
// then the all-moves display. The Ravelstone markers come only when none of them applied.
void tPlayTile::mHighlightByState() {
  tPlayManager* play = fManager->mAsPlayManager();
  tSceneState& scene = gPlayStage().mSceneState();
  const tString base =
      gTileArtNames(scene.fArtCode, fManager->mIsLargeScreen(), scene.mIsSmallMJScene(), fManager->mGetViewDirection())
          .fHighlight;
  bool handled = false;
  if (mIsPending(fTile->fState)) {
    // The picture follows the stage of the click: kStateSelected gives digit 2, and the state
    // after it digit 3.
    fSelection.mSetImage(gWithDigit(base, 2 + fTile->fState - tTileObj::kStateSelected));
    if (!fSelection.mIsShown()) {
      fSelection.mShow();
      fMarker.mHide();
    }
    handled = true;
  } else if (play != nullptr) {
    tPositionPair hint;
    play->mGetBoard2().mGetHint(hint);
    if (fTile->fPos == nullptr) {
      fManager->mReportBadTileOnce("HEY! You're pointing at a NULL tile!", fTile->fTileIndex);
    } else if (hint.fFirst == fTile->fPos || hint.fSecond == fTile->fPos) {
      if (!fSelection.mIsShown()) {
        fSelection.mSetImage(base + "2");
        fSelection.mShow();
        fMarker.mHide();
      }
      handled = true;
    } else if (play->fShowAllMoves != 0) {
      // Each tile searches the whole move list here. The selection is settled either way, shown
      // for a tile in some pair and hidden for the rest, so the code below must not touch it
      // again.
      bool inPair = false;
      for (const tPositionPair& pair : play->mGetBoard2().mMoveList())
        inPair = inPair || pair.fFirst == fTile->fPos || pair.fSecond == fTile->fPos;
      gShowIf(fSelection, inPair);
      handled = true;
    }
  }
  if (play != nullptr) {
    tPlayManager* current = gPlayStage().mCurrentPlayManager();
    // The free-tile highlight gives way to the selection, so this block has to follow the one that
    // sets it. A removed position is left alone here, because mDrawTile hides its layers.
    const bool kidsFree = current != nullptr && current->fKidsGame != 0 &&
                          current->mGetOption(tTileGameUIManager::kOptionHiliteFreeTiles) && !fSelection.mIsShown();
    if (!kidsFree)
      gShowIf(fFreeHilite, false);
    else if (!mPositionRemoved())
      gShowIf(fFreeHilite, mIsFreeByWind());
  }
  if (handled) return;
  gShowIf(fSelection, false);
  tPlayRavelstone* rv = fManager->mGetRavelstone();
  if (rv == nullptr) return;
  // The first match wins: a tile on the Heart gets digit 5 and is not tested further, and one on a
  // Limb gets digit 4.
  for (const auto& [on, digit] : {std::pair{rv->mTileOnHeart(*fTile), 5}, std::pair{rv->mTileOnLimb(*fTile), 4}}) {
    if (!on) continue;
    fMarker.mSetOwnerTile(this, false);
    fMarker.mSetImage(gWithDigit(base, digit));
    fMarker.mShow();
    break;
  }
}

void tPlayTile::mDrawTile() {
  if (fManager == nullptr) return;
  const tGridPoint point = mGetGridCoords();
  // fPlaced starts at {0, 0, 0}, so a new tile at exactly that point gets its art only from a
  // direct mUpdateArt call.
  if (!(point == fPlaced)) mUpdateArt(true);
  fPlaced = point;
  const int32_t kind = fManager->mGetPlayerKind();
  if (kind == tTileGameUIManager::kEditorBoard) {
    mDrawEditorTile();
    return;
  }
  if (kind != tTileGameUIManager::kWholeBoard && (kind < tTileGameUIManager::kLeftHalf || kind > 10)) return;
  if (fTile == nullptr) return;
  tPlayRavelstone* rv = fManager->mGetRavelstone();
  // Comes before the tests below because it marks the position removed or sets the state to
  // kStateRemoved, and both have to take effect in this refresh.
  if (tTileObj::mIsRemovingState(fTile->fState)) mStartRemoval();
  bool animating = false;
  if (fTile->fState == tTileObj::kStateRemoved && rv != nullptr) animating = mEndRavelstoneRemoval();
  if (mPositionRemoved()) {
    // Hides the tile but not its sequence, so a removal that has just begun stays visible.
    if (mIsShown()) mShowLayers(false);
  } else if (!mIsShown() && !animating) {
    // Reached when a hidden tile has to come back. On the Ravelstone board it waits until the
    // sequence has finished.
    if (rv == nullptr || !fSequence.mIsAnimating()) {
      for (tObjBase* layer : {static_cast<tObjBase*>(this), static_cast<tObjBase*>(&fFace),
                              static_cast<tObjBase*>(&fShadow), static_cast<tObjBase*>(&fSelection)})
        layer->mShow();
      // Shown provisionally, like the selection above; mHighlightByState puts both right before
      // this call ends.
      gShowIf(fFreeHilite, rv == nullptr);
      fMarker.mHide();
      fSequence.mShow();
    }
  }
  if (!animating) mHighlightByState();
  // The chit appears only in the arcade, and only for as long as the removal sequence plays.
  if (gPlayStage().mArcadeIsPlaying()) fChit.mSetShown(fSequence.mIsAnimating());
}

void tPlayTile::mContextHelp(int32_t x, int32_t y) {
  tPlayStage& stage = gPlayStage();
  if (stage.mPopupLocked() || fManager == nullptr || fTile == nullptr) return;
  tTileGameUIManager& m = *fManager;
  tPlayRavelstone* rv = m.mGetRavelstone();
  tTileGameManager* board = m.mGetBoard();
  const int32_t type = board != nullptr ? board->mGetGameType() : kGameClassic;
  const int32_t kind = m.mGetPlayerKind();
  if ((type >= kGameTournament && type <= kGameDuvizevozir) ||
      (kind != tTileGameUIManager::kWholeBoard && kind != tTileGameUIManager::kRavelstoneBoard) ||
      (rv != nullptr && rv->mInSetUp()))
    return;
  // The lock is taken after all the refusals, so a call that shows no menu does not block the next
  // one. From here to the menu there is no early return, which keeps the pointer change and its
  // restore paired.
  stage.mSetPopupLock();
  tPairlockCursor* cursors = gCurrentCursor();
  if (cursors != nullptr) cursors->mShowWaitCursor();

  // A tile that is not idle keeps code 1 and reads as free, without a new click on the board.
  int32_t code = 1;
  if (fTile->fState == tTileObj::kStateIdle) {
    code = 5;
    tPairlockNetworkObj* net = stage.mNetwork();
    const int32_t seat = net != nullptr ? int32_t(net->mGetLocalPlayer()) : 0;
    const auto time = net != nullptr ? uint32_t(net->mGetNetTime() * 0.001) : 0u;
    // The status comes from the board's own answer to a click, made directly here and not sent as
    // a command the way a press is. If the request is refused, the code stays 5, or becomes 11 for
    // an opponent's tile. Without a network object the seat and time are 0.
    if (board != nullptr && board->mRequestClick(seat, fTile->fTileIndex, time)) {
      code = board->mOnTileClick(0, fTile->fTileIndex, 0);
      // An accepted request should not come back as 5, so that answer is reported. Codes 0, 1, 2
      // and 4 count as success and refresh the screen; 3, 11, 15 and 16 only sound the refusal.
      if (code == 5) {
        stage.mPlaySound(kSoundRefused);
        gDebugReport("HEY!  Got bad info on a tile click!  What's up with that?!@?!\n");
      } else if ((code >= 0 && code <= 2) || code == 4) {
        m.mRefreshPlayScreen();
        stage.mPlaySound(kSoundTileClick);
      } else if (code == 3 || code == 11 || code == 15 || code == 16) {
        stage.mPlaySound(kSoundRefused);
      }
      stage.mQueueNextFrameEvent(tClickResultEvent{code}.mRecord());
    } else if (rv != nullptr && rv->mIsOpponentTile(rv->mCurrentPlayer(), *fTile)) {
      code = kOpponentTile;
    }
  }
  if (tPlayManager* current = stage.mCurrentPlayManager()) {
    // Read before the flags are cleared, since afterwards nothing would tell that the menus need
    // an update.
    const bool wasOn = current->fShowAllMoves != 0 || current->fShowWhatsLeft != 0;
    if (current->fShowAllMoves != 0) {
      stage.mPlaySound(kSoundShowMovesOff);
      current->fShowAllMoves = 0;
    }
    if (current->fShowWhatsLeft != 0) {
      current->fShowWhatsLeft = 0;
      current->mUpdateParts();
      current->mLayOutTiles(true);
    }
    if (wasOn) m.mUpdateMenus(0);
  }
  // On the Ravelstone board the menu must not give away an opponent's tile or one that is not
  // free, so the name item keeps the not-free text.
  const bool nameShown =
      rv == nullptr || (!rv->mIsOpponentTile(rv->mCurrentPlayer(), *fTile) && rv->mIsTileFree(*fTile));
  // The menu call answers only after a choice, so the changes made above have to be on the screen
  // first.
  stage.mRedraw();

  tString nameTag = "tContextTileStatusNotFree";
  tFaceCell cell;
  if (nameShown && gFaceCell(fTile->fTileface, cell)) {
    nameTag = tString("t") + stage.mSceneState().fPrefix;
    // Rows and columns count from 1 in the tag: row 2 and column 4 of the sheet are appended as 3
    // and 5.
    nameTag.mAppendNumber(cell.fRow + 1, 2);
    nameTag.mAppendNumber(cell.fColumn + 1, 2);
  }
  const char* stateTag = "";
  switch (code) {
    case 0: stateTag = "tContextTileStatusMatched"; break;
    case 1:
    case 2:
    case 4: stateTag = "tContextTileStatusFree"; break;
    case 3:
    case 5: stateTag = "tContextTileStatusBlocked"; break;
    case 11: stateTag = "tContextTileStatusOpponent"; break;
    case 15: stateTag = "tContextTileStatusCantPlace"; break;
    case 16: stateTag = "tContextTileStatusFlip"; break;
    default: break;
  }
  tString name = gContextText(nameTag);
  if (stage.mSceneState().mIsCustomScene()) name = tString();
  const tString state = gContextText(stateTag);
  const int32_t chosen = stage.mTrackTileMenu(rv != nullptr ? kRavelstoneTileMenu : kTileMenu, name, state, x, y);
  // Restored before the early return, so a menu closed without a choice does not leave the wait
  // pointer behind.
  if (cursors != nullptr) cursors->mRestoreCursor();
  if (chosen < 0) return;
  gPostEvent(tMenuEvent{chosen}.mRecord());
}
