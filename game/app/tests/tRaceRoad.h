// The solver of the race tests: a stage whose frames play a Duvizevozir race of the real program
// against two computer opponents. From the title it rests the pointer on the tile-matching button,
// clicks the popup's Duvizevozir race, switches the third opponent off in the set-up (the fourth
// goes with it), presses Enter, and then plays the person's seat with mouse messages (a free pair
// whose tiles nobody holds) while the opponents race for theirs, until the result dialog shows; it
// reads the result, presses Enter (go on), waits for the next race and ends the program. Hooks let a subclass look at
// the race and the result. Test code only; main thread.
#pragma once

#include <string>

#include "engine/ui/tDialogObj.h"
#include "game/app/tRaceDialogs.h"
#include "game/app/tStageRaces.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/modes/tDuvizevozirAI.h"
#include "game/modes/tDuvizevozirScore.h"
#include "game/modes/tRoundWinnerScore.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tWinnerGraphics.h"

namespace road {

constexpr int32_t kRaceFrameLimit = 60000;  // a race, or a Corvane round
constexpr int32_t kPersonStep = 12;         // frames between the person's clicks

class tRaceStage : public tSolverStage {
 public:
  enum eRaceStep { kRaceTitle, kRacePopup, kRaceSetup, kRaceStarting, kRacePlay, kRaceResult, kRaceAfter, kRaceQuit };

  explicit tRaceStage(tFakeSystemClock& clock, uint32_t seed, eRace race = eRace::kDuvizevozir)
      : tSolverStage(clock, seed), fKind(race) {}

  // Hooks: a frame of the race (board and pointers up), and the result dialog as it first shows.
  virtual void mDuringRace() {}
  virtual void mAtResult() {}

  template <typename T>
  static T* mOpenHandler() {
    tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
    return layer != nullptr && layer->mIsOpen() ? dynamic_cast<T*>(layer->mGetHandler()) : nullptr;
  }

  void mFrame() override {
    fClock.mAdvanceMilliseconds(kFrameMilliseconds);
    tMyStage::mFrame();
    if (++fFrames - fRoundFrame > kRaceFrameLimit && fRace != kRaceQuit)
      mRaceFail("the race did not reach its result in time");
    mRaceStep();
  }

  void mRaceFail(const std::string& why) {
    fProblems += why + " (race step " + std::to_string(fRace) + ", frame " + std::to_string(fFrames) + ")\n";
    fRace = kRaceQuit;
    gGetEvtMgr().mRequestQuit(1, false);
  }

  void mRaceStep() {
    switch (fRace) {
      case kRaceTitle:
        if (mTitleShown() && gPlayManager == nullptr) {
          gPost(kMsgMouseMove, 481, 298);  // the tile-matching button
          fRace = kRacePopup;
          fStepFrame = fFrames;
        }
        break;
      case kRacePopup:
        if (fFrames - fStepFrame == 40) {
          // The popup's Duvizevozir race, or the Corvane race above it.
          const int32_t y = fKind == eRace::kCorvane ? 430 : 466;
          gPost(kMsgMouseMove, 736, y);
          gPost(kMsgLeftDown, 736, y);
          gPost(kMsgLeftUp, 736, y);
        }
        if (auto* setup = mOpenSetup()) {
          fSetup = setup;
          fRace = kRaceSetup;
          fStepFrame = fFrames;
        } else if (fFrames - fStepFrame > 200) {
          mRaceFail("the title's popup opened no Duvizevozir set-up");
        }
        break;
      case kRaceSetup:
        if (fFrames - fStepFrame == 5) {
          gPost(kMsgMouseMove, 280, 364);  // the third opponent's check box
          gPost(kMsgLeftDown, 280, 364);
          gPost(kMsgLeftUp, 280, 364);
        }
        if (fFrames - fStepFrame == 15) {
          fThirdOff = fSetup->mTakesPart(2).mGet() == 0 && fSetup->mTakesPart(3).mGet() == 0;
          if (fSeed != 0) gRandomSeed = fSeed;
          gPost(kMsgKeyDown, 0, 0, 13, 13);
        }
        if (fFrames - fStepFrame > 15 && mOpenSetup() == nullptr) {
          fRace = kRaceStarting;
          fStepFrame = fFrames;
        }
        break;
      case kRaceStarting:
        // A Corvane round's board has sent no result yet.
        if (gPlayManager != nullptr && gPlayManager->mGetFlagA() == 0 && gPlayManager->mTileSpriteCount() > 0 &&
            gSeatAIs[1] != nullptr && gSeatAIs[2] != nullptr && gPlayerCursors != nullptr && !gDialogOpen()) {
          fOpponents = (gSeatAIs[3] == nullptr && gSeatAIs[4] == nullptr) ? 2 : -1;
          fRaceType = gPlayManager->mGetBoard2().mGetGameType();
          fStartTiles = gPlayManager->mGetBoard2().mNumTiles();
          for (int32_t seat = 1; seat <= 2; ++seat)
            gPlayerCursors->mGetCursorPosition(fStartX[seat], fStartY[seat], seat);
          fRace = kRacePlay;
          fStepFrame = fFrames;
        } else if (fFrames - fStepFrame > 600) {
          mRaceFail("no race started from the set-up");
        }
        break;
      case kRacePlay: mRacePlay(); break;
      case kRaceResult:
        if (fFrames - fStepFrame == 30) {
          mAtResult();
          gPost(kMsgKeyDown, 0, 0, 13, 13);
        }
        if (fFrames - fStepFrame > 30 && mOpenHandler<tRaceResultDialog>() == nullptr) {
          fWentOn = gDuvizevozirScore == nullptr && gPairlockNet != nullptr && gPairlockNet->mGetWaitingFlag() != 0;
          if (fKind == eRace::kCorvane && !fSeriesOver) {
            // The next round: the host starts it once every seat is ready.
            fRace = kRaceStarting;
          } else {
            fRace = kRaceAfter;
          }
          fStepFrame = fFrames;
        }
        break;
      case kRaceAfter:
        // Every seat ready: the host starts the next race, with its opponents again.
        if (gPlayManager != nullptr && gPlayManager->mGetBoard2().mNumTiles() == fStartTiles &&
            gPlayManager->mGetBoard2().mGetGameType() == fRaceType && gSeatAIs[1] != nullptr && gSeatAIs[2] != nullptr)
          fNextRace = true;
        if (fNextRace || fFrames - fStepFrame == 400) {
          fRace = kRaceQuit;
          fStep = kQuitting;
          gGetEvtMgr().mRequestQuit(0, false);
        }
        break;
      default: break;
    }
  }

