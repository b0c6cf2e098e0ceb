/*
 * Drives a run of arcade stages and the bonus rounds between them. The think methods are called as
 * the game runs: while fBonusKind is 0 they watch the board for a win, a stuck board or no pair
 * left and open the matching dialog. A nonzero kind hands the frame to one of two step machines,
 * timed by the stage's frame time. A round goes from its start through its thinks to
 * mBonusRoundOver, which pays the award, and then mBonusRoundExit, which clears the kind and may
 * start the next stage. The status object holds what outlasts a round: stage, score, helps left
 * and phase.
 */
#include "game/modes/tArcadeGame.h"

#include "engine/foundation/tRandom.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/board/tTileLayout.h"
#include "game/common/tSoundIds.h"
#include "game/modes/tArcadeDialogs.h"
#include "game/modes/tArcadeStatus.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tPlayTile.h"

namespace {

constexpr int32_t kSoundNextNumber = 10;
constexpr int32_t kSoundRightGuess = 368;
constexpr int32_t kSoundFound = 2;
constexpr double kMarkDelay = 500000;
constexpr double kNextNumberDelay = 750000;
constexpr double kResultDelay = 1500000;
// Phase 3 of the second round keeps updating the swaps until 5500000, so this span ends half a
// million units before the places are read.
constexpr double kSwapTime = 5000000;

}  // namespace

tArcadeGame::tArcadeGame(tPlayManager& manager, tArcadeStatus& status, tArcadeHost& host)
    : tArcadePlay(manager, status), fHost(host) {}

// The arcade ends with its game: a game started after it is no arcade.
tArcadeGame::~tArcadeGame() { fStatus.mSetPlaying(0); }

// Null both for a missing manager and for one whose arcade play is not a tArcadeGame.
tArcadeGame* tArcadeGame::mOf(tPlayManager* manager) {
  return manager != nullptr ? dynamic_cast<tArcadeGame*>(manager->mGetArcade()) : nullptr;
}

void tArcadeGame::mStartGame(const tArcadeSetupInfo& setup) {
  tPairlockBase& board = fManager.mGetBoard2();
  fStatus.mSetPlaying(1);
  fStatus.mSetClock(gPlayStage().mFrameTime());
  // The board's start time is read back from the status, so both clocks begin at the same instant.
  board.mSetStartTime(fStatus.mGetClock());
  fStatus.mSetStage(0);
  fStatus.mStartGame(setup);
  mBuildTimerBar(false);
  mStartArcadeStage();
}

// --- The dialogs' steps ------------------------------------------------------------------------------

void tArcadeGame::mNextStageStep() {
  gPlayStage().mRedraw();
  // The stage number moves on first, since both the last-stage test and the choice of bonus round
  // below read it.
  fStatus.mNextStage();
  if (fStatus.mIsLastStage()) {
    fStatus.mSetPlaying(0);
    return;
  }
  // A due bonus round takes the stage's place here; mEndBonusRound starts that stage once the
  // round is left.
  if (!mStartBonusRoundIfDue()) mStartArcadeStage();
}

// Kinds 1 and 3 are the higher-or-lower round, 2 and 4 the round of swapped tiles, and 0 means
// none is due. True tells the caller not to start a stage itself.
bool tArcadeGame::mStartBonusRoundIfDue() {
  const int32_t kind = gBonusKindAfterStage(fStatus.mGetStage());
  if (kind == 1 || kind == 3) mStartBonusRound1(kind);
  if (kind == 2 || kind == 4) mStartBonusRound2(kind);
  return kind != 0;
}

bool tArcadeGame::mSaveAtPhase(int32_t phase, bool resume) {
  fManager.mPauseGame(true);
  // The phase holds its value just for the save, so that mThinkGameFlow can tell from a loaded
  // game where to go on. It returns to playing below even when the save fails.
  fStatus.mSetPhase(phase);
  const bool saved = fHost.mSaveGame();
  if (saved) {
    fManager.mBuildPlayScreen();
    fManager.mRefreshPlayScreen();
    fManager.mUpdateMenus(0);
  }
  fStatus.mSetPhase(kArcadePhasePlaying);
  // Without resume the game stays in the pause taken at the top, whether or not the save
  // succeeded.
  if (resume) fManager.mResumeGame(true);
  return saved;
}

