/*
 * Reads the program's switches, numbers, paths and scene name from environment variables, afresh
 * at each call. The getters that return a single value go through gValue, where an unset variable
 * and an empty one look the same; the debug channel list asks getenv itself, because there the two
 * differ. A number that does not parse or is out of range gives 0 or -1 instead of being clamped.
 */
#include "platform/tEnvironment.h"

#include <cstdlib>

namespace {

// The variable's value, or empty when it is not set.
std::string gValue(const char* name) {
  const char* text = std::getenv(name);
  return text == nullptr ? std::string() : std::string(text);
}

}  // namespace

// The text has to be exactly 1: "true", "01" or "1 " leave the switch off.
bool gHeadlessFromEnvironment() { return gValue("J8_HEADLESS") == "1"; }
bool gMJComputerSeatFromEnvironment() { return gValue("J8_MJ_COMPUTER_SEAT") == "1"; }
bool gLobbyProgressFromEnvironment() { return gValue("J8_LOBBY_PROGRESS") == "1"; }

int32_t gAutoPlaySecondsFromEnvironment() {
  const std::string text = gValue("J8_AUTOPLAY");
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be a number and lie in the range: "90" gives 90, while "90s" stops at the
  // s and "4000" is above 3600, so both give 0.
  return text.empty() || *end != '\0' || value < 1 || value > 3600 ? 0 : int32_t(value);
}

int32_t gAutoPlayStepFromEnvironment() {
  const std::string text = gValue("J8_AUTOPLAY_STEP");
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return text.empty() || *end != '\0' || value < 20 || value > 2000 ? 0 : int32_t(value);
}

int32_t gFrameLimitFromEnvironment() {
  const std::string text = gValue("J8_FRAMES");
  // -1 stands for no usable limit, since 0 is a value that can be asked for.
  if (text.empty()) return -1;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < 0 || value > 0x7FFFFFFF) return -1;
  return int32_t(value);
}

std::string gScreenshotPathFromEnvironment() { return gValue("J8_SCREENSHOT"); }
std::string gAudioDumpPathFromEnvironment() { return gValue("J8_AUDIO_DUMP"); }
std::string gMessageBoxAnswersFromEnvironment() { return gValue("J8_ANSWERS"); }

eTestScene gTestSceneFromEnvironment() {
  const std::string scene = gValue("J8_TEST_SCENE");
  if (scene.empty()) return kTestSceneNone;
  if (scene == "title") return kTestSceneTitle;
  if (scene == "board") return kTestSceneBoard;
  if (scene == "controls") return kTestSceneControls;
  if (scene == "open") return kTestSceneOpen;
  if (scene == "help") return kTestSceneHelp;
  if (scene == "layoutguide") return kTestSceneLayoutGuide;
  if (scene == "tileguide") return kTestSceneTileGuide;
  if (scene == "editor") return kTestSceneEditor;
  if (scene == "lobby") return kTestSceneLobby;
  if (scene == "rvreward") return kTestSceneRVReward;
  if (scene == "lobbyservers") return kTestSceneLobbyServers;
  if (scene == "lobbymatch") return kTestSceneLobbyMatch;
  if (scene == "lobbycreate") return kTestSceneLobbyCreate;
  if (scene == "lobbyroom") return kTestSceneLobbyRoom;
  if (scene == "lobbyoptions") return kTestSceneLobbyOptions;
  // A name that matches none of the above still counts as a request and gives the start-up scene,
  // not kTestSceneNone.
  return kTestSceneStartUp;
}

std::vector<std::string> gDebugChannelsFromEnvironment() {
  const char* text = std::getenv("MLDEBUG");
  if (text == nullptr) return {};
  std::vector<std::string> channels;
  const std::string value(text);
  size_t start = 0;
  while (true) {
    const size_t amp = value.find('&', start);
    // Empty pieces are kept: "a&&b" gives a, an empty name and b. A variable set to nothing gives
    // one empty name, where an unset one gives an empty list.
    channels.push_back(value.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return channels;
}

std::string gHomeOverrideFromEnvironment() { return gValue("J8_HOME"); }
std::string gDataHomeFromEnvironment() { return gValue("XDG_DATA_HOME"); }
std::string gUserHomeFromEnvironment() { return gValue("HOME"); }
