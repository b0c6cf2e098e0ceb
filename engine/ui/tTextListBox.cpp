/*
 * Shows a list of text lines as rows of toggle buttons in a scroll box, and can tie each row to an
 * element with a key. fLines holds the texts newest first; the rows in the box, and the elements
 * of tVisTextListBox, follow the same order, so one index finds a line, its row and its element,
 * while on screen the oldest row is at the top. Adding creates a single row; removing changes
 * fLines and then lets mRebuild create the rows anew. Lines can be added before a box is bound,
 * and mBind then shows them.
 */
#include "engine/ui/tTextListBox.h"

#include <algorithm>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tMainStage.h"
#include "engine/shell/tNamedCallbacks.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tToolkitEvents.h"

namespace {

// One counter for the rows of all list boxes, so that a new row doesn't take the id of another; a
// rebuild gives its rows new ids.
int32_t gNextRowId = 10000;

// Bit 31 set: a 15-bit colour, matched to the palette; otherwise the low byte is the index.
uint8_t gIndexOf(uint32_t word) { return (word & 0x80000000u) != 0 ? gColorToPaletteIndex(word) : uint8_t(word); }

// Four rows of three columns, row r and column c at index r * 3 + c, with one colour across each
// row. The colours are matched to the palette at the time of the call and stored as palette
// indexes.
tStateColors gToggleDefaults() {
  const uint32_t rows[4] = {0x7fff, 0x0000, 0x1ce7, 0x5ad6};
  tStateColors colors{};
  for (size_t row = 0; row < 4; ++row)
    for (size_t column = 0; column < 3; ++column)
      colors[row * 3 + column] = tTextStyle::kPaletteIndexBit | gColorToPaletteIndex(0x80000000u | rows[row]);
  return colors;
}

}  // namespace

tTextToggleButton::tTextToggleButton(bool toggleMode) : fToggleMode(toggleMode) {}

// The size comes from the asset while the top left corner stays. With an asset of another type
// only the base class's setup applies.
void tTextToggleButton::mInitFromAsset(const tAsset& asset) {
  tTextButton::mInitFromAsset(asset);
  const auto* button = dynamic_cast<const tTextButtonAsset*>(&asset);
  if (button == nullptr) return;
  tStateColors colors = button->fColors;
  gMergeStateColors(colors, gToggleDefaults());
  mSetColorTable(colors);
  const tRect& bounds = mGetBounds();
  mSetBounds(bounds.fLeft, bounds.fTop, bounds.fLeft + button->fWidth, bounds.fTop + button->fHeight);
}

// Leaving toggle mode also switches the button off, so a state meant to last has to be set after
// the mode.
void tTextToggleButton::mSetToggleMode(bool toggle) {
  fToggleMode = toggle;
  if (!toggle) mSetOn(false);
}

void tTextToggleButton::mSetOn(bool on) {
  fOn = on;
  mSetStateBits(kStatePressed, on);
  mInvalidateBounds();
}

// Fits the box to the label with 20 pixels to spare in width and 2 in height, measured in the
// label's own style.
void tTextToggleButton::mSetLabelAndFit(const tString& text) {
  const uint32_t style = mGetLabelStyle().fStyleWord;
  const tRect& bounds = mGetBounds();
  mSetBounds(bounds.fLeft, bounds.fTop, bounds.fLeft + gMeasureTextWidth(text, style) + 20,
             bounds.fTop + gMeasureTextHeight(text, style) + 2);
  mSetLabel(text);
}

// In toggle mode a click flips the state and it stays. Otherwise the button always ends up off,
// and a notice is posted if one was asked for.
void tTextToggleButton::mOnTargetedEvent(int32_t x, int32_t y) {
  tPushBtnBase::mOnTargetedEvent(x, y);
  if (fToggleMode) {
    fOn = !fOn;
  } else {
    fOn = false;
    if (fNotify) {
      gPostEvent(tToggleNoticeEvent{}.mRecord());
    }
  }
  mSetStateBits(kStatePressed, fOn);
  mInvalidateBounds();
}

