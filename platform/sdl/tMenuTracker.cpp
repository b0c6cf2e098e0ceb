/*
 * Tracks a menu bar or popup from mouse and keyboard input until something is chosen or the menus
 * close. fLevels is a stack of open panels, the deepest last, while fTitle and fMode say where the
 * bar stands. Opening works through mOpenLevel, which lays a panel out inside the window, so the
 * window size must be set first. Ending works through mFinish, which leaves the command, or -1 for
 * none, in fChosen and sets fDone; the input methods then ignore everything until a menu is opened
 * or a title selected again.
 */
#include "platform/sdl/tMenuTracker.h"

#include <algorithm>

#include "platform/sdl/tMenuFont.h"

namespace {

// Nested sub-menus past this depth are not opened (a menu that opens itself stops here).
constexpr size_t kDeepestLevel = 12;

}  // namespace

// Used by the next layout; panels already open keep their places.
void tMenuTracker::mSetWindowSize(int32_t width, int32_t height) {
  fWidth = width;
  fHeight = height;
}

std::vector<tMenuRect> tMenuTracker::mTitles() const {
  std::vector<tMenuRect> out;
  const tNativeMenuData* bar = fModel.mFind(fModel.mGetWindowMenu());
  if (bar == nullptr) return out;
  int32_t x = kBarLeft;
  for (const tNativeMenuItem& item : bar->fItems) {
    // A separator still gets an entry, so that an index into this list is also an index into the
    // bar's items.
    const int32_t width = item.mIsSeparator() ? kTitlePad : fFont.mMeasure(item.mLabel()) + 2 * kTitlePad;
    out.push_back({x, 0, width, kBarHeight});
    x += width;
  }
  return out;
}

int32_t tMenuTracker::mTitleWithLetter(char letter) const {
  const tNativeMenuData* bar = fModel.mFind(fModel.mGetWindowMenu());
  if (bar == nullptr) return -1;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < bar->fItems.size(); ++i) {
    const tNativeMenuItem& item = bar->fItems[i];
    if (item.mIsSeparator() || item.mLabel().empty()) continue;
    // Compares first characters without regard to ASCII case; the first match from the left wins.
    if (lower(item.mLabel()[0]) == lower(letter)) return int32_t(i);
  }
  return -1;
}

int32_t tMenuTracker::mTitleAt(int32_t x, int32_t y) const {
  const std::vector<tMenuRect> titles = mTitles();
  const tNativeMenuData* bar = fModel.mFind(fModel.mGetWindowMenu());
  // Without a bar the title list is empty, so bar is not touched here when null.
  for (size_t i = 0; i < titles.size(); ++i)
    if (titles[i].mContains(x, y) && !bar->fItems[i].mIsSeparator()) return int32_t(i);
  return -1;
}

const tNativeMenuItem* tMenuTracker::mItem(const tLevel& level, int32_t index) const {
  const tNativeMenuData* data = fModel.mFind(level.fMenu);
  // Checked against the model as it is now, since the rows were laid out earlier and the menu may
  // have shrunk or gone. An index of -1, meaning no row, gives null too.
  if (data == nullptr || index < 0 || size_t(index) >= data->fItems.size()) return nullptr;
  return &data->fItems[size_t(index)];
}

bool tMenuTracker::mIsUsable(const tNativeMenuItem& item) const {
  if (item.mIsSeparator() || item.mIsGrayed()) return false;
  // For an entry that opens a menu, fCommand holds that menu's handle, and the entry counts only
  // while the model still knows it.
  return !item.mOpensMenu() || fModel.mFind(item.fCommand) != nullptr;
}

// The menu must exist in the model: the callers check that first. The first pass finds the widest
// label and shortcut and the total height, the second places the rows once the panel's corner is
// settled. With alignRight, x is the right edge instead of the left.
tMenuTracker::tLevel tMenuTracker::mLayout(tNativeMenu menu, int32_t x, int32_t y, bool alignRight) const {
  tLevel level;
  level.fMenu = menu;
  const tNativeMenuData* data = fModel.mFind(menu);
  int32_t label = 0, shortcut = 0, height = 2 * kPanelPad;
  bool arrows = false;
  for (const tNativeMenuItem& item : data->fItems) {
    if (item.mIsSeparator()) {
      height += kSeparatorHeight;
      continue;
    }
    height += kItemHeight;
    label = std::max(label, fFont.mMeasure(item.mLabel()));
    shortcut = std::max(shortcut, fFont.mMeasure(item.mShortcut()));
    arrows = arrows || item.mOpensMenu();
  }
  int32_t width = kTextLeft + label + kRightPad;
  if (shortcut > 0) width += kShortcutGap + shortcut;
  if (arrows) width += kArrowWidth;
  width = std::max(width, kMinWidth);
  // Inside the window: moved left or up when it would pass the right or the bottom edge.
  int32_t left = alignRight ? x - width : x;
  if (left + width > fWidth) left = fWidth - width;
  left = std::max(left, 0);
  int32_t top = y;
  if (top + height > fHeight) top = fHeight - height;
  // A panel too tall for the window keeps its top visible and runs off the bottom. In a window 480
  // high, one of 120 asked for at 400 lands at 360; one of 600 lands at 0.
  top = std::max(top, 0);
  level.fPanel = {left, top, width, height};
  int32_t row = top + kPanelPad;
  for (const tNativeMenuItem& item : data->fItems) {
    const int32_t rowHeight = item.mIsSeparator() ? kSeparatorHeight : kItemHeight;
    level.fRows.push_back({left, row, width, rowHeight});
    row += rowHeight;
  }
  return level;
}

