// tMJPacketCopy: a mah-jongg game packet (types 20 to 37) as the table keeps it, decoded from the
// network object's received list when it arrives, so that the table's packet queue owns its
// copies and the network object may drop the packet after the frame. The sender is checked on
// arrival: a packet that acts for a player comes only from the machine that plays that player,
// and the options (30), the wall order (31) and the dice (33) only from the current host; a packet
// that fails is never copied (a debug line says why). A plain value.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/foundation/tEvtMgr.h"

class tPairlockNetworkObj;

struct tMJPacketCopy {
  static constexpr int32_t kFirstType = 20;
  static constexpr int32_t kLastType = 37;
  static constexpr int32_t kTiles = 14;

  int32_t fType = 0;
  uint32_t fTimeStamp = 0;
  bool fFromSelf = false;
  // Words in wire order: the player first for the packets that carry one (36's in fArgs[0] too).
  std::array<int32_t, 4> fArgs{};
  uint8_t fFlag = 0;  // 20 riichi, 24 exposed, 28 vote, 35 control; 36 the signed choice
  std::array<int32_t, kTiles> fTiles{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<uint8_t> fBytes;  // 30 the card text, 31 the wall order

  int32_t mPlayer() const { return fArgs[0]; }
  // The packet acts for the player in its first word.
  static bool mActsForPlayer(int32_t type);
  static bool mIsHostOnly(int32_t type) { return type == 30 || type == 31 || type == 33; }
};

// The copy of the event's packet; false when the event carries no mah-jongg packet, or one whose
// sender may not send it (`refused` then says why, else stays null).
bool gCopyMJPacket(const tPairlockNetworkObj& net, const tEvtRecord& event, tMJPacketCopy& out, const char*& refused);
