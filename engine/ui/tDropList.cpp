/*
 * Shows a bound list's selected entry in a field and, when opened, lays rows over it for the other
 * entries. The rows and the two arrows are children of the list's parent, not of the list, so
 * parent and grandparent are widened while it is open and put back by mClose. A targeted event on
 * the field opens or closes it; one on a row goes through mChooseItem, which scrolls or posts the
 * choice. The selection kept here is a copy that changes through mOnNotify, not when a row is
 * chosen.
 */
#include "engine/ui/tDropList.h"

#include "engine/text/tTextStyle.h"

#include <algorithm>

#include "engine/cast/tSpriteCntl.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tStageBase.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tNamedCallbacks.h"
#include "engine/text/tSurfaceText.h"
#include "engine/text/tUniFont.h"
#include "engine/ui/tToolkitEvents.h"

namespace {

constexpr uint32_t kTextColour = 11;
constexpr tRect kOpenParentBounds(0, 0, 10000, 10000);

void gPostChoice(int32_t index, uint32_t listId) { gPostEvent(tListChosenEvent{index, listId}.mRecord()); }

void gDrawLabel(tObjBase& object, const tString& text, const tRect& rect, const tRect* clip) {
  if (text.mIsEmpty() || object.mGetSurface() == nullptr) return;
  gDrawTextInRect(object.mGetSurface(), &rect, 3, 3, kTextColour, gDefaultTextStyleWord(), text, clip, nullptr, true,
                  true);
}

}  // namespace

tDropItem::~tDropItem() {
  // Takes the row out of the parent's children, which lets mDeleteItems simply delete its rows.
  if (tObjBase* parent = mGetParent()) parent->mRemoveChild(this, true);
}

void tDropItem::mShowSprite() {
  // Pressed goes before hilited, and a state without a sprite falls through to the next. If the
  // normal id is 0 as well, the present sprite stays.
  const uint32_t id = fPressed && fSprites[2] != 0   ? fSprites[2]
                      : fHilited && fSprites[1] != 0 ? fSprites[1]
                                                     : fSprites[0];
  if (id != 0) mSetSpriteById(id);
}

// Also used to give an existing row a new entry when scrolling, so it resets the pressed state and
// shows the row again, which mScroll needs for arrows it has hidden.
void tDropItem::mSetup(int32_t x, int32_t y, const tString& label, int32_t index, uint32_t normal, uint32_t hilited,
                       uint32_t pressed, bool hilite, tDropList* owner) {
  fOwner = owner;
  fIndex = index;
  fLabel = label;
  fSprites[0] = normal;
  fSprites[1] = hilited;
  fSprites[2] = pressed;
  fHilited = hilite;
  fPressed = false;
  mMoveTo(x, y);
  if (normal != 0) mSetSpriteById(normal);
  mShowSprite();
  mShow();
}

bool tDropItem::mTrackHover(int32_t y) {
  const tRect& b = mGetBounds();
  // Only the height counts, as rows lie one above the other. The bottom edge is left out, so a y
  // shared by two rows belongs to the lower one.
  const bool inside = y >= b.fTop && y < b.fBottom;
  if (inside == fHilited) return false;
  fHilited = inside;
  mShowSprite();
  return true;
}

bool tDropItem::mHandleEvent(tEvtRecord& event) {
  const bool isMouse = tMouseEvent::mIs(event);
  const tMouseEvent mouse = isMouse ? tMouseEvent::mFrom(event) : tMouseEvent{};
  // A change on this row makes the owner update the others too, so the row the mouse has left
  // loses its highlight.
  if (isMouse && mIsShown() && mTrackHover(mouse.fY) && fOwner != nullptr) fOwner->mTrackRows(mouse.fY);
  if (mIsDisabled() || !mIsShown()) return false;
  if (!isMouse) return tButton::mHandleEvent(event);
  const int32_t x = mouse.fX, y = mouse.fY;
  const bool hit = mHitTest(x, y);
  // Names the control's version on purpose: the row's own mTrackHover takes a y, not a hit.
  tControl::mTrackHover(hit);
  switch (event.fType) {
    case kEvtLeftDown:
      if (!hit) return false;
      fPressed = true;
      if (!mIsTracking()) {
        tObjBase* parent = mGetParent();
        // Tracking is set only if the parent grants the capture; without it, the later release is
        // not treated as a click.
        mSetControlFlag(kTracking, parent != nullptr && parent->mCapture(this));
        mPress(x, y);
      }
      mShowSprite();
      mInvalidateBounds();
      return true;
    case kEvtMouseMove:
      if (hit) {
        mDragTo(x, y);
        return true;
      }
      // Leaving the row cancels the pressed look but not the tracking, so coming back and
      // releasing there still clicks.
      fPressed = false;
      if (!mIsTracking()) return false;
      mDragTo(x, y);
      return true;
    case kEvtLeftUp:
      if (!mIsTracking()) return hit;
      mReleaseCapture();
      fPressed = false;
      // A release away from the row ends the press without a click. The row is still used after
      // mPostClick, so it must outlive whatever the click sets off.
      if (hit) {
        mPostClick(x, y, mouse.fModifiers);
        mShowSprite();
        mInvalidateBounds();
      }
      mRelease(x, y);
      return true;
    default: return hit;
  }
}

