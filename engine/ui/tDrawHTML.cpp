/*
 * Builds a page as a list of lines and answers questions about it by walking that list and adding
 * up heights. The running style, line format and link number are state shared by the building
 * calls: each new line and segment copies them, so a change affects what is added afterwards
 * unless it is also given to the last line. Text goes to the last text line, and mWrap splits that
 * line when a character does not fit. The area must be set before content is added, because a line
 * takes its width when it is made.
 */
#include "engine/ui/tDrawHTML.h"

#include <algorithm>

#include "engine/text/tTextStyle.h"

namespace {

// 15-bit colours as the nearest palette index, kept as palette-index colour words.
uint32_t gNearest(uint32_t rgb15) { return tTextStyle::kPaletteIndexBit | gColorToPaletteIndex(0x80000000u | rgb15); }

constexpr uint32_t kFallbackFont = 0x0001010A;  // 10 point, face 1, plain

}  // namespace

tDrawHTML::tDrawHTML() : fLinkColour(gNearest(0x1F)), fTextColour(gNearest(0)) {}

tDrawHTML::~tDrawHTML() = default;

tTextLine& tDrawHTML::mLastLine() {
  // The cast below relies on this: a paragraph break or ruler at the end gets a text line after
  // it. The reference stays good while fLines grows, as the vector holds pointers.
  if (fLines.empty() || !fLines.back()->mIsText()) mNewLine();
  return static_cast<tTextLine&>(*fLines.back());
}

void tDrawHTML::mNewLine() {
  auto line = std::make_unique<tTextLine>(mWidth(), fFormat);
  line->mAppend(std::make_unique<tTextSegment>(fStyle, fCurrentLink));
  line->mStartSegment(fStyle, fCurrentLink, nullptr);
  fLines.push_back(std::move(line));
}

void tDrawHTML::mAddChar(char16_t c) {
  // Codes up to 30, tab and line feed among them, add nothing to the page.
  if (c <= 30) return;
  tTextLine* line = &mLastLine();
  const uint16_t width = gHTMLCharWidth(fStyle.fStyleWord, c);
  // A character that does not fit on an empty line goes on it all the same.
  if (line->fWidth > 0 && int32_t(line->fWidth) + width > line->mAvailableWidth()) {
    mWrap(*line);
    // mWrap has put a new line at the end, so the old pointer no longer names the last one.
    line = &mLastLine();
  }
  line->mLastText(fStyle, fCurrentLink).mAppend(c, width);
  // fWidth has 16 bits; the sum stops at 65535 instead of starting again from 0.
  line->fWidth = uint16_t(std::min(int32_t(line->fWidth) + width, 0xFFFF));
}

// Walks back from the end of the line to its last blank, across segments, so a word in several
// styles moves whole. With "the big" followed by "ger" in another style, "the" stays while "big"
// and "ger" go to the next line.
void tDrawHTML::mWrap(tTextLine& line) {
  auto next = std::make_unique<tTextLine>(line.mGetLineWidth(), line.mGetFormat());
  std::vector<std::unique_ptr<tHTMLSegment>> moved;  // last segment first
  bool broken = false;                               // at a blank, or after a picture
  while (!line.mSegments().empty()) {
    tHTMLSegment& last = *line.mSegments().back();
    if (!last.mIsText()) {
      // A picture stays where it is; the text after it moves on even without a blank.
      broken = true;
      break;
    }
    auto& text = static_cast<tTextSegment&>(last);
    const tString& units = text.mGetText();
    int32_t blank = -1;
    for (int32_t i = units.mGetLength() - 1; i >= 0 && blank < 0; --i)
      if (units[i] == u' ') blank = i;
    if (blank >= 0) {
      auto tail = std::make_unique<tTextSegment>(text.mGetStyle(), text.fLink);
      tail->mSetText(units.mSubStringFrom(blank + 1));
      text.mTruncate(blank);  // the blank itself goes
      moved.push_back(std::move(tail));
      broken = true;
      break;
    }
    moved.push_back(line.mTakeLast());
  }
  // Segments were collected from the end backwards, so reading them in reverse restores their
  // order.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    // A line that is one word from its start keeps it; the character starts the next line.
    if (broken)
      next->mAppend(std::move(*it));
    else
      line.mAppend(std::move(*it));
  }
  // Both lines changed their contents, and mAddChar tests the next character against fWidth.
  line.mMeasure();
  next->mMeasure();
  fLines.push_back(std::move(next));
}

void tDrawHTML::mApplyStyle(const tHTMLStyle& style) {
  if (style == fStyle) return;
  tHTMLStyle applied = style;
  // A font without a W is replaced by the fallback while the top byte is kept: 0x0203180A becomes
  // 0x0201010A.
  if (!gHTMLFontMetrics(applied.fStyleWord).fHasW)
    applied.fStyleWord = (applied.fStyleWord & 0xFF000000u) | kFallbackFont;
  // The fallback may be the style already in use, in which case no new segment is needed.
  if (applied == fStyle) return;
  fStyle = applied;
  mLastLine().mStartSegment(fStyle, fCurrentLink, nullptr);
}

void tDrawHTML::mApplyLineFormat(uint8_t alignment, bool now) {
  fFormat.fAlignment = alignment;
  tTextLine& last = mLastLine();
  // A line that already holds something keeps its alignment unless now is set; the new one then
  // starts with the next line.
  if (now || last.mIsEmpty()) last.mSetFormat(fFormat);
}

void tDrawHTML::mLineBreak(bool forced) {
  if (forced || mNeedsBreak()) mNewLine();
}

