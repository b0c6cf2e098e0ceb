#pragma once
// The menus as the window shell sees them. The menu part (engine/ui/) installs itself while it
// runs; the shell then gives the window a menu bar, maps a chosen menu entry to its command and
// looks typed Control letters up as shortcuts, posting each hit as a menu-command event. With
// nothing installed, an entry's number is its command and there are no shortcuts.
// Main thread only.

#include <cstdint>

class tShellMenus {
 public:
  virtual ~tShellMenus() = default;
  // The command of a native entry's number; -1 when no menu entry carries it.
  virtual int32_t mGetIDByData(uint32_t data) = 0;
  // The command whose shortcut is the upper-case letter in the current menu bar; -1 for none.
  virtual int32_t mGetIDByShortcut(uint8_t key) = 0;
};

void gSetShellMenus(tShellMenus* menus);
tShellMenus* gGetShellMenus();