// --- The bonus rounds --------------------------------------------------------------------------------

void tArcadeGame::mLayBonusBoard(void (*build)(tTileLayout&)) {
  // The builder needs an emptied layout, and the board is reset last so that it works from the
  // finished one. Faces are not set here; the callers do that afterwards.
  tPairlockBase& board = fManager.mGetBoard2();
  tTileLayout& layout = board.mGetLayout();
  layout.mUnlinkTiles();
  layout.mClear();
  build(layout);
  layout.mUnlinkTiles();
  layout.mMarkAllRemoved();
  board.mResetBoard();
}

void tArcadeGame::mStartBonusRound(void (*build)(tTileLayout&)) {
  fButtonsOpen = 0;  // the round's panel takes the buttons' place
  fManager.fFacedownActive = 0;
  fManager.mSetFlagA(1);
  // fBonusKind must be set by the caller before this, since it selects the background.
  fHost.mLoadBackground(fManager, fBonusKind);
  mLayBonusBoard(build);
}

// The board of the round on the screen, with the bar, once its faces are set.
void tArcadeGame::mShowBonusBoard() {
  fManager.mBuildPlayScreen();
  mShowTimerBar();
  fManager.mRefreshPlayScreen();
  fManager.mUpdateMenus(0);
  fManager.mLayOutTiles(false);
}

void tArcadeGame::mStartBonusRound1(int32_t kind) {
  fBonusKind = kind;
  gPlayStage().mFadeToBlack();
  mStartBonusRound(gBuildBonusRound1Layout);
  fNumbers = gDrawBonusNumbers(kind);
  tPairlockBase& board = fManager.mGetBoard2();
  // Places 0 to 3 hold the known numbers and 4 to 7 the ones to guess: guess 2 compares place 2
  // with place 6. Just place 0 starts face up.
  for (int32_t i = 0; i < 8; ++i) {
    tTileObj* tile = board.mGetTile(i);
    tile->fTileface = fNumbers.fFaces[size_t(i)];
    tile->fFaceHidden = i == 0 ? 0 : 1;
  }
  fGuess = 0;
  fResults = {};
  fBR1Step = 0;
  fBR1NextTime = gPlayStage().mFrameTime();
  fBonusEndPending = 0;
  mShowBonusBoard();
  mTimerBar().mResetForBonusRound1();
  mTimerBar().mSetTicking(1);
  fHost.mOpenPanel(new tBR1ActionsDialog(*this));
  gPlayStage().mFadeIn();
}

void tArcadeGame::mStartBonusRound2(int32_t kind) {
  fBonusKind = kind;
  gPlayStage().mFadeToBlack();
  mStartBonusRound(gBuildBonusRound2Layout);
  // The attempts and their results are cleared here and not in mSetupBonusRound2, which runs again
  // for every new attempt. The timer bar is also reset just here, so the attempts share one span
  // of time.
  fAttempts = 0;
  fFound = {};
  mSetupBonusRound2();
  mTimerBar().mResetForBonusRound2();
  mTimerBar().mSetTicking(1);
  fBR2Phase = 0;
  mMarkBonusTime();
  fManager.fBonusRoundTwo = 1;
  fHost.mOpenPanel(new tBR2ActionsDialog(*this));
  gPlayStage().mFadeIn();
}

