// The end-of-game screen of a tile game until the modes bring the reward screen: a message on the
// game dialog layer that the board is clear; once the player closes it the game goes back to the
// title (an application event of kind 23 at the next frame). Added to the stage like the reward
// screen and started once it is there. Main thread only.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"

class tRewardStandIn : public tObjBase {
 public:
  tRewardStandIn();

  void mStart();
  // Waits for the message to close, then asks for the title once.
  void mIdle() override;

  bool mIsWaiting() const { return fState == kWaiting; }

 private:
  enum eState : uint8_t { kNew, kWaiting, kDone };
  void mFinish();

  eState fState = kNew;
};
