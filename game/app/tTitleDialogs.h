// The title dialog and its four mode popups.
//
// tIntroDialog ("dIntroDialog") shows the four families of games as buttons. Resting the pointer
// on one starts that family's popup timer ("mStart...PopupTimer"): 600 ms, or 10 ms when a popup
// is shown already; when it runs out the intro opens the popup beside the dialog (gIntro's popup
// openers) with the popup sound. Leaving the buttons and the popup ("mStopPopupAndTimer") starts
// the close timer instead, which closes the popup unless the pointer comes back first; a press
// that no popup button takes closes it at once. A click on a family button starts that family's
// first game (Enter, Escape and space start the classic game); a click in a popup starts the game
// it names. While the title is disabled (application event kind 26 with 0) the game buttons do
// nothing; the timers still run. Once mah-jongg or network play is chosen, no popup opens until
// the title dialog is set up again (gIntroPopupFlag).
//
// Every choice goes one of two roads: the tile games the title starts itself go through
// gIntroStartTileGame (the busy pointer, a fade to black, the title closed, then
// gTitleStartTileGame's request, application event kind 9 with the timer, kids and windstorm
// words, for the next frame, the same request the Classic menu item makes); the other games post
// the menu command of the same game (an event of type 14), so that they start the way their menu
// item starts them. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/ui/tDialogHandlerBase.h"

// The game-start request of the title: (0x1000, 9, a, b, c, 0) queued for the next frame;
// (0, 0, 0) is the classic tile-matching game, (0, 1, 0) the kids' game, (0, 0, 1) windstorm.
void gTitleStartTileGame(int32_t a, int32_t b, int32_t c);
// The menu command `id` as if chosen from the menus.
void gTitlePostMenuCommand(int32_t id);
// The title's own start of a tile game: the busy pointer, a fade to black, the title and its
// popup closed and the stage redrawn, then the request above.
void gIntroStartTileGame(int32_t kids, int32_t windstorm);

// Set while a dialog chosen on the title (mah-jongg, network play) is up: no popup opens.
extern uint8_t gIntroPopupFlag;

// The families of games, in the order of the title's buttons.
enum eTitleFamily : int32_t { kFamilyNone = -1, kFamilyPairlock = 0, kFamilyKids, kFamilyMahJongg, kFamilyMulti };

class tIntroDialog : public tCorvaneDialogHandler {
 public:
  // Microseconds of the frame clock the pointer must rest before a popup opens (the quick one
  // when a popup is shown already) or closes.
  static constexpr double kOpenDelay = 600000;
  static constexpr double kQuickOpenDelay = 10000;
  static constexpr double kCloseDelay = 700000;

  tIntroDialog() = default;

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dIntroDialog"); }
  // Clears the popup flag and centres the dialog.
  void mAfterLoad(tVisObject* group) override;
  // Enter, Escape and space start the classic game (other keys go on to the title's menus); the enable event
  // switches the game buttons. The dialog is not dragged.
  bool mHandleEvent(tEvtRecord& event) override;
  bool mAreGamesEnabled() const { return fEnabled != 0; }

  // The pointer at (x, y) on the stage, with the open popup's bounds (empty when none): starts
  // the timer of the button under it, or the close timer when it is off the buttons and the popup.
  void mTrackPointer(int32_t x, int32_t y, bool overPopup);
  // The timers count on the frame clock. Runs them at frame time `now`: opens or closes a popup
  // through the intro.
  void mThink(double now);

  int32_t mPendingFamily() const { return fPendingFamily; }
  int32_t mOpenFamily() const { return fOpenFamily; }
  // The name of a family's button in the dialog.
  static const char* mButtonName(int32_t family);

  void mStartPopupTimer(int32_t family);
  void mStopPopupAndTimer();