void tDrawHTML::mParagraphBreak() {
  if (!mNeedsBreak()) return;
  fLines.push_back(std::make_unique<tParagraphBreak>());
  mNewLine();
}

// Keeps breaks from piling up. An empty text line asks for another break if a line that is no
// block break stands before it, so a second paragraph break straight after the first adds nothing.
bool tDrawHTML::mNeedsBreak() const {
  if (fLines.empty()) return false;
  const tHTMLLine& last = *fLines.back();
  if (!last.mIsText()) return false;
  if (last.fWidth != 0) return true;
  return fLines.size() > 1 && !fLines[fLines.size() - 2]->mIsBlockBreak();
}

void tDrawHTML::mBeginLink(const tString& target, const tString& browserName, uint8_t kind) {
  if (fLinks.size() < 0xFFFF) {
    fLinks.push_back(tLinkRecord{target, browserName, kind});
    // The number is the index plus one, leaving 0 for no link. Past 65535 links the text is added
    // without one.
    fCurrentLink = uint16_t(fLinks.size());
  } else {
    fCurrentLink = 0;
  }
  mLastLine().mStartSegment(fStyle, fCurrentLink, nullptr);
}

void tDrawHTML::mEndLink() {
  fCurrentLink = 0;
  mLastLine().mStartSegment(fStyle, fCurrentLink, nullptr);
}

void tDrawHTML::mAddAnchor(const tString& name) { mLastLine().mStartSegment(fStyle, fCurrentLink, &name); }

void tDrawHTML::mAddImage(const tString& source, uint8_t alignment, const tDir& pageDirectory) {
  std::unique_ptr<tImageSegment> image(tImageSegment::mCreate(source, alignment, pageDirectory));
  if (!image) return;
  image->mSetStyle(fStyle, fCurrentLink);
  tTextLine* line = &mLastLine();
  if (int32_t(image->fWidth) + line->fWidth > line->mAvailableWidth()) {
    // The picture moves down alone, without the word before it, and the new line repeats the old
    // line's format.
    fLines.push_back(std::make_unique<tTextLine>(line->mGetLineWidth(), line->mGetFormat()));
    line = &mLastLine();
  }
  line->mAppend(std::move(image));
  line->mMeasure();
}

// Kept modulo 256, so an opposite call brings back the earlier indent even after passing 255.
void tDrawHTML::mIndent(int32_t delta) { fFormat.fLeftIndent = uint8_t(fFormat.fLeftIndent + delta); }

void tDrawHTML::mGiveFormat() { mLastLine().mSetFormat(fFormat); }

void tDrawHTML::mBlockQuote() {
  // The break comes first so that text already there keeps its indent. The line it leaves at the
  // end was made with the old format, hence mGiveFormat after the change.
  mParagraphBreak();
  mIndent(kQuoteIndent);
  mGiveFormat();
}

void tDrawHTML::mEndBlockQuote() {
  mParagraphBreak();
  mIndent(-kQuoteIndent);
  mGiveFormat();
}

void tDrawHTML::mOrderedList() {
  mParagraphBreak();
  mIndent(kListIndent);
  fListKind = 1;
  fListCounter = 1;
  mGiveFormat();
}

void tDrawHTML::mBulletList() {
  mParagraphBreak();
  mIndent(kListIndent);
  fListKind = 2;
  // A negative counter is handed to each item as it is, since mListItem counts up positive numbers
  // alone.
  fListCounter = -1;
  mGiveFormat();
}

void tDrawHTML::mEndOrderedList() {
  mParagraphBreak();
  mIndent(-kListIndent);
  fListKind = 0;
  fListCounter = 0;
  mGiveFormat();
}

void tDrawHTML::mEndBulletList() { mEndOrderedList(); }

void tDrawHTML::mListItem() {
  mNewLine();
  fLines.back()->mSetMarker(fListCounter);
  if (fListCounter > 0 && fListCounter < 0x7FFF) ++fListCounter;
}

void tDrawHTML::mRuler() {
  fLines.push_back(std::make_unique<tRulerBreak>(mWidth()));
  mNewLine();
}

void tDrawHTML::mSetArea(const tRect& rect) {
  fArea = tRect(0, 0, std::max(0, rect.mWidth()), std::max(0, rect.mHeight()));
}

int32_t tDrawHTML::mGetHeight() const {
  int32_t height = 0;
  for (const auto& line : fLines) height += line->fHeight;
  return height;
}

const tLinkRecord* tDrawHTML::mFindLinkAt(int32_t x, int32_t y) const {
  if (y < fArea.fTop || x < fArea.fLeft || x > fArea.fRight) return nullptr;
  int32_t top = fArea.fTop;
  for (const auto& line : fLines) {
    const int32_t bottom = top + line->fHeight;
    // A point on the border of two lines belongs to the upper one: with heights of 20, y 20 is
    // still the first line. Points below the last line find nothing.
    if (bottom >= y) {
      const uint16_t link = line->mFindLink(x - fArea.fLeft, y - top);
      return link >= 1 && link <= fLinks.size() ? &fLinks[link - 1] : nullptr;
    }
    top = bottom;
  }
  return nullptr;
}

int32_t tDrawHTML::mGetAnchorY(const tString& name) const {
  int32_t top = 0;
  for (const auto& line : fLines) {
    if (line->mHasAnchor(name)) return top;
    top += line->fHeight;
  }
  return -1;
}

void tDrawHTML::mDraw(tSurface& surface, int32_t x, int32_t y, const tRect* clip, const tRect* band) const {
  for (const auto& line : fLines) line->mDraw(surface, x, y, clip, band);
}
