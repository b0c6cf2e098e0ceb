// The stage as the Ravelstone play screen sees it in the app's tests: a stage of the given width
// with its preferences in a map, installed while it lives.
#pragma once

#include <map>
#include <string>

#include "game/play/tPlayStage.h"

class tRVTestStage : public tPlayStage {
 public:
  explicit tRVTestStage(int32_t width) : fWidth(width) { gSetPlayStage(this); }
  ~tRVTestStage() override { gSetPlayStage(nullptr); }
  int32_t mStageWidth() override { return fWidth; }
  int32_t mStageHeight() override { return fWidth > 640 ? 720 : 480; }
  int32_t mGetPref(const char* key, int32_t fallback) override {
    const auto found = fPrefs.find(key);
    return found == fPrefs.end() ? fallback : found->second;
  }
  void mSetPref(const char* key, int32_t value) override { fPrefs[key] = value; }
  int32_t fWidth;
  std::map<std::string, int32_t> fPrefs;
};
