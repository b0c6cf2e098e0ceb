// Sound tests: a started file system over a temporary program folder, a fake tick clock, the PCM
// manager on a recording null device at 22050 Hz 16-bit mono, string tags that read as
// themselves, and (tCastFixtures.h) writers for WAV and AIFF files and a one-file cast of
// sprites, sequences and sounds.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tCastStream.h"
#include "engine/sound/tPCMMgr.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tMessageBox.h"
#include "testsupport/tCastFixtures.h"
#include "testsupport/tFileSystemFixture.h"
#include "platform/tAudioDevice.h"
#include "platform/headless/tNullAudioDevice.h"
#include "platform/tSystemClock.h"
#include "platform/headless/tFakeSystemClock.h"

namespace sound_test {

inline tString gTagAsText(const char* tag) { return tString(tag); }

class tSoundTest : public tFileSystemTest {
 protected:
  void SetUp() override {
    tFileSystemTest::SetUp();
    mStart();
    gSetSystemClock(&fClock);
    gResetTicksForTests();
    gSetTagTextSource(gTagAsText);
    gGetEvtMgr().mInit();
    fDevice.fRecord = true;
    gSetAudioDevice(&fDevice);
    ASSERT_EQ(gGetPCMMgr().mInit(kPCMMono16, 22050), kPCMOk);
  }
  void TearDown() override {
    gGetPCMMgr().mShutdown();
    gSetAudioDevice(nullptr);
    gGetCastMgr().mRelease();
    gGetCastMgr().mSetFileOpener(nullptr);
    gSetTagTextSource(nullptr);
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) gGetEvtMgr().mDisposeEvent(event);
    gGetEvtMgr().mInit();
    gSetSystemClock(nullptr);
    gResetTicksForTests();
    tFileSystemTest::TearDown();
  }

  void mWriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
    mWrite(relative, std::string(bytes.begin(), bytes.end()));
  }
  // Writes the cast as "prog/<name>.j8" and loads it.
  void mLoadCast(const tTestCast& cast, const std::string& name = "sounds") {
    mWriteBytes("prog/" + name + ".j8", cast.mBytes());
    gGetCastMgr().mSetFileOpener([this](const std::string& file) -> std::unique_ptr<tCastStream> {
      return tCastFileStream::mOpenRead((fProgram / file).string());
    });
    ASSERT_TRUE(gGetCastMgr().mLoadCast((name + ".j8").c_str()));
  }
  // Runs the call and answers the message of the engine error it throws.
  template <class tCall>
  static std::string mErrorOf(tCall call) {
    try {
      call();
    } catch (const tJ8EngineErr& error) {
      EXPECT_EQ(error.mGetCode(), 1);
      return error.mGetMessage().mToUTF8();
    }
    return "no error";
  }
  // The events queued so far, taken off the queue; each is offered to `target` when given.
  std::vector<tEvtRecord> mDrain(tObjBase* target = nullptr) {
    std::vector<tEvtRecord> events;
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      if (target != nullptr) target->mHandleEvent(event);
      events.push_back(event);
    }
    return events;
  }
  static std::vector<int32_t> mTypes(const std::vector<tEvtRecord>& events) {
    std::vector<int32_t> types;
    for (const tEvtRecord& event : events) types.push_back(event.fType);
    return types;
  }
  void mAdvance(uint32_t ms) { fClock.mAdvanceMilliseconds(ms); }

  tFakeSystemClock fClock;
  tNullAudioDevice fDevice;
};

}  // namespace sound_test
