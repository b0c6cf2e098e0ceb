// The pause a game dialog holds while it is open: the message, question and help dialogs pause
// the game in play when they are set up and resume it when they go, so that a timed game does
// not count the time a dialog was up. The game installs the one hook (gSetDialogPauseHook); the
// hook answers a token for what it paused, given back on resume, so a dialog that outlives its
// game resumes nothing. Without a hook a hold does nothing. Main thread only.
#pragma once

#include <cstdint>

class tDialogPauseHook {
 public:
  virtual ~tDialogPauseHook() = default;
  // Pauses what is played now; the token names it (0: nothing paused).
  virtual intptr_t mPause() = 0;
  virtual void mResume(intptr_t token) = 0;
};

void gSetDialogPauseHook(tDialogPauseHook* hook);

class tDialogPauseHold {
 public:
  tDialogPauseHold() = default;
  ~tDialogPauseHold() { mRelease(); }
  tDialogPauseHold(const tDialogPauseHold&) = delete;
  tDialogPauseHold& operator=(const tDialogPauseHold&) = delete;

  // Pauses once; a second hold before the release does nothing.
  void mHold();
  void mRelease();
  bool mIsHeld() const { return fHeld; }

 private:
  bool fHeld = false;
  intptr_t fToken = 0;
};
