/*
 * Holds the seat records and guards access to them by seat number, so that a bad number ends in a
 * stand-by seat instead of outside the array. The same five seats are written in two ways: mFields
 * lists them for a packet, while mEncodeForm and mDecodeForm handle the saved record with signed
 * or unsigned numbers. The two saved forms share one layout and differ only in the number coder,
 * so a record must be read with the form that wrote it.
 */
#include "game/net/tPairlockStartupInfo.h"

#include "game/net/tNetReport.h"
#include "game/net/tPacketFields.h"
#include "engine/foundation/tVarCoding.h"

bool tPairlockStartupInfo::operator==(const tPairlockStartupInfo& other) const {
  for (int32_t i = 0; i < kSeats; ++i)
    if (fSeats[i].fFlag != other.fSeats[i].fFlag || !(fSeats[i].fName == other.fSeats[i].fName) ||
        fSeats[i].fKind != other.fSeats[i].fKind)
      return false;
  return true;
}

namespace {

// A seat number can come from a packet: outside 0 to 4 it is reported and refused, not fatal.
bool gSeatInRange(int32_t seat) {
  if (seat >= 0 && seat < tPairlockStartupInfo::kSeats) return true;
  gNetReport("NETWORK ERROR: start-up record seat %d out of range, refused\n", seat);
  return false;
}

// A static seat lets mSeat return a reference even for a refused number. Its default flag of 1
// means mIsPerson answers false for it.
const tPairlockStartupInfo::tSeat& gEmptySeat() {
  static const tPairlockStartupInfo::tSeat empty;
  return empty;
}

}  // namespace

// Out of range, writes land in a cleared spare seat that no reader sees.
tPairlockStartupInfo::tSeat& tPairlockStartupInfo::mWritableSeat(int32_t seat) {
  if (gSeatInRange(seat)) return fSeats[seat];
  // Cleared at each refusal because callers get a reference they can also read: an earlier refused
  // write would otherwise show up here.
  fSpare = tSeat();
  return fSpare;
}

uint8_t& tPairlockStartupInfo::mGetKind(int32_t seat) { return mWritableSeat(seat).fKind; }

uint32_t& tPairlockStartupInfo::mGetFlag(int32_t seat) { return mWritableSeat(seat).fFlag; }

tString& tPairlockStartupInfo::mGetName(int32_t seat) { return mWritableSeat(seat).fName; }

const tPairlockStartupInfo::tSeat& tPairlockStartupInfo::mSeat(int32_t seat) const {
  return gSeatInRange(seat) ? fSeats[seat] : gEmptySeat();
}

int32_t tPairlockStartupInfo::mCountPlayers() const {
  int32_t count = 0;
  // Kind 1 with flag 1 counts, and so does kind 0 with flag 4; a default seat, kind 0 and flag 1,
  // does not.
  for (const tSeat& seat : fSeats)
    if (seat.fKind != 0 || seat.fFlag == kPersonFlag) ++count;
  return count;
}

void tPairlockStartupInfo::mFields(tPacketFields& fields) {
  for (tSeat& seat : fSeats) {
    fields.mU8(seat.fKind);
    // Only one byte of the flag travels, so a value above 255 would not survive the packet, though
    // the saved forms carry the whole word.
    fields.mU8Of(seat.fFlag);
    fields.mString(seat.fName);
  }
}

namespace {

void gAppendNumber(std::vector<uint8_t>& out, uint32_t value, bool isSigned) {
  if (isSigned)
    gAppendVarSigned(out, static_cast<int32_t>(value));
  else
    gAppendVarU32(out, value);
}

// One number of a saved seat; false when it does not end within the bytes.
bool gTakeNumber(const uint8_t* bytes, size_t size, size_t& at, bool isSigned, uint32_t& value) {
  // Past the end, size - at would wrap round to a huge length.
  if (at > size) return false;
  int32_t word = 0;
  const size_t n =
      isSigned ? gTextDecodeVarSigned(bytes + at, size - at, word) : gDecodeVarU32(bytes + at, size - at, value);
  if (n == 0) return false;
  // The cast undoes the one in gAppendNumber bit for bit: 0xFFFFFFFF is saved as -1 and comes back
  // unchanged.
  if (isSigned) value = static_cast<uint32_t>(word);
  at += n;
  return true;
}

}  // namespace

size_t tPairlockStartupInfo::mEncodeForm(std::vector<uint8_t>& out, bool isSigned) const {
  const size_t before = out.size();
  for (const tSeat& seat : fSeats) {
    gAppendNumber(out, seat.fKind, isSigned);
    gAppendNumber(out, seat.fFlag, isSigned);
    gAppendVarList(out, seat.fName);
  }
  return out.size() - before;
}

bool tPairlockStartupInfo::mDecodeForm(const uint8_t* bytes, size_t size, size_t& cursor, bool isSigned) {
  tSeat read[kSeats];
  size_t at = cursor;
  for (tSeat& seat : read) {
    uint32_t kind = 0;
    // A kind of 256 would be cut to 0 and make a used seat look free, so it is refused. A negative
    // signed kind becomes a huge unsigned value and fails the same test.
    if (!gTakeNumber(bytes, size, at, isSigned, kind) || kind > 0xFF) return false;
    seat.fKind = static_cast<uint8_t>(kind);
    if (!gTakeNumber(bytes, size, at, isSigned, seat.fFlag)) return false;
    const size_t n = gDecodeVarList(bytes + at, size - at, seat.fName);
    if (n == 0) return false;
    at += n;
  }
  for (int32_t i = 0; i < kSeats; ++i) fSeats[i] = read[i];
  cursor = at;
  return true;
}
