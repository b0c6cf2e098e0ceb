// tPairlockBoardLink: the tile board's view of the network object. The board reads the net clock,
// the largest latency, the host role and the seats through it, and hands it its moves to carry.
// The play screen attaches one to its board (tTileGameManager::mAttachNetwork).
//
// The carriage of a move (tBoardCommand.h) is here in both directions: the packet a move travels
// as, and the move a received packet event carries, with the rule of who may send it. A click's
// time is its packet's time stamp, which the transport sets (alone: the frame time), so every
// machine, the clicking one included, runs the same click.
#pragma once

#include <cstdint>
#include <memory>

#include "game/board/tBoardNetwork.h"

class tPairlockNetPacket;
class tPairlockNetworkObj;
struct tEvtRecord;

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

  void mSend(const tBoardCommand& command) override;
  void mSendPowerTile(uint8_t player, uint8_t power) override;

 private:
  tPairlockNetworkObj& fNet;
};

// The packet a move travels as: types 3, 4, 15 and 41 (tPairlockGamePackets.h).
std::unique_ptr<tPairlockNetPacket> gPacketOfCommand(const tBoardCommand& command);
// Sends a move through the network object (gSendPacket): to the peers and back to this machine.
void gSendCommand(tPairlockNetworkObj& net, const tBoardCommand& command);
// The move a packet event carries; false for an event of another kind.
bool gCommandOfEvent(const tPairlockNetworkObj& net, const tEvtRecord& event, tBoardCommand& command);
// Whether the event's sender may send the move: a click only the machine that plays its seat, the
// answers, removals and wind changes only the host.
bool gSenderMaySend(const tPairlockNetworkObj& net, const tEvtRecord& event, const tBoardCommand& command);
