/*
 * Turns the text of a help page into a tDrawHTML and hands it to a browser. One pass over a
 * zero-terminated copy sends each character to mTag, mEntity or mPutChar, and the tag handlers
 * change the current style, alignment and links and pass them on to the page. The state moves from
 * head to between at </head>, where the browser is settled, and to body at <body>, where text
 * starts to count; tags that come in the wrong state are skipped. Closing tags undo opening ones
 * through stacks and depth counters, so stray closing tags are harmless to the parse.
 */
#include "engine/ui/tHtmlParser.h"

#include <algorithm>
#include <string_view>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tUnicode.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tFontManager.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tBrowser.h"

namespace {

struct tNamedEntity {
  const char* fName;
  char16_t fCode;
};

// Names are compared with their case, which is what tells "Agrave" (192) from "agrave" (224) in
// the table below.
constexpr tNamedEntity kEntities[] = {
    {"nbsp", 160}, {"lt", 60},     {"gt", 62},      {"amp", 38},  {"quot", 34},  {"copy", 169},
    {"reg", 174},  {"iexcl", 161}, {"iquest", 191}, {"yen", 165}, {"cent", 162},
};

// The names of the codes 192 to 255, in order.
constexpr const char* kLatinEntities[64] = {
    "Agrave",      "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",         "Ccedil",
    "Egrave",      "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",         "Iuml",
    "Capital Eth", "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",          "Multiply",
    "Oslash",      "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "Capital Thorn", "szlig",
    "agrave",      "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",         "ccedil",
    "egrave",      "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",         "iuml",
    "little eth",  "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",          "Division",
    "oslash",      "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "Small thorn",   "yuml",
};

constexpr uint32_t kSizeBits = 0xFF;
constexpr uint32_t kFaceBits = 0xFF00;
constexpr uint32_t kStyleFlagBits = 0x00FF0000;

bool gIsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A signed decimal number from the start of the text, saturated far outside the character range.
int64_t gDecimal(std::string_view text) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = std::min<int64_t>(value * 10 + (text[at] - '0'), 1 << 30);
  return negative ? -value : value;
}

// Searches depth first, the object itself before its children, so the first browser in tree order
// wins. The object must not be null.
tBrowser* gFirstBrowserIn(tObjBase* object) {
  if (auto* browser = dynamic_cast<tBrowser*>(object)) return browser;
  for (tObjBase* child = object->mGetFirstChild(); child != nullptr; child = child->mGetNext())
    if (tBrowser* found = gFirstBrowserIn(child)) return found;
  return nullptr;
}

// The browser a page's head names: "group" or "group.object".
tBrowser* gFindNamedBrowser(const tString& browserName) {
  tString group = browserName, object;
  if (const int32_t dot = browserName.mFindChar('.'); dot >= 0) {
    group = browserName.mSubString(0, dot);
    object = browserName.mSubStringFrom(dot + 1);
  }
  const std::string groupText = group.mToUTF8();
  const uint32_t groupId = gFindAssetId(group);
  if (groupId == 0) {
    gDebugReport("don't recognize group '%s'\n", groupText.c_str());
    return nullptr;
  }
  tMainStage* stage = gGetMainStage();
  if (stage == nullptr) return nullptr;
  if (auto* live = dynamic_cast<tBrowser*>(stage->mFindObject(int32_t(groupId)))) return live;
  tVisGroupBase* container = stage->mGetGroup(int32_t(groupId));
  if (container == nullptr) {
    gDebugReport("failed to find or load group '%s'\n", groupText.c_str());
    return nullptr;
  }
  if (!object.mIsEmpty()) {
    const std::string objectText = object.mToUTF8();
    const uint32_t objectId = gFindAssetId(object);
    if (objectId == 0) {
      gDebugReport("found group '%s' but don't recognize '%s'\n", groupText.c_str(), objectText.c_str());
    } else if (tObjBase* found = container->mFindDescendantById(int32_t(objectId)); found == nullptr) {
      gDebugReport("found group '%s' but not object '%s'\n", groupText.c_str(), objectText.c_str());
    } else if (auto* browser = dynamic_cast<tBrowser*>(found)) {
      return browser;
    }
  }
  tBrowser* first = gFirstBrowserIn(container);
  if (first == nullptr) gDebugReport("failed to find child browser in group '%s'\n", groupText.c_str());
  return first;
}

}  // namespace

