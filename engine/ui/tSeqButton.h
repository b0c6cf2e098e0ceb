// tSeqButton: the light button of a sequence scene's cells: three state sprites (normal, pressed,
// hover) and the mouse road of a button without a control behind it.
//
// A press inside takes the capture and shows the pressed sprite; a release inside posts a
// control-clicked event (9: point, object id, the button, modifiers) and keeps the capture for
// hovering; moving in and out shows the hover or the normal sprite and posts 19 (entered) or 20
// (left) with the normal sprite id and the button. The sprite references are the base's.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/cast/tBtnBase.h"

class tSeqButton : public tBtnBase {
 public:
  enum eFlag : uint32_t { kStateMask = 0xF, kPressCapture = 16, kHoverCapture = 32 };

  bool mHandleEvent(tEvtRecord& event) override;
  // Hides the button and lets go of its sprites.
  virtual void mReset();

  uint32_t mGetButtonFlags() const { return fFlags; }

 private:
  bool mTakeCapture();
  void mLetGoOfCapture();

  uint32_t fFlags = 0;
};
