// tTextEdit: the one-line text entry of dialogs (asset type 9), bound by name to a text value:
// every edit pushes the text into the value, and a change of the value shows in the entry. It
// takes the keyboard focus when clicked and keys only while focused; Enter, Escape and the
// refused keys go on to the dialog. Typed characters arrive one UTF-16 unit per key event.
// tIntegerTextEdit ("IntTextEdit") takes digits only, without leading zeros.
//
// Selection marks and the caret are indexes of UTF-16 units. A text never holds more than
// 65,535 units (nor more than the maximum length when one is set), and a typed character that
// would make it wider than the box less 6 pixels is refused. The text is laid out from 3 pixels
// inside the left edge. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tNotifier.h"
#include "engine/castformat/tCastRecords.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tControl.h"

class tTextEdit : public tControl, public tVisNotifiee {
 public:
  static constexpr int32_t kMaxUnits = 65535;

  tTextEdit();

  bool mHasText() override { return true; }
  const tString& mGetText() override { return fText; }
  // A changed text moves the caret to its end; the selection marks stay where they are, within
  // the new text.
  void mSetText(const tString& text) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mInitFromAsset(const tAsset& asset) override;
  void mDraw(const tRect* clip) override;
  void mPress(int32_t x, int32_t y) override;
  void mRelease(int32_t x, int32_t y) override;
  void mDragTo(int32_t x, int32_t y) override;
  void mEnter() override;
  void mOnFocusGained() override;
  void mOnFocusLost() override;
  // 1 enables the entry and shows the value's text; 3 shows it.
  void mOnNotify(int32_t code) override;

  void mSetHideText(bool hide) { fHideText = hide; }
  bool mGetHideText() const { return fHideText; }
  void mSetMaskChar(char mask) { fMaskChar = mask; }
  char mGetMaskChar() const { return fMaskChar; }
  // A change shows at the next frame: the field's picture is redrawn.
  void mSetDrawFrame(bool frame) {
    if (fDrawFrame == frame) return;
    fDrawFrame = frame;
    mInvalidateBounds();
  }
  bool mGetDrawFrame() const { return fDrawFrame; }
  void mSetLocked(bool locked) { fLocked = locked; }
  bool mIsLocked() const { return fLocked; }
  void mSetRefusedKeys(const tString& keys) { fRefusedKeys = keys; }
  void mSetMaxLength(int32_t units) { fMaxLength = units; }
  void mSetTextStyle(const tTextStyle& style) { fStyle = style; }
  const tTextStyle& mGetTextStyle() const { return fStyle; }

  int32_t mGetCaret() const { return fCaret; }
  int32_t mGetSelectionStart() const { return fSelStart; }
  int32_t mGetSelectionEnd() const { return fSelEnd; }
  // Caret and both marks; each limited to the text.
  void mSetSelection(int32_t start, int32_t end, int32_t caret);
  // The index of the character boundary under x (stage coordinates).
  int32_t mIndexAt(int32_t x) const;

 protected:
  // Steps common to both entries once the key passed their gate; true when the key was taken.
  bool mEditKey(int32_t key);
  // The text into the bound value.
  void mPushText();
  // The width of the first n units as drawn (mask characters when hidden).
  int32_t mShownWidth(int32_t n) const;
  uint8_t mPaletteIndex(uint32_t word) const;
  static bool mIsPrintable(int32_t key) { return key >= 0x20 && key != 127; }

  tTextStyle fStyle;
  tStateColors fColors{};
  tString fText;
  int32_t fSelStart = 0, fSelEnd = 0;
  bool fLocked = false;
  bool fDragging = false;
  int32_t fDragAnchor = 0;
  bool fHideText = false;
  char fMaskChar = '*';
  bool fDrawFrame = true;
  tString fRefusedKeys;
  int32_t fCaret = 0;
  int32_t fMaxLength = 0;

 private:
  // With a selection: deletes it.
  void mDeleteSelection();
  bool mInsert(char16_t unit);
};

class tIntegerTextEdit : public tTextEdit {
 public:
  bool mHandleEvent(tEvtRecord& event) override;
};

// Registers "IntTextEdit" with the stage's factory.
void gRegisterTextEditClass();
