// tDrawHTML: one help page laid out for one width: its lines top to bottom, its link records and
// the style and line format of the text being added.
//
// The parser (tHtmlParser.h) builds it in the order of the text: characters, style and format
// changes, breaks, lists, block quotes, rulers, pictures, anchors and link regions. Text wraps as
// it arrives: when a character does not fit, the line's last word moves to a new line (a word
// wider than the whole line stays and the character starts the next one); nothing re-flows later,
// a page for another width is parsed again. The browser (tBrowser.h) draws it, asks for its height,
// the link under a point and the place of an anchor. Links are numbered from 1 in the order they
// begin. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/tRect.h"
#include "engine/ui/tHTMLLine.h"

class tSurface;

struct tLinkRecord {
  enum eKind : uint8_t { kLink = 0, kAnnotation = 1 };
  tString fTarget;       // the "href"
  tString fBrowserName;  // the "browser"
  uint8_t fKind = kLink;
};

class tDrawHTML {
 public:
  static constexpr int32_t kListIndent = 50;
  static constexpr int32_t kQuoteIndent = 20;

  tDrawHTML();
  tDrawHTML(const tDrawHTML&) = delete;
  tDrawHTML& operator=(const tDrawHTML&) = delete;
  virtual ~tDrawHTML();

  // Building.
  void mAddChar(char16_t c);
  void mApplyStyle(const tHTMLStyle& style);
  void mApplyLineFormat(uint8_t alignment, bool now);
  void mLineBreak(bool forced);
  void mParagraphBreak();
  bool mNeedsBreak() const;
  void mNewLine();
  void mBeginLink(const tString& target, const tString& browserName, uint8_t kind);
  void mEndLink();
  void mAddAnchor(const tString& name);
  void mAddImage(const tString& source, uint8_t alignment, const tDir& pageDirectory);
  void mBlockQuote();
  void mEndBlockQuote();
  void mOrderedList();
  void mBulletList();
  void mEndOrderedList();
  void mEndBulletList();
  void mListItem();
  void mRuler();
  // The area becomes 0, 0, width, height (negative sizes as 0).
  void mSetArea(const tRect& rect);

  // Queries and drawing.
  int32_t mGetHeight() const;
  // The link under a point of the page (0, 0 is its top left); null for none.
  const tLinkRecord* mFindLinkAt(int32_t x, int32_t y) const;
  // The top of the first line holding the anchor, or -1.
  int32_t mGetAnchorY(const tString& name) const;
  // Every line, with the page's top left at (x, y).
  void mDraw(tSurface& surface, int32_t x, int32_t y, const tRect* clip, const tRect* band) const;

  const std::vector<std::unique_ptr<tHTMLLine>>& mLines() const { return fLines; }
  const std::vector<tLinkRecord>& mLinks() const { return fLinks; }
  const tRect& mGetArea() const { return fArea; }
  const tHTMLStyle& mGetStyle() const { return fStyle; }
  const tLineFormat& mGetLineFormat() const { return fFormat; }

  uint32_t fLinkColour;
  uint32_t fTextColour;
  uint32_t fBackgroundColour = 0;

 private:
  tTextLine& mLastLine();  // the last line, a new one when it is not a text line
  void mWrap(tTextLine& line);
  void mIndent(int32_t delta);
  void mGiveFormat();
  int32_t mWidth() const { return std::max(0, fArea.mWidth()); }

  std::vector<std::unique_ptr<tHTMLLine>> fLines;
  tRect fArea{0, 0, 250, 100};
  std::vector<tLinkRecord> fLinks;
  uint16_t fCurrentLink = 0;
  tLineFormat fFormat;
  tHTMLStyle fStyle;
  int16_t fListKind = 0;  // 0 none, 1 ordered, 2 bullets
  int16_t fListCounter = 0;
};
