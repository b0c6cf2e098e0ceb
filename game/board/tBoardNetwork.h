// What the tile board needs of the network object: the network clock, the host role, the seats,
// and the four answers it sends (click acknowledgement, pair removal, power tile, wind change).
//
// The network subsystem builds and sends the real packets. A board without a network object
// acts as a lone host whose answers go nowhere and whose queued clicks are all due at once.
#pragma once

#include <cstdint>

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

  // Type 4: player, tile, accepted, click time.
  virtual void mSendClickAck(uint8_t /*player*/, uint8_t /*tile*/, uint8_t /*accepted*/, uint32_t /*time*/) {}
  // Type 15: the two tiles' players and the two tiles.
  virtual void mSendPairRemoval(uint8_t /*player1*/, uint8_t /*player2*/, uint8_t /*tile1*/, uint8_t /*tile2*/) {}
  // Type 14: a Corvane power tile.
  virtual void mSendPowerTile(uint8_t /*player*/, uint8_t /*power*/) {}
  // Type 41: the wind changed.
  virtual void mSendWindChange(uint8_t /*player*/, uint32_t /*wind*/) {}
};
