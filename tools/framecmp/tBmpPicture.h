// A BMP picture read into red, green and blue bytes: 8-bit with a colour table, 24-bit and
// 32-bit uncompressed, bottom-up or top-down, with any of the usual info headers; or a PNG
// picture (the golden pictures are kept as PNG).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tBmpPicture {
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  std::vector<uint8_t> fRgb;  // top-down rows, 3 bytes a pixel
};

// False, with the reason, for a file that is not such a picture.
bool gDecodeBmp(const std::vector<uint8_t>& bytes, tBmpPicture& out, std::string& error);
bool gReadBmp(const std::string& path, tBmpPicture& out, std::string& error);
bool gWriteBmp24(const std::string& path, const tBmpPicture& picture);
bool gReadPng(const std::string& path, tBmpPicture& out, std::string& error);
bool gWritePng24(const std::string& path, const tBmpPicture& picture);
// A PNG by its name's extension (".png", any case), else a BMP.
bool gReadPicture(const std::string& path, tBmpPicture& out, std::string& error);

struct tPictureDifference {
  int64_t fPixels = 0;  // pixels differing by more than the tolerance in any channel
  int32_t fFirstX = -1, fFirstY = -1;
};
tPictureDifference gComparePictures(const tBmpPicture& a, const tBmpPicture& b, int32_t tolerance);
