/*
 * Describes the wire layout of each mah-jongg packet once, for both directions: an mFields method
 * hands its members to the tPacketFields object in wire order, and that object either writes them
 * or fills them. The order of calls is therefore the format, and changing it breaks the exchange
 * with the other side. The constructors here bring tile lists and byte blocks into the shape
 * mFields expects.
 */
#include "game/net/tMahJonggPackets.h"

#include <algorithm>

#include "game/net/tPacketFields.h"

template <uint8_t tType, int32_t tWords, bool tFlag>
void tMJWordsPacket<tType, tWords, tFlag>::mFields(tPacketFields& fields) {
  // Words beyond tWords are not sent, so on the reading side they keep their constructor values.
  for (int32_t i = 0; i < tWords; ++i) fields.mVarS32(fArg[i]);
  if (tFlag) fields.mU8(fFlag);
}

// mFields is defined only in this file, so a new word packet needs its instantiation here or it
// will not link.
template class tMJWordsPacket<kPacketMJDiscard, 2, true>;
template class tMJWordsPacket<kPacketMJClaim, 2, false>;
template class tMJWordsPacket<kPacketMJJokerRedeem, 4, false>;
template class tMJWordsPacket<kPacketMJKong, 1, false>;
template class tMJWordsPacket<kPacketMJWin, 1, false>;
template class tMJWordsPacket<kPacketMJFrish, 1, true>;
template class tMJWordsPacket<kPacketMJDecline, 1, false>;
template class tMJWordsPacket<kPacketMJUrge, 1, false>;
template class tMJWordsPacket<kPacketMJDice, 2, false>;
template class tMJWordsPacket<kPacketFalseDeclaration, 1, false>;
template class tMJWordsPacket<kPacketAIControl, 1, true>;
template class tMJWordsPacket<kPacketDeadHand, 1, false>;

void tMahJonggJokerResolvePacket::mFields(tPacketFields& fields) {
  fields.mVarU32(fTile);
  fields.mVarU32(fKind);
}

tMJTileListPacket::tMJTileListPacket(uint8_t type, int32_t player, int32_t kind, uint8_t flag, const int32_t* tiles,
                                     int32_t count, int32_t unused)
    : tMahJonggPacket(type, player, kind, 0, 0, flag) {
  std::fill_n(fTiles, kTiles, unused);
  // The clamp keeps the copy inside the array: a count of 20 copies 14 tiles, a negative one none.
  if (tiles != nullptr) std::copy(tiles, tiles + std::clamp(count, 0, kTiles), fTiles);
}

void tMahJonggSetDecisionPacket::mFields(tPacketFields& fields) {
  fields.mVarS32(fArg[0]);
  fields.mVarS32(fArg[1]);
  fields.mVarS32Of(fFlag);
  for (int32_t i = 0; i < kTiles; ++i) {
    fields.mVarS32(fTiles[i]);
    // Writing sends all 14 entries, but reading stops at the first -1: for tiles 5, 9 it takes 5,
    // 9, -1 and leaves the rest unread, which works only because the list comes last.
    if (fields.mIsReading() && fTiles[i] == -1) break;
  }
}

void tMahJonggCharlestonPacket::mFields(tPacketFields& fields) {
  fields.mVarS32(fArg[0]);
  for (int32_t& tile : fTiles) fields.mVarS32(tile);
}

tMahJonggOptionsPacket::tMahJonggOptionsPacket(uint32_t word, const uint8_t* bytes, uint32_t count)
    : tPairlockNetPacket(kType), fWord(word), fCount(count), fData(bytes, bytes + count) {}

void tMahJonggOptionsPacket::mFields(tPacketFields& fields) {
  fields.mVarU32(fWord);
  fields.mVarU32(fCount);
  fields.mCountedBytes(fCount, fData, kMaxPayload);
  // Makes the size match the count just read.
  if (fields.mIsReading()) fData.resize(fCount);
}

tMahJonggArrangementPacket::tMahJonggArrangementPacket(int32_t word, const uint8_t* bytes, int32_t count)
    : tPairlockNetPacket(kType),
      fWord(word),
      fCount(std::clamp(count, 0, static_cast<int32_t>(kBufferSize))),
      fData(kBufferSize, 0) {
  // Bytes past fCount stay zero, and the block keeps its full size.
  std::copy(bytes, bytes + fCount, fData.begin());
}

void tMahJonggArrangementPacket::mFields(tPacketFields& fields) {
  fields.mVarS32(fWord);
  fields.mVarS32(fCount);
  fields.mCountedBytes(fCount, fData, kBufferSize);
}

void tMahJonggNagareChoicePacket::mFields(tPacketFields& fields) {
  fields.mU8(fPlayer);
  fields.mS8(fChoice);
}