void tTextToggleButton::mDraw(const tRect* clip) {
  tSurface* surface = mGetSurface();
  if (surface == nullptr) return;
  uint32_t normal = 0, pressed = 0;
  mGetColor(0, 0, normal);
  mGetColor(1, 0, pressed);
  tTextStyle style = mGetLabelStyle();
  // The two colours swap roles: an off button has its label in the colour of slot (1, 0), an on
  // button is filled with that colour and its label takes slot (0, 0). All three label states get
  // the same colour.
  style.fColours[0] = style.fColours[1] = style.fColours[2] =
      tTextStyle::kPaletteIndexBit | gIndexOf(fOn ? normal : pressed);
  const tRect bounds = mGetBounds();
  if (fOn) surface->mFillRectClipped(gIndexOf(pressed), &bounds, clip, false, 0, 0);
  const tRect label(bounds.fLeft + 2, bounds.fTop, bounds.fRight - 2, bounds.fBottom);
  if (!mGetLabel().mIsEmpty()) style.mDrawText(surface, mGetLabel(), label, 0, clip);
  // From the last child to the first, so that the first one ends up on top.
  for (tObjBase* child = mGetLastChild(); child != nullptr; child = child->mGetPrevious())
    if (child->mIsShown()) child->mDraw(clip);
}

bool tTextListScrollBox::mHandleEvent(tEvtRecord& event) {
  if (mIsDisabled() || !mIsShown()) return false;
  const tControlEvent click = tControlEvent::mIs(event) ? tControlEvent::mFrom(event) : tControlEvent{};
  // The cast is not checked, but the pointer is only compared with the children here and never
  // followed, so a click from some other control does no harm.
  auto* row = static_cast<tTextToggleButton*>(click.fControl);
  bool ours = false;
  for (tObjBase* child = mGetFirstChild(); row != nullptr && child != nullptr && !ours; child = child->mGetNext())
    ours = child == row;
  // The click must also lie inside the box itself, since rows can reach beyond its edges.
  if (ours && mGetBounds().mContains(click.fX, click.fY)) {
    const intptr_t modifiers = click.fModifiers;
    if ((modifiers & kModShift) != 0 && fMultiple && fAnchor != nullptr) {
      // From the clicked row to the anchor, both included, on; the rest off.
      int32_t at = 0, clicked = -1, anchor = -1;
      for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext(), ++at) {
        if (child == row) clicked = at;
        if (child == fAnchor) anchor = at;
      }
      // Either row may come first. With the anchor at index 1 and a click at 4, the children 1 to
      // 4 go on and the rest off. The anchor stays, so the next Shift click spans from the same
      // row again.
      const int32_t low = std::min(clicked, anchor), high = std::max(clicked, anchor);
      at = 0;
      for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext(), ++at)
        if (auto* toggle = dynamic_cast<tTextToggleButton*>(child); toggle != nullptr)
          if (toggle->mIsOn() != (at >= low && at <= high)) toggle->mSetOn(!toggle->mIsOn());
      // The event stops here; passed on, the click could change the clicked row once more.
      return true;
    }
    if ((modifiers & kModControl) == 0 || !fMultiple) mSetAllToggles(false);
    // Set after mSetAllToggles, which clears the anchor.
    fAnchor = row;
  }
  return tScrollBox::mHandleEvent(event);
}

void tTextListScrollBox::mSetAllToggles(bool on) {
  for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext())
    if (auto* row = dynamic_cast<tTextToggleButton*>(child)) row->mSetOn(on);
  fAnchor = nullptr;
}

// The box around all rows, other children left out; empty at 0, 0 when there are none. The first
// row replaces the starting value, as joining with it would always pull in the point 0, 0.
tRect tTextListScrollBox::mGetRowsBounds() {
  tRect all(0, 0, 0, 0);
  bool any = false;
  for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext()) {
    if (dynamic_cast<tTextToggleButton*>(child) == nullptr) continue;
    const tRect& r = child->mGetBounds();
    all = any ? tRect(std::min(all.fLeft, r.fLeft), std::min(all.fTop, r.fTop), std::max(all.fRight, r.fRight),
                      std::max(all.fBottom, r.fBottom))
              : r;
    any = true;
  }
  return all;
}

tObjBase* tTextListScrollBox::mRemoveChild(tObjBase* child, bool hide) {
  // A removed row may be deleted later, and the next Shift click must not measure from it.
  if (child == fAnchor) fAnchor = nullptr;
  return tScrollBox::mRemoveChild(child, hide);
}

// When the stage or the named box isn't found, fBox stays null; lines can still be added and
// appear once a box is bound.
tTextListBox::tTextListBox(const char* boxName, const char* rowName, bool multiple, bool rowToggleMode)
    : fRowAssetId(gFindAssetIdByName(rowName)), fMultiple(multiple), fRowToggleMode(rowToggleMode) {
  tMainStage* stage = gGetMainStage();
  const uint32_t id = gFindAssetIdByName(boxName);
  fBox = stage != nullptr && id != 0 ? dynamic_cast<tTextListScrollBox*>(stage->mFindObject(int32_t(id))) : nullptr;
  if (fBox != nullptr) fBox->mSetMultipleSelection(fMultiple);
}

