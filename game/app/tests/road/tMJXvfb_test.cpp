// A mah-jongg game of the real program in a virtual X server: the parts, the data tree, the window
// shell and the SDL window run as in the game, on a fake clock and a fixed seed, along the road of
// tMJRoadStage.h: the title's popup, the setup and the Chinese options, the hands the computer
// players play with their breakdowns and score dialogs, the game's end with its final results and
// the wall of fame's Chinese page with a typed name. Six pictures of the window are pinned: the
// setup, the options, the first hand's breakdown and score dialog, the results and the wall of
// fame. Run by CTest under xvfb-run; argument 1 is the expected setup picture, argument 2 where the
// actual one goes; the others ("mj_options.png", "mj_breakdown.png", "mj_score.png",
// "mj_results.png", "mj_wall_of_fame.png") stand beside each. A picture that differs is left
// there: copy it over the expected one when a change of the look is meant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/app/tests/tMJRoadStage.h"
#include "game/app/tests/tWindowPicture.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

std::string gExpectedSetup, gActualSetup;
constexpr uint32_t kSeed = 20261227;
constexpr const char* kPictures[] = {"mj_setup.png", "mj_options.png", "mj_breakdown.png",
                                     "mj_score.png", "mj_results.png", "mj_wall_of_fame.png"};

using road::gBeside;

// The road's pictures, written by the SDL display.
class tMJPicturedRoad : public road::tMJRoadStage {
 public:
  using road::tMJRoadStage::tMJRoadStage;
  void mPicture(const char* name) override {
    fShots += road::gSdl().mGetDisplay().mScreenshot(gBeside(gActualSetup, name) + ".bmp") ? 1 : 0;
  }
  int32_t fShots = 0;
};

TEST(tMJXvfb, TheTitleLeadsThroughTheSetupOptionsAndEveryHandsDialogsToTheResultsAndTheWallOfFame) {
  ASSERT_FALSE(gActualSetup.empty()) << "usage: tMJXvfb_test EXPECTED.png ACTUAL.png";
  road::gUseHomeBeside(gActualSetup);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  int32_t shots = 0, ruleSet = 0, result = -1, lines = -1, hands = 0, wallPage = -1;
  bool opened = false;
  tMJWallOfFameOffer offer;
  {
    tMJPicturedRoad stage(clock, kSeed);
    road::gRunOnSdl();
    problems = stage.fProblems;
    shots = stage.fShots;
    ruleSet = stage.fRuleSet;
    result = stage.fFirstHandResult;
    lines = stage.fBreakdownLines;
    opened = stage.fSetupOpened;
    hands = stage.fHands;
    wallPage = stage.fWallPage;
    offer = stage.fOffer;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  EXPECT_TRUE(opened);
  EXPECT_EQ(ruleSet, kMJChinese);
  EXPECT_TRUE(result >= 0 && result <= 7) << result;
  EXPECT_GE(lines, 0);
  EXPECT_GE(hands, 2);
  // The results offer the user's result to the Chinese page of the wall of fame, which opens.
  EXPECT_EQ(offer.fPage, 7u);
  EXPECT_GE(offer.fScore, 0);
  EXPECT_EQ(wallPage, 7);
  ASSERT_EQ(shots, 6) << "the window's pictures could not be written";
  road::gExpectPinnedWindow(gExpectedSetup, gActualSetup);
  for (const char* name : kPictures)
    if (std::string(name) != "mj_setup.png")
      road::gExpectPinnedWindow(gBeside(gExpectedSetup, name), gBeside(gActualSetup, name));
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpectedSetup, gActualSetup);
  return RUN_ALL_TESTS();
}
