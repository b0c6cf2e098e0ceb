/*
 * Shows a text in a dialog with its own message loop and returns once it is closed. The text is
 * prepared once, wrapped into placed lines by the view for its current width, and moved up a pixel
 * per timer message when it is long. The loop judges keys and clicks itself, without the engine's
 * event queue. Ticks are frozen meanwhile, and a plain message box takes over when the dialog
 * cannot be opened.
 */
#include "engine/ui/tScrollTextDialog.h"

#include <algorithm>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tAppShell.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tSurfaceText.h"
#include "engine/text/tTextLayout.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tModalLoop.h"
#include "platform/tTerminationSignals.h"
#include "platform/tWindowBackend.h"

tScrollText gPrepareScrollText(const tString& text) {
  tScrollText out;
  const int32_t length = text.mGetLength();
  for (int32_t i = 0; i < length; ++i) {
    const char16_t unit = text[i];
    // A backslash with b or t becomes character 8 or 9, the line marks that mLayOut reads. Before
    // any other character, or at the end of the text, the backslash is kept.
    if (unit == u'\\' && i + 1 < length && (text[i + 1] == u'b' || text[i + 1] == u't')) {
      out.fText.mAppendChar(text[i + 1] == u'b' ? char16_t(8) : char16_t(9));
      ++i;
      continue;
    }
    if (unit == u'\n') {
      ++out.fLineFeeds;
      out.fText.mAppendChar(unit);
      // A pair is stored and counted as one line feed, so three in a row leave two.
      if (i + 1 < length && text[i + 1] == u'\n') ++i;  // the second of two is dropped
      continue;
    }
    out.fText.mAppendChar(unit);
  }
  // Counted after pairs are merged and without regard to wrapping: 15 line feeds make a text that
  // stands still, 16 one that scrolls.
  out.fLong = out.fLineFeeds > 15;
  return out;
}

tString gScrollTextForDisplay(const tScrollText& text) {
  if (text.fText.mIsEmpty()) return tString("ERROR: No text");
  tString out;
  bool lineStart = true;
  for (int32_t i = 0; i < text.fText.mGetLength(); ++i) {
    const char16_t unit = text.fText[i];
    // Skipping leaves lineStart set, so a whole run of marks goes; the same characters later in a
    // line are kept.
    if (lineStart && (unit == 8 || unit == 9)) continue;
    lineStart = unit == u'\n';
    out.mAppendChar(unit);
  }
  return out;
}

// ---- the view ------------------------------------------------------------------------------------

tScrollTextView::tScrollTextView(const tScrollText& text) : fText(text) {
  if (fText.fText.mIsEmpty()) fText.fText = tString("ERROR: No text");
}

void tScrollTextView::mLayOut() {
  // Every reader calls this first, so the lines are made on demand. A new width wraps the text
  // again and also puts the offset back to its start.
  if (fLaidOutWidth == mWidth()) return;
  fLaidOutWidth = mWidth();
  fLines.clear();
  const int32_t wrap = std::max(1, mWidth() - 2 * kMargin);
  const tString& text = fText.fText;
  int32_t top = 0;
  // The end itself counts as a start, so a text that ends in a line feed gets a last empty line;
  // after that, start lies beyond the length and the loop ends.
  for (int32_t start = 0; start <= text.mGetLength();) {
    int32_t end = start;
    while (end < text.mGetLength() && text[end] != u'\n') ++end;
    int32_t first = start;
    bool heading = false;
    while (first < end && (text[first] == 8 || text[first] == 9)) heading |= text[first++] == 9;
    const uint32_t style = heading ? kHeadingStyle : kTextStyle;
    const tUniFont font = gFontForStyleWord(style);
    // Measured on a space, so that empty lines take the same height as filled ones of their style.
    const int32_t height = gMeasureTextHeight(tString(" "), style);
    if (first == end) {
      fLines.push_back({tString(), heading, top, height, 0});
      top += height;
    }
    for (int32_t at = first; at < end;) {
      const tLineBreak line = gBreakTextLine(font, text.mUnits() + at, end - at, wrap, u' ');
      tString part = text.mSubString(at, line.fCount);
      fLines.push_back({part, heading, top, height, line.fWidth});
      top += height;
      if (line.fNext < 0) break;
      // The next start is relative to `at`. At least one character is passed each time, or a break
      // that takes none would repeat forever.
      at += std::max<int32_t>(1, line.fNext);
    }
    start = end + 1;
  }
  fTextHeight = top;
  // A long text starts just below the view and scrolls in from there; a short one keeps its fixed
  // top.
  fOffset = fText.fLong ? mHeight() : kShortTop;
}

const std::vector<tScrollTextView::tLine>& tScrollTextView::mGetLines() {
  mLayOut();
  return fLines;
}

int32_t tScrollTextView::mGetTextHeight() {
  mLayOut();
  return fTextHeight;
}

int32_t tScrollTextView::mGetOffset() {
  mLayOut();
  return fOffset;
}

