/*
 * Keeps a dialog running inside a blocking call. Each turn takes one window message, turns it into
 * engine events through the main window procedure or a posted key event, and then empties the
 * event queue into the dialog's layer. A turn without a message draws and counts a frame instead.
 */
#include "engine/ui/tModalLoop.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tObjBase.h"
#include "engine/shell/tAppShell.h"
#include "engine/shell/tMainStage.h"
#include "platform/tTerminationSignals.h"

bool gModalStep(tMainStage& stage, tWindowMessage& message) {
  tWindowBackend& window = gWindowBackend();
  if (window.mPeekMessage(message) || window.mWaitForFrame(message)) return true;
  stage.mRedraw(false);
  window.mFrameDone();
  return false;
}

tWindowMessage gRunModalLayer(tMainStage& stage, tObjBase& layer, const std::function<bool()>& done,
                              const std::function<void()>& cancel) {
  tWindowMessage handOn;
  while (!done()) {
    // A signal's request to end cancels the dialog and stays pending for the window's own loop.
    if (gTerminationRequestPending()) {
      cancel();
      break;
    }
    tWindowMessage message;
    if (!gModalStep(stage, message)) continue;
    switch (message.fMessage) {
      case kMsgQuit:
      case kMsgClose:
      case kMsgDestroy:
        handOn = message;
        // The loop asks `done` again rather than leaving here, so `cancel` has to make it hold; a
        // further close message before then replaces the one in `handOn`.
        cancel();
        continue;
      case kMsgKeyDown:
        if (message.fLong != 0) {
          gGetEvtMgr().mPostEvent(tKeyEvent{int32_t(message.fLong | gEventModifiers(message.fModifiers))}.mRecord());
        }
        break;
      case kMsgChar:
      case kMsgPaint:
      case kMsgQueryNewPalette:
      case kMsgPaletteChanged: gMainWndProc(message); break;
      case kMsgTimer:
        if (message.fWord == kPCMTimerId) gMainWndProc(message);
        break;
      default:
        if (gMouseEventType(message.fMessage) != 0) gMainWndProc(message);
        break;
    }
    // Only the dialog hears the input; menu commands and the like are dropped.
    for (tEvtRecord record; gGetEvtMgr().mPopEvent(record);) {
      const bool input =
          (record.fType >= kEvtLeftDown && record.fType <= kEvtControl) || record.fType == kEvtNotification;
      // `done` is asked for each record because an earlier one of the same batch may have ended
      // the dialog; the rest are still popped, and dropped.
      if (input && !done()) layer.mHandleEvent(record);
    }
  }
  return handOn;
}