void tHtmlParserBase::mSetSource(const tString& text) {
  const char16_t* units = text.mUnits();
  const int32_t length = text.mGetLength();
  // The copy ends at the first zero unit and gets one zero of its own. That zero ends the parse
  // loops, and mEndHead leaves it out when it gives the text to the browser.
  int32_t end = 0;
  while (end < length && units[end] != 0) ++end;
  fSource.assign(units == nullptr ? u"" : units, size_t(end));
  fSource.push_back(0);
  fCursor = 0;
}

void tHtmlParser::mSetTarget(const tString& browserName, tBrowser* browser, const tDir& pageDirectory) {
  fBrowserName = browserName;
  fBrowser = browser;
  fPageDirectory = pageDirectory;
}

// Each handler must move the cursor forward, or this loop would not end. The page is moved out at
// the end, so the parser holds none afterwards.
std::unique_ptr<tDrawHTML> tHtmlParser::mParse(const tString& text) {
  mSetSource(text);
  fTextEnabled = false;
  fState = kHead;
  fPage = std::make_unique<tDrawHTML>();
  for (char16_t c = mPeek(); c != 0; c = mPeek()) {
    if (c == u'<') {
      mTag();
    } else if (c == u'&') {
      mEntity();
    } else {
      mPutChar(c);
      mAdvance();
    }
  }
  return std::move(fPage);
}

// Line ends become spaces and a run of spaces shrinks to one; other control characters, tabs among
// them, are dropped. Setting fLastChar to 32, as tags that break the line do, swallows the spaces
// that follow. A no-break space (160) is not affected.
void tHtmlParser::mPutChar(char16_t code) {
  if (!fTextEnabled) return;
  if (code == 13 || code == 10) code = 32;
  if (code < 32) return;
  if (code == 32 && fLastChar == 32) return;
  fPage->mAddChar(code);
  fLastChar = code;
}

// Reads ahead without moving the cursor. If no ';' turns up within 18 characters, or the name is
// unknown, the '&' is put out as text and parsing goes on right behind it, so "a & b" comes
// through unchanged.
void tHtmlParser::mEntity() {
  std::string name;
  size_t length = 1;
  for (;; ++length) {
    const char16_t unit = mPeek(length);
    if (unit == u';') break;
    if (unit == 0 || unit == u'<' || name.size() == 18) {
      mPutChar(u'&');
      mAdvance();
      return;
    }
    name.push_back(char(unit & 0xFF));
  }
  int32_t code = -1;
  if (!name.empty() && name[0] == '#') {
    const int64_t value = gDecimal(std::string_view(name).substr(1));
    // Control codes, surrogates and values beyond 16 bits cannot stand as one character and become
    // '?'. "&#65;" gives 'A', "&#8;" gives '?'.
    const bool usable = value >= 32 && value <= 0xFFFF && !(value >= 0xD800 && value <= 0xDFFF);
    code = usable ? int32_t(value) : '?';
  } else {
    for (const tNamedEntity& entity : kEntities)
      if (name == entity.fName) code = entity.fCode;
    for (int32_t i = 0; i < 64 && code < 0; ++i)
      if (name == kLatinEntities[i]) code = 192 + i;
  }
  if (code < 0) {
    mPutChar(u'&');
    mAdvance();
    return;
  }
  mPutChar(char16_t(code));
  // The length counts the '&' and the name, and 1 more is for the ';': "&copy;" has length 5 and
  // moves the cursor by 6.
  fCursor += length + 1;
}

// Takes letters only, in lower case, with a leading '/' for closing tags. For "h1" it returns "h"
// and leaves the cursor on the digit, which mBodyTag reads. Attribute names are read the same way.
tString tHtmlParser::mTagName() {
  tString name;
  if (mPeek() == u'/') {
    name.mAppendChar(u'/');
    mAdvance();
  }
  for (char16_t c = mPeek(); gIsLetter(c); c = mPeek()) {
    name.mAppendChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    mAdvance();
  }
  return name;
}

