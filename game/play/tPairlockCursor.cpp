/*
 * Keeps one pointer sprite for each seat, moves the sprites of remote players from mouse packets,
 * and swaps them all for the system pointer during waits. mInit must run once the object is on the
 * stage; it also makes the object the one gCurrentCursor returns. fBusy, fHiddenByUs and
 * fRemembered together carry the seats' visibility across a wait.
 */
#include "engine/foundation/tJ8EngineErr.h"
#include "game/play/tPairlockCursor.h"

#include "engine/shell/tMainStage.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

tPairlockCursor* gCurrent = nullptr;

}  // namespace

tPairlockCursor* gCurrentCursor() { return gCurrent; }

void tSCursor::mSetImage(const tString& name) {
  if (name == fName) return;
  const uint32_t id = gCastIdOf(name);
  // Another name for the picture already held changes nothing. An id of 0 never counts as a match,
  // so it goes on to clear the old picture.
  if (id != 0 && id == fPicture.mId()) return;
  fPicture.mReset();
  mSetSprite(nullptr, false);
  fName = name;
  // If the picture cannot be taken the sprite stays null, and mShow then leaves that seat hidden.
  if (fPicture.mTake(id)) mSetSprite(fPicture.mImage(), false);
}

tPairlockCursor::~tPairlockCursor() {
  // A newer cursor may have taken over in mInit; deleting the old one must not clear its entry.
  if (gCurrent == this) gCurrent = nullptr;
}

void tPairlockCursor::mInit() {
  J8_ASSERT(mGetParent() != nullptr && mGetStage() != nullptr,
            "Must init tPairlockCursor AFTER it has been added to the stage-chain!");
  const tRect screen(0, 0, gPlayStage().mStageWidth(), gPlayStage().mStageHeight());
  mStoreBounds(screen);
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    tSCursor& cursor = fCursors[size_t(seat)];
    // The parent test lets mInit run again without adding the same child twice.
    if (cursor.mGetParent() == nullptr) mAddChild(&cursor);
    cursor.mHide();
    cursor.mMoveTo((screen.fRight - screen.fLeft) / 2, (screen.fBottom - screen.fTop) / 2);
    fRemembered[size_t(seat)] = 0;
  }
  gCurrent = this;
}

void tPairlockCursor::mSetPosition(int32_t seat, int32_t x, int32_t y) {
  if (mValidSeat(seat)) fCursors[size_t(seat)].mSetPosition(x, y);
}

void tPairlockCursor::mSetCursorImage(int32_t seat, const tString& name) {
  if (mValidSeat(seat)) fCursors[size_t(seat)].mSetImage(name);
}

void tPairlockCursor::mGetCursorPosition(int16_t& x, int16_t& y, int32_t seat) {
  // For a seat out of range x and y keep the caller's values.
  if (!mValidSeat(seat)) return;
  x = int16_t(fCursors[size_t(seat)].mGetX());
  y = int16_t(fCursors[size_t(seat)].mGetY());
}

void tPairlockCursor::mShow(int32_t seat) {
  if (mValidSeat(seat) && fCursors[size_t(seat)].mGetSprite() != nullptr) fCursors[size_t(seat)].mShow();
}

void tPairlockCursor::mHide(int32_t seat) {
  if (mValidSeat(seat)) fCursors[size_t(seat)].mHide();
}

void tPairlockCursor::mHideAll() {
  // During a wait the sprites are already hidden; recording them again would lose which ones to
  // bring back.
  if (fBusy != 0) return;
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    fRemembered[size_t(seat)] = fCursors[size_t(seat)].mIsShown() ? 1 : 0;
    fCursors[size_t(seat)].mHide();
  }
}

void tPairlockCursor::mShowRemembered() {
  if (fBusy != 0) return;
  for (int32_t seat = 0; seat < kSeats; ++seat)
    if (fRemembered[size_t(seat)] != 0) mShow(seat);
}

void tPairlockCursor::mShowSystemPointer(bool hourglass) {
  // Waits do not nest: a second request changes nothing, not even arrow to hourglass, and one
  // mRestoreCursor ends the wait.
  if (fBusy != 0) return;
  // Must come before fBusy is set, since mHideAll does nothing while it is.
  mHideAll();
  if (hourglass)
    gPlayStage().mShowSystemHourglass();
  else
    gPlayStage().mShowSystemArrow();
  fBusy = 1;
  fHiddenByUs = 1;
  gPlayStage().mRedraw();
}

void tPairlockCursor::mShowWaitCursor() { mShowSystemPointer(false); }

void tPairlockCursor::mShowBusyCursor() { mShowSystemPointer(true); }

void tPairlockCursor::mRestoreCursor() {
  gPlayStage().mHideSystemPointer();
  if (fHiddenByUs == 0) return;
  // Cleared first, because mShowRemembered returns at once while fBusy is set.
  fBusy = 0;
  mShowRemembered();
  fHiddenByUs = 0;
}

void tPairlockCursor::mConvertRemote(int32_t seat, int32_t& x, int32_t& y) {
  tPlayStage& stage = gPlayStage();
  tPlayManager* current = stage.mCurrentPlayManager();
  tPairlockNetworkObj* net = stage.mNetwork();
  if (net != nullptr && net->mIsStarting() && current != nullptr && current->mGetBoard() != nullptr &&
      current->mGetBoard()->mGetGameType() == kGameDuvizevozir && current->mIsLargeScreen()) {
    x = int32_t(double(x) * 1.5);
    y = int32_t(double(y) * 1.5);
  }
  tTileGameUIManager* own = nullptr;
  if (current != nullptr) {
    const int32_t kind = current->mGetPlayerKind();
    if (kind >= tTileGameUIManager::kLeftHalf && kind <= tTileGameUIManager::kSmallBottomRight)
      own = stage.mBoardManager(seat);
  } else {
    own = stage.mRavelstoneManager();
  }
  if (own == nullptr) return;
  // Sixteenths of a half tile, in the 16-bit arithmetic the packets were made for.
  const auto product = [](int32_t half, int32_t value) {
    // With a half tile of 20 and a value of 40 the product is 800, and 800 / 16 = 50 pixels from
    // the area's edge. The product is cut to 16 signed bits before the shift, so 32 times 1024
    // wraps to -32768 and gives -2048.
    return int32_t(int16_t(int16_t(half) * int16_t(value))) >> 4;
  };
  x = own->mAreaLeft() + product(int32_t(own->mHalfTileWidth()), x);
  y = own->mAreaTop() + product(int32_t(own->mHalfTileHeight()), y);
}

bool tPairlockCursor::mHandleEvent(tEvtRecord& event) {
  tPlayStage& stage = gPlayStage();
  if (stage.mCurrentPlayManager() == nullptr && stage.mRavelstoneManager() == nullptr) return false;
  tPairlockNetworkObj* net = stage.mNetwork();
  if (net == nullptr) return false;
  const auto* packet = net->mGetPacket<tPairlockMousePacket>(event);
  if (packet == nullptr) return false;
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    // 0xFFFF in x means the packet has no position for this seat, and y is then not read.
    int32_t x = packet->mGetX(seat);
    // A machine moves only the pointers of the seats it plays.
    if (x == 0xFFFF || net->mIsLocalPlayer(seat) || !net->mSenderPlaysSeat(event, seat)) continue;
    int32_t y = packet->mGetY(seat);
    mConvertRemote(seat, x, y);
    fCursors[size_t(seat)].mSetPosition(x, y);
  }
  // The packet is not claimed even when pointers moved, so other handlers can still read it.
  return false;
}
