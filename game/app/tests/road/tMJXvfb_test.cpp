// A mah-jongg game of the real program in a virtual X server: the parts, the data tree, the window
// shell and the SDL window run as in the game, on a fake clock and a fixed seed. From the title the
// pointer rests on the Mah-Jongg button and the popup's Chinese choice opens the setup; Enter goes
// on to the Chinese options and Enter starts the game, whose hands the computer players play (the
// user's seat too, until the actions bar exists). After the first hand the breakdown opens; Enter
// shows the score dialog, whose Enter asks for the next hand, and the second hand starts. There the
// game is cut short: the final results open as the end of a game opens them, and their Enter offers
// the user's result to the wall of fame's Chinese page. Five pictures of the window are pinned: the
// setup, the options, the breakdown, the score dialog and the results. Run by CTest under
// xvfb-run; argument 1 is the expected setup picture, argument 2 where the actual one goes; the
// others ("mj_options.png", "mj_breakdown.png", "mj_score.png", "mj_results.png") stand beside
// each. A picture that differs is left there: copy it over the expected one when a change of the
// look is meant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tMJRuleOptionDialogs.h"
#include "game/app/tMJScoreDialogs.h"
#include "game/app/tMJSetupDialog.h"
#include "game/app/tPartManifest.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gExpectedSetup, gActualSetup;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kSettle = 20;         // frames a dialog shows before its picture
constexpr int32_t kHandFrames = 30000;  // the most a hand may take

using road::gBeside;
using road::gSdl;

template <typename T>
T* gOpenHandler() {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  return layer != nullptr && layer->mIsOpen() ? dynamic_cast<T*>(layer->mGetHandler()) : nullptr;
}

class tMJRoadStage : public road::tSolverStage {
 public:
  enum eRoad { kTitle, kPopup, kSetup, kOptions, kHand, kBreakdown, kScore, kNextHand, kResults, kWallOfFame, kDone };
  using road::tSolverStage::tSolverStage;

