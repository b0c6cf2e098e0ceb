// The program entry in-process, on the headless window, with the data tree beside the test
// program: the game's stage, the parts of the manifest and the real cast, in a writable folder of
// the test's own. The parts start once a process, so every run has a process of its own: the
// child checks what it saw and exits 0 only when all of it holds, listing what did not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileInit.h"
#include "engine/shell/tAppShell.h"
#include "engine/text/tStringTags.h"
#include "game/app/tMyStage.h"
#include "game/app/tPartManifest.h"
#include "game/app/tStageLinks.h"
#include "game/app/tTestSceneIntro.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/posix/tPosixFileSystem.h"
#include "platform/tDisplayBackend.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tUserFolders.h"
#include "platform/tWindowBackend.h"
#include "testsupport/tDebugCapture.h"

namespace {

namespace fs = std::filesystem;

// Boxes answered from a list (then Yes to a question, OK otherwise), each recorded.
class tRecordingBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string& title, const std::string& text, int kind) override {
    fBoxes.push_back(title + ": " + text);
    if (!fAnswers.empty()) {
      const int answer = fAnswers.front();
      fAnswers.erase(fAnswers.begin());
      return answer;
    }
    return kind == 2 || kind == 3 ? kAnswerYes : kAnswerOk;
  }
  std::vector<int> fAnswers;
  std::vector<std::string> fBoxes;
};

// The null links, with the intro's state kept once the quit's teardown deleted it (the colour
// below the welcome message too, since the last frame shows the stage without the scene).
struct tWatchedIntro : tTestSceneIntro {
  ~tWatchedIntro() override;
  void mIdle() override {
    tTestSceneIntro::mIdle();
    if (fThrowAt > 0 && mGetThinks() == fThrowAt) throw tJ8EngineErr("The test scene broke on purpose.", 7);
  }
  static bool sFadeEnded;
  static bool sWelcomed;
  static int32_t sThinks;
  static tPaletteEntry sCentre;
  int32_t fThrowAt = 0;
};
tPaletteEntry tWatchedIntro::sCentre;
bool tWatchedIntro::sFadeEnded = false;
bool tWatchedIntro::sWelcomed = false;
int32_t tWatchedIntro::sThinks = 0;
tWatchedIntro::~tWatchedIntro() {
  sFadeEnded = mFadeEnded();
  sWelcomed = mWelcomed();
  sThinks = mGetThinks();
  sCentre = gHeadlessDisplay().mPalette()[gHeadlessDisplay().mPixel(480, 450)];
}

struct tWatchingLinks : tStageLinks {
  tObjBase* mMakeIntro() override {
    auto* intro = new tWatchedIntro();
    intro->fThrowAt = fThrowAt;
    return intro;
  }
  int32_t fThrowAt = 0;
};

struct tRun {
  int32_t fCode = -1;
  tHeadlessWindow fWindow;  // as the entry left it
  bool fFadeEnded = false;
  bool fWelcomed = false;
  int32_t fThinks = 0;
  tPaletteEntry fCentre;  // the colour shown below the welcome message
  int32_t fBlackFills = 0;
  uint32_t fTitleId = 0;
  std::vector<std::string> fBoxes;
  std::string fDebug;
};

