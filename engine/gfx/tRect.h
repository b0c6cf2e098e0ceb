// tRect: the engine's screen rectangle.
//
// Four signed 16-bit edges; right and bottom are exclusive. Two rectangles overlap only when they
// share interior (touching edges do not count). Every drawing, dirty-rectangle and hit-test path
// of the display speaks in these.
#pragma once

#include <algorithm>
#include <cstdint>

// A 16-bit coordinate moved by any amount, wrapping as the edges do (the sum may not fit an int).
constexpr int16_t gMoved16(int16_t at, int32_t by) { return int16_t(uint32_t(at) + uint32_t(by)); }

struct tRect {
  int16_t fLeft = 0;
  int16_t fTop = 0;
  int16_t fRight = 0;
  int16_t fBottom = 0;

  constexpr tRect() = default;
  constexpr tRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
      : fLeft(int16_t(left)), fTop(int16_t(top)), fRight(int16_t(right)), fBottom(int16_t(bottom)) {}

  // The start value of a union: any real rectangle replaces it corner by corner.
  static constexpr tRect mEmptyMarker() { return tRect(32767, 32767, -32768, -32768); }

  constexpr int32_t mWidth() const { return int32_t(fRight) - fLeft; }
  constexpr int32_t mHeight() const { return int32_t(fBottom) - fTop; }
  constexpr bool mIsEmpty() const { return fLeft >= fRight || fTop >= fBottom; }
  constexpr bool mOverlaps(const tRect& b) const {
    return fLeft < b.fRight && fTop < b.fBottom && fRight > b.fLeft && fBottom > b.fTop;
  }
  constexpr bool mContains(int32_t x, int32_t y) const { return x >= fLeft && x < fRight && y >= fTop && y < fBottom; }
  // True when `inner` lies wholly inside this rectangle.
  constexpr bool mContainsRect(const tRect& inner) const {
    return inner.fLeft >= fLeft && inner.fTop >= fTop && inner.fRight <= fRight && inner.fBottom <= fBottom;
  }
  constexpr bool mEquals(const tRect& b) const {
    return fLeft == b.fLeft && fTop == b.fTop && fRight == b.fRight && fBottom == b.fBottom;
  }
  constexpr bool operator==(const tRect& b) const { return mEquals(b); }

  void mOffset(int32_t dx, int32_t dy) {
    fLeft = gMoved16(fLeft, dx);
    fRight = gMoved16(fRight, dx);
    fTop = gMoved16(fTop, dy);
    fBottom = gMoved16(fBottom, dy);
  }
  // Grows this rectangle to enclose `b`.
  void mUnion(const tRect& b) {
    fLeft = std::min(fLeft, b.fLeft);
    fTop = std::min(fTop, b.fTop);
    fRight = std::max(fRight, b.fRight);
    fBottom = std::max(fBottom, b.fBottom);
  }
  // The common part; empty (mIsEmpty) when the two do not overlap.
  constexpr tRect mIntersect(const tRect& b) const {
    return tRect(std::max(fLeft, b.fLeft), std::max(fTop, b.fTop), std::min(fRight, b.fRight),
                 std::min(fBottom, b.fBottom));
  }
};