void tScrollTextView::mStep() {
  mLayOut();
  if (!fText.fLong) return;
  --fOffset;
  // The text starts over once it is wholly above the view: 300 high in a view of 100, it runs from
  // 100 down to -300, and the next step is 100 again.
  if (fOffset + fTextHeight < 0) fOffset = mHeight();
  mInvalidateBounds();
}

void tScrollTextView::mDraw(const tRect* clip) {
  if (mGetStage() == nullptr || mGetSurface() == nullptr) return;
  mLayOut();
  tRect area = mGetBounds();
  if (clip != nullptr) area = area.mIntersect(*clip);
  if (area.mIsEmpty()) return;
  const tRect& bounds = mGetBounds();
  for (const tLine& line : fLines) {
    const int32_t y = bounds.fTop + fOffset + line.fTop;
    // Lines wholly outside the area are passed over; one that is partly inside is drawn and cut by
    // the clip.
    if (line.fText.mIsEmpty() || y >= area.fBottom || y + line.fHeight <= area.fTop) continue;
    const int32_t x = bounds.fLeft + (mWidth() - line.fWidth) / 2;
    gDrawTextClipped(mGetSurface(), x, y, kTextColour, line.fHeading ? kHeadingStyle : kTextStyle, line.fText, &area);
  }
}

// ---- the dialog ----------------------------------------------------------------------------------

void tScrollTextDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  tObjBase* area = mFindPart(tString("cScrollTextArea"));
  // Without this part the dialog still opens but has no view, so the loop tests the view before
  // stepping it.
  if (area == nullptr) return;
  fView = new tScrollTextView(fText);
  fView->mSetBoundsFromRect(area->mGetBounds());
  group->mAddChild(fView);
}

namespace {

// The dialog's own message loop; true once the player closed it.
bool gRunScrollTextDialog(const tScrollText& text) {
  // These tests come before anything is created, so a false here leaves the stage as it was and
  // the caller can show the message box.
  tMainStage* stage = gGetMainStage();
  if (stage == nullptr || stage->mGetBackBuffer() == nullptr || gFindAssetIdByName("dScrollTextDialog") == 0)
    return false;
  auto* layer = new tDialogObj;
  stage->mAddChild(layer);
  layer->mResetBounds();
  auto* handler = new tScrollTextDialog(text);
  if (layer->mOpen(handler, true) == nullptr) {
    layer->mDispose();
    return false;
  }
  tScrollTextView* view = handler->mGetView();
  tWindowBackend& window = gWindowBackend();
  window.mStartTimer(kScrollTextTimerId, kScrollTextTimerMilliseconds);
  // A fault in the timer work shuts the program down, stage and all: nothing here is touched
  // after it.
  stage->mRedraw(false);
  tWindowMessage handOn;  // a request for the game, handed on once the dialog is gone
  for (bool done = false; !done;) {
    // A signal's request to end closes the dialog and stays pending for the window's own loop,
    // which ends the program in order.
    if (gTerminationRequestPending()) break;
    tWindowMessage message;
    if (!gModalStep(*stage, message)) continue;
    switch (message.fMessage) {
      case kMsgQuit:
      case kMsgClose:
      case kMsgDestroy:
        handOn = message;
        done = true;
        break;
      case kMsgKeyDown: done = message.fLong == kKeyEnter || message.fLong == kKeyEscape; break;
      case kMsgLeftDown:
      case kMsgLeftDouble: done = layer->mGetBounds().mContains(message.fX, message.fY); break;
      case kMsgTimer:
        // Only two timers matter here: the dialog's own moves the text, and the one with
        // kPCMTimerId still reaches the main window procedure. Others are dropped.
        if (message.fWord == kScrollTextTimerId) {
          if (view != nullptr) view->mStep();
        } else if (message.fWord == kPCMTimerId) {
          gMainWndProc(message);
        }
        break;
      case kMsgPaint:
      case kMsgQueryNewPalette:
      case kMsgPaletteChanged: gMainWndProc(message); break;
      default: break;  // the game behind the dialog hears nothing
    }
  }
  window.mStopTimer(kScrollTextTimerId);
  layer->mClose();
  layer->mRemoveHandler();
  layer->mDispose();
  stage->mRedraw(false);
  if (handOn.fMessage != kMsgNone) window.mPostMessage(handOn);
  return true;
}

}  // namespace

void gShowScrollTextDialog(const tString& text, bool postEvent) {
  const tScrollText prepared = gPrepareScrollText(text);
  bool shown = false;
  {
    gFreezeTicks();
    struct tThaw {
      // The destructor runs however the block is left, so each freeze gets its thaw, and the ticks
      // run again before the message box opens.
      ~tThaw() { gUnfreezeTicks(); }
    } thaw;
    shown = gRunScrollTextDialog(prepared);
  }
  // The box stops the tick clock by itself.
  if (!shown) gShowMessageBoxStrings(gGetWindowTitle(), gScrollTextForDisplay(prepared), 0);
  // Posted whether the dialog or the message box showed the text, so a waiting listener hears of
  // the end either way.
  if (postEvent) gPostEvent(tDialogClosedEvent{}.mRecord());
}
