/*
 * Edits a private copy of the arcade setup and publishes it only on OK. After loading, the
 * preferences fill that copy and the copy fills the controls; from then on mIdle reads the
 * controls back every frame. Picks from the drop lists arrive as events and only move the
 * selection or the name field, which the next read picks up. OK and Cancel both end in
 * mCloseAndRemove, and the destructor resumes the game that was paused.
 */
#include "game/modes/tArcadeSetupDialog.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/modes/tPlayerNameStore.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

// Keeps the order of the tags, because a list's index is itself the stored choice: timer index 3
// is "tThreeMinutes", difficulty index 1 is "tMediumArcade".
std::vector<tString> gTagTexts(std::initializer_list<const char*> tags) {
  std::vector<tString> out;
  for (const char* tag : tags) out.push_back(gTextForTag(tag));
  return out;
}

// Removes what a preference cannot hold: CR, LF, 0xFF, '=' and 0xFE.
tString gStripped(const tString& text) {
  // Dropped characters leave no gap: "A=B" becomes "AB", and "==" becomes empty, which the caller
  // has to handle.
  tString out;
  for (int32_t i = 0; i < text.mGetLength(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n' && c != 0xFF && c != u'=' && c != 0xFE) out.mAppendChar(c);
  }
  return out;
}

}  // namespace

tArcadeDialog::tArcadeDialog()
    : fTimerEntries(gTagTexts(
          {"tNoTimer", "tOneMinute", "tTwoMinutes", "tThreeMinutes", "tFourMinutes", "tFiveMinutes", "tSixMinutes"})),
      fDifficultyEntries(gTagTexts({"tEasyArcade", "tMediumArcade", "tAdvancedArcade", "tMasterArcade"})) {
  mSetWantsIdle(true);  // the setup follows the controls every frame
}

tArcadeDialog::~tArcadeDialog() {
  tPlayManager* manager = gPlayStage().mCurrentPlayManager();
  // The saved pointer is compared with the current manager before use, so a game replaced while
  // the dialog was open is not touched through it.
  if (fPaused != nullptr && manager == fPaused) manager->mResumeGame(true);
}

void tArcadeDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  // The names are filled in before the list is set up on them. The lists are given the addresses
  // of member vectors, which therefore have to live as long as this handler.
  gFillPlayerNameList(fNameEntries);
  fNameList.mSet(0, 6, kNameListId, &fNameEntries);
  fTimer.mSet(0, 7, kTimerListId, &fTimerEntries);
  fDifficulty.mSet(0, 4, kDifficultyListId, &fDifficultyEntries);
  fOk.mSet(&tArcadeDialog::mOk, this);
  fCancel.mSet(&tArcadeDialog::mCancel, this);
  mPublishScope("tArcadeSetup");
  mPublish(fOk, "mOk");
  mPublish(fCancel, "mCancel");
  mPublish(fPlayerName, "fPlayerName");
  mPublish(fNameList, "mDropListName");
  mPublish(fTimer, "mTimer");
  mPublish(fDifficulty, "mDifficulty");
  mPublish(fHelps, "fHelps");
}

void tArcadeDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  tPlayStage& stage = gPlayStage();
  // The saved index may not fit the present list, so it is clamped; an empty list is handled
  // separately below.
  const int32_t chosen = gClampSelection(stage.mGetPref("CurrentPlayerName", 0), fNameEntries.size());
  fNameList.mSetSelection(uint32_t(chosen));
  fSetup.fPlayerName = fNameEntries.empty() ? tString() : fNameEntries[size_t(chosen)];
  fSetup.fTimerChoice = stage.mGetPref("ArcadeTimer", 3);
  // An out-of-range preference falls back to the default instead of the nearest choice: -1 gives
  // 3. This runs before the seconds are derived from the choice.
  if (fSetup.fTimerChoice < 0 || fSetup.fTimerChoice >= tArcadeSetupInfo::kTimerChoices) fSetup.fTimerChoice = 3;
  fSetup.mSetTimerSeconds();
  fSetup.fDifficulty = stage.mGetPref("ArcadeDifficulty", 1);
  if (fSetup.fDifficulty < 0 || fSetup.fDifficulty >= tArcadeSetupInfo::kDifficulties) fSetup.fDifficulty = 1;
  fSetup.fHelpsOn = stage.mGetPref("HelpAndBack", 1) != 0 ? 1 : 0;
  // The controls must hold the setup before the first mIdle, or mReadControls would overwrite the
  // loaded choices with whatever the controls contained.
  mShowSetup();
  if (tPlayManager* manager = stage.mCurrentPlayManager()) {
    manager->mPauseGame(true);
    fPaused = manager;
  }
}

