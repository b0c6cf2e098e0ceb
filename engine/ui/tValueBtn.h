// tValueBtn: a button whose clicks step its value from 0 to its highest value and round again
// (check boxes, radio buttons, multi-state switches), showing the sprite of each value.
//
// Bound by its target name to an integer value (a tValue<int32_t>), it enables itself when it
// binds, takes the value's changes, sets the value on every click, and disables itself when the
// value goes away. Unbound it keeps its own value. A target name with an extension names a
// media file instead: value 1 opens it, value 0 stops it. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tNotifier.h"
#include "engine/castformat/tCastRecords.h"
#include "engine/ui/tButton.h"

class tValueBtn : public tButton, public tVisNotifiee {
 public:
  // Values below 0 or above the highest become 0.
  void mSetValue(int32_t value) override;
  void mOnTargetedEvent(int32_t x, int32_t y) override;
  void mInitFromAsset(const tAsset& asset) override;
  void mUpdateStateSprite() override;
  void mOnNotify(int32_t code) override;

  uint32_t mGetHighest() const { return fHighest; }
  void mSetHighest(uint32_t highest) { fHighest = highest; }
  // The sprite lists, their ids global once the asset is taken.
  const tSpriteCntl& mGetSprites() const { return fSprites; }

 private:
  uint32_t fHighest = 1;
  tSpriteCntl fSprites;
};
