// The solver of the whole-game tests: a stage whose frames play the real program. Each frame moves
// the fake clock 20 ms, runs the game's frame, then the next step: from the title a classic game
// starts from the title's command (on a fixed seed when one is given), the board is read and played with mouse messages
// to the window (pointer move, press and release on a point of each tile of a free matching pair that no other tile
// covers, following the deal's own solution where it can), and after every pair the end of the game: the reward's
// fortune cookie closed with Enter, the next game dealt, and the quit. A subclass may stop after some pairs
// (mAfterPair). Test code only; main thread.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tRandom.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tFileChooser.h"
#include "game/app/tIntroObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageObjects.h"
#include "game/modes/tRewardObj.h"
#include "game/app/tTitleDialogs.h"
#include "game/board/tTileObj.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayTile.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/tWindowBackend.h"

namespace road {

constexpr uint32_t kFrameMilliseconds = 20;
constexpr int32_t kFramesPerPair = 400;
constexpr int32_t kFrameLimit = 40000;
constexpr int32_t kHeldBySeatZero = 7;
constexpr int32_t kClickRetryFrames = 10;

inline void gPost(eWindowMessage message, int32_t x = 0, int32_t y = 0, intptr_t word = 0, intptr_t lng = 0) {
  tWindowMessage out;
  out.fMessage = message;
  out.fX = x;
  out.fY = y;
  out.fWord = word;
  out.fLong = lng;
  gWindowBackend().mPostMessage(out);
}

// Whether the file chooser is open on one of the stage's dialog layers (its own loop runs then).
inline bool gFileChooserOpen(const tObjBase& stage) {
  for (tObjBase* child = stage.mGetFirstChild(); child != nullptr; child = child->mGetNext()) {
    const auto* layer = dynamic_cast<const tDialogObj*>(child);
    if (layer != nullptr && layer->mIsOpen() && dynamic_cast<tFileChooserDialog*>(layer->mGetHandler()) != nullptr)
      return true;
  }
  return false;
}

inline bool gDialogOpen() {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  return layer != nullptr && layer->mIsOpen();
}

// The stage whose frames play: each frame moves the clock, runs the game's frame, then the solver.
class tSolverStage : public tMyStage {
 public:
  enum eStep { kTitle, kWaitForGame, kPlay, kWaitForEnd, kWaitForNextGame, kQuitting };

  // A mah-jongg table started on this stage has a computer player at the person's seat, unless the
  // test unsets the switch.
  explicit tSolverStage(tFakeSystemClock& clock, uint32_t seed = 0) : fClock(clock), fSeed(seed) {
    setenv("J8_MJ_COMPUTER_SEAT", "1", 1);
  }

  // The deal of the game comes from the seed, when one is given.
  int32_t mHandleGameEvent(const tEvtRecord& event, int32_t* pending) override {
    if (fSeed != 0 && tAppEvent::mIs(event, kGameEventStartGame)) gRandomSeed = fSeed;
    return tMyStage::mHandleGameEvent(event, pending);
  }
  // After each pair the solver removed, and when the end of the game shows.
  virtual void mAfterPair() {}
  virtual void mAtEnd() {}
  // Before the title's command starts the game; and every frame a dialog of the end is open on the
  // game's layer before the reward (a subclass answers it; the base fails after a while).
  virtual void mBeforeStart() {}
  virtual void mAtEndDialog() {}
  // The end of the run: the window closed as the player does (the quit question follows).
  virtual void mEndRun() { gPost(kMsgClose); }

  void mFrame() override {
    fClock.mAdvanceMilliseconds(kFrameMilliseconds);
    tMyStage::mFrame();
    if (++fFrames > kFrameLimit && fStep != kQuitting) mFail("the game did not reach its end in time");
    mSolve();
  }

  void mFail(const std::string& why) {
    fProblems += why + " (step " + std::to_string(fStep) + ", frame " + std::to_string(fFrames) + ")\n";
    fStep = kQuitting;
    gGetEvtMgr().mRequestQuit(1, false);
  }

