// tMenuTracker: where the menus' parts lie in the window and what the player does with them,
// without drawing: the bar's titles, the open menus (a drop-down or a pop-up and the sub-menus
// opened from it), the highlighted entries, and the mouse and keys that move between them.
//
// Mouse: hovering highlights and opens sub-menus; a press on a title opens or closes its menu;
// releasing the button on an entry that can be chosen chooses it; a press outside every menu
// closes them. Keys: Up and Down walk an open menu's entries that can be chosen, Right opens a
// sub-menu or moves to the next title, Left closes a sub-menu or moves to the previous title,
// Enter or Space chooses or opens, Escape closes one step, F10 (or Alt) closes all. Coordinates
// are the window's (the bar's top row is 0). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/tMenuModel.h"

class tMenuFont;

struct tMenuRect {
  int32_t fX = 0, fY = 0, fWidth = 0, fHeight = 0;
  bool mContains(int32_t x, int32_t y) const { return x >= fX && y >= fY && x < fX + fWidth && y < fY + fHeight; }
};

class tMenuTracker {
 public:
  // The look's measures, in pixels.
  static constexpr int32_t kFontPixels = 13;
  static constexpr int32_t kBarHeight = 26;
  static constexpr int32_t kBarLeft = 6;
  static constexpr int32_t kTitlePad = 10;
  static constexpr int32_t kItemHeight = 26;
  static constexpr int32_t kSeparatorHeight = 9;
  static constexpr int32_t kPanelPad = 5;
  static constexpr int32_t kTextLeft = 30;
  static constexpr int32_t kRightPad = 16;
  static constexpr int32_t kShortcutGap = 36;
  static constexpr int32_t kArrowWidth = 16;
  static constexpr int32_t kMinWidth = 168;
  static constexpr int32_t kSubMenuOverlap = 3;

  enum eMode : int32_t { kClosed, kBarSelected, kOpen };

  struct tLevel {
    tNativeMenu fMenu = 0;
    tMenuRect fPanel;
    std::vector<tMenuRect> fRows;  // one per entry
    int32_t fSelected = -1;
  };

  tMenuTracker(const tMenuModel& model, tMenuFont& font) : fModel(model), fFont(font) {}

  // The window's size and the bar's top (0; the bar is kBarHeight high when there is one).
  void mSetWindowSize(int32_t width, int32_t height);
  // The bar's titles for the window's menu now.
  std::vector<tMenuRect> mTitles() const;
  int32_t mTitleAt(int32_t x, int32_t y) const;
  // The first title whose label begins with the letter (either case), -1 for none: Alt and the
  // letter open that menu.
  int32_t mTitleWithLetter(char letter) const;

  // Starting: a title's menu dropped down (the first entry highlighted when `highlightFirst`),
  // the bar with a title highlighted for the keys, or a pop-up at a point.
  void mOpenTitle(int32_t title, bool highlightFirst);
  void mSelectTitle(int32_t title);
  void mOpenPopup(tNativeMenu menu, int32_t x, int32_t y, bool alignRight);
  void mClose();
  // Closes every menu without a command.
  void mCancel() { mFinish(-1); }
  // The menus that went away while open (a frame may rebuild them) close, with those opened
  // from them; true when any did. Without its first menu nothing stays open.
  bool mDropVanished();

  // Input while open; each answers whether the picture changed.
  bool mMouseMove(int32_t x, int32_t y);
  bool mMouseDown(int32_t x, int32_t y);
  bool mMouseUp(int32_t x, int32_t y);
  bool mKey(int32_t virtualKey);
  // Hover over the bar while no menu is open; -1 for none.
  bool mSetHover(int32_t title);

  eMode mMode() const { return fMode; }
  bool mIsDone() const { return fDone; }
  // The command chosen, or -1 when the menus closed without one.
  intptr_t mChosen() const { return fChosen; }
  bool mFromBar() const { return fFromBar; }
  int32_t mTitle() const { return fTitle; }
  int32_t mHover() const { return fHover; }
  const std::vector<tLevel>& mLevels() const { return fLevels; }
  const tNativeMenuItem* mItem(const tLevel& level, int32_t index) const;
  // Whether an entry can be chosen or opened.
  bool mIsUsable(const tNativeMenuItem& item) const;

 private:
  tLevel mLayout(tNativeMenu menu, int32_t x, int32_t y, bool alignRight) const;
  void mOpenLevel(tNativeMenu menu, int32_t x, int32_t y, bool alignRight);
  // Opens the sub-menu of the deepest level's highlighted entry, when it has one.
  bool mOpenSelectedSubMenu(bool highlightFirst);
  void mMoveSelection(int32_t step);
  bool mMoveTitle(int32_t step);
  // Chooses or opens the deepest level's highlighted entry.
  bool mActivate();
  void mFinish(intptr_t command);
  int32_t mLevelAt(int32_t x, int32_t y) const;
  int32_t mRowAt(const tLevel& level, int32_t x, int32_t y) const;

  const tMenuModel& fModel;
  tMenuFont& fFont;
  int32_t fWidth = 0, fHeight = 0;
  eMode fMode = kClosed;
  bool fWalkedFromBar = false;  // the open menu came down from the bar by the keys
  bool fFromBar = false;
  bool fDone = false;
  bool fPressedOnTitle = false;
  intptr_t fChosen = -1;
  int32_t fTitle = -1;  // the bar's highlighted or open title
  int32_t fHover = -1;  // the title under the pointer while closed
  std::vector<tLevel> fLevels;
};
