/*
 * Wires the buttons of both confirmations to static handlers that call mCancel, mContinue and
 * mSave. The actions are published under the scope that the virtual mScope names, so the derived
 * dialog reuses the base's two and adds its own. Cancel and go on close the dialog, while save
 * leaves it open.
 */
#include "game/play/tLayoutConfirmDialogs.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/ui/tDialogObj.h"
#include "game/play/tPlayManager.h"

void tLayoutConfirmDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  mPublishScope(mScope());
  fCancel.mSet(&tLayoutConfirmDialog::mOnCancel, this);
  fContinue.mSet(&tLayoutConfirmDialog::mOnContinue, this);
  mPublish(fCancel, "mCancelLayout");
  mPublish(fContinue, "mContinueLayout");
}

void tLayoutConfirmDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  if (tDialogObj* dialog = mGetDialog()) dialog->mMoveBy(0, -100);
}

bool tLayoutConfirmDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  // Only the low byte of the key is compared, so bits set above it do not stop Esc.
  if (event.fType == kEvtKey && (tKeyEvent::mFrom(event).fKey & 0xFF) == kKeyEscape) {
    mCancel();
    return true;
  }
  return false;
}

void tLayoutConfirmDialog::mClose() { mCloseAndRelease(); }

void tLayoutConfirmDialog::mCancel() { mClose(); }

void tLayoutConfirmDialog::mContinue() {
  // Copied first because mClose gives the dialog up: no member may be read after it.
  tPlayManager* manager = fManager;
  const uint32_t pending = fPending;
  mClose();
  if (manager != nullptr) manager->mRunEditorAction(pending);
}

uint32_t tLayoutConfirmDialog::mOnCancel(tLayoutConfirmDialog* dialog, intptr_t, intptr_t) {
  dialog->mCancel();
  return 0;
}

uint32_t tLayoutConfirmDialog::mOnContinue(tLayoutConfirmDialog* dialog, intptr_t, intptr_t) {
  dialog->mContinue();
  return 0;
}

void tLayoutSaveConfirmDialog::mAttach(tDialogObj* dialog) {
  tLayoutConfirmDialog::mAttach(dialog);
  fSave.mSet(&tLayoutSaveConfirmDialog::mOnSave, this);
  mPublish(fSave, "mSaveLayout");
}

void tLayoutSaveConfirmDialog::mSave() {
  // A layout that is not playable is left unsaved, without a message from here.
  if (fManager != nullptr && fManager->mGetBoard2().mGetLayout().mIsPlayable()) fManager->mSaveLayout();
}

uint32_t tLayoutSaveConfirmDialog::mOnSave(tLayoutSaveConfirmDialog* dialog, intptr_t, intptr_t) {
  dialog->mSave();
  return 0;
}
