// tSpriteCntl: a control's copy of an asset's sprite lists (tSpriteLists) that takes the sprites
// from the cast. The copy resolves the local ids to global ones when it acquires them and then
// holds one reference on each sprite until it is released or destroyed. A copy is never acquired.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/castformat/tCastRecords.h"

class tVisObject;

class tSpriteCntl : public tSpriteLists {
 public:
  static constexpr uint8_t kAcquired = 2;

  tSpriteCntl() = default;
  tSpriteCntl(const tSpriteCntl& other) : tSpriteLists(other) {}
  tSpriteCntl& operator=(const tSpriteCntl& other) { return *this = static_cast<const tSpriteLists&>(other); }
  tSpriteCntl& operator=(const tSpriteLists& lists);
  virtual ~tSpriteCntl() { mRelease(); }

  // Once in the copy's life: every id resolved against the owner's cast file, every non-zero one
  // taken from the cast's cache (one that cannot be loaded is reported and becomes 0).
  void mAcquire(const tVisObject& owner);
  void mRelease();
  // Shows the sprite for the owner's value and state: disabled (entry 0 past the list's end),
  // else hilited (only an entry inside the list), else normal (entry 0 past the end); an empty
  // list or a zero id leaves the sprite as it is.
  void mApply(tVisObject& owner) const;
  bool mIsAcquired() const { return (fFlags & kAcquired) != 0; }

 private:
  uint8_t fFlags = 0;
  std::array<std::vector<bool>, 3> fTaken;
};