void tDropItem::mDraw(const tRect* clip) {
  if (clip != nullptr && mGetBounds().mIntersect(*clip).mIsEmpty()) return;
  tObjBase::mDraw(clip);
  gDrawLabel(*this, fLabel, mGetBounds(), clip);
}

void tDropItem::mOnTargetedEvent(int32_t, int32_t) {
  if (fOwner != nullptr) fOwner->mChooseItem(fIndex);
}

// Answers 0 for a place past the end of the list, which the rows take as no sprite.
uint32_t tDropList::mSpriteId(size_t n) const {
  const std::vector<uint32_t>& normal = mGetSprites().fLists[tSpriteCntl::kNormal];
  return n < normal.size() ? normal[n] : 0;
}

int32_t tDropList::mCount() const { return fList.fList != nullptr ? int32_t(fList.fList->size()) : 0; }

void tDropList::mDraw(const tRect* clip) {
  if (!fOpen) {
    // A closed list is drawn in two layers, the field and then the current look. The value selects
    // the sprite, so it is borrowed for the field and put back, or the look set by the mouse would
    // be lost.
    const int32_t remembered = mGetValue();
    mStoreValue(mIsDisabled() ? kLookFieldDisabled : kLookField);
    mUpdateStateSprite();
    tObjBase::mDraw(clip);
    if (const tImageHeader* sprite = mGetSprite()) {
      // The field's place on the stage, by its hot spot: x 100, hot spot 4 and width 80 give 96 to
      // 176. mHandleEvent takes what lies right of it as the arrow, so that test depends on a
      // closed list having been drawn.
      const int32_t left = mGetX() - sprite->fHotX, top = mGetY() - sprite->fHotY;
      fFieldRect = tRect(left, top, left + sprite->fWidth, top + sprite->fHeight);
    }
    mStoreValue(remembered);
    mUpdateStateSprite();
  }
  // Swaps the normal and disabled looks to match the control's state; other looks are left alone.
  if (mIsDisabled() && mGetValue() == kLookNormal) mStoreValue(kLookDisabled);
  if (!mIsDisabled() && mGetValue() == kLookDisabled) mStoreValue(kLookNormal);
  mUpdateStateSprite();
  tObjBase::mDraw(clip);
  const int32_t selection = int32_t(fList.fSelection);
  // An open list shows its entries in the rows, so the field has no label then. The range test
  // covers no selection and one past the end.
  if (!fOpen && fList.fList != nullptr && selection >= 0 && selection < mCount())
    gDrawLabel(*this, (*fList.fList)[size_t(selection)], mGetBounds(), clip);
}

