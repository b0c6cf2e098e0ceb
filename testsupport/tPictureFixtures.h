// Writers of BMP and PICT files for tests and fuzz seeds (no test framework needed).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/tByteOrder.h"

namespace picture_test {

struct tBmpSpec {
  uint32_t fBits = 8;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  std::vector<uint8_t> fPaletteRgb;  // 3 bytes an entry
  std::vector<uint8_t> fRows;        // unpadded rows, top row first
  uint32_t fColorsUsed = 0;
  uint32_t fCompression = 0;
  bool fZeroPixelOffset = false;
  uint32_t fHeaderSize = 40;     // 40, or a later version's 108 or 124
  std::vector<uint32_t> fMasks;  // red, green, blue: after a 40-byte header, else inside it
};

// A small BMP writer: rows stored bottom-up for a positive height, padded to 4 bytes.
inline std::vector<uint8_t> gMakeBmp(const tBmpSpec& spec) {
  const uint32_t width = static_cast<uint32_t>(spec.fWidth);
  const uint32_t height = static_cast<uint32_t>(spec.fHeight < 0 ? -spec.fHeight : spec.fHeight);
  const uint32_t rowBytes = ((spec.fBits * width + 31) / 32) * 4;
  const uint32_t packed = (spec.fBits * width + 7) / 8;
  const uint32_t entries = static_cast<uint32_t>(spec.fPaletteRgb.size() / 3);
  const uint32_t masksAfter = spec.fHeaderSize == 40 ? static_cast<uint32_t>(spec.fMasks.size()) * 4 : 0;
  const uint32_t pixelOffset = 14 + spec.fHeaderSize + masksAfter + entries * 4;
  std::vector<uint8_t> out{'B', 'M'};
  gAppendLE32(out, pixelOffset + rowBytes * height);
  gAppendLE32(out, 0);
  gAppendLE32(out, spec.fZeroPixelOffset ? 0 : pixelOffset);
  gAppendLE32(out, spec.fHeaderSize);
  gAppendLE32(out, static_cast<uint32_t>(spec.fWidth));
  gAppendLE32(out, static_cast<uint32_t>(spec.fHeight));
  gAppendLE16(out, 1);
  gAppendLE16(out, spec.fBits);
  gAppendLE32(out, spec.fCompression);
  gAppendLE32(out, rowBytes * height);
  gAppendLE32(out, 2835);
  gAppendLE32(out, 2835);
  gAppendLE32(out, spec.fColorsUsed);
  gAppendLE32(out, 0);
  for (uint32_t mask : spec.fMasks) gAppendLE32(out, mask);
  if (spec.fHeaderSize > 40) out.resize(14 + spec.fHeaderSize, 0);
  for (uint32_t i = 0; i < entries; ++i) {
    out.push_back(spec.fPaletteRgb[i * 3 + 2]);
    out.push_back(spec.fPaletteRgb[i * 3 + 1]);
    out.push_back(spec.fPaletteRgb[i * 3 + 0]);
    out.push_back(0);
  }
  for (uint32_t r = 0; r < height; ++r) {
    const uint32_t source = spec.fHeight > 0 ? height - 1 - r : r;
    std::vector<uint8_t> row(rowBytes, 0);
    if (!spec.fRows.empty()) std::memcpy(row.data(), &spec.fRows[source * packed], packed);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A version-2 PICT with one pixel map, packed 8-bit (opcode 0x98) or direct (0x9A): the extended
// header, a default-highlight opcode, a clip region of the frame, the `before` opcodes, the
// pixel map and the end of the picture.
inline std::vector<uint8_t> gMakePict(uint16_t opcode, uint16_t pixelSize, uint16_t width, uint16_t height,
                                      uint16_t rowBytes, const std::vector<uint8_t>& paletteRgb,
                                      const std::vector<uint8_t>& rowData, const std::vector<uint8_t>& before = {}) {
  std::vector<uint8_t> out(512, 0);
  gAppendBE16(out, 0);
  for (uint16_t v : {uint16_t{0}, uint16_t{0}, height, width}) gAppendBE16(out, v);
  for (uint16_t v : {0x0011, 0x02FF, 0x0C00, 0xFFFE, 0x0000, 0x0048, 0x0000, 0x0048, 0x0000}) gAppendBE16(out, v);
  for (uint16_t v : {uint16_t{0}, uint16_t{0}, height, width, uint16_t{0}, uint16_t{0}}) gAppendBE16(out, v);
  gAppendBE16(out, 0x001E);
  for (uint16_t v : {uint16_t{0x0001}, uint16_t{10}, uint16_t{0}, uint16_t{0}, height, width}) gAppendBE16(out, v);
  out.insert(out.end(), before.begin(), before.end());
  gAppendBE16(out, opcode);
  if (opcode == 0x009A) out.insert(out.end(), 4, 0);  // base address
  gAppendBE16(out, rowBytes | 0x8000);
  for (uint16_t v : {uint16_t{0}, uint16_t{0}, height, width}) gAppendBE16(out, v);
  gAppendBE16(out, 0);  // version
  gAppendBE16(out, 0);  // pack type: packed
  out.insert(out.end(), 12, 0);
  gAppendBE16(out, 0);
  gAppendBE16(out, pixelSize);
  out.insert(out.end(), 16, 0);
  if (opcode == 0x0098) {
    out.insert(out.end(), 6, 0);
    const uint16_t entries = static_cast<uint16_t>(paletteRgb.size() / 3);
    gAppendBE16(out, static_cast<uint16_t>(entries - 1));
    for (uint16_t i = 0; i < entries; ++i) {
      gAppendBE16(out, i);
      for (int c = 0; c < 3; ++c) gAppendBE16(out, paletteRgb[i * 3u + c] * 0x101u);
    }
  }
  for (uint16_t v : {uint16_t{0}, uint16_t{0}, height, width, uint16_t{0}, uint16_t{0}, height, width})
    gAppendBE16(out, v);
  gAppendBE16(out, 0);  // transfer mode
  out.insert(out.end(), rowData.begin(), rowData.end());
  if (out.size() % 2 != 0) out.push_back(0);
  gAppendBE16(out, 0x00FF);
  return out;
}

// PackBits rows of one colour each, with their byte counts (one byte: rows up to 250 bytes).
inline std::vector<uint8_t> gPackedRows(uint16_t width, uint16_t height, uint8_t colour) {
  std::vector<uint8_t> rows;
  for (uint16_t y = 0; y < height; ++y) {
    std::vector<uint8_t> row;
    for (uint32_t left = width; left > 0;) {
      const uint32_t run = std::min<uint32_t>(left, 128);
      row.push_back(static_cast<uint8_t>(1 - static_cast<int32_t>(run)));
      row.push_back(colour);
      left -= run;
    }
    rows.push_back(static_cast<uint8_t>(row.size()));
    rows.insert(rows.end(), row.begin(), row.end());
  }
  return rows;
}

}  // namespace picture_test
