#include "platform/sdl/tSdlAudioDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include <vector>

#include "platform/tDebugDevices.h"

namespace {

// SDL's dummy driver consumes the queue without a sound card, as on CI.
TEST(tSdlAudioDevice, QueuesBuffersOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  tSdlAudioDevice device;
  ASSERT_EQ(device.mOpen(1, 16, 22050), 0u);
  EXPECT_TRUE(device.mIsOpen());
  EXPECT_EQ(device.mOpen(1, 16, 22050), 4u);  // already in use
  const std::vector<uint8_t> buffer(2048, 0);
  EXPECT_TRUE(device.mIsDone(3));
  EXPECT_EQ(device.mWrite(3, buffer.data(), 2048), 0u);
  device.mReset();
  EXPECT_TRUE(device.mIsDone(3));  // a reset drops what was queued
  device.mClose();
  EXPECT_FALSE(device.mIsOpen());
  EXPECT_EQ(device.mWrite(0, buffer.data(), 2048), 5u);
}

int32_t gOpenSdlDevices() {
  int32_t open = 0;
  for (SDL_AudioDeviceID id = 1; id <= 16; ++id) open += SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED ? 1 : 0;
  return open;
}

// The mixer opens the device to probe a format, closes it and opens it again: the close keeps
// SDL's device (closing it waits for the audio thread), and only another format replaces it.
TEST(tSdlAudioDevice, KeepsTheDeviceOpenAcrossACloseOfTheSameFormat) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::vector<uint8_t> buffer(2048, 0);
  {
    tSdlAudioDevice device;
    ASSERT_EQ(device.mOpen(2, 16, 22050), 0u);
    EXPECT_EQ(device.mWrite(1, buffer.data(), 2048), 0u);
    device.mClose();
    EXPECT_FALSE(device.mIsOpen());
    EXPECT_EQ(gOpenSdlDevices(), 1);
    ASSERT_EQ(device.mOpen(2, 16, 22050), 0u);
    EXPECT_TRUE(device.mIsDone(1));  // what was queued before the close is gone
    EXPECT_EQ(gOpenSdlDevices(), 1);
    device.mClose();
    ASSERT_EQ(device.mOpen(1, 8, 22050), 0u);
    EXPECT_EQ(gOpenSdlDevices(), 1);
    EXPECT_EQ(device.mWrite(2, buffer.data(), 2048), 0u);
  }
  EXPECT_EQ(gOpenSdlDevices(), 0);
}

// Debug devices that keep what reaches the debugger stream.
class tHeardDebugger : public tDebugDevices {
 public:
  tHeardDebugger() { gSetDebugDevices(this); }
  ~tHeardDebugger() override { gSetDebugDevices(nullptr); }
  void mWriteDebugger(const char* text) override { fHeard += text; }
  void mListenOnDebugger(bool) override {}
  void mWriteStandardOutput(const char*) override {}
  void mWriteStandardError(const char*) override {}
  std::unique_ptr<tDebugStream> mOpenSerialPort(int32_t, int32_t, bool) override { return nullptr; }
  std::unique_ptr<tDebugStream> mOpenFile(const std::string&, eDebugFileMode) override { return nullptr; }
  bool mReadFile(const std::string&, size_t, std::string&) override { return false; }
  tLocalTime mLocalTime() override { return {}; }
  std::string fHeard;
};

// Whatever the machine has (on a test machine, usually no sound card), looking for a device
// writes nothing on the terminal: the drivers' complaints go to the debug output. The ALSA driver
// alone is the loudest of them on a machine without a card.
TEST(tSdlAudioDevice, LookingForADeviceWritesNothingOnTheTerminal) {
  const std::string path = testing::TempDir() + "j8-audio-stderr.txt";
  for (const char* driver : {"", "alsa"}) {
    SCOPED_TRACE(driver);
    if (*driver == '\0')
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", driver, 1);
    tHeardDebugger debugger;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    {
      tSdlAudioDevice device;
      device.mOpen(2, 16, 22050);
      device.mClose();
      std::fputs("after\n", stderr);
      std::fflush(stderr);
    }
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "after\n");  // standard error itself is back after the probe
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
