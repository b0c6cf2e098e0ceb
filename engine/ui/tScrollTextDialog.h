// The modal text dialog (the About box's credits): a text shown over the stage in the dialog
// "dScrollTextDialog" of the cast until the player closes it, with the tick clock stopped.
//
// The text is rewritten first: the two-character sequences "\b" and "\t" become a backspace and a
// tab, and a line feed directly after another is dropped; a text of more than 15 line feeds is a
// long one. In the dialog's pane every line is word-wrapped and centred; a line led by tabs is a
// heading, drawn in bold; backspaces leading a line are skipped; an empty line keeps the height
// of one. A short text stands still 20 pixels below the pane's top; a long one starts below the
// pane and climbs one pixel each 20 ms, starting again from below once it has gone off the top.
//
// gShowScrollTextDialog runs a message loop of its own, as a modal dialog does, and returns when
// the player closes the dialog: Enter, Escape, or a left click in it; the stage does not think
// meanwhile, but it is drawn, the sound plays on, and a request to close the window closes the
// dialog and is then handed to the game. Event type 16 follows when asked. Without a stage or
// without the dialog in the cast the text goes to a message box instead. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "engine/ui/tDialogHandlerBase.h"

struct tScrollText {
  tString fText;
  int32_t fLineFeeds = 0;
  bool fLong = false;
};

tScrollText gPrepareScrollText(const tString& text);
// The rewritten text as a message box shows it: headings' tabs and leading backspaces taken out,
// "ERROR: No text" for an empty one.
tString gScrollTextForDisplay(const tScrollText& text);

// The text in the pane.
class tScrollTextView : public tVisObject {
 public:
  static constexpr uint32_t kTextStyle = 0x0201010D;     // centred, face 1, plain, 13 points
  static constexpr uint32_t kHeadingStyle = 0x0204010D;  // the same in bold
  static constexpr uint8_t kTextColour = 11;             // black
  static constexpr int32_t kShortTop = 20;
  static constexpr int32_t kMargin = 6;

  explicit tScrollTextView(const tScrollText& text);

  void mDraw(const tRect* clip) override;

  // One tick of the scroll timer.
  void mStep();
  // Where the text's top stands, relative to the view's top.
  int32_t mGetOffset();
  int32_t mGetTextHeight();

  struct tLine {
    tString fText;
    bool fHeading = false;
    int32_t fTop = 0;  // relative to the text's top
    int32_t fHeight = 0;
    int32_t fWidth = 0;
  };
  const std::vector<tLine>& mGetLines();

 private:
  // Breaks the text into lines for the view's width, once and again when the width changes.
  void mLayOut();

  tScrollText fText;
  std::vector<tLine> fLines;
  int32_t fLaidOutWidth = -1;
  int32_t fTextHeight = 0;
  int32_t fOffset = 0;
};

// The dialog's handler: the pane's view goes where the group's "cScrollTextArea" stands.
class tScrollTextDialog : public tDialogHandlerBase {
 public:
  explicit tScrollTextDialog(const tScrollText& text) : fText(text) {}

  const tString& mGetGroupName() override { return mNameGroup("dScrollTextDialog"); }
  void mAfterLoad(tVisObject* group) override;

  tScrollTextView* mGetView() const { return fView; }

 private:
  tScrollText fText;
  tScrollTextView* fView = nullptr;  // a child of the group
};

constexpr int32_t kScrollTextTimerId = 3;
constexpr uint32_t kScrollTextTimerMilliseconds = 20;

void gShowScrollTextDialog(const tString& text, bool postEvent);
