/*
 * Holds the field lists of the game packets and the bounds that keep their fixed arrays and blocks
 * in range. The same mFields runs for sending and receiving, so a changed order or width changes
 * the wire format, and peers must agree on it. Constructors limit what is sent, and counts from
 * the wire are limited again on reading.
 */
#include "game/net/tPairlockGamePackets.h"

#include <algorithm>

#include "game/net/tPacketFields.h"

void tPairlockPlayerBytePacket::mFields(tPacketFields& fields) {
  fields.mU8(fPlayer);
  fields.mU8(fValue);
}

void tPairlockClickAckPacket::mFields(tPacketFields& fields) {
  fields.mU8(fPlayer);
  fields.mU8(fIndex);
  fields.mU8(fAccepted);
  fields.mVarU32(fTime);
}

// The block is allocated at full size and zero-filled whatever the length. Null bytes leave the
// length 0; a length above kBufferSize is cut to it, so the copy stays inside the block.
tPairlockBlockPacket::tPairlockBlockPacket(uint8_t type, uint8_t tag, const uint8_t* bytes, uint16_t length)
    : tPairlockNetPacket(type), fTag(tag), fLength(0), fData(kBufferSize, 0) {
  if (bytes != nullptr) {
    fLength = static_cast<uint16_t>(std::min<size_t>(length, kBufferSize));
    std::copy(bytes, bytes + fLength, fData.begin());
  }
}

void tPairlockBlockPacket::mFields(tPacketFields& fields) {
  fields.mU8(fTag);
  fields.mVarU16(fLength);
  fields.mCountedBytes(fLength, fData, kBufferSize);
}

tPairlockMousePacket::tPairlockMousePacket() : tPairlockNetPacket(kType) { std::fill_n(fPositions, 5, kUnknown); }

void tPairlockMousePacket::mSetPosition(int32_t seat, uint16_t x, uint16_t y) {
  // Widening x before the shift keeps it unsigned; x 3 and y 10 pack to 3 * 65536 + 10 = 196618. A
  // seat outside 0 to 4 is ignored.
  if (seat >= 0 && seat < 5) fPositions[seat] = static_cast<uint32_t>(x) << 16 | y;
}

uint16_t tPairlockMousePacket::mGetX(int32_t seat) const {
  return seat >= 0 && seat < 5 ? static_cast<uint16_t>(fPositions[seat] >> 16) : 0xFFFF;
}

uint16_t tPairlockMousePacket::mGetY(int32_t seat) const {
  // The cast drops the upper half, where x lies: 196618 gives 10.
  return seat >= 0 && seat < 5 ? static_cast<uint16_t>(fPositions[seat]) : 0xFFFF;
}

void tPairlockMousePacket::mFields(tPacketFields& fields) {
  for (uint32_t& position : fPositions) fields.mVarU32(position);
}

void tCorvanePowerTileClickedPacket::mFields(tPacketFields& fields) {
  fields.mU8(fPlayer);
  fields.mU8(fPower);
}

void tPairlockPairRemovalPacket::mFields(tPacketFields& fields) {
  fields.mU8(fPlayer1);
  fields.mU8(fPlayer2);
  fields.mU8(fTileA);
  fields.mU8(fTileB);
}

// The count is capped before the copies run, so both arrays need to hold only the smaller of count
// and kMaxEntries.
tPairlockScoresPacket::tPairlockScoresPacket(uint8_t kind, uint8_t count, const uint8_t* players,
                                             const uint16_t* scores)
    : tPairlockNetPacket(kType), fCount(std::min(count, kMaxEntries)), fKind(kind) {
  std::copy(players, players + fCount, fPlayers);
  std::copy(scores, scores + fCount, fScores);
}

// Tested against fCount, not the array size, so unused slots read as 0.
uint8_t tPairlockScoresPacket::mGetPlayer(int32_t i) const { return i >= 0 && i < fCount ? fPlayers[i] : 0; }
uint16_t tPairlockScoresPacket::mGetScore(int32_t i) const { return i >= 0 && i < fCount ? fScores[i] : 0; }

void tPairlockScoresPacket::mFields(tPacketFields& fields) {
  fields.mU8(fCount);
  fields.mU8(fKind);
  // The count comes from the sender and would otherwise run the loop past the arrays: 9 becomes 7,
  // and the last two entries stay unread.
  if (fields.mIsReading()) fCount = std::min(fCount, kMaxEntries);
  for (uint8_t i = 0; i < fCount; ++i) {
    fields.mU8(fPlayers[i]);
    fields.mVarU16(fScores[i]);
  }
}

void tChatPacket::mFields(tPacketFields& fields) {
  fields.mU8(fPlayer);
  fields.mString(fText);
}

void tWindChangePacket::mFields(tPacketFields& fields) {
  fields.mU8(fPlayer);
  fields.mVarU32(fWind);
}
