// Whole mah-jongg roads through the real program in-process, on the headless window, with the data
// tree beside the test program, the manifest's parts, the real cast, a fake clock that moves 20 ms
// a frame and a fixed seed (tMJRoadStage.h): a Chinese game from the title through the setup, the
// options, every hand played by the computer players with its breakdown and score dialog, to the
// game's end with its final results and the wall of fame's Chinese page taking the user's result
// with the name typed into its new row; and the other rule sets from the title to their first
// hand's dialogs and the next hand. The parts start once a process, so each run has a process of
// its own, which exits 0 only when everything held, listing what did not.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/foundation/tFileInit.h"
#include "engine/shell/tAppShell.h"
#include "game/app/tPartManifest.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"
#include "tMJRoadStage.h"

namespace {

constexpr uint32_t kSeed = 20261227;

class tNoBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string& title, const std::string& text, int) override {
    fBoxes += title + ": " + text + "\n";
    return kAnswerOk;
  }
  std::string fBoxes;
};

std::string gReadFile(const std::string& path) {
  std::string bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(char(c));
    std::fclose(file);
  }
  return bytes;
}

#define J8_CHECK(condition) \
  if (!(condition)) problems += std::string("failed: ") + #condition + "\n"

// One road of the rule set in the real program on the headless window, with a writable folder of
// its own; `check` looks at the stage after the run. What failed, listed.
std::string gRunRoad(int32_t ruleSet, bool wholeGame, std::string& home,
                     const std::function<void(const road::tMJRoadStage&, std::string&)>& check) {
  std::string problems;
  char pattern[] = "/tmp/j8mjroad-XXXXXX";
  home = mkdtemp(pattern);
  setenv("J8_HOME", home.c_str(), 1);
  tFakeSystemClock clock;
  tHeadlessWindow window;
  tNoBoxes boxes;
  gSetSystemClock(&clock);
  gConstructStaticParts();
  gResetAppShellForTests();
  gResetFileSystemForTests();
  window.mReset(-1);
  gSetWindowBackend(&window);
  gGetEvtMgr().mInit();
  gSetMessageBoxBackend(&boxes);
  {
    road::tMJRoadStage stage(clock, kSeed, ruleSet, wholeGame);
    J8_CHECK(gWinMain() == 0);
    problems += stage.fProblems;
    J8_CHECK(stage.fSetupOpened);
    J8_CHECK(stage.fRuleSet == ruleSet);
    J8_CHECK(stage.fFirstHandResult >= 0 && stage.fFirstHandResult <= 7);
    J8_CHECK(stage.fHands >= 2);
    check(stage, problems);
  }
  problems += boxes.fBoxes;
  gSetMessageBoxBackend(nullptr);
  gSetWindowBackend(nullptr);
  gResetAppShellForTests();
  gResetFileSystemForTests();
  gSetSystemClock(nullptr);
  return problems;
}

void gExitWith(const std::string& problems) {
  std::fputs(problems.c_str(), stderr);
  std::exit(problems.empty() ? 0 : 1);
}

TEST(tMJRoadDeathTest, AChineseGameGoesFromTheTitleThroughEveryHandsDialogsToItsResultsAndTheWallOfFame) {
  EXPECT_EXIT(
      {
        std::string home;
        std::string problems =
            gRunRoad(kMJChinese, true, home, [](const road::tMJRoadStage& stage, std::string& problems) {
              J8_CHECK(stage.fBreakdownLines >= 0);
              // More than one hand, each with its dialogs, then the end of the game.
              J8_CHECK(stage.fGameOver);
              // A Chinese result is the user's score, above 0 here: it enters the empty page's first
              // row, where the typed name stands.
              J8_CHECK(stage.fUserResult > 0);
              J8_CHECK(stage.fOffer.fPage == 7u);
              J8_CHECK(stage.fOffer.fScore == stage.fUserResult);
              J8_CHECK(stage.fWallPage == 7);
              J8_CHECK(stage.fWallRow == 0);
              J8_CHECK(stage.fWallLeft);
            });
        // The page's keys, read back from the mah-jongg wall-of-fame file the game wrote.
        const std::string text = gReadFile(home + "/Corvane2 MJ WOF Preferences");
        J8_CHECK(text.find(std::string("MJCN00\xFE") + std::string("\0K\0i\0m", 6)) != std::string::npos);
        J8_CHECK(text.find("MJCS00") != std::string::npos);
        J8_CHECK(text.find("MJCN09") != std::string::npos);
        gExitWith(problems);
      },
      testing::ExitedWithCode(0), "");
}

// The other rule sets' roads: their popup choice, setup and options, a hand with its dialogs (the
// American page alone under the American rules), and the next hand.
class tMJRuleSetRoadDeathTest : public testing::TestWithParam<int32_t> {};

TEST_P(tMJRuleSetRoadDeathTest, TheTitleLeadsThroughTheSetupAndOptionsToAHandsDialogsAndTheNextHand) {
  EXPECT_EXIT(
      {
        std::string home;
        gExitWith(gRunRoad(GetParam(), false, home, [](const road::tMJRoadStage& stage, std::string& problems) {
          J8_CHECK(stage.fFirstHandResult >= 0);
          J8_CHECK(!stage.fGameOver);
        }));
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(RuleSets, tMJRuleSetRoadDeathTest, testing::Values(kMJAmerican, kMJJapanese, kMJWestern));

}  // namespace
