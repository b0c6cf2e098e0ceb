// tPowerTiles: a tile play manager's power tiles and pause.
//
// A power tile changes the board (shuffle, back up three pairs, remove or restore three pairs,
// scramble) or starts a timed effect (Help 30 s, Facedown and Reverse 15 s); the status panel
// shows the last one until it expires (8 s for the board changes, the effect's duration for the
// effects; "restore" stays until the next). At most one effect ends a frame, Facedown first,
// then Reverse, then Help.
//
// The pause stops the clocks: a timed game records the time it paused and moves its start (or
// the two-player game its current player's clock) forward by the paused stretch on resume; the
// effects keep a pause mark and a paused total so they do not run down meanwhile. Only the change
// from running to paused records a time and only the change back shifts the clocks, so nested
// pauses (a dialog over a paused game) count once. In a game on several boards the toggle only
// flips the byte and sends the turn-pause packet; the stage pauses the boards when it arrives.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class tPlayManager;

class tPowerTiles {
 public:
  enum ePowerTile : int32_t {
    kShuffle = 0,
    kBackup = 1,
    kRemove = 2,
    kRestore = 3,
    kScramble = 4,
    kHelp = 5,
    kFacedown = 6,
    kReverse = 7,
    kNone = 8,
  };
  enum eEffect : int32_t { kEffectFacedown = 0, kEffectReverse = 1, kEffectHelp = 2, kEffects = 3 };
  struct tEffect {
    uint8_t fActive = 0;
    double fDuration = 0, fStart = 0, fPauseMark = 0, fPausedTotal = 0;
  };
  static constexpr double kShownTime = 8000000.0;
  static constexpr double kHelpTime = 30000000.0;
  static constexpr double kFacedownTime = 15000000.0;
  static constexpr double kReverseTime = 15000000.0;

  explicit tPowerTiles(tPlayManager& manager) : fManager(manager) {}
  tPowerTiles(const tPowerTiles&) = delete;
  tPowerTiles& operator=(const tPowerTiles&) = delete;

  // The power tile `id` (0 to 7) takes effect now; any other id does nothing.
  void mApply(int32_t id);
  // The id shown, 8 once it has expired.
  int32_t mCurrentPowerTile();
  // Ends the first due effect; called once a frame by the manager's think.
  void mEndDueEffect();
  // Ends an effect now, as its running out would (the Help that a click used up).
  void mEndEffect(int32_t effect);
  // Drops an effect without a word (a race's round is over).
  void mDropEffect(int32_t effect) {
    if (effect >= 0 && effect < kEffects) mClearEffect(effect);
  }
  const tEffect& mEffect(int32_t effect) const { return fEffects[size_t(effect)]; }
  bool mIsActive(int32_t effect) const { return fEffects[size_t(effect)].fActive != 0; }
  // The first effect that runs (Facedown, Reverse, Help): the time it has left and its duration;
  // false when none runs.
  bool mRunningEffect(double& left, double& duration) const;
  double mShownStart() const { return fShownStart; }

  // --- The pause.
  // Flips the pause: here when one board is played, else through the turn-pause packet.
  void mTogglePause();
  void mPauseGame(bool relayout);
  void mResumeGame(bool relayout);
  // Pauses nest: the outermost resume alone restarts the clocks.
  int32_t mPauseDepth() const { return fPauseDepth; }
  // Adds the stretch between two clock readings to the running game clock of every timed game (a
  // modal window was up meanwhile); a negative stretch moves it back.
  void mShiftGameClocks(double from, double to);

 private:
  void mStartEffect(int32_t effect, double duration);
  void mClearEffect(int32_t effect);
  int32_t mGameType();

  tPlayManager& fManager;
  int32_t fPauseDepth = 0;
  std::array<tEffect, kEffects> fEffects{};
  int32_t fShown = kNone;
  double fShownStart = 0;
};
