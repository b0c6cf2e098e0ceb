// The solver of the two-player tests: a stage whose frames play one of the three two-player games
// of the real program (1 best time, 2 most tiles, 3 competition). From the title it rests the
// pointer on the tile-matching button and clicks the popup's two players; the set-up opens on the
// stored kind and the smallest layout, takes (for most tiles) 15 seconds a turn for both from its
// time lists, and Enter starts the game; the whole-game solver (tRoadSolver.h) then plays it with
// mouse messages for whoever's turn it is. A most-tiles turn nobody plays ends on time, and the wall
// of fame opened from the menu stands twenty seconds over it; the competition's half-time dialog is
// answered with Enter and the second player dawdles three seconds; the result dialog is closed with
// a click, the wall of fame after it takes a name, and once the next two-player game is dealt the
// program ends. Hooks let a subclass look at the half-time and the result, and play an interlude
// between two pairs. Test code only; main
// thread.
#pragma once

#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/board/tPairlockBase.h"
#include "game/modes/tTwoPlayerDialogs.h"
#include "game/modes/tTwoPlayerResult.h"
#include "game/modes/tTwoPlayerSetupDialogs.h"
#include "game/modes/tWallOfFameDialog.h"
#include "game/play/tMenuTagTable.h"

namespace road {

constexpr uint32_t kTwoPlayerSeed = 20261227;
constexpr int32_t kSmallLayoutId = 120;    // "28 Tiles"
constexpr int32_t kFifteenSeconds = 3;     // the time lists' fourth entry
constexpr int32_t kDawdleFrames = 150;     // three seconds before the second half's first click
constexpr int32_t kWallOpenFrames = 1000;  // twenty seconds, longer than a turn
constexpr double kMicroseconds = 1000000.0;
constexpr int32_t kSettleFrames = 30;  // a dialog stands this long before it is answered

template <typename T>
T* gOpenHandler() {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  return layer != nullptr && layer->mIsOpen() ? dynamic_cast<T*>(layer->mGetHandler()) : nullptr;
}

// The two-player game of one kind (1 best time, 2 most tiles, 3 competition), step by step.
class tTwoPlayerRoad : public tSolverStage {
 public:
  enum eTwo {
    kTitle,
    kPopup,
    kSetup,
    kStarting,
    kTimeOut,
    kWallHeld,
    kPlaying,
    kHalfTime,
    kSecondHalf,
    kResult,
    kNext,
    kDone
  };

  tTwoPlayerRoad(tFakeSystemClock& clock, uint32_t kind) : tSolverStage(clock, kTwoPlayerSeed), fKind(kind) {}

  // Hooks: the half-time dialog and the result dialog, each once it has stood a while.
  virtual void mAtHalfTime() {}
  virtual void mAtResult() {}
  // Between two pairs of play: true while the subclass does something else with the game.
  virtual bool mInterlude() { return false; }

  int32_t mHandleGameEvent(const tEvtRecord& event, int32_t* pending) override {
    if (tAppEvent::mIs(event, kGameEventStartGame)) ++fStarts;
    return tSolverStage::mHandleGameEvent(event, pending);
  }

  void mFrame() override {
    fClock.mAdvanceMilliseconds(kFrameMilliseconds);
    tMyStage::mFrame();
    if (++fFrames > kFrameLimit && fTwo != kDone) mStop("the game did not reach its end in time");
    if (fStep == kQuitting && fTwo != kDone) fTwo = kDone;  // the solver gave up; its problem is listed
    mTwoStep();
  }

  void mStop(const std::string& why) {
    fProblems += why + " (two-player step " + std::to_string(fTwo) + ", frame " + std::to_string(fFrames) + ")\n";
    fTwo = kDone;
    gGetEvtMgr().mRequestQuit(1, false);
  }

  tPairlockBase& mBoard() { return gPlayManager->mGetBoard2(); }
  // The current player's turn time left in a most-tiles game, in seconds.
  double mTurnLeft() {
    tPairlockBase& board = mBoard();
    const int32_t p = board.mGetCurrentPlayer() != 0 ? 1 : 0;
    return (tPairlockBase::mTurnAllowance(kFifteenSeconds + 1) - (gFrameTime - board.mGetPlayerClock(p))) /
           kMicroseconds;
  }
  void mNext(eTwo step) {
    fTwo = step;
    fShownFrames = 0;
    fTwoFrame = fFrames;
  }
  int32_t mSince() const { return fFrames - fTwoFrame; }

