// tPairlockBoardLink: the tile board's view of the network object. The board reads the net clock,
// the largest latency, the host role and the seats through it, and sends its host answers (click
// acknowledgement, pair removal, Corvane power tile, wind change) as packets through gSendPacket.
// The play screen attaches one to its board (tTileGameManager::mAttachNetwork).
#pragma once

#include <cstdint>

#include "game/board/tBoardNetwork.h"

class tPairlockNetworkObj;

class tPairlockBoardLink : public tBoardNetwork {
 public:
  explicit tPairlockBoardLink(tPairlockNetworkObj& net) : fNet(net) {}

  bool mHasPlayerNames() override;
  double mGetNetTime() override;
  uint32_t mGetMaxLatency() override;
  bool mIsIdle() override;
  int32_t mCountSeatedPlayers() override;
  bool mIsLocalPlayer(int32_t seat) override;
  int32_t mGetPlayerId(int32_t seat) override;  // -1 for an empty seat

  void mSendClickAck(uint8_t player, uint8_t tile, uint8_t accepted, uint32_t time) override;
  void mSendPairRemoval(uint8_t player1, uint8_t player2, uint8_t tile1, uint8_t tile2) override;
  void mSendPowerTile(uint8_t player, uint8_t power) override;
  void mSendWindChange(uint8_t player, uint32_t wind) override;

 private:
  tPairlockNetworkObj& fNet;
};