bool tDropList::mHandleEvent(tEvtRecord& event) {
  const int32_t type = event.fType;
  if (type != kEvtLeftDown && type != kEvtLeftUp && type != kEvtMouseMove) return tValueBtn::mHandleEvent(event);
  if (mIsDisabled() || !mIsShown()) return false;
  if (tVisStateObject::mHandleEvent(event)) return true;
  const tMouseEvent mouse = tMouseEvent::mFrom(event);
  const int32_t x = mouse.fX, y = mouse.fY;
  const bool hit = mHitTest(x, y);
  const bool inBounds = mGetBounds().mContains(x, y);
  mTrackHover(hit);
  switch (type) {
    case kEvtLeftDown:
      // A press inside the bounds but off the visible shape is tracked too, without the pressed
      // look; its release is handled apart below.
      if (!hit && !inBounds) return false;
      if (hit) mStoreValue(kLookPressed);
      if (!mIsTracking()) {
        tObjBase* parent = mGetParent();
        mSetControlFlag(kTracking, parent != nullptr && parent->mCapture(this));
        mPress(x, y);
      }
      return true;
    case kEvtMouseMove: {
      const bool overArrow = x > fFieldRect.fRight;
      // fOverArrow remembers which side the mouse was on, so the look is stored when it crosses
      // over and not at each move.
      if (hit && overArrow && !fOpen && !fOverArrow) {
        mStoreValue(kLookOverArrow);
        fOverArrow = true;
      } else if ((!hit || !overArrow) && fOverArrow) {
        mStoreValue(kLookNormal);
        fOverArrow = false;
      }
      if (hit || mIsTracking()) mDragTo(x, y);
      // Moving off the open area closes the list with no choice posted. The edges count as inside,
      // and the area takes in the arrow rows.
      if (fOpen && !(x >= fOpenArea.fLeft && x <= fOpenArea.fRight && y >= fOpenArea.fTop && y <= fOpenArea.fBottom))
        mClose();
      return hit || mIsTracking();
    }
    default:  // the release
      if (!mIsTracking()) return hit;
      mReleaseCapture();
      if (hit) {
        mStoreValue(x > fFieldRect.fRight ? kLookOverArrow : kLookNormal);
        mPostClick(x, y, mouse.fModifiers);
      } else if (inBounds) {
        // Released in the bounds but off the shape: the present selection is posted again and the
        // list is not toggled.
        gPostChoice(int32_t(fList.fSelection), fList.fListId);
      }
      mRelease(x, y);
      return true;
  }
}

void tDropList::mOnTargetedEvent(int32_t, int32_t) {
  if (fOpen)
    mClose();
  else
    mBuildItems();
}

// Gives each row the same y, so the old highlight goes as the new one comes. A row's mTrackHover
// does not call back here, so this cannot recurse.
void tDropList::mTrackRows(int32_t y) {
  for (tDropItem* item : fItems) item->mTrackHover(y);
  if (fUp != nullptr) fUp->mTrackHover(y);
  if (fDown != nullptr) fDown->mTrackHover(y);
  mInvalidateBounds();
}

void tDropList::mOnNotify(int32_t code) {
  if (code == kNotifyDetached) {
    // The entries belong to the value that goes.
    if (fOpen) mClose();
    fList.fList = nullptr;
    mSetDisabled(true);
    return;
  }
  if (code == kNotifyAttached) mSetDisabled(false);
  const auto* bound = dynamic_cast<const tDropListData*>(mGetNotifier());
  if (bound == nullptr) return;
  const bool entries = code == kNotifyAttached || code == kNotifyListReplaced;
  if (entries) {
    // The pointer is borrowed from the bound value, which is why detaching clears it.
    fList.fList = bound->mGet().fList;
    if (fOpen) {
      // mBuildItems reads the selection and row limit, so both are taken over before an open list
      // is rebuilt with the new entries.
      fList.fSelection = bound->mGet().fSelection;
      fList.fMaxRows = bound->mGet().fMaxRows;
      mBuildItems();
    }
  }
  if (entries || code == kNotifyChanged) {
    fList.fSelection = bound->mGet().fSelection;
    mInvalidateBounds();
    fList.fMaxRows = bound->mGet().fMaxRows;
    fList.fListId = bound->mGet().fListId;
  }
}

// Clearing the pointers matters: mArrowRow makes a new arrow when its pointer is null and would
// otherwise reuse a deleted one.
void tDropList::mDeleteItems() {
  for (tDropItem* item : fItems) delete item;
  fItems.clear();
  delete fUp;
  delete fDown;
  fUp = fDown = nullptr;
}

// row refers to fUp or fDown, so an arrow made here is kept for later calls and joins the parent
// just once. Its normal, hilited and pressed sprites are three in a row from firstSprite, and its
// index is the arrow code that mChooseItem tests.
tDropItem* tDropList::mArrowRow(tDropItem*& row, int32_t y, int32_t index, size_t firstSprite) {
  const bool made = row == nullptr;
  if (made) row = new tDropItem;
  row->mSetup(fOriginX, y, tString(), index, mSpriteId(firstSprite), mSpriteId(firstSprite + 1),
              mSpriteId(firstSprite + 2), false, this);
  if (made && mGetParent() != nullptr) mGetParent()->mAddChild(row);
  return row;
}

