// The end-of-game and arcade dialogs of the tile games, one family built one way (tTileEndDialog):
// each is bound by name under its scope, opens from the named group of the cast ("dArcadeStageClear"
// and the others, the 640 by 480 art centred on the stage), holds the game paused and its menus
// off while it is open, and carries out its buttons and keys on the play manager it was given, on
// its board and, in the arcade, on the arcade run (tArcadeGame.h): the status, the timer bar, the
// stages and the bonus rounds. A button acts only while its manager is still the stage's current
// one: a menu command that replaced the game leaves a late press doing nothing. The bonus rounds'
// two panels and their result dialog are here too.
//
// Each handler closes its dialog, shows the busy pointer, does its work and removes itself (the
// deletion waits for the frame's end, so a handler may open the next dialog on the same layer).
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/modes/tBonusRoundDraws.h"

class tArcadeGame;
class tPlayManager;

class tTileEndDialog : public tCorvaneDialogHandler {
 public:
  static constexpr int32_t kMaxButtons = 4;
  static constexpr int32_t kSoundCue = 5;

  ~tTileEndDialog() override;

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override;
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;

  // Presses the button of that bound name, as a click on it does; false when the dialog has none.
  bool mPress(std::string_view name);
  const char* mScope() const { return fScope; }
  tPlayManager* mGetManager() const { return fManager; }

 protected:
  tTileEndDialog(tPlayManager& manager, const char* scope, const char* group, bool cue);
  // The bound names of the buttons, in slot order, and what each does.
  virtual std::array<const char*, kMaxButtons> mButtonNames() const = 0;
  virtual void mRun(int32_t button) = 0;
  // A key press after the base handler: the button it presses, -1 for none (the key is swallowed).
  virtual int32_t mKeyButton(intptr_t /*key*/) { return -1; }
  // The group name takes its "L" form on a stage wider than 640 pixels.
  virtual bool mHasLargeForm() const { return false; }
  virtual bool mPausesGame() const { return true; }

  // The run of an arcade dialog's manager; null outside the arcade.
  tArcadeGame* mArcade() const;
  bool mLive() const;
  // The shared steps.
  void mClose();
  void mFinish();
  void mExitStep();
  void mRestartStep(bool newArrangement);
  void mContinueStep();
  void mNextStageStep();
  void mSaveStep(int32_t phase);
  // A stage over (cleared or deadlocked): Save (phase 1), Exit, or Continue to the next stage.
  void mStageOverStep(int32_t button, bool resume);
  void mOpenNext(tDialogHandlerBase* next);

  tPlayManager* fManager;

 private:
  template <int32_t kIndex>
  static uint32_t mOnButton(tTileEndDialog* dialog, intptr_t, intptr_t) {
    if (dialog->mLive()) dialog->mRun(kIndex);
    return 0;
  }

  const char* fScope;
  const char* fGroup;
  bool fCue;
  bool fPauseHeld = false;
  std::array<tAction<tTileEndDialog>, kMaxButtons> fActions;
};

// No pair is left (a game that is not arcade, kids, two-player or networked).
class tNoMoreMovesDialog : public tTileEndDialog {
 public:
  explicit tNoMoreMovesDialog(tPlayManager& manager) : tTileEndDialog(manager, "tNoMoreMoves", "dNoMoreMoves", true) {}

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mNewGame", "mShuffle", "mUndo"}; }
  void mRun(int32_t button) override;
  int32_t mKeyButton(intptr_t key) override;
};

class tArcadeNoMoreMovesDialog : public tTileEndDialog {
 public:
  explicit tArcadeNoMoreMovesDialog(tPlayManager& manager)
      : tTileEndDialog(manager, "tArcadeNoMoreMoves", "dArcadeNoMoreMoves", true) {}

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override {
    return {"mRestart", "mNewArr", "mShuffle", "mExit"};
  }
  void mRun(int32_t button) override;
};

class tArcadeNoMoreTimeDialog : public tTileEndDialog {
 public:
  explicit tArcadeNoMoreTimeDialog(tPlayManager& manager)
      : tTileEndDialog(manager, "tArcadeNoMoreTime", "dArcadeNoMoreTime", true) {}

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mExit", "mContinue"}; }
  void mRun(int32_t button) override;
};

class tArcadeContinueDialog : public tTileEndDialog {
 public:
  explicit tArcadeContinueDialog(tPlayManager& manager)
      : tTileEndDialog(manager, "tArcadeContinue", "dArcadeContinue", true) {}

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mRestart", "mNewArr", "mContinue"}; }
  void mRun(int32_t button) override;
};

class tArcadeSaveDialog : public tTileEndDialog {
 public:
  tArcadeSaveDialog(tPlayManager& manager, bool restartPhase, bool resumeAfterSave)
      : tTileEndDialog(manager, "tArcadeSave", "dArcadeSave", true),
        fRestartPhase(restartPhase),
        fResumeAfterSave(resumeAfterSave) {}

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mSaveAndExit", "mExit"}; }
  void mRun(int32_t button) override;

 private:
  bool fRestartPhase;
  bool fResumeAfterSave;
};

class tArcadeDeadlockDialog : public tTileEndDialog {
 public:
  explicit tArcadeDeadlockDialog(tPlayManager& manager)
      : tTileEndDialog(manager, "tArcadeDeadlock", "dArcadeDeadlock", true) {}

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mSave", "mExit", "mContinue"}; }
  void mRun(int32_t button) override;
};

class tArcadePauseDialog : public tTileEndDialog {
 public:
  explicit tArcadePauseDialog(tPlayManager& manager) : tTileEndDialog(manager, "tArcadePause", "dArcadePause", true) {}
  bool mHandleEvent(tEvtRecord& event) override;

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mContinue", "mRestart", "mExit"}; }
  void mRun(int32_t button) override;
  int32_t mKeyButton(intptr_t key) override;
  // The pause command paused the game already; closing the dialog ends that pause.
  bool mPausesGame() const override { return false; }
};