// Steps over quoted values whole, so a '>' inside quotes does not end the tag.
void tHtmlParser::mSkipToTagEnd() {
  for (char16_t c = mPeek(); c != 0 && c != u'>'; c = mPeek()) {
    mAdvance();
    if (c != u'"') continue;
    while (mPeek() != 0 && mPeek() != u'"') mAdvance();
    mAdvance();  // the closing quote, when there is one
  }
  mAdvance();
}

void tHtmlParser::mTag() {
  mAdvance();  // '<'
  const tString name = mTagName();
  // In the head only three names matter, and the body is not recognised until </head> has been
  // seen.
  if (fState == kHead) {
    if (name == "html") {
      fBoldDepth = fItalicDepth = fUnderlineDepth = 0;
      fLastChar = 0;
    } else if (name == "browser") {
      if (mEquals()) {
        const tString value = mQuotedValue();
        // A name given by the caller comes before the one in the page.
        if (fBrowserName.mIsEmpty() && fHeadNamesBrowser) fBrowserName = value;
      }
    } else if (name == "/head") {
      mEndHead();
    }
  } else if (fState == kBetween) {
    if (name == "body") {
      tString attribute;
      while (mNextAttribute(attribute)) {
        if (attribute == "bgcolor")
          fPage->fBackgroundColour = mColourValue();
        else if (attribute == "link")
          fPage->fLinkColour = mColourValue();
        else if (attribute == "text")
          fPage->fTextColour = mColourValue();
        else
          mSkipAttributeValue();
      }
      // The page gets its first line and the body style before any text. The colours are read
      // first because the text colour goes into that style.
      fPage->mLineBreak(true);
      fTextEnabled = true;
      fStyle.fStyleWord = kBodyStyleWord;
      fStyle.fColour = fPage->fTextColour;
      mApply();
      fState = kBody;
      // Drops blanks at the start of the body.
      fLastChar = 32;
    }
  } else {
    mBodyTag(name);
  }
  // Whatever a handler left unread, up to and including the '>', is passed over here, so handlers
  // may stop anywhere inside their tag.
  mSkipToTagEnd();
}

void tHtmlParser::mSkipBlanks() {
  while (mPeek() != 0 && mPeek() <= 32) mAdvance();
}

// Returns false at the end of the tag, at a '/' and at anything that is not a letter, which also
// ends the attribute loops of the callers. After true the caller must consume the value, or the
// next call would stop at the '='.
bool tHtmlParser::mNextAttribute(tString& name) {
  mSkipBlanks();
  name = tString();
  if (mPeek() == u'>' || mPeek() == 0) return false;
  name = mTagName();
  return !name.mIsEmpty() && name[0] != u'/';
}

// True leaves the cursor on the value's first character; false leaves it behind the blanks, ready
// for the next attribute.
bool tHtmlParser::mEquals() {
  mSkipBlanks();
  if (mPeek() != u'=') return false;
  mAdvance();
  mSkipBlanks();
  return true;
}

// Stops at '>' as well as at the closing quote, so a quote left open cannot run past its tag. With
// no quote before the '>' the result is empty.
tString tHtmlParser::mQuotedValue() {
  tString value;
  while (mPeek() != 0 && mPeek() != u'"' && mPeek() != u'>') mAdvance();
  if (mPeek() != u'"') return value;
  mAdvance();
  for (char16_t c = mPeek(); c != 0 && c != u'"' && c != u'>'; c = mPeek()) {
    value.mAppendChar(c);
    mAdvance();
  }
  if (mPeek() == u'"') mAdvance();
  return value;
}

tString tHtmlParser::mLetters() {
  tString value;
  for (char16_t c = mPeek(); gIsLetter(c); c = mPeek()) {
    value.mAppendChar(c);
    mAdvance();
  }
  return value;
}

void tHtmlParser::mSkipAttributeValue() {
  if (!mEquals()) return;
  if (mPeek() == u'"') {
    mAdvance();
    while (mPeek() != 0 && mPeek() != u'"') mAdvance();
    mAdvance();
    return;
  }
  while (mPeek() > 32 && mPeek() != u'>') mAdvance();
}

