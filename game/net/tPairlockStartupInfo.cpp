#include "game/net/tPairlockStartupInfo.h"

#include <cassert>

#include "game/net/tPacketFields.h"
#include "game/net/tVarCoding.h"

bool tPairlockStartupInfo::operator==(const tPairlockStartupInfo& other) const {
  for (int32_t i = 0; i < kSeats; ++i)
    if (fSeats[i].fFlag != other.fSeats[i].fFlag || !(fSeats[i].fName == other.fSeats[i].fName) ||
        fSeats[i].fKind != other.fSeats[i].fKind)
      return false;
  return true;
}

uint8_t& tPairlockStartupInfo::mGetKind(int32_t seat) {
  assert(seat >= 0 && seat < kSeats);
  return fSeats[seat].fKind;
}

uint32_t& tPairlockStartupInfo::mGetFlag(int32_t seat) {
  assert(seat >= 0 && seat < kSeats);
  return fSeats[seat].fFlag;
}

tString& tPairlockStartupInfo::mGetName(int32_t seat) {
  assert(seat >= 0 && seat < kSeats);
  return fSeats[seat].fName;
}

const tPairlockStartupInfo::tSeat& tPairlockStartupInfo::mSeat(int32_t seat) const {
  assert(seat >= 0 && seat < kSeats);
  return fSeats[seat];
}

int32_t tPairlockStartupInfo::mCountPlayers() const {
  int32_t count = 0;
  for (const tSeat& seat : fSeats)
    if (seat.fKind != 0 || seat.fFlag == kPersonFlag) ++count;
  return count;
}

void tPairlockStartupInfo::mFields(tPacketFields& fields) {
  for (tSeat& seat : fSeats) {
    fields.mU8(seat.fKind);
    fields.mU8Of(seat.fFlag);
    fields.mString(seat.fName);
  }
}

size_t tPairlockStartupInfo::mEncode(std::vector<uint8_t>& out) const {
  const size_t before = out.size();
  for (const tSeat& seat : fSeats) {
    gAppendVarU32(out, seat.fKind);
    gAppendVarU32(out, seat.fFlag);
    gAppendVarList(out, seat.fName);
  }
  return out.size() - before;
}

size_t tPairlockStartupInfo::mEncodeSigned(std::vector<uint8_t>& out) const {
  const size_t before = out.size();
  for (const tSeat& seat : fSeats) {
    gAppendVarSigned(out, seat.fKind);
    gAppendVarSigned(out, static_cast<int32_t>(seat.fFlag));
    gAppendVarList(out, seat.fName);
  }
  return out.size() - before;
}

bool tPairlockStartupInfo::mDecode(const uint8_t* bytes, size_t size, size_t& cursor) {
  tSeat read[kSeats];
  size_t at = cursor;
  for (tSeat& seat : read) {
    uint32_t kind = 0;
    size_t n = at <= size ? gDecodeVarU32(bytes + at, size - at, kind) : 0;
    if (n == 0 || kind > 0xFF) return false;
    seat.fKind = static_cast<uint8_t>(kind);
    at += n;
    n = gDecodeVarU32(bytes + at, size - at, seat.fFlag);
    if (n == 0) return false;
    at += n;
    n = gDecodeVarList(bytes + at, size - at, seat.fName);
    if (n == 0) return false;
    at += n;
  }
  for (int32_t i = 0; i < kSeats; ++i) fSeats[i] = read[i];
  cursor = at;
  return true;
}

bool tPairlockStartupInfo::mDecodeSigned(const uint8_t* bytes, size_t size, size_t& cursor) {
  tSeat read[kSeats];
  size_t at = cursor;
  for (tSeat& seat : read) {
    int32_t kind = 0;
    size_t n = at <= size ? gTextDecodeVarSigned(bytes + at, size - at, kind) : 0;
    if (n == 0 || kind < 0 || kind > 0xFF) return false;
    seat.fKind = static_cast<uint8_t>(kind);
    at += n;
    int32_t flag = 0;
    n = gTextDecodeVarSigned(bytes + at, size - at, flag);
    if (n == 0) return false;
    seat.fFlag = static_cast<uint32_t>(flag);
    at += n;
    n = gDecodeVarList(bytes + at, size - at, seat.fName);
    if (n == 0) return false;
    at += n;
  }
  for (int32_t i = 0; i < kSeats; ++i) fSeats[i] = read[i];
  cursor = at;
  return true;
}
