// tDialogObj: the container a dialog opens in. It loads the dialog's group from the cast by the
// name its handler gives, owns the handler, and forwards value and enable requests to the named
// controls of the group. tPairlockDialogObj is the game's dialog layer: it asks for idle time, so
// that an open dialog's handler thinks every frame.
//
// The protocol: mOpen (handler, fit) takes the handler in every case: a handler that cannot be
// shown (the object is open already, or the group is missing from the cast) is disposed, and the
// caller keeps a pointer to it only when mOpen answers a group. A missing group is shown to the
// player as a message naming it, and the game goes on. Closing is mClose and then mRemoveHandler,
// both through the stage's deferred deletion at the end of the frame, so a handler may close its
// own dialog from inside its action or event; another dialog may open on the same object at once.
//
// The handler and the group are children of the dialog object: events reach the group's controls
// first and then the handler, which drags the dialog. The object's own bounds (the stage's screen
// rectangle, or the group's when fitted) are for that drag only; it draws nothing of its own.
//
// Names in requests are asset names; a group name that is not empty looks the name up inside the
// sub-group of that name (in the whole group when there is none), and an empty name with a group
// name addresses the sub-group itself. Main thread only.
#pragma once

#include <cstdint>

#include "engine/gfx/tVisObject.h"

class tDialogHandlerBase;

class tDialogObj : public tVisObject {
 public:
  tDialogObj() = default;
  // Deletes the group and the handler with it, unless the trash has them already.
  ~tDialogObj() override;

  // Also the group's bounds, when one is loaded.
  void mSetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // Only the children's rectangles.
  void mCollectRects(tRectList& list) override;
  // The stage's screen rectangle becomes the bounds.
  void mSetStage(tStageBase* stage) override;

  // Virtual operations after those of tVisObject. Value getters answer -1 for a name that is not
  // a radio group (value button); setters then do nothing. The enable pair accepts any object and
  // reports a name it cannot find; mIsEnabled then answers true.
  virtual int32_t mGetRadioValue(const tString& name);
  virtual void mSetRadioValue(const tString& name, int32_t value);
  virtual int32_t mGetButtonValue(const tString& name, const tString& groupName);
  virtual void mSetButtonValue(const tString& name, const tString& groupName, int32_t value);
  virtual bool mIsEnabled(const tString& name, const tString& groupName);
  virtual void mEnable(const tString& name, const tString& groupName, bool enable);

  // The loaded group, or null (the handler then disposed). Fit: the bounds become the group's;
  // otherwise bounds fitted by an earlier open go back to the screen rectangle.
  tVisObject* mOpen(tDialogHandlerBase* handler, bool fit);
  void mClose();
  // Throws when the group is still loaded.
  void mRemoveHandler();
  // To (0, 0) with the stage's screen rectangle as bounds, and not open.
  void mResetBounds();
  // The group's bounds when open with a group, else (0, 0, 0, 0).
  void mFitToGroup();

  bool mIsOpen() const { return fOpen; }
  bool mIsFitted() const { return fFitted; }
  tVisObject* mGetGroup() const { return fGroup; }
  tDialogHandlerBase* mGetHandler() const { return fHandler; }

 private:
  tObjBase* mFindNamed(const tString& name, const tString& groupName);
  bool mHasChild(const tObjBase* object) const;
  void mReportMissingGroup(const tString& name);

  tVisObject* fGroup = nullptr;
  bool fOpen = false;
  bool fFitted = false;
  tDialogHandlerBase* fHandler = nullptr;
};

class tPairlockDialogObj : public tDialogObj {
 public:
  tPairlockDialogObj() { mSetWantsIdle(true); }
};

// The stage's screen rectangle; (0, 0, 0, 0) without a main stage.
tRect gGetStageScreenRect();
