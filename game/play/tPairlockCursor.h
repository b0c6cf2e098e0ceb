// tPairlockCursor: the player pointers. During play the system pointer is hidden and each of the
// five seats has a pointer sprite (tSCursor), so the local player, the remote players and the
// computer opponents' simulated pointers are drawn alike. The object also switches to the system
// arrow (around dialogs, menus and popups) or the hourglass (around long work) and back; of
// nested calls the first wins and one restore ends them.
//
// Remote pointers arrive in the pointer packet (type 2): each seat's position, in a multi-board
// game in sixteenths of a half tile relative to that seat's board area. The stage makes the one
// object, adds it to its tree and initialises it (mInit), which makes it the current cursor
// object (gCurrentCursor) until it is destroyed. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/gfx/tObjBase.h"
#include "game/play/tSpriteRef.h"

class tSCursor : public tObjBase {
 public:
  // The named cast picture; the same name or the same picture again changes nothing; an unknown
  // name leaves no picture.
  void mSetImage(const tString& name);
  void mSetPosition(int32_t x, int32_t y) {
    if (x != mGetX() || y != mGetY()) mMoveTo(x, y);
  }
  uint32_t mGetPictureId() const { return fPicture.mId(); }
  const tString& mGetPictureName() const { return fName; }

 private:
  tSpriteRef fPicture;
  tString fName;
};

class tPairlockCursor : public tObjBase {
 public:
  static constexpr int32_t kSeats = 5;

  tPairlockCursor() = default;
  ~tPairlockCursor() override;

  // After the object has joined the stage's tree (else it throws "Must init tPairlockCursor AFTER
  // it has been added to the stage-chain!"): the whole stage as bounds, the five cursors hidden in
  // its middle; this becomes the current cursor object.
  void mInit();
  void mInitForStage() { mInit(); }

  void mSetPosition(int32_t seat, int32_t x, int32_t y);
  void mSetCursorImage(int32_t seat, const tString& name);
  void mGetCursorPosition(int16_t& x, int16_t& y, int32_t seat);
  // Shows the seat's cursor when it has a picture.
  void mShow(int32_t seat);
  void mHide(int32_t seat);
  using tObjBase::mHide;  // the object's own, beside the seat's
  void mHideAll();
  void mShowRemembered();
  void mShowWaitCursor();
  void mShowBusyCursor();
  void mRestoreCursor();
  // The pointer packet's event; never consumes.
  bool mHandleEvent(tEvtRecord& event) override;

  // The packet's position of a seat as a stage point: (0xFFFF marks an unknown position).
  void mConvertRemote(int32_t seat, int32_t& x, int32_t& y);

  tSCursor& mCursor(int32_t seat) { return fCursors[size_t(seat)]; }
  bool mIsBusy() const { return fBusy != 0; }

 private:
  static bool mValidSeat(int32_t seat) { return seat >= 0 && seat < kSeats; }
  void mShowSystemPointer(bool hourglass);

  std::array<tSCursor, kSeats> fCursors;
  uint8_t fBusy = 0;
  uint8_t fHiddenByUs = 0;
  std::array<uint8_t, kSeats> fRemembered{};
};

// The current cursor object, null before one is initialised.
tPairlockCursor* gCurrentCursor();
