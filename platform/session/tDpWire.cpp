/*
 * Turns the relay's messages into bytes and back. The writer's calls append to one vector and
 * chain, so the order of calls is the format; the reader walks borrowed bytes and moves its
 * pointer only after a bounds test. The two mPlayer methods mirror each other and must change
 * together. Oversized texts and blobs are cut when written but refused when read. Failed reads
 * yield zeros or empty values, so results mean nothing until the reader's flag is checked.
 */
#include "platform/session/tDpWire.h"

#include <cstring>

#include "engine/core/tByteOrder.h"
#include "platform/tKavoLibrary.h"

namespace dpwire {

tWriter& tWriter::mU8(uint8_t value) {
  fBytes.push_back(value);
  return *this;
}

tWriter& tWriter::mU16(uint16_t value) {
  gAppendLE16(fBytes, value);
  return *this;
}

tWriter& tWriter::mU32(uint32_t value) {
  gAppendLE32(fBytes, value);
  return *this;
}

// Low half first keeps all eight bytes little-endian: 0x0000000200000001 goes out as 1, then 2.
tWriter& tWriter::mU64(uint64_t value) { return mU32(uint32_t(value)).mU32(uint32_t(value >> 32)); }

tWriter& tWriter::mText(const std::string& text) {
  const size_t size = text.size() < kMaxName ? text.size() : kMaxName;
  fBytes.push_back(uint8_t(size));
  fBytes.insert(fBytes.end(), text.begin(), text.begin() + ptrdiff_t(size));
  return *this;
}

tWriter& tWriter::mBlob(const uint8_t* bytes, size_t size) {
  // Keeps the length field true to the bytes behind it; 65537 would otherwise wrap to a length of
  // 1.
  if (size > 0xFFFF) size = 0xFFFF;
  mU16(uint16_t(size));
  if (size != 0) fBytes.insert(fBytes.end(), bytes, bytes + size);
  return *this;
}

tWriter& tWriter::mDesc(const tDesc& desc) {
  fBytes.insert(fBytes.end(), desc.begin(), desc.end());
  return *this;
}

tWriter& tWriter::mPlayer(const tPlayerRecord& player) {
  mU16(player.fId).mU8(player.fLocal ? 1 : 0).mU16(player.fLatencyMs).mText(player.fName);
  uint8_t keys = 0;
  // The count precedes the entries, so this test for empty keys must match the one in the loop
  // below.
  for (const auto& data : player.fData) keys += data.empty() ? 0 : 1;
  mU8(keys);
  for (size_t key = 0; key < kMaxDataKeys; ++key)
    if (!player.fData[key].empty())
      mU8(uint8_t(key))
          .mBlob(reinterpret_cast<const uint8_t*>(player.fData[key].data()),
                 player.fData[key].size() < kMaxDataBytes ? player.fData[key].size() : kMaxDataBytes);
  return *this;
}

bool tReader::mTake(size_t n) {
  // Compares with the bytes left instead of forming fAt + n, which could point past the buffer.
  if (!fOk || size_t(fEnd - fAt) < n) fOk = false;
  return fOk;
}

uint8_t tReader::mU8() {
  if (!mTake(1)) return 0;
  return *fAt++;
}

uint16_t tReader::mU16() {
  if (!mTake(2)) return 0;
  const uint16_t value = gReadLE16(fAt);
  fAt += 2;
  return value;
}

uint32_t tReader::mU32() {
  if (!mTake(4)) return 0;
  const uint32_t value = gReadLE32(fAt);
  fAt += 4;
  return value;
}

uint64_t tReader::mU64() {
  const uint64_t low = mU32();
  // The low half is read in its own statement because operands of one expression have no fixed
  // order.
  return low | uint64_t(mU32()) << 32;
}

std::string tReader::mText(size_t maxBytes) {
  const size_t size = mU8();
  if (size > maxBytes) fOk = false;
  if (!mTake(size)) return {};
  std::string text(reinterpret_cast<const char*>(fAt), size);
  fAt += size;
  return text;
}

std::vector<uint8_t> tReader::mBlob(size_t maxBytes) {
  const size_t size = mU16();
  if (size > maxBytes) fOk = false;
  if (!mTake(size)) return {};
  std::vector<uint8_t> blob(fAt, fAt + size);
  fAt += size;
  return blob;
}

tDesc tReader::mDesc() {
  tDesc desc{};
  if (!mTake(kDescSize)) return desc;
  std::memcpy(desc.data(), fAt, kDescSize);
  fAt += kDescSize;
  return desc;
}

tPlayerRecord tReader::mPlayer() {
  tPlayerRecord player;
  player.fId = mU16();
  player.fLocal = mU8() != 0;
  player.fLatencyMs = mU16();
  player.fName = mText();
  const size_t keys = mU8();
  if (keys > kMaxDataKeys) fOk = false;
  for (size_t i = 0; i < keys && fOk; ++i) {
    const uint8_t key = mU8();
    std::vector<uint8_t> blob = mBlob(kMaxDataBytes);
    if (key >= kMaxDataKeys) fOk = false;
    // A key that comes twice keeps its last blob.
    if (fOk) player.fData[key].assign(blob.begin(), blob.end());
  }
  return player;
}

bool gNameValid(const std::string& name) {
  if (name.empty() || name.size() > kMaxName) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool gDescNameEnds(const tDesc& desc) {
  return std::memchr(desc.data() + kDpDescName, 0, kDpDescUserFlags - kDpDescName) != nullptr;
}

}  // namespace dpwire
