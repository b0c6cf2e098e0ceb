// The mah-jongg road of the whole-game tests, on a fake clock and a fixed seed, in the real program
// (the headless window or SDL's): from the title the pointer rests on the Mah-Jongg button and the
// popup's choice of the rule set opens the setup; Enter goes on to the rule set's options and
// Enter starts the game, whose hands the computer players play (the user's seat too). After each
// hand the breakdown (the American page) opens; Enter shows the score dialog, whose Enter asks for
// the next hand (the American page's Enter asks at once). A short road ends when the next hand
// has started. The whole road goes on: after the first hand the game is put into its north round,
// so that it ends when the deal comes back to its first dealer; the final results open as the
// game's end opens them, their Enter offers the user's result to the wall of fame's page of the
// rule set, a name is typed into the new row and Escape leaves the page, which stores it. A
// subclass may take a picture of the window at each dialog of the first hand and at the end, and
// hold the road where it is. Test code only; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tRandom.h"
#include "game/app/tMJRuleOptionDialogs.h"
#include "game/app/tMJScoreDialogs.h"
#include "game/app/tMJSetupDialog.h"
#include "game/modes/tWallOfFameDialog.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "tRoadSolver.h"

namespace road {

class tMJRoadStage : public tSolverStage {
 public:
  enum eRoad { kTitle, kPopup, kSetup, kOptions, kHand, kBreakdown, kScore, kNextHand, kResults, kWall, kDone };
  static constexpr int32_t kSettle = 20;         // frames a dialog shows before its picture
  static constexpr int32_t kHandFrames = 30000;  // the most a hand may take
  static constexpr int32_t kMostHands = 12;
  static constexpr const char* kTypedName = "Kim";

  // ruleSet: 1 American, 2 Chinese, 3 Japanese, 4 Western; wholeGame: to the wall of fame.
  tMJRoadStage(tFakeSystemClock& clock, uint32_t seed, int32_t ruleSet = kMJChinese, bool wholeGame = true)
      : tSolverStage(clock, seed), fChoice(ruleSet), fWholeGame(wholeGame) {}

  // A picture of the window, by name: "mj_setup.png", "mj_options.png", "mj_breakdown.png",
  // "mj_score.png" (the first hand's), "mj_results.png" and "mj_wall_of_fame.png".
  virtual void mPicture(const char* /*name*/) {}
  // While true the road waits where it is, its step's count of frames standing still.
  virtual bool mHoldRoad() { return false; }

  template <typename T>
  static T* mOpen() {
    tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
    return layer != nullptr && layer->mIsOpen() ? dynamic_cast<T*>(layer->mGetHandler()) : nullptr;
  }

  void mFrame() override {
    fClock.mAdvanceMilliseconds(kFrameMilliseconds);
    tMyStage::mFrame();
    if (++fFrames > kMostHands * kHandFrames && fRoad != kDone) mRoadFail("the road did not reach its end in time");
    mRoadStep();
  }
  void mRoadFail(const std::string& why) {
    fProblems += why + " (road step " + std::to_string(fRoad) + ", hand " + std::to_string(fHands) + ", frame " +
                 std::to_string(fFrames) + ")\n";
    mEnd(1);
  }
  void mEnd(int32_t code) {
    fRoad = kDone;
    gGetEvtMgr().mRequestQuit(code, false);
  }
  void mNext(eRoad road) {
    fRoad = road;
    fStepFrame = fFrames;
  }
  static void mKey(intptr_t key) { gPost(kMsgKeyDown, 0, 0, key, key); }
  bool mFirstHand() const { return fHands == 1; }
  static tGame* mGame() { return gMJManager != nullptr ? gMJManager->mGetGame() : nullptr; }
  bool mOptionsOpen() const {
    switch (fChoice) {
      case kMJAmerican: return mOpen<tMJAmericanOptionsDialog>() != nullptr;
      case kMJJapanese: return mOpen<tMJJapaneseOptionsDialog>() != nullptr;
      case kMJWestern: return mOpen<tMJWesternOptionsDialog>() != nullptr;
      default: return mOpen<tMJChineseOptionsDialog>() != nullptr;
    }
  }
  // The first dialog after a hand: the breakdown, or the American page.
  tMJChainDialog* mHandsFirstDialog() const {
    if (fChoice == kMJAmerican) return mOpen<tMJAmericanScoreBreakdownDialog>();
    return mOpen<tMJScoreBreakdownDialog>();
  }

