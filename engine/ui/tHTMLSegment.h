// The pieces a help page's text line is made of: runs of text in one style (tTextSegment) and
// pictures (tImageSegment), with the style record the parser hands to the page (tHTMLStyle).
//
// A segment knows its width, height and ascent (top to baseline), the link it belongs to (0 for
// none, else the page's link number) and an optional anchor name. It draws itself at a pen x on
// a baseline. Text is measured and drawn with the engine's bitmap fonts; a picture is a cast
// sprite ("*.spr": the sprite of the cast asset of its base name) or a JPEG file of the help
// folder or the help archive ("*.jpg", "*.jpeg"). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tString.h"
#include "engine/gfx/tRect.h"

class tSurface;
struct tImageHeader;

// Style word: bits 0-7 point size, 8-15 face, 16-23 style flags (1 plain, 2 italic, 4 bold),
// bit 31 underline. Colours: 0 none, else 0x40000000 | palette index.
struct tHTMLStyle {
  static constexpr uint32_t kUnderline = 0x80000000u;
  static constexpr uint32_t kPlain = 0x10000, kItalic = 0x20000, kBold = 0x40000;

  uint32_t fStyleWord = 0x00010109;
  uint32_t fColour = 0;
  uint32_t fBackground = 0;
  bool operator==(const tHTMLStyle&) const = default;
};

// The font of a style word: its line height (the metric of 'W') and ascent (the baseline of 'y').
struct tHTMLFontMetrics {
  uint16_t fHeight = 0;
  uint16_t fAscent = 0;
  bool fHasW = false;
};
tHTMLFontMetrics gHTMLFontMetrics(uint32_t styleWord);
uint16_t gHTMLCharWidth(uint32_t styleWord, char16_t c);
// The palette index a colour word draws with.
uint8_t gHTMLColourIndex(uint32_t colour);

class tHTMLSegment {
 public:
  tHTMLSegment() = default;
  tHTMLSegment(const tHTMLSegment&) = delete;
  tHTMLSegment& operator=(const tHTMLSegment&) = delete;
  virtual ~tHTMLSegment() = default;

  virtual void mSetStyle(const tHTMLStyle& style, uint16_t link) {
    (void)style;
    fLink = link;
  }
  // Draws with the left end at x on the baseline.
  virtual void mDraw(tSurface& surface, int32_t x, int32_t baseline, const tRect* clip) const = 0;
  virtual bool mIsText() const { return false; }

  uint16_t fLink = 0;
  tString fAnchor;
  uint16_t fWidth = 0;
  uint16_t fHeight = 0;
  uint16_t fAscent = 0;
};

class tTextSegment : public tHTMLSegment {
 public:
  tTextSegment(const tHTMLStyle& style, uint16_t link) { mSetStyle(style, link); }

  // Stores the style and measures its font; the text's width stays.
  void mSetStyle(const tHTMLStyle& style, uint16_t link) override;
  void mDraw(tSurface& surface, int32_t x, int32_t baseline, const tRect* clip) const override;
  bool mIsText() const override { return true; }

  void mAppend(char16_t c, uint16_t width);
  // The text from `start` on; the width follows.
  void mTruncate(int32_t start);
  void mSetText(const tString& text);

  const tHTMLStyle& mGetStyle() const { return fStyle; }
  const tString& mGetText() const { return fText; }

 private:
  tHTMLStyle fStyle;
  tString fText;
};

class tImageSegment : public tHTMLSegment {
 public:
  enum eKind : uint8_t { kNone = 0, kSprite = 1, kJpeg = 2 };
  enum eAlign : uint8_t { kMiddle = 0, kTop = 1, kBottom = 2 };

  // Null when the source's extension names no kind of picture. A picture that cannot be found or
  // read gives a segment of size 0, reported.
  static tImageSegment* mCreate(const tString& source, uint8_t alignment, const tDir& pageDirectory);
  ~tImageSegment() override;

  void mDraw(tSurface& surface, int32_t x, int32_t baseline, const tRect* clip) const override;

  uint8_t mGetKind() const { return fKind; }
  bool mHasImage() const { return fImage != nullptr; }

 private:
  tImageSegment(const tString& source, uint8_t kind, uint8_t alignment);
  void mLoadSprite();
  void mLoadJpeg(const tDir& pageDirectory);
  void mTakeSize();

  tString fSource;
  uint8_t fKind = kNone;
  uint8_t fAlignment = kBottom;
  uint32_t fSpriteId = 0;
  const tImageHeader* fImage = nullptr;
  std::vector<uint8_t> fDecoded;  // the JPEG's engine image
};
