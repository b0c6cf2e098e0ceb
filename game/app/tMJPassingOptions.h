// The passing options dialog of the mah-jongg table ("dMJPassingOptions", opened by the menu's
// Passing Options): the radio group "gMJPassing" (bAutoPass, bManPass, bPassTimer: the modes 0, 1
// and 2 as the values 1 to 3) and the pass-time list "bPassTimerSpinner" (1 second to 1 minute),
// enabled only while the timed mode is chosen and following the radio buttons at once. OK (or
// Enter) stores "PassingPref" and "PassingTimePref" and applies the choice to a discard the user
// is being asked about (tMJPassingOptions.h in the table); Cancel (or Esc) stores nothing;
// Defaults shows automatic passing and 5 seconds until OK. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"

class tMJPassingOptionsDialog : public tCorvaneDialogHandler {
 public:
  static constexpr uint32_t kPassTimerListId = 24011;

  tMJPassingOptionsDialog();

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJPassingOptions"); }
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  void mOnOk();
  void mOnCancel();
  void mOnDefaults();
  // The mode and the time from the controls; the time list follows the mode.
  void mReadItems();

  uint32_t mMode() const { return fMode; }
  uint32_t mTime() const { return fTime; }
  const tDropListData& mPassTimer() const { return fPassTimer; }

 private:
  template <void (tMJPassingOptionsDialog::*kMember)()>
  static uint32_t mOn(tMJPassingOptionsDialog* dialog, intptr_t, intptr_t) {
    (dialog->*kMember)();
    return 0;
  }
  void mShow(uint32_t mode, uint32_t time);

  tAction<tMJPassingOptionsDialog> fOk, fCancel, fDefaults;
  tDropListData fPassTimer;
  std::vector<tString> fTimes;
  uint32_t fMode = 0;
  uint32_t fTime = 4;
  bool fSetUp = false;
};

// Opens the dialog on the game's dialog layer (or the first free one above it); false when none is free.
bool gOpenMJPassingOptions();