tTextListBox::~tTextListBox() = default;

// The rows from the front of the box, so that index i belongs to fLines[i]. Rows already disposed
// of are skipped.
std::vector<tTextToggleButton*> tTextListBox::mRows() const {
  std::vector<tTextToggleButton*> rows;
  if (fBox == nullptr) return rows;
  for (tObjBase* child = fBox->mGetFirstChild(); child != nullptr; child = child->mGetNext())
    if (auto* row = dynamic_cast<tTextToggleButton*>(child); row != nullptr && !row->mIsDisposed()) rows.push_back(row);
  return rows;
}

// Number 0 adds the text as a new line; any other number only makes the row for a line already in
// fLines, counted from 1 at the oldest. A negative colour, state or notify leaves the row as
// created, and a negative toggle mode takes the list's default. The colour is 64 bits wide so that
// -1 can't be mistaken for a colour with bit 31 set.
tTextToggleButton* tTextListBox::mCreateRow(const tString& text, int32_t number, int32_t toggleMode, int64_t colour,
                                            int32_t on, int32_t notify) {
  if (number == 0) {
    // Done before the check for a box, so that the line is kept even when no row can be made yet.
    fLines.insert(fLines.begin(), text);
    number = int32_t(fLines.size());
  }
  tMainStage* stage = gGetMainStage();
  if (fBox == nullptr || stage == nullptr) return nullptr;
  fBox->mHide();
  tObjBase* object = stage->mCreateObject(int32_t(fRowAssetId), fBox, 0, 0, -1);
  auto* row = dynamic_cast<tTextToggleButton*>(object);
  if (row == nullptr) {
    // Not a row asset: nothing to show.
    if (object != nullptr) object->mDispose();
    fBox->mShow();
    return nullptr;
  }
  row->mSetLabelAndFit(text);
  row->mSetObjectId(gNextRowId++);
  // Has to come before mSetOn, because switching toggle mode off also switches the row off.
  row->mSetToggleMode(toggleMode >= 0 ? toggleMode != 0 : fRowToggleMode);
  if (colour >= 0) row->mSetColor(uint32_t(colour), 1, 0);
  if (on >= 0) row->mSetOn(on != 0);
  if (notify >= 0) row->mSetNotify(notify != 0);
  const tRect& b = row->mGetBounds();
  // As wide as the box, or as its label when that is wider.
  row->mSetBounds(b.fLeft, b.fTop, std::max<int32_t>(b.fRight, fBox->mGetBounds().fRight), b.fBottom);
  // Relies on all rows being equally high: at 16 pixels, row 3 moves down by 32.
  row->mMoveBy(0, row->mGetBounds().mHeight() * (number - 1));
  fBox->mLayoutContents();
  fBox->mShow();
  return row;
}

void tTextListBox::mRebuild() {
  tMainStage* stage = gGetMainStage();
  if (fBox == nullptr || stage == nullptr) return;
  fBox->mHide();
  // Read before the rows go and set again after the new ones are laid out, so that the list keeps
  // its place.
  const int32_t x = fBox->mGetScroll().fOffsetX, y = fBox->mGetScroll().fOffsetY;
  struct tLooks {
    uint32_t fColour;
    bool fToggle, fOn, fNotify;
  };
  // The rows from the front belong to the most recent lines; the k-th oldest row to line k.
  std::vector<tLooks> looks;
  for (tTextToggleButton* row : mRows()) {
    uint32_t colour = 0;
    row->mGetColor(1, 0, colour);
    looks.push_back({colour, row->mGetToggleMode(), row->mIsOn(), row->mGetNotify()});
  }
  mDisposeRows();
  const int32_t count = int32_t(fLines.size());
  for (int32_t k = 1; k <= count; ++k) {
    const tString& text = fLines[size_t(count - k)];
    const int32_t old = int32_t(looks.size()) - k;
    if (old >= 0) {
      const tLooks& l = looks[size_t(old)];
      mCreateRow(text, k, l.fToggle, l.fColour, l.fOn, l.fNotify);
    } else {
      mCreateRow(text, k);
    }
  }
  fBox->mScrollTo(x, y);
  fBox->mShow();
}

