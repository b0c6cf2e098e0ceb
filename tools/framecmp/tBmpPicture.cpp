/*
 * Turns BMP and PNG files into one form, top-down rows of red, green and blue bytes, so that
 * pictures of different formats can be compared byte by byte. Reading by path goes through
 * gReadPicture, which picks the PNG or the BMP reader; the BMP reader loads the file and hands its
 * bytes to gDecodeBmp. The writers take the same form back to a 24-bit BMP or a PNG. Failures come
 * back as false, and the readers also give a reason. File access and PNG coding are left to the
 * tool file helpers.
 */
#include "tools/framecmp/tBmpPicture.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/core/tByteOrder.h"
#include "tools/toolfiles/tToolFiles.h"

// Checks the headers, the colour table and the extent of the pixels before it touches the output,
// so a refused file leaves the picture as it was.
bool gDecodeBmp(const std::vector<uint8_t>& bytes, tBmpPicture& out, std::string& error) {
  // 54 bytes are the 14-byte file header and the smallest accepted info header, 40 bytes. The
  // fixed offsets read below all lie within them.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
    error = "not a BMP file";
    return false;
  }
  const uint32_t pixelOffset = gReadLE32(bytes.data() + 10);
  const uint32_t headerSize = gReadLE32(bytes.data() + 14);
  // The sum is made in 64 bits because a huge header size would wrap in 32 and pass.
  if (headerSize < 40 || 14 + uint64_t(headerSize) > bytes.size()) {
    error = "unknown info header";
    return false;
  }
  const int32_t width = int32_t(gReadLE32(bytes.data() + 18));
  const int32_t rawHeight = int32_t(gReadLE32(bytes.data() + 22));
  const uint32_t bits = gReadLE16(bytes.data() + 28);
  const uint32_t compression = gReadLE32(bytes.data() + 30);
  uint32_t colours = gReadLE32(bytes.data() + 46);
  // A negative height marks rows stored from the top down.
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    error = "bad size";
    return false;
  }
  // Bit fields (3) are accepted for 32-bit pictures in the usual blue, green, red order.
  if (!(compression == 0 || (compression == 3 && bits == 32)) || (bits != 8 && bits != 24 && bits != 32)) {
    error = "only uncompressed 8, 24 and 32-bit pictures are read";
    return false;
  }
  std::vector<uint8_t> table;
  if (bits == 8) {
    // Zero stands for the full 256 entries, and a larger count is cut to what a byte can index.
    if (colours == 0 || colours > 256) colours = 256;
    // The table follows the info header directly, so a longer header moves it.
    const size_t at = 14 + headerSize;
    if (at + size_t(colours) * 4 > bytes.size()) {
      error = "colour table cut short";
      return false;
    }
    table.assign(bytes.begin() + long(at), bytes.begin() + long(at + size_t(colours) * 4));
    // Pixels may name entries past a short table; the zero fill makes those black.
    table.resize(256 * 4, 0);
  }
  // Rows are padded to a multiple of 4 bytes: 5 pixels take 8 bytes at 8 bits and 16 at 24 bits.
  const size_t stride = (size_t(width) * bits / 8 + 3) & ~size_t(3);
  if (uint64_t(pixelOffset) + uint64_t(stride) * uint64_t(height) > bytes.size()) {
    error = "pixels cut short";
    return false;
  }
  out.fWidth = width;
  out.fHeight = height;
  out.fRgb.assign(size_t(width) * size_t(height) * 3, 0);
  for (int32_t y = 0; y < height; ++y) {
    // For a bottom-up picture of height 3, output row 0 comes from stored row 2.
    const size_t row = pixelOffset + stride * size_t(topDown ? y : height - 1 - y);
    uint8_t* target = out.fRgb.data() + size_t(y) * size_t(width) * 3;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p;
      if (bits == 8) {
        p = table.data() + size_t(bytes[row + size_t(x)]) * 4;
      } else {
        p = bytes.data() + row + size_t(x) * (bits / 8);
      }
      // Table entries and pixels both hold blue, green, red, so the order is turned round here. A
      // fourth byte is ignored.
      target[x * 3 + 0] = p[2];
      target[x * 3 + 1] = p[1];
      target[x * 3 + 2] = p[0];
    }
  }
  return true;
}

