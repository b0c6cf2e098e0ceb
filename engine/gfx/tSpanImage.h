// tSpanImage: an 8-bit run-length engine image unpacked into rows of opaque spans.
//
// Decoding run-length codes costs a few cycles per run whatever the run's length, and a sprite
// of the board holds hundreds of runs; a frame of them spends its time in the decoder, not in
// moving pixels. A span is a stretch of opaque pixels between transparent ones, kept with its
// pixels side by side, so drawing one is a single copy. An object of the tree unpacks its sprite
// on its first draw and drops the copy when its sprite changes (tObjBase); what it draws is
// exactly what drawing the run-length image draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct tImageHeader;

class tSpanImage {
 public:
  // Unpacks an 8-bit run-length image; any other image gives an empty one (mIsEmpty). A row
  // whose codes end early or overrun the width is cut where the run-length drawing cuts it.
  explicit tSpanImage(const tImageHeader* image);

  bool mIsEmpty() const { return fHeight == 0; }
  int32_t mGetWidth() const { return fWidth; }
  int32_t mGetHeight() const { return fHeight; }
  int32_t mGetHotX() const { return fHotX; }
  int32_t mGetHotY() const { return fHotY; }
  size_t mSpanCount() const { return fSpans.size(); }

  // As gDrawImage (tEngineImage.h): the top-left pixel at (imageLeft, imageTop), the clip in
  // destination coordinates inside both the image's rectangle and the destination.
  void mDraw(int32_t imageLeft, int32_t imageTop, int32_t clipLeft, int32_t clipTop, int32_t clipRight,
             int32_t clipBottom, uint8_t* destination, int32_t rowBytes, int32_t destinationHeight,
             bool bottomUp) const;

 private:
  struct tSpan {
    uint16_t fX;       // first column in the image
    uint16_t fY;       // row in the image
    uint16_t fLength;  // pixels
    uint32_t fPixels;  // offset of its pixels in fPixels
  };

  int32_t fWidth = 0;
  int32_t fHeight = 0;
  int32_t fHotX = 0;
  int32_t fHotY = 0;
  std::vector<uint32_t> fRowFirst;  // the first span of each row, and one past the last row's
  // Row after row, left to right; drawing walks the rows of the clip as one list.
  std::vector<tSpan> fSpans;
  std::vector<uint8_t> fPixels;
};