uint32_t tHtmlParser::mColourFromText(const tString& text) const {
  uint32_t value = 0;
  for (int32_t i = (!text.mIsEmpty() && text[0] == u'#') ? 1 : 0; i < text.mGetLength(); ++i) {
    const char16_t c = text[i];
    value = value * 16 + (c >= u'0' && c <= u'9' ? uint32_t(c - u'0') : uint32_t(c) - 55);
  }
  const uint32_t red = (value >> 16) & 0xFF, green = (value >> 8) & 0xFF, blue = value & 0xFF;
  // Packs the colour to 5 bits a part before the palette search: FF8000 has red 31, green 16 and
  // blue 0, which gives 0x80007E00. The index bit in the result keeps palette index 0 apart from
  // 0, which means no colour.
  const uint32_t packed = 0x80000000u | (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3);
  return tTextStyle::kPaletteIndexBit | gColorToPaletteIndex(packed);
}

// Without an '=' the colour is none.
uint32_t tHtmlParser::mColourValue() { return mEquals() ? mColourFromText(mQuotedValue()) : 0; }

// The numbers are those of tLineFormat: 0 left, 1 centre, 2 right. A missing or unknown value
// gives left, not the alignment around it.
uint8_t tHtmlParser::mAlignmentValue() {
  if (!mEquals()) return 0;
  const tString value = mPeek() == u'"' ? mQuotedValue() : mLetters();
  if (value == "center") return 1;
  if (value == "right") return 2;
  return 0;
}

void tHtmlParser::mApply() { fPage->mApplyStyle(fStyle); }

// Saves the alignment in force even when the new one is the same, so each push can be matched by
// one pop. In <center><p>..</p></center> the </p> returns to centred and the </center> to what was
// before.
void tHtmlParser::mPushAlignment(uint8_t alignment) {
  fAlignmentStack.push_back(fAlignment);
  fAlignment = alignment;
  fPage->mApplyLineFormat(fAlignment, true);
}

void tHtmlParser::mPopAlignment() {
  if (fAlignmentStack.empty()) return;
  fAlignment = fAlignmentStack.back();
  fAlignmentStack.pop_back();
  fPage->mApplyLineFormat(fAlignment, true);
}

void tHtmlParser::mSetSizeLevel(uint32_t level, char16_t mode) {
  // Finds the level in force as the first whose size reaches the current size; a size above the
  // whole table counts as level 7.
  const uint32_t size = fStyle.fStyleWord & kSizeBits;
  uint32_t current = 7;
  for (uint32_t l = 1; l <= 7; ++l)
    if (kLevelSizes[l] >= size) {
      current = l;
      break;
    }
  uint32_t next = 0;
  // The sum is made in 64 bits because a character below '0' arrives here as a huge level. The
  // result stays between 1 and 7: from level 3, +2 gives 5 and -5 gives 1.
  if (mode == u'+')
    next = uint32_t(std::min<uint64_t>(uint64_t(current) + level, 7));
  else if (mode == u'-')
    next = level >= current ? 1 : std::max<uint32_t>(current - level, 1);
  else
    next = level == 0 ? 1 : std::min<uint32_t>(level, 7);
  // The level is saved rather than the size, so the pop picks its size from the table again.
  fFontStack.push_back({kFontSize, current});
  fStyle.fStyleWord = (fStyle.fStyleWord & ~kSizeBits) | kLevelSizes[next];
  mApply();
}

// Undoes the latest size, face or colour change, and only that part of the style, so bold or
// italic switched on in between stays. Headings use the same stack as <font>.
void tHtmlParser::mPopFont() {
  if (fFontStack.empty()) return;
  const tFontEntry entry = fFontStack.back();
  fFontStack.pop_back();
  if (entry.fKind == kFontSize)
    fStyle.fStyleWord = (fStyle.fStyleWord & ~kSizeBits) | kLevelSizes[std::min<uint32_t>(entry.fSaved, 7)];
  else if (entry.fKind == kFontFace)
    fStyle.fStyleWord = (fStyle.fStyleWord & ~kFaceBits) | (entry.fSaved & kFaceBits);
  else
    fStyle.fColour = entry.fSaved;
  mApply();
}

