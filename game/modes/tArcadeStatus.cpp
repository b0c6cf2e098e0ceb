/*
 * Fills a new arcade game's record from the setup choices, and keeps a second copy of score, Moves
 * and Backs so that a restarted stage can put them back. mSetTimerSeconds has to run on the setup
 * before mStartGame, which copies the finished seconds and not the choice.
 */
#include "game/modes/tArcadeStatus.h"

tArcadeStatus gArcadeStatus;
tArcadeSetupInfo gArcadeSetup;

void tArcadeSetupInfo::mSetTimerSeconds() {
  fTimerSeconds = fTimerChoice >= 1 && fTimerChoice < kTimerChoices ? 60 * fTimerChoice : 0;
}

void tArcadeStatus::mSetLevel(int32_t level) {
  fLevel = level;
  fMatchBonusSeconds = level >= 0 && level < tArcadeSetupInfo::kDifficulties ? 5 - level : 0;
}

// The order matters: mResetHelps reads fHelpsOn, and mSaveCounts comes last so the saved copies
// hold the fresh helps and a zero score.
void tArcadeStatus::mStartGame(const tArcadeSetupInfo& setup) {
  mSetLevel(setup.fDifficulty);
  fTimerSeconds = setup.fTimerSeconds;
  fHelpsOn = setup.fHelpsOn != 0 ? 1 : 0;
  mResetHelps();
  mClearCounters();
  mSaveCounts();
}

void tArcadeStatus::mResetHelps() { fMovesLeft = fBacksLeft = fHelpsOn != 0 ? kHelpsPerGrant : 0; }

void tArcadeStatus::mSaveCounts() {
  fSavedScore = fScore;
  fSavedMoves = fMovesLeft;
  fSavedBacks = fBacksLeft;
}

void tArcadeStatus::mRestoreSaved() {
  fScore = fSavedScore;
  fMovesLeft = fSavedMoves;
  fBacksLeft = fSavedBacks;
}

void tArcadeStatus::mClearCounters() {
  fLastMatchTime = 0.0;
  fScore = 0;
  fSavedScore = 0;
  fMatchTimeRecorded = 0;
  fStageClockStarted = 0;
}

int32_t gArcadeGetScore() { return gArcadeStatus.mGetScore(); }
int32_t gArcadeGetStageNumber() { return gArcadeStatus.mGetStage() + 1; }
int32_t gArcadeGetMovesLeft() { return gArcadeStatus.mGetMovesLeft(); }
int32_t gArcadeGetBacksLeft() { return gArcadeStatus.mGetBacksLeft(); }
