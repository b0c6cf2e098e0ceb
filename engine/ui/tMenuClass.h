// tMenuClass: one menu of the menu part, an ordered list of entries (commands, sub-menus,
// separators) with their check marks, enabled flags and shortcut letters.
//
// The menu part creates and owns every menu (tgMenuPart.h); game code changes them through the
// handle functions of tMenuFunctions.h. The generic menu draws nothing: its four native
// operations throw, and the platform's menu class (twMenuPart.h) builds the window's menus from
// the entries. Misuse is thrown as a constant text. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "platform/tMenuBackend.h"

class tMenuClass;

struct tMenuItem {
  enum eKind : uint32_t { kPlain = 0, kCommand = 1, kSubMenu = 2, kSeparator = 3 };
  static constexpr uint8_t kNoKey = 0xFF;
  static constexpr uint32_t kNoData = 0xFFFFFFFF;

  uint32_t fKind = kPlain;
  int32_t fId = -1;  // the command; -1 for sub-menu entries and separators
  tString fText;
  tMenuClass* fSubMenu = nullptr;  // the sub-menu of a kSubMenu entry
  uint32_t fData = kNoData;        // the native entry's number once built
  uint8_t fKey = kNoKey;           // the shortcut letter
  bool fEnabled = true;
  bool fChecked = false;

  // How the entry answers by kind: a plain entry has no id (-1); a sub-menu entry answers with
  // its sub-menu's id, title and enabled flag.
  int32_t mGetId() const;
  const tString& mGetText() const;
  bool mIsEnabled() const;
  void mSetEnabled(bool enabled);
  // Sets a command's text and a sub-menu's title; plain entries and separators keep theirs.
  void mSetText(const tString& text);
  // The sub-menu when it is one of the menu part's menus; null otherwise.
  tMenuClass* mValidSubMenu() const;
};

class tMenuClass {
 public:
  using tItems = std::vector<tMenuItem>;
  static constexpr const char* kGenericError =
      "You shouldn't instantiate the generic tgMenuPart, use a machine specific one.";

  tMenuClass(int32_t menuId, const tString& title, intptr_t ownerWindow);
  virtual ~tMenuClass() = default;
  tMenuClass(const tMenuClass&) = delete;
  tMenuClass& operator=(const tMenuClass&) = delete;

  virtual bool mShowAsMenuBar();
  // Shows the menu as a pop-up at a client point; the chosen command arrives later as a
  // menu-command event, so the answer is -1.
  virtual int32_t mTrackPopup(int32_t x, int32_t y);
  virtual bool mDestroyNative();
  virtual tNativeMenu mBuildNative();
  // Appends the entry.
  virtual void mAddItem(const tMenuItem& item);

  const tString& mGetTitle() const { return fTitle; }
  void mSetTitle(const tString& title) { fTitle = title; }
  int32_t mGetID() const { return fMenuId; }
  bool mGetEnabled() const { return fEnabled; }
  void mSetEnabled(bool enabled) { fEnabled = enabled; }
  intptr_t mGetOwnerWindow() const { return fOwnerWindow; }
  void mSetOwnerWindow(intptr_t window) { fOwnerWindow = window; }
  tItems& mItems() { return fItems; }
  const tItems& mItems() const { return fItems; }

 private:
  tString fTitle;
  int32_t fMenuId;
  tItems fItems;
  bool fEnabled = true;
  intptr_t fOwnerWindow;  // 0: the menu part's window
};
