// Fixtures of the modes' tests: a stage whose clock the test sets, that records the sounds the
// modes start and stop (the looping ones with their play identifiers) and keeps the main
// preferences in memory or in a real preference file; and string tags that read as themselves.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tgPrefs.h"
#include "game/play/tPlayStage.h"

namespace modes_test {

inline tString gTagAsText(const char* tag) { return tString(tag); }

class tModesStage : public tPlayStage {
 public:
  tModesStage() {
    gSetPlayStage(this);
    gSetTagTextSource(gTagAsText);
  }
  ~tModesStage() override {
    gSetTagTextSource(nullptr);
    gSetPlayStage(nullptr);
  }

  double mFrameTime() override { return fNow; }
  void mFadeToBlack() override { fFades += "out "; }
  void mFadeIn() override { fFades += "in "; }
  std::string fFades;  // the fades asked for, in order

  int32_t mGetPref(const char* key, int32_t fallback) override {
    if (fFile.mIsOpen()) return fFile.mGetInt(tString(key), fallback);
    const auto found = fInts.find(key);
    return found == fInts.end() ? fallback : found->second;
  }
  void mSetPref(const char* key, int32_t value) override {
    if (fFile.mIsOpen())
      fFile.mSetInt(tString(key), value);
    else
      fInts[key] = value;
  }
  tString mGetPrefString(const char* key, const tString& fallback) override {
    if (fFile.mIsOpen()) return fFile.mGetStringItem(tString(key), fallback);
    const auto found = fTexts.find(key);
    return found == fTexts.end() ? fallback : found->second;
  }
  void mSetPrefString(const char* key, const tString& value) override {
    if (fFile.mIsOpen())
      fFile.mSetString(tString(key), value);
    else
      fTexts[key] = value;
  }

  void mPlaySound(int32_t id) override { fSounds.push_back(id); }
  uint32_t mPlaySoundLooping(int32_t id) override {
    fLoops.push_back(id);
    return fPlaying = ++fLastPlayId;
  }
  void mStopSound(uint32_t playId) override {
    fStopped.push_back(playId);
    if (playId == fPlaying) fPlaying = 0;
  }

  double fNow = 0;
  tPreferences fFile;  // the main preferences while open, else the maps
  std::map<std::string, int32_t> fInts;
  std::map<std::string, tString> fTexts;
  std::vector<int32_t> fSounds;
  std::vector<int32_t> fLoops;
  std::vector<uint32_t> fStopped;
  uint32_t fPlaying = 0;  // the looping sound still playing, 0 none
  uint32_t fLastPlayId = 0;
};

}  // namespace modes_test