  void mRoadStep() {
    if (mHoldRoad()) {
      ++fStepFrame;
      return;
    }
    const int32_t since = fFrames - fStepFrame;
    switch (fRoad) {
      case kTitle:
        if (mTitleShown()) {
          gPost(kMsgMouseMove, 481, 402);  // the title's Mah-Jongg button
          mNext(kPopup);
        }
        break;
      case kPopup:
        if (since == 40) {
          // The popup's choices from the top: American, Chinese, Japanese, Western.
          const int32_t y = 286 + 36 * (fChoice - 1);
          gPost(kMsgMouseMove, 736, y);
          gPost(kMsgLeftDown, 736, y);
          gPost(kMsgLeftUp, 736, y);
        }
        if (mOpen<tMahJonggDialog>() != nullptr) {
          fSetupOpened = gSetupDialogOpen != 0;
          mNext(kSetup);
        } else if (since > 300) {
          mRoadFail("the title's popup opened no setup");
        }
        break;
      case kSetup:
        if (since == kSettle) {
          mPicture("mj_setup.png");
          fRuleSet = int32_t(mOpen<tMahJonggDialog>()->fRuleSet);
          mKey(13);
        }
        if (since > kSettle && mOptionsOpen()) mNext(kOptions);
        if (since > 200) mRoadFail("Next opened no options of the rule set");
        break;
      case kOptions:
        if (since == kSettle) {
          mPicture("mj_options.png");
          gRandomSeed = fSeed;
          mKey(13);
        }
        if (since > kSettle && mGame() != nullptr) {
          fHands = 1;
          mNext(kHand);
        }
        if (since > 400) mRoadFail("Start started no table");
        break;
      case kHand:
        if (mHandsFirstDialog() != nullptr) {
          if (mFirstHand()) fFirstHandResult = mGame()->fHandResult;
          mNext(kBreakdown);
        } else if (since > kHandFrames) {
          mRoadFail("the hand showed no breakdown");
        }
        break;
      case kBreakdown:
        if (since == kSettle) {
          if (mFirstHand()) {
            mPicture("mj_breakdown.png");
            if (const auto* breakdown = mOpen<tMJScoreBreakdownDialog>()) fBreakdownLines = breakdown->fLines.mCount();
          }
          mKey(13);
        }
        if (since > kSettle && mOpen<tMJScoreDialog>() != nullptr) mNext(kScore);
        if (since > kSettle && fChoice == kMJAmerican && !gDialogOpen()) mNext(kNextHand);
        if (since > 200) mRoadFail("the breakdown's OK opened no score dialog");
        break;
      case kScore:
        if (since == kSettle) {
          if (mFirstHand()) {
            mPicture("mj_score.png");
            // The last round from here: the game ends when the deal comes back to its first dealer.
            if (fWholeGame) mGame()->fRoundWind = 3;
          }
          mKey(13);
        }
        if (since > kSettle && !gDialogOpen()) mNext(kNextHand);
        if (since > 200) mRoadFail("the score dialog stayed open");
        break;
      case kNextHand: {
        const tGame* game = mGame();
        if (mOpen<tMJFinalResultsDialog>() != nullptr) {
          fGameOver = game != nullptr && game->fState == tGame::kGameOver;
          mNext(kResults);
        } else if (game != nullptr && game->fState > tGame::kStartHand && game->fState != tGame::kScoring &&
                   game->fState != tGame::kGameOver) {
          if (++fHands > kMostHands) {
            mRoadFail("the game went on past its last round");
            break;
          }
          if (!fWholeGame) {
            mEnd(0);
            break;
          }
          mNext(kHand);
        } else if (since > 2000) {
          mRoadFail("neither the next hand nor the results came");
        }
        break;
      }
      case kResults:
        if (since == kSettle) {
          fUserResult = mOpen<tMJFinalResultsDialog>()->fUserResult;
          mPicture("mj_results.png");
          mKey(13);
        }
        if (since > kSettle && mOpen<tWallOfFameDialog>() != nullptr) {
          fOffer = gLastMJWallOfFameOffer;
          const tWallOfFameDialog* wall = mOpen<tWallOfFameDialog>();
          fWallPage = int32_t(wall->mGetPage());
          fWallRow = wall->mNewRow();
          mNext(kWall);
        }
        if (since > 200) mRoadFail("the results' OK opened no wall of fame");
        break;
      case kWall:
        if (since == 1)
          for (const char c : std::string(kTypedName)) gPost(kMsgChar, 0, 0, c);
        if (since == kSettle) {
          mPicture("mj_wall_of_fame.png");
          mKey(27);
        }
        if (since > kSettle && !gDialogOpen()) {
          fWallLeft = true;
          mEnd(0);
        }
        if (since > 200) mRoadFail("Escape did not leave the wall of fame");
        break;
      case kDone: break;
    }
  }

  int32_t fChoice;
  bool fWholeGame;
  eRoad fRoad = kTitle;
  int32_t fRuleSet = 0;
  int32_t fHands = 0;
  int32_t fFirstHandResult = -1;
  int32_t fBreakdownLines = -1;
  int32_t fUserResult = -1;
  int32_t fWallPage = -1;
  int32_t fWallRow = -2;
  bool fSetupOpened = false;
  bool fGameOver = false;
  bool fWallLeft = false;
  tMJWallOfFameOffer fOffer{99, -1};
};

}  // namespace road
