// The timed palette blend and the stage it works on.
//
// gBlendPalette sets the entries 10 to 245 of `from` and redraws the whole stage, then, until
// the duration has passed on the target's clock, the entries mixed by the elapsed fraction
// (each channel the integer part of from x (1 - t) + to x t, the fourth byte 0) with a redraw of
// the stage rectangle after each step, and at the end the entries of `to` with a whole redraw.
// The other entries are the display's and are never written. The number of steps depends on
// how fast the target draws; a clock that stands still for 20 steps ends it (each step draws, so
// a running clock always moves). While it runs no frame of the game runs, but every step presents what it drew and lets
// the window's waiting messages through (their input is queued as events for the frames after the blend). Main thread
// only.
#pragma once

#include <cstdint>

#include "engine/core/tPaletteEntry.h"

class tBlendTarget {
 public:
  virtual ~tBlendTarget() = default;
  // Microseconds; only differences count.
  virtual double mNow() = 0;
  // Entries 10 to 245 of `palette` replace the stage's.
  virtual void mSetGameEntries(const tPaletteEntry palette[kPaletteSize]) = 0;
  // Marks the stage rectangle dirty and redraws it (everything when `all`), which presents it.
  virtual void mRedrawStage(bool all) = 0;
  // Lets the window's waiting messages through.
  virtual void mPumpWindow() = 0;
};

void gBlendPalette(const tPaletteEntry from[kPaletteSize], const tPaletteEntry to[kPaletteSize], int32_t milliseconds,
                   tBlendTarget& target);

// The program's stage and clock; tests install their own (null puts the stage's back).
tBlendTarget& gSceneBlendTarget();
void gSetSceneBlendTarget(tBlendTarget* target);
