// 16- and 32-bit numbers read from and written to byte buffers in a stated byte order: the one place
// the engine's file formats, the packets, the platform and the tools spell byte order. Header-only;
// the buffers need no alignment, and a caller checks the bounds before it reads or writes.
//   gReadLE16/32, gReadBE16/32      a number from the bytes at `at`
//   gWriteLE16/32, gWriteBE16/32    a number into the bytes at `at` (16-bit forms keep the low 16 bits)
//   gAppendLE16/32, gAppendBE16/32  a number added to the end of a byte container (vector or string)
//   gByteSwap16/32                  a number with its bytes in the other order
#pragma once

#include <cstdint>

constexpr uint16_t gByteSwap16(uint16_t value) { return static_cast<uint16_t>(value >> 8 | value << 8); }

constexpr uint32_t gByteSwap32(uint32_t value) {
  return value >> 24 | (value >> 8 & 0xFF00u) | (value << 8 & 0xFF0000u) | value << 24;
}

inline uint16_t gReadLE16(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t gReadLE32(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint16_t gReadBE16(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

inline uint32_t gReadBE32(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void gWriteLE16(void* at, uint32_t value) {
  auto* p = static_cast<uint8_t*>(at);
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}

inline void gWriteLE32(void* at, uint32_t value) {
  auto* p = static_cast<uint8_t*>(at);
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
  p[2] = uint8_t(value >> 16);
  p[3] = uint8_t(value >> 24);
}

inline void gWriteBE16(void* at, uint32_t value) {
  auto* p = static_cast<uint8_t*>(at);
  p[0] = uint8_t(value >> 8);
  p[1] = uint8_t(value);
}

inline void gWriteBE32(void* at, uint32_t value) {
  auto* p = static_cast<uint8_t*>(at);
  p[0] = uint8_t(value >> 24);
  p[1] = uint8_t(value >> 16);
  p[2] = uint8_t(value >> 8);
  p[3] = uint8_t(value);
}

// tBytes: a container of one-byte values with push_back (std::vector<uint8_t>, std::string).
template <typename tBytes>
void gAppendLE16(tBytes& out, uint32_t value) {
  using tByte = typename tBytes::value_type;
  out.push_back(tByte(uint8_t(value)));
  out.push_back(tByte(uint8_t(value >> 8)));
}

template <typename tBytes>
void gAppendLE32(tBytes& out, uint32_t value) {
  gAppendLE16(out, value);
  gAppendLE16(out, value >> 16);
}

template <typename tBytes>
void gAppendBE16(tBytes& out, uint32_t value) {
  using tByte = typename tBytes::value_type;
  out.push_back(tByte(uint8_t(value >> 8)));
  out.push_back(tByte(uint8_t(value)));
}

template <typename tBytes>
void gAppendBE32(tBytes& out, uint32_t value) {
  gAppendBE16(out, value >> 16);
  gAppendBE16(out, value);
}
