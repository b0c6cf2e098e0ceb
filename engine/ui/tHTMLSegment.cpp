/*
 * Measures, loads and draws the pieces of a text line. A text segment takes its height and ascent
 * from its font and adjusts its width as its text changes; a picture is loaded once, when it is
 * created, and takes its size from its image header. Style words are cut to their font bits before
 * a font is looked up, because the underline is a line drawn here. Both kinds draw from the
 * baseline less their own ascent, which lets pieces of different heights share one line.
 */
#include "engine/ui/tHTMLSegment.h"

#include "engine/cast/tCastMgr.h"
#include "engine/cast/tJpegGlue.h"
#include "engine/foundation/tDebug.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tSurfaceText.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tHelpFiles.h"

namespace {

// The font's part of a style word: size, face and style flags.
constexpr uint32_t kFontBits = 0x00FFFFFF;

}  // namespace

// The mask drops the underline bit: 0x80010109 looks up the font of 0x00010109. A font without a
// 'y' leaves the ascent at 0, and fHasW tells the caller whether the height rests on a real 'W'.
tHTMLFontMetrics gHTMLFontMetrics(uint32_t styleWord) {
  const tUniFont font = gFontForStyleWord(styleWord & kFontBits);
  tHTMLFontMetrics metrics;
  metrics.fHasW = font.mGetGlyph(u'W') != nullptr;
  metrics.fHeight = uint16_t(std::min<uint32_t>(font.mGetFontMetric(u'W'), 0xFFFF));
  if (const tGlyph* y = font.mGetGlyph(u'y')) metrics.fAscent = uint16_t(std::min<uint32_t>(y->fMetricB, 0xFFFF));
  return metrics;
}

uint16_t gHTMLCharWidth(uint32_t styleWord, char16_t c) {
  return uint16_t(std::min<uint32_t>(gFontForStyleWord(styleWord & kFontBits).mGetCharWidth(c), 0xFFFF));
}

uint8_t gHTMLColourIndex(uint32_t colour) { return gColorToPaletteIndex(colour); }

// ---- text ---------------------------------------------------------------------------------------

void tTextSegment::mSetStyle(const tHTMLStyle& style, uint16_t link) {
  // The base class keeps only the link. Text already held is measured again in the new font, while
  // an empty segment skips that step. The constructor calls this method too, and there it is this
  // class's own version that runs.
  tHTMLSegment::mSetStyle(style, link);
  fStyle = style;
  const tHTMLFontMetrics metrics = gHTMLFontMetrics(style.fStyleWord);
  fHeight = metrics.fHeight;
  fAscent = metrics.fAscent;
  if (!fText.mIsEmpty())
    fWidth = uint16_t(std::min<int32_t>(gMeasureTextWidth(fText, style.fStyleWord & kFontBits), 0xFFFF));
}

// Trusts the caller's width for the character instead of measuring the whole text again, so the
// width must belong to this segment's style. The sum stops at 0xFFFF: 65530 + 10 gives 65535,
// where a plain 16-bit sum would wrap to 4.
void tTextSegment::mAppend(char16_t c, uint16_t width) {
  fText.mAppendChar(c);
  fWidth = uint16_t(std::min<int32_t>(int32_t(fWidth) + width, 0xFFFF));
}

void tTextSegment::mSetText(const tString& text) {
  fText = text;
  fWidth = uint16_t(std::min<int32_t>(gMeasureTextWidth(fText, fStyle.fStyleWord & kFontBits), 0xFFFF));
}

// Keeps the text before `start` and measures it afresh, since the widths of single characters are
// not stored.
void tTextSegment::mTruncate(int32_t start) { mSetText(fText.mSubString(0, start)); }

void tTextSegment::mDraw(tSurface& surface, int32_t x, int32_t baseline, const tRect* clip) const {
  // With baseline 100, ascent 9 and height 12 the background covers 91 to 103 and the underline
  // lies at 101. The background must be filled first or it would cover the text.
  const int32_t top = baseline - fAscent;
  if (fStyle.fBackground != 0 && fWidth > 0) {
    const tRect box(x, top, x + fWidth, top + fHeight);
    surface.mFillRectClipped(gHTMLColourIndex(fStyle.fBackground), &box, clip, false, 0, 0);
  }
  const uint8_t colour = gHTMLColourIndex(fStyle.fColour);
  if (!fText.mIsEmpty()) gDrawTextClipped(&surface, x, top, colour, fStyle.fStyleWord & kFontBits, fText, clip);
  if ((fStyle.fStyleWord & tHTMLStyle::kUnderline) != 0 && fWidth > 0)
    surface.mDrawLine(colour, x, baseline + 1, x + fWidth - 1, baseline + 1, 1, clip);
}

