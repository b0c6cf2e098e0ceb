// The moves of a Ravelstone game as records, one per packet type it travels as: the requests of a
// player (a tile click 3, a space click 5, Done 17, Draw 18) and what the host alone sends (the
// click answers 4 and 6, the arrangement 7, the powers 8 and 9, a pair removal 15, a tile move 16,
// and its re-sending of a Done or Draw it accepted).
//
// Every machine runs the record it receives through one function (tRVManager::mExecute) after the
// packet guard (tRVManager::mGuard); tRVPacketRoad.h turns records into packets and back.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "game/board/tBoardCommand.h"

struct tRVSpaceClickCommand {  // 5
  int32_t fPlayer = 0;
  int32_t fSpace = 0;
  uint32_t fTime = 0;  // the packet's time stamp, milliseconds of the network clock
  bool operator==(const tRVSpaceClickCommand&) const = default;
};

struct tRVSpaceAckCommand {  // 6; player 5 in a refusal of a space no player holds
  int32_t fPlayer = 0;
  int32_t fSpace = 0;
  bool fAccepted = false;
  uint32_t fTime = 0;
  bool operator==(const tRVSpaceAckCommand&) const = default;
};

struct tRVArrangementCommand {  // 7
  uint8_t fTag = 0xFF;
  std::vector<uint8_t> fBytes;
  bool operator==(const tRVArrangementCommand&) const = default;
};

struct tRVPowerCommand {  // 8 (8 bytes) or 9 (Scramble, 100 bytes)
  int32_t fPlayer = 0;
  int32_t fPower = 0;
  std::vector<uint8_t> fData;
  bool operator==(const tRVPowerCommand&) const = default;
};

struct tRVMoveCommand {  // 16
  int32_t fPlayer = 0;
  int32_t fTile = 0;
  int32_t x = 0, y = 0, z = 0;
  bool operator==(const tRVMoveCommand&) const = default;
};

struct tRVDoneCommand {  // 17
  int32_t fPlayer = 0;
  bool operator==(const tRVDoneCommand&) const = default;
};

struct tRVDrawCommand {  // 18
  int32_t fPlayer = 0;
  bool operator==(const tRVDrawCommand&) const = default;
};

using tRVCommand =
    std::variant<tClickCommand, tClickAckCommand, tRVSpaceClickCommand, tRVSpaceAckCommand, tRVArrangementCommand,
                 tRVPowerCommand, tPairRemovalCommand, tRVMoveCommand, tRVDoneCommand, tRVDrawCommand>;

// The packet type a record travels as.
uint8_t gRVCommandType(const tRVCommand& command);

// Who sent a received record: the transport stamps it, never the sender.
struct tRVSender {
  bool fFromHost = true;  // sent by the machine that hosts (alone: this machine)
  bool fAlone = true;     // the one machine of a game at one machine: it plays every seat
  int32_t fSeat = 0;      // the seat the sending machine plays (network games)
  bool mPlays(int32_t seat) const { return fAlone || seat == fSeat; }
};
