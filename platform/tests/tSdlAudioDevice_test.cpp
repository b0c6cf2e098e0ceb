#include "platform/sdl/tSdlAudioDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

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

}  // namespace
