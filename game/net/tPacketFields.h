// tPacketFields: the one field list of a packet class, walked for reading or for writing.
//
// A packet class's mFields calls these in wire order. The reader fills the fields from the
// received payload, the writer lays them into the buffer, both through the field coders of
// tPairlockNetPacket.h. Counts that size what follows are clamped by the class, with mIsReading
// and mBytesLeft, before the fields they count are read.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/foundation/tString.h"

class tPairlockNetPacket;

class tPacketFields {
 public:
  explicit tPacketFields(tPairlockNetPacket& packet) : fPacket(packet) {}
  virtual ~tPacketFields() = default;

  virtual bool mIsReading() const = 0;
  // Reading: payload bytes not yet read. Writing: room left in the buffer.
  virtual size_t mBytesLeft() const = 0;

  virtual void mU8(uint8_t& value) = 0;
  virtual void mS8(int8_t& value) = 0;
  virtual void mVarU16(uint16_t& value) = 0;
  virtual void mVarU32(uint32_t& value) = 0;
  virtual void mVarS16(int16_t& value) = 0;
  virtual void mVarS32(int32_t& value) = 0;
  virtual void mString(tString& value) = 0;
  virtual void mBytes(uint8_t* bytes, size_t count) = 0;  // `count` u8 fields

  // A u8 on the wire for a wider field (the writer sends the low byte, the reader zero-extends).
  void mU8Of(uint32_t& value);
  // A var-s on the wire for a byte field (the reader keeps the low byte).
  void mVarS32Of(uint8_t& value);
  // A count of bytes and the bytes it counts, into `block`: the count is clamped to `capacity`
  // and, when reading, to the payload left (a negative count reads as 0).
  template <typename T>
  void mCountedBytes(T& count, std::vector<uint8_t>& block, size_t capacity);

 protected:
  tPairlockNetPacket& fPacket;
};

template <typename T>
void tPacketFields::mCountedBytes(T& count, std::vector<uint8_t>& block, size_t capacity) {
  if (mIsReading()) {
    if constexpr (std::is_signed_v<T>)
      if (count < 0) count = 0;
    const size_t limit = std::min(capacity, mBytesLeft());
    if (static_cast<size_t>(count) > limit) count = static_cast<T>(limit);
    if (block.size() < static_cast<size_t>(count)) block.resize(static_cast<size_t>(count));
  } else {
    if constexpr (std::is_signed_v<T>)
      if (count < 0) count = 0;
    const size_t limit = std::min(capacity, block.size());
    if (static_cast<size_t>(count) > limit) count = static_cast<T>(limit);
  }
  mBytes(block.data(), static_cast<size_t>(count));
}

class tPacketReader final : public tPacketFields {
 public:
  using tPacketFields::tPacketFields;
  bool mIsReading() const override { return true; }
  size_t mBytesLeft() const override;
  void mU8(uint8_t& value) override;
  void mS8(int8_t& value) override;
  void mVarU16(uint16_t& value) override;
  void mVarU32(uint32_t& value) override;
  void mVarS16(int16_t& value) override;
  void mVarS32(int32_t& value) override;
  void mString(tString& value) override;
  void mBytes(uint8_t* bytes, size_t count) override;
};

class tPacketWriter final : public tPacketFields {
 public:
  using tPacketFields::tPacketFields;
  bool mIsReading() const override { return false; }
  size_t mBytesLeft() const override;
  void mU8(uint8_t& value) override;
  void mS8(int8_t& value) override;
  void mVarU16(uint16_t& value) override;
  void mVarU32(uint32_t& value) override;
  void mVarS16(int16_t& value) override;
  void mVarS32(int32_t& value) override;
  void mString(tString& value) override;
  void mBytes(uint8_t* bytes, size_t count) override;
};
