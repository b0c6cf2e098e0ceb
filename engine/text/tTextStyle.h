// tTextStyle: a control's copy of the text-style record that cast assets carry for captions and
// labels (tTextStyleRecord: which text, in which font and alignment, in which colour for each of
// the drawing states 0, 1 and 2; the alignment byte 1 left, 2 centre, 3 right, 4 justified).
// Controls copy it, merge in their default style, and look the tag up once, keeping the string id
// in their copy.
//
// Also the measuring helpers the controls use for one line of text in a style word's font.
#pragma once

#include <array>
#include <cstdint>

#include "engine/castformat/tCastRecords.h"
#include "engine/foundation/tString.h"
#include "engine/text/tTextLayout.h"

class tObjBase;
class tSurface;
struct tRect;

// The engine's default text style for the controls' unset font, style and size bytes (the
// alignment byte stays each control's own): face 1, plain, 12 pt until the stage sets its own at
// start-up. Main thread only.
uint32_t gDefaultTextStyleWord();
void gSetDefaultTextStyleWord(uint32_t word);
// The default with that alignment byte (1 left, 2 centre, ...).
uint32_t gDefaultTextStyleWord(uint32_t alignment);

class tTextStyle : public tTextStyleRecord {
 public:
  tTextStyle() = default;
  // Not explicit: controls take their style from an asset's record by assignment.
  tTextStyle(const tTextStyleRecord& record) : tTextStyleRecord(record) {}
  tTextStyle(const tTextStyle& other) = default;
  tTextStyle& operator=(const tTextStyle& other) = default;
  virtual ~tTextStyle() = default;

  // Every byte of the style word that is 0 takes the default's byte.
  void mMerge(uint32_t defaultStyleWord);
  // The colour word of a state; the state-0 colour stands in for a state whose colour is 0.
  uint32_t mColourForState(int32_t state) const;
  // The alignment code of the layout (byte 3: 1 left, 2 centre, 3 right, 4 justified, else left).
  static int32_t mAlignmentOf(uint32_t styleWord);
  // The text of the label's tag, looked up on first use; "???" for an unknown tag.
  const tString& mGetLabelText();
  // The text wrapped and aligned in `rect` (limited to `clip`) in this style's font and the colour
  // of `state`; false when nothing could be drawn (no text, no surface, an empty rectangle).
  bool mDrawText(tSurface* surface, const tString& text, const tRect& rect, int32_t state, const tRect* clip) const;
  // The same on the object's surface, in state 2 when the object is disabled, else 0.
  bool mDrawObjectText(tObjBase* object, const tString& text, const tRect& rect, const tRect* clip) const;
};

// The program-wide default colours of text-entry controls, four states (normal, pressed,
// disabled, hilite) of three colours (face, light edge, dark edge): 15-bit greys until the stage
// sets its colour scheme.
using tTextEditColors = std::array<uint32_t, 12>;
extern tTextEditColors gTextEditDefaultColors;

// The palette index a colour word draws with: the low byte of a word whose top two bits are 01;
// otherwise the nearest of the entries 10 to 245 of the palette on screen (the first of equals)
// to the word's 15-bit colour, each channel times 8 (a word with the top bit clear gives its low
// byte alone as that colour); 0 without a stage. The entries at both ends are the system's.
constexpr int32_t kFirstMatchedEntry = 10;
constexpr int32_t kLastMatchedEntry = 245;
uint8_t gColorToPaletteIndex(uint32_t colourWord);

// The font of a style word's low three bytes, as every surface text operation builds it.
tUniFont gFontForStyleWord(uint32_t styleWord);
// Sum of the characters' advances; line height of the font.
int32_t gMeasureTextWidth(const tString& text, uint32_t styleWord);
int32_t gMeasureTextHeight(const tString& text, uint32_t styleWord);
