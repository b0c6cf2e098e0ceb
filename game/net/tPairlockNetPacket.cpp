/*
 * Encodes and decodes packet fields in a byte buffer behind a 7-byte header, with one cursor
 * serving both directions. mRead copies a received buffer and mWrite starts the payload afresh;
 * each then runs the derived class's mFields with a tPacketReader or a tPacketWriter, which pass
 * the fields on to the free coders. The write coders end in gPut, which moves cursor and payload
 * length together, while the read coders are bounded by mBytesToRead and move the cursor alone. A
 * field that does not fit is reported and leaves the cursor in place, except raw bytes, which go
 * through as far as they fit.
 */
#include "game/net/tPairlockNetPacket.h"

#include <algorithm>
#include <cstring>

#include "game/net/tNetReport.h"
#include "game/net/tPacketFields.h"
#include "engine/foundation/tVarCoding.h"
#include "engine/core/tByteOrder.h"

namespace {

void gReportOutgoingTruncated() { gNetReport("NETWORK ERROR: OUTGOING NETWORK PACKET TRUNCATED.\n"); }
void gReportIncomingTruncated() { gNetReport("NETWORK ERROR: INCOMING NETWORK PACKET TRUNCATED.\n"); }

// Lays `count` encoded bytes at the cursor when `largest` bytes still fit.
tPairlockNetPacket& gPut(tPairlockNetPacket& packet, const uint8_t* bytes, size_t count, size_t largest) {
  // Must come before the copy: mRoomToWrite counts against kMaxPayload, not against the present
  // size of fBuffer, which is far smaller after construction or mRead.
  packet.mMakeWritable();
  // Tests the largest encoding, not `count`, so whether a number fits depends on the cursor and
  // not on its value. A var-int that needs one byte is still dropped when its widest form has no
  // room.
  if (largest > packet.mRoomToWrite()) {
    gReportOutgoingTruncated();
    return packet;
  }
  std::memcpy(packet.mPayload() + packet.mGetCursor(), bytes, count);
  packet.mSetCursor(static_cast<uint16_t>(packet.mGetCursor() + count));
  // The length follows the cursor, so a write after the cursor was set back also cuts off what lay
  // beyond it.
  packet.mSetPayloadLength(packet.mGetCursor());
  return packet;
}

const uint8_t* gReadAt(tPairlockNetPacket& packet) { return packet.mPayload() + packet.mGetCursor(); }

void gAdvance(tPairlockNetPacket& packet, size_t count) {
  // The payload ends at 31993 at most, so the sum fits the 16-bit cursor.
  packet.mSetCursor(static_cast<uint16_t>(packet.mGetCursor() + count));
}

// A var-int field through its decoder (Wide is what the decoder yields); T keeps the low bits.
template <typename T, typename Wide, size_t (*tDecode)(const uint8_t*, size_t, Wide&)>
tPairlockNetPacket& gGetVar(tPairlockNetPacket& packet, T& value) {
  Wide decoded = 0;
  const size_t used = tDecode(gReadAt(packet), packet.mBytesToRead(), decoded);
  // The decoder signals an encoding that is not whole with 0 bytes used; the caller's value is
  // then left alone.
  if (used == 0) {
    gReportIncomingTruncated();
    return packet;
  }
  // Wider values are cut, not refused: 0x12345 read into a 16-bit field becomes 0x2345.
  value = static_cast<T>(decoded);
  gAdvance(packet, used);
  return packet;
}

}  // namespace

// The full buffer only once the packet is written: a received packet holds what it was sent.
tPairlockNetPacket::tPairlockNetPacket(uint8_t type, uint32_t timeStamp) : fBuffer(kHeaderSize + kSendSlack, 0) {
  gSetPacketHeader(fBuffer.data(), timeStamp, 0, type);
}

