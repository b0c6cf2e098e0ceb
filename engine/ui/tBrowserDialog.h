// tBrowserDialog: the help dialog ("myBrowser", scope "tBrowserDialog"): a help page in the
// dialog's browser ("testHTML", tBrowser.h), which the reader scrolls and whose links they follow,
// and a button that closes it. Enter and Escape close it as the button does; other keys are
// swallowed. Opened on a dialog layer with tDialogObj::mOpen, which owns it from then on. A page
// that cannot be opened is reported by the browser; the dialog then shows an empty pane.
#pragma once

#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogPause.h"

class tBrowser;

class tBrowserDialog : public tCorvaneDialogHandler {
 public:
  static constexpr const char* kViewName = "testHTML";

  explicit tBrowserDialog(const tString& page) : fPage(page) {}

  bool mHandleEvent(tEvtRecord& event) override;
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("myBrowser"); }
  // Centres the dialog, then opens the page in its browser.
  void mAfterLoad(tVisObject* group) override;

  tBrowser* mGetView() const { return fView; }

 private:
  static uint32_t mOnExit(tBrowserDialog* dialog, intptr_t a, intptr_t b);
  void mExit();

  tAction<tBrowserDialog> fExit;
  tString fPage;
  tBrowser* fView = nullptr;
  tDialogPauseHold fPause;
};
