// tStaticText: one text in a text style inside its bounds: the labels of dialogs and buttons,
// score and name fields, messages.
//
// The asset's style names either a string tag (its text is shown) or, when no table knows the
// tag, a connection: the text then follows the bound value, a text value as it stands and an
// integer value in decimal; anything else bound shows "???", and nothing is shown once the value
// goes away. Game code may set the text directly. Buttons make one as their label. A static text
// draws only its text (greyed while disabled), never a sprite or children. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tNotifier.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tVisStateObject.h"

class tStaticText : public tVisStateObject, public tVisNotifiee {
 public:
  // Left-aligned, face 1, plain, 12 points: what a style leaves unset.
  static constexpr uint32_t kDefaultStyleWord = 0x0101010C;

  tStaticText() { fStyle.mMerge(gDefaultTextStyleWord(kDefaultStyleWord >> 24)); }

  void mDraw(const tRect* clip) override;
  // Stores a different text and redraws; the same text again changes nothing.
  void mSetText(const tString& text) override;
  void mInitFromAsset(const tAsset& asset) override;
  void mOnNotify(int32_t code) override;

  // Virtual operation after those of tVisStateObject: the text for the bound value.
  virtual tString mGetNotifierText();

  // Takes the style, fills its unset parts from the default and shows its tag's text, when a
  // table knows the tag.
  void mSetFontFromRecord(const tTextStyle& record);
  // Bounds as large as the text on one line, from the object's position.
  void mFitBoundsToText();
  // The rectangle the wrapped text covers from the bounds' top-left, as wide as the bounds and
  // as tall as it needs; empty without a surface.
  void mMeasureText(tRect* out);
  // The height measured, the width kept; each edge held inside `limit` when one is given.
  void mFitHeightToText(const tRect* limit);

  const tString& mGetShownText() const { return fText; }
  const tTextStyle& mGetStyle() const { return fStyle; }

 private:
  tString fText;
  tTextStyle fStyle;
};
