// Text list boxes: columns of one-line rows in a scroll box, where the player selects one row, or
// several with Ctrl and Shift where the list allows it.
//
// tTextToggleButton is a row: a text button that either toggles (a click flips its on flag) or
// pushes (never stays on; with the notify flag every click posts the application event 3). A row
// that is on is drawn inverted: its bounds filled in the pressed face colour, the label in the
// normal one. tTextListScrollBox ("TextListScrollBox") is the box whose children are the rows; it
// turns plain, Ctrl and Shift clicks into selections. tTextListBox is not on screen: it keeps the
// lines (most recent first) and makes a row for each in its bound box, the oldest line at the top.
// tVisTextListBox takes its lines from elements (a key and a text) the caller owns. Every row gets
// an object id from one counter that starts at 10000. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "engine/ui/tScrollBox.h"
#include "engine/ui/tTextButton.h"

class tTextToggleButton : public tTextButton {
 public:
  explicit tTextToggleButton(bool toggleMode = true);

  void mInitFromAsset(const tAsset& asset) override;
  void mDraw(const tRect* clip) override;
  void mOnTargetedEvent(int32_t x, int32_t y) override;
  // Rows show no hover.
  void mRefresh() override {}
  void mEnter() override {}

  void mSetToggleMode(bool toggle);
  bool mGetToggleMode() const { return fToggleMode; }
  void mSetOn(bool on);
  bool mIsOn() const { return fOn; }
  void mSetNotify(bool notify) { fNotify = notify; }
  bool mGetNotify() const { return fNotify; }
  // The label; the row as wide as the text plus 20 and as high as it plus 2.
  void mSetLabelAndFit(const tString& text);

 private:
  bool fToggleMode;
  bool fNotify = false;
  bool fOn = false;
};

class tTextListScrollBox : public tScrollBox {
 public:
  bool mHandleEvent(tEvtRecord& event) override;

  // Every row on or off, redrawn; the anchor is forgotten.
  void mSetAllToggles(bool on);
  // The union of the rows' bounds; empty without rows.
  tRect mGetRowsBounds();
  void mSetMultipleSelection(bool multiple) { fMultiple = multiple; }
  bool mGetMultipleSelection() const { return fMultiple; }
  tTextToggleButton* mGetAnchor() const { return fAnchor; }
  tObjBase* mRemoveChild(tObjBase* child, bool hide) override;

 private:
  tTextToggleButton* fAnchor = nullptr;
  bool fMultiple = false;
};

class tTextListBox {
 public:
  // Binds to the live box of that asset name when there is one.
  tTextListBox(const char* boxName, const char* rowName, bool multiple, bool rowToggleMode);
  virtual ~tTextListBox();
  tTextListBox(const tTextListBox&) = delete;
  tTextListBox& operator=(const tTextListBox&) = delete;

  virtual void mRebuild();
  virtual bool mContains(const tString& text) const;
  virtual void mRemoveSelected();
  // The row i rows below the top one (the last row when i is too large) on; no redraw.
  virtual void mSelectIndex(int32_t i);
  // The first row from the front of the box whose label is the text on; no redraw.
  virtual void mSelect(const tString& text);
  // Line i counted from the most recent (0).
  virtual void mRemoveLine(int32_t i);
  virtual void mRemoveLineByText(const tString& text);
  virtual void mSetAllSelected(bool on);
  virtual void mClear();
  // Null unbinds.
  virtual void mBind(tTextListScrollBox* box);
  virtual void mBindByName(const char* name);
  virtual bool mIsEmpty() const { return fLines.empty(); }
  virtual int32_t mGetCount() const { return int32_t(fLines.size()); }

  // Number 0 adds a new line at the bottom; otherwise the row stands number rows down (from 1).
  // The colour (-1: the list's default), on and notify (-1: not given) are the row's looks.
  tTextToggleButton* mCreateRow(const tString& text, int32_t number, int32_t toggleMode = -1, int64_t colour = -1,
                                int32_t on = -1, int32_t notify = -1);
  std::vector<tString> mGetLines() const { return fLines; }
  // Rebuilt and redrawn.
  void mRefresh();
  tTextListScrollBox* mGetBox() const { return fBox; }
  // The rows from the front of the box (the most recent line first).
  std::vector<tTextToggleButton*> mRows() const;

 protected:
  void mDisposeRows();

  tTextListScrollBox* fBox = nullptr;
  std::vector<tString> fLines;  // most recent first
  uint32_t fRowAssetId = 0;
  bool fMultiple = false;
  bool fRowToggleMode = true;
};

class tVisTextListBox;

class tVisTextListBoxElement {
 public:
  tVisTextListBoxElement(uint32_t key, const tString& text) : fKey(key), fText(text) {}
  // The owning list forgets it; either may go first.
  virtual ~tVisTextListBoxElement();
  virtual void mSetKey(uint32_t key) { fKey = key; }
  // Tells the owning list, which relabels the row.
  virtual void mSetText(const tString& text);
  virtual void mSetOwner(tVisTextListBox* owner) { fOwner = owner; }
  virtual uint32_t mGetKey() const { return fKey; }
  virtual const tString& mGetText() const { return fText; }
  virtual tVisTextListBox* mGetOwner() const { return fOwner; }

 private:
  uint32_t fKey = 0;
  tString fText;
  tVisTextListBox* fOwner = nullptr;
};

class tVisTextListBox : public tTextListBox {
 public:
  using tTextListBox::tTextListBox;
  ~tVisTextListBox() override;

  void mAddElement(tVisTextListBoxElement* element, int32_t flag = 0);
  void mElementChanged(tVisTextListBoxElement* element);
  void mRefreshElement(uint32_t key);
  std::vector<tVisTextListBoxElement*> mGetElements() const { return fElements; }
  std::vector<tVisTextListBoxElement*> mGetSelectedElements() const;
  void mRemoveSelected() override;
  void mRemoveElementAt(int32_t i);
  void mClear() override;
  void mSetRowToggleModeByKey(bool mode, uint32_t key);
  void mSetRowColorByKey(uint32_t colour, uint32_t key);
  void mSetRowNotifyByKey(bool notify, uint32_t key);
  // The element leaves the list (not its row).
  void mForget(tVisTextListBoxElement* element);

 private:
  // The row of the element at the same place from the front; null when none.
  tTextToggleButton* mRowOf(const tVisTextListBoxElement* element) const;
  tTextToggleButton* mRowOfKey(uint32_t key) const;

  std::vector<tVisTextListBoxElement*> fElements;  // most recent first, not owned
};

// Registers "TextListScrollBox" and "ToggleTextButton" with the stage's factory.
void gRegisterTextListClasses();
