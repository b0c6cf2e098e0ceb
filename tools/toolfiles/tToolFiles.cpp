/*
 * Reads and writes whole files in memory, with PNG pictures built on top. The PNG reader loads its
 * bytes through gReadToolFile before libpng decodes them, and the PNG writer encodes in memory and
 * hands the result to gWriteFileAtomically. Results are built in local buffers and moved to the
 * caller's at the end.
 */
#include "tools/toolfiles/tToolFiles.h"

#include <png.h>

#include <cstdio>
#include <fstream>

bool gReadToolFile(const std::string& path, std::string& bytes, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string scratch;
  char chunk[65536];
  while (in) {
    in.read(chunk, sizeof chunk);
    const size_t got = size_t(in.gcount());
    // The text so far never exceeds the limit, so the subtraction cannot wrap. With a limit of
    // 99999 and a file of 100000 bytes, the first chunk leaves 34463, and the second brings 34464
    // and is refused.
    if (got > limit - scratch.size()) return false;
    scratch.append(chunk, got);
  }
  if (!in.eof()) return false;  // stopped by a failed read, not by the end
  bytes = std::move(scratch);
  return true;
}

bool gReadToolFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
  std::string text;
  if (!gReadToolFile(path, text, limit)) return false;
  bytes.assign(text.begin(), text.end());
  return true;
}

bool gWriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // The bytes may still sit in the stream's buffer: only the close tells whether they landed.
  out.close();
  // A failed open, write or close leaves the stream in a failed state, so this one test covers the
  // three.
  if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool gWriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  return gWriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool gReadPngRgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> bytes;
  if (!gReadToolFile(path, bytes)) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  // The format must be set between the two calls: the header has given the size by now, and
  // PNG_IMAGE_SIZE and the decoding both follow the format.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = int(image.width);
  height = int(image.height);
  rgb = std::move(pixels);
  return true;
}

bool gWritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // Without a buffer this call only works out the size; the second call encodes into memory of
  // that size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return false;
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) return false;
  bytes.resize(size);
  return gWriteFileAtomically(path, bytes);
}
