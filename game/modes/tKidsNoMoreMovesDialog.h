// tKidsNoMoreMovesDialog: the kids' game out of pairs ("dKidsNoMoreMoves", scope
// "tKidsNoMoreMoves"): New Game deals anew, Try Again takes every move back to the deal's start.
// It opens with the end-of-game cue and, in the kids' game with voices on, a voice; Backspace tries
// again, Enter and Escape deal anew. The game stays paused while it is open. Main thread only.
#pragma once

#include "game/modes/tArcadeDialogs.h"

class tKidsNoMoreMovesDialog : public tTileEndDialog {
 public:
  explicit tKidsNoMoreMovesDialog(tPlayManager& manager)
      : tTileEndDialog(manager, "tKidsNoMoreMoves", "dKidsNoMoreMoves", true) {}
  void mAfterLoad(tVisObject* group) override;

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mNewGame", "mTryAgain"}; }
  void mRun(int32_t button) override;
  int32_t mKeyButton(intptr_t key) override;
};
