// The layout editor's confirmations, asked before a command would lose a layout that was not
// saved: tLayoutSaveConfirmDialog (save, cancel, go on) while the layout could be saved, and
// tLayoutConfirmDialog (cancel, go on) while it cannot. Go on runs the pending command (0 open,
// 1 play the layout, 2 return to the game, 3 clear); Esc cancels; other keys do nothing. They
// stand 100 pixels above the centre and do not pause the game. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/ui/tDialogHandlerBase.h"

class tPlayManager;

class tLayoutConfirmDialog : public tCorvaneDialogHandler {
 public:
  tLayoutConfirmDialog(tPlayManager& manager, uint32_t pending) : fManager(&manager), fPending(pending) {}

  bool mHandleEvent(tEvtRecord& event) override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dLayoutConfirm"); }
  void mAfterLoad(tVisObject* group) override;

  uint32_t mGetPending() const { return fPending; }
  void mCancel();
  void mContinue();

 protected:
  // The scope the buttons bind in.
  virtual const char* mScope() const { return "tLayoutConfirmDialog"; }
  void mClose();

  tPlayManager* fManager;

 private:
  static uint32_t mOnCancel(tLayoutConfirmDialog* dialog, intptr_t, intptr_t);
  static uint32_t mOnContinue(tLayoutConfirmDialog* dialog, intptr_t, intptr_t);

  tAction<tLayoutConfirmDialog> fCancel, fContinue;
  uint32_t fPending;
};

class tLayoutSaveConfirmDialog : public tLayoutConfirmDialog {
 public:
  using tLayoutConfirmDialog::tLayoutConfirmDialog;

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dLayoutSaveConfirm"); }
  // Saves when the layout can be saved; the dialog stays for cancel or go on.
  void mSave();

 protected:
  const char* mScope() const override { return "tLayoutSaveConfirmDialog"; }

 private:
  static uint32_t mOnSave(tLayoutSaveConfirmDialog* dialog, intptr_t, intptr_t);

  tAction<tLayoutSaveConfirmDialog> fSave;
};
