// tPairlockNetPacket: the base of every game packet, and the field coders the packet classes lay
// their fields with.
//
// A packet is a byte buffer of at most 32000 bytes: a little-endian header (u32 time stamp in
// milliseconds, u16 payload length, u8 type code) and the payload. A packet being written owns a
// full buffer (taken at its first write); one that reads a received buffer keeps a private copy of
// header and payload (and the 11 zero bytes a sent buffer carries beyond them). Each derived class
// lists its fields once, in wire order (mFields), and that one list serves both reading and
// writing.
//
// Coders: a writer puts the field at the cursor when its largest encoding still fits the buffer,
// else drops it with "OUTGOING NETWORK PACKET TRUNCATED"; a reader takes the field when its encoding
// lies within the received payload, else keeps the field's value with "INCOMING NETWORK PACKET
// TRUNCATED". Nothing is ever read or written outside the buffer. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "game/net/tPacketFields.h"

// The type codes (the byte at offset 6). Append-only: peers rely on every code.
enum ePacketType : uint8_t {
  kPacketSplice = 0,
  kPacketStartup = 1,
  kPacketMouse = 2,
  kPacketTileClicked = 3,
  kPacketTileClickedAck = 4,
  kPacketSpaceClicked = 5,
  kPacketSpaceClickedAck = 6,
  kPacketRVArrangement = 7,
  kPacketRVPowerStandard = 8,
  kPacketRVPowerLarge = 9,
  kPacketArrangement = 10,
  kPacketReady = 13,
  kPacketCorvanePower = 14,
  kPacketPairRemoval = 15,
  kPacketTileMove = 16,
  kPacketRVDone = 17,
  kPacketRVDraw = 18,
  kPacketScores = 19,
  kPacketMJDiscard = 20,
  kPacketMJClaim = 21,
  kPacketMJJokerRedeem = 22,
  kPacketMJJokerResolve = 23,
  kPacketMJSetDecision = 24,
  kPacketMJKong = 25,
  kPacketMJWin = 26,
  kPacketMJCharleston = 27,
  kPacketMJFrish = 28,
  kPacketMJDecline = 29,
  kPacketMJOptions = 30,
  kPacketMJArrangement = 31,
  kPacketMJUrge = 32,
  kPacketMJDice = 33,
  kPacketFalseDeclaration = 34,
  kPacketAIControl = 35,
  kPacketMJNagareChoice = 36,
  kPacketDeadHand = 37,
  kPacketTurnPause = 38,
  kPacketChat = 40,
  kPacketWindChange = 41,
  kPacketReadyToGetStartup = 42,
};

class tPairlockNetPacket {
 public:
  static constexpr size_t kBufferSize = 32000;
  static constexpr size_t kHeaderSize = 7;
  static constexpr size_t kMaxPayload = kBufferSize - kHeaderSize;  // 31993
  static constexpr size_t kSendSlack = 11;                          // sent: payload + 18 bytes
  static constexpr uint8_t kTypeCount = 43;                         // codes 0 to 42

  explicit tPairlockNetPacket(uint8_t type, uint32_t timeStamp = 0);
  tPairlockNetPacket(const tPairlockNetPacket&) = delete;
  tPairlockNetPacket& operator=(const tPairlockNetPacket&) = delete;
  virtual ~tPairlockNetPacket() = default;

  // Takes a private copy of a received buffer of `size` bytes and reads the fields in wire order.
  // False, with the packet unchanged, when the buffer is shorter than its header and payload.
  virtual bool mRead(const uint8_t* buffer, size_t size);
  // Writes the fields in wire order; the buffer holds header and payload (mGetSize bytes).
  virtual const uint8_t* mWrite();

  const uint8_t* mGetData() const { return fBuffer.data(); }
  uint32_t mGetTimeStamp() const;
  uint16_t mGetPayloadLength() const;
  uint8_t mGetType() const { return fBuffer[6]; }
  size_t mGetSize() const { return kHeaderSize + mGetPayloadLength(); }

  // For the coders.
  uint16_t mGetCursor() const { return fCursor; }
  void mSetCursor(uint16_t cursor) { fCursor = cursor; }
  void mSetPayloadLength(uint16_t length);
  uint8_t* mPayload() { return fBuffer.data() + kHeaderSize; }
  // Payload bytes still to read, or room left to write.
  size_t mBytesToRead() const;
  size_t mRoomToWrite() const { return kMaxPayload - fCursor; }
  void mMakeWritable();  // a full buffer again after mRead

 protected:
  virtual void mFields(tPacketFields&) {}

 private:
  std::vector<uint8_t> fBuffer;
  uint16_t fCursor = 0;
};

// Header fields of a raw packet buffer (at least kHeaderSize bytes).
uint32_t gPacketTimeStamp(const uint8_t* buffer);
uint16_t gPacketPayloadLength(const uint8_t* buffer);
inline uint8_t gPacketType(const uint8_t* buffer) { return buffer[6]; }
void gSetPacketTimeStamp(uint8_t* buffer, uint32_t time);
void gSetPacketHeader(uint8_t* buffer, uint32_t time, uint16_t length, uint8_t type);
// True when `size` bytes hold the header and the whole payload its length field gives.
bool gPacketBufferIsWhole(const uint8_t* buffer, size_t size);

// Field coders: the wire order is the order of the calls; each returns the packet.
tPairlockNetPacket& gWritePacketU8(tPairlockNetPacket& packet, uint8_t value);
tPairlockNetPacket& gWritePacketS8(tPairlockNetPacket& packet, int8_t value);
tPairlockNetPacket& gWritePacketVarU16(tPairlockNetPacket& packet, uint16_t value);
tPairlockNetPacket& gWritePacketVarU32(tPairlockNetPacket& packet, uint32_t value);
tPairlockNetPacket& gWritePacketVarS16(tPairlockNetPacket& packet, int16_t value);
tPairlockNetPacket& gWritePacketVarS32(tPairlockNetPacket& packet, int32_t value);
tPairlockNetPacket& gWritePacketString(tPairlockNetPacket& packet, const tString& value);
// `count` u8 fields at once; what does not fit is dropped with one report.
tPairlockNetPacket& gWritePacketBytes(tPairlockNetPacket& packet, const uint8_t* bytes, size_t count);

tPairlockNetPacket& gReadPacketU8(tPairlockNetPacket& packet, uint8_t& value);
tPairlockNetPacket& gReadPacketS8(tPairlockNetPacket& packet, int8_t& value);
tPairlockNetPacket& gReadPacketVarU16(tPairlockNetPacket& packet, uint16_t& value);  // low 16 bits
tPairlockNetPacket& gReadPacketVarU32(tPairlockNetPacket& packet, uint32_t& value);
tPairlockNetPacket& gReadPacketVarS16(tPairlockNetPacket& packet, int16_t& value);  // low 16 bits
tPairlockNetPacket& gReadPacketVarS32(tPairlockNetPacket& packet, int32_t& value);
// The units up to the first zero unit; the string is kept when the units run past the payload.
tPairlockNetPacket& gReadPacketString(tPairlockNetPacket& packet, tString& value);
// `count` u8 fields; those past the payload keep their values, with one report.
tPairlockNetPacket& gReadPacketBytes(tPairlockNetPacket& packet, uint8_t* bytes, size_t count);
