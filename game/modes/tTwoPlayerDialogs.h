// The small message dialogs of the two-player games and of the pause: the three results
// (tPlayerOneWinsDialog "dPlayerOneWins", tPlayerTwoWinsDialog "dPlayerTwoWins", tPlayersTieDialog
// "dPlayersTie"), the competition's half-time hand-over (tOntoPlayer2Dialog "d2PCompHalfwayPoint")
// and the pause notice of the tile games that are not arcade (tPausedGameDialog "dPauseMode").
//
// The results and the half-time hold the game paused while they are open and resume it when they
// go. A result cannot be dragged and closes on a left click or any key; the half-time closes on its
// OK, Enter or Escape. The pause notice does not pause (the pause command did): its Resume, its OK,
// Enter and Escape flip the pause back. After the half-time closes the stage hands the board to the
// second player. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/modes/tHeldGame.h"

class tPlayManager;

class tTwoPlayerResultDialog : public tDialogHandlerBase {
 public:
  ~tTwoPlayerResultDialog() override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup(fGroup); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mDismiss();
  bool mIsDismissed() const { return fDismissed; }

 protected:
  tTwoPlayerResultDialog(tPlayManager& manager, const char* scope, const char* group)
      : fManager(&manager), fScope(scope), fGroup(group) {}

 private:
  tPlayManager* fManager;
  const char* fScope;
  const char* fGroup;
  bool fDismissed = false;
  tHeldGame fHeld;
};

class tPlayerOneWinsDialog : public tTwoPlayerResultDialog {
 public:
  explicit tPlayerOneWinsDialog(tPlayManager& manager)
      : tTwoPlayerResultDialog(manager, "tPlayerOneWinsDialog", "dPlayerOneWins") {}
};
class tPlayerTwoWinsDialog : public tTwoPlayerResultDialog {
 public:
  explicit tPlayerTwoWinsDialog(tPlayManager& manager)
      : tTwoPlayerResultDialog(manager, "tPlayerTwoWinsDialog", "dPlayerTwoWins") {}
};
class tPlayersTieDialog : public tTwoPlayerResultDialog {
 public:
  explicit tPlayersTieDialog(tPlayManager& manager)
      : tTwoPlayerResultDialog(manager, "tPlayersTieDialog", "dPlayersTie") {}
};
// The result dialog of a comparison's answer (0 player one, 1 player two, 2 tie); null otherwise.
tTwoPlayerResultDialog* gMakeTwoPlayerResultDialog(tPlayManager& manager, int32_t outcome);

class tOntoPlayer2Dialog : public tCorvaneDialogHandler {
 public:
  explicit tOntoPlayer2Dialog(tPlayManager& manager) : fManager(&manager) {}
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("d2PCompHalfwayPoint"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mDismiss();
  bool mIsDismissed() const { return fDismissed; }
  const tValueI<tString>& mText() const { return fText; }

 private:
  static uint32_t mOnOk(tOntoPlayer2Dialog* dialog, intptr_t, intptr_t) {
    dialog->mDismiss();
    return 0;
  }
  tAction<tOntoPlayer2Dialog> fOK;
  tValueI<tString> fText;
  tPlayManager* fManager;
  bool fDismissed = false;
  tHeldGame fHeld;
};

class tPausedGameDialog : public tCorvaneDialogHandler {
 public:
  tPausedGameDialog() = default;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dPauseMode"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  // Resume and OK: the pause flips back.
  void mLeavePause();
  bool mHasLeft() const { return fLeft; }

 private:
  static uint32_t mOnLeave(tPausedGameDialog* dialog, intptr_t, intptr_t) {
    dialog->mLeavePause();
    return 0;
  }
  tAction<tPausedGameDialog> fResumeGame, fExit;
  tValueI<tString> fText;
  bool fLeft = false;
};
