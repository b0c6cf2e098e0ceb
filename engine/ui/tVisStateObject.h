// tVisStateObject: a visual object with a look per state (disabled, on, hilite, pressed), the
// base of every control and static text.
//
// Disabling or hiliting changes the state bit, passes the switch to the children and brings the
// look in line (mUpdateStateSprite) only when the bit changed. The base look is the object's
// redraw; classes with sprites per state extend mUpdateStateSprite. Main thread only.
#pragma once

#include <cstdint>

#include "engine/gfx/tVisObject.h"

class tVisStateObject : public tVisObject {
 public:
  enum eState : uint32_t { kStateDisabled = 1, kStateOn = 2, kStateHilite = 4, kStatePressed = 16 };
  // Asset flag bit 7: hit-test by the bounds alone.
  static constexpr uint32_t kAssetBoundsOnly = 0x80;

  bool mIsDisabled() override { return (fState & kStateDisabled) != 0; }
  void mSetDisabled(bool disabled) override;
  bool mIsHilited() override { return (fState & kStateHilite) != 0; }
  void mSetHilited(bool hilited) override;

  // Virtual operation after those of tVisObject.
  virtual void mUpdateStateSprite() { mInvalidateBounds(); }

  uint32_t mGetState() const { return fState; }
  bool mHasState(uint32_t bits) const { return (fState & bits) != 0; }
  uint32_t mGetAssetFlags() const { return fAssetFlags; }
  void mSetAssetFlags(uint32_t flags) { fAssetFlags = flags; }

 protected:
  void mSetStateBits(uint32_t bits, bool on) { fState = on ? (fState | bits) : (fState & ~bits); }

 private:
  uint32_t fAssetFlags = 0;
  uint32_t fState = 0;
};