void tArcadeDialog::mShowSetup() {
  fPlayerName.mSet(fSetup.fPlayerName);
  fTimer.mSetSelection(uint32_t(fSetup.fTimerChoice));
  fDifficulty.mSetSelection(uint32_t(fSetup.fDifficulty));
  fHelps.mSet(fSetup.fHelpsOn);
}

void tArcadeDialog::mReadControls() {
  fSetup.fPlayerName = fPlayerName.mGet();
  const uint32_t chosen = fNameList.mGet().fSelection;
  // Typing renames the selected entry in place, frame by frame; the list is stored only on OK, so
  // Cancel drops the edits.
  if (chosen < fNameEntries.size()) fNameEntries[chosen] = fSetup.fPlayerName;
  fSetup.fTimerChoice = int32_t(fTimer.mGet().fSelection);
  fSetup.mSetTimerSeconds();
  fSetup.fDifficulty = int32_t(fDifficulty.mGet().fSelection);
  fSetup.fHelpsOn = fHelps.mGet() != 0 ? 1 : 0;
}

void tArcadeDialog::mIdle() {
  mReadControls();
  tCorvaneDialogHandler::mIdle();
}

void tArcadeDialog::mOnOk() {
  // Read again because Enter can arrive after the last idle, with newer text in the field.
  mReadControls();
  tString name = fSetup.fPlayerName.mIsEmpty() ? tString(" ") : fSetup.fPlayerName;
  name = gStripped(name);
  // Second check, since stripping can empty a name that was not empty before; the stored name is
  // at least one space.
  if (name.mIsEmpty()) name = tString(" ");
  fSetup.fPlayerName = name;
  tPlayStage& stage = gPlayStage();
  stage.mSetPrefString("PlayerName", name);
  stage.mSetPref("ArcadeTimer", fSetup.fTimerChoice);
  stage.mSetPref("ArcadeDifficulty", fSetup.fDifficulty);
  stage.mSetPref("HelpAndBack", fHelps.mGet() != 0 ? 1 : 0);
  const uint32_t chosen = fNameList.mGet().fSelection;
  if (chosen < fNameEntries.size()) fNameEntries[chosen] = name;
  gStorePlayerName(fNameEntries, int32_t(chosen));
  // The global setup is filled before the start event is queued, so it is ready when the event is
  // handled on the next frame.
  gArcadeSetup = fSetup;
  mCloseAndRemove();
  stage.mQueueNextFrameEvent(tAppEvent{kArcadeStartEvent}.mRecord());
}

void tArcadeDialog::mOnCancel() { mCloseAndRemove(); }

void tArcadeDialog::mCloseAndRemove() {
  tDialogObj* dialog = mGetDialog();
  // Does nothing when the dialog is gone or already has another handler, so a repeated close is
  // harmless.
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  dialog->mClose();
  dialog->mRemoveHandler();
}

uint32_t tArcadeDialog::mOk(tArcadeDialog* dialog, intptr_t, intptr_t) {
  dialog->mOnOk();
  return 0;
}

uint32_t tArcadeDialog::mCancel(tArcadeDialog* dialog, intptr_t, intptr_t) {
  dialog->mOnCancel();
  return 0;
}

bool tArcadeDialog::mHandleEvent(tEvtRecord& event) {
  if (tListChosenEvent::mIs(event)) {
    const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
    // As unsigned, an index of -1 becomes 4294967295 and fails every range check below.
    const uint32_t index = uint32_t(chosen.fIndex);
    if (chosen.fListId == kTimerListId && index < fTimerEntries.size()) fTimer.mSetSelection(index);
    if (chosen.fListId == kDifficultyListId && index < fDifficultyEntries.size()) fDifficulty.mSetSelection(index);
    if (chosen.fListId == kNameListId && index < fNameEntries.size()) {
      // Selection and name field change together; otherwise the next mReadControls would write the
      // old name over the newly picked entry.
      fNameList.mSetSelection(index);
      fPlayerName.mSet(fNameEntries[index]);
      // A fresh default entry always stays at the end.
      if (index + 1 == fNameEntries.size()) {
        // Picking index 2 of three entries appends a fourth, so typing over the picked one still
        // leaves a default to choose.
        fNameEntries.push_back(gTextForTag("tSoloMultiplayerDefaultName"));
        fNameList.mListChanged();
      }
    }
    // The three ids are consecutive, 23021 to 23023, so this range covers exactly these lists;
    // their events are consumed even when the index was rejected.
    if (chosen.fListId >= kNameListId && chosen.fListId <= kDifficultyListId) return true;
  }
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType != kEvtKey) return false;
  // Only the low byte is compared: 13 is Enter, 27 is Escape. The base handler has had the event
  // first.
  const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
  if (key == 13) mOnOk();
  if (key == 27) mOnCancel();
  // Uses only the local key, because either call above may already have removed this handler from
  // its dialog.
  return key == 13 || key == 27;
}