// Deals one attempt: five open faces, a random target among them and the list of swaps. mPick
// finds a place by its face, so the five faces must differ.
void tArcadeGame::mSetupBonusRound2() {
  tPairlockBase& board = fManager.mGetBoard2();
  fBonusFaces = gDealBonusRound2Faces();
  for (int32_t p = 0; p < 5; ++p) {
    tTileObj* tile = board.mGetTile(p);
    tile->fTileface = fBonusFaces[size_t(p)];
    tile->fFaceHidden = 0;
    tile->fState = tTileObj::kStateIdle;
  }
  fTargetPlace = gRandomModulo(5);
  fTargetFace = fBonusFaces[size_t(fTargetPlace)];
  fSwapsDrawn = gMakeBonusRound2Swaps(fBonusKind, fTargetPlace);
  uint32_t first[tBonusSwaps::kMaxSwaps], second[tBonusSwaps::kMaxSwaps];
  for (int32_t i = 0; i < fSwapsDrawn.fCount; ++i) {
    first[i] = uint32_t(fSwapsDrawn.fFirst[size_t(i)]);
    second[i] = uint32_t(fSwapsDrawn.fSecond[size_t(i)]);
  }
  fSwaps.mSetSwaps(uint32_t(fSwapsDrawn.fCount), first, second);
  // The play screen has to be built before the loop below, which looks up its tile sprites and
  // their positions.
  mShowBonusBoard();
  for (int32_t p = 0; p < 5; ++p) {
    fSwapSprites[size_t(p)].fTile = fManager.mFindTileSprite(p);
    int32_t x = 0, y = 0;
    fManager.mBoardScreen().mGetTileSpritePosition(p, x, y);
    fPlaceX[size_t(p)] = int16_t(x);
    // One height serves the whole row, taken from place 0.
    if (p == 0) fPlaceY = int16_t(y);
  }
  fSwaps.mSetRow(fPlaceY, fPlaceX.data(), uint32_t(fTargetPlace));
  fFollowerShown = 0;
}

void tArcadeGame::mMarkBonusTime() { fBR2PhaseStart = gPlayStage().mFrameTime(); }

int32_t tArcadeGame::mPlaceFace(int32_t place) {
  tTileObj* tile = fManager.mGetBoard2().mGetTile(place);
  return tile != nullptr ? tile->fTileface : -1;
}

// The follower marks the target's place: its tile is drawn selected.
void tArcadeGame::mShowFollower(bool on) {
  fFollowerShown = on ? 1 : 0;
  for (int32_t p = 0; p < 5; ++p) {
    tTileObj* tile = fManager.mGetBoard2().mGetTile(p);
    // Setting every other tile back to idle means a changed fTargetPlace leaves no old mark
    // behind.
    tile->fState = on && p == fTargetPlace ? tTileObj::kStateSelected : tTileObj::kStateIdle;
  }
}

void tArcadeGame::mBlinkFollower(double d) {
  // The factors amount to dividing by 450000: the mark is on for even counts and off for odd ones.
  // For d = 500000 the count is 1 and the mark is off; for d = 1000000 it is 2 and on.
  const int64_t n = int64_t(d * 0.1111111111111111 * 0.00002);
  if ((n & 1) != 0) {
    if (fFollowerShown) mShowFollower(false);
  } else if (!fFollowerShown) {
    mShowFollower(true);
  }
}

bool tArcadeGame::mGuess(bool higher) {
  if (fBonusKind != 1 && fBonusKind != 3) return false;
  // Step 0 is the wait for a guess, so a second press is refused until the think has marked this
  // one and opened the next number.
  if (fGuess < 0 || fGuess > 3 || fResults[size_t(fGuess)] != 0 || fBR1Step != 0) return false;
  const size_t g = size_t(fGuess);
  fManager.mGetBoard2().mGetTile(fGuess + 4)->fFaceHidden = 0;
  // Both comparisons are strict, so equal numbers count as wrong whichever button was pressed.
  const bool right = higher ? fNumbers.fNext[g] > fNumbers.fBase[g] : fNumbers.fNext[g] < fNumbers.fBase[g];
  fResults[g] = right ? 1 : 2;
  fManager.mLayOutTiles(false);
  fBR1NextTime = gPlayStage().mFrameTime() + kMarkDelay;
  gPlayStage().mPlaySound(kSoundNextNumber);
  fBR1Step = 1;
  return true;
}

int32_t tArcadeGame::mCountRight() const {
  int32_t n = 0;
  for (int32_t r : fResults) n += r == 1 ? 1 : 0;
  return n;
}

bool tArcadeGame::mPick(int32_t face) {
  // Phase 4 of the round opens the way for one click; the first pick that matches a place closes
  // it again.
  if ((fBonusKind != 2 && fBonusKind != 4) || fAcceptClick == 0 || fClicked != 0 || fAttempts >= 4) return false;
  int32_t k = -1;
  for (int32_t p = 0; p < 5; ++p)
    if (mPlaceFace(p) == face) k = p;
  if (k < 0) return false;  // a click that matches no place
  tPairlockBase& board = fManager.mGetBoard2();
  board.mGetTile(k)->fFaceHidden = 0;
  const bool found = k == fTargetPlace;
  fFound[size_t(fAttempts)] = found ? 1 : 2;
  // A wrong pick opens the right place too, so the player sees where the target was.
  if (!found) board.mGetTile(fTargetPlace)->fFaceHidden = 0;
  gPlayStage().mPlaySound(found ? kSoundFound : kSoundRefused);
  fPicked = k;
  ++fAttempts;
  // Phase 4 of mThinkBonusRoundB waits for this flag before it shows the result.
  fClicked = 1;
  fAcceptClick = 0;
  fManager.fClickPhase = 0;
  fManager.mLayOutTiles(false);
  return true;
}

