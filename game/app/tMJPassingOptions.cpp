/*
 * Lets the player choose how discards are passed, keeping the controls and the fields fMode and
 * fTime in step. mAfterLoad puts the stored choice on the controls through mShow; from then on
 * mReadItems copies the controls back into the fields, on idle as well as on list events. OK reads
 * them a last time, stores them when the preferences are open, closes the dialog and then applies
 * the choice to the running table.
 */
#include "game/app/tMJPassingOptions.h"

#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tMJMenus.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJPassingOptions.h"
#include "platform/tKeys.h"

namespace {

// A position in this table is the number stored as the pass time, so the order must stay: 0 is one
// second, 4 is five seconds, 7 is one minute.
constexpr const char* kTimeTags[kMJPassTimeCount] = {"tPassTimer1Second",   "tPassTimer2Seconds", "tPassTimer3Seconds",
                                                     "tPassTimer4Seconds",  "tPassTimer5Seconds", "tPassTimer10Seconds",
                                                     "tPassTimer30Seconds", "tPassTimer1Minute"};
const tString kRadio("gMJPassing");
const tString kSpinner("bPassTimerSpinner");

int32_t gPassPref(const tPrefKey& key) { return gMainPrefs.mIsOpen() ? gGetPref(key) : gPrefDefault(key); }

}  // namespace

tMJPassingOptionsDialog::tMJPassingOptionsDialog() { mSetWantsIdle(true); }

void tMJPassingOptionsDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fTimes.clear();
  for (const char* tag : kTimeTags) fTimes.push_back(gTextForTag(tag));
  fPassTimer.mSet(0, kMJPassTimeCount, kPassTimerListId, &fTimes);
  fOk.mSet(&mOn<&tMJPassingOptionsDialog::mOnOk>, this);
  fCancel.mSet(&mOn<&tMJPassingOptionsDialog::mOnCancel>, this);
  fDefaults.mSet(&mOn<&tMJPassingOptionsDialog::mOnDefaults>, this);
  mPublishScope("tMJPassingOptions");
  mPublish(fOk, "mOk");
  mPublish(fCancel, "mCancel");
  mPublish(fDefaults, "mDefaults");
  mPublish(fPassTimer, "mPassTimer");
}

void tMJPassingOptionsDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  int32_t mode = gPassPref(kPrefPassingPref);
  int32_t time = gPassPref(kPrefPassingTimePref);
  // Stored numbers outside the ranges are replaced before they reach the controls: a time of 8 is
  // past the last entry, 7, and becomes kMJDefaultPassTime.
  if (mode < kMJPassAutomatic || mode > kMJPassTimed) mode = kMJPassAutomatic;
  if (time < 0 || time >= kMJPassTimeCount) time = kMJDefaultPassTime;
  mShow(uint32_t(mode), uint32_t(time));
  // Until this is set mIdle leaves the controls unread, since they do not show the stored choice
  // yet.
  fSetUp = true;
}

void tMJPassingOptionsDialog::mShow(uint32_t mode, uint32_t time) {
  // Modes count from 0 and radio values from 1: mode 2 sets radio value 3, and mReadItems takes
  // the 1 off again.
  mSetRadioValue(kRadio, int32_t(mode) + 1);
  fPassTimer.mSetSelection(time);
  mReadItems();
}

void tMJPassingOptionsDialog::mReadItems() {
  const int32_t radio = mGetRadioValue(kRadio);
  // Without a radio value from 1 to 3 the last mode stays; a list selection past the end counts as
  // 4, five seconds.
  if (radio >= 1 && radio <= 3) fMode = uint32_t(radio - 1);
  fTime = fPassTimer.mGet().fSelection < uint32_t(kMJPassTimeCount) ? fPassTimer.mGet().fSelection : 4;
  if (tObjBase* spinner = mFindPart(kSpinner)) spinner->mSetDisabled(fMode != uint32_t(kMJPassTimed));
}

void tMJPassingOptionsDialog::mIdle() {
  if (fSetUp) {
    // Comparing the fields before and after a reading finds a changed radio button without needing
    // an event for it.
    const uint32_t mode = fMode, time = fTime;
    mReadItems();
    if (mode != fMode || time != fTime) mShow(fMode, fTime);
  }
  tCorvaneDialogHandler::mIdle();
}

bool tMJPassingOptionsDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType == kEvtKey) {
    const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
    if (key == kKeyEnter) mOnOk();
    if (key == kKeyEscape) mOnCancel();
    return true;
  }
  if (tListChosenEvent::mIs(event)) {
    const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
    if (chosen.fListId == kPassTimerListId && chosen.fIndex >= 0 && chosen.fIndex < kMJPassTimeCount)
      fPassTimer.mSetSelection(uint32_t(chosen.fIndex));
    mReadItems();
    return true;
  }
  return false;
}

void tMJPassingOptionsDialog::mOnOk() {
  mReadItems();
  if (gMainPrefs.mIsOpen()) {
    gSetPref(kPrefPassingPref, int32_t(fMode));
    gSetPref(kPrefPassingTimePref, int32_t(fTime));
  }
  // Copied first, because the members must not be read once mCloseAndRelease has given the dialog
  // up.
  const int32_t mode = int32_t(fMode), time = int32_t(fTime);
  mCloseAndRelease();
  if (gMJManager != nullptr) gMJApplyPassingChoice(*gMJManager, mode, time, gMJMenuHooks().mHasActionsBar(*gMJManager));
}

void tMJPassingOptionsDialog::mOnCancel() { mCloseAndRelease(); }

void tMJPassingOptionsDialog::mOnDefaults() { mShow(uint32_t(kMJPassAutomatic), uint32_t(kMJDefaultPassTime)); }

bool gOpenMJPassingOptions() {
  // The game's dialog layer, or the first free one above it while a notice stands there.
  for (int32_t at = kGameDialogLayer; at < kDialogLayers; ++at) {
    // A reference, so a layer made here is also stored in gDialogLayers for later use.
    tPairlockDialogObj*& layer = gDialogLayers[at];
    if (layer == nullptr && gGetMyStage() != nullptr) {
      layer = new tPairlockDialogObj();
      gGetMyStage()->mAddChild(layer);
      layer->mResetBounds();
    }
    if (layer == nullptr || layer->mIsOpen()) continue;
    auto* dialog = new tMJPassingOptionsDialog();
    if (layer->mOpen(dialog, false) != nullptr) return true;
    // A failed open leaves the dialog owned here, and the search ends instead of trying a higher
    // layer.
    delete dialog;
    return false;
  }
  return false;
}
