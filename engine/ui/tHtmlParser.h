// The help pages' HTML: one pass over a page's text that builds its laid-out page (tDrawHTML) for
// a target browser (tBrowser), and the entries that show a page in a browser.
//
// There is no document tree: body text goes straight into the page, and each recognised tag
// changes the style or line format, or adds a break, a list marker, a ruler, a picture, a link
// region or an anchor. The tag set is small and fixed; any other tag is skipped whole. The head
// may name the browser that shows the page ("<browser=\"group.object\">"), unless the caller named
// one. A page without "</head>", or without "<body>" after it, shows nothing.
//
// Nothing in a page can stop a parse or read past its end: every scan stops at the terminating 0,
// a closing quote is stepped over only when there is one, an entity that is unknown, longer than
// 18 units or cut off reads as a literal "&", a numeric entity outside 32 to 0xFFFF or naming a
// lone surrogate gives '?', and closing tags without an opening one change nothing. Problems with
// the target browser are reported through gDebugReport. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tString.h"
#include "engine/ui/tDrawHTML.h"

class tBrowser;

class tHtmlParserBase {
 public:
  tHtmlParserBase() = default;
  tHtmlParserBase(const tHtmlParserBase&) = delete;
  tHtmlParserBase& operator=(const tHtmlParserBase&) = delete;
  virtual ~tHtmlParserBase() = default;

  virtual void mPutChar(char16_t code) = 0;
  // The text up to its first 0 unit (or its end) is what is parsed.
  virtual void mSetSource(const tString& text);

 protected:
  char16_t mPeek(size_t ahead = 0) const { return fCursor + ahead < fSource.size() ? fSource[fCursor + ahead] : 0; }
  void mAdvance() {
    if (mPeek() != 0) ++fCursor;
  }

  std::u16string fSource;  // always ends with a 0 unit
  size_t fCursor = 0;
};

class tHtmlParser : public tHtmlParserBase {
 public:
  // Point sizes of the font size levels 1 to 7 (entry 0 is never chosen).
  static constexpr uint16_t kLevelSizes[8] = {8, 8, 9, 10, 12, 14, 20, 28};
  static constexpr uint32_t kBodyStyleWord = 0x0101010A;

  void mSetTarget(const tString& browserName, tBrowser* browser, const tDir& pageDirectory);
  // A page laid out again stays in the browser given: the browser its head names is not sought.
  void mKeepBrowser() { fHeadNamesBrowser = false; }
  // The laid-out page, handed to the caller.
  std::unique_ptr<tDrawHTML> mParse(const tString& text);
  void mPutChar(char16_t code) override;

  tBrowser* mGetBrowser() const { return fBrowser; }
  const tString& mGetBrowserName() const { return fBrowserName; }

 private:
  enum eState : uint32_t { kBetween = 0, kHead = 1, kBody = 2 };
  enum eFontKind : int32_t { kFontSize = 1, kFontFace = 2, kFontColour = 4 };
  struct tFontEntry {
    int32_t fKind;
    uint32_t fSaved;
  };

  void mEntity();
  void mTag();
  tString mTagName();
  void mSkipToTagEnd();
  void mSkipBlanks();
  bool mNextAttribute(tString& name);
  bool mEquals();
  tString mQuotedValue();
  tString mLetters();
  void mSkipAttributeValue();
  uint32_t mColourValue();
  uint32_t mColourFromText(const tString& text) const;
  uint8_t mAlignmentValue();

  void mBodyTag(const tString& name);
  void mEndHead();
  void mApply();
  void mPushAlignment(uint8_t alignment);
  void mPopAlignment();
  void mSetSizeLevel(uint32_t level, char16_t mode);
  void mPopFont();
  void mFont();
  // The quoted "href", "browser" and (when asked for) "name" of a link; other attributes skipped.
  void mLinkAttributes(tString& target, tString& browserName, tString* anchor);
  void mLink();
  void mEndLink();
  void mImage();
  void mStyleOn(uint16_t& depth, uint32_t flag);
  void mStyleOff(uint16_t& depth, uint32_t flag);
  void mUnderlineOn();
  void mUnderlineOff();

  bool fTextEnabled = false;
  uint32_t fState = kHead;
  std::unique_ptr<tDrawHTML> fPage;
  tString fBrowserName;
  bool fHeadNamesBrowser = true;
  tBrowser* fBrowser = nullptr;
  tDir fPageDirectory;
  tHTMLStyle fStyle;
  uint8_t fAlignment = 0;
  char16_t fLastChar = 0;
  std::vector<tFontEntry> fFontStack;
  std::vector<uint8_t> fAlignmentStack;
  std::vector<uint8_t> fLinkStack;  // 0 an open link, 1 an open name anchor
  uint16_t fBoldDepth = 0;
  uint16_t fItalicDepth = 0;
  uint16_t fUnderlineDepth = 0;
};

// The bytes of a page file as text: UTF-8 where it is well formed (a leading byte-order mark
// dropped), every other byte as the character of its value; the first 0 byte ends it.
tString gPageTextFromBytes(const uint8_t* bytes, size_t count);

// Parses the page for display in the browser it names (or `browser`); null, the page discarded,
// when there is none. A valid directory becomes the browser's page directory.
tBrowser* gShowPage(const tString& text, const tString& browserName, tBrowser* browser, const tDir& pageDirectory);
tBrowser* gShowPageBytes(const uint8_t* bytes, size_t count, const tString& browserName, tBrowser* browser,
                         const tDir& pageDirectory);
// The browser's kept page text parsed again for its bounds.
std::unique_ptr<tDrawHTML> gRelayoutPage(tBrowser& browser);
