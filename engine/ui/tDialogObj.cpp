/*
 * Opens a dialog by attaching its handler, creating the named group from the cast and letting the
 * handler set it up; closing disposes the group first and the handler second. fOpen guards against
 * a second dialog, while fFitted remembers across dialogs that the bounds were fitted. Requests by
 * name go through mFindNamed, which sees only the loaded group.
 */
#include "engine/ui/tDialogObj.h"

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFormatStr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tValueBtn.h"
#include "engine/ui/tVisGroup.h"

tRect gGetStageScreenRect() {
  const tMainStage* stage = gGetMainStage();
  return stage != nullptr ? stage->mGetScreenRect() : tRect();
}

tDialogObj::~tDialogObj() {
  // Deleted by the trash, the children went first. Deleted directly (the stage's shut-down), the
  // dialog object takes its group and handler with it: they cannot wait for a trash that may be
  // emptied only after the cast is gone.
  for (tObjBase* child : {static_cast<tObjBase*>(fGroup), static_cast<tObjBase*>(fHandler)}) {
    // The pointer is compared with the children before it is followed, so one that has already
    // been deleted is never read. A disposed child is left to the trash.
    if (!mHasChild(child) || child->mIsDisposed()) continue;
    // Taken out of the child list before deletion, so that the list keeps no pointer to it.
    mRemoveChild(child, false);
    gDeleteChildrenRecursive(child);
    delete child;
  }
}

bool tDialogObj::mHasChild(const tObjBase* object) const {
  if (object == nullptr) return false;
  for (const tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext())
    if (child == object) return true;
  return false;
}

void tDialogObj::mSetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (fGroup != nullptr) fGroup->mSetBounds(left, top, right, bottom);
  tVisObject::mSetBounds(left, top, right, bottom);
}

void tDialogObj::mCollectRects(tRectList& list) {
  if (!mIsShown()) return;
  for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext()) child->mCollectRects(list);
}

void tDialogObj::mSetStage(tStageBase* stage) {
  if (fGroup != nullptr) fGroup->mSetStage(stage);
  tVisObject::mSetStage(stage);
  if (stage == nullptr) return;
  // Without a main stage the rectangle is empty, and the present bounds are kept.
  if (const tRect screen = gGetStageScreenRect(); !screen.mIsEmpty()) mSetBoundsFromRect(screen);
}

tVisObject* tDialogObj::mOpen(tDialogHandlerBase* handler, bool fit) {
  if (handler == nullptr) return nullptr;
  if (fOpen) {
    // The caller gave the handler away; one that cannot be shown goes at the end of the frame.
    gDebugReport("a dialog is open already: %s is not shown\n", handler->mGetGroupName().mToUTF8().c_str());
    handler->mDispose();
    return nullptr;
  }
  // A handler can remain here when the last dialog was closed with mClose alone.
  if (fHandler != nullptr) {
    fHandler->mDispose();
    fHandler = nullptr;
  }
  const tString name = handler->mGetGroupName();
  const uint32_t id = gFindAssetId(name);
  fHandler = handler;
  mAddChild(handler);
  // Attaching comes before the group is created, because the group's controls bind to the
  // handler's published members as they are made.
  handler->mAttach(this);

  tMainStage* stage = gGetMainStage();
  // An id of 0 counts as not found, so nothing is created and the missing-group path below runs.
  tObjBase* made = stage != nullptr && id != 0 ? stage->mCreateObject(int32_t(id), this, 0, 0, mGetZKey()) : nullptr;
  auto* group = dynamic_cast<tVisObject*>(made);
  if (group == nullptr) {
    // The object made may exist without being a tVisObject; it cannot serve as a group and is
    // disposed.
    gDisposeObject(made);
    mReportMissingGroup(name);
    mRemoveHandler();
    return nullptr;
  }
  fGroup = group;
  group->mStart();
  handler->mAfterLoad(group);
  // Must be set before the fit below: mFitToGroup empties the bounds of an object that is not
  // open.
  fOpen = true;
  if (fit) {
    mFitToGroup();
    fFitted = true;
  } else if (fFitted) {
    // Only an earlier fitted dialog makes this necessary; otherwise the bounds stay as they are.
    mSetBoundsFromRect(gGetStageScreenRect());
    fFitted = false;
  }
  return group;
}

