/*
 * Checks the environment readers by setting a variable, calling its reader and comparing the
 * result. Each value is held by a tVariable whose scope ends before the next table row is tried,
 * so rows do not affect one another. The tables set the same variable to new values within one
 * process, so a reader that kept its first answer would fail here. The environment is shared by
 * the whole process, so no other thread may use it while these tests run.
 */
#include "platform/tEnvironment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

// Sets a variable for one test and restores it after.
class tVariable {
 public:
  // A null value removes the variable, which lets a table test "unset" apart from "set to empty".
  // The old value is copied before setenv runs, because the pointer from getenv may not stay valid
  // after the change.
  tVariable(const char* name, const char* value) : fName(name) {
    if (const char* old = getenv(name)) fOld = old, fHadOld = true;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~tVariable() {
    if (fHadOld)
      setenv(fName, fOld.c_str(), 1);
    else
      unsetenv(fName);
  }

 private:
  // Only the pointer is kept, and the destructor uses it again, so the name must outlive the
  // object; the tests pass string literals.
  const char* fName;
  std::string fOld;
  // Tells a variable that was set to empty from one that was not set; fOld is empty in both cases.
  bool fHadOld = false;
};

TEST(tEnvironment, TestSceneByName) {
  // Unset and empty both mean no scene, while text that matches no name gives kTestSceneStartUp.
  // Matching is case-sensitive: "board" is a scene, "Board" is not.
  const struct {
    const char* value;
    eTestScene scene;
  } cases[] = {
      {nullptr, kTestSceneNone},          {"", kTestSceneNone},
      {"title", kTestSceneTitle},         {"board", kTestSceneBoard},
      {"controls", kTestSceneControls},   {"open", kTestSceneOpen},
      {"help", kTestSceneHelp},           {"lobby", kTestSceneLobby},
      {"lobbyroom", kTestSceneLobbyRoom}, {"lobbymatch", kTestSceneLobbyMatch},
      {"rvreward", kTestSceneRVReward},   {"Board", kTestSceneStartUp},
      {"1", kTestSceneStartUp},
  };
  for (const auto& c : cases) {
    tVariable scene("J8_TEST_SCENE", c.value);
    EXPECT_EQ(gTestSceneFromEnvironment(), c.scene) << (c.value ? c.value : "(unset)");
  }
}

TEST(tEnvironment, FrameLimitAndHeadlessParse) {
  // 0 is a valid limit, so -1 stands for none. 2147483647 is the largest int32_t; one more must
  // give -1 rather than wrap, and "7x" shows that trailing text spoils the number.
  const struct {
    const char* value;
    int32_t frames;
  } cases[] = {{nullptr, -1}, {"", -1},   {"0", 0},           {"25", 25},         {"2147483647", 2147483647},
               {"-1", -1},    {"7x", -1}, {"2147483648", -1}, {"99999999999", -1}};
  for (const auto& c : cases) {
    tVariable frames("J8_FRAMES", c.value);
    EXPECT_EQ(gFrameLimitFromEnvironment(), c.frames) << (c.value ? c.value : "(unset)");
  }
  // The two switches: on only for "1".
  const struct {
    const char* name;
    bool (*on)();
  } switches[] = {{"J8_HEADLESS", &gHeadlessFromEnvironment}, {"J8_MJ_COMPUTER_SEAT", &gMJComputerSeatFromEnvironment}};
  for (const auto& s : switches) {
    // " 1" must stay off: the value is compared whole, with no blanks skipped.
    for (const char* value : {"0", "yes", "", " 1"}) {
      tVariable off(s.name, value);
      EXPECT_FALSE(s.on()) << s.name << " " << value;
    }
    tVariable on(s.name, "1");
    EXPECT_TRUE(s.on()) << s.name;
  }
}

// The self-play's two numbers: a number in range or 0.
TEST(tEnvironment, AutoPlaySecondsAndStepParse) {
  // The rows sit on both sides of the limits: 1 to 3600 for the seconds, 20 to 2000 for the step.
  // Values outside become 0 and are not clamped, so 19 does not turn into 20.
  const struct {
    const char* name;
    int32_t (*read)();
    const char* value;
    int32_t expected;
  } cases[] = {
      {"J8_AUTOPLAY", &gAutoPlaySecondsFromEnvironment, nullptr, 0},
      {"J8_AUTOPLAY", &gAutoPlaySecondsFromEnvironment, "1", 1},
      {"J8_AUTOPLAY", &gAutoPlaySecondsFromEnvironment, "3600", 3600},
      {"J8_AUTOPLAY", &gAutoPlaySecondsFromEnvironment, "3601", 0},
      {"J8_AUTOPLAY", &gAutoPlaySecondsFromEnvironment, "0", 0},
      {"J8_AUTOPLAY_STEP", &gAutoPlayStepFromEnvironment, nullptr, 0},
      {"J8_AUTOPLAY_STEP", &gAutoPlayStepFromEnvironment, "", 0},
      {"J8_AUTOPLAY_STEP", &gAutoPlayStepFromEnvironment, "19", 0},
      {"J8_AUTOPLAY_STEP", &gAutoPlayStepFromEnvironment, "20", 20},
      {"J8_AUTOPLAY_STEP", &gAutoPlayStepFromEnvironment, "150", 150},
      {"J8_AUTOPLAY_STEP", &gAutoPlayStepFromEnvironment, "2000", 2000},
      {"J8_AUTOPLAY_STEP", &gAutoPlayStepFromEnvironment, "2001", 0},
      {"J8_AUTOPLAY_STEP", &gAutoPlayStepFromEnvironment, "150ms", 0},
  };
  for (const auto& c : cases) {
    tVariable variable(c.name, c.value);
    EXPECT_EQ(c.read(), c.expected) << c.name << " " << (c.value ? c.value : "(unset)");
  }
}

TEST(tEnvironment, DebugChannelsSplitAtAmpersands) {
  {
    tVariable debug("MLDEBUG", nullptr);
    EXPECT_TRUE(gDebugChannelsFromEnvironment().empty());
  }
  {
    // A set but empty variable yields one empty name, unlike the unset one above, which yields no
    // names.
    tVariable debug("MLDEBUG", "");
    EXPECT_EQ(gDebugChannelsFromEnvironment(), std::vector<std::string>{""});
  }
  // Three ampersands make four pieces; the adjacent pair leaves an empty name between COM2 and
  // file, which is kept.
  tVariable debug("MLDEBUG", "DBWIN&COM2&&file");
  EXPECT_EQ(gDebugChannelsFromEnvironment(), (std::vector<std::string>{"DBWIN", "COM2", "", "file"}));
}

TEST(tEnvironment, PathsAreTheValuesAsSet) {
  tVariable screenshot("J8_SCREENSHOT", "/tmp/shot.bmp");
  // An unset path reads as an empty string, so callers cannot tell it from one set to empty.
  tVariable dump("J8_AUDIO_DUMP", nullptr);
  // The answers come back as one unsplit string, comma included.
  tVariable answers("J8_ANSWERS", "yes,no");
  EXPECT_EQ(gScreenshotPathFromEnvironment(), "/tmp/shot.bmp");
  EXPECT_EQ(gAudioDumpPathFromEnvironment(), "");
  EXPECT_EQ(gMessageBoxAnswersFromEnvironment(), "yes,no");
}

}  // namespace
