// What the tile board needs of the tile play screen and of the arcade mode that runs on it.
//
// The play screen (and its arcade status, timer bar and score chits) implements these; the board
// reaches them only through the screen its play manager attached (tTileGameManager::mAttachScreen).
// Every default answers as a screen that shows nothing and has every option off, so the board
// runs and is tested headless.
#pragma once

#include <cstdint>

class tTileGameManager;

// The arcade status, timer bar and score chit, as the board's arcade scoring uses them.
class tBoardArcade {
 public:
  virtual ~tBoardArcade() = default;
  virtual void mSetMatchTimerOn(int32_t /*on*/) {}
  // Microseconds since the last match; 10000001 before the first.
  virtual double mSinceLastMatch() { return 10000001.0; }
  virtual int32_t mAddScore(int32_t points) { return points; }
  virtual int32_t mGetMatchBonusSeconds() { return 0; }
  virtual void mMarkMatchTime() {}
  virtual void mAddTimerSeconds(int32_t /*seconds*/) {}
  // The chit of the pair's second tile (its id) shows the points at (x, y).
  virtual void mShowBonusChit(int32_t /*tile*/, int32_t /*points*/, bool /*fourOfAKind*/, int32_t /*x*/,
                              int32_t /*y*/) {}
  // The bonus round under way (0 none): the board then reports neither won nor stuck.
  virtual int32_t mGetBonusRound() { return 0; }
};

class tBoardPlayScreen {
 public:
  virtual ~tBoardPlayScreen() = default;
  // Set while one of the screen's game dialogs is open: tile clicks are then not allowed.
  virtual bool mGetFlagA() { return false; }
  virtual void mRenameGamesMenu() {}
  // The board the screen drives; its wind and windstorm byte steer the free tests and searches.
  virtual tTileGameManager* mGetBoard() { return nullptr; }
  // Option 7 is "GuaranteedWinnable".
  virtual bool mGetOption(int32_t /*option*/) { return false; }
  virtual void mResetHiliteBoxes() {}
  virtual void mSetPauseFlag(bool /*paused*/) {}
  // Labels the sprite of a tile with the cast asset of that name ("KONGGONGA").
  virtual void mSetTileLabel(int32_t /*tile*/, const char* /*assetName*/) {}
  // Screen position of a tile's sprite; false when the tile has none.
  virtual bool mGetTileSpritePosition(int32_t /*tile*/, int32_t& /*x*/, int32_t& /*y*/) { return false; }
  // Arcade bonus-round kind: 0 none, 1 and 3 round one, 2 and 4 round two.
  virtual int32_t mGetBonusRound() { return 0; }
  // The arcade helpers, or null outside the arcade.
  virtual tBoardArcade* mGetArcade() { return nullptr; }
};

// The screen option "GuaranteedWinnable", and whether an attached screen has it on.
constexpr int32_t kGuaranteedWinnableOption = 7;
inline bool gWantsWinnable(tBoardPlayScreen* screen) {
  return screen != nullptr && screen->mGetOption(kGuaranteedWinnableOption);
}