bool tPairlockNetPacket::mRead(const uint8_t* buffer, size_t size) {
  // Checked before anything is assigned, so a refused buffer leaves the packet's old contents and
  // cursor intact.
  if (buffer == nullptr || !gPacketBufferIsWhole(buffer, size)) {
    gNetReport("NETWORK ERROR: INCOMING NETWORK PACKET SHORTER THAN ITS LENGTH.\n");
    return false;
  }
  // Bytes of the received buffer beyond the stated payload are not copied. A payload of 10 gives
  // 17 bytes to copy and a buffer of 28 with the zero slack.
  const size_t whole = kHeaderSize + gPacketPayloadLength(buffer);
  fBuffer.assign(whole + kSendSlack, 0);
  std::memcpy(fBuffer.data(), buffer, whole);
  fCursor = 0;
  tPacketReader reader(*this);
  mFields(reader);
  // True says that header and payload were whole, not that each field was found: a truncated field
  // is reported by its coder and keeps its earlier value.
  return true;
}

const uint8_t* tPairlockNetPacket::mWrite() {
  mMakeWritable();
  // The old length is kept because the reset below loses it, and the final fill needs it to know
  // how far stale bytes reach. Time stamp and type in the header are not touched, so a packet can
  // be written repeatedly.
  const size_t before = mGetPayloadLength();
  fCursor = 0;
  mSetPayloadLength(0);
  tPacketWriter writer(*this);
  mFields(writer);
  mSetPayloadLength(fCursor);
  // Nothing of an earlier, longer payload stays behind the new one.
  if (fCursor < before) std::fill(mPayload() + fCursor, mPayload() + before, uint8_t{0});
  return fBuffer.data();
}

uint32_t tPairlockNetPacket::mGetTimeStamp() const { return gPacketTimeStamp(fBuffer.data()); }
uint16_t tPairlockNetPacket::mGetPayloadLength() const { return gPacketPayloadLength(fBuffer.data()); }

void tPairlockNetPacket::mSetPayloadLength(uint16_t length) { gWriteLE16(fBuffer.data() + 4, length); }

size_t tPairlockNetPacket::mBytesToRead() const {
  const size_t length = mGetPayloadLength();
  // A cursor at or past the end gives 0; the bare subtraction would wrap to a huge size.
  return fCursor < length ? length - fCursor : 0;
}

void tPairlockNetPacket::mMakeWritable() {
  // Grows only, keeping header and payload in place. The resize may move the storage, so pointers
  // taken earlier from mGetData or mPayload must not be used after it.
  if (fBuffer.size() < kBufferSize) fBuffer.resize(kBufferSize, 0);
}

uint32_t gPacketTimeStamp(const uint8_t* buffer) { return gReadLE32(buffer); }

uint16_t gPacketPayloadLength(const uint8_t* buffer) { return gReadLE16(buffer + 4); }

void gSetPacketTimeStamp(uint8_t* buffer, uint32_t time) { gWriteLE32(buffer, time); }

void gSetPacketHeader(uint8_t* buffer, uint32_t time, uint16_t length, uint8_t type) {
  gSetPacketTimeStamp(buffer, time);
  gWriteLE16(buffer + 4, length);
  buffer[6] = type;
}

bool gPacketBufferIsWhole(const uint8_t* buffer, size_t size) {
  // The size test comes first because the length field lies inside the header; a shorter buffer
  // must not be read at all.
  if (size < tPairlockNetPacket::kHeaderSize) return false;
  const size_t length = gPacketPayloadLength(buffer);
  // The buffer may be longer than needed: a payload of 10 asks for at least 17 bytes, and the 28
  // of a sent packet pass as well.
  return length <= tPairlockNetPacket::kMaxPayload && tPairlockNetPacket::kHeaderSize + length <= size;
}

tPairlockNetPacket& gWritePacketU8(tPairlockNetPacket& packet, uint8_t value) { return gPut(packet, &value, 1, 1); }

tPairlockNetPacket& gWritePacketS8(tPairlockNetPacket& packet, int8_t value) {
  const uint8_t byte = static_cast<uint8_t>(value);
  return gPut(packet, &byte, 1, 1);
}

tPairlockNetPacket& gWritePacketVarU16(tPairlockNetPacket& packet, uint16_t value) {
  // Sized for the 32-bit encoder that fills it, while the room asked of the packet is only what a
  // 16-bit value can take.
  uint8_t bytes[kMaxVarU32Bytes];
  return gPut(packet, bytes, gEncodeVarU32(bytes, value), kMaxVarU16Bytes);
}

