/*
 * Builds groups from their asset's cells, runs their scripts and keeps one member of a radio group
 * selected. A build creates the children, measures them and then starts them, with nested groups
 * drawing on the outermost group's object budget. In a radio group a click on a member goes
 * through mHandleEvent and mOnChanged to the script and the bound value, while mSelectIndex moves
 * the selection without either. Both paths switch members by sending them synthetic clicks.
 */
#include "engine/ui/tVisGroup.h"

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/castformat/tGroupAsset.h"
#include "engine/foundation/tDebug.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tValueBtn.h"

tVisGroup::tVisGroup() { mSetWantsIdle(true); }

void tVisGroup::mIdle() {
  fMachine.mResumeWaiting(this);
  tVisGroupBase::mIdle();
}

bool tVisGroup::mHandleEvent(tEvtRecord& event) {
  // A notification the connector does not take goes on to the base like other events.
  if (event.fType == kEvtNotification && fMachine.mRunConnector(this, event)) return true;
  return tVisGroupBase::mHandleEvent(event);
}

void tVisGroup::mCollectRects(tRectList& list) {
  if (!mIsShown()) return;
  for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext()) child->mCollectRects(list);
}

tRect tVisGroup::mConstrainChildRect(const tRect& rect) {
  mGetChildrenBounds(false);
  return rect;
}

bool tVisGroup::mWouldRecurse(int32_t id) const {
  // The walk starts at this group, so a direct self-reference is caught too. An equal id on a
  // parent that is not a group does not count.
  for (const tObjBase* at = this; at != nullptr; at = at->mGetParent())
    if (at->mGetObjectId() == id && dynamic_cast<const tVisGroupBase*>(at) != nullptr) return true;
  return false;
}

tVisGroup* tVisGroup::mBuildRoot() {
  tVisGroup* root = this;
  // Climbs only while the parent is itself in the middle of a build. A group added to a parent
  // that has finished building is therefore its own root and gets a fresh budget.
  for (tObjBase* at = mGetParent(); at != nullptr; at = at->mGetParent()) {
    auto* group = dynamic_cast<tVisGroup*>(at);
    if (group == nullptr || !group->fBuilding) break;
    root = group;
  }
  return root;
}

void tVisGroup::mInitFromAsset(const tAsset& asset) {
  // Must come before the cells are read, because mWouldRecurse compares their ids with this one.
  mSetObjectId(int32_t(asset.fId));
  const auto* group = dynamic_cast<const tVisGroupAsset*>(&asset);
  if (group == nullptr) return;
  fAssetFlags = group->fOptions;
  fMachine.mCopyScript(group->fScript);
  tVisGroup* root = mBuildRoot();
  if (root == this) fBudget = kMaxBuiltObjects;
  // Clears the building flag on every way out of the function, so that a later build below this
  // group does not mistake it for a running one.
  struct tBuilding {
    bool& fFlag;
    ~tBuilding() { fFlag = false; }
  } building{fBuilding};
  fBuilding = true;
  if (tMainStage* stage = gGetMainStage()) {
    for (const tGroupCell& cell : group->fCells) {
      const int32_t id = int32_t(mGlobalAssetId(cell.fLocalId));
      if (id != 0 && mWouldRecurse(id)) {
        gDebugReport("group %d holds itself; the cell is left out\n", id);
        continue;
      }
      if (root->fBudget <= 0) {
        gDebugReport("group %d makes too many objects; the rest is left out\n", mGetObjectId());
        break;
      }
      // Charged before the object is made, since a nested group spends from the same counter while
      // it is being created. Starting from 10000, the 10000th object is still made and the next
      // one is refused.
      --root->fBudget;
      stage->mCreateObject(id, this, int32_t(cell.fX), int32_t(cell.fY), -1);
    }
  }
  mGetChildrenBounds(false);
  // Children start only after all cells are made and measured, so a start script can find its
  // later siblings.
  for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext())
    if (auto* visual = dynamic_cast<tVisObject*>(child)) visual->mStart();
}

void tVisGroup::mRunScript(int32_t handler, uint32_t argument) { fMachine.mRunHandler(this, handler, argument, true); }

void gSendSyntheticClick(tObjBase* member) {
  if (member == nullptr) return;
  tEvtRecord click = tControlEvent{0, 0, member->mGetObjectId(), member, 1}.mRecord();
  member->mHandleEvent(click);
}

// The loop counts from the front, the value from the back: with three children the front one has
// position 0 and value 3, the back one position 2 and value 1. A sender that is not a direct child
// leaves the selection alone.
bool tRadioGroup::mHandleEvent(tEvtRecord& event) {
  if (tControlEvent::mIs(event)) {
    const void* sender = tControlEvent::mFrom(event).fControl;
    if (fSelected != nullptr && sender == fSelected) return true;
    int32_t position = 0;
    tObjBase* member = nullptr;
    for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext(), ++position) {
      if (child == sender) {
        member = child;
        break;
      }
    }
    if (member != nullptr) {
      // fSelected still names the old member here, so if its click comes up to this group, the
      // test above swallows it.
      gSendSyntheticClick(fSelected);
      fPreviousValue = fValue;
      fSelected = member;
      fValue = mGetChildCount() - position;
      mOnChanged();
    }
  }
  return tVisGroup::mHandleEvent(event);
}

void tRadioGroup::mInitFromAsset(const tAsset& asset) {
  tVisGroup::mInitFromAsset(asset);
  const auto* radio = dynamic_cast<const tRadioGroupAsset*>(&asset);
  if (radio == nullptr || radio->fConnection.mIsEmpty()) return;
  mSetConnectionName(radio->fConnection);
  mDisconnect();
  gConnectByName(this, mGetConnectionName());
}

namespace {

// The `count`-th value button from the back of `object`'s children, each child's own children
// searched right after it; `count` goes down by one for every value button passed.
tValueBtn* gFindValueButtonFromBack(tObjBase* object, int32_t& count) {
  for (tObjBase* child = object->mGetLastChild(); child != nullptr; child = child->mGetPrevious()) {
    if (auto* button = dynamic_cast<tValueBtn*>(child))
      if (--count == 0) return button;
    // The count is shared by reference through the recursion. For count 2, with a button at the
    // back and a group of two buttons before it, the first button leaves 1 and the group's rear
    // button is the result.
    if (tValueBtn* found = gFindValueButtonFromBack(child, count)) return found;
  }
  return nullptr;
}

}  // namespace

void tRadioGroup::mSelectIndex(int32_t value) {
  if (value == fValue || value < 1) return;
  int32_t count = value;
  tValueBtn* found = gFindValueButtonFromBack(this, count);
  // When there are fewer buttons than the value asks for, the old selection and value stay.
  if (found == nullptr) return;
  gSendSyntheticClick(fSelected);
  gSendSyntheticClick(found);
  fSelected = found;
  fPreviousValue = fValue;
  fValue = value;
}

// The script runs first, and fValue is read for the bound value after it returns.
void tRadioGroup::mOnChanged() {
  mRunScript(kHandlerChanged, 0);
  if (auto* bound = dynamic_cast<tValue<int32_t>*>(mGetNotifier())) bound->mSet(fValue);
}
