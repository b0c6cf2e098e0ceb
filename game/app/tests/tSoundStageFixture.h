// The game's stage started over a small cast of sounds named as the sound table names them, with
// the PCM manager on a recording null device, a fake tick clock and the event queue, so that the
// sound table, the effect channels, the sound queue and the music run as in the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tCastStream.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/sound/tPCMMgr.h"
#include "game/app/tests/tStageFixture.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tNullAudioDevice.h"
#include "platform/tAudioDevice.h"
#include "platform/tSystemClock.h"
#include "testsupport/tCastFixtures.h"

class tSoundStageTest : public tStageTest {
 protected:
  // Sounds of the table in the test cast: 0 "VARS01", 1 "VARS02", 2 "VARS15", 3 and 4 "VARS16",
  // 318 "VARSDP01", 338 "VARSDPREVB"; a theme's reward palette name stands in for its art.
  void SetUp() override {
    tStageTest::SetUp();
    gSetSystemClock(&fFakeClock);
    gResetTicksForTests();
    gGetEvtMgr().mInit();
    fAudio.fRecord = true;
    gSetAudioDevice(&fAudio);
    ASSERT_EQ(gGetPCMMgr().mInit(kPCMMono16, 22050), kPCMOk);
    mBeforeStart();
    ASSERT_TRUE(mStartStage());
    sound_test::tTestCast cast;
    for (const char* name : {"VARS01", "VARS02", "VARS15", "VARS16", "VARSDP01", "VARSDPREVB"})
      cast.mAddSound(name, sound_test::gSamples16(300));
    cast.mAddSprite("ASTRPAL", 1, 1);
    const std::vector<uint8_t> bytes = cast.mBytes();
    mWrite("prog/sounds.j8", std::string(bytes.begin(), bytes.end()));
    gGetCastMgr().mSetFileOpener([this](const std::string& file) -> std::unique_ptr<tCastStream> {
      return tCastFileStream::mOpenRead((fProgram / file).string());
    });
    ASSERT_TRUE(gGetCastMgr().mLoadCast("sounds.j8"));
  }
  // What a test makes before the parts start (its own parts).
  virtual void mBeforeStart() {}
  void TearDown() override {
    if (fStage && fStarted) fStage->mShutDown();
    fStarted = false;
    gGetPCMMgr().mShutdown();
    gSetAudioDevice(nullptr);
    gGetCastMgr().mRelease();
    gGetCastMgr().mSetFileOpener(nullptr);
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) gGetEvtMgr().mDisposeEvent(event);
    gGetEvtMgr().mInit();
    gSetSystemClock(nullptr);
    gResetTicksForTests();
    tStageTest::TearDown();
  }
  // Mixer steps and idle passes of the stage, each followed by the stage's handling of the events
  // queued meanwhile; the types of those events.
  std::vector<int32_t> mRunSound(int32_t steps) {
    std::vector<int32_t> types;
    for (int32_t i = 0; i < steps; ++i) {
      gPCMTimerProc();
      fStage->mIdle();
      tEvtRecord event;
      while (gGetEvtMgr().mPopEvent(event)) {
        types.push_back(event.fType);
        fStage->mHandleEvent(event);
        gGetEvtMgr().mDisposeEvent(event);
      }
    }
    return types;
  }

  tFakeSystemClock fFakeClock;
  tNullAudioDevice fAudio;
};
