/*
 * Shows a message and closes on the button, Enter or Escape, all through mExit. Attaching
 * publishes the text and the exit action under the class's scope name, where the dialog's controls
 * can find them. Closing releases the pause, closes the dialog and removes the handler before
 * mAfterClose decides what follows.
 */
#include "engine/ui/tOkDialog.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/text/tStringTags.h"
#include "engine/ui/tDialogObj.h"

tString gDialogText(const tString& text, bool literal) { return literal ? text : gTextForStringId(gGetStringId(text)); }

void tOkDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fExit.mSet(&tOkDialog::mOnExit, this);
  mPublishScope(mScopeName());
  mPublish(fTextValue, "mText");
  mPublish(fExit, "mExit");
  fTextValue.mSet(gDialogText(fText, fLiteral));
}

bool tOkDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType != kEvtKey) return false;
  const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
  if (key == kKeyEnter || key == kKeyEscape) mExit();
  return true;
}

uint32_t tOkDialog::mOnExit(tOkDialog* dialog, intptr_t, intptr_t) {
  dialog->mExit();
  return 0;
}

void tOkDialog::mExit() {
  tDialogObj* dialog = mGetDialog();
  // An exit that comes after the dialog is gone or has another handler does nothing, so
  // mAfterClose is not run for it.
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  fPause.mRelease();
  dialog->mClose();
  dialog->mRemoveHandler();
  mAfterClose();
}

namespace {

tFatalOkDialog::tBackToTitle gBackToTitle = nullptr;

}  // namespace

void tFatalOkDialog::gSetBackToTitle(tBackToTitle road) { gBackToTitle = road; }

void tFatalOkDialog::mAfterClose() {
  if (fBackToTitle && gBackToTitle != nullptr) {
    gBackToTitle();
    return;
  }
  gGetEvtMgr().mRequestQuit(0, false);
}
