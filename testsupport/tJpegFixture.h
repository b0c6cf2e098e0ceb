// JPEG streams for tests, made with the library itself: width x height pixels of `components`
// (1 grey, 3 RGB) bytes each, at quality 95; the palette they are decoded onto; the cast's masked
// JPEG sprite blobs.
#pragma once

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "engine/core/tByteOrder.h"

inline std::vector<uint8_t> gWriteJpeg(uint32_t width, uint32_t height, int components,
                                       const std::vector<uint8_t>& pixels) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < height) {
    JSAMPROW row = const_cast<JSAMPROW>(&pixels[info.next_scanline * width * static_cast<uint32_t>(components)]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// A masked JPEG sprite blob (encoding 4): the header for width x height, the packed mask, the stream.
inline std::vector<uint8_t> gJpegSpriteBlob(uint16_t width, uint16_t height, const std::vector<uint8_t>& packedMask,
                                            const std::vector<uint8_t>& jpeg) {
  std::vector<uint8_t> blob(20, 0);
  gWriteLE16(&blob[0], width);
  gWriteLE16(&blob[2], height);
  blob[10] = 8;
  blob[14] = 4;
  for (const uint8_t byte : packedMask) blob.push_back(byte);
  for (const uint8_t byte : jpeg) blob.push_back(byte);
  return blob;
}
