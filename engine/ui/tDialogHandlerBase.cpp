/*
 * Forwards requests to the attached dialog object and turns mouse events into dragging it. Without
 * a dialog, getters answer -1, setters do nothing and mIsEnabled answers true. A drag lives in
 * fDragging and the last mouse position, from a left press on the dialog to the next left release
 * that arrives here.
 */
#include "engine/ui/tDialogHandlerBase.h"

#include "engine/ui/tDialogObj.h"
#include "engine/ui/tJ8DialogManager.h"

int32_t tDialogHandlerBase::mGetRadioValue(const tString& name) {
  return fDialog != nullptr ? fDialog->mGetRadioValue(name) : -1;
}

void tDialogHandlerBase::mSetRadioValue(const tString& name, int32_t value) {
  if (fDialog != nullptr) fDialog->mSetRadioValue(name, value);
}

int32_t tDialogHandlerBase::mGetButtonValue(const tString& name, const tString& groupName) {
  return fDialog != nullptr ? fDialog->mGetButtonValue(name, groupName) : -1;
}

void tDialogHandlerBase::mSetButtonValue(const tString& name, const tString& groupName, int32_t value) {
  if (fDialog != nullptr) fDialog->mSetButtonValue(name, groupName, value);
}

bool tDialogHandlerBase::mIsEnabled(const tString& name, const tString& groupName) {
  return fDialog == nullptr || fDialog->mIsEnabled(name, groupName);
}

void tDialogHandlerBase::mEnable(const tString& name, const tString& groupName, bool enable) {
  if (fDialog != nullptr) fDialog->mEnable(name, groupName, enable);
}

tObjBase* tDialogHandlerBase::mFindPart(const tString& name) {
  // The handler's own subtree wins when both hold an object of that name.
  if (tObjBase* own = mFindChildByName(name)) return own;
  return fDialog != nullptr ? fDialog->mFindChildByName(name) : nullptr;
}

const tString& tDialogHandlerBase::mNameGroup(const char* name) {
  // Stored in a field because the answer is a reference, which must outlive this call.
  fGroupName = tString(name);
  return fGroupName;
}

bool tDialogHandlerBase::mPublishScope(const char* className) {
  tJ8DialogManager* manager = gGetDialogManager();
  if (manager == nullptr) return false;
  gRegisterConnectable(manager, tString(className));
  return true;
}

void tDialogHandlerBase::mPublish(tNotifier& member, const char* name) {
  if (tJ8DialogManager* manager = gGetDialogManager()) manager->mAddMember(&member, tString(name));
}

void tDialogHandlerBase::mCentreOnStage(tVisObject* group) {
  if (fDialog == nullptr) return;
  const tRect screen = gGetStageScreenRect();
  // On an 800 by 600 screen the move is (80, 60); at 640 by 480 it is (0, 0).
  fDialog->mMoveBy((screen.mWidth() - kLayoutWidth) / 2, (screen.mHeight() - kLayoutHeight) / 2);
  if (group != nullptr) fDialog->mSetBoundsFromRect(group->mGetBounds());
}

bool tDialogHandlerBase::mCloseAndRelease() {
  if (fDialog == nullptr || fDialog->mGetHandler() != this) return false;
  tDialogObj* dialog = fDialog;
  // The group must go first: mRemoveHandler asserts that none is loaded. Both deletions are
  // deferred, so this handler may still return to its caller.
  dialog->mClose();
  dialog->mRemoveHandler();
  return true;
}

bool tCorvaneDialogHandler::mHandleEvent(tEvtRecord& event) {
  tDialogObj* dialog = mGetDialog();
  // Fits once only, and the request stays pending until a dialog is attached.
  if (fFitPending != 0 && dialog != nullptr) {
    dialog->mFitToGroup();
    fFitPending = 0;
  }
  if (tDialogHandlerBase::mHandleEvent(event)) return true;
  if (!tMouseEvent::mIs(event)) return false;
  const tMouseEvent mouse = tMouseEvent::mFrom(event);
  const int32_t x = mouse.fX, y = mouse.fY;
  const bool hit = dialog != nullptr && dialog->mHitTest(x, y);
  tObjBase* parent = mGetParent();
  switch (event.fType) {
    case kEvtLeftDown:
      // No drag starts unless the parent grants the capture, but the press counts as used either
      // way.
      if (hit && parent != nullptr && parent->mCapture(this)) {
        fDragging = true;
        fLastX = x;
        fLastY = y;
      }
      return true;
    case kEvtRightDown: return true;
    case kEvtLeftUp:
      fDragging = false;
      if (parent != nullptr) parent->mReleaseCapture(this);
      return true;
    case kEvtMouseMove:
      if (fDragging && dialog != nullptr) {
        // Moves by the step since the last event: from x = 100 to x = 107 the dialog goes 7 to the
        // right.
        dialog->mMoveBy(x - fLastX, y - fLastY);
        fLastX = x;
        fLastY = y;
      }
      return true;
    default: return false;
  }
}