// ---- pictures -----------------------------------------------------------------------------------

tImageSegment::tImageSegment(const tString& source, uint8_t kind, uint8_t alignment)
    : fSource(source), fKind(kind), fAlignment(alignment) {}

// Only a sprite that was really obtained is given back to the cast manager. A JPEG's image lives
// in fDecoded and goes with it.
tImageSegment::~tImageSegment() {
  if (fKind == kSprite && fImage != nullptr) gGetCastMgr().mReleaseSprite(fSpriteId);
}

tImageSegment* tImageSegment::mCreate(const tString& source, uint8_t alignment, const tDir& pageDirectory) {
  const int32_t dot = source.mFindReverse(".");
  if (dot < 0) return nullptr;
  tString extension = source.mSubStringFrom(dot + 1);
  extension.mToUpper();
  uint8_t kind = kNone;
  if (extension == "SPR")
    kind = kSprite;
  else if (extension == "JPG" || extension == "JPEG")
    kind = kJpeg;
  else
    return nullptr;
  // From here on a segment is returned even if loading fails; it then has size 0. The caller owns
  // it.
  auto* segment = new tImageSegment(source, kind, alignment);
  if (kind == kSprite)
    segment->mLoadSprite();
  else
    segment->mLoadJpeg(pageDirectory);
  segment->mTakeSize();
  return segment;
}

void tImageSegment::mLoadSprite() {
  // The base name: after the last separator, up to the next '.'.
  int32_t start = 0;
  for (int32_t i = 0; i < fSource.mGetLength(); ++i)
    if (fSource[i] == u'/' || fSource[i] == u'\\') start = i + 1;
  tString base = fSource.mSubStringFrom(start);
  // The cut is at the first dot, though mCreate takes the extension after the last:
  // "pics/map.v2.spr" is a sprite named "map".
  if (const int32_t dot = base.mFindChar('.'); dot >= 0) base = base.mSubString(0, dot);
  fSpriteId = gFindAssetId(base);
  if (fSpriteId == 0) return;
  fImage = reinterpret_cast<const tImageHeader*>(gGetCastMgr().mGetSprite(fSpriteId));
}

void tImageSegment::mLoadJpeg(const tDir& pageDirectory) {
  tHelpFile file;
  const eHelpRead read = gReadHelpFile(fSource, pageDirectory, file);
  if (read == eHelpRead::kNoFileObject) {
    gDebugReport("tImageSegment::tImageSegment: Unable to create file object\n");
    return;
  }
  if (read != eHelpRead::kRead) {
    gDebugReport("tImageSegment::tImageSegment: Unable to open file: %s\n", fSource.mToUTF8().c_str());
    return;
  }
  tMainStage* stage = gGetMainStage();
  if (stage == nullptr || file.fBytes.empty()) return;
  fDecoded = gDecodeJPEGToImage(file.fBytes.data(), uint32_t(file.fBytes.size()), stage->mGetPalette());
  // fImage points into fDecoded, so the vector must not change while the segment lives. A result
  // shorter than a header is not used.
  if (fDecoded.size() >= kImageHeaderSize) fImage = reinterpret_cast<const tImageHeader*>(fDecoded.data());
}

void tImageSegment::mTakeSize() {
  if (fImage == nullptr || fImage->fWidth <= 0 || fImage->fHeight <= 0) {
    fWidth = fHeight = fAscent = 0;
    return;
  }
  fWidth = uint16_t(fImage->fWidth);
  fHeight = uint16_t(fImage->fHeight);
  // The ascent decides how the picture sits on the baseline. For a height of 40 it is 20 for
  // middle, 12 for top and 40 for bottom, which stands the picture on the baseline.
  fAscent = fAlignment == kMiddle ? uint16_t(fHeight / 2) : fAlignment == kTop ? uint16_t(12) : fHeight;
}

void tImageSegment::mDraw(tSurface& surface, int32_t x, int32_t baseline, const tRect* clip) const {
  if (fImage == nullptr || fWidth == 0) return;
  surface.mDrawImage(fImage, x + fImage->fHotX, baseline - fAscent + fImage->fHotY, clip);
}