tPairlockNetPacket& gWritePacketVarU32(tPairlockNetPacket& packet, uint32_t value) {
  uint8_t bytes[kMaxVarU32Bytes];
  return gPut(packet, bytes, gEncodeVarU32(bytes, value), kMaxVarU32Bytes);
}

tPairlockNetPacket& gWritePacketVarS16(tPairlockNetPacket& packet, int16_t value) {
  uint8_t bytes[kMaxVarS32Bytes];
  return gPut(packet, bytes, gTextEncodeVarSigned(bytes, value), kMaxVarS16Bytes);
}

tPairlockNetPacket& gWritePacketVarS32(tPairlockNetPacket& packet, int32_t value) {
  uint8_t bytes[kMaxVarS32Bytes];
  return gPut(packet, bytes, gTextEncodeVarSigned(bytes, value), kMaxVarS32Bytes);
}

tPairlockNetPacket& gWritePacketString(tPairlockNetPacket& packet, const tString& value) {
  const size_t units = static_cast<size_t>(value.mGetLength());
  // One var-int for the unit count and one for each unit, all at their widest: 5 units reserve
  // room for 6. The string goes in whole or not at all.
  const size_t largest = kMaxVarU16Bytes * (units + 1);
  if (largest > packet.mRoomToWrite()) {
    gReportOutgoingTruncated();
    return packet;
  }
  std::vector<uint8_t> bytes(largest);
  // The cast loses nothing: a string that passed the room test has far fewer than 65536 units.
  size_t n = gEncodeVarU32(bytes.data(), static_cast<uint16_t>(units));
  for (size_t i = 0; i < units; ++i) n += gEncodeVarU32(bytes.data() + n, value[static_cast<int32_t>(i)]);
  // The worst case was tested above, so the exact size serves as both count and limit here.
  return gPut(packet, bytes.data(), n, n);
}

tPairlockNetPacket& gWritePacketBytes(tPairlockNetPacket& packet, const uint8_t* bytes, size_t count) {
  packet.mMakeWritable();
  // Unlike the other coders this one writes the part that fits, so the packet can end in the
  // middle of the array.
  const size_t fit = std::min(count, packet.mRoomToWrite());
  if (fit > 0) gPut(packet, bytes, fit, fit);
  if (fit < count) gReportOutgoingTruncated();
  return packet;
}

tPairlockNetPacket& gReadPacketU8(tPairlockNetPacket& packet, uint8_t& value) {
  if (packet.mBytesToRead() < 1) {
    gReportIncomingTruncated();
    return packet;
  }
  value = *gReadAt(packet);
  gAdvance(packet, 1);
  return packet;
}

tPairlockNetPacket& gReadPacketS8(tPairlockNetPacket& packet, int8_t& value) {
  // Starts from the present value so that a truncated read, which leaves `byte` alone, gives the
  // same value back.
  uint8_t byte = static_cast<uint8_t>(value);
  gReadPacketU8(packet, byte);
  value = static_cast<int8_t>(byte);
  return packet;
}

tPairlockNetPacket& gReadPacketVarU16(tPairlockNetPacket& packet, uint16_t& value) {
  return gGetVar<uint16_t, uint32_t, gDecodeVarU32>(packet, value);
}
tPairlockNetPacket& gReadPacketVarU32(tPairlockNetPacket& packet, uint32_t& value) {
  return gGetVar<uint32_t, uint32_t, gDecodeVarU32>(packet, value);
}
tPairlockNetPacket& gReadPacketVarS16(tPairlockNetPacket& packet, int16_t& value) {
  return gGetVar<int16_t, int32_t, gTextDecodeVarSigned>(packet, value);
}
tPairlockNetPacket& gReadPacketVarS32(tPairlockNetPacket& packet, int32_t& value) {
  return gGetVar<int32_t, int32_t, gTextDecodeVarSigned>(packet, value);
}