bool tTextListBox::mContains(const tString& text) const {
  return std::find(fLines.begin(), fLines.end(), text) != fLines.end();
}

void tTextListBox::mRemoveSelected() {
  const std::vector<tTextToggleButton*> rows = mRows();
  bool removed = false;
  for (size_t i = rows.size(); i-- > 0;)
    if (rows[i]->mIsOn() && i < fLines.size()) {
      fLines.erase(fLines.begin() + ptrdiff_t(i));
      removed = true;
    }
  if (removed) mRebuild();
}

// Counts from the top of the screen, the reverse of the order in fLines. With three rows, 0 picks
// rows[2], and 9 is limited to 2 and picks rows[0]. Rows that are already on stay on.
void tTextListBox::mSelectIndex(int32_t i) {
  const std::vector<tTextToggleButton*> rows = mRows();
  if (rows.empty() || i < 0) return;
  // The top row is the oldest, at the back of the box.
  const size_t fromTop = std::min(size_t(i), rows.size() - 1);
  rows[rows.size() - 1 - fromTop]->mSetOn(true);
}

// Only the first match from the front is switched on, so among equal labels the newest line wins.
void tTextListBox::mSelect(const tString& text) {
  for (tTextToggleButton* row : mRows())
    if (row->mGetLabel() == text) {
      row->mSetOn(true);
      return;
    }
}

// The index is that of fLines, so 0 is the newest line, unlike in mSelectIndex. Does nothing
// without a box.
void tTextListBox::mRemoveLine(int32_t i) {
  if (fBox == nullptr || i < 0 || size_t(i) >= fLines.size()) return;
  fLines.erase(fLines.begin() + i);
  mRebuild();
}

// Removes every line whose row has this label, not just the first. It compares the labels of the
// rows, so nothing happens while no box is bound.
void tTextListBox::mRemoveLineByText(const tString& text) {
  const std::vector<tTextToggleButton*> rows = mRows();
  bool removed = false;
  for (size_t i = rows.size(); i-- > 0;)
    if (rows[i]->mGetLabel() == text && i < fLines.size()) {
      fLines.erase(fLines.begin() + ptrdiff_t(i));
      removed = true;
    }
  if (removed) mRebuild();
}

void tTextListBox::mSetAllSelected(bool on) {
  for (tTextToggleButton* row : mRows()) row->mSetOn(on);
}

void tTextListBox::mDisposeRows() {
  if (fBox == nullptr) return;
  // Out of the box at once, so that the new rows are laid out alone; deleted at the frame's end,
  // as a row may be the one whose click is being handled.
  for (tObjBase* child = fBox->mGetFirstChild(); child != nullptr;) {
    // Read before the removal, which takes the child out of the chain.
    tObjBase* next = child->mGetNext();
    fBox->mRemoveChild(child, true);
    child->mDispose();
    child = next;
  }
}

void tTextListBox::mClear() {
  mDisposeRows();
  fLines.clear();
}

void tTextListBox::mBind(tTextListScrollBox* box) {
  fBox = box;
  if (box == nullptr) return;
  box->mSetMultipleSelection(fMultiple);
  mRebuild();
}

// A name that leads to no such box leaves the present binding as it is.
void tTextListBox::mBindByName(const char* name) {
  tMainStage* stage = gGetMainStage();
  const uint32_t id = gFindAssetIdByName(name);
  if (stage == nullptr || id == 0) return;
  if (auto* box = dynamic_cast<tTextListScrollBox*>(stage->mFindObject(int32_t(id)))) mBind(box);
}

void tTextListBox::mRefresh() {
  mRebuild();
  if (fBox == nullptr || fBox->mGetBounds().mIsEmpty()) return;
  if (tObjBase* parent = fBox->mGetParent()) parent->mInvalidateRect(fBox->mGetBounds());
}

tVisTextListBoxElement::~tVisTextListBoxElement() {
  // Takes the element out of the owner's list, which holds plain pointers and would otherwise keep
  // one to a deleted object.
  if (fOwner != nullptr) fOwner->mForget(this);
}

void tVisTextListBoxElement::mSetText(const tString& text) {
  fText = text;
  if (fOwner != nullptr) fOwner->mElementChanged(this);
}

// The elements are not deleted, only released, so that none of them calls a list that is gone.
tVisTextListBox::~tVisTextListBox() {
  for (tVisTextListBoxElement* element : fElements)
    if (element->mGetOwner() == this) element->mSetOwner(nullptr);
}

