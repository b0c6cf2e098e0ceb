/*
 * Lets two people choose names, times and a kind of game, stores the choices as preferences and
 * asks for the game to start. The shared base binds the lists, selects the stored names, and
 * copies the controls into its own fields every frame and once more at the start. Both dialogs
 * hold the game from mAfterLoad until mCloseAndRemove. The start is an event queued for the next
 * frame after the preferences are written and the dialog is closed, so the order of those steps
 * matters.
 */
#include "game/modes/tTwoPlayerSetupDialogs.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tPrefsStore.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/common/tSoundIds.h"
#include "game/play/tPlayStage.h"

namespace {

// The text without what a preference cannot hold: CR, LF, 0xFF, '=' and 0xFE.
tString gStripped(tString text) {
  // Works on a parameter taken by value, so the name in the dialog's field keeps its characters
  // and only the stored text is stripped.
  tPrefsStore::mStripChars(text);
  return text;
}

bool gMouseWithoutEffect(const tEvtRecord& event) {
  return event.fType == kEvtLeftDown || event.fType == kEvtRightDown || event.fType == kEvtMouseMove;
}

}  // namespace

// --- Shared ---------------------------------------------------------------------------------------

tTwoPlayerSetupBase::tTwoPlayerSetupBase(uint32_t nameId1, uint32_t nameId2, uint32_t timeId1, uint32_t timeId2)
    : fTimes(
          {gTextForTag("t60seconds"), gTextForTag("t45seconds"), gTextForTag("t30seconds"), gTextForTag("t15seconds")}),
      fNameId1(nameId1),
      fNameId2(nameId2),
      fTimeId1(timeId1),
      fTimeId2(timeId2) {
  // Without idle calls mReadControls would run only at the start of a game, and a typed name would
  // not reach its list entry before then.
  mSetWantsIdle(true);  // the choices follow the controls every frame
}

void tTwoPlayerSetupBase::mBindShared() {
  // The name lists are filled before they are bound. The drop lists get the addresses of these
  // vectors, which are members and so stay in place while the dialog lives.
  gFillPlayerNameList2(fList1, fList2);
  fPlayerOneNameList.mSet(0, 12, fNameId1, &fList1);
  fPlayerTwoNameList.mSet(0, 12, fNameId2, &fList2);
  fPlayerOneTimeList.mSet(0, kTimeChoices, fTimeId1, &fTimes);
  fPlayerTwoTimeList.mSet(0, kTimeChoices, fTimeId2, &fTimes);
}

void tTwoPlayerSetupBase::mSelectStoredNames() {
  tPlayStage& stage = gPlayStage();
  const int32_t stored1 = stage.mGetPref("CurrentPlayerName", 0);
  const int32_t stored2 = stage.mGetPref("CurrentPlayer2Name", 0);
  const int32_t one = gClampSelection(stored1, fList1.size());
  // Two equal stored selections would give both players the same entry, so player two gets the
  // last one instead. With 2 stored for both and five names, player one gets entry 2 and player
  // two entry 4. The same happens when nothing is stored, as both preferences then read 0.
  const int32_t two =
      stored2 == stored1 ? int32_t(fList2.empty() ? 0 : fList2.size() - 1) : gClampSelection(stored2, fList2.size());
  fPlayerOneNameList.mSetSelection(uint32_t(one));
  fPlayerTwoNameList.mSetSelection(uint32_t(two));
  // An empty list has no entry to index, so the field is set to an empty name.
  fPlayerOneName.mSet(fList1.empty() ? tString() : fList1[size_t(one)]);
  fPlayerTwoName.mSet(fList2.empty() ? tString() : fList2[size_t(two)]);
}