tPairlockNetPacket& gReadPacketString(tPairlockNetPacket& packet, tString& value) {
  const uint8_t* at = gReadAt(packet);
  const size_t available = packet.mBytesToRead();
  uint32_t count = 0;
  size_t n = gDecodeVarU32(at, available, count);
  count &= 0xFFFF;
  // Each unit takes at least one byte, so a count above the bytes left cannot be whole. The test
  // also keeps a false count from driving the reserve below.
  if (n == 0 || count > available - n) {
    gReportIncomingTruncated();
    return packet;
  }
  std::vector<char16_t> units;
  units.reserve(count);
  bool ended = false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t unit = 0;
    const size_t used = gDecodeVarU32(at + n, available - n, unit);
    // Neither the string nor the cursor has changed yet, so the next field is read from the start
    // of this one.
    if (used == 0) {
      gReportIncomingTruncated();
      return packet;
    }
    n += used;
    // Units after the first zero are still decoded, to bring the cursor past the whole field: A,
    // B, 0, C yields "AB" and uses up all four.
    if (static_cast<uint16_t>(unit) == 0) ended = true;
    if (!ended) units.push_back(static_cast<char16_t>(unit));
  }
  // An empty vector may have a null data pointer, so the empty string is set by its own call.
  if (units.empty())
    value.mTruncate(0);
  else
    value.mSetFromUnits(units.data(), static_cast<int32_t>(units.size()));
  gAdvance(packet, n);
  return packet;
}

tPairlockNetPacket& gReadPacketBytes(tPairlockNetPacket& packet, uint8_t* bytes, size_t count) {
  const size_t have = std::min(count, packet.mBytesToRead());
  if (have > 0) std::memcpy(bytes, gReadAt(packet), have);
  // A short array uses up the rest of the payload, so later fields find nothing left and keep
  // their values too.
  gAdvance(packet, have);
  if (have < count) gReportIncomingTruncated();
  return packet;
}

// Lays a 32-bit field as one byte. Writing sends the low 8 bits and leaves the field itself alone:
// 0x1FF goes out as 0xFF and stays 0x1FF.
void tPacketFields::mU8Of(uint32_t& value) {
  uint8_t byte = static_cast<uint8_t>(value);
  mU8(byte);
  if (mIsReading()) value = byte;
}

void tPacketFields::mVarS32Of(uint8_t& value) {
  // The byte is widened without sign, so 200 travels as 200 and not as a negative number.
  int32_t word = value;
  mVarS32(word);
  if (mIsReading()) value = static_cast<uint8_t>(word);
}

// Means payload still unread here but free room in tPacketWriter, so an mFields that asks for it
// must mind the direction.
size_t tPacketReader::mBytesLeft() const { return fPacket.mBytesToRead(); }
void tPacketReader::mU8(uint8_t& value) { gReadPacketU8(fPacket, value); }
void tPacketReader::mS8(int8_t& value) { gReadPacketS8(fPacket, value); }
void tPacketReader::mVarU16(uint16_t& value) { gReadPacketVarU16(fPacket, value); }
void tPacketReader::mVarU32(uint32_t& value) { gReadPacketVarU32(fPacket, value); }
void tPacketReader::mVarS16(int16_t& value) { gReadPacketVarS16(fPacket, value); }
void tPacketReader::mVarS32(int32_t& value) { gReadPacketVarS32(fPacket, value); }
void tPacketReader::mString(tString& value) { gReadPacketString(fPacket, value); }
void tPacketReader::mBytes(uint8_t* bytes, size_t count) { gReadPacketBytes(fPacket, bytes, count); }

size_t tPacketWriter::mBytesLeft() const { return fPacket.mRoomToWrite(); }
// The reference comes from the interface shared with the reader; the write coders take values or
// const data, so writing leaves the packet's fields as they were.
void tPacketWriter::mU8(uint8_t& value) { gWritePacketU8(fPacket, value); }
void tPacketWriter::mS8(int8_t& value) { gWritePacketS8(fPacket, value); }
void tPacketWriter::mVarU16(uint16_t& value) { gWritePacketVarU16(fPacket, value); }
void tPacketWriter::mVarU32(uint32_t& value) { gWritePacketVarU32(fPacket, value); }
void tPacketWriter::mVarS16(int16_t& value) { gWritePacketVarS16(fPacket, value); }
void tPacketWriter::mVarS32(int32_t& value) { gWritePacketVarS32(fPacket, value); }
void tPacketWriter::mString(tString& value) { gWritePacketString(fPacket, value); }
void tPacketWriter::mBytes(uint8_t* bytes, size_t count) { gWritePacketBytes(fPacket, bytes, count); }
