/*
 * Lists the wire fields of the splice and seat counter packets; one list serves both reading and
 * writing, so its order is the wire format.
 */
#include "game/net/tPairlockControlPackets.h"

#include <algorithm>

#include "game/net/tPacketFields.h"

tPairlockSplicePacket::tPairlockSplicePacket() : tPairlockNetPacket(kType) {}  // reading sizes the data

tPairlockSplicePacket::tPairlockSplicePacket(uint8_t index, uint8_t count, uint32_t key, uint8_t wholeType,
                                             uint16_t wholeLength, const uint8_t* bytes, uint16_t length)
    : tPairlockNetPacket(kType),
      fIndex(index),
      fCount(count),
      fKey(key),
      fLength(length),
      fWholeType(wholeType),
      fWholeLength(wholeLength),
      fData(bytes, bytes + length) {}

void tPairlockSplicePacket::mFields(tPacketFields& fields) {
  fields.mU8(fIndex);
  fields.mU8(fCount);
  fields.mVarU32(fKey);
  fields.mVarU16(fLength);
  fields.mU8(fWholeType);
  fields.mVarU16(fWholeLength);
  // Must follow fLength, which it clamps when reading: a stated 1000 with 200 bytes left becomes
  // 200, and fData grows to hold them.
  fields.mCountedBytes(fLength, fData, kBufferSize);
}

void tPairlockSeatCounterPacket::mFields(tPacketFields& fields) {
  fields.mU8(fPlayer);
  fields.mVarU32(fValue);
}