  void mSolve() {
    switch (fStep) {
      case kTitle:
        // On the title, its classic-game command.
        if (mTitleShown() && gPlayManager == nullptr) {
          mBeforeStart();
          gTitleStartTileGame(0, 0, 0);
          fStep = kWaitForGame;
        }
        break;
      case kWaitForGame:
        if (gPlayManager != nullptr && gPlayManager->mTileSpriteCount() > 0 && gIntro == nullptr) {
          fStartTiles = gPlayManager->mGetBoard2().mNumTiles();
          fStep = kPlay;
          fStepFrame = fFrames;
        }
        break;
      case kPlay: mPlay(); break;
      case kWaitForEnd:
        if (auto* reward = dynamic_cast<tRewardObj*>(gRewardObj);
            gPlayManager == nullptr && reward != nullptr && reward->mDialogShown()) {
          mAtEnd();
          fFortune = reward->mDialogObj().mGetHandler() != nullptr;
          gPost(kMsgKeyDown, 0, 0, 13, 13);
          fStep = kWaitForNextGame;
          fStepFrame = fFrames;
        } else if (fFrames - fStepFrame > kFramesPerPair * 4) {
          mFail("no end of game was shown");
        } else if (gDialogOpen()) {
          mAtEndDialog();
        } else if (fFrames - fStepFrame > kFramesPerPair) {
          mFail("no end of game was shown");
        }
        break;
      case kWaitForNextGame:
        // The cookie's button deals the next game of the same kind.
        if (gRewardObj == nullptr && gPlayManager != nullptr && gPlayManager->mTileSpriteCount() > 0) {
          fBackAtTitle = true;
          fStep = kQuitting;
          mEndRun();
        } else if (fFrames - fStepFrame > kFramesPerPair) {
          mFail("no next game after the reward");
        }
        break;
      case kQuitting: break;
    }
  }

  // The intro has reached its title (on a fake clock the logos pass in a few hundred frames).
  static bool mTitleShown() {
    const auto* intro = dynamic_cast<const tIntroObj*>(gIntro);
    return intro != nullptr && intro->mGetStep() == tIntroObj::kTitleStep;
  }

  // The tile standing on a position, with its play tile.
  tPlayTile* mSpriteOn(const tTilePos* position) {
    tPairlockBase& board = gPlayManager->mGetBoard2();
    for (int32_t i = 0; i < board.mTileCount(); ++i) {
      tTileObj* tile = board.mGetTile(i);
      if (tile != nullptr && tile->fPos == position) return gPlayManager->mFindTileSprite(i);
    }
    return nullptr;
  }

  // Where the tile stands in the play manager's part list: the mouse is offered the parts from the
  // end of the list, so the tile drawn last takes a press; -1 when it is not listed.
  static int32_t mPartIndex(const tPlayTile& sprite) {
    const std::vector<tStatusWatch>& parts = gPlayManager->mGetParts();
    for (size_t i = parts.size(); i-- > 0;)
      if (parts[i].fObject == &sprite) return int32_t(i);
    return -1;
  }

  // A point of the tile's picture where no other shown tile lies above it (the raised edges of
  // tiles on higher layers reach over their neighbours), else the middle of its bounds.
  void mClick(tPlayTile& sprite) {
    const tRect& bounds = sprite.mGetBounds();
    int32_t x = (bounds.fLeft + bounds.fRight) / 2, y = (bounds.fTop + bounds.fBottom) / 2;
    const int32_t own = mPartIndex(sprite);
    bool found = false;
    for (int32_t py = bounds.fTop + 2; py < bounds.fBottom - 2 && !found; py += 4) {
      for (int32_t px = bounds.fLeft + 2; px < bounds.fRight - 2 && !found; px += 4) {
        if (!sprite.mHitTest(px, py)) continue;
        bool top = true;
        for (int32_t i = 0; i < gPlayManager->mTileSpriteCount() && top; ++i) {
          tPlayTile& other = gPlayManager->mTileSprite(i);
          top = &other == &sprite || !other.mIsShown() || !other.mHitTest(px, py) || mPartIndex(other) < own;
        }
        if (top) {
          x = px;
          y = py;
          found = true;
        }
      }
    }
    gPost(kMsgMouseMove, x, y);
    gPost(kMsgLeftDown, x, y, 0, 0);
    gPost(kMsgLeftUp, x, y, 0, 0);
    fLastClick = fFrames;
  }

