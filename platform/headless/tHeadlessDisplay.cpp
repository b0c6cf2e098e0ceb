/*
 * Keeps an 8-bit picture in memory in place of a screen, and chooses which display the program
 * draws to. A frame size must be set before anything can be presented, since the size starts at
 * zero and each rectangle is cut to it. Between mBeginPresent and mEndPresent, each mPresent
 * copies palette indices into the frame and notes the cut rectangle. Ending the frame counts it
 * and publishes those rectangles. The pixels stay from one frame to the next, so a partial present
 * changes only its own area.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/tDisplayBackend.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "engine/core/tBmpWriter.h"

namespace {

tDisplayBackend* gInstalledDisplay = nullptr;

}  // namespace

tHeadlessDisplay& gHeadlessDisplay() {
  static tHeadlessDisplay sDisplay;
  return sDisplay;
}

// The installed pointer is borrowed, not owned: it must outlive its use here, and setting null
// brings the headless display back.
tDisplayBackend& gDisplayBackend() { return gInstalledDisplay != nullptr ? *gInstalledDisplay : gHeadlessDisplay(); }

void gSetDisplayBackend(tDisplayBackend* backend) { gInstalledDisplay = backend; }

tHeadlessDisplay::tHeadlessDisplay() { mReset(); }

void tHeadlessDisplay::mReset() {
  fPaletteUse = kPaletteUseNoStatic;
  fReservedEntries = 20;
  // A plain system palette: black everywhere but the last entry, white.
  for (tPaletteEntry& entry : fSystemPalette) entry = tPaletteEntry();
  fSystemPalette[255] = gPaletteEntry(255, 255, 255);
  for (tPaletteEntry& entry : fPalette) entry = tPaletteEntry();
  fWidth = fHeight = 0;
  fFrame.clear();
  fPresenting = false;
  fFrameCount = 0;
  fBlackFills = 0;
  fCurrentRects.clear();
  fLastRects.clear();
}

bool tHeadlessDisplay::mSetFrameSize(int32_t width, int32_t height) {
  // A refused size leaves the old frame as it was; an accepted one, even the same size, clears it
  // to index 0.
  if (width <= 0 || height <= 0) return false;
  fWidth = width;
  fHeight = height;
  fFrame.assign(size_t(width) * size_t(height), 0);
  return true;
}

void tHeadlessDisplay::mGetSystemPalette(tPaletteEntry out[kPaletteSize]) {
  std::copy(fSystemPalette, fSystemPalette + kPaletteSize, out);
}

bool tHeadlessDisplay::mSetPalette(const tPaletteEntry colours[kPaletteSize]) {
  if (colours == nullptr) return false;
  std::copy(colours, colours + kPaletteSize, fPalette);
  return true;
}

bool tHeadlessDisplay::mBeginPresent() {
  fPresenting = true;
  fCurrentRects.clear();
  return true;
}

bool tHeadlessDisplay::mPresent(const uint8_t* pixels, int32_t rowBytes, int32_t bufferWidth, int32_t bufferHeight,
                                int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, int32_t destX,
                                int32_t destY) {
  if (!fPresenting || pixels == nullptr || width <= 0 || height <= 0) return false;
  // Cut to the source buffer, then to the frame, moving both corners together.
  int32_t sx = sourceX, sy = sourceY, dx = destX, dy = destY, w = width, h = height;
  // Works on one axis: a is the source start, b the frame start. With a = -3, b = 2, size = 10 and
  // limits 20 and 8, low is 3, so a = 0, b = 5, size = 7, and the frame's edge then leaves 3.
  auto cut = [&](int32_t& a, int32_t& b, int32_t& size, int32_t aLimit, int32_t bLimit) {
    const int32_t lowA = a < 0 ? -a : 0;
    const int32_t lowB = b < 0 ? -b : 0;
    const int32_t low = std::max(lowA, lowB);
    a += low;
    b += low;
    size -= low;
    size = std::min({size, aLimit - a, bLimit - b});
  };
  cut(sx, dx, w, bufferWidth, fWidth);
  cut(sy, dy, h, bufferHeight, fHeight);
  if (w <= 0 || h <= 0) return false;
  // The row offset is computed signed, so rowBytes may be negative for a buffer stored bottom-up,
  // with pixels pointing at row 0.
  for (int32_t row = 0; row < h; ++row)
    std::memcpy(&fFrame[size_t(dy + row) * size_t(fWidth) + size_t(dx)], pixels + intptr_t(sy + row) * rowBytes + sx,
                size_t(w));
  fCurrentRects.push_back({dx, dy, w, h});
  return true;
}

void tHeadlessDisplay::mEndPresent() {
  if (!fPresenting) return;
  fPresenting = false;
  ++fFrameCount;
  // A frame that presented nothing still counts, and leaves this list empty.
  fLastRects = fCurrentRects;
}

uint8_t tHeadlessDisplay::mPixel(int32_t x, int32_t y) const {
  // Outside the frame the answer is 0, which a caller cannot tell from a pixel of index 0.
  if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) return 0;
  return fFrame[size_t(y) * size_t(fWidth) + size_t(x)];
}

std::vector<uint8_t> tHeadlessDisplay::mEncodeBMP() const {
  return gEncodeBmp8(fWidth, fHeight, fFrame.data(), fPalette);
}

bool tHeadlessDisplay::mDumpFrame(const std::string& path) const {
  const std::vector<uint8_t> bytes = mEncodeBMP();
  // Written beside the target and renamed at the end, so that a failed write does not leave a
  // half-made picture under the real name.
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered bytes, so a full disk may show up only here.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