  void mRacePlay() {
    if (auto* round = mOpenHandler<tRoundWinnerScoreDialog>()) {
      ++fRounds;
      fRoundFrame = fFrames;
      fSeriesOver = gRoundWinnerScore != nullptr && gRoundWinnerScore->mIsGameOver();
      for (int32_t row = 1; row <= 7; ++row)
        for (int32_t column = 0; column < 3; ++column) fCells[row - 1][column] = round->mCell(row, column).mToUTF8();
      if (gRoundWinnerScore != nullptr) {
        fRoundsRecorded = gRoundWinnerScore->mRounds();
        fSeriesWinner = gRoundWinnerScore->mWinnerSeat();
        fSeriesTotal = gRoundWinnerScore->mWinnerTotal();
        fWinsOfWinner = gRoundWinnerScore->mWins(fSeriesWinner);
      }
      fRace = kRaceResult;
      fStepFrame = fFrames;
      return;
    }
    if (auto* result = mOpenHandler<tDuvizevozirScoreDialog>()) {
      fCleared = gPlayManager != nullptr && gPlayManager->mGetBoard2().mNumTiles() == 0;
      for (int32_t row = 1; row <= 7; ++row)
        for (int32_t column = 0; column < 3; ++column) fCells[row - 1][column] = result->mCell(row, column).mToUTF8();
      if (gPlayManager != nullptr)
        for (int32_t seat = 0; seat < 5; ++seat) fValues[seat] = gPlayManager->mGetBoard2().mGetPlayerValue(seat);
      fRace = kRaceResult;
      fStepFrame = fFrames;
      return;
    }
    if (gPlayManager == nullptr) {
      mRaceFail("the play manager went away during the race");
      return;
    }
    tPairlockBase& board = gPlayManager->mGetBoard2();
    if (gPlayManager->mWinnerGraphics().mIsShown(tWinnerGraphics::kRace)) ++fWinnerPictureFrames;
    for (int32_t seat = 1; seat <= 2; ++seat) {
      int16_t x = 0, y = 0;
      gPlayerCursors->mGetCursorPosition(x, y, seat);
      if (x != fStartX[seat] || y != fStartY[seat]) fPointersMoved |= 1 << seat;
    }
    mDuringRace();
    if (gDialogOpen() || fFrames - fLastClick < kPersonStep) return;
    // The person's pair, until it goes or another player takes one of its tiles.
    auto mine = [](const tTilePos* p) {
      if (p == nullptr || p->fRemoved != 0 || !p->mHoldsLiveTile()) return false;
      const int32_t s = p->mGetTileObj()->fState;
      return s == tTileObj::kStateIdle || s == tTileObj::kStateRequested || s == tTileObj::kStateSelected;
    };
    if (fPair.fFirst != nullptr && (!mine(fPair.fFirst) || !mine(fPair.fSecond))) fPair = tPositionPair{};
    if (fPair.fFirst == nullptr) {
      if (board.mAnyTileBeingRemoved()) return;
      board.mUpdateMoveList();
      const std::vector<tPositionPair>& moves = board.mMoveList();
      for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        if (mine(it->fFirst) && mine(it->fSecond) && it->fFirst->mGetTileObj()->fState == 0 &&
            it->fSecond->mGetTileObj()->fState == 0) {
          fPair = *it;
          break;
        }
      if (fPair.fFirst == nullptr) return;
    }
    tPlayTile* first = mSpriteOn(fPair.fFirst);
    tPlayTile* second = mSpriteOn(fPair.fSecond);
    if (first == nullptr || second == nullptr) return;
    if (first->mGetTile()->fState != kHeldBySeatZero)
      mClick(*first);
    else if (second->mGetTile()->fState == 0)
      mClick(*second);
  }

  eRaceStep fRace = kRaceTitle;
  tRaceSetupDialog* mOpenSetup() {
    auto* setup = mOpenHandler<tRaceSetupDialog>();
    return setup != nullptr && setup->mRace() == fKind ? setup : nullptr;
  }

  eRace fKind;
  tRaceSetupDialog* fSetup = nullptr;
  bool fThirdOff = false, fWentOn = false, fNextRace = false;
  int32_t fOpponents = 0, fRaceType = -1, fPointersMoved = 0;
  int16_t fStartX[5] = {}, fStartY[5] = {};
  std::string fCells[7][3];
  int32_t fWinnerPictureFrames = 0;  // frames the race's winner picture stood before the result
  // A Corvane series: the rounds shown, whether the last ended it, its winner's seat, wins and total.
  int32_t fRoundFrame = 0, fRounds = 0, fRoundsRecorded = 0, fSeriesWinner = -1, fWinsOfWinner = 0;
  uint32_t fSeriesTotal = 0;
  bool fSeriesOver = false;
  int32_t fValues[5] = {};
};

}  // namespace road
