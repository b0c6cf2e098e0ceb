/*
 * Draws the vertical pieces of a formatted text: paragraph gaps, rulers and lines made of
 * segments. Each mDraw moves y down by the piece's own height, even when a line is hidden, so a
 * caller can draw the pieces one after another. A tTextLine is built by mStartSegment, mLastText,
 * mAppend and mTakeLast, and mMeasure then works out its size from the segments. mDraw and
 * mFindLink start from the same indent and alignment offset, so links are found where they are
 * drawn.
 */
#include "engine/ui/tHTMLLine.h"

#include <algorithm>

#include "engine/gfx/tSurface.h"
#include "engine/text/tSurfaceText.h"

namespace {

// Clipped away: outside the clip vertically, or not wholly inside the band.
bool gLineHidden(int32_t top, int32_t height, const tRect* clip, const tRect* band) {
  // Without a clip the band is not looked at either. With clip and band both 0 to 100, a line from
  // 95 to 107 is hidden whole and not cut.
  if (clip == nullptr) return false;
  const int32_t bottom = top + height;
  if (top > clip->fBottom || bottom < clip->fTop) return true;
  return band != nullptr && (top < band->fTop || bottom > band->fBottom);
}

}  // namespace

void tParagraphBreak::mDraw(tSurface&, int32_t, int32_t& y, const tRect*, const tRect*) const { y += fHeight; }

tRulerBreak::tRulerBreak(int32_t width) {
  fHeight = 12;
  fWidth = uint16_t(std::clamp(width, 0, 0xFFFF));
}

void tRulerBreak::mDraw(tSurface& surface, int32_t x, int32_t& y, const tRect* clip, const tRect*) const {
  // The last pixel is x + fWidth - 1: from 10 with width 5 the line ends at 14.
  if (fWidth > 0) surface.mDrawLine(0, x, y, x + fWidth - 1, y, 1, clip);
  y += fHeight;
}

tTextLine::tTextLine(int32_t lineWidth, const tLineFormat& format)
    : fLineWidth(uint16_t(std::clamp(lineWidth, 0, 0x7FFF))), fFormat(format) {}

// Counts the segments alone, so heights raised earlier by mRaiseTo are replaced, and a line
// without segments becomes 0 high. The sum is kept in 32 bits and capped to fit fWidth.
void tTextLine::mMeasure() {
  int32_t height = 0, baseline = 0, width = 0;
  for (const auto& segment : fSegments) {
    height = std::max<int32_t>(height, segment->fHeight);
    baseline = std::max<int32_t>(baseline, segment->fAscent);
    width += segment->fWidth;
  }
  fHeight = uint16_t(height);
  fBaseline = uint16_t(baseline);
  fWidth = uint16_t(std::min(width, 0xFFFF));
}

void tTextLine::mAppend(std::unique_ptr<tHTMLSegment> segment) { fSegments.push_back(std::move(segment)); }

// Height, baseline and width stay as they were, as in mAppend; mMeasure has to run before they are
// used again.
std::unique_ptr<tHTMLSegment> tTextLine::mTakeLast() {
  if (fSegments.empty()) return nullptr;
  std::unique_ptr<tHTMLSegment> last = std::move(fSegments.back());
  fSegments.pop_back();
  return last;
}

// Style and link matter only when a new segment is made; an existing text segment keeps its own.
tTextSegment& tTextLine::mLastText(const tHTMLStyle& style, uint16_t link) {
  if (fSegments.empty() || !fSegments.back()->mIsText()) {
    fSegments.push_back(std::make_unique<tTextSegment>(style, link));
    fHeight = std::max(fHeight, fSegments.back()->fHeight);
    fBaseline = std::max(fBaseline, fSegments.back()->fAscent);
  }
  return static_cast<tTextSegment&>(*fSegments.back());
}

void tTextLine::mRaiseTo(const tHTMLStyle& style) {
  const tHTMLFontMetrics metrics = gHTMLFontMetrics(style.fStyleWord);
  fHeight = std::max(fHeight, metrics.fHeight);
  fBaseline = std::max(fBaseline, metrics.fAscent);
  // The first style stays, and mDraw uses it for the line's marker.
  if (!fHasStyle) {
    fStyle = style;
    fHasStyle = true;
  }
}

void tTextLine::mStartSegment(const tHTMLStyle& style, uint16_t link, const tString* anchor) {
  mRaiseTo(style);
  // A last segment with no width is restyled and not left behind empty.
  if (fSegments.empty() || fSegments.back()->fWidth > 0)
    fSegments.push_back(std::make_unique<tTextSegment>(style, link));
  fSegments.back()->mSetStyle(style, link);
  if (anchor == nullptr) return;
  // Each anchor keeps a segment of its own, so that two at one place both stay findable.
  if (!fSegments.back()->fAnchor.mIsEmpty()) fSegments.push_back(std::make_unique<tTextSegment>(style, link));
  fSegments.back()->fAnchor = *anchor;
}

// With 100 available and a width of 60, alignment 1 shifts by 20 and alignment 2 by 40.
int32_t tTextLine::mAlignmentOffset() const {
  const int32_t spare = mAvailableWidth() - fWidth;
  if (fFormat.fAlignment == 1) return spare / 2;
  if (fFormat.fAlignment == 2) return spare;
  return 0;
}

void tTextLine::mDraw(tSurface& surface, int32_t x, int32_t& y, const tRect* clip, const tRect* band) const {
  const int32_t top = y;
  y += fHeight;
  if (gLineHidden(top, fHeight, clip, band)) return;
  int32_t pen = x + fFormat.fLeftIndent;
  const int32_t baseline = top + fBaseline;
  if (fMarker != 0) {
    const uint8_t colour = gHTMLColourIndex(fStyle.fColour);
    if (fMarker < 0) {
      // With the baseline at 30 and fBaseline 12 the middle is 26, so the square runs from 24 to
      // 28.
      const int32_t middle = baseline - fBaseline / 3;
      const tRect square(pen - 12, middle - 2, pen - 8, middle + 2);
      surface.mFillRectClipped(colour, &square, clip, false, 0, 0);
    } else {
      tString number;
      number.mAppendNumber(fMarker, 0);
      number.mAppendChar(u'.');
      gDrawTextClipped(&surface, pen - 25, top, colour, fStyle.fStyleWord & 0x00FFFFFF, number, clip);
    }
  }
  // Added only after the marker, which therefore keeps its place left of the indent when the text
  // is centred or moved right.
  pen += mAlignmentOffset();
  for (const auto& segment : fSegments) {
    segment->mDraw(surface, pen, baseline, clip);
    pen += segment->fWidth;
  }
}

// x and y count from the line's own left and top. Both side edges belong to a segment, so on a
// shared edge the earlier link wins.
uint16_t tTextLine::mFindLink(int32_t x, int32_t y) const {
  int32_t left = fFormat.fLeftIndent + mAlignmentOffset();
  for (const auto& segment : fSegments) {
    if (x >= left && x <= left + segment->fWidth && y >= fBaseline - segment->fAscent && segment->fLink != 0)
      return segment->fLink;
    left += segment->fWidth;
  }
  return 0;
}

bool tTextLine::mHasAnchor(const tString& name) const {
  for (const auto& segment : fSegments)
    if (segment->fAnchor == name) return true;
  return false;
}
