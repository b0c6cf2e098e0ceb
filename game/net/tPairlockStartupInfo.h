// tPairlockStartupInfo: the five-seat record of who sits where. Per seat: an in-use byte (the game
// writes 1), a flag word (4 for a person, a computer player's skill level + 1 otherwise) and a
// name. Filled by the setup dialogs and the net-start reader, carried by the start-up packet, kept
// by the network object and saved with mah-jongg games.
//
// Saved forms, five seats in order with the raw coders of tVarCoding.h: unsigned (var-u kind,
// var-u flag, string name) and signed (var-s kind, var-s flag, string name). Decoders read into
// scratch space and change the record only when all five seats decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

class tPacketFields;

class tPairlockStartupInfo {
 public:
  static constexpr int32_t kSeats = 5;
  static constexpr uint32_t kPersonFlag = 4;

  struct tSeat {
    uint8_t fKind = 0;
    uint32_t fFlag = 1;
    tString fName;
  };

  tPairlockStartupInfo() = default;
  tPairlockStartupInfo(const tPairlockStartupInfo&) = default;
  tPairlockStartupInfo& operator=(const tPairlockStartupInfo&) = default;
  bool operator==(const tPairlockStartupInfo& other) const;

  // Access to a seat's fields; `seat` is 0 to 4. Any other seat is reported on the debug channel
  // and refused: reads see an empty seat, writes change nothing.
  uint8_t& mGetKind(int32_t seat);
  uint32_t& mGetFlag(int32_t seat);
  tString& mGetName(int32_t seat);
  const tSeat& mSeat(int32_t seat) const;
  // A seat in use, or a person's seat.
  int32_t mCountPlayers() const;
  bool mIsPerson(int32_t seat) const { return mSeat(seat).fFlag == kPersonFlag; }

  // The start-up packet's field list: five times u8 kind, u8 flag (zero-extended), string name.
  void mFields(tPacketFields& fields);

  size_t mEncode(std::vector<uint8_t>& out) const { return mEncodeForm(out, false); }
  bool mDecode(const uint8_t* bytes, size_t size, size_t& cursor) { return mDecodeForm(bytes, size, cursor, false); }
  size_t mEncodeSigned(std::vector<uint8_t>& out) const { return mEncodeForm(out, true); }
  bool mDecodeSigned(const uint8_t* bytes, size_t size, size_t& cursor) {
    return mDecodeForm(bytes, size, cursor, true);
  }

 private:
  size_t mEncodeForm(std::vector<uint8_t>& out, bool isSigned) const;
  bool mDecodeForm(const uint8_t* bytes, size_t size, size_t& cursor, bool isSigned);
  tSeat& mWritableSeat(int32_t seat);

  tSeat fSeats[kSeats];
  tSeat fSpare;  // the target of refused writes; never compared, saved or sent
};
