#include "platform/tEnvironment.h"

#include <cstdlib>

bool gEnvironmentValue(const char* name, std::string& value) {
  const char* text = std::getenv(name);
  if (text == nullptr) return false;
  value = text;
  return true;
}

std::string gEnvironmentText(const char* name) {
  std::string value;
  gEnvironmentValue(name, value);
  return value;
}

bool gHeadlessFromEnvironment() { return gEnvironmentText("J8_HEADLESS") == "1"; }

int32_t gFrameLimitFromEnvironment() {
  const std::string text = gEnvironmentText("J8_FRAMES");
  if (text.empty()) return -1;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < 0 || value > 0x7FFFFFFF) return -1;
  return int32_t(value);
}

bool gBoardSceneFromEnvironment() { return gEnvironmentText("J8_TEST_SCENE") == "board"; }
bool gOpenDialogSceneFromEnvironment() { return gEnvironmentText("J8_TEST_SCENE") == "open"; }
bool gControlsSceneFromEnvironment() { return gEnvironmentText("J8_TEST_SCENE") == "controls"; }
bool gHelpSceneFromEnvironment() { return gEnvironmentText("J8_TEST_SCENE") == "help"; }