void tTwoPlayerSetupBase::mReadControls() {
  const uint32_t one = fPlayerOneNameList.mGet().fSelection, two = fPlayerTwoNameList.mGet().fSelection;
  // The field's text goes into the selected entry, so typing renames that entry. The check covers
  // an empty list, where even selection 0 is out of range.
  if (one < fList1.size()) fList1[one] = fPlayerOneName.mGet();
  if (two < fList2.size()) fList2[two] = fPlayerTwoName.mGet();
  // Entries count from 0 and the stored difficulty from 1: the 60-second entry gives 1 and the
  // 15-second entry gives 4. Reordering fTimes would change what the stored numbers mean.
  fPlayerOneTime = fPlayerOneTimeList.mGet().fSelection + 1;
  fPlayerTwoTime = fPlayerTwoTimeList.mGet().fSelection + 1;
}

void tTwoPlayerSetupBase::mIdle() {
  mReadControls();
  tCorvaneDialogHandler::mIdle();
}

bool tTwoPlayerSetupBase::mTakeListChoice(const tEvtRecord& event) {
  if (!tListChosenEvent::mIs(event)) return false;
  const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
  // A negative index becomes a huge unsigned value here, so it fails the range checks below and
  // changes nothing, yet the event still counts as taken.
  const uint32_t index = uint32_t(chosen.fIndex);
  const auto pickName = [&](tDropListData& list, tNameList& names, tValueI<tString>& field, const char* fresh) {
    if (index >= names.size()) return;
    // Selection and field have to change together. If the field kept the old text, the next
    // mReadControls would write it over the name just picked.
    list.mSetSelection(index);
    field.mSet(names[index]);
    // A fresh default entry always stays at the end.
    if (index + 1 == names.size()) {
      names.push_back(gTextForTag(fresh));
      list.mListChanged();
    }
  };
  if (chosen.fListId == fNameId1) {
    pickName(fPlayerOneNameList, fList1, fPlayerOneName, "tSoloMultiplayerDefaultName");
  } else if (chosen.fListId == fNameId2) {
    pickName(fPlayerTwoNameList, fList2, fPlayerTwoName, "tSoloMultiplayerDefaultName2");
  } else if (chosen.fListId == fTimeId1 || chosen.fListId == fTimeId2) {
    if (index < fTimes.size())
      (chosen.fListId == fTimeId1 ? fPlayerOneTimeList : fPlayerTwoTimeList).mSetSelection(index);
  } else {
    // A list that is not one of the four shared ones is left to the caller.
    return false;
  }
  return true;
}

void tTwoPlayerSetupBase::mStartTwoPlayerGame(uint32_t gameType, bool kids) {
  // Reads the controls once more, so that what was typed or chosen since the last idle call is
  // stored too.
  mReadControls();
  fGameType = gameType;
  tPlayStage& stage = gPlayStage();
  // The lists are stored with both selections, which mSelectStoredNames looks up when a set-up
  // opens again; the two names this game uses are stored separately below.
  gStoreTwoPlayerNames(fList1, int32_t(fPlayerOneNameList.mGet().fSelection), fList2,
                       int32_t(fPlayerTwoNameList.mGet().fSelection));
  stage.mSetPref("2GameTypePlayer", int32_t(gameType));
  stage.mSetPrefString("2PlayerNameForPlayerOne", gStripped(fPlayerOneName.mGet()));
  stage.mSetPrefString("2PlayerNameForPlayerTwo", gStripped(fPlayerTwoName.mGet()));
  stage.mSetPref("2PlayerDifficultyForPlayerOne", int32_t(fPlayerOneTime));
  stage.mSetPref("2PlayerDifficultyForPlayerTwo", int32_t(fPlayerTwoTime));
  stage.mSetPref("2PlayerKidsGame", kids ? 1 : 0);
  if (!kids) return;  // the full set-up stores its layout before it asks for the game
  mCloseAndRemove();
  // Queued, not acted on at once: the dialog has been closed and its hold released before the
  // stage gets the event.
  stage.mQueueNextFrameEvent(tAppEvent{kStartTwoPlayerEvent}.mRecord());
}

void tTwoPlayerSetupBase::mCloseAndRemove() {
  // The hold is released before the check below, so the game is let go even when the dialog
  // already has another handler.
  fHeld.mLetGo();
  tDialogObj* dialog = mGetDialog();
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  dialog->mClose();
  dialog->mRemoveHandler();
}