 private:
  template <int32_t kFamily>
  static uint32_t mOnStart(tIntroDialog* dialog, intptr_t, intptr_t) {
    dialog->mStartPopupTimer(kFamily);
    return 0;
  }
  static uint32_t mOnStop(tIntroDialog* dialog, intptr_t, intptr_t);
  template <int32_t kFamily>
  static uint32_t mOnFamily(tIntroDialog* dialog, intptr_t, intptr_t b) {
    dialog->mChooseFamily(kFamily, b);
    return 0;
  }
  // The family's first game, when the dialog is enabled; `b` is the action's second word (above
  // 1 the tile games' button starts windstorm).
  void mChooseFamily(int32_t family, intptr_t b = 0);

  tAction<tIntroDialog> fPairlock, fKids, fMahJongg, fMulti;
  tAction<tIntroDialog> fStartMultiPopupTimer, fStartMahJonggPopupTimer, fStartPairlockPopupTimer, fStartKidsPopupTimer,
      fStopPopupAndTimer;
  int32_t fHoverFamily = kFamilyNone;    // the button under the pointer
  int32_t fPendingFamily = kFamilyNone;  // the popup whose timer runs (-1: none)
  int32_t fOpenFamily = kFamilyNone;     // the popup that is open
  double fOpenDue = 0;
  double fCloseDue = 0;  // 0: no close pending
  uint8_t fEnabled = 1;
};

// A mode popup: one action per bound name, each a game of the family.
struct tTitleChoice {
  const char* fName;   // the bound name ("mWindstorm")
  int32_t fKind;       // 0 a tile game (the three words below), 1 a menu command
  int32_t fA, fB, fC;  // the start request's words, or the command id in fA
};

template <typename T>
class tTitlePopup : public tCorvaneDialogHandler {
 public:
  static constexpr int32_t kMaxChoices = 7;

  void mAttach(tDialogObj* dialog) override;
  void mAfterLoad(tVisObject* group) override { mCentreOnStage(group); }
  // A popup is not modal and not dragged: a left press no button took closes it with the popup
  // sound and goes on to the title (its family buttons); right presses and keys stop here.
  bool mHandleEvent(tEvtRecord& event) override;
  // Starts the choice's game with the popup sound; `b` is the action's second word (above 1 the
  // classic choice starts windstorm).
  void mChoose(int32_t index, intptr_t b = 0);

 private:
  template <int32_t kIndex>
  static uint32_t mOnChoice(T* dialog, intptr_t, intptr_t b) {
    dialog->mChoose(kIndex, b);
    return 0;
  }
  tAction<T> fActions[kMaxChoices];
};

class tPairlockPopupDialog : public tTitlePopup<tPairlockPopupDialog> {
 public:
  static constexpr const char* kScope = "tPairlockPopupDialog";
  static const tTitleChoice kChoices[];
  static const int32_t kChoiceCount;
  const tString& mGetGroupName() override { return mNameGroup("dPairlockPopupDialog"); }
};

class tKidsPopupDialog : public tTitlePopup<tKidsPopupDialog> {
 public:
  static constexpr const char* kScope = "tKidsPopupDialog";
  static const tTitleChoice kChoices[];
  static const int32_t kChoiceCount;
  const tString& mGetGroupName() override { return mNameGroup("dKidsPopupDialog"); }
};

class tMahJonggPopupDialog : public tTitlePopup<tMahJonggPopupDialog> {
 public:
  static constexpr const char* kScope = "tMahJonggPopupDialog";
  static const tTitleChoice kChoices[];
  static const int32_t kChoiceCount;
  const tString& mGetGroupName() override { return mNameGroup("dMahJonggPopupDialog"); }
};

class tMultiPopupDialog : public tTitlePopup<tMultiPopupDialog> {
 public:
  static constexpr const char* kScope = "tMultiPopupDialog";
  static const tTitleChoice kChoices[];
  static const int32_t kChoiceCount;
  const tString& mGetGroupName() override { return mNameGroup("dMultiPopupDialog"); }
};