int32_t tArcadeGame::mCountFound() const {
  int32_t n = 0;
  for (int32_t f : fFound) n += f == 1 ? 1 : 0;
  return n;
}

void tArcadeGame::mBonusRoundOver(int32_t result) {
  const tBonusAward award = gBonusAwardFor(result);
  fStatus.mSetBacksLeft(fStatus.mGetBacksLeft() + award.fBacks);
  fStatus.mSetMovesLeft(fStatus.mGetMovesLeft() + award.fMoves);
  fStatus.mAddScore(award.fPoints);
  const bool timeUp = fStatus.mGetSecondsLeft() == 0;
  fAcceptClick = 0;
  fManager.fClickPhase = 0;
  fManager.fBonusRoundTwo = 0;
  fBonusEndPending = 0;
  // The negative step and phase stop both bonus thinks, so the award cannot be paid twice while
  // the result dialog is open. fBonusKind stays set until mBonusRoundExit and keeps the normal
  // thinks off.
  fBR1Step = -1;
  fBR2Phase = -1;
  mTimerBar().mFreeze();
  // The result dialog tells what the panel showed.
  fHost.mClosePanel();
  fHost.mOpenDialog(new tBonusRoundOverDialog(fManager, award, timeUp));
}

void tArcadeGame::mBonusRoundExit(bool goOn) {
  if (goOn)
    gPlayStage().mFadeToBlack();
  else
    fLeftFromBonus = 1;
  fManager.mSetFlagA(0);
  // Cleared before mEndBonusRound, so that the stage it starts is run by the normal thinks again.
  fBonusKind = 0;
  fManager.mUpdateMenus(0);
  mEndBonusRound(goOn);
}

void tArcadeGame::mEndBonusRound(bool goOn) {
  fHost.mClosePanel();
  // Zero makes mThinkArcade open the Backs and Moves panel again.
  fButtonsOpen = 0;
  if (!goOn) return;
  fHost.mLoadBackground(fManager, 0);
  mStartArcadeStage();
  gPlayStage().mFadeIn();
}

// --- The thinks ---------------------------------------------------------------------------------------

void tArcadeGame::mThinkArcade() {
  if (fBonusKind != 0) return;
  mShowTimerBar();
  // The flag stays 0 when the host refuses the panel, so the next think tries again.
  if (fButtonsOpen == 0) fButtonsOpen = fHost.mOpenPanel(new tArcadeButtons(*this)) ? 1 : 0;
  if (mStageStep()) fHost.mOpenDialog(new tArcadeNoMoreTimeDialog(fManager));
  fManager.mRefreshPlayScreen();
}

bool tArcadeGame::mBonusClockStep() {
  mShowTimerBar();
  const double now = gPlayStage().mFrameTime();
  fStatus.mSetClock(now);
  fManager.mGetBoard2().mSetCurrentTime(now);
  // The timer bar is the round's clock, and the status just copies its seconds. True means that
  // none are left.
  fStatus.mSetSecondsLeft(mTimerBar().mGetSecondsShown());
  fStatus.mSetTickOffset(mTimerBar().mSinceLastTick());
  return fStatus.mGetSecondsLeft() == 0;
}