void tMenuTracker::mOpenLevel(tNativeMenu menu, int32_t x, int32_t y, bool alignRight) {
  // Refuses silently; callers that need to know look at fLevels afterwards.
  if (fModel.mFind(menu) == nullptr || fLevels.size() >= kDeepestLevel) return;
  fLevels.push_back(mLayout(menu, x, y, alignRight));
  fMode = kOpen;
}

// Starts a fresh session on the bar, dropping open panels and any earlier result, but opens
// nothing yet.
void tMenuTracker::mSelectTitle(int32_t title) {
  if (title < 0 || size_t(title) >= mTitles().size()) return;
  fLevels.clear();
  fFromBar = true;
  fDone = false;
  fChosen = -1;
  fTitle = title;
  fHover = -1;
  fMode = kBarSelected;
}

void tMenuTracker::mOpenTitle(int32_t title, bool highlightFirst) {
  const std::vector<tMenuRect> titles = mTitles();
  if (title < 0 || size_t(title) >= titles.size()) return;
  // Comes before opening, because it clears the levels and sets kBarSelected; mOpenLevel then
  // turns that into kOpen. A title with no usable menu therefore ends up highlighted only.
  mSelectTitle(title);
  fWalkedFromBar = false;
  const tNativeMenuItem& item = fModel.mFind(fModel.mGetWindowMenu())->fItems[size_t(title)];
  if (!item.mOpensMenu() || !mIsUsable(item)) return;
  mOpenLevel(item.fCommand, titles[size_t(title)].fX, kBarHeight, false);
  if (highlightFirst) mMoveSelection(1);
}

void tMenuTracker::mOpenPopup(tNativeMenu menu, int32_t x, int32_t y, bool alignRight) {
  fLevels.clear();
  fFromBar = false;
  fDone = false;
  fChosen = -1;
  fTitle = -1;
  fHover = -1;
  mOpenLevel(menu, x, y, alignRight);
  // Nothing could be opened, so the session ends at once with no choice instead of waiting for
  // input that has no panel to act on.
  if (fLevels.empty()) mFinish(-1);
}

// Leaves fDone and fChosen alone, so the result can still be read after closing.
void tMenuTracker::mClose() {
  fLevels.clear();
  fMode = kClosed;
  fTitle = -1;
  fPressedOnTitle = false;
}

bool tMenuTracker::mDropVanished() {
  for (size_t i = 0; i < fLevels.size(); ++i) {
    if (fModel.mFind(fLevels[i].fMenu) != nullptr) continue;
    // Removes the vanished menu together with every level opened below it.
    fLevels.resize(i);
    if (fLevels.empty() && (!fFromBar || fModel.mFind(fModel.mGetWindowMenu()) == nullptr)) mCancel();
    return true;
  }
  // The bar itself may have lost items, leaving the highlighted title past its end.
  if (fFromBar && fMode != kClosed && size_t(fTitle) >= mTitles().size()) {
    mCancel();
    return true;
  }
  return false;
}

void tMenuTracker::mFinish(intptr_t command) {
  fChosen = command;
  fDone = true;
  mClose();
}

bool tMenuTracker::mSetHover(int32_t title) {
  if (fHover == title) return false;
  fHover = title;
  return true;
}

int32_t tMenuTracker::mLevelAt(int32_t x, int32_t y) const {
  // Deepest first, because a sub-menu overlaps the edge of its parent and must win there.
  for (size_t i = fLevels.size(); i-- > 0;)
    if (fLevels[i].fPanel.mContains(x, y)) return int32_t(i);
  return -1;
}

int32_t tMenuTracker::mRowAt(const tLevel& level, int32_t x, int32_t y) const {
  for (size_t i = 0; i < level.fRows.size(); ++i)
    if (level.fRows[i].mContains(x, y)) return int32_t(i);
  return -1;
}

