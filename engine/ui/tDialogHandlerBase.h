// The code half of a dialog: tDialogHandlerBase names the dialog's group, publishes its actions
// and values in the dialog manager under its class name, sets the group up once it is loaded, and
// forwards value and enable requests to its dialog object. tCorvaneDialogHandler, the base of
// every dialog of the game, also drags the dialog with the mouse.
//
// Binding (a handler's mAttach, after the base's): register the scope (mPublishScope with the
// class name), publish each member (mPublish), then set the values' first contents. The group's
// controls bind to "Scope.member" as they are made. Setting up (mAfterLoad): the art is laid out
// for a 640 by 480 screen, and mCentreOnStage moves the dialog by half the difference to the
// stage's screen and takes the group's bounds.
//
// Dragging: while a dialog is open its handler takes every left press (a press on the dialog
// starts a drag), every right press, every left release and every mouse move that no control took
// first; a drag moves the dialog object with the handler and the group. The first event it sees
// fits the dialog object to its group. Keys are left to the game's dialogs: Enter and Escape close
// a dialog or run its default action, and the key that does so counts as used. Main thread only.
#pragma once

#include <cstdint>

#include "engine/gfx/tVisObject.h"

class tDialogObj;
class tNotifier;

class tDialogHandlerBase : public tVisObject {
 public:
  // The screen the dialogs' art is laid out for.
  static constexpr int32_t kLayoutWidth = 640;
  static constexpr int32_t kLayoutHeight = 480;

  // Virtual operations after those of tVisObject.
  virtual void mAttach(tDialogObj* dialog) { fDialog = dialog; }
  virtual const tString& mGetGroupName() = 0;
  virtual void mAfterLoad(tVisObject* group) { (void)group; }
  virtual int32_t mGetRadioValue(const tString& name);
  virtual void mSetRadioValue(const tString& name, int32_t value);
  virtual int32_t mGetButtonValue(const tString& name, const tString& groupName);
  virtual void mSetButtonValue(const tString& name, const tString& groupName, int32_t value);
  virtual bool mIsEnabled(const tString& name, const tString& groupName);
  virtual void mEnable(const tString& name, const tString& groupName, bool enable);

  // The object of that asset name in the handler's own subtree, else in the dialog object's
  // (which holds the group); null when none.
  tObjBase* mFindPart(const tString& name);
  tDialogObj* mGetDialog() const { return fDialog; }

 protected:
  // The group's name kept in the handler, for mGetGroupName to answer.
  const tString& mNameGroup(const char* name);
  // The dialog manager under the handler's class name; false without a dialog manager.
  bool mPublishScope(const char* className);
  // A member of the scope, by name.
  void mPublish(tNotifier& member, const char* name);
  // Moves the dialog by half the difference between the stage's screen and 640 by 480, and
  // gives the dialog object the group's bounds.
  void mCentreOnStage(tVisObject* group);
  // Closes the dialog this handler runs and lets the handler go (disposed at the frame's end);
  // false when the dialog runs another handler.
  bool mCloseAndRelease();

 private:
  tDialogObj* fDialog = nullptr;
  tString fGroupName;
};

class tCorvaneDialogHandler : public tDialogHandlerBase {
 public:
  bool mHandleEvent(tEvtRecord& event) override;

  bool mIsDragging() const { return fDragging; }

 private:
  bool fDragging = false;
  int32_t fLastX = 0;
  int32_t fLastY = 0;
  uint32_t fFitPending = 1;
};