struct tEntryOptions {
  int32_t fScreenHeight = 768;
  int32_t fFrames = 50;
  tHeadlessWindow* fWindow = nullptr;
  std::vector<int> fAnswers;
  int32_t fThrowAt = 0;
  std::string fProgramFolder;  // empty: the test program's own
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

// A writable folder of the child's own.
std::string gMakeHome() {
  char pattern[] = "/tmp/j8home-XXXXXX";
  const std::string home = mkdtemp(pattern);
  setenv("J8_HOME", home.c_str(), 1);
  return home;
}

std::string gReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

tRun gRunEntry(const tEntryOptions& options) {
  gConstructStaticParts();
  gResetAppShellForTests();
  gResetFileSystemForTests();
  if (!options.fProgramFolder.empty()) gPosixFileSystem().mSetProgramFile(options.fProgramFolder + "/pairlock");
  gHeadlessDisplay().mReset();
  gSetDisplayBackend(nullptr);
  tHeadlessWindow& used = options.fWindow != nullptr ? *options.fWindow : gHeadlessWindow();
  used.mReset(options.fFrames);
  used.fScreenHeight = options.fScreenHeight;
  gSetWindowBackend(options.fWindow);
  gGetEvtMgr().mInit();
  tRecordingBoxes boxes;
  boxes.fAnswers = options.fAnswers;
  gSetMessageBoxBackend(&boxes);
  tWatchingLinks links;
  links.fThrowAt = options.fThrowAt;
  gSetStageLinks(&links);
  tCaptureDebugDevices devices;
  tRun run;
  {
    tMyStage stage;
    run.fCode = gWinMain();
    run.fTitleId = stage.mGetStringTags().mGetStringId("tGameTitle");
  }
  run.fFadeEnded = tWatchedIntro::sFadeEnded;
  run.fWelcomed = tWatchedIntro::sWelcomed;
  run.fThinks = tWatchedIntro::sThinks;
  run.fCentre = tWatchedIntro::sCentre;
  run.fBlackFills = gHeadlessDisplay().mGetBlackFills();
  run.fWindow = used;
  run.fDebug = devices.fDebugger;
  gSetStageLinks(nullptr);
  gSetWindowBackend(nullptr);
  run.fBoxes = boxes.fBoxes;
  gSetMessageBoxBackend(nullptr);
  gResetAppShellForTests();
  gResetFileSystemForTests();
  gGetEvtMgr().mInit();
  return run;
}

// The second backdrop is green felt; the first a purple sunburst.
bool gIsFelt(const tPaletteEntry& colour) { return colour.fGreen > colour.fRed && colour.fGreen > colour.fBlue; }

#define J8_CHECK(condition) \
  if (!(condition)) problems += std::string("failed: ") + #condition + "\n"

void gExitWith(const std::string& problems) {
  std::fputs(problems.c_str(), stderr);
  std::exit(problems.empty() ? 0 : 1);
}

const std::string kQuitQuestion = "Quit Pairlock: Do you really want to quit?";
const char* const kPreferenceFiles[] = {"Corvane2 Preferences", "Corvane2 Language Preferences",
                                        "Corvane2 Pk WOF Preferences", "Corvane2 MJ WOF Preferences"};

TEST(tProgramEntryDeathTest, ACaptionedWindowRunsTheSceneThroughItsDissolveAndQuitsOnYes) {
  EXPECT_EXIT(
      {
        gMakeHome();
        tEntryOptions options;
        options.fFrames = 200;
        const tRun run = gRunEntry(options);
        std::string problems;
        J8_CHECK(run.fCode == 0);
        J8_CHECK(run.fBoxes == std::vector<std::string>{kQuitQuestion});
        J8_CHECK(run.fWindow.fTitle == "Pairlock");
        J8_CHECK(!run.fWindow.fPopup);
        J8_CHECK(run.fWindow.fShown);
        J8_CHECK(run.fWindow.fWidth == 960 && run.fWindow.fHeight == 720);
        J8_CHECK(run.fWindow.fFrames == 201);  // the last frame hears the close
        J8_CHECK(run.fThinks == 201);
        J8_CHECK(run.fFadeEnded);
        J8_CHECK(run.fWelcomed);
        J8_CHECK(gIsFelt(run.fCentre));  // the second backdrop
        J8_CHECK(run.fBlackFills == 1);  // the first paint, when the window was shown
        J8_CHECK(run.fTitleId == gTitleIdAfterTwoReads());
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, TheRavelstoneRewardSceneStandsAloneWithoutTheDissolveOrItsBackdrop) {
  EXPECT_EXIT(
      {
        gMakeHome();
        setenv("J8_TEST_SCENE", "rvreward", 1);
        tEntryOptions options;
        options.fFrames = 200;
        const tRun run = gRunEntry(options);
        std::string problems;
        J8_CHECK(run.fCode == 0);
        J8_CHECK(run.fThinks == 201);
        J8_CHECK(!run.fFadeEnded);
        // The reward's palette turns the felt of the other scenes into a coarse mottle.
        J8_CHECK(!gIsFelt(run.fCentre));
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, TheStartUpMakesThePreferenceFilesAndLogsItsSearchFolders) {
  EXPECT_EXIT(
      {
        const std::string home = gMakeHome();
        setenv("MLDEBUG", "DBWIN", 1);
        tEntryOptions options;
        options.fFrames = 5;
        const tRun run = gRunEntry(options);
        std::string problems;
        J8_CHECK(run.fCode == 0);
        for (const char* name : kPreferenceFiles) J8_CHECK(fs::is_regular_file(fs::path(home) / name));
        const std::string program = fs::canonical(gProgramFolder()).string();
        J8_CHECK(run.fDebug.find("Search folder 1: " + program + "/J8") != std::string::npos);
        J8_CHECK(run.fDebug.find(": " + program + "/Fonts") != std::string::npos);
        J8_CHECK(run.fDebug.find(": " + program + "/Strings") != std::string::npos);
        J8_CHECK(run.fDebug.find(": " + program + "/Assets") != std::string::npos);
        if (!problems.empty()) problems += run.fDebug;
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, ANoToTheQuitQuestionKeepsTheGameRunningUntilTheNextClose) {
  EXPECT_EXIT(
      {
        gMakeHome();
        tEntryOptions options;
        options.fFrames = 20;
        options.fAnswers = std::vector<int>({kAnswerNo, kAnswerYes});
        const tRun run = gRunEntry(options);
        std::string problems;
        J8_CHECK(run.fCode == 0);
        J8_CHECK(run.fBoxes == (std::vector<std::string>{kQuitQuestion, kQuitQuestion}));
        J8_CHECK(run.fWindow.fFrames == 41);  // closed after 20 and after 40 frames
        J8_CHECK(run.fThinks == 41);
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, AFaultInAFrameIsShownAndEndsTheProgramInOrderKeepingThePreferences) {
  EXPECT_EXIT(
      {
        const std::string home = gMakeHome();
        std::ofstream(fs::path(home) / "Corvane2 Preferences", std::ios::binary) << "PlayerName=Ann\r\nTune=5\r\n";
        tEntryOptions options;
        options.fFrames = 50;
        options.fThrowAt = 3;
        const tRun run = gRunEntry(options);
        std::string problems;
        J8_CHECK(run.fCode == 1);
        J8_CHECK(run.fBoxes == std::vector<std::string>{"Error: The test scene broke on purpose."});
        J8_CHECK(run.fWindow.fFrames == 2);  // nothing ran after the fault
        // The start-up advanced the background counter; the rest is as it was.
        J8_CHECK(gReadFile(fs::path(home) / "Corvane2 Preferences") == "GameIndex=1\r\nPlayerName=Ann\r\nTune=5\r\n");
        for (const char* name : kPreferenceFiles) J8_CHECK(fs::is_regular_file(fs::path(home) / name));
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

// The program's data tree, linked into a folder of its own without one game string table.
std::string gDataWithout(const std::string& missing) {
  char pattern[] = "/tmp/j8prog-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  const fs::path data = gProgramFolder();
  for (const char* tree : {"J8", "Fonts", "Assets"}) fs::create_directory_symlink(data / tree, folder / tree);
  fs::create_directory(folder / "Strings");
  for (const auto& table : fs::directory_iterator(data / "Strings"))
    if (table.path().filename() != missing)
      fs::create_symlink(table.path(), folder / "Strings" / table.path().filename());
  return folder.string();
}

TEST(tProgramEntryDeathTest, AMissingDataFileIsNamedAndTheProgramEndsInOrderKeepingThePreferences) {
  EXPECT_EXIT(
      {
        const std::string home = gMakeHome();
        std::ofstream(fs::path(home) / "Corvane2 Preferences", std::ios::binary) << "PlayerName=Ann\r\nTune=5\r\n";
        tEntryOptions options;
        options.fProgramFolder = gDataWithout("ufortune2.txt");
        const tRun run = gRunEntry(options);
        std::string problems;
        J8_CHECK(run.fCode == 1);
        J8_CHECK(run.fBoxes.size() == 1);
        J8_CHECK(!run.fBoxes.empty() && run.fBoxes[0].rfind("A file of the game is missing: ufortune2.txt: ", 0) == 0);
        J8_CHECK(!run.fBoxes.empty() && run.fBoxes[0].find("Your settings are kept.") != std::string::npos);
        J8_CHECK(run.fWindow.fFrames == 0);
        // The start-up advanced the background counter; the rest is as it was.
        J8_CHECK(gReadFile(fs::path(home) / "Corvane2 Preferences") == "GameIndex=1\r\nPlayerName=Ann\r\nTune=5\r\n");
        if (!problems.empty())
          for (const std::string& box : run.fBoxes) problems += "box: " + box + "\n";
        fs::remove_all(options.fProgramFolder);
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, AScreenOfTheStagesHeightGetsAPopupBeforeTheDissolve) {
  EXPECT_EXIT(
      {
        gMakeHome();
        tEntryOptions options;
        options.fScreenHeight = 720;
        options.fFrames = 5;
        const tRun run = gRunEntry(options);
        std::string problems;
        J8_CHECK(run.fCode == 0);
        J8_CHECK(run.fWindow.fPopup);
        J8_CHECK(run.fWindow.fShown);
        J8_CHECK(!run.fFadeEnded);
        J8_CHECK(!run.fWelcomed);
        J8_CHECK(!gIsFelt(run.fCentre));  // still the first backdrop
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, AScreenTooSmallForTheWindowSaysSoAndQuitsWithAFailure) {
  EXPECT_EXIT(
      {
        gMakeHome();
        tEntryOptions options;
        options.fScreenHeight = 600;
        const tRun run = gRunEntry(options);
        std::string problems;
        J8_CHECK(run.fCode != 0);
        J8_CHECK(run.fBoxes == std::vector<std::string>{": The screen is too small for the game's window."});
        J8_CHECK(!run.fWindow.fShown);
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

// The headless window with another copy of the game already running.
struct tSecondStartWindow : tHeadlessWindow {
  eOtherInstance mRaiseOtherInstance(std::string& reason) override {
    reason = fAnswer == kOtherInstanceSilent ? "it did not answer" : "";
    return fAnswer;
  }
  eOtherInstance fAnswer = kNoOtherInstance;
};

TEST(tProgramEntryDeathTest, ASecondStartBringsTheFirstForwardAndLeaves) {
  EXPECT_EXIT(
      {
        gMakeHome();
        tSecondStartWindow window;
        window.fAnswer = kOtherInstanceRaised;
        tEntryOptions options;
        options.fWindow = &window;
        const tRun run = gRunEntry(options);
        std::string problems;
        J8_CHECK(run.fCode == 0);
        J8_CHECK(run.fBoxes.empty());
        J8_CHECK(!run.fWindow.fShown && run.fWindow.fWidth == 0);  // no window of its own
        J8_CHECK(run.fWindow.fFrames == 0);
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(tProgramEntryDeathTest, AFirstCopyThatDoesNotAnswerIsReportedAndTheSecondEnds) {
  EXPECT_EXIT(
      {
        gMakeHome();
        tSecondStartWindow window;
        window.fAnswer = kOtherInstanceSilent;
        tEntryOptions options;
        options.fWindow = &window;
        const tRun run = gRunEntry(options);
        std::string problems;
        J8_CHECK(run.fCode == 1);
        J8_CHECK(run.fBoxes == std::vector<std::string>{"Error: The game is already running, but its window could not "
                                                        "be brought forward.\n\nit did not answer"});
        J8_CHECK(!run.fWindow.fShown);
        gExitWith(problems);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