  void mPlay() {
    if (gPlayManager == nullptr) {
      mFail("the play manager went away during the game");
      return;
    }
    tPairlockBase& board = gPlayManager->mGetBoard2();
    // A pair is gone when both its positions are cleared, or, for the last one, when no tile is left.
    if (fPair.fFirst != nullptr &&
        ((fPair.fFirst->fRemoved != 0 && fPair.fSecond->fRemoved != 0) || board.mNumTiles() == 0)) {
      fPair = tPositionPair{};
      ++fPairsRemoved;
      fStepFrame = fFrames;
      mAfterPair();
      if (fStep != kPlay) return;
    }
    if (board.mNumTiles() == 0) {
      fCleared = true;
      fStep = kWaitForEnd;
      fStepFrame = fFrames;
      return;
    }
    if (fFrames - fStepFrame > kFramesPerPair) {
      mFail("a pair was not removed (" + std::to_string(board.mNumTiles()) + " tiles left)");
      return;
    }
    if (gDialogOpen()) {
      mFail("a dialog opened during play");
      return;
    }
    if (fPair.fFirst != nullptr) {
      // The first tile until it is held for seat 0, then the second; a click the game did not take
      // (one made while an answer was on its way) is made again after a while.
      tPlayTile* first = mSpriteOn(fPair.fFirst);
      tPlayTile* second = mSpriteOn(fPair.fSecond);
      if (first == nullptr || second == nullptr || first->mGetTile() == nullptr || second->mGetTile() == nullptr)
        return;
      if (fFrames - fLastClick < kClickRetryFrames) return;
      if (first->mGetTile()->fState != kHeldBySeatZero) {
        mClick(*first);
      } else if (second->mGetTile()->fState == 0) {
        mClick(*second);
      }
      return;
    }
    if (gPlayManager->mAnyTileAnimating() || board.mAnyTileBeingRemoved()) return;
    board.mUpdateMoveList();
    const std::vector<tPositionPair>& moves = board.mMoveList();
    if (moves.empty()) {
      mFail("the solver found no free pair (" + std::to_string(board.mNumTiles()) + " tiles left)");
      return;
    }
    // The deal's solution where its next pair is free, any free pair otherwise.
    tPositionPair pair = moves.front();
    const std::vector<tPositionPair>& build = board.mBuildList();
    for (auto it = build.rbegin(); it != build.rend(); ++it) {
      if (it->fFirst == nullptr || it->fFirst->fRemoved != 0) continue;
      for (const tPositionPair& move : moves)
        if ((move.fFirst == it->fFirst && move.fSecond == it->fSecond) ||
            (move.fFirst == it->fSecond && move.fSecond == it->fFirst))
          pair = move;
      break;
    }
    tPlayTile* first = mSpriteOn(pair.fFirst);
    if (first == nullptr || mSpriteOn(pair.fSecond) == nullptr) {
      mFail("a free tile has no play tile");
      return;
    }
    fPair = pair;
    mClick(*first);
  }

  tFakeSystemClock& fClock;
  uint32_t fSeed = 0;
  eStep fStep = kTitle;
  int32_t fFrames = 0, fStepFrame = 0;
  int32_t fStartTiles = 0, fPairsRemoved = 0;
  bool fCleared = false, fBackAtTitle = false;  // fBackAtTitle: the next game was dealt after the reward
  bool fFortune = false;                        // the reward showed its fortune dialog
  tPositionPair fPair;
  int32_t fLastClick = -1000;
  std::string fProblems;
};

}  // namespace road
