// framecmp EXPECTED ACTUAL [TOLERANCE [X Y]]: exit 0 when the two pictures (BMP, or PNG by the
// name) have the same size and no colour channel differs by more than TOLERANCE (0 unless given);
// otherwise says where they differ and writes ACTUAL.diff.bmp, the differing pixels in white on
// black, and ACTUAL.png, the actual picture ready to be copied over a PNG golden (also when
// EXPECTED cannot be read), beside ACTUAL. With X and Y, EXPECTED is compared with the part of ACTUAL of its size at
// (X, Y), such as a window's client area below its menu bar.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/framecmp/tBmpPicture.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 6 || argc == 5) {
    std::fprintf(stderr, "usage: framecmp EXPECTED ACTUAL [TOLERANCE [X Y]]\n");
    return 2;
  }
  const int32_t tolerance = argc >= 4 ? std::atoi(argv[3]) : 0;
  tBmpPicture expected, actual;
  std::string error;
  if (!gReadPicture(argv[2], actual, error)) {
    std::fprintf(stderr, "framecmp: %s\n", error.c_str());
    return 2;
  }
  if (!gReadPicture(argv[1], expected, error)) {
    gWritePng24(std::string(argv[2]) + ".png", actual);  // the start of a new golden
    std::fprintf(stderr, "framecmp: %s\n", error.c_str());
    return 2;
  }
  if (argc == 6) {
    const int32_t x = std::atoi(argv[4]), y = std::atoi(argv[5]);
    if (x < 0 || y < 0 || x + expected.fWidth > actual.fWidth || y + expected.fHeight > actual.fHeight) {
      std::fprintf(stderr, "framecmp: %dx%d at (%d, %d) is not inside the %dx%d actual picture\n", expected.fWidth,
                   expected.fHeight, x, y, actual.fWidth, actual.fHeight);
      return 1;
    }
    tBmpPicture part;
    part.fWidth = expected.fWidth;
    part.fHeight = expected.fHeight;
    for (int32_t row = 0; row < part.fHeight; ++row) {
      const auto from = actual.fRgb.begin() + std::ptrdiff_t((size_t(y + row) * size_t(actual.fWidth) + size_t(x)) * 3);
      part.fRgb.insert(part.fRgb.end(), from, from + std::ptrdiff_t(size_t(part.fWidth) * 3));
    }
    actual = std::move(part);
  }
  const tPictureDifference difference = gComparePictures(expected, actual, tolerance);
  if (difference.fPixels < 0) {
    gWritePng24(std::string(argv[2]) + ".png", actual);
    std::fprintf(stderr, "framecmp: sizes differ: %dx%d expected, %dx%d actual\n", expected.fWidth, expected.fHeight,
                 actual.fWidth, actual.fHeight);
    return 1;
  }
  if (difference.fPixels == 0) {
    std::printf("framecmp: %dx%d pictures match\n", actual.fWidth, actual.fHeight);
    return 0;
  }
  tBmpPicture map = expected;
  for (int32_t y = 0; y < map.fHeight; ++y)
    for (int32_t x = 0; x < map.fWidth; ++x) {
      const size_t at = (size_t(y) * size_t(map.fWidth) + size_t(x)) * 3;
      bool same = true;
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(expected.fRgb[at + size_t(c)]) - int(actual.fRgb[at + size_t(c)])) > tolerance) same = false;
      for (int c = 0; c < 3; ++c) map.fRgb[at + size_t(c)] = same ? 0 : 255;
    }
  gWriteBmp24(std::string(argv[2]) + ".diff.bmp", map);
  gWritePng24(std::string(argv[2]) + ".png", actual);
  const size_t first = (size_t(difference.fFirstY) * size_t(expected.fWidth) + size_t(difference.fFirstX)) * 3;
  std::fprintf(stderr, "framecmp: %lld pixels differ; the first at (%d, %d): expected %d,%d,%d, actual %d,%d,%d\n",
               static_cast<long long>(difference.fPixels), difference.fFirstX, difference.fFirstY, expected.fRgb[first],
               expected.fRgb[first + 1], expected.fRgb[first + 2], actual.fRgb[first], actual.fRgb[first + 1],
               actual.fRgb[first + 2]);
  return 1;
}
