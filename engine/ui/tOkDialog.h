// tOkDialog: the one-button message dialog ("dOkDialog", scope "tOkDialog"): a text and a button
// that closes it; tLargeOkDialog is the same on a larger panel ("dLargeOkDialog", scope
// "tLargeOkDialog"), for messages of several lines. The text is shown as given (literal) or is a string tag whose text
// is shown. Enter and Escape close it as the button does, and count as used; other keys are swallowed. The game is
// paused while it is open (tDialogPause.h). Opened on the game's dialog layer with tDialogObj::mOpen, which owns it
// from then on.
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
    if (mPausesGame()) fPause.mHold();
  }

  const tValueI<tString>& mGetTextValue() const { return fTextValue; }
  bool mHoldsPause() const { return fPause.mIsHeld(); }

 protected:
  // Whether the game stands still while the dialog is up; what closing it leads to.
  virtual bool mPausesGame() { return true; }
  virtual const char* mScopeName() const { return "tOkDialog"; }
  virtual void mAfterClose() {}

 private:
  static uint32_t mOnExit(tOkDialog* dialog, intptr_t a, intptr_t b);
  void mExit();

  tAction<tOkDialog> fExit;
  tString fText;
  tValueI<tString> fTextValue;
  bool fLiteral;
  tDialogPauseHold fPause;
};

class tLargeOkDialog : public tOkDialog {
 public:
  tLargeOkDialog(const tString& text, bool literal) : tOkDialog(text, literal) {}
  const tString& mGetGroupName() override { return mNameGroup("dLargeOkDialog"); }

 protected:
  const char* mScopeName() const override { return "tLargeOkDialog"; }
};

// tFatalOkDialog: the message of a failure the game cannot go on from (the network's), on the
// same dialog: it does not pause the game, and its button (or Enter, or Escape) either takes the
// player back to the title screen (the return flag; through the hook the game installs) or ends
// the program without asking.
class tFatalOkDialog : public tOkDialog {
 public:
  using tBackToTitle = void (*)();
  tFatalOkDialog(const tString& text, bool literal, bool backToTitle)
      : tOkDialog(text, literal), fBackToTitle(backToTitle) {}

  bool mGoesBackToTitle() const { return fBackToTitle; }
  // The game's road back to the title screen; without one the program ends instead.
  static void gSetBackToTitle(tBackToTitle road);

 protected:
  bool mPausesGame() override { return false; }
  void mAfterClose() override;

 private:
  bool fBackToTitle;
};
