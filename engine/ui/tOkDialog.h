// tOkDialog: the one-button message dialog ("dOkDialog", scope "tOkDialog"): a text and a button
// that closes it. The text is shown as given (literal) or is a string tag whose text is shown.
// Enter and Escape close it as the button does, and count as used; other keys are swallowed.
// The game is paused while it is open (tDialogPause.h). Opened on the game's dialog layer with
// tDialogObj::mOpen, which owns it from then on.
#pragma once

#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogPause.h"

// The text a message dialog shows: the text itself, or the string-table text of the tag it names.
tString gDialogText(const tString& text, bool literal);

class tOkDialog : public tCorvaneDialogHandler {
 public:
  tOkDialog(const tString& text, bool literal) : fText(text), fLiteral(literal) {}

  bool mHandleEvent(tEvtRecord& event) override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dOkDialog"); }
  void mAfterLoad(tVisObject* group) override {
    mCentreOnStage(group);
    fPause.mHold();
  }

  const tValueI<tString>& mGetTextValue() const { return fTextValue; }
  bool mHoldsPause() const { return fPause.mIsHeld(); }

 private:
  static uint32_t mOnExit(tOkDialog* dialog, intptr_t a, intptr_t b);
  void mExit();

  tAction<tOkDialog> fExit;
  tString fText;
  tValueI<tString> fTextValue;
  bool fLiteral;
  tDialogPauseHold fPause;
};
