// The arcade's two records: tArcadeSetupInfo, what the player chose in the arcade setup
// (gArcadeSetup), and tArcadeStatus, the running arcade game (gArcadeStatus): stage, difficulty,
// timer setting and snapshot, Backs and Moves, score, the copies taken at each stage start, the
// arcade clock, the match clock and the flow phase. The stage, the play screen, the board's match
// scoring, the arcade play control, the bonus rounds and the arcade dialogs read and change
// gArcadeStatus through the operations here; neither record draws anything. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

enum eArcadePhase : int32_t {
  kArcadePhasePlaying = 0,
  kArcadePhaseStageDone = 1,     // saved at a cleared or deadlocked stage: go on with the next
  kArcadePhaseRestartStage = 2,  // saved out of moves or time: the stage starts again on loading
  kArcadePhaseBonusDone = 3,     // saved at a bonus-round result: go on with the current stage
};

class tArcadeSetupInfo {
 public:
  static constexpr int32_t kTimerChoices = 7;  // 0 no timer, n = n minutes
  static constexpr int32_t kDifficulties = 4;  // Easy, Medium, Advanced, Master

  tArcadeSetupInfo() = default;
  tArcadeSetupInfo(const tArcadeSetupInfo&) = default;
  tArcadeSetupInfo& operator=(const tArcadeSetupInfo&) = default;
  virtual ~tArcadeSetupInfo() = default;

  // fTimerSeconds from fTimerChoice: 1 to 6 give 60 to 360 seconds, anything else no timer.
  void mSetTimerSeconds();
  tString mGetPlayerName() const { return fPlayerName; }

  tString fPlayerName;
  int32_t fTimerChoice = -1;
  int32_t fDifficulty = -1;
  uint8_t fHelpsOn = 0;
  int32_t fTimerSeconds = 0;
};

class tArcadeStatus {
 public:
  static constexpr int32_t kStages = 25;
  static constexpr int32_t kHelpsPerGrant = 3;
  // What the match clock answers before the first match of a game: more than ten seconds.
  static constexpr double kNoMatchYet = 10000001.0;

  tArcadeStatus() = default;
  virtual ~tArcadeStatus() = default;

  void mSetPlaying(uint8_t on) { fPlaying = on; }
  bool mIsPlaying() const { return fPlaying != 0; }
  // Stores the level and the seconds each match adds: 5, 4, 3, 2 for levels 0 to 3, else 0.
  void mSetLevel(int32_t level);
  int32_t mGetLevel() const { return fLevel; }
  int32_t mGetMatchBonusSeconds() const { return fMatchBonusSeconds; }
  void mSetTimerSetting(int32_t seconds) { fTimerSeconds = seconds; }
  int32_t mGetTimerSetting() const { return fTimerSeconds; }
  // The timer bar's snapshot the stage takes every frame and a saved game keeps.
  void mSetTickOffset(double offset) { fTickOffset = offset; }
  double mGetTickOffset() const { return fTickOffset; }
  void mSetSecondsLeft(int32_t seconds) { fSecondsLeft = seconds; }
  int32_t mGetSecondsLeft() const { return fSecondsLeft; }

  void mSetStage(int32_t stage) { fStage = stage; }
  int32_t mGetStage() const { return fStage; }
  int32_t mNextStage() { return ++fStage; }
  int32_t mGetLastStage() const { return fLastStage; }
  // True once the 25th stage has been advanced past, not while it is played.
  bool mIsLastStage() const { return fStage >= fLastStage; }
  void mSetClock(double clock) { fClock = clock; }
  double mGetClock() const { return fClock; }

  void mStartGame(const tArcadeSetupInfo& setup);
  // Backs and Moves back to 3 each with helps on, else 0; the stage-start copies stay.
  void mResetHelps();
  void mSetTries(int32_t tries) { fTries = tries; }
  void mAddTry() { ++fTries; }
  int32_t mGetTries() const { return fTries; }
  void mSetHelpsOn(uint8_t on) { fHelpsOn = on; }
  bool mAreHelpsOn() const { return fHelpsOn != 0; }