// Rows may reach beyond the parent's own bounds. Call this once per opening: a second call would
// save the widened bounds as the ones to restore.
void tDropList::mSaveParentBounds() {
  tObjBase* parent = mGetParent();
  if (parent == nullptr) return;
  fSavedParent = parent->mGetBounds();
  parent->mSetBounds(kOpenParentBounds.fLeft, kOpenParentBounds.fTop, kOpenParentBounds.fRight,
                     kOpenParentBounds.fBottom);
  if (tObjBase* grandparent = parent->mGetParent()) {
    fSavedGrandparent = grandparent->mGetBounds();
    grandparent->mSetBounds(kOpenParentBounds.fLeft, kOpenParentBounds.fTop, kOpenParentBounds.fRight,
                            kOpenParentBounds.fBottom);
  }
}

void tDropList::mRestoreParentBounds() {
  tObjBase* parent = mGetParent();
  if (parent == nullptr) return;
  parent->mSetBounds(fSavedParent.fLeft, fSavedParent.fTop, fSavedParent.fRight, fSavedParent.fBottom);
  if (tObjBase* grandparent = parent->mGetParent())
    grandparent->mSetBounds(fSavedGrandparent.fLeft, fSavedGrandparent.fTop, fSavedGrandparent.fRight,
                            fSavedGrandparent.fBottom);
}

void tDropList::mBuildItems() {
  const bool wasOpen = fOpen;
  // Old rows go before the early return below, so a rebuild that cannot place new ones leaves none
  // behind.
  mDeleteItems();
  tObjBase* parent = mGetParent();
  const tStageBase* stage = mGetStage();
  const int32_t height = mGetBounds().mHeight();
  // The rows fit the stage: its bounds, or those of the picture it draws when it keeps none.
  tRect screen = stage != nullptr ? stage->mGetBounds() : tRect{};
  if (screen.mIsEmpty() && stage != nullptr && stage->mGetBackBuffer() != nullptr)
    screen = stage->mGetBackBuffer()->mGetClip();
  // A control without height can give no rows their place.
  if (parent == nullptr || height <= 0 || screen.mIsEmpty()) return;
  const int32_t screenTop = screen.fTop, screenBottom = screen.fBottom;
  const int32_t x = mGetX(), y0 = mGetY();
  const int32_t count = mCount();
  // With nothing selected the list opens as if the first entry were.
  const int32_t selection = std::max(0, int32_t(fList.fSelection));
  const int32_t maxRows = std::max(0, int32_t(std::min<uint32_t>(fList.fMaxRows, 10000)));
  const int32_t half = maxRows / 2;
  // Places the rows so that the selected one lies on the field. Take height 20, field at 200,
  // screen 0 to 480, limit 8, selection 5 of 20 entries: above is min(9, 4, 5) = 4, so the first
  // row is at 120 and entry 5 at 200. The 1 taken off keeps room for the up arrow.
  const int32_t above = std::max(0, std::min({(y0 - screenTop) / height - 1, half, selection}));
  const int32_t firstY = y0 - above * height;
  // The 2 taken off stands for the selected row itself and the down arrow. In the same example
  // below is min(12, 4) = 4.
  const int32_t below = std::max(0, std::min((screenBottom - y0) / height - 2, half));
  fFirst = selection - above;
  // Four above, the selection and four below would make nine, so the limit cuts 1..9 to 1..8. The
  // next line stops at the last entry; an empty list gives -1 and no rows.
  fLast = std::min(selection + below, fFirst + maxRows - 1);
  fLast = std::min(fLast, count - 1);
  fOriginX = x;
  fOriginY = firstY;
  // Left and right stay those of the field; top and bottom are stretched over the rows and then
  // over the arrows.
  fOpenArea = mGetBounds();
  for (int32_t i = fFirst; i <= fLast; ++i) {
    auto* row = new tDropItem;
    row->mSetup(x, firstY + (i - fFirst) * height, (*fList.fList)[size_t(i)], i, mSpriteId(kLookRow),
                mSpriteId(kLookRowHilited), mSpriteId(kLookRowHilited), i == selection, this);
    parent->mAddChild(row);
    fItems.push_back(row);
  }
  if (!fItems.empty()) {
    fOpenArea.fTop = int16_t(fItems.front()->mGetBounds().fTop);
    fOpenArea.fBottom = int16_t(fItems.back()->mGetBounds().fBottom);
  }
  // An arrow appears only where entries are left: here up at 100 for entry 0, and down at 280 for
  // entries 9 to 19.
  if (fFirst > 0) {
    mArrowRow(fUp, firstY - height, tDropItem::kUpArrow, kLookUp);
    fOpenArea.fTop = int16_t(firstY - height);
  }
  if (fLast < count - 1) {
    mArrowRow(fDown, firstY + (fLast - fFirst + 1) * height, tDropItem::kDownArrow, kLookDown);
    fOpenArea.fBottom = fDown->mGetBounds().fBottom;
  }
  fOpen = true;
  // Skipped when an open list is rebuilt, as the parents are already widened.
  if (!wasOpen) mSaveParentBounds();
}

