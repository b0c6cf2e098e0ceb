// The modal text dialog: a text shown over the main window until the player closes it, with
// the tick clock stopped while it is open.
//
// The text is rewritten first: the two-character sequences "\b" and "\t" become a backspace and
// a tab (a line led by tabs is a heading, leading backspaces are skipped when drawn), a line feed
// directly after another is dropped, and a text of more than 15 line feeds is a long one that
// scrolls. The platform shows it through its message box; afterwards event type 16 is posted
// when asked.
#pragma once

#include "engine/foundation/tString.h"

struct tScrollText {
  tString fText;
  int32_t fLineFeeds = 0;
  bool fLong = false;
};

tScrollText gPrepareScrollText(const tString& text);
// The rewritten text as the box shows it: headings' tabs and leading backspaces taken out,
// "ERROR: No text" for an empty one.
tString gScrollTextForDisplay(const tScrollText& text);
void gShowScrollTextDialog(const tString& text, bool postEvent);
