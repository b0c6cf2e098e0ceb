// tPercentageBar: a bar filled in proportion to value / maximum, vertical (from the top) or
// horizontal (from the left), in the engine's control colours, with a bevel inside its bounds.
// The owner sets the value and the maximum and invalidates the bar.
#pragma once

#include <array>
#include <cstdint>

#include "engine/gfx/tVisObject.h"

class tPercentageBar : public tVisObject {
 public:
  static constexpr uint32_t kVertical = 1;
  // Colour entries: 4 states by 3 colours; 0 is unset.
  using tColours = std::array<uint32_t, 12>;

  explicit tPercentageBar(uint32_t orientation = 0) : fOrientation(orientation) {}

  void mDraw(const tRect* clip) override;

  // The filled and the empty part of bounds for a value of a maximum.
  static void mSplit(const tRect& bounds, double value, double maximum, bool vertical, tRect& filled, tRect& empty);

  double fValue = 0.0;
  double fMaximum = 100.0;
  tColours fColours{};

 private:
  // Unset entries from the engine's defaults.
  void mCompleteColours();
  // The palette index of an entry: its low byte, or with the top bit set the colour of its low 16 bits.
  uint8_t mIndexOf(int32_t entry) const;

  uint32_t fOrientation;
};