void tHtmlParser::mFont() {
  tString attribute;
  // Only the first attribute is acted on, which keeps a tag to at most one stack entry, the number
  // that mPopFont takes back.
  if (!mNextAttribute(attribute)) return;
  if (attribute == "size") {
    if (!mEquals()) return;
    char16_t mode = 0;
    if (mPeek() == u'+' || mPeek() == u'-') {
      mode = mPeek();
      mAdvance();
    }
    // One character is the level; a quote counts as a level above 7. It stays unread, so that a
    // quoted value is stepped over whole with the rest of the tag.
    mSetSizeLevel(uint32_t(mPeek()) - 48, mode);
  } else if (attribute == "face") {
    if (!mEquals()) return;
    const uint32_t face = gChooseFontFor(mQuotedValue());
    // Saves the whole style word, of which mPopFont restores only the face bits.
    fFontStack.push_back({kFontFace, fStyle.fStyleWord});
    fStyle.fStyleWord = (fStyle.fStyleWord & ~kFaceBits) | (face & 0xFF) << 8;
    mApply();
  } else if (attribute == "color") {
    const uint32_t colour = mColourValue();
    fFontStack.push_back({kFontColour, fStyle.fColour});
    fStyle.fColour = colour;
    mApply();
  }
}

// Counts nesting, so only the outermost tag sets the flag and only its closing tag clears it. The
// plain flag gives way to the first real style. The count stops at 0xFFFF instead of wrapping to
// 0.
void tHtmlParser::mStyleOn(uint16_t& depth, uint32_t flag) {
  if (depth == 0) fStyle.fStyleWord = (fStyle.fStyleWord & ~tHTMLStyle::kPlain) | flag;
  if (depth < 0xFFFF) ++depth;
  mApply();
}

void tHtmlParser::mStyleOff(uint16_t& depth, uint32_t flag) {
  if (depth == 1) {
    fStyle.fStyleWord &= ~flag;
    // Plain returns once no style flag is left. For <b><i></i></b> the flags go from 1 to 4, 6, 4
    // and back to 1. The underline lies outside these bits and does not count.
    if ((fStyle.fStyleWord & kStyleFlagBits) == 0) fStyle.fStyleWord |= tHTMLStyle::kPlain;
  }
  if (depth > 0) --depth;
  mApply();
}

// Links and <u> share this counter, so a link inside <u> leaves the underline on when it ends. The
// callers must apply the style themselves.
void tHtmlParser::mUnderlineOn() {
  fStyle.fStyleWord |= tHTMLStyle::kUnderline;
  if (fUnderlineDepth < 0xFFFF) ++fUnderlineDepth;
}

void tHtmlParser::mUnderlineOff() {
  if (fUnderlineDepth == 1) fStyle.fStyleWord &= ~tHTMLStyle::kUnderline;
  if (fUnderlineDepth > 0) --fUnderlineDepth;
}

// A null `anchor` makes "name" an attribute like any unknown one, whose value is skipped. If an
// attribute is repeated, the last value counts.
void tHtmlParser::mLinkAttributes(tString& target, tString& browserName, tString* anchor) {
  tString attribute;
  while (mNextAttribute(attribute)) {
    tString* value = attribute == "href"                        ? &target
                     : attribute == "browser"                   ? &browserName
                     : attribute == "name" && anchor != nullptr ? anchor
                                                                : nullptr;
    if (value == nullptr)
      mSkipAttributeValue();
    else if (mEquals())
      *value = mQuotedValue();
  }
}

void tHtmlParser::mLink() {
  tString target, browserName, anchor;
  mLinkAttributes(target, browserName, &anchor);
  // A tag with a name only marks a place, and its href is not used. The 1 on the stack tells the
  // matching </a> that there is no link to end and no style to undo; a real link pushes 0.
  if (!anchor.mIsEmpty()) {
    fPage->mAddAnchor(anchor);
    fLinkStack.push_back(1);
    return;
  }
  mUnderlineOn();
  fStyle.fColour = fPage->fLinkColour;
  mApply();
  fPage->mBeginLink(target, browserName, tLinkRecord::kLink);
  fLinkStack.push_back(0);
}