  void mTwoStep() {
    switch (fTwo) {
      case kTitle:
        if (mTitleShown() && gPlayManager == nullptr) {
          // The set-up opens on the stored kind and layout; its own controls take the rest.
          gSetPref(kPref2GameTypePlayer, int32_t(fKind));
          gSetPref(kPrefCurrentLayoutID, kSmallLayoutId);
          gPost(kMsgMouseMove, 481, 298);  // the tile-matching button
          mNext(kPopup);
        }
        break;
      case kPopup:
        if (mSince() == 40) {
          gPost(kMsgMouseMove, 736, 394);  // the popup's two players
          gPost(kMsgLeftDown, 736, 394);
          gPost(kMsgLeftUp, 736, 394);
          mNext(kSetup);
        }
        break;
      case kSetup:
        if (auto* setup = gOpenHandler<tNew2PlayerSetupDialog>()) {
          if (mSince() < 5) break;
          if (fKind == 2) {
            setup->fPlayerOneTimeList.mSetSelection(kFifteenSeconds);
            setup->fPlayerTwoTimeList.mSetSelection(kFifteenSeconds);
          }
          fSetupKind = setup->mGameType();
          gPost(kMsgKeyDown, 0, 0, 13, 13);
          mNext(kStarting);
        } else if (mSince() > 200) {
          mStop("the title's popup opened no two-player set-up");
        }
        break;
      case kStarting:
        if (gPlayManager != nullptr && gPlayManager->mTileSpriteCount() > 0 && !gDialogOpen() && gIntro == nullptr) {
          fGameType = mBoard().mGetGameType();
          fStartTiles = mBoard().mNumTiles();
          fTimeOutFrom = fHalfStart[0] = gFrameTime;
          mNext(fKind == 2 ? kTimeOut : kPlaying);
          fStep = kPlay;
          fStepFrame = fFrames;
        } else if (mSince() > 600) {
          mStop("no two-player game started from the set-up");
        }
        break;
      case kTimeOut:
        // Nobody plays the first turn: it ends on time, then the wall of fame is opened from the menu.
        if (mBoard().mGetCurrentPlayer() != 0) {
          fTurnEndedAfter = (gFrameTime - fTimeOutFrom) / kMicroseconds;
          fPlayerBeforeWall = mBoard().mGetCurrentPlayer();
          fLeftBeforeWall = mTurnLeft();
          gPostEvent(tMenuEvent{kCmdWallOfFame}.mRecord());
          mNext(kWallHeld);
        } else if (mSince() > 1500) {
          mStop("the most-tiles turn did not end on time");
        }
        break;
      case kWallHeld:
        if (gOpenHandler<tWallOfFameDialog>() != nullptr) {
          fWallOpened = true;
          if (mSince() == kWallOpenFrames) {
            fPlayerHeld = mBoard().mGetCurrentPlayer() == fPlayerBeforeWall;
            gPost(kMsgKeyDown, 0, 0, 27, 27);
          }
        } else if (fWallOpened && mSince() > kWallOpenFrames) {
          fLeftAfterWall = mTurnLeft();
          mNext(kPlaying);
          fStepFrame = fFrames;
          fLastClick = fFrames;
        } else if (mSince() > 200 && !fWallOpened) {
          mStop("the menu's wall of fame did not open");
        }
        break;
      case kPlaying:
        if (fPair.fFirst == nullptr && mInterlude()) {
          // The solver waits, and its patience starts afresh after the interlude.
          fStepFrame = fLastClick = fFrames;
          break;
        }
        mPlay();
        if (fStep != kWaitForEnd) break;
        fHalfEnd[fHalfTimeShown ? 1 : 0] = gFrameTime;
        if (fKind == 3 && !fHalfTimeShown) {
          mNext(kHalfTime);
        } else {
          mNext(kResult);
        }
        break;
      case kHalfTime:
        if (gOpenHandler<tOntoPlayer2Dialog>() != nullptr) {
          if (fHalfTimeShown || ++fShownFrames < kSettleFrames) break;
          fHalfTimeShown = true;
          fFirstHalf = mBoard().mGetTurnTime(0) / kMicroseconds;
          mAtHalfTime();
          gPost(kMsgKeyDown, 0, 0, 13, 13);
          mNext(kSecondHalf);
        } else if (mSince() > 400) {
          mStop("no half-time dialog after the first half");
        }
        break;
      case kSecondHalf:
        if (!gDialogOpen() && gPlayManager != nullptr && mBoard().mNumTiles() == fStartTiles &&
            mBoard().mGetCurrentPlayer() == 1) {
          if (!fSecondHalfDealt) fHalfStart[1] = gFrameTime;
          fSecondHalfDealt = true;
          if (mSince() < kDawdleFrames) break;
          fCleared = false;
          fPair = tPositionPair{};
          fStep = kPlay;
          fStepFrame = fFrames;
          mNext(kPlaying);
        } else if (mSince() > 400) {
          mStop("the second player did not get the starting deal");
        }
        break;
      case kResult:
        if (auto* result = gOpenHandler<tTwoPlayerResultDialog>()) {
          if (++fShownFrames < kSettleFrames || fResult >= 0) break;
          fResult = dynamic_cast<tPlayerOneWinsDialog*>(result) != nullptr   ? kPlayerOneWins
                    : dynamic_cast<tPlayerTwoWinsDialog*>(result) != nullptr ? kPlayerTwoWins
                                                                             : kPlayersTie;
          fCompared = gCompareTwoPlayerResult(mBoard(), fGameType);
          fTimes[0] = mBoard().mGetTurnTime(0) / kMicroseconds;
          fTimes[1] = mBoard().mGetTurnTime(1) / kMicroseconds;
          fTiles[0] = mBoard().mGetPlayerValue(0);
          fTiles[1] = mBoard().mGetPlayerValue(1);
          mAtResult();
          gPost(kMsgMouseMove, 480, 360);
          gPost(kMsgLeftDown, 480, 360);
          gPost(kMsgLeftUp, 480, 360);
          mNext(kNext);
        } else if (mSince() > 400) {
          mStop("no two-player result after the game");
        }
        break;
      case kNext:
        if (auto* wall = gOpenHandler<tWallOfFameDialog>()) {
          if (fWallPage >= 0) break;
          fWallPage = int32_t(wall->mGetPage());
          fWallRow = wall->mNewRow();
          for (const char c : std::string("Al")) gPost(kMsgChar, 0, 0, c);
          gPost(kMsgKeyDown, 0, 0, 27, 27);
        } else if (fStarts == 2 && gPlayManager != nullptr && gPlayManager->mTileSpriteCount() > 0 && !gDialogOpen()) {
          fNextGame = mBoard().mGetGameType() == fGameType && mBoard().mNumTiles() == fStartTiles &&
                      mBoard().mGetCurrentPlayer() == 0;
          mNext(kDone);
          fStep = kQuitting;
          gGetEvtMgr().mRequestQuit(0, false);
        } else if (mSince() > 600) {
          mStop("no next two-player game after the result");
        }
        break;
      case kDone: break;
    }
  }

  uint32_t fKind;
  eTwo fTwo = kTitle;
  int32_t fTwoFrame = 0, fStarts = 0, fShownFrames = 0;
  uint32_t fSetupKind = 0;
  int32_t fGameType = -1;
  double fTimeOutFrom = 0, fTurnEndedAfter = 0, fLeftBeforeWall = 0, fLeftAfterWall = 0, fFirstHalf = 0;
  int32_t fPlayerBeforeWall = -1;
  bool fWallOpened = false, fPlayerHeld = false, fHalfTimeShown = false, fSecondHalfDealt = false;
  bool fNextGame = false;
  int32_t fResult = -1, fCompared = -1, fWallPage = -1, fWallRow = -2;
  double fTimes[2] = {0, 0};
  double fHalfStart[2] = {0, 0}, fHalfEnd[2] = {0, 0};  // frame times: a half dealt, and cleared
  int32_t fTiles[2] = {0, 0};
};

}  // namespace road
