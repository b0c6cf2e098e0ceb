// What the tile board needs of the network object: the network clock, the host role, the seats,
// and the carriage of the moves it sends (click answers, pair removals, wind changes) and of the
// Corvane power tile.
//
// The network subsystem turns each move into its packet and sends it. A board without a network
// object acts as a lone host whose answers go nowhere and whose queued clicks are all due at once.
#pragma once

#include <cstdint>

#include "game/board/tBoardCommand.h"

class tBoardNetwork {
 public:
  virtual ~tBoardNetwork() = default;
  // True once the player names have arrived; until then every queued click or pair is due.
  virtual bool mHasPlayerNames() { return false; }
  virtual double mGetNetTime() { return 0; }       // microseconds
  virtual uint32_t mGetMaxLatency() { return 0; }  // milliseconds, 0 alone
  virtual bool mIsIdle() { return true; }          // this machine is the host
  virtual int32_t mCountSeatedPlayers() { return 1; }
  virtual bool mIsLocalPlayer(int32_t seat) { return seat == 0; }
  virtual int32_t mGetPlayerId(int32_t seat) { return seat == 0 ? 0 : -1; }

  // Carries a move to every machine, this one included.
  virtual void mSend(const tBoardCommand& /*command*/) {}
  // Type 14: a Corvane power tile.
  virtual void mSendPowerTile(uint8_t /*player*/, uint8_t /*power*/) {}
};