void tHtmlParser::mEndLink() {
  if (fLinkStack.empty()) return;
  const uint8_t kind = fLinkStack.back();
  fLinkStack.pop_back();
  if (kind != 0) return;
  mUnderlineOff();
  fStyle.fColour = fPage->fTextColour;
  mApply();
  fPage->mEndLink();
}

void tHtmlParser::mImage() {
  tString attribute, source;
  uint8_t alignment = tImageSegment::kBottom;
  while (mNextAttribute(attribute)) {
    if (attribute == "src") {
      if (mEquals()) source = mQuotedValue();
    } else if (attribute == "align") {
      if (!mEquals()) continue;
      const tString value = mPeek() == u'"' ? mQuotedValue() : mLetters();
      alignment = value == "top"      ? tImageSegment::kTop
                  : value == "middle" ? tImageSegment::kMiddle
                                      : tImageSegment::kBottom;
    } else {
      mSkipAttributeValue();
    }
  }
  // Added only after all attributes are read, as "align" may come before or after "src". A tag
  // without a source adds nothing.
  if (!source.mIsEmpty()) fPage->mAddImage(source, alignment, fPageDirectory);
}

void tHtmlParser::mBodyTag(const tString& name) {
  // Starts from the alignment in force, so a heading or paragraph without "align" takes over that
  // of its surroundings.
  const auto alignmentAttribute = [this]() {
    uint8_t alignment = fAlignment;
    tString attribute;
    while (mNextAttribute(attribute)) {
      if (attribute == "align")
        alignment = mAlignmentValue();
      else
        mSkipAttributeValue();
    }
    return alignment;
  };
  if (name == "h") {
    const char16_t digit = mPeek();
    if (digit < u'1' || digit > u'6') return;
    mAdvance();
    fPage->mParagraphBreak();
    // Headings count down as levels go up: h1 is level 6 and h6 is level 1. The size and the
    // alignment pushed here are the two entries that "/h" pops, whatever digit the closing tag
    // has.
    mSetSizeLevel(uint32_t(7 - (digit - u'0')), 0);
    mPushAlignment(alignmentAttribute());
    fLastChar = 32;
  } else if (name == "/h") {
    fPage->mParagraphBreak();
    mPopFont();
    mPopAlignment();
    fLastChar = 32;
  } else if (name == "p") {
    fPage->mParagraphBreak();
    mPushAlignment(alignmentAttribute());
    fLastChar = 32;
  } else if (name == "/p") {
    fPage->mParagraphBreak();
    mPopAlignment();
    fLastChar = 32;
  } else if (name == "center") {
    fPage->mLineBreak(false);
    mPushAlignment(1);
    mApply();
    fPage->mApplyLineFormat(fAlignment, true);
  } else if (name == "/center") {
    fPage->mLineBreak(false);
    mPopAlignment();
    mApply();
    fLastChar = 32;
  } else if (name == "b") {
    mStyleOn(fBoldDepth, tHTMLStyle::kBold);
  } else if (name == "/b") {
    mStyleOff(fBoldDepth, tHTMLStyle::kBold);
  } else if (name == "i" || name == "cite") {
    mStyleOn(fItalicDepth, tHTMLStyle::kItalic);
  } else if (name == "/i" || name == "/cite") {
    mStyleOff(fItalicDepth, tHTMLStyle::kItalic);
  } else if (name == "u") {
    mUnderlineOn();
    mApply();
  } else if (name == "/u") {
    mUnderlineOff();
    mApply();
  } else if (name == "br") {
    fPage->mLineBreak(true);
    mApply();
    fPage->mApplyLineFormat(fAlignment, true);
    fLastChar = 32;
  } else if (name == "hr") {
    fPage->mRuler();
    fLastChar = 32;
  } else if (name == "img") {
    mImage();
  } else if (name == "li") {
    fPage->mListItem();
  } else if (name == "ul") {
    fPage->mBulletList();
  } else if (name == "/ul") {
    fPage->mEndBulletList();
  } else if (name == "ol") {
    fPage->mOrderedList();
  } else if (name == "/ol") {
    fPage->mEndOrderedList();
  } else if (name == "blockquote") {
    fPage->mBlockQuote();
    fLastChar = 32;
  } else if (name == "/blockquote") {
    fPage->mEndBlockQuote();
    fLastChar = 32;
  } else if (name == "font") {
    mFont();
  } else if (name == "/font") {
    mPopFont();
  } else if (name == "a") {
    mLink();
  } else if (name == "/a") {
    mEndLink();
  } else if (name == "annotate") {
    tString target, browserName;
    // Annotations pass no anchor and leave the style and the link stack alone, so "/annotate" can
    // end the link directly.
    mLinkAttributes(target, browserName, nullptr);
    fPage->mBeginLink(target, browserName, tLinkRecord::kAnnotation);
  } else if (name == "/annotate") {
    fPage->mEndLink();
  } else if (name == "bgcolor") {
    fStyle.fBackground = mColourValue();
    mApply();
  } else if (name == "/bgcolor") {
    fStyle.fBackground = 0;
    mApply();
  }
}