// Hides the rows instead of deleting them, since a row's own event may have led here and its
// method is still running; the next mBuildItems deletes them. Call it while the list is open,
// because it writes back the bounds saved at opening.
void tDropList::mClose() {
  fOpen = false;
  if (fUp != nullptr) fUp->mHide();
  if (fDown != nullptr) fDown->mHide();
  for (tDropItem* item : fItems) item->mHide();
  fOpenArea = mGetBounds();
  mRestoreParentBounds();
}

// Moves by a whole page and keeps the number of rows, reusing the row objects. With 8 rows and 20
// entries, down from 1..8 gives 9..16 and then 12..19; up from 1..8 gives 0..7. The selection does
// not move, so its highlight shows only while its entry is in view.
void tDropList::mScroll(bool up) {
  const int32_t rows = fLast - fFirst + 1;
  const int32_t count = mCount();
  const int32_t height = mGetBounds().mHeight();
  if (rows <= 0 || height <= 0 || fList.fList == nullptr) return;
  // Both arrows are hidden first; mArrowRow shows again those that still have entries beyond them.
  if (fUp != nullptr) fUp->mHide();
  if (fDown != nullptr) fDown->mHide();
  if (up) {
    fFirst = std::max(fFirst - rows, 0);
    fLast = fFirst + rows - 1;
  } else {
    fLast = std::min(fLast + rows, count - 1);
    fFirst = fLast - rows + 1;
  }
  const int32_t selection = int32_t(fList.fSelection);
  for (int32_t k = 0; k < rows && k < int32_t(fItems.size()); ++k) {
    const int32_t i = fFirst + k;
    fItems[size_t(k)]->mSetup(fOriginX, fOriginY + k * height, (*fList.fList)[size_t(i)], i, mSpriteId(kLookRow),
                              mSpriteId(kLookRowHilited), mSpriteId(kLookRowHilited), i == selection, this);
  }
  // Measured afresh from the rows, so an arrow that has gone no longer counts as part of the open
  // area.
  fOpenArea.fTop = int16_t(fOriginY);
  fOpenArea.fBottom = int16_t(fOriginY + rows * height);
  if (fFirst > 0) {
    mArrowRow(fUp, fOriginY - height, tDropItem::kUpArrow, kLookUp);
    fOpenArea.fTop = int16_t(fOriginY - height);
  }
  if (fLast < count - 1) {
    mArrowRow(fDown, fOriginY + rows * height, tDropItem::kDownArrow, kLookDown);
    fOpenArea.fBottom = fDown->mGetBounds().fBottom;
  }
}

void tDropList::mChooseItem(int32_t index) {
  if (index == tDropItem::kUpArrow) {
    mScrollUp();
  } else if (index == tDropItem::kDownArrow) {
    mScrollDown();
  } else {
    // Posts the entry's index with the list's id and leaves fList alone. Scrolling above keeps the
    // list open, while a choice closes it.
    gPostChoice(index, fList.fListId);
    mClose();
  }
}

void gRegisterDropListClass() {
  gRegisterNamedCallback(tString("DropList"), []() -> tObjBase* { return new tDropList; });
}
