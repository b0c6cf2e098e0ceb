// tHeldGame: the game behind a dialog of the modes, held while the dialog is open. Holding pauses
// the tile play manager (with or without a new layout of its tiles), or, without one, puts the
// Ravelstone manager into its dialog state (menus off); letting go resumes exactly what was held,
// once, and only while that manager is still the stage's current one (a game replaced under the
// dialog is left alone). A hold can be handed on to the next dialog, so that a dialog replaced by
// another keeps the game held without a second pause. Main thread only.
#pragma once

#include <cstdint>

class tTileGameUIManager;
class tPlayManager;

class tHeldGame {
 public:
  tHeldGame() = default;
  tHeldGame(const tHeldGame&) = delete;
  tHeldGame& operator=(const tHeldGame&) = delete;
  ~tHeldGame() { mLetGo(); }

  void mHold(bool relayout);
  void mLetGo();
  // The hold moves to `next`; this one lets nothing go.
  void mHandOver(tHeldGame& next);
  bool mIsHeld() const { return fTile != nullptr || fOther != nullptr; }

 private:
  tPlayManager* fTile = nullptr;
  tTileGameUIManager* fOther = nullptr;
};
