// tgMenuPart: the engine service that owns every menu of the program.
//
// It creates menus by numeric id and keeps them, in creation order, until it stops; it keeps
// the one menu shown as the window's menu bar, and answers the window shell's two questions
// (which command a native entry's number means, which command a Control letter means), for
// which it installs itself in the shell while it runs. A menu handle is a menu's address; it is
// valid only while the part holds that menu, and every operation checks it first. The generic
// part makes no menus (mCreateMenu answers null); twMenuPart (twMenuPart.h) is the one the
// program runs. Misuse is thrown as a constant text. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/tPart.h"
#include "engine/foundation/tString.h"
#include "engine/shell/tShellMenus.h"
#include "engine/ui/tMenuClass.h"

using tMenuHandle = tMenuClass*;

class tgMenuPart : public tPart, public tShellMenus {
 public:
  static constexpr const char* kInvalidMenu = "Invalid menu object.";

  tgMenuPart() = default;
  ~tgMenuPart() override;

  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override;
  // The part's stop: every menu is destroyed.
  void mStop() override;

  virtual void mDestroyAllMenus();
  // The generic part makes no menu: the handle is null.
  virtual tMenuHandle mCreateMenu(tMenuHandle& out, int32_t menuId, const tString& title, intptr_t ownerWindow);
  virtual bool mRestoreMenuBar() { return false; }
  virtual bool mRemoveMenuBar() { return false; }

  // The first menu with the id; throws "Invalid menu id." when there is none.
  tMenuHandle mGetMenuByID(int32_t menuId) const;
  // Takes the old bar's native menus down, shows the new one (when valid) and keeps it.
  bool mSetMenuBar(tMenuHandle menu);
  tMenuHandle mGetMenuBar() const { return fMenuBar; }
  bool mIsMenuBarRemoved() const { return fMenuBarRemoved; }
  const tString& mGetShortcutPrefix() const { return fShortcutPrefix; }
  // The game's own text for the Control key, shown before a shortcut letter.
  void mSetShortcutPrefix(const tString& prefix) { fShortcutPrefix = prefix; }
  int32_t mTrackPopupMenu(tMenuHandle menu, int32_t x, int32_t y);
  // The menu bar shown as a pop-up.
  int32_t mTrackPopup(int32_t x, int32_t y);
  int32_t mGetIDByData(uint32_t data) override;
  int32_t mGetIDByShortcut(uint8_t key) override;
  bool mIsValidMenu(const tMenuClass* menu) const;
  // The menus in creation order.
  const std::vector<std::unique_ptr<tMenuClass>>& mMenus() const { return fMenus; }

 protected:
  std::vector<std::unique_ptr<tMenuClass>> fMenus;
  tMenuHandle fMenuBar = nullptr;
  bool fMenuBarRemoved = false;
  tString fShortcutPrefix{"Ctrl+"};
};

// The started menu part; throws tPart::tPartBindingException when none runs.
tgMenuPart* gGetMenuPart();
// The same, or null.
tgMenuPart* gFindMenuPart();
