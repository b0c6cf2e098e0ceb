/*
 * Turns raw dialog text into what the platform's message box can show. gShowScrollTextDialog
 * decodes the escapes and thins the line feeds, strips control characters from the line starts,
 * and waits in the box before it posts the closing event.
 */
#include "engine/shell/tScrollTextDialog.h"

#include "engine/shell/tAppShell.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tMessageBox.h"

tScrollText gPrepareScrollText(const tString& text) {
  tScrollText out;
  const int32_t length = text.mGetLength();
  for (int32_t i = 0; i < length; ++i) {
    const char16_t unit = text[i];
    if (unit == u'\\' && i + 1 < length && (text[i + 1] == u'b' || text[i + 1] == u't')) {
      out.fText.mAppendChar(text[i + 1] == u'b' ? char16_t(8) : char16_t(9));
      ++i;
      continue;
    }
    if (unit == u'\n') {
      ++out.fLineFeeds;
      out.fText.mAppendChar(unit);
      // One follower is skipped for a line feed that is kept, so three in a row leave two, and
      // fLineFeeds counts 2.
      if (i + 1 < length && text[i + 1] == u'\n') ++i;  // the second of two is dropped
      continue;
    }
    out.fText.mAppendChar(unit);
  }
  out.fLong = out.fLineFeeds > 15;
  return out;
}

tString gScrollTextForDisplay(const tScrollText& text) {
  if (text.fText.mIsEmpty()) return tString("ERROR: No text");
  tString out;
  bool lineStart = true;
  for (int32_t i = 0; i < text.fText.mGetLength(); ++i) {
    const char16_t unit = text.fText[i];
    // lineStart stays true across skipped characters, so a whole run of them goes; a tab after
    // visible text is kept.
    if (lineStart && (unit == 8 || unit == 9)) continue;
    lineStart = unit == u'\n';
    out.mAppendChar(unit);
  }
  return out;
}

void gShowScrollTextDialog(const tString& text, bool postEvent) {
  const tScrollText prepared = gPrepareScrollText(text);
  // The box stops the tick clock while it is open.
  gShowMessageBoxStrings(gGetWindowTitle(), gScrollTextForDisplay(prepared), 0);
  if (postEvent) {
    tEvtRecord record;
    record.fType = kEvtTextDialogClosed;
    gPostEvent(record);
  }
}
