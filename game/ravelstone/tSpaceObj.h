// tSpaceObj: one board space of the Ravelstone game, a position a hand tile can be put on.
//
// The game model keeps its spaces by value in creation order; a space's index is its place there.
// Its position refers back to it (through the game's space table), so copying a space re-links the
// position to the copy. States as a tile's: 0 idle, 2 + p selected by p, 7 + p pending for p.
#pragma once

#include <cstdint>

class tTilePos;

class tSpaceObj {
 public:
  static constexpr uint32_t kNoTime = 0xFFFFFFFFu;
  static constexpr int32_t kNoFace = 144;

  tSpaceObj() = default;
  virtual ~tSpaceObj() = default;
  tSpaceObj(const tSpaceObj&) = default;
  tSpaceObj& operator=(const tSpaceObj&) = default;

  void mReset() {
    fState = 0;
    fClickTime = kNoTime;
  }
  bool mIsPendingFor(int32_t player) const { return fState == 7 + player; }

  tTilePos* fPos = nullptr;
  uint32_t fFace = kNoFace;
  int32_t fState = 0;
  uint32_t fClickTime = kNoTime;
  int32_t fIndex = -1;
};
