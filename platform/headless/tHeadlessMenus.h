// The headless menus: the record of tMenuModel, and pop-ups answered from scripted choices.
//
// A test scripts what the player picks (mScriptChoice, one choice per tracked pop-up, in order;
// kDismiss or no choice closes the pop-up without a command) and reads what was tracked. A
// choice is taken only when the pop-up holds it as a command that can be chosen; it reaches the
// window as kMsgMenuCommand, as a real menu's would. While "open", each menu gives the window
// procedure one kMsgEnterMenuIdle, as a menu waiting for input does.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/headless/tMenuModel.h"

class tHeadlessMenus : public tMenuModel {
 public:
  static constexpr intptr_t kDismiss = -1;

  struct tTracked {
    tNativeMenu fMenu;
    int32_t fX, fY;
    bool fAlignRight;
    intptr_t fChosen;  // the command posted, or kDismiss
  };

  bool mTrackPopup(tNativeMenu menu, int32_t x, int32_t y, bool alignRight) override;
  int32_t mGetMenuBarHeight() const override { return 0; }

  // What the player picks in the next tracked pop-up.
  void mScriptChoice(intptr_t command) { fChoices.push_back(command); }
  // The player opens the window's menu bar and picks the command; false (nothing posted) when
  // the bar does not offer it.
  bool mChooseFromBar(intptr_t command);
  const std::vector<tTracked>& mTracked() const { return fTracked; }
  // Back to a new backend's state.
  void mReset();

 private:
  // Opens the menu for a choice: the idle message, then the command when the menu offers it.
  bool mChoose(tNativeMenu menu, intptr_t command);

  std::deque<intptr_t> fChoices;
  std::vector<tTracked> fTracked;
};

tHeadlessMenus& gHeadlessMenus();