// --- The full set-up ------------------------------------------------------------------------------

tNew2PlayerSetupDialog::tNew2PlayerSetupDialog()
    : tTwoPlayerSetupBase(kNameListId1, kNameListId2, kTimeListId1, kTimeListId2) {}

void tNew2PlayerSetupDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOk.mSet(&tNew2PlayerSetupDialog::mOk, this);
  fCancel.mSet(&tNew2PlayerSetupDialog::mClose, this);
  fExit.mSet(&tNew2PlayerSetupDialog::mClose, this);
  // Must come before the publishing below, so that the lists are filled and bound when they become
  // visible to the dialog.
  mBindShared();
  gFillLayoutListTwoPlayer(fLayouts);
  fLayout.mSet(0, 12, kLayoutListId, &fLayouts);
  mPublishScope("tNew2PlayerSetup");
  mPublish(fBestTimeText, "mBestTimeText");
  mPublish(fMostTilesText, "mMostTilesText");
  mPublish(fCompetitionText, "mCompetitionText");
  mPublish(fPlayerOneNameList, "mPlayerOneName");
  mPublish(fPlayerTwoNameList, "mPlayerTwoName");
  mPublish(fLayout, "mLayout");
  mPublish(fPlayerOneName, "fPlayerOneName");
  mPublish(fPlayerTwoName, "fPlayerTwoName");
  mPublish(fPlayerOneTimeList, "mPlayerOneTime");
  mPublish(fPlayerTwoTimeList, "mPlayerTwoTime");
  mPublish(fExit, "mExit");
  mPublish(fOk, "mOk");
  mPublish(fCancel, "mCancel");
  mPublish(fGameTypeRadio, "fGameTypeRadio");
}

void tNew2PlayerSetupDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  fBestTimeText.mSet(gTextForTag("tBestTimeText"));
  fMostTilesText.mSet(gTextForTag("tMostTilesText"));
  fCompetitionText.mSet(gTextForTag("tCompetitionText"));
  mSelectStoredNames();
  tPlayStage& stage = gPlayStage();
  fGameType = uint32_t(stage.mGetPref("2GameTypePlayer", 1));
  // A stored value outside the three kinds falls back to the first, so the radio below has a valid
  // choice to show.
  if (fGameType < 1 || fGameType > 3) fGameType = 1;
  fLayout.mSetSelection(uint32_t(gLayoutListEntry(stage.mGetPref("CurrentLayoutID", 142), kTwoPlayerLayouts)));
  // Layout numbers start at 120, so the default layout 142 is entry 22. It is selected when the
  // stored layout gives an entry beyond the end of the list.
  if (fLayout.mGet().fSelection >= fLayouts.size()) fLayout.mSetSelection(142 - 120);
  fGameTypeRadio.mSet(int32_t(fGameType));
  mSetRadioValue(tString("gNew2PlayerTypeRadio"), int32_t(fGameType));
  stage.mRedraw();
  fHeld.mHold(true);
}

void tNew2PlayerSetupDialog::mIdle() {
  const int32_t radio = fGameTypeRadio.mGet();
  // A radio value outside 1 to 3 keeps the previous game type.
  if (radio >= 1 && radio <= 3) fGameType = uint32_t(radio);
  // The time spinners are enabled only for game type 2; for the other two they are disabled again
  // on every frame.
  const bool spinners = fGameType == 2;
  for (const char* name : {"b2PlayerOneSpinner", "b2PlayerTwoSpinner"})
    if (tObjBase* spinner = mFindPart(tString(name))) spinner->mSetDisabled(!spinners);
  tTwoPlayerSetupBase::mIdle();
}

