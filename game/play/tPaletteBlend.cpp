/*
 * Fades the game's palette entries from one set of colours to another in a loop that returns only
 * when the fade is over. The pace comes from the clock, so a slow display gets fewer, larger
 * steps. Stage, clock and window are reached only through a tBlendTarget: the installed one, or
 * else a static one bound to the main stage.
 */
#include "game/play/tPaletteBlend.h"

#include <algorithm>

#include "engine/foundation/tClock.h"
#include "engine/shell/tAppShell.h"
#include "engine/shell/tMainStage.h"
#include "game/play/tSceneState.h"

namespace {

constexpr int32_t kFirst = tSceneState::kFirstGameEntry;
constexpr int32_t kLast = tSceneState::kLastGameEntry;

constexpr int32_t kStalledSteps = 20;

// The cast drops the fraction: from 0 to 255 at t = 0.5 gives 127.5, stored as 127.
uint8_t gMixChannel(uint8_t from, uint8_t to, double t) { return uint8_t(double(from) * (1.0 - t) + double(to) * t); }

class tStageBlendTarget : public tBlendTarget {
 public:
  double mNow() override {
    tClockPart* clock = gGetClockPart();
    return clock != nullptr ? clock->mNow() : 0;
  }
  void mSetGameEntries(const tPaletteEntry palette[kPaletteSize]) override {
    if (tMainStage* stage = gGetMainStage()) stage->mSetPaletteRange(palette + kFirst, kFirst, kLast - kFirst + 1);
  }
  void mRedrawStage(bool all) override {
    tMainStage* stage = gGetMainStage();
    if (stage == nullptr) return;
    // The whole clip rectangle is marked first, so that a partial redraw also covers pixels whose
    // palette index did not change.
    stage->mInvalidateRect(stage->mGetDirtyList().mGetClip());
    stage->mRedraw(all);
  }
  void mPumpWindow() override { gPumpWindowMessages(); }
};

tBlendTarget* gInstalledTarget = nullptr;

}  // namespace

void gBlendPalette(const tPaletteEntry from[kPaletteSize], const tPaletteEntry to[kPaletteSize], int32_t milliseconds,
                   tBlendTarget& target) {
  // Converts to the clock's microseconds. Zero or a negative length gives no steps, only `from`
  // and then `to`.
  const double duration = double(std::max(milliseconds, 0)) * 1000.0;
  const double start = target.mNow();
  target.mSetGameEntries(from);
  target.mRedrawStage(true);
  tPaletteEntry mixed[kPaletteSize];
  std::copy(from, from + kPaletteSize, mixed);
  // A clock that stands still (a test's, between its frames) ends the blend after a while rather
  // than holding the frame for ever.
  int32_t stalled = 0;
  double last = start;
  for (double now = target.mNow(); now - start < duration && stalled < kStalledSteps; now = target.mNow()) {
    // Counts standstills in a row; one move of the clock starts the count again.
    stalled = now == last ? stalled + 1 : 0;
    last = now;
    const double t = std::max(now - start, 0.0) / duration;
    for (int32_t i = kFirst; i <= kLast; ++i) {
      mixed[i].fRed = gMixChannel(from[i].fRed, to[i].fRed, t);
      mixed[i].fGreen = gMixChannel(from[i].fGreen, to[i].fGreen, t);
      mixed[i].fBlue = gMixChannel(from[i].fBlue, to[i].fBlue, t);
      mixed[i].fReserved = 0;
    }
    target.mSetGameEntries(mixed);
    target.mRedrawStage(false);
    target.mPumpWindow();
  }
  // The last mixed step falls short of t = 1, so the exact end colours are set here.
  target.mSetGameEntries(to);
  target.mRedrawStage(true);
}

tBlendTarget& gSceneBlendTarget() {
  static tStageBlendTarget sStage;
  return gInstalledTarget != nullptr ? *gInstalledTarget : sStage;
}

void gSetSceneBlendTarget(tBlendTarget* target) { gInstalledTarget = target; }
