// The menus a menu backend made: each handle's kind and entries, and the window's menu bar.
// Both menu backends keep their menus here; the headless one stops at this record, the SDL one
// draws and tracks from it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/tMenuBackend.h"

struct tNativeMenuItem {
  uint32_t fFlags = 0;
  intptr_t fCommand = 0;  // the command number, or with kNativePopup the menu it opens
  std::string fText;      // UTF-8; a tab before the shortcut text

  bool mIsSeparator() const { return (fFlags & kNativeSeparator) != 0; }
  bool mOpensMenu() const { return (fFlags & kNativePopup) != 0; }
  bool mIsGrayed() const { return (fFlags & kNativeGrayed) != 0; }
  bool mIsChecked() const { return (fFlags & kNativeChecked) != 0; }
  // The text before the tab, and the shortcut text after it (empty without a tab).
  std::string mLabel() const;
  std::string mShortcut() const;
};

struct tNativeMenuData {
  bool fBar = false;
  std::vector<tNativeMenuItem> fItems;
};

class tMenuModel : public tMenuBackend {
 public:
  tNativeMenu mCreateMenu(bool bar) override;
  bool mDestroyMenu(tNativeMenu menu) override;
  bool mAppendItem(tNativeMenu menu, uint32_t flags, intptr_t command, const std::string& text) override;
  bool mSetWindowMenu(tNativeMenu menu) override;
  tNativeMenu mGetWindowMenu() const override { return fWindowMenu; }
  void mDrawMenuBar() override { ++fBarDraws; }

  // The menu of a handle; null when it names none.
  const tNativeMenuData* mFind(tNativeMenu menu) const;
  // Whether the menu, or a menu its entries open, holds the command as an entry that can be
  // chosen (not grayed, not a separator, not an entry that opens a menu).
  bool mCanChoose(tNativeMenu menu, intptr_t command) const;
  size_t mMenuCount() const { return fMenus.size(); }
  int32_t mBarDraws() const { return fBarDraws; }
  // Forgets every menu.
  void mClearMenus();

 private:
  bool mCanChoose(tNativeMenu menu, intptr_t command, int32_t depth) const;

  std::map<tNativeMenu, tNativeMenuData> fMenus;
  tNativeMenu fNext = 1;
  tNativeMenu fWindowMenu = 0;
  int32_t fBarDraws = 0;
};
