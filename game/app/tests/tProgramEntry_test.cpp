// The program entry in-process, on the headless window, with the data tree beside the test
// program: the test scene's stage, the parts of the manifest and the real cast.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/shell/tAppShell.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileInit.h"
#include "game/app/tPartManifest.h"
#include "game/app/tTestSceneStage.h"
#include "engine/text/tStringTags.h"
#include "platform/tDisplayBackend.h"
#include "platform/tUserFolders.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tWindowBackend.h"
#include "platform/headless/tHeadlessWindow.h"

namespace {

class tRecordingBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string&, const std::string& text, int) override {
    fTexts.push_back(text);
    return kAnswerOk;
  }
  std::vector<std::string> fTexts;
};

struct tRun {
  int32_t fCode;
  tHeadlessWindow fWindow;  // as the entry left it
  int32_t fFrames;
  bool fFadeEnded;
  bool fDialogOpen;
  uint8_t fCentre;
  int32_t fBlackFills;
  uint32_t fTitleId;
  std::vector<std::string> fBoxes;
};

// The string id "tGameTitle" has once the title table is read for the class name and again for
// the title, after the engine's table: ids count every entry read, in loading order.
uint32_t gTitleIdAfterTwoReads() {
  const auto read = [](const char* name, tStringTagTable& table) {
    std::ifstream in(gProgramFolder() + "/J8/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    table.mLoadFromBytes(bytes.data(), bytes.size());
  };
  tStringTagTable table;
  read("uj8.txt", table);
  read("utitle.txt", table);
  read("utitle.txt", table);
  return table.mGetStringId("tGameTitle");
}

// The headless window with another copy of the game already running.
struct tSecondStartWindow : tHeadlessWindow {
  eOtherInstance mRaiseOtherInstance(std::string& reason) override {
    reason = fAnswer == kOtherInstanceSilent ? "it did not answer" : "";
    return fAnswer;
  }
  eOtherInstance fAnswer = kNoOtherInstance;
};

tRun gRunEntry(int32_t screenHeight, int32_t frames, tHeadlessWindow* window = nullptr) {
  gConstructStaticParts();
  gResetAppShellForTests();
  gResetFileSystemForTests();
  gHeadlessDisplay().mReset();
  gSetDisplayBackend(nullptr);
  tHeadlessWindow& used = window != nullptr ? *window : gHeadlessWindow();
  used.mReset(frames);
  used.fScreenHeight = screenHeight;
  gSetWindowBackend(window);
  gGetEvtMgr().mInit();
  tRecordingBoxes boxes;
  gSetMessageBoxBackend(&boxes);
  tRun run{};
  {
    tTestSceneStage stage;
    run.fCode = gWinMain();
    run.fFrames = stage.mGetFrameCount();
    run.fTitleId = stage.mGetStringTags().mGetStringId("tGameTitle");
    run.fFadeEnded = stage.mFadeEnded();
    run.fDialogOpen = stage.mWelcomeShown();
  }
  run.fCentre = gHeadlessDisplay().mPixel(480, 450);  // below the welcome message
  run.fBlackFills = gHeadlessDisplay().mGetBlackFills();
  run.fWindow = used;
  gSetWindowBackend(nullptr);
  run.fBoxes = boxes.fTexts;
  gSetMessageBoxBackend(nullptr);
  gResetAppShellForTests();
  gResetFileSystemForTests();
  gGetEvtMgr().mInit();
  return run;
}

// The parts start once a process, so every run of the entry has a process of its own: the
// child checks what it saw and exits 0 only when all of it holds, listing what did not.
#define J8_CHECK(condition) \
  if (!(condition)) problems += std::string("failed: ") + #condition + "\n"

void gExitWith(const std::string& problems) {
  std::fputs(problems.c_str(), stderr);
  std::exit(problems.empty() ? 0 : 1);
}

TEST(tProgramEntryDeathTest, ACaptionedWindowRunsTheSceneThroughItsDissolveAndExitsZero) {
  EXPECT_EXIT(
      {
        const tRun run = gRunEntry(768, 200);
        std::string problems;
        J8_CHECK(run.fCode == 0);
        J8_CHECK(run.fBoxes.empty());
        J8_CHECK(run.fWindow.fTitle == "Pairlock");
        J8_CHECK(!run.fWindow.fPopup);
        J8_CHECK(run.fWindow.fShown);
        J8_CHECK(run.fWindow.fWidth == 960 && run.fWindow.fHeight == 720);
        J8_CHECK(run.fFrames == 201);  // the last frame hears the close
        J8_CHECK(run.fFadeEnded);
        J8_CHECK(run.fDialogOpen);
        J8_CHECK(run.fCentre == 150);  // the second sprite's fill
        J8_CHECK(run.fBlackFills == 1);  // the first paint, when the window was shown
        J8_CHECK(run.fTitleId == gTitleIdAfterTwoReads());
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, AScreenOfTheStagesHeightGetsAPopupBeforeTheDissolve) {
  EXPECT_EXIT(
      {
        const tRun run = gRunEntry(720, 5);
        std::string problems;
        J8_CHECK(run.fCode == 0);
        J8_CHECK(run.fWindow.fPopup);
        J8_CHECK(run.fWindow.fShown);
        J8_CHECK(!run.fFadeEnded);
        J8_CHECK(!run.fDialogOpen);
        J8_CHECK(run.fCentre == 60);  // the first sprite's fill
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, AScreenTooSmallForTheWindowSaysSoAndQuitsWithAFailure) {
  EXPECT_EXIT(
      {
        const tRun run = gRunEntry(600, 50);
        std::string problems;
        J8_CHECK(run.fCode != 0);
        J8_CHECK(run.fBoxes.size() == 1 && run.fBoxes[0] == "The screen is too small for the game's window.");
        J8_CHECK(!run.fWindow.fShown);
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, ASecondStartBringsTheFirstForwardAndLeaves) {
  EXPECT_EXIT(
      {
        tSecondStartWindow window;
        window.fAnswer = kOtherInstanceRaised;
        const tRun run = gRunEntry(768, 50, &window);
        std::string problems;
        J8_CHECK(run.fCode == 0);
        J8_CHECK(run.fBoxes.empty());
        J8_CHECK(!run.fWindow.fShown && run.fWindow.fWidth == 0);  // no window of its own
        J8_CHECK(run.fFrames == 0);
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, AFirstCopyThatDoesNotAnswerIsReportedAndTheSecondEnds) {
  EXPECT_EXIT(
      {
        tSecondStartWindow window;
        window.fAnswer = kOtherInstanceSilent;
        const tRun run = gRunEntry(768, 50, &window);
        std::string problems;
        J8_CHECK(run.fCode == 1);
        J8_CHECK(run.fBoxes.size() == 1 &&
                 run.fBoxes[0] ==
                     "The game is already running, but its window could not be brought forward.\n\nit did not answer");
        J8_CHECK(!run.fWindow.fShown);
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
