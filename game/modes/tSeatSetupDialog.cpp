/*
 * Keeps a seat record, the person's name and the opponents' level lists in step while a set-up is
 * open. A derived dialog fills the lists, and its mReadControls and mUpdateControls move data
 * between controls and record. mIdle runs that pair every frame, while mHandleEvent turns keys
 * into OK or Cancel and list choices into selections.
 */
#include "game/modes/tSeatSetupDialog.h"

#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tPrefsStore.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/modes/tPlayerNameStore.h"
#include "platform/tKeys.h"

tSeatSetupDialog::tSeatSetupDialog(int32_t opponents, uint32_t nameListId)
    : fOpponents(opponents), fNameListId(nameListId) {
  // The loops over fLevel run to fOpponents, and the array has kMaxOpponents entries, so a larger
  // count would run past its end.
  J8_ASSERT(opponents >= 1 && opponents <= kMaxOpponents, "a set-up has one to four opponents");
  mSetWantsIdle(true);  // the record follows the controls every frame
}

void tSeatSetupDialog::mFillLists() {
  fLevelTexts = {gTextForTag("tAIEasy"), gTextForTag("tAIMedium"), gTextForTag("tAIHard")};
  gFillPlayerNameList(fNames);
  for (int32_t i = 0; i < fOpponents; ++i) fLevel[i].mSet(0, kLevels, mLevelListId(i), &fLevelTexts);
  fName.mSet(0, 12, fNameListId, &fNames);
}

void tSeatSetupDialog::mShowChosenName() {
  const uint32_t name = fName.mGet().fSelection;
  if (name < fNames.size()) fPlayerName.mSet(fNames[name]);
}

void tSeatSetupDialog::mShowLevels(const tPairlockStartupInfo& seats) {
  for (int32_t i = 0; i < fOpponents; ++i) {
    // Levels count from 1 and list entries from 0: level 3 selects entry 2, while 0 or 4 selects
    // entry 0.
    const uint32_t level = seats.mSeat(i + 1).fFlag;
    fLevel[i].mSetSelection(level >= 1 && level <= uint32_t(kLevels) ? level - 1 : 0);
  }
}

void tSeatSetupDialog::mReadName() {
  fSeats.mGetName(0) = fPlayerName.mGet();
  const uint32_t name = fName.mGet().fSelection;
  // The typed text also replaces the chosen saved name, so editing the field renames that entry.
  if (name < fNames.size()) fNames[name] = fPlayerName.mGet();
}

tString& tSeatSetupDialog::mStorableName() {
  mReadControls();
  tString& name = fSeats.mGetName(0);
  if (name.mIsEmpty()) name = " ";
  tPrefsStore::mStripChars(name);
  return name;
}

void tSeatSetupDialog::mTakeListChoice(uint32_t, uint32_t) {}

void tSeatSetupDialog::mIdle() {
  if (!fClosed) {
    // mReadControls writes into fSeats itself, so the old state has to be copied first for the
    // comparison to show a change.
    const tPairlockStartupInfo before = fSeats;
    mReadControls();
    if (!(before == fSeats)) mUpdateControls(fSeats);
  }
  tCorvaneDialogHandler::mIdle();
}

bool tSeatSetupDialog::mHandleEvent(tEvtRecord& event) {
  if (fClosed) return false;
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType == kEvtKey) {
    const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
    if (key == kKeyEnter) mOnOk();
    if (key == kKeyEscape) mOnCancel();
    return true;
  }
  if (!tListChosenEvent::mIs(event)) return false;
  const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
  // A negative index would become a huge unsigned one; dropping it here means mTakeListChoice gets
  // 0 or more.
  if (chosen.fIndex < 0) return true;
  const uint32_t index = uint32_t(chosen.fIndex);
  for (int32_t i = 0; i < fOpponents; ++i)
    if (chosen.fListId == mLevelListId(i) && index < uint32_t(kLevels)) fLevel[i].mSetSelection(index);
  if (chosen.fListId == fNameListId) gChooseListedName(fName, fNames, fPlayerName, index);
  mTakeListChoice(chosen.fListId, index);
  return true;
}