bool gReadBmp(const std::string& path, tBmpPicture& out, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!gReadToolFile(path, bytes)) {
    error = "cannot open " + path;
    return false;
  }
  if (!gDecodeBmp(bytes, out, error)) {
    // The decoder does not know the path, so it is put before its reason.
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool gWriteBmp24(const std::string& path, const tBmpPicture& picture) {
  const uint32_t stride = (uint32_t(picture.fWidth) * 3 + 3) & ~3u;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // For 5 by 3 pixels the stride is 16, and the file is 54 + 48 = 102 bytes.
  gAppendLE32(out, 54 + stride * uint32_t(picture.fHeight));
  gAppendLE32(out, 0);
  gAppendLE32(out, 54);
  gAppendLE32(out, 40);
  gAppendLE32(out, uint32_t(picture.fWidth));
  gAppendLE32(out, uint32_t(picture.fHeight));
  gAppendLE16(out, 1);
  gAppendLE16(out, 24);
  // Compression, image size, the two resolutions and the two colour counts may all be zero in an
  // uncompressed 24-bit file.
  for (int i = 0; i < 6; ++i) gAppendLE32(out, 0);
  // The height was written as positive, so the bottom row has to come first.
  for (int32_t y = picture.fHeight - 1; y >= 0; --y) {
    const uint8_t* row = picture.fRgb.data() + size_t(y) * size_t(picture.fWidth) * 3;
    for (int32_t x = 0; x < picture.fWidth; ++x) {
      out.push_back(row[x * 3 + 2]);
      out.push_back(row[x * 3 + 1]);
      out.push_back(row[x * 3 + 0]);
    }
    out.insert(out.end(), stride - uint32_t(picture.fWidth) * 3, 0);
  }
  return gWriteFileAtomically(path, out);
}

// Counts pixels, not channels. A count of -1 means the sizes differ, and callers must test for it
// before they use the position, which then stays at -1.
tPictureDifference gComparePictures(const tBmpPicture& a, const tBmpPicture& b, int32_t tolerance) {
  tPictureDifference difference;
  if (a.fWidth != b.fWidth || a.fHeight != b.fHeight) {
    difference.fPixels = -1;
    return difference;
  }
  for (int32_t y = 0; y < a.fHeight; ++y)
    for (int32_t x = 0; x < a.fWidth; ++x) {
      const size_t at = (size_t(y) * size_t(a.fWidth) + size_t(x)) * 3;
      bool same = true;
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a.fRgb[at + size_t(c)]) - int(b.fRgb[at + size_t(c)])) > tolerance) same = false;
      if (same) continue;
      // The scan runs row by row, so the position kept is that of the topmost difference, and the
      // leftmost in its row.
      if (difference.fPixels == 0) {
        difference.fFirstX = x;
        difference.fFirstY = y;
      }
      ++difference.fPixels;
    }
  return difference;
}

bool gReadPng(const std::string& path, tBmpPicture& out, std::string& error) {
  int width = 0, height = 0;
  if (!gReadPngRgb(path, width, height, out.fRgb)) {
    error = "cannot read " + path + " as a PNG file";
    return false;
  }
  // The size is set only once the reader has succeeded.
  out.fWidth = int32_t(width);
  out.fHeight = int32_t(height);
  return true;
}

bool gWritePng24(const std::string& path, const tBmpPicture& picture) {
  return gWritePngRgb(path, picture.fWidth, picture.fHeight, picture.fRgb);
}

bool gReadPicture(const std::string& path, tBmpPicture& out, std::string& error) {
  // A name shorter than four characters has no such extension and is read as a BMP.
  std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  // The cast is needed because tolower is undefined for negative char values.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png" ? gReadPng(path, out, error) : gReadBmp(path, out, error);
}
