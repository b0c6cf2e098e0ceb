/*
 * Runs the help dialog from load to exit: the page is opened once the group is loaded, and the
 * button and the keys both end in mExit, which undoes the view, the pause and the dialog in turn.
 */
#include "engine/ui/tBrowserDialog.h"

#include "engine/ui/tBrowser.h"
#include "engine/ui/tDialogObj.h"

void tBrowserDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fExit.mSet(&tBrowserDialog::mOnExit, this);
  mPublishScope("tBrowserDialog");
  mPublish(fExit, "mExit");
}

void tBrowserDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  fView = tBrowser::gDoAnchor(fPage, tString(kViewName), nullptr);
  fPause.mHold();
}

bool tBrowserDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType != kEvtKey) return false;
  const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
  if (key == kKeyEnter || key == kKeyEscape) mExit();
  return true;
}

uint32_t tBrowserDialog::mOnExit(tBrowserDialog* dialog, intptr_t, intptr_t) {
  dialog->mExit();
  return 0;
}

void tBrowserDialog::mExit() {
  tDialogObj* dialog = mGetDialog();
  // Makes a repeated exit harmless once another handler, or none, is in place.
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  gDisposeObject(fView);
  fView = nullptr;
  fPause.mRelease();
  dialog->mClose();
  // Kept last: the dialog owns this handler, so no member may be used afterwards.
  dialog->mRemoveHandler();
}
