// The window's native menus: a menu bar above the client area and pop-up menus.
//
// The engine's menu part builds its menus here item by item, as a system's menu calls would:
// a menu is made empty (a bar or a pop-up), items are appended (a command with its number, a
// separator, or a pop-up entry that opens another menu), and the menu given to the window
// becomes its menu bar. The backend owns every menu it made until it is destroyed; destroying a
// menu leaves the menus its entries open. Handles are never reused, so a stale handle names no
// menu and is refused.
//
// Opening a menu (a click on the bar, F10 or Alt, or mTrackPopup) runs the menu's own loop on
// the main thread until it closes. Meanwhile the messages that fall due in the window's queue
// (timers, paints, the mixer's refill) go to the window procedure installed with
// gSetMenuWindowProcedure, and whenever the menu waits for input the procedure gets
// kMsgEnterMenuIdle, so that frames go on. A chosen command reaches the window as kMsgMenuCommand
// with the command number. The bar's rows lie above the client area: client coordinates start
// below them.
//
// Until a windowed backend installs itself, the headless one serves: it records the menus and
// the window's menu bar, and answers each tracked pop-up from the choices a test scripted.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tWindowBackend.h"

using tNativeMenu = intptr_t;  // 0 is no menu

enum eNativeMenuFlag : uint32_t {
  kNativeGrayed = 0x1,
  kNativeChecked = 0x8,
  kNativePopup = 0x10,  // the entry opens the menu named by its command word
  kNativeSeparator = 0x800,
};

class tMenuBackend {
 public:
  virtual ~tMenuBackend() = default;

  // An empty menu bar (bar true) or pop-up menu.
  virtual tNativeMenu mCreateMenu(bool bar) = 0;
  // False for a handle that names no menu.
  virtual bool mDestroyMenu(tNativeMenu menu) = 0;
  // Appends an entry: `command` is the command number, or with kNativePopup the menu it opens.
  // The text is UTF-8; a tab separates the shortcut text, which is drawn right-aligned. False
  // for a handle that names no menu.
  virtual bool mAppendItem(tNativeMenu menu, uint32_t flags, intptr_t command, const std::string& text) = 0;
  // The window's menu bar from now on; 0 takes it off. False for a handle that names no menu.
  virtual bool mSetWindowMenu(tNativeMenu menu) = 0;
  virtual tNativeMenu mGetWindowMenu() const = 0;
  // Shows the bar's entries as they are now.
  virtual void mDrawMenuBar() = 0;
  // Shows the pop-up with its left edge (or, with alignRight, its right edge) at the client
  // point and tracks it until it closes; the chosen command is posted as kMsgMenuCommand. False
  // when the menu cannot be shown.
  virtual bool mTrackPopup(tNativeMenu menu, int32_t x, int32_t y, bool alignRight) = 0;
  // The menu bar's height in rows; 0 without a bar. A captioned window has the bar above its
  // client area; a popup window has it over the client area's top rows, shown only while the
  // pointer is there.
  virtual int32_t mGetMenuBarHeight() const = 0;
  // Whether the bar is shown over the client area's top rows now (popup windows only).
  virtual bool mIsBarOverClient() const { return false; }
};

tMenuBackend& gMenuBackend();
// Installs a backend (the SDL window's, or a test's); null puts the headless one back.
void gSetMenuBackend(tMenuBackend* backend);

// The window procedure the menus' loop hands its messages to; null hands none (the messages
// wait in the queue until the menu closes).
using tMenuWindowProcedure = intptr_t (*)(const tWindowMessage& message);
void gSetMenuWindowProcedure(tMenuWindowProcedure procedure);
tMenuWindowProcedure gMenuWindowProcedure();
