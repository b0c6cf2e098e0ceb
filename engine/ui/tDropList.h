// tDropList: the choice control of setup dialogs. Closed it shows the selected entry of a bound
// list value (a tDropListData); its own click opens a column of entry rows around it, at most the
// value's maximum rows with scroll arrow rows at the ends. Choosing a row announces it
// (0x1000, 20, index, list id) and closes the list: the dialog sets the selection, and the value's
// notification updates the control. The rows (tDropItem) are children of the drop list's parent;
// while the list is open the parent and grandparent take bounds large enough to hold them.
//
// The control's value picks the sprite: 0 normal, 1 over the arrow part, 2 pressed, 3 disabled,
// 5 the field, 6 the field when disabled; entries 4 and 5 of the normal list are the entry rows'
// sprites, 7 to 9 the up arrow row's and 10 to 12 the down arrow row's. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tValue.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tValueBtn.h"

class tDropList;

class tDropItem : public tButton {
 public:
  static constexpr int32_t kUpArrow = -100;
  static constexpr int32_t kDownArrow = -200;

  // Gives the stage back any focus it holds on the row.
  ~tDropItem() override;

  void mSetup(int32_t x, int32_t y, const tString& label, int32_t index, uint32_t normal, uint32_t hilited,
              uint32_t pressed, bool hilite, tDropList* owner);
  // Hilited when y lies in the row; true when that changed.
  bool mTrackHover(int32_t y);
  bool mHandleEvent(tEvtRecord& event) override;
  void mDraw(const tRect* clip) override;
  void mOnTargetedEvent(int32_t x, int32_t y) override;

  int32_t mGetIndex() const { return fIndex; }
  bool mIsRowHilited() const { return fHilited; }
  const tString& mGetLabel() const { return fLabel; }
  void mSetHilite(bool on) { fHilited = on; }

 private:
  void mShowSprite();

  tDropList* fOwner = nullptr;
  int32_t fIndex = 0;
  bool fHilited = false;
  bool fPressed = false;
  uint32_t fSprites[3] = {};
  tString fLabel;
};

class tDropList : public tValueBtn {
 public:
  enum eLook : int32_t {
    kLookNormal = 0,
    kLookOverArrow = 1,
    kLookPressed = 2,
    kLookDisabled = 3,
    kLookRow = 4,
    kLookRowHilited = 5,
    kLookField = 5,
    kLookFieldDisabled = 6,
    kLookUp = 7,
    kLookDown = 10,
  };

  void mDraw(const tRect* clip) override;
  bool mHandleEvent(tEvtRecord& event) override;
  // Opens a closed list, closes an open one.
  void mOnTargetedEvent(int32_t x, int32_t y) override;
  void mOnNotify(int32_t code) override;

  // Every row hears y; then a redraw.
  virtual void mTrackRows(int32_t y);
  void mBuildItems();
  void mClose();
  void mScrollUp() { mScroll(true); }
  void mScrollDown() { mScroll(false); }
  void mChooseItem(int32_t index);

  bool mIsOpen() const { return fOpen; }
  const tListData& mGetListData() const { return fList; }
  const std::vector<tDropItem*>& mGetItems() const { return fItems; }
  tDropItem* mGetUpItem() const { return fUp; }
  tDropItem* mGetDownItem() const { return fDown; }
  int32_t mGetFirstShown() const { return fFirst; }
  int32_t mGetLastShown() const { return fLast; }
  const tRect& mGetOpenArea() const { return fOpenArea; }
  const tRect& mGetFieldRect() const { return fFieldRect; }
  // The sprite id of entry n of the normal list; 0 without one.
  uint32_t mSpriteId(size_t n) const;
  int32_t mCount() const;

 private:
  void mDeleteItems();
  void mScroll(bool up);
  // The arrow row, made on first use, at y.
  tDropItem* mArrowRow(tDropItem*& row, int32_t y, int32_t index, size_t firstSprite);
  void mSaveParentBounds();
  void mRestoreParentBounds();

  std::vector<tDropItem*> fItems;
  bool fOpen = false;
  bool fOverArrow = false;
  tRect fOpenArea;
  tRect fFieldRect;
  int32_t fFirst = 0, fLast = -1;
  tListData fList;
  int32_t fOriginX = 0, fOriginY = 0;
  tRect fSavedParent, fSavedGrandparent;
  tDropItem* fUp = nullptr;
  tDropItem* fDown = nullptr;
};

// Registers the "DropList" class name with the stage's factory.
void gRegisterDropListClass();