bool tMenuTracker::mOpenSelectedSubMenu(bool highlightFirst) {
  if (fLevels.empty()) return false;
  const tLevel& level = fLevels.back();
  const tNativeMenuItem* item = mItem(level, level.fSelected);
  if (item == nullptr || !item->mOpensMenu() || !mIsUsable(*item)) return false;
  // A copy, because mOpenLevel adds to fLevels, which may move the levels and leave `level`
  // dangling. item is unaffected, as it points into the model.
  const tMenuRect row = level.fRows[size_t(level.fSelected)];
  // A trial layout, needed only for the sub-menu's width; its position is decided below.
  const tLevel sub =
      mLayout(item->fCommand, level.fPanel.fX + level.fPanel.fWidth - kSubMenuOverlap, row.fY - kPanelPad, false);
  // A sub-menu that does not fit on the right opens to the left of its menu.
  int32_t x = level.fPanel.fX + level.fPanel.fWidth - kSubMenuOverlap;
  bool alignRight = false;
  if (x + sub.fPanel.fWidth > fWidth) {
    x = level.fPanel.fX + kSubMenuOverlap;
    alignRight = true;
  }
  const size_t before = fLevels.size();
  mOpenLevel(item->fCommand, x, row.fY - kPanelPad, alignRight);
  // No new level means the depth limit was reached.
  if (fLevels.size() == before) return false;
  if (highlightFirst) mMoveSelection(1);
  return true;
}

// Moves the highlight in the deepest menu by one step, up or down, wrapping round and passing over
// separators and unusable entries. If none is usable, the highlight stays as it was.
void tMenuTracker::mMoveSelection(int32_t step) {
  if (fLevels.empty()) return;
  tLevel& level = fLevels.back();
  const int32_t count = int32_t(level.fRows.size());
  int32_t at = level.fSelected;
  for (int32_t tries = 0; tries < count; ++tries) {
    // With no highlight, down starts at the first row and up at the last. Adding count keeps the
    // remainder from going negative: row 0 of 4, step -1, gives 3.
    at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    const tNativeMenuItem* item = mItem(level, at);
    if (item != nullptr && mIsUsable(*item)) {
      level.fSelected = at;
      return;
    }
  }
}

bool tMenuTracker::mMoveTitle(int32_t step) {
  const tNativeMenuData* bar = fModel.mFind(fModel.mGetWindowMenu());
  if (!fFromBar || bar == nullptr || bar->fItems.empty()) return false;
  const int32_t count = int32_t(bar->fItems.size());
  int32_t at = fTitle;
  for (int32_t tries = 0; tries < count; ++tries) {
    at = (at + step + count) % count;
    if (!bar->fItems[size_t(at)].mIsSeparator()) break;
  }
  // While only the bar is highlighted, just the highlight moves; once a menu is down, the next
  // title's menu opens in its place.
  if (fMode == kBarSelected && fLevels.empty()) {
    fTitle = at;
  } else {
    mOpenTitle(at, true);
  }
  return true;
}

// Carries out the highlighted entry: a command finishes the session, an entry with a menu opens it
// with its first usable row highlighted. Returns false, changing nothing, if the entry cannot be
// used.
bool tMenuTracker::mActivate() {
  if (fLevels.empty()) {
    if (fMode != kBarSelected) return false;
    // A title: its menu opens, or a command on the bar itself is chosen.
    const tNativeMenuData* bar = fModel.mFind(fModel.mGetWindowMenu());
    if (bar == nullptr || fTitle < 0 || size_t(fTitle) >= bar->fItems.size()) return false;
    const tNativeMenuItem& item = bar->fItems[size_t(fTitle)];
    if (!mIsUsable(item)) return false;
    if (!item.mOpensMenu()) {
      mFinish(item.fCommand);
      return true;
    }
    mOpenTitle(fTitle, true);
    return true;
  }
  const tLevel& level = fLevels.back();
  const tNativeMenuItem* item = mItem(level, level.fSelected);
  if (item == nullptr || !mIsUsable(*item)) return false;
  if (item->mOpensMenu()) return mOpenSelectedSubMenu(true);
  mFinish(item->fCommand);
  return true;
}

