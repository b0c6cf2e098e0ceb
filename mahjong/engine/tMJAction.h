// tMJAction: one game action of a seat as a typed record, what a person's button and a computer
// player's decision both hand to the network object, which sends it as the packet of its type
// (and, alone, puts it on the local queue). The type codes are the packet types; the fields each
// type carries are listed beside it. A plain value.
#pragma once

#include <array>
#include <cstdint>

struct tMJAction {
  enum eType : int32_t {
    kDiscard = 20,      // fTileSerial, fRiichi
    kClaim = 21,        // fClaimCode
    kJokerRedeem = 22,  // fOwnerSeat, fJokerSerial, fTileSerial
    kSetDecision = 24,  // fSetKind, fSetFlag, fSerials
    kKong = 25,
    kWin = 26,
    kCharleston = 27,  // fSerials: the tiles passed, -1 for an empty place (all -1: none)
    kFrishVote = 28,   // fVote
  };
  enum eClaim : int32_t { kPass = 1, kChow = 2, kPung = 3, kKongClaim = 4, kQuint = 5, kWinClaim = 6 };
  static constexpr int32_t kSetPlaces = 14;

  int32_t fType = kDiscard;
  int32_t fSeat = 0;  // the network seat acting
  int32_t fTileSerial = -1;
  uint8_t fRiichi = 0;
  int32_t fClaimCode = kPass;
  int32_t fOwnerSeat = 0;
  int32_t fJokerSerial = -1;
  int32_t fSetKind = 0;
  uint8_t fSetFlag = 0;
  uint8_t fVote = 0;  // 1 yes, 0 no
  std::array<int32_t, kSetPlaces> fSerials{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  bool operator==(const tMJAction&) const = default;
};
