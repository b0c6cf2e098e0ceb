// A disc of some tracks for the tests of the disc-audio part and the music: it records the
// commands it is sent ("open", "play 4-6", "play 3 to end", "stop", ...) and has a fader.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/tDiscDevice.h"

// A disc of some tracks that records the commands it is sent.
class tFakeDisc : public tDiscDevice {
 public:
  uint32_t mOpen() override {
    fLog.push_back("open");
    return fOpenError;
  }
  uint32_t mClose() override {
    fLog.push_back("close");
    return 0;
  }
  uint32_t mPlay(uint32_t from, uint32_t to, bool hasTo) override {
    char line[64];
    if (hasTo)
      std::snprintf(line, sizeof line, "play %u-%u", from, to);
    else
      std::snprintf(line, sizeof line, "play %u to end", from);
    fLog.push_back(line);
    return fPlayError;
  }
  uint32_t mStop() override {
    fLog.push_back("stop");
    return 0;
  }
  uint32_t mPause() override {
    fLog.push_back("pause");
    return 0;
  }
  uint32_t mResume() override {
    fLog.push_back("resume");
    return 0;
  }
  uint32_t mTrackCount(uint32_t& count) override {
    count = fTracks;
    return 0;
  }
  uint32_t mIsAudioTrack(uint32_t track, bool& audio) override {
    audio = track != 7;
    return 0;
  }
  bool mHasFader() override { return fHasFader; }
  bool mGetFader(uint32_t& value, uint32_t& minimum, uint32_t& maximum) override {
    value = fFader;
    minimum = fMin;
    maximum = fMax;
    return true;
  }
  bool mSetFader(uint32_t value) override {
    fFader = value;
    return true;
  }
  std::string mLast() const { return fLog.empty() ? "" : fLog.back(); }

  uint32_t fTracks = 10, fOpenError = 0, fPlayError = 0;
  bool fHasFader = true;
  uint32_t fFader = 0, fMin = 100, fMax = 1100;
  std::vector<std::string> fLog;
};
