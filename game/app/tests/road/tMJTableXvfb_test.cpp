// A Chinese mah-jongg table of the real program in a virtual X server: the parts, the data tree, the
// window shell and the SDL window run as in the game, on a fake clock and a fixed seed. From the
// title the Mah-Jongg command starts the stored Chinese rule set; four computer players (the
// user's seat too, until the actions bar exists) play the hand on screen to its end. The window is
// pictured at the deal, a dozen discards in (pinned) and at the end of the hand. Run by CTest under
// xvfb-run; argument 1 is the expected mid-hand picture, argument 2 where the actual one goes; the
// other pictures ("mjtable_deal.png", "mjtable_end.png") go beside it to be looked at; argument 3
// "small" plays on the 640 by 480 stage, "wood" on the table background of the art style's bitmap.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tgPrefs.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "engine/shell/tAppShell.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"

namespace {

std::string gExpected, gActual;
// "small": the stage is made 640 by 480 at the title, so the small table with its S art plays.
bool gSmallTable = false;
// "wood": the table background preference takes the art style's bitmap in place of the felt.
bool gWoodTable = false;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kMahJonggCommand = 44;
constexpr int32_t kTableFrameLimit = 30000;

using road::gBeside;
using road::gSdl;

// The small stage fills the window's top left corner under the menu strip: its picture is that
// part of the window.
bool gCropToSmallStage(const std::string& bmp) {
  tBmpPicture window, stage;
  std::string error;
  if (!gReadBmp(bmp, window, error) || window.fWidth < 640 || window.fHeight < 720) return false;
  stage.fWidth = 640;
  stage.fHeight = window.fHeight - 720 + 480;
  for (int32_t y = 0; y < stage.fHeight; ++y) {
    const auto row = window.fRgb.begin() + static_cast<ptrdiff_t>(y) * window.fWidth * 3;
    stage.fRgb.insert(stage.fRgb.end(), row, row + 640 * 3);
  }
  return gWriteBmp24(bmp, stage);
}

class tTableStage : public road::tSolverStage {
 public:
  using road::tSolverStage::tSolverStage;
  enum eTableStep { kAtTitle, kStarting, kDeal, kMidHand, kEnd, kDone };

  void mFrame() override {
    fClock.mAdvanceMilliseconds(road::kFrameMilliseconds);
    tMyStage::mFrame();
    if (++fFrames > kTableFrameLimit && fTable != kDone) mTableFail("the hand did not reach its end in time");
    mTableStep();
  }
  void mTableFail(const std::string& why) {
    fProblems += why + " (table step " + std::to_string(fTable) + ", frame " + std::to_string(fFrames) + ")\n";
    mEndTable();
  }
  void mEndTable() {
    fTable = kDone;
    fStep = kQuitting;
    gGetEvtMgr().mRequestQuit(0, false);
  }
  bool mShot(const char* name) { return mShotAt(gBeside(gActual, name) + ".bmp"); }
  bool mShotAt(const std::string& bmp) {
    return gSdl().mGetDisplay().mScreenshot(bmp) && (!gSmallTable || gCropToSmallStage(bmp));
  }

  void mTableStep() {
    tGame* game = gMJManager != nullptr ? gMJManager->mGetGame() : nullptr;
    switch (fTable) {
      case kAtTitle:
        if (mTitleShown()) {
          if (gSmallTable) gResizeStage(0, 0, 640, 480);
          if (gWoodTable) gSetPref(kPrefBackgroundPref, 1);
          gSetPref(kPrefMahJonggVersion, kMJChinese);
          gRandomSeed = kSeed;
          gPostEvent(tMenuEvent{kMahJonggCommand}.mRecord());
          fTable = kStarting;
          fStepFrame = fFrames;
        }
        break;
      case kStarting:
        // The setup and the rule options take their defaults: Enter on each, the seed set before
        // the Start that deals.
        if ((fFrames - fStepFrame) % 60 == 59 && road::gDialogOpen()) {
          gRandomSeed = kSeed;
          road::gPost(kMsgKeyDown, 0, 0, 13, 13);
        }
        if (game != nullptr && game->mGetState() == tGame::kPlayerTurn) {
          fTable = kDeal;
          fStepFrame = fFrames;
        } else if (fFrames - fStepFrame > 3000) {
          mTableFail("no mah-jongg hand started from the title");
        }
        break;
      case kDeal:
        if (fFrames - fStepFrame == 30) fDealShot = mShot("mjtable_deal.png");
        if (game != nullptr && game->fDiscardCount >= 12 && game->mGetState() == tGame::kPlayerTurn) {
          fMidShot = mShotAt(gActual + ".bmp");
          fTable = kMidHand;
        }
        break;
      case kMidHand:
        // The frame that entered the scoring is on the screen: the hand's end as the table shows it.
        if (game != nullptr && game->mGetState() == tGame::kScoring) {
          fEndShot = mShot("mjtable_end.png");
          fResult = game->fHandResult;
          fTable = kEnd;
          fStepFrame = fFrames;
        }
        break;
      case kEnd:
        if (fFrames - fStepFrame == 5) mEndTable();
        break;
      default: break;
    }
  }

  int32_t fTable = kAtTitle;
  bool fDealShot = false, fMidShot = false, fEndShot = false;
  int32_t fResult = -1;
};

TEST(tMJTableXvfb, FourComputerPlayersPlayAChineseHandOnScreen) {
  ASSERT_FALSE(gActual.empty()) << "usage: tMJTableXvfb_test EXPECTED.png ACTUAL.png";
  road::gUseHomeBeside(gActual);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  bool shots = false;
  int32_t result = -1;
  {
    tTableStage stage(clock, kSeed);
    road::gRunOnSdl();
    problems = stage.fProblems;
    shots = stage.fDealShot && stage.fMidShot && stage.fEndShot;
    result = stage.fResult;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  ASSERT_TRUE(shots) << "the window's pictures could not be written";
  EXPECT_GE(result, 0);  // a winner's seat or a drawn hand
  road::gPngsBeside(gActual, {"mjtable_deal.png", "mjtable_end.png"});
  road::gExpectPinnedWindow(gExpected, gActual);
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpected, gActual);
  gSmallTable = argc >= 4 && std::string(argv[3]) == "small";
  gWoodTable = argc >= 4 && std::string(argv[3]) == "wood";
  return RUN_ALL_TESTS();
}