void tArcadeGame::mThinkBonusRoundA() {
  // After the fourth guess is marked the step is -1, but the pending end keeps this think running
  // until the result is due.
  if ((fBonusKind != 1 && fBonusKind != 3) || (fBR1Step == -1 && fBonusEndPending == 0)) return;
  const double now = gPlayStage().mFrameTime();
  // The stage may ask twice in a frame (every frame and in its flow check): once is the step.
  if (now == fLastBonusStep) return;
  fLastBonusStep = now;
  const bool done = fResults[3] != 0;
  if (done) mTimerBar().mFreeze();
  // The clock step runs first in the test so the status is updated even when the round is done. A
  // finished fourth guess can no longer lose to the clock.
  if (mBonusClockStep() && !done) {
    fBonusEndPending = 0;
    mBonusRoundOver(mCountRight());
    return;
  }
  if (fBR1NextTime <= now) {
    switch (fBR1Step) {
      case 0: fBR1NextTime = now; break;
      // For a guess at time t, step 1 ends at t + 500000 at the earliest, the verdict sounds at t
      // + 1000000 and the next number opens at t + 1750000. After the fourth guess the result
      // comes at t + 2500000 instead.
      case 1:
        fBR1NextTime = now + kMarkDelay;
        fBR1Step = 2;
        break;
      case 2:
        gPlayStage().mPlaySound(fResults[size_t(fGuess)] == 1 ? kSoundRightGuess : kSoundRefused);
        if (fResults[3] == 0) {
          fBR1Step = 3;
          fBR1NextTime = now + kNextNumberDelay;
        } else {
          fBonusEndPending = 1;
          fBR1Step = -1;
          fBR1NextTime = now + kResultDelay;
        }
        break;
      case 3:
        // Step 3 is entered just while the fourth result is empty, so fGuess never passes 3.
        ++fGuess;
        fManager.mGetBoard2().mGetTile(fGuess)->fFaceHidden = 0;
        fBR1NextTime = now;
        fBR1Step = 0;
        fManager.mLayOutTiles(false);
        gPlayStage().mPlaySound(kSoundNextNumber);
        break;
      default: break;
    }
  }
  fManager.mRefreshPlayScreen();
  if (fResults[3] != 0 && fBonusEndPending != 0 && fBR1NextTime <= now) {
    fBonusEndPending = 0;
    mBonusRoundOver(mCountRight());
  }
}

void tArcadeGame::mThinkBonusRoundB() {
  if ((fBonusKind != 2 && fBonusKind != 4) || fBR2Phase < 0) return;
  if (gPlayStage().mFrameTime() == fLastBonusStep) return;
  fLastBonusStep = gPlayStage().mFrameTime();
  // Time can run out in any phase; the attempts already found still count.
  if (mBonusClockStep()) {
    mBonusRoundOver(mCountFound());
    return;
  }
  const double now = gPlayStage().mFrameTime();
  const double d = now - fBR2PhaseStart;
  tPairlockBase& board = fManager.mGetBoard2();
  // The phases show the faces, blink the target, pause with the faces hidden, swap, wait for a
  // pick and show the result. d counts from the start of the current phase, so each change of
  // phase must call mMarkBonusTime.
  switch (fBR2Phase) {
    case 0:
      if (d > 1000000) {
        mShowFollower(true);
        fBR2Phase = 1;
        mMarkBonusTime();
      }
      break;
    case 1:
      if (d <= 1500000) {
        mBlinkFollower(d);
        break;
      }
      mShowFollower(false);
      for (int32_t p = 0; p < 5; ++p) board.mGetTile(p)->fFaceHidden = 1;
      fManager.mLayOutTiles(false);
      fBR2Phase = 2;
      mMarkBonusTime();
      break;
    case 2:
      if (d > 1000000) {
        fSwaps.mStartSwaps(kSwapTime);
        fBR2Phase = 3;
        mMarkBonusTime();
      }
      break;
    case 3:
      if (d <= 5500000) {
        fSwaps.mUpdateSwaps(now, kSwapTime);
        break;
      }
      // Until now fTargetPlace was the place before the swaps; from here it is where the followed
      // tile ended, which mPick and the mark rely on.
      fTargetPlace = int32_t(fSwaps.mFollowedIndex());
      fManager.mLayOutTiles(false);
      fClicked = 0;
      fAcceptClick = 1;
      fManager.fClickPhase = 1;
      fBR2Phase = 4;
      mMarkBonusTime();
      break;
    case 4:
      if (fClicked != 0) {
        fClicked = 0;
        fAcceptClick = 0;
        fBR2Phase = 5;
        mMarkBonusTime();
      }
      break;
    case 5:
      if (d <= 2000000) {
        mBlinkFollower(d);
        break;
      }
      mShowFollower(false);
      if (fAttempts >= 4) {
        mBonusRoundOver(mCountFound());
        return;
      }
      // Fewer than four attempts are used, so a new deal starts over from phase 0.
      mSetupBonusRound2();
      fBR2Phase = 0;
      mMarkBonusTime();
      break;
    default: break;
  }
  fManager.mRefreshPlayScreen();
}