void tHtmlParser::mEndHead() {
  // A named browser replaces the one given by the caller; if the name leads nowhere, the given one
  // stays.
  if (!fBrowserName.mIsEmpty())
    if (tBrowser* named = gFindNamedBrowser(fBrowserName)) fBrowser = named;
  if (fBrowser == nullptr) {
    gDebugReport("Cannot display text - no browser found!\n");
    // The parse goes on without a browser, so the page still needs an area: 200 wide and 300 high.
    fPage->mSetArea(tRect(0, 0, 200, 300));
  } else {
    tString text;
    // The browser keeps the source text, without the end marker, and gRelayoutPage parses it again
    // later. The page's area is set here, before <body> makes the first line.
    text.mSetFromUnits(fSource.data(), int32_t(fSource.size() - 1));
    fBrowser->mSetText(text);
    fPage->mSetArea(fBrowser->mGetBounds());
  }
  fState = kBetween;
}

tString gPageTextFromBytes(const uint8_t* bytes, size_t count) {
  // Null bytes count as no text, and the page ends at its first zero byte. A UTF-8 byte order mark
  // is taken off before decoding, or it would become a character of the page.
  std::string_view view(reinterpret_cast<const char*>(bytes), bytes == nullptr ? 0 : count);
  if (const size_t zero = view.find('\0'); zero != std::string_view::npos) view = view.substr(0, zero);
  if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  tString text = gTextFromSystemBytes(view);
  // A byte outside a well-formed sequence comes back as U+DC00 plus the byte: the byte's character.
  for (int32_t i = 0; i < text.mGetLength(); ++i)
    if (text[i] >= 0xDC80 && text[i] <= 0xDCFF) text[i] = char16_t(text[i] - 0xDC00);
  return text;
}

tBrowser* gShowPage(const tString& text, const tString& browserName, tBrowser* browser, const tDir& pageDirectory) {
  tHtmlParser parser;
  parser.mSetTarget(browserName, browser, pageDirectory);
  std::unique_ptr<tDrawHTML> page = parser.mParse(text);
  // Must be asked after the parse, since the page's head may have chosen another browser. Without
  // one the parsed page is dropped and null is returned.
  tBrowser* target = parser.mGetBrowser();
  if (target == nullptr) return nullptr;
  // An invalid directory leaves the browser's own in place.
  if (pageDirectory.mIsValid()) target->mSetPageDirectory(pageDirectory);
  page->mSetArea(target->mGetBounds());
  target->mSetPage(std::move(page));
  return target;
}

tBrowser* gShowPageBytes(const uint8_t* bytes, size_t count, const tString& browserName, tBrowser* browser,
                         const tDir& pageDirectory) {
  return gShowPage(gPageTextFromBytes(bytes, count), browserName, browser, pageDirectory);
}

// Parses the browser's stored text again to lay it out for its present bounds. Unlike gShowPage it
// does not install the page but returns it to the caller. The text is held in a local because
// mEndHead sets the browser's text during the parse.
std::unique_ptr<tDrawHTML> gRelayoutPage(tBrowser& browser) {
  const tString text = browser.mGetText();
  tHtmlParser parser;
  parser.mSetTarget(tString(), &browser, browser.mGetPageDirectory());
  parser.mKeepBrowser();
  return parser.mParse(text);
}
