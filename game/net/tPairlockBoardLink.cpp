#include "game/net/tPairlockBoardLink.h"

#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"

bool tPairlockBoardLink::mHasPlayerNames() { return fNet.mHasPlayerNames(); }
double tPairlockBoardLink::mGetNetTime() { return fNet.mGetNetTime(); }
uint32_t tPairlockBoardLink::mGetMaxLatency() { return fNet.mGetMaxLatency(); }
bool tPairlockBoardLink::mIsIdle() { return fNet.mIsIdle(); }
int32_t tPairlockBoardLink::mCountSeatedPlayers() { return fNet.mCountSeatedPlayers(); }
bool tPairlockBoardLink::mIsLocalPlayer(int32_t seat) { return fNet.mIsLocalPlayer(seat); }

int32_t tPairlockBoardLink::mGetPlayerId(int32_t seat) {
  const uint32_t id = fNet.mGetPlayerId(seat);
  return id == tPairlockNetworkObj::kEmptySeat ? -1 : static_cast<int32_t>(id);
}

void tPairlockBoardLink::mSendClickAck(uint8_t player, uint8_t tile, uint8_t accepted, uint32_t time) {
  tPairlockTileClickedAckPacket packet(player, tile, accepted, time);
  gSendPacket(fNet, packet);
}

void tPairlockBoardLink::mSendPairRemoval(uint8_t player1, uint8_t player2, uint8_t tile1, uint8_t tile2) {
  tPairlockPairRemovalPacket packet(player1, player2, tile1, tile2);
  gSendPacket(fNet, packet);
}

void tPairlockBoardLink::mSendPowerTile(uint8_t player, uint8_t power) {
  tCorvanePowerTileClickedPacket packet(player, power);
  gSendPacket(fNet, packet);
}

void tPairlockBoardLink::mSendWindChange(uint8_t player, uint32_t wind) {
  tWindChangePacket packet(player, wind);
  gSendPacket(fNet, packet);
}