  void mFrame() override {
    fClock.mAdvanceMilliseconds(road::kFrameMilliseconds);
    tMyStage::mFrame();
    if (++fFrames > 4 * kHandFrames && fRoad != kDone) mRoadFail("the road did not reach its end in time");
    mRoadStep();
  }
  void mRoadFail(const std::string& why) {
    fProblems += why + " (road step " + std::to_string(fRoad) + ", frame " + std::to_string(fFrames) + ")\n";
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
  bool mShoot(const std::string& path) { return gSdl().mGetDisplay().mScreenshot(path + ".bmp"); }
  void mEnter() { road::gPost(kMsgKeyDown, 0, 0, 13, 13); }

  void mRoadStep() {
    const int32_t since = fFrames - fStepFrame;
    switch (fRoad) {
      case kTitle:
        if (mTitleShown()) {
          road::gPost(kMsgMouseMove, 481, 402);  // the title's Mah-Jongg button
          mNext(kPopup);
        }
        break;
      case kPopup:
        if (since == 40) {
          road::gPost(kMsgMouseMove, 736, 322);  // the popup's Chinese choice
          road::gPost(kMsgLeftDown, 736, 322);
          road::gPost(kMsgLeftUp, 736, 322);
        }
        if (gOpenHandler<tMahJonggDialog>() != nullptr) {
          fSetupOpened = gSetupDialogOpen != 0;
          mNext(kSetup);
        } else if (since > 300) {
          mRoadFail("the title's popup opened no setup");
        }
        break;
      case kSetup:
        if (since == kSettle) {
          fShots += mShoot(gActualSetup) ? 1 : 0;
          fRuleSet = int32_t(gOpenHandler<tMahJonggDialog>()->fRuleSet);
          mEnter();
        }
        if (since > kSettle && gOpenHandler<tMJChineseOptionsDialog>() != nullptr) mNext(kOptions);
        if (since > 200) mRoadFail("Next opened no Chinese options");
        break;
      case kOptions:
        if (since == kSettle) {
          fShots += mShoot(gBeside(gActualSetup, "mj_options.png")) ? 1 : 0;
          gRandomSeed = fSeed;
          mEnter();
        }
        if (since > kSettle && gMJManager != nullptr && gMJManager->mGetGame() != nullptr) mNext(kHand);
        if (since > 400) mRoadFail("Start started no table");
        break;
      case kHand:
        if (gOpenHandler<tMJScoreBreakdownDialog>() != nullptr) {
          fHandResult = gMJManager->mGetGame()->fHandResult;
          mNext(kBreakdown);
        } else if (since > kHandFrames) {
          mRoadFail("the first hand showed no breakdown");
        }
        break;
      case kBreakdown:
        if (since == kSettle) {
          fShots += mShoot(gBeside(gActualSetup, "mj_breakdown.png")) ? 1 : 0;
          fBreakdownLines = gOpenHandler<tMJScoreBreakdownDialog>()->fLines.mCount();
          mEnter();
        }
        if (since > kSettle && gOpenHandler<tMJScoreDialog>() != nullptr) mNext(kScore);
        if (since > 200) mRoadFail("the breakdown's OK opened no score dialog");
        break;
      case kScore:
        if (since == kSettle) {
          fShots += mShoot(gBeside(gActualSetup, "mj_score.png")) ? 1 : 0;
          mEnter();
        }
        if (since > kSettle && !road::gDialogOpen()) mNext(kNextHand);
        if (since > 200) mRoadFail("the score dialog stayed open");
        break;
      case kNextHand: {
        const tGame* game = gMJManager != nullptr ? gMJManager->mGetGame() : nullptr;
        if (game != nullptr && game->fState > tGame::kStartHand && game->fState != tGame::kScoring &&
            game->fScoreList != nullptr) {
          fNextHand = true;
          // The game is cut short here: its results open as the end of a game opens them.
          gStageMJDialogs().mOpenResults(*gMJManager, gMJManager->mGetGame()->fScoreList);
          mNext(kResults);
        } else if (since > 2000) {
          mRoadFail("no next hand started");
        }
        break;
      }
      case kResults:
        if (since == kSettle) {
          if (gOpenHandler<tMJFinalResultsDialog>() == nullptr) {
            mRoadFail("no results opened");
            break;
          }
          fShots += mShoot(gBeside(gActualSetup, "mj_results.png")) ? 1 : 0;
          mEnter();
        }
        if (since > kSettle && gOpenHandler<tMJFinalResultsDialog>() == nullptr) mNext(kWallOfFame);
        break;
      case kWallOfFame:
        if (since == kSettle) {
          fOffer = gLastMJWallOfFameOffer;
          fWallMessage = road::gDialogOpen();
          mEnd(0);
        }
        break;
      case kDone: break;
    }
  }

  eRoad fRoad = kTitle;
  int32_t fShots = 0;
  int32_t fRuleSet = 0;
  int32_t fHandResult = -1;
  int32_t fBreakdownLines = -1;
  bool fSetupOpened = false;
  bool fNextHand = false;
  bool fWallMessage = false;
  tMJWallOfFameOffer fOffer{99, -1};
};

TEST(tMJXvfb, TheTitleLeadsThroughTheSetupAndOptionsToAHandsBreakdownScoreAndTheNextHand) {
  ASSERT_FALSE(gActualSetup.empty()) << "usage: tMJXvfb_test EXPECTED.png ACTUAL.png";
  const std::filesystem::path home = std::filesystem::path(gActualSetup).parent_path() / "home";
  std::filesystem::create_directories(home);
  setenv("J8_HOME", home.c_str(), 1);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  int32_t shots = 0, ruleSet = 0, result = -1, lines = -1;
  bool opened = false, next = false, wall = false;
  tMJWallOfFameOffer offer;
  {
    tMJRoadStage stage(clock, kSeed);
    road::gRunOnSdl();
    problems = stage.fProblems;
    shots = stage.fShots;
    ruleSet = stage.fRuleSet;
    result = stage.fHandResult;
    lines = stage.fBreakdownLines;
    opened = stage.fSetupOpened;
    next = stage.fNextHand;
    wall = stage.fWallMessage;
    offer = stage.fOffer;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  EXPECT_TRUE(opened);
  EXPECT_EQ(ruleSet, kMJChinese);
  EXPECT_TRUE(result >= 0 && result <= 7) << result;
  EXPECT_GE(lines, 0);
  EXPECT_TRUE(next);
  // The results offer the user's result to the Chinese page of the wall of fame.
  EXPECT_EQ(offer.fPage, 7u);
  EXPECT_GE(offer.fScore, 0);
  EXPECT_TRUE(wall);
  ASSERT_EQ(shots, 5) << "the window's pictures could not be written";
  road::gExpectPinnedWindow(gExpectedSetup, gActualSetup);
  for (const char* name : {"mj_options.png", "mj_breakdown.png", "mj_score.png", "mj_results.png"})
    road::gExpectPinnedWindow(gBeside(gExpectedSetup, name), gBeside(gActualSetup, name));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc >= 3) {
    gExpectedSetup = argv[1];
    gActualSetup = argv[2];
  }
  return RUN_ALL_TESTS();
}