class tArcadeStageClearDialog : public tTileEndDialog {
 public:
  explicit tArcadeStageClearDialog(tPlayManager& manager)
      : tTileEndDialog(manager, "tArcadeStageClear", "dArcadeStageClear", false) {}

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mSave", "mExit", "mContinue"}; }
  void mRun(int32_t button) override;
  bool mHasLargeForm() const override { return true; }
};

class tArcadeYouWinDialog : public tTileEndDialog {
 public:
  explicit tArcadeYouWinDialog(tPlayManager& manager)
      : tTileEndDialog(manager, "tArcadeYouWin", "dArcadeWinOverlay", false) {}

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mContinue"}; }
  void mRun(int32_t button) override;
  int32_t mKeyButton(intptr_t key) override { return key != 0 ? 0 : -1; }
};

// The board is stuck (not arcade, not Duvizevozir).
class tYouLoseDialog : public tTileEndDialog {
 public:
  static constexpr int32_t kSoundLose = 13;
  explicit tYouLoseDialog(tPlayManager& manager) : tTileEndDialog(manager, "tYouLose", "dYouLose", false) {}
  void mAfterLoad(tVisObject* group) override;

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mNewGame", "mUndo"}; }
  void mRun(int32_t button) override;
  int32_t mKeyButton(intptr_t key) override;
};

// After a won game when the scene has no reward animation.
class tCookieDialog : public tTileEndDialog {
 public:
  explicit tCookieDialog(tPlayManager& manager) : tTileEndDialog(manager, "tCookie", "dCookie", false) {}

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mNewGame"}; }
  void mRun(int32_t button) override;
  int32_t mKeyButton(intptr_t key) override;
  bool mPausesGame() const override { return false; }
};

// The bonus round's result: the award, a save, the exit or on to the next stage.
class tBonusRoundOverDialog : public tTileEndDialog {
 public:
  tBonusRoundOverDialog(tPlayManager& manager, const tBonusAward& award, bool timeUp);
  void mAttach(tDialogObj* dialog) override;
  void mAfterLoad(tVisObject* group) override;
  bool mWasSaved() const { return fSaved; }
  // The round's clock is frozen already; the numbers stay in view.
  bool mPausesGame() const override { return false; }
  const tValueI<tString>& mText(int32_t which) const {
    return which == 0 ? fBackText : which == 1 ? fHelpText : fPointsText;
  }

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mSave", "mExit", "mContinue"}; }
  void mRun(int32_t button) override;

 private:
  tBonusAward fAward;
  bool fTimeUp;
  bool fSaved = false;
  tValueI<tString> fBackText, fHelpText, fPointsText, fTimeText;
};

// The bonus rounds' panels: round 1's Higher and Lower, each round's four result boxes and the
// announcement. They follow the run every frame and take no press of their own beyond their
// buttons, so the tiles beneath stay clickable.
class tBonusPanel : public tDialogHandlerBase {
 public:
  explicit tBonusPanel(tArcadeGame& game, const char* scope, const char* group)
      : fGame(game), fScope(scope), fGroup(group) {
    mSetWantsIdle(true);
  }
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override;
  void mAfterLoad(tVisObject* group) override { mCentreOnStage(group); }
  bool mHandleEvent(tEvtRecord& event) override;
  void mIdle() override;
  const tValueI<tString>& mBox(int32_t n) const { return fBoxes[size_t(n)]; }

 protected:
  virtual int32_t mResult(int32_t n) const = 0;
  virtual bool mStarted() const = 0;
  tArcadeGame& fGame;

 private:
  const char* fScope;
  const char* fGroup;
  std::array<tValueI<tString>, 4> fBoxes;
  tValueI<tString> fAnnounce;
  std::array<int32_t, 4> fShown{-1, -1, -1, -1};
  int32_t fAnnounceShown = -1;
};

class tBR1ActionsDialog : public tBonusPanel {
 public:
  explicit tBR1ActionsDialog(tArcadeGame& game) : tBonusPanel(game, "tBR1ActionsDialog", "dBonusRound1") {}
  void mAttach(tDialogObj* dialog) override;

 protected:
  int32_t mResult(int32_t n) const override;
  bool mStarted() const override;

 private:
  template <bool kHigher>
  static uint32_t mOnGuess(tBR1ActionsDialog* dialog, intptr_t, intptr_t);
  tAction<tBR1ActionsDialog> fHigh, fLow;
};

// The stage's Backs and Moves buttons at the foot of the board ("dArcadeButtons"), each enabled
// while a help of its kind is left and no bonus round runs.
class tArcadeButtons : public tDialogHandlerBase {
 public:
  explicit tArcadeButtons(tArcadeGame& game) : fGame(game) { mSetWantsIdle(true); }
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dArcadeButtons"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord&) override { return false; }
  void mIdle() override { mUpdate(); }
  void mUpdate();

 private:
  template <bool kBacks>
  static uint32_t mOnHelp(tArcadeButtons* panel, intptr_t, intptr_t);
  tArcadeGame& fGame;
  tAction<tArcadeButtons> fBacks, fMoves;
  int32_t fShown = -1;  // the enabled pair last set (bit 0 Backs, bit 1 Moves)
};

class tBR2ActionsDialog : public tBonusPanel {
 public:
  explicit tBR2ActionsDialog(tArcadeGame& game) : tBonusPanel(game, "tBR2ActionsDialog", "dBonusRound2") {}

 protected:
  int32_t mResult(int32_t n) const override;
  bool mStarted() const override;
};