  int32_t mGetMovesLeft() const { return fMovesLeft; }
  void mSetMovesLeft(int32_t moves) { fMovesLeft = moves; }
  int32_t mUseMove() { return fMovesLeft = fMovesLeft > 0 ? fMovesLeft - 1 : 0; }
  int32_t mGetBacksLeft() const { return fBacksLeft; }
  void mSetBacksLeft(int32_t backs) { fBacksLeft = backs; }
  int32_t mUseBack() { return fBacksLeft = fBacksLeft > 0 ? fBacksLeft - 1 : 0; }
  int32_t mGetSavedMoves() const { return fSavedMoves; }
  void mSetSavedMoves(int32_t moves) { fSavedMoves = moves; }
  int32_t mGetSavedBacks() const { return fSavedBacks; }
  void mSetSavedBacks(int32_t backs) { fSavedBacks = backs; }
  int32_t mGetSavedScore() const { return fSavedScore; }
  void mSetSavedScore(int32_t score) { fSavedScore = score; }
  void mSetPhase(int32_t phase) { fPhase = phase; }
  int32_t mGetPhase() const { return fPhase; }
  int32_t mGetScore() const { return fScore; }
  void mSetScore(int32_t score) { fScore = score; }
  int32_t mAddScore(int32_t points) { return fScore += points; }

  // The stage-start copies of score, Moves and Backs, and their return at a restart.
  void mSaveCounts();
  void mRestoreSaved();
  void mClearCounters();

  // The match clock: the board's pair removal turns it on, reads it and marks each match.
  void mSetMatchTimerOn(uint8_t on) { fMatchTimeRecorded = on; }
  void mMarkMatchTime() { fLastMatchTime = fClock; }
  void mSetLastMatchTime(double time) { fLastMatchTime = time; }
  double mSinceLastMatch() const { return fMatchTimeRecorded == 0 ? kNoMatchYet : fClock - fLastMatchTime; }
  // Set by the stage's arcade step on a stage's first frame; cleared at every stage start,
  // restart and continue, so each stage's first match is timed from that stage's first frame.
  void mSetStageClockStarted(uint8_t on) { fStageClockStarted = on; }
  bool mIsStageClockStarted() const { return fStageClockStarted != 0; }

  // The arcade's result in the wall of fame: the score per try, truncated.
  int32_t mResultPerTry() const { return fTries != 0 ? fScore / fTries : 0; }

 private:
  uint8_t fPlaying = 0;
  int32_t fLevel = -1;
  int32_t fMatchBonusSeconds = 0;
  int32_t fTimerSeconds = 0;
  double fTickOffset = 0.0;
  int32_t fStage = 0;
  double fClock = 0.0;
  int32_t fLastStage = kStages;
  int32_t fTries = 1;
  int32_t fSecondsLeft = 0;
  uint8_t fHelpsOn = 0;
  int32_t fMovesLeft = 0;
  int32_t fBacksLeft = 0;
  int32_t fSavedMoves = 0;
  int32_t fSavedBacks = 0;
  int32_t fScore = 0;
  int32_t fSavedScore = 0;
  uint8_t fMatchTimeRecorded = 0;
  double fLastMatchTime = 0.0;
  int32_t fPhase = kArcadePhasePlaying;
  uint8_t fStageClockStarted = 0;
};

// The running arcade game and the player's arcade choices, for the program's life.
extern tArcadeStatus gArcadeStatus;
extern tArcadeSetupInfo gArcadeSetup;

// What the arcade info box shows.
int32_t gArcadeGetScore();
int32_t gArcadeGetStageNumber();  // counted from 1
int32_t gArcadeGetMovesLeft();
int32_t gArcadeGetBacksLeft();
