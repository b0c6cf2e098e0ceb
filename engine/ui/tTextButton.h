// tTextButton: a push button drawn by the toolkit: a 3D frame in the colours of its state and
// a one-line label (a string tag's text) in its label style, sized to the label when it is made
// from its asset. While pressed the frame is sunken and the label moves one pixel right and
// down. Game dialogs relabel and resize it with the layout operations. Main thread only.
#pragma once

#include <cstdint>

#include "engine/castformat/tCastRecords.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tButton.h"

class tTextButton : public tPushBtnBase {
 public:
  tTextButton();

  void mInitFromAsset(const tAsset& asset) override;
  void mDraw(const tRect* clip) override;

  void mSetLabel(const tString& text);
  const tString& mGetLabel() const { return fLabel; }
  void mSetColorTable(const tStateColors& colors);
  const tStateColors& mGetColorTable() const { return fColors; }
  // One word of the table (rows 0 to 3, columns 0 to 2); false, touching nothing, outside it.
  bool mGetColor(int32_t row, int32_t column, uint32_t& word) const;
  bool mSetColor(uint32_t word, int32_t row, int32_t column);
  void mSetFont(uint32_t styleWord);
  // Widens the button to the text plus 12 (narrow) or 20 pixels when it is too narrow.
  void mSetTextAndFit(const tString& text, bool narrow);
  // Width: the label's plus `margin` on each side.
  void mSetWidth(int32_t margin);
  void mSetSize(int32_t width, int32_t height);
  // The label rectangle as wide as the text, centred.
  void mCenterText();

  // Relative to the button's position.
  const tRect& mGetLabelRect() const { return fLabelRect; }
  const tTextStyle& mGetLabelStyle() const { return fLabelStyle; }

 private:
  int32_t mLabelWidth() const;

  tStateColors fColors;
  tRect fLabelRect;
  tTextStyle fLabelStyle;
  tString fLabel;
};
