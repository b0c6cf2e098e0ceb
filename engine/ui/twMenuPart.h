// twMenuPart and twMenuClass: the menu part the program runs, whose menus become the window's
// native menus (platform/tMenuBackend.h): a menu bar above the stage and pop-up menus.
//
// Showing a menu as the bar or as a pop-up builds its native menus anew from its entries every
// time, so changes made through the handle functions appear at the next show. A built command
// entry carries its command id as its native number (and as its data), which the window shell
// maps back through mGetIDByData. Tracking a pop-up blocks until it closes and answers -1; the
// chosen command reaches the stage later as a menu-command event (14) from the window.
// The part's window is the window backend's, once it exists. Main thread only.
#pragma once

#include <cstdint>

#include "engine/ui/tgMenuPart.h"

class twMenuClass : public tMenuClass {
 public:
  using tMenuClass::tMenuClass;
  ~twMenuClass() override;

  bool mShowAsMenuBar() override;
  int32_t mTrackPopup(int32_t x, int32_t y) override;
  bool mDestroyNative() override;
  tNativeMenu mBuildNative() override;

  tNativeMenu mGetBarMenu() const { return fBarMenu; }
  tNativeMenu mGetPopupMenu() const { return fPopupMenu; }

 private:
  tNativeMenu fBarMenu = 0;
  tNativeMenu fPopupMenu = 0;
};

class twMenuPart : public tgMenuPart {
 public:
  static constexpr const char* kReservedId = "tMenuID 0 is RESERVED on the Mac.  You can't use it.";

  ~twMenuPart() override;

  void mDestroyAllMenus() override;
  // Menu id 0 is refused; an existing id gets the new title and owner and is answered again.
  tMenuHandle mCreateMenu(tMenuHandle& out, int32_t menuId, const tString& title, intptr_t ownerWindow) override;
  bool mRestoreMenuBar() override;
  bool mRemoveMenuBar() override;

 private:
  friend class twMenuClass;
  // Whether the bar can be put on a window: the menu names its own, or the part's exists.
  bool mBarHasWindow() const;
};

twMenuPart* gGetTwMenuPart();
