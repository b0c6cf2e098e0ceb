// tControl: a visual object that reacts to the mouse, runs the handlers of its own script and
// can be bound by name to an action or a value; tDragObject: a control the mouse drags.
//
// The mouse road: a disabled or hidden control takes nothing (nor do its children). Moving over
// a control makes it the stage's hover control (mEnter, handler 9); leaving clears the hover
// (mRefresh, the leave step, handler 10). A left press inside takes the mouse capture through
// the parent chain (mPress, handler 6); the release gives the capture back (mRelease, handler 7)
// and, when it comes up inside, posts one control-clicked event (type 9: x, y, object id, this
// control as sender, the modifiers). That event comes back through the queue to the control,
// which turns it into mOnTargetedEvent (the click), and goes on to whoever else listens. A click
// counts only when the button goes down and comes up inside the same control. Hiding or
// disabling a control in the middle of a press gives the capture back. Main thread only.
#pragma once

#include <cstdint>

#include "engine/script/tMachine.h"
#include "engine/ui/tVisStateObject.h"

class tControl : public tVisStateObject {
 public:
  enum eControlFlag : uint32_t { kTracking = 2, kInside = 4 };
  enum eHandler : int32_t {
    kHandlerStart = 0,
    kHandlerActivated = 2,
    kHandlerPressed = 6,
    kHandlerReleased = 7,
    kHandlerEntered = 9,
    kHandlerRefreshed = 10,
    kHandlerFocusGained = 11,
    kHandlerFocusLost = 12,
  };

  tControl();
  // Forgets the stage's hover when it is this control.
  ~tControl() override;

  bool mIsActive() override { return !mIsDisabled() && mIsShown(); }
  void mOnFocusGained() override { mRunScript(kHandlerFocusGained, 0); }
  void mOnFocusLost() override { mRunScript(kHandlerFocusLost, 0); }
  void mSetDisabled(bool disabled) override;
  void mHide() override;
  bool mHasValue() override { return true; }
  int32_t mGetValue() override { return fValue; }
  void mSetValue(int32_t value) override { fValue = value; }
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mSetStage(tStageBase* stage) override;
  void mInitFromAsset(const tAsset& asset) override;
  void mRunScript(int32_t handler, uint32_t argument) override;
  // The leave step: not inside, neither hilited nor pressed; handler 10.
  void mRefresh() override;
  void mStart() override { mRunScript(kHandlerStart, 0); }

  // Virtual operations after those of tVisStateObject.
  virtual bool mIsTracking() const { return (fControlFlags & kTracking) != 0; }
  // The control's own click, back through the event queue.
  virtual void mOnTargetedEvent(int32_t x, int32_t y);
  virtual void mPress(int32_t x, int32_t y);
  virtual void mRelease(int32_t x, int32_t y);
  virtual void mDragTo(int32_t x, int32_t y);
  virtual void mEnter();

  // Gives the mouse capture back when tracking.
  void mReleaseCapture();
  using tVisStateObject::mReleaseCapture;
  bool mIsInside() const { return (fControlFlags & kInside) != 0; }
  tMachine& mGetMachine() { return fMachine; }

 protected:
  void mStoreValue(int32_t value) { fValue = value; }
  void mSetControlFlag(uint32_t flag, bool on) {
    fControlFlags = on ? (fControlFlags | flag) : (fControlFlags & ~flag);
  }
  // The state change of a step, the look brought in line, then the handler.
  void mStep(uint32_t stateBits, bool on, int32_t handler);
  // Posts this control's click (event 9) to come back through the queue.
  void mPostClick(int32_t x, int32_t y, intptr_t modifiers);
  // Enters or leaves the stage's hover as the pointer comes inside or goes out.
  void mTrackHover(bool inside);

 private:
  int32_t fValue = 0;
  tMachine fMachine;
  uint32_t fControlFlags = 0;
};

class tDragObject : public tControl {
 public:
  enum eDragState : int32_t { kDragStarts = 0, kDragMoved = 1, kDragEnds = 2 };

  void mPress(int32_t x, int32_t y) override;
  void mDragTo(int32_t x, int32_t y) override;
  void mRelease(int32_t x, int32_t y) override;

  // The rectangle the object's position stays in: by default the bounds of the next sibling, the
  // object right behind it (a slider's track behind its thumb); the position itself without one.
  virtual tRect mGetDragBounds();
  virtual void mOnDragState(int32_t state) { (void)state; }

 private:
  int16_t fOriginX = 0, fOriginY = 0;
  int16_t fPressX = 0, fPressY = 0;
};