void tNew2PlayerSetupDialog::mOnOk() {
  // Takes over a radio choice made since the last frame; without it the game type passed on below
  // could be the old one.
  mIdle();
  mStartTwoPlayerGame(fGameType, false);
  const int32_t entry = int32_t(fLayout.mGet().fSelection);
  // One entry gives two numbers: entry 0 is file pattern 19 and layout 120, entry 22 is pattern 41
  // and layout 142. The two offsets have to change together.
  tString file(gMakePatternFileName(entry + 19).c_str());
  tPlayStage& stage = gPlayStage();
  stage.mSetPrefString("CurrentLayout", file);
  stage.mSetPref("CurrentLayoutID", entry + 120);
  // The layout preferences are written by now; closing and asking for the game come last, so the
  // start finds them complete.
  mCloseAndRemove();
  stage.mQueueNextFrameEvent(tAppEvent{kStartTwoPlayerEvent}.mRecord());
}

bool tNew2PlayerSetupDialog::mHandleEvent(tEvtRecord& event) {
  if (tListChosenEvent::mIs(event)) {
    const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
    if (chosen.fListId == kLayoutListId) {
      // Choosing the layout already selected, or an index outside the list, changes nothing, but
      // the event is still taken.
      if (uint32_t(chosen.fIndex) < fLayouts.size() && uint32_t(chosen.fIndex) != fLayout.mGet().fSelection)
        fLayout.mSetSelection(uint32_t(chosen.fIndex));
      return true;
    }
    // List choices are tried before the base handler sees the event; a choice from a list unknown
    // here goes on to it.
    if (mTakeListChoice(event)) return true;
  }
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (gMouseWithoutEffect(event)) return true;
  if (event.fType != kEvtKey) return false;
  // The key that closes the set-up is used: passed on, the title behind would take it too (Enter
  // there starts a classic game instead of this one).
  const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
  if (key == kKeyEnter) mOnOk();
  if (key == kKeyEscape) mCloseAndRemove();
  return key == kKeyEnter || key == kKeyEscape;
}

// --- The kids' set-up -----------------------------------------------------------------------------

tKids2PlayerSetupDialog::tKids2PlayerSetupDialog()
    : tTwoPlayerSetupBase(kNameListId1, kNameListId2, kTimeListId1, kTimeListId2) {}

void tKids2PlayerSetupDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fFastestTime.mSet(&tKids2PlayerSetupDialog::mStartKind<1>, this);
  fMostTiles.mSet(&tKids2PlayerSetupDialog::mStartKind<2>, this);
  fCancel.mSet(&tKids2PlayerSetupDialog::mCancelAction, this);
  fExit.mSet(&tKids2PlayerSetupDialog::mExitAction, this);
  mBindShared();
  mPublishScope("tKids2PSetup");
  mPublish(fPlayerOneNameList, "mPlayerOneName");
  mPublish(fPlayerTwoNameList, "mPlayerTwoName");
  mPublish(fPlayerOneName, "fPlayerOneName");
  mPublish(fPlayerTwoName, "fPlayerTwoName");
  mPublish(fPlayerOneTimeList, "mPlayerOneTime");
  mPublish(fPlayerTwoTimeList, "mPlayerTwoTime");
  mPublish(fExit, "mExit");
  mPublish(fFastestTime, "mFastestTime");
  mPublish(fMostTiles, "mMostTiles");
  mPublish(fCancel, "mCancel");
}

void tKids2PlayerSetupDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  // There is no radio here, so the type only gets a starting value; mStartTwoPlayerGame replaces
  // it with the kind it is given.
  fGameType = 1;
  mSelectStoredNames();
  gPlayStage().mRedraw();
  fHeld.mHold(true);
}

void tKids2PlayerSetupDialog::mOnCancel() {
  // The dialog goes first, which also releases the game, and then the voice is played.
  mCloseAndRemove();
  gPlayStage().mPlayVoice(kVoiceKidsCancel);
}

bool tKids2PlayerSetupDialog::mHandleEvent(tEvtRecord& event) {
  if (mTakeListChoice(event)) return true;
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (gMouseWithoutEffect(event)) return true;
  if (event.fType != kEvtKey) return false;
  // Escape is the one key used here. Others, Enter included, are reported as not handled, since no
  // single button stands for OK in this set-up.
  if ((tKeyEvent::mFrom(event).fKey & 0xFF) != kKeyEscape) return false;
  mOnCancel();
  return true;
}
