// The lines of a help page, top to bottom: paragraph gaps (tParagraphBreak), rulers
// (tRulerBreak) and lines of text and pictures (tTextLine) with their format (alignment, left and
// right indents) and an optional list marker (a bullet or an item number).
//
// A text line owns its segments. Its height is the tallest segment's (or style's), its baseline
// the largest ascent, its used width the sum of the segments' widths; it draws at a position (its
// top left), shifted by its indent and alignment. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/tRect.h"
#include "engine/ui/tHTMLSegment.h"

class tSurface;

struct tLineFormat {
  uint8_t fAlignment = 0;  // 0 left, 1 centre, 2 right
  uint8_t fLeftIndent = 0;
  uint8_t fRightIndent = 0;
};

class tHTMLLine {
 public:
  tHTMLLine() = default;
  tHTMLLine(const tHTMLLine&) = delete;
  tHTMLLine& operator=(const tHTMLLine&) = delete;
  virtual ~tHTMLLine() = default;

  virtual bool mIsText() const { return false; }
  virtual bool mIsBlockBreak() const { return true; }
  virtual void mSetMarker(int16_t marker) { (void)marker; }
  // Draws with the top left at (x, y) (unless clipped away) and moves y down by the height.
  virtual void mDraw(tSurface& surface, int32_t x, int32_t& y, const tRect* clip, const tRect* band) const = 0;
  // The link number under a point relative to the line's top left; 0 for none.
  virtual uint16_t mFindLink(int32_t x, int32_t y) const {
    (void)x;
    (void)y;
    return 0;
  }
  virtual bool mHasAnchor(const tString& name) const {
    (void)name;
    return false;
  }
  virtual void mSetFormat(const tLineFormat& format) { (void)format; }
  // A segment of that style and link begins here (carrying the anchor name, when given).
  virtual void mStartSegment(const tHTMLStyle& style, uint16_t link, const tString* anchor) {
    (void)style;
    (void)link;
    (void)anchor;
  }

  uint16_t fHeight = 0;
  uint16_t fWidth = 0;
};

class tParagraphBreak : public tHTMLLine {
 public:
  static constexpr uint16_t kGap = 12;
  tParagraphBreak() { fHeight = kGap; }
  void mDraw(tSurface& surface, int32_t x, int32_t& y, const tRect* clip, const tRect* band) const override;
};

class tRulerBreak : public tHTMLLine {
 public:
  explicit tRulerBreak(int32_t width);
  void mDraw(tSurface& surface, int32_t x, int32_t& y, const tRect* clip, const tRect* band) const override;

  uint16_t fPercentage = 100;
};

class tTextLine : public tHTMLLine {
 public:
  tTextLine(int32_t lineWidth, const tLineFormat& format);

  bool mIsText() const override { return true; }
  bool mIsBlockBreak() const override { return false; }
  void mSetMarker(int16_t marker) override { fMarker = marker; }
  void mDraw(tSurface& surface, int32_t x, int32_t& y, const tRect* clip, const tRect* band) const override;
  uint16_t mFindLink(int32_t x, int32_t y) const override;
  bool mHasAnchor(const tString& name) const override;
  void mSetFormat(const tLineFormat& format) override { fFormat = format; }
  void mStartSegment(const tHTMLStyle& style, uint16_t link, const tString* anchor) override;

  // The line width less both indents; negative when the indents take more than the line.
  int32_t mAvailableWidth() const { return int32_t(fLineWidth) - fFormat.fLeftIndent - fFormat.fRightIndent; }
  // Recomputes the height, baseline and used width from the segments.
  void mMeasure();
  void mAppend(std::unique_ptr<tHTMLSegment> segment);
  std::unique_ptr<tHTMLSegment> mTakeLast();
  // The last text segment, appending one of the style and link when the last segment is not text.
  tTextSegment& mLastText(const tHTMLStyle& style, uint16_t link);
  // Raises the height and baseline to those of the style's font.
  void mRaiseTo(const tHTMLStyle& style);

  const std::vector<std::unique_ptr<tHTMLSegment>>& mSegments() const { return fSegments; }
  const tLineFormat& mGetFormat() const { return fFormat; }
  uint16_t mGetLineWidth() const { return fLineWidth; }
  uint16_t mGetBaseline() const { return fBaseline; }
  int16_t mGetMarker() const { return fMarker; }
  bool mIsEmpty() const { return fWidth == 0; }

 private:
  int32_t mAlignmentOffset() const;

  std::vector<std::unique_ptr<tHTMLSegment>> fSegments;
  uint16_t fBaseline = 0;
  uint16_t fLineWidth = 0;
  tLineFormat fFormat;
  tHTMLStyle fStyle;  // the first style given: the marker's
  bool fHasStyle = false;
  int16_t fMarker = 0;
};
