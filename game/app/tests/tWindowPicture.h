// The pinned window picture of the Xvfb tests: the window's BMP (as the display wrote it) becomes
// a PNG at `actual`, which must equal the expected picture exactly; it stays there when they
// differ (copy it over the expected one when a change of the look is meant); and the run of the real
// program on the SDL backends with the stage the caller made. Test code only.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/shell/tAppShell.h"
#include "game/app/tPartManifest.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"
#include "tools/framecmp/tBmpPicture.h"

namespace road {

inline tSdlWindow& gSdl() { return dynamic_cast<tSdlWindow&>(gWindowBackend()); }

// A test program's arguments: GoogleTest takes its own out, then EXPECTED.png and ACTUAL.png
// (the pinned picture and where the window's goes), when given, fill the two strings.
inline void gTakePictureArgs(int& argc, char** argv, std::string& expected, std::string& actual) {
  testing::InitGoogleTest(&argc, argv);
  if (argc >= 3) {
    expected = argv[1];
    actual = argv[2];
  }
}

// A picture's path in the folder of another's (the pinned pictures of one test stand together).
inline std::string gBeside(const std::string& path, const char* name) {
  return (std::filesystem::path(path).parent_path() / name).string();
}

// The parts, the SDL backends and the program's entry, with the stage already made; it must exit 0.
inline void gRunOnSdl() {
  gConstructStaticParts();
  std::string reason;
  ASSERT_TRUE(gInstallPlatformBackends(reason)) << reason;
  EXPECT_EQ(0, gWinMain());
  gRemovePlatformBackends();
}

// The program's writable folder: made (emptied first when `fresh`) and named in J8_HOME.
inline void gUseHome(const std::filesystem::path& home, bool fresh = false) {
  if (fresh) std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  setenv("J8_HOME", home.c_str(), 1);
}

// The program's writable folder "home" beside the actual picture (gUseHome).
inline std::filesystem::path gUseHomeBeside(const std::string& actualPicture, bool fresh = false) {
  const std::filesystem::path home = std::filesystem::path(actualPicture).parent_path() / "home";
  gUseHome(home, fresh);
  return home;
}

// `play` on a fake system clock, which is the system's while it runs.
template <typename F>
void gOnFakeClock(F&& play) {
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  play(clock);
  gSetSystemClock(nullptr);
}

// The program on SDL (gRunOnSdl) with its writable folder "home" beside the actual picture and a
// fake clock, under the stage that `play` makes on that clock and reads out before it goes.
template <typename F>
void gRunBesidePicture(const std::string& actualPicture, F&& play) {
  gUseHomeBeside(actualPicture);
  gOnFakeClock(play);
}

// The window's BMPs beside the pinned picture (each `name` + ".bmp") become the PNGs of those names.
inline void gPngsBeside(const std::string& actualPicture, std::initializer_list<const char*> names) {
  tBmpPicture picture;
  std::string error;
  for (const char* name : names) {
    ASSERT_TRUE(gReadBmp(gBeside(actualPicture, name) + ".bmp", picture, error)) << error;
    ASSERT_TRUE(gWritePng24(gBeside(actualPicture, name), picture));
  }
}

inline void gExpectPinnedWindow(const std::string& expectedPicture, const std::string& actualPicture) {
  tBmpPicture window, expected;
  std::string error;
  ASSERT_TRUE(gReadBmp(actualPicture + ".bmp", window, error)) << error;
  std::filesystem::remove(actualPicture + ".bmp");
  ASSERT_TRUE(gWritePng24(actualPicture, window));
  ASSERT_TRUE(gReadPicture(expectedPicture, expected, error))
      << error << " (the picture is in " << actualPicture << ")";
  const tPictureDifference difference = gComparePictures(expected, window, 0);
  EXPECT_EQ(0, difference.fPixels) << "the window differs from " << expectedPicture << " first at ("
                                   << difference.fFirstX << ", " << difference.fFirstY << "); see " << actualPicture;
  if (difference.fPixels == 0) std::filesystem::remove(actualPicture);
}

}  // namespace road