void tDialogObj::mReportMissingGroup(const tString& name) {
  gDebugReport("I couldn't load the dialog '%s'!\n", name.mToUTF8().c_str());
  tString text;
  try {
    tFormatStr format;
    format.mAddText("dialog", name);
    text = format.mFormat(gTextForTag("tDialogMissing"));
  } catch (const tDataError&) {  // a malformed text (tFormatError)
    // A failure in the text itself must not hide the message, so a fixed English sentence stands
    // in for it.
    text = tString("The dialog ") + name + " is missing from the game's data.";
  } catch (const tJ8EngineErr&) {
    text = tString("The dialog ") + name + " is missing from the game's data.";
  }
  gShowMessageBoxStrings(gTextForTag("tJ8Error_Error"), text, 0);
}

void tDialogObj::mClose() {
  // Disposal is deferred, so the pointer is cleared at once; a new dialog can then open before the
  // old group is deleted.
  if (fGroup != nullptr) fGroup->mDispose();
  fGroup = nullptr;
  fOpen = false;
}

void tDialogObj::mRemoveHandler() {
  J8_ASSERT(fGroup == nullptr, "Hey!  Don't remove your handler before closing the dialog!");
  if (fHandler != nullptr) fHandler->mDispose();
  fHandler = nullptr;
  fOpen = false;
  // With no group left this sets the bounds to (0, 0, 0, 0). fFitted stays true, so the next open
  // without a fit restores the screen rectangle.
  if (fFitted) mFitToGroup();
}

void tDialogObj::mResetBounds() {
  mMoveTo(0, 0);
  mSetBoundsFromRect(gGetStageScreenRect());
  fOpen = false;
}

void tDialogObj::mFitToGroup() {
  if (fOpen && fGroup != nullptr)
    mSetBoundsFromRect(fGroup->mGetBounds());
  else
    mSetBounds(0, 0, 0, 0);
}

// With name "ok" and group "page", "ok" is searched for inside "page", or in the whole group when
// "page" is missing. An empty name answers "page" itself, or null when it is missing; two empty
// names answer null.
tObjBase* tDialogObj::mFindNamed(const tString& name, const tString& groupName) {
  if (fGroup == nullptr) return nullptr;
  tObjBase* scope = fGroup;
  if (!groupName.mIsEmpty()) {
    tObjBase* sub = fGroup->mFindChildByName(groupName);
    if (name.mIsEmpty()) return sub;
    if (sub != nullptr) scope = sub;
  }
  return name.mIsEmpty() ? nullptr : scope->mFindChildByName(name);
}

int32_t tDialogObj::mGetRadioValue(const tString& name) {
  // The cast turns both a missing object and one of another type into null, so both answer -1.
  auto* radio = dynamic_cast<tRadioGroup*>(mFindNamed(name, tString()));
  return radio != nullptr ? radio->mGetValue() : -1;
}

void tDialogObj::mSetRadioValue(const tString& name, int32_t value) {
  if (auto* radio = dynamic_cast<tRadioGroup*>(mFindNamed(name, tString()))) radio->mSetValue(value);
}

int32_t tDialogObj::mGetButtonValue(const tString& name, const tString& groupName) {
  auto* button = dynamic_cast<tValueBtn*>(mFindNamed(name, groupName));
  return button != nullptr ? button->mGetValue() : -1;
}

void tDialogObj::mSetButtonValue(const tString& name, const tString& groupName, int32_t value) {
  if (auto* button = dynamic_cast<tValueBtn*>(mFindNamed(name, groupName))) button->mSetValue(value);
}

bool tDialogObj::mIsEnabled(const tString& name, const tString& groupName) {
  if (tObjBase* object = mFindNamed(name, groupName)) return !object->mIsDisabled();
  gDebugReport("Unable to find object named %s to enable.\n", name.mToUTF8().c_str());
  return true;
}

void tDialogObj::mEnable(const tString& name, const tString& groupName, bool enable) {
  if (tObjBase* object = mFindNamed(name, groupName)) {
    // The object keeps a disabled state, so the request is inverted.
    object->mSetDisabled(!enable);
    return;
  }
  gDebugReport("Unable to find object named %s to enable.\n", name.mToUTF8().c_str());
}