// With flag 0 the element goes to the front of fElements, and mCreateRow, given the same 0 as its
// number, puts the text at the front of fLines. That keeps the indexes of both lists and of the
// rows equal.
void tVisTextListBox::mAddElement(tVisTextListBoxElement* element, int32_t flag) {
  if (element == nullptr) return;
  if (flag == 0) fElements.insert(fElements.begin(), element);
  element->mSetOwner(this);
  mCreateRow(element->mGetText(), flag);
  if (fBox != nullptr) fBox->mInvalidateBounds();
}

// Finds the row by the element's index; null when the element isn't listed or has no row, as when
// no box is bound.
tTextToggleButton* tVisTextListBox::mRowOf(const tVisTextListBoxElement* element) const {
  const std::vector<tTextToggleButton*> rows = mRows();
  for (size_t i = 0; i < fElements.size() && i < rows.size(); ++i)
    if (fElements[i] == element) return rows[i];
  return nullptr;
}

tTextToggleButton* tVisTextListBox::mRowOfKey(uint32_t key) const {
  for (const tVisTextListBoxElement* element : fElements)
    if (element->mGetKey() == key) return mRowOf(element);
  return nullptr;
}

void tVisTextListBox::mElementChanged(tVisTextListBoxElement* element) {
  tTextToggleButton* row = mRowOf(element);
  if (row == nullptr) return;
  row->mSetLabelAndFit(element->mGetText());
  // The line too, so that a rebuild keeps the new text.
  const auto at = std::find(fElements.begin(), fElements.end(), element) - fElements.begin();
  if (size_t(at) < fLines.size()) fLines[size_t(at)] = element->mGetText();
}

void tVisTextListBox::mRefreshElement(uint32_t key) {
  for (tVisTextListBoxElement* element : fElements)
    if (element->mGetKey() == key) return mElementChanged(element);
}

std::vector<tVisTextListBoxElement*> tVisTextListBox::mGetSelectedElements() const {
  std::vector<tVisTextListBoxElement*> selected;
  const std::vector<tTextToggleButton*> rows = mRows();
  for (size_t i = 0; i < fElements.size() && i < rows.size(); ++i)
    if (rows[i]->mIsOn()) selected.push_back(fElements[i]);
  return selected;
}

// Changes only the element list and the owner link. The line and its row are removed separately,
// as mRemoveElementAt does through mRemoveLine.
void tVisTextListBox::mForget(tVisTextListBoxElement* element) {
  fElements.erase(std::remove(fElements.begin(), fElements.end(), element), fElements.end());
  if (element->mGetOwner() == this) element->mSetOwner(nullptr);
}

void tVisTextListBox::mRemoveSelected() {
  // The selection is read from the rows, so this has to come before the base class rebuilds them.
  // The loop runs over a returned copy, which lets mForget erase from fElements.
  for (tVisTextListBoxElement* element : mGetSelectedElements()) mForget(element);
  tTextListBox::mRemoveSelected();
}

void tVisTextListBox::mRemoveElementAt(int32_t i) {
  if (i < 0 || size_t(i) >= fElements.size()) return;
  tVisTextListBoxElement* element = fElements[size_t(i)];
  mRemoveLine(i);
  mForget(element);
  if (fBox != nullptr) fBox->mInvalidateBounds();
}

void tVisTextListBox::mClear() {
  tTextListBox::mClear();
  // Runs over a copy, since mForget erases from fElements itself.
  for (tVisTextListBoxElement* element : std::vector(fElements)) mForget(element);
}

void tVisTextListBox::mSetRowToggleModeByKey(bool mode, uint32_t key) {
  if (tTextToggleButton* row = mRowOfKey(key)) row->mSetToggleMode(mode);
}

// Sets slot (1, 0), the one colour that mRebuild carries over to the new rows.
void tVisTextListBox::mSetRowColorByKey(uint32_t colour, uint32_t key) {
  if (tTextToggleButton* row = mRowOfKey(key)) row->mSetColor(colour, 1, 0);
}

void tVisTextListBox::mSetRowNotifyByKey(bool notify, uint32_t key) {
  if (tTextToggleButton* row = mRowOfKey(key)) row->mSetNotify(notify);
}

// Makes both classes available by name; buttons created as "ToggleTextButton" start in toggle
// mode.
void gRegisterTextListClasses() {
  gRegisterNamedCallback(tString("TextListScrollBox"), []() -> tObjBase* { return new tTextListScrollBox; });
  gRegisterNamedCallback(tString("ToggleTextButton"), []() -> tObjBase* { return new tTextToggleButton(true); });
}
