/*
 * Looks its space up by index whenever it needs it, so a record that has gone leaves the sprite
 * idle. mUpdatePosition turns the position into art and a screen point, and mSetHighlight follows
 * the model's state. mDraw and mHandleEvent share mDrawsNow, so a space that isn't painted takes
 * no mouse. A press goes through mClick, which tries the selection on the local model before it
 * sends the command.
 */
#include "game/app/tSpaceUI.h"

#include "engine/foundation/tEvtMgr.h"
#include "game/app/tRVPlayScreen.h"
#include "game/common/tSoundIds.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayStage.h"
#include "game/ravelstone/tRVNetLink.h"

tSpaceUI::tSpaceUI(tRVPlayScreen& screen, int32_t space) : fScreen(screen), fSpaceIndex(space) {
  fHighlight.mSetManager(&screen);
}

tSpaceObj* tSpaceUI::mSpace() { return fScreen.mGame().mSpaceAt(fSpaceIndex); }

// A missing record or position counts as Match or Wall, so callers hide the sprite instead of
// following a null.
bool tSpaceUI::mIsMatchOrWall() {
  const tSpaceObj* space = mSpace();
  if (space == nullptr || space->fPos == nullptr) return true;
  tTileLayout& layout = fScreen.mGame().mGetLayout();
  return space->fPos == layout.mMatchPosition() || space->fPos == layout.mWallPosition();
}

bool tSpaceUI::mDrawsNow() {
  tSpaceObj* space = mSpace();
  return space != nullptr && fScreen.mGame().mSpaceOfPosition(space->fPos) == space && !mIsMatchOrWall();
}

void tSpaceUI::mLoadArt() {
  const bool large = fScreen.mIsLargeScreen();
  tRVGame& game = fScreen.mGame();
  tString name = "RVSpN";
  if (game.mHeartHoldsTile(fSpaceIndex))
    name = "RVSpH";
  else if (game.mLimbHoldsTile(fSpaceIndex))
    name = "RVSpL";
  if (large) name += "L";
  fArtName = name;
  fPicture.mReset();
  // The old image is detached before the new one is looked up; when the name isn't found the
  // sprite stays without a picture.
  mSetSprite(nullptr, false);
  if (fPicture.mTakeNamed(name)) mSetSprite(fPicture.mImage(), false);
}

void tSpaceUI::mUpdatePosition(bool reloadArt) {
  tSpaceObj* space = mSpace();
  if (space == nullptr || space->fPos == nullptr) return;
  if (reloadArt) mLoadArt();
  const tTilePos& p = *space->fPos;
  tRVPlayScreen& m = fScreen;
  const int32_t q = m.mQuarterTileWidth();
  // Positions count in half tiles and levels start at 1, so level 1 has no shift. With half width
  // 20, quarter 10, depth step -1, x 4 and z 3 the point is origin + 80 - 20.
  const int32_t x = m.mGetOriginX() + int32_t(float(p.x) * m.mHalfTileWidth()) + q * m.mGetDepthStepX() * (p.z - 1);
  const int32_t y = m.mGetOriginY() + int32_t(float(p.y) * m.mHalfTileHeight()) + q * m.mGetDepthStepY() * (p.z - 1);
  mMoveTo(x, y);
  fHighlight.mSetForSpace(fScreen.mIsLargeScreen() ? "RVSpHiL01" : "RVSpHi01", p.x, p.y, p.z, false);
  fHighlight.mMoveTo(x, y);
}

void tSpaceUI::mSetHighlight() {
  tSpaceObj* space = mSpace();
  if (space == nullptr) return;
  const bool hidden = mIsMatchOrWall();
  if (hidden && mIsShown()) {
    mHide();
    fHighlight.mHide();
  } else if (!hidden && !mIsShown()) {
    mShow();
  }
  const bool pending = space->fState >= 7 && space->fState <= 11;
  if (pending && !hidden && !fHighlight.mIsShown())
    fHighlight.mShow();
  else if (!pending && fHighlight.mIsShown())
    fHighlight.mHide();
}

int32_t tSpaceUI::mGetDrawOrder() {
  const tSpaceObj* space = mSpace();
  if (space == nullptr || space->fPos == nullptr) return -1;
  const tTilePos& p = *space->fPos;
  // One level up lowers the result by 2000, so the level outweighs the place on the board until
  // the weighted x and y sums differ by 1000.
  return 2 * (fScreen.mGetDrawFactorY() * p.y - 1000 * p.z + fScreen.mGetDrawFactorX() * p.x) - 2001;
}

void tSpaceUI::mDraw(const tRect* clip) {
  if (mDrawsNow()) tPlayObj::mDraw(clip);
}

int32_t tSpaceUI::mClick() {
  tPairlockNetworkObj* net = fScreen.mNetwork();
  tSpaceObj* space = mSpace();
  if (net == nullptr || space == nullptr || !net->mAllCaughtUp() || !fScreen.mPersonToMove()) return -1;
  tRVGame& game = fScreen.mGame();
  const auto time = uint32_t(net->mGetNetTime() * 0.001);
  const int32_t p = fScreen.mClickingPlayer();
  // The command goes out only after the local model accepts, and carries the same whole-second
  // time: 12900 ms gives 12 in both.
  if (game.mTrySelectSpace(p, fSpaceIndex, time)) {
    tRVNetLink(*net).mSend(tRVSpaceClickCommand{p, fSpaceIndex, time});
    fScreen.mUpdateMenus(0);
    return 0;
  }
  // The model gives no reason for refusing, so it is worked out here. A missing selection is
  // tested first and wins over a taken space; a linked, empty space was refused for something else
  // and stays silent, without sound or message.
  int32_t code = 7;
  if (game.mGetSelectedTile(p) == nullptr) {
    code = 14;
  } else if (game.mSpaceOfPosition(space->fPos) == space && space->fPos->fTileObj == nullptr) {
    return -1;
  }
  gPlayStage().mPlaySound(kSoundRefused);
  gPlayStage().mQueueNextFrameEvent(tAppEvent{18, code}.mRecord());
  return code;
}

bool tSpaceUI::mHandleEvent(tEvtRecord& event) {
  if (!mIsShown() || !tMouseEvent::mIs(event)) return false;
  const tMouseEvent mouse = tMouseEvent::mFrom(event);
  if (!mDrawsNow() || !mGetBounds().mContains(mouse.fX, mouse.fY)) return false;
  if (event.fType == kEvtLeftDown) {
    mClick();
    return true;
  }
  if (event.fType == kEvtMouseMove && fScreen.mGetOption(tTileGameUIManager::kOptionCursor)) {
    tPairlockCursor* cursors = gCurrentCursor();
    if (cursors == nullptr) return true;
    const int32_t p = fScreen.mClickingPlayer();
    tRVGame& game = fScreen.mGame();
    const bool selection = game.mGetSelectedTile(p) != nullptr;
    tSpaceObj* space = mSpace();
    const bool open = selection && space != nullptr && game.mSpaceOfPosition(space->fPos) == space &&
                      space->fPos->fTileObj == nullptr && gPlayStage().mSceneState().mGetSceneId() != 8;
    tString name = open ? gPlayStage().mSceneState().mArtPrefix() + "C0" : tString("VARC0");
    // The digit is the player's number on a base of 2 when open, else 1: player 0 gets C02 after
    // the scene's prefix or VARC01, player 1 C03 or VARC02.
    name.mAppendChar(char16_t((open ? u'2' : u'1') + p));
    cursors->mSetCursorImage(p, name);
    return true;
  }
  return false;
}
