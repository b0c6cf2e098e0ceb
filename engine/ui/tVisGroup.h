// The toolkit's groups: tVisGroup, a visual object whose children are made from the cells of its
// group asset, which runs its own script and sizes itself to its children; and tRadioGroup, a
// group of mutually exclusive value buttons bound by name to an integer value.
//
// Building (mInitFromAsset) makes one object a cell, each in front of the earlier ones, takes the
// union of their bounds and starts them; the group's own start (handler 0) is left to whoever
// built it (a dialog, the stage, a scene change). A cell that names the group itself or a group
// that contains it is reported and skipped, and one build makes at most kMaxBuiltObjects objects
// (groups inside groups included), so a damaged cast can neither recurse for ever nor multiply
// its groups without end.
//
// A radio group's value is the 1-based place of the selected member counted from the back of its
// child list (the first cell of the asset is 1); 0 while nothing is selected. A click on a member
// turns the one selected before off, runs handler 2 and sets the bound value; a click on the
// selected member changes nothing. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tNotifier.h"
#include "engine/gfx/tVisObject.h"
#include "engine/script/tMachine.h"

class tVisGroup : public tVisGroupBase {
 public:
  static constexpr int32_t kHandlerStart = 0;
  static constexpr int32_t kHandlerChanged = 2;
  static constexpr int32_t kMaxBuiltObjects = 10000;

  tVisGroup();

  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  // Only the children's rectangles: a group draws nothing of its own.
  void mCollectRects(tRectList& list) override;
  // The group takes the union of its children again; the child's rectangle stays as asked.
  tRect mConstrainChildRect(const tRect& rect) override;
  void mInitFromAsset(const tAsset& asset) override;
  void mRunScript(int32_t handler, uint32_t argument) override;
  void mStart() override { mRunScript(kHandlerStart, 0); }

  uint32_t mGetAssetFlags() const { return fAssetFlags; }
  tMachine& mGetMachine() { return fMachine; }

 protected:
  void mSetAssetFlags(uint32_t flags) { fAssetFlags = flags; }
  // True when the cell's id is this group's or an enclosing group's.
  bool mWouldRecurse(int32_t id) const;

 private:
  // The outermost group of the build this group is part of (itself when it is not inside one).
  tVisGroup* mBuildRoot();

  uint32_t fAssetFlags = 0;
  bool fBuilding = false;
  int32_t fBudget = 0;  // objects the build may still make; kept by its outermost group
  tMachine fMachine;
};

class tRadioGroup : public tVisGroup, public tVisNotifiee {
 public:
  bool mHasValue() override { return true; }
  int32_t mGetValue() override { return fValue; }
  // Selects the member of that value, as mSelectIndex.
  void mSetValue(int32_t value) override { mSelectIndex(value); }
  bool mHandleEvent(tEvtRecord& event) override;
  void mInitFromAsset(const tAsset& asset) override;
  // The group follows its members, not the value: notifications change nothing.
  void mOnNotify(int32_t) override {}

  // Virtual operations after those of tVisObject.
  // The v-th value button counted from the back (each object's children right after it, also
  // from the back) becomes the selection; no handler runs and the bound value is not set. Nothing
  // for v below 1 or equal to the value.
  virtual void mSelectIndex(int32_t value);
  // Handler 2, then the bound value takes the group's.
  virtual void mOnChanged();

  tObjBase* mGetSelected() const { return fSelected; }
  int32_t mGetPreviousValue() const { return fPreviousValue; }

 private:
  tObjBase* fSelected = nullptr;
  int32_t fPreviousValue = 0;
  int32_t fValue = 0;
};

// The click a member takes from the group: a control-clicked event of its own, at (0, 0).
void gSendSyntheticClick(tObjBase* member);