void tArcadeGame::mResumeAfterFlow() { fManager.mResumeGame(true); }

void tArcadeGame::mThinkGameFlow() {
  if (fBonusKind != 0) return;
  tPairlockBase& board = fManager.mGetBoard2();
  const bool tilesLeft = board.mNumTiles() != 0;
  const bool pairAvailable = board.mHasMoves();
  const bool won = board.mIsWon();
  const bool singleStack = board.mIsStuck();
  const int32_t phase = fStatus.mGetPhase();
  const bool loadedDone = phase == kArcadePhaseStageDone || phase == kArcadePhaseBonusDone;
  // A loaded game saved at a result goes on from there: after a cleared stage with the next stage
  // (and its bonus round when due), after a bonus round's result with the stage it led to.
  const auto goOn = [&] {
    // Reset first, so that the next think does not take the same saved result again.
    fStatus.mSetPhase(kArcadePhasePlaying);
    // A game saved at a bonus result had its stage advanced before the round began, so just a
    // cleared stage moves on here.
    if (phase == kArcadePhaseStageDone) fStatus.mNextStage();
    if (fStatus.mIsLastStage())
      fStatus.mSetPlaying(0);
    else if (phase == kArcadePhaseBonusDone || !mStartBonusRoundIfDue())
      mStartArcadeStage();
    mResumeAfterFlow();
  };

  // A game saved at a bonus result may hold a board without pairs; it skips this dialog and goes
  // on further down.
  if (tilesLeft && !pairAvailable && !singleStack && phase != kArcadePhaseBonusDone) {
    fHost.mOpenDialog(new tArcadeNoMoreMovesDialog(fManager));
    return;
  }
  if (won) {
    fManager.mPauseGame(true);
    // Returning before the points are added keeps a loaded game from being paid again for the same
    // stage.
    if (loadedDone) {
      goOn();
      return;
    }
    fStatus.mAddScore(kStageClearPoints);
    // With mGetLastStage() at 10, clearing stage 8 opens the stage-clear dialog and clearing stage
    // 9 the win dialog.
    if (fStatus.mGetStage() < fStatus.mGetLastStage() - 1)
      fHost.mOpenDialog(new tArcadeStageClearDialog(fManager));
    else
      fHost.mOpenDialog(new tArcadeYouWinDialog(fManager));
    return;
  }
  if (singleStack) {
    if (loadedDone) {
      fManager.mPauseGame(true);
      goOn();
      return;
    }
    fHost.mOpenDialog(new tArcadeDeadlockDialog(fManager));
    return;
  }
  // The saved board is neither won nor stuck here, yet its phase says the result was reached, so
  // the run still moves on.
  if (phase == kArcadePhaseBonusDone || phase == kArcadePhaseStageDone) {
    fManager.mPauseGame(true);
    goOn();
  }
}

// --- The swaps' screen --------------------------------------------------------------------------------

double tArcadeGame::mFrameTime() { return gPlayStage().mFrameTime(); }
tTileGameManager* tArcadeGame::mGetBoard2() { return &fManager.mGetBoard2(); }
void tArcadeGame::mPlaySound(int32_t sound) { gPlayStage().mPlaySound(sound); }

// The sprite is looked up on each call, because a rebuilt play screen may have a different one.
// The result points into fSwapSprites, so the caller must not delete it.
tBonusSwapSprite* tArcadeGame::mCheckPlayTile(int32_t tileIndex) {
  if (tileIndex < 0 || tileIndex >= 5) return nullptr;
  tSwapSprite& sprite = fSwapSprites[size_t(tileIndex)];
  sprite.fTile = fManager.mFindTileSprite(tileIndex);
  return sprite.fTile != nullptr ? &sprite : nullptr;
}

void tArcadeGame::tSwapSprite::mMoveTo(int32_t x, int32_t y) {
  if (fTile != nullptr) fTile->mMoveTo(x, y);
}
