// tArcadePlay: the running arcade stage on a tile play manager: its timer bar, the two helps
// (show a move, take back one pair), the arcade's share of each pair removal, the stage start
// and the steps the arcade dialogs take (restart, new arrangement, continue), and the stage's
// per-frame arcade step.
//
// It installs itself as the board's arcade (tPlayManager::mSetArcade) for its life: each removed
// pair then scores into the status record (100 + 10 x (11 - s) for s whole seconds since the last
// match below 10, else 110; +100 for a face above 107; +500 for the second pair of a kind), shows
// its points on the pair's second tile's chit and adds the level's seconds to the bar. The match
// clock is per stage: a stage start, a restart and a continue start it again, and the arcade
// step sets the clock before it marks the first match time, so each stage's first match is timed
// from that stage's first frame. Sounds and the frame time come from the stage (tPlayStage). It
// lives no longer than its play manager, and takes its bar and itself out of it when it goes.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/board/tBoardPlayScreen.h"
#include "game/modes/tArcadeTimerBar.h"

class tArcadeStatus;
class tPlayManager;

class tArcadePlay : public tBoardArcade {
 public:
  explicit tArcadePlay(tPlayManager& manager, tArcadeStatus& status);
  ~tArcadePlay() override;
  tArcadePlay(const tArcadePlay&) = delete;
  tArcadePlay& operator=(const tArcadePlay&) = delete;

  // The bar at an arcade start (`restoring`: a loaded game keeps its seconds).
  void mBuildTimerBar(bool restoring);
  // Deals the layout of the status's stage and starts its bar and its stage-start copies.
  void mStartArcadeStage();
  // The stage's starting deal again, with the stage-start score and helps (and, with
  // `newArrangement`, the tiles dealt anew).
  void mRestartStage(bool newArrangement);
  // Play on after running out of moves or time: helps renewed, one more try.
  void mContinueStage();
  // The helps: false when nothing was left or nothing could be done.
  bool mArcadeShowMove();
  bool mArcadeTakeBack();
  // Whether the Backs and Moves buttons (and commands) may be used now: an arcade game runs, no
  // bonus round is on and a help of that kind is left.
  bool mBacksEnabled();
  bool mMovesEnabled();
  // The stage's arcade step of a frame: the clock, the match clock on the stage's first frame,
  // the board's current time and the bar's snapshot; true when the time is up.
  bool mStageStep();

  // The board's arcade scoring.
  void mSetMatchTimerOn(int32_t on) override;
  double mSinceLastMatch() override;
  int32_t mAddScore(int32_t points) override;
  int32_t mGetMatchBonusSeconds() override;
  void mMarkMatchTime() override;
  void mAddTimerSeconds(int32_t seconds) override;
  void mShowBonusChit(int32_t tile, int32_t points, bool fourOfAKind, int32_t x, int32_t y) override;

  tArcadeTimerBar& mTimerBar() { return fTimerBar; }

 protected:
  // Puts the bar into the manager's parts after a screen build.
  void mShowTimerBar();

  tPlayManager& fManager;
  tArcadeStatus& fStatus;

 private:
  void mRestartStageClock();

  tArcadeTimerBar fTimerBar;
};
