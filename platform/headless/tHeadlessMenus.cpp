/*
 * Plays the part of a player using menus. Pop-ups take their pick from the script and the menu bar
 * takes it from the caller, but both go through mChoose, which posts the command to whichever
 * window backend is in use.
 */
#include "platform/headless/tHeadlessMenus.h"

namespace {

tMenuBackend* gInstalledMenus = nullptr;
tMenuWindowProcedure gProcedure = nullptr;

}  // namespace

tHeadlessMenus& gHeadlessMenus() {
  static tHeadlessMenus sMenus;
  return sMenus;
}

tMenuBackend& gMenuBackend() { return gInstalledMenus != nullptr ? *gInstalledMenus : gHeadlessMenus(); }
void gSetMenuBackend(tMenuBackend* backend) { gInstalledMenus = backend; }
void gSetMenuWindowProcedure(tMenuWindowProcedure procedure) { gProcedure = procedure; }
tMenuWindowProcedure gMenuWindowProcedure() { return gProcedure; }

bool tHeadlessMenus::mChoose(tNativeMenu menu, intptr_t command) {
  // The idle message goes out before the command is looked up, so a change the procedure makes to
  // the menu counts. It is sent even when the menu is then dismissed.
  if (gProcedure != nullptr) {
    tWindowMessage idle;
    idle.fMessage = kMsgEnterMenuIdle;
    gProcedure(idle);
  }
  if (command == kDismiss || !mCanChoose(menu, command)) return false;
  tWindowMessage chosen;
  chosen.fMessage = kMsgMenuCommand;
  chosen.fWord = command;
  gWindowBackend().mPostMessage(chosen);
  return true;
}

bool tHeadlessMenus::mTrackPopup(tNativeMenu menu, int32_t x, int32_t y, bool alignRight) {
  // An unknown handle uses up no scripted choice; the next valid pop-up gets it.
  if (mFind(menu) == nullptr) return false;
  intptr_t choice = kDismiss;
  if (!fChoices.empty()) {
    choice = fChoices.front();
    fChoices.pop_front();
  }
  const bool posted = mChoose(menu, choice);
  // A choice the menu does not offer is used up and recorded as kDismiss, yet the call still
  // returns true.
  fTracked.push_back({menu, x, y, alignRight, posted ? choice : kDismiss});
  return true;
}

bool tHeadlessMenus::mChooseFromBar(intptr_t command) {
  return mGetWindowMenu() != 0 && mChoose(mGetWindowMenu(), command);
}

void tHeadlessMenus::mReset() {
  mClearMenus();
  fChoices.clear();
  fTracked.clear();
}
