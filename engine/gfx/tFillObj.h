// tFillObj: an object that paints its part of every redraw in one colour; the stage's default
// background.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"

class tFillObj : public tObjBase {
 public:
  explicit tFillObj(uint8_t colour) : fColour(colour) {}

  void mDraw(const tRect* clip) override;

  uint8_t mGetColour() const { return fColour; }
  void mSetColour(uint8_t colour) { fColour = colour; }

 private:
  uint8_t fColour;
};
