// tTextEditMult: a text entry of several lines, made by code. Enter breaks the line (kept as
// character 10), tabs are kept and shown as four spaces, and the box grows downwards with every
// line and sideways to the widest line. The caret and the selection marks are columns of the
// current line; the mouse places the caret but selects nothing. Texts set or appended keep every
// UTF-16 unit whole. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/tTextEdit.h"

class tTextEditMult : public tTextEdit {
 public:
  tTextEditMult();
  tTextEditMult(int32_t width, int32_t height);

  void mDraw(const tRect* clip) override;
  void mSetText(const tString& text) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mInitFromAsset(const tAsset& asset) override;
  void mPress(int32_t x, int32_t y) override;
  void mDragTo(int32_t, int32_t) override {}
  void mAppendText(const tString& text);

  int32_t mGetLineCount() const { return int32_t(fLines.size()); }
  // 0 for a line that does not exist (lines count from 1).
  int32_t mGetLineLength(int32_t n) const;
  int32_t mGetCurrentLine() const { return fCurrentLine; }
  int32_t mGetLineHeight() const;
  const std::vector<int32_t>& mGetTabPositions() const { return fTabs; }
  void mSetGrowToFit(bool grow) { fGrowToFit = grow; }
  void mSetMinVisibleLines(int32_t lines) { fMinVisibleLines = lines; }

 private:
  void mSetCurrentLine(int32_t n);
  void mAddLine(int32_t length);
  void mRemoveLines(int32_t k);
  void mGrowToFit();
  void mUpdateWidest();
  // Line n's text, tabs as four spaces, its first `units` units.
  tString mShownLine(int32_t n, int32_t units) const;
  int32_t mColumnWidth(int32_t column) const;
  bool mInsertUnit(char16_t unit);
  void mDeleteColumns();
  void mReset();
  void mSetBottom(int32_t bottom);

  std::vector<int32_t> fLines{0};
  std::vector<int32_t> fTabs;  // text indexes, ascending
  int32_t fLineHeight = 0;
  int32_t fCurrentLine = 1;
  int32_t fMinVisibleLines = 0;
  int32_t fMinWidth = 0, fMinHeight = 0;
  int32_t fLineStart = 0;
  int32_t fWidest = 0;
  bool fGrowToFit = true;
};
