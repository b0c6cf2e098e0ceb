// The race tests' local session: the network object of a stage, started for a race kind with the
// person "Ann" in seat 0 and the computer opponents "Ada" and "Boris" (level 2) in seats 1 and 2,
// its start-up drained so that every seat is known. Test code only; main thread.
#pragma once

#include <gtest/gtest.h>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageObjects.h"
#include "game/net/tPairlockNetworkObj.h"

class tLocalRaceSession : public testing::Test {
 protected:
  static constexpr int32_t kSeats = 3;

  void mStartSession(uint32_t gameKind) {
    gGetEvtMgr().mInit();
    gPairlockNet = &fNet;
    tPairlockStartupInfo seats;
    const char* names[] = {"Ann", "Ada", "Boris"};
    for (int32_t seat = 0; seat < kSeats; ++seat) {
      seats.mGetKind(seat) = 1;
      seats.mGetFlag(seat) = seat == 0 ? tPairlockStartupInfo::kPersonFlag : 2;
      seats.mGetName(seat) = names[seat];
    }
    fNet.mStartGame(gameKind, seats);
    for (int32_t frame = 0; frame < 3; ++frame) mDrain();
  }
  void mEndSession() {
    gPairlockNet = nullptr;
    gGetEvtMgr().mInit();
  }
  // The network object's own events of the frame; every packet deleted.
  void mDrain() {
    fNet.mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      if (event.fType != kEvtApplication) continue;
      fNet.mHandleEvent(event);
      if (tPacketEvent::mIs(event)) fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
  }

  tMyStage fStage;
  tPairlockNetworkObj fNet{fStage};
};