// Returns true when the highlight or the open panels changed, false when the move made no
// difference.
bool tMenuTracker::mMouseMove(int32_t x, int32_t y) {
  if (fDone) return false;
  if (fFromBar && y < kBarHeight && y >= 0) {
    const int32_t title = mTitleAt(x, y);
    // With a menu down, the pointer on another title drops that one down instead.
    if (title >= 0 && title != fTitle && fMode == kOpen) {
      mOpenTitle(title, false);
      return true;
    }
    return false;
  }
  const int32_t at = mLevelAt(x, y);
  if (at < 0) {
    // Off the menus: the deepest menu loses its highlight unless it opened the next one.
    if (fLevels.empty() || fLevels.back().fSelected < 0) return false;
    fLevels.back().fSelected = -1;
    return true;
  }
  // The menus below the one under the pointer close, unless its highlighted entry opened them.
  tLevel& level = fLevels[size_t(at)];
  const int32_t row = mRowAt(level, x, y);
  const tNativeMenuItem* item = mItem(level, row);
  const int32_t selected = (item != nullptr && !item->mIsSeparator()) ? row : -1;
  // Same row as before: returning here keeps the sub-menu that row opened, while the pointer
  // travels along it.
  if (selected == level.fSelected) return false;
  fLevels.resize(size_t(at) + 1);
  fLevels.back().fSelected = selected;
  // No row is highlighted in the new panel, since the pointer has not reached it yet.
  if (item != nullptr && item->mOpensMenu()) mOpenSelectedSubMenu(false);
  return true;
}

bool tMenuTracker::mMouseDown(int32_t x, int32_t y) {
  if (fDone) return false;
  fPressedOnTitle = false;
  if (fFromBar && y >= 0 && y < kBarHeight) {
    const int32_t title = mTitleAt(x, y);
    if (title >= 0 && title == fTitle && fMode == kOpen) {
      mFinish(-1);  // the open title again: closed
      return true;
    }
    if (title >= 0) {
      fPressedOnTitle = true;
      const tNativeMenuData* bar = fModel.mFind(fModel.mGetWindowMenu());
      if (!bar->fItems[size_t(title)].mOpensMenu()) {
        // Only highlights the command; the release in mMouseUp carries it out.
        fTitle = title;
        fMode = kBarSelected;
        fLevels.clear();
        return true;
      }
      mOpenTitle(title, false);
      return true;
    }
  }
  // A press on a panel does nothing by itself, because entries are chosen on release.
  if (mLevelAt(x, y) >= 0) return false;
  mFinish(-1);  // a press outside every menu closes them
  return true;
}

bool tMenuTracker::mMouseUp(int32_t x, int32_t y) {
  if (fDone) return false;
  if (fFromBar && y >= 0 && y < kBarHeight) {
    const int32_t title = mTitleAt(x, y);
    // A command on the bar itself is chosen where it was pressed.
    if (title >= 0 && title == fTitle && fPressedOnTitle && fLevels.empty()) return mActivate();
    return false;
  }
  const int32_t at = mLevelAt(x, y);
  // Releasing off the panels keeps them open, so a plain click on a title leaves its menu down.
  if (at < 0) return false;
  tLevel& level = fLevels[size_t(at)];
  const int32_t row = mRowAt(level, x, y);
  const tNativeMenuItem* item = mItem(level, row);
  // An entry with a sub-menu is not chosen by a release; pointing at it has already opened that
  // menu.
  if (item == nullptr || !mIsUsable(*item) || item->mOpensMenu()) return false;
  mFinish(item->fCommand);
  return true;
}

// Returns whether the key did something. Escape and Left step back one level while sub-menus are
// open, and the parent's highlight is still in place.
bool tMenuTracker::mKey(int32_t virtualKey) {
  if (fDone) return false;
  switch (virtualKey) {
    case kVkEscape:
      if (fLevels.size() > 1) {
        fLevels.pop_back();
      } else if (fLevels.size() == 1 && fFromBar && fWalkedFromBar) {
        fLevels.clear();
        fMode = kBarSelected;  // back on the bar the keys came down from, its title still highlighted
      } else {
        // A menu the pointer or Alt and its letter opened: one Escape gives the game its keys back.
        mFinish(-1);
      }
      return true;
    case kVkUp:
    case kVkDown:
      if (fLevels.empty()) {
        const bool opened = mActivate();
        // Set after mActivate, because mOpenTitle clears it on the way.
        fWalkedFromBar = true;
        return opened;
      }
      mMoveSelection(virtualKey == kVkDown ? 1 : -1);
      return true;
    case kVkRight:
      // Tries the highlighted entry's sub-menu first and otherwise goes to the next title. A popup
      // has no titles, so mMoveTitle then returns false.
      if (mOpenSelectedSubMenu(true)) return true;
      return mMoveTitle(1);
    case kVkLeft:
      if (fLevels.size() > 1) {
        fLevels.pop_back();
        return true;
      }
      return mMoveTitle(-1);
    case kVkEnter:
    case kVkSpace: return mActivate();
    default: return false;
  }
}
