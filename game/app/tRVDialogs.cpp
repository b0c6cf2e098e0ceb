/*
 * Runs the Ravelstone set-up dialog and the result dialog. Each takes a hold on the running game
 * after loading, remembers it in fHeld, and gives it back on closing or, failing that, in its
 * destructor. The set-up works on its own copies of names, mode and layout, and OK writes them to
 * the preferences before asking for a start. The result dialog reads the live game, or a stored
 * result when there is none, and turns it into texts and a sound. Both pass the next step on as a
 * queued game event after they have closed.
 */
#include "game/app/tRVDialogs.h"

#include <algorithm>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tRVActionsDialog.h"
#include "game/app/tRVPlayScreen.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageObjects.h"
#include "game/common/tSoundIds.h"
#include "game/net/tGameEvents.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/ravelstone/tRVGame.h"
#include "game/ravelstone/tRVPanelRules.h"

// Read by mShowResult when there is no game manager and the dialog's fMode is 1.
tRVStoredResult gLastRVResult;

namespace {

constexpr const char* kSeparator = "   ";

// The dialogs hold the Ravelstone game behind them while they are open.
bool gHoldGame() {
  // The return value tells whether a hold was taken. Callers keep it in fHeld, so that mEndDialog
  // is called only to match an earlier mBeginDialog.
  if (gRVManager == nullptr) return false;
  gRVManager->mBeginDialog();
  if (gRVActionsDialog != nullptr) gRVActionsDialog->mUpdateButtons(true);
  return true;
}

void gReleaseGame(bool held) {
  if (!held || gRVManager == nullptr) return;
  // The hold ends before the panel is refreshed, because mUpdateButtons leaves every button off
  // while a dialog is open.
  gRVManager->mEndDialog();
  if (gRVActionsDialog != nullptr) gRVActionsDialog->mUpdateButtons(false);
}

int32_t gKey(const tEvtRecord& event) { return int32_t(tKeyEvent::mFrom(event).fKey & 0xFF); }

}  // namespace

// --- The set-up --------------------------------------------------------------------------------------

tRVSetup::~tRVSetup() { gReleaseGame(fHeld); }

void tRVSetup::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOkAction.mSet(&tRVSetup::mOk, this);
  fDefaultsAction.mSet(&tRVSetup::mDefaults, this);
  fCancelAction.mSet(&tRVSetup::mCancel, this);
  // The lists are filled first: the drop lists below are given their addresses, and the stored
  // selections are checked against their sizes.
  gFillPlayerNameList2(fSlayerNames, fMasterNames);
  fLayouts = {gTextForTag("tMenuLayoutRVDefault"), gTextForTag("tMenuLayoutRVA"), gTextForTag("tMenuLayoutRVB"),
              gTextForTag("tMenuLayoutRVC")};
  fSlayerList.mSet(0, 12, kSlayerListId, &fSlayerNames);
  fMasterList.mSet(0, 12, kMasterListId, &fMasterNames);
  fLayoutList.mSet(0, uint32_t(kLayouts), kLayoutListId, &fLayouts);
  mPublishScope("tRVSetup");
  mPublish(fOkAction, "mOk");
  mPublish(fDefaultsAction, "mDefaults");
  mPublish(fCancelAction, "mCancel");
  mPublish(fComputerSlayer, "gRVAI1");
  mPublish(fComputerMaster, "gRVAI2");
  mPublish(fPowerTiles, "gRVPowerTiles");
  mPublish(fSlayerName, "fSlayerName");
  mPublish(fMasterName, "fMasterName");
  mPublish(fSlayerList, "mDropListSlayer");
  mPublish(fMasterList, "mDropListMaster");
  mPublish(fLayoutList, "mDLDLayout");
  tPlayStage& stage = gPlayStage();
  // Mode 1 has no computer player, 2 makes the computer the Slayer and 3 makes it the Master. Any
  // other stored value falls back to 3.
  fMode = stage.mGetPref(kRVKeyAI, 3);
  if (fMode < 1 || fMode > 3) fMode = 3;
  fComputerSlayer.mSet(fMode == 2 ? 1 : 0);
  fComputerMaster.mSet(fMode == 3 ? 1 : 0);
  fPowerTiles.mSet(stage.mGetPref(kRVKeyPowerTiles, 1) != 0 ? 1 : 0);
  mSelectStoredNames();
  // The preference holds a layout id, the list a position from 0: id kFirstLayoutId + 2 selects
  // position 2. mOnOk adds the offset again.
  fLayoutList.mSetSelection(
      uint32_t(gClampSelection(stage.mGetPref(kRVKeyLayoutID, kFirstLayoutId) - kFirstLayoutId, fLayouts.size())));
  mUpdateControls();
}

// Selects the stored names, correcting numbers outside the lists. With 4 names, a stored 6 becomes
// 3 and is written back, while a negative number is only treated as 0. If both roles have entry 1,
// the list handled second moves to entry 3, and that move is not written here.
void tRVSetup::mSelectStoredNames() {
  tPlayStage& stage = gPlayStage();
  const auto select = [&](tDropListData& list, const tNameList& names, const char* key, int32_t other) {
    const int32_t last = names.size() > 1 ? int32_t(names.size()) - 1 : 0;
    int32_t chosen = std::max(0, stage.mGetPref(key, 0));
    if (chosen > last) {
      chosen = last;
      stage.mSetPref(key, chosen);
    }
    // The second list never shows the first one's name.
    if (chosen == other) chosen = last;
    list.mSetSelection(uint32_t(chosen));
    return chosen;
  };
  // With the computer as the Slayer the Master's list is handled first.
  if (fMode == 2) {
    // No selection equals -1, so the list handled first keeps its stored choice. The human's list
    // therefore wins over the computer's when both name the same entry.
    const int32_t master = select(fMasterList, fMasterNames, "CurrentPlayer2Name", -1);
    select(fSlayerList, fSlayerNames, "CurrentPlayerName", master);
  } else {
    const int32_t slayer = select(fSlayerList, fSlayerNames, "CurrentPlayerName", -1);
    select(fMasterList, fMasterNames, "CurrentPlayer2Name", slayer);
  }
}

void tRVSetup::mUpdateControls() {
  const auto show = [](tValueI<tString>& field, const tNameList& names, const tDropListData& list, bool computer) {
    const uint32_t chosen = list.mGet().fSelection;
    // The computer's side shows the tRVAI text whatever its list has selected, and a selection
    // outside the list shows an empty name.
    field.mSet(computer ? gTextForTag("tRVAI") : chosen < names.size() ? names[chosen] : tString());
  };
  show(fSlayerName, fSlayerNames, fSlayerList, fMode == 2);
  show(fMasterName, fMasterNames, fMasterList, fMode == 3);
  const tString none;
  mEnable(tString("bRVDropBoxListSlayer"), none, fMode != 2);
  mEnable(tString("bRVDropBoxListMaster"), none, fMode != 3);
  mEnable(tString("fRVSetupSlayerName"), none, fMode != 2);
  mEnable(tString("fRVSetupMasterName"), none, fMode != 3);
}

// Copies the typed names into the selected list entries. Call it before a selection or fMode
// changes, or the text would be lost or land in another entry. The computer's side is skipped, as
// its field holds the tRVAI text and not a name.
void tRVSetup::mReadNames() {
  const auto read = [](tNameList& names, const tDropListData& list, const tValueI<tString>& field) {
    const uint32_t chosen = list.mGet().fSelection;
    if (chosen < names.size()) names[chosen] = field.mGet();
  };
  if (fMode != 2) read(fSlayerNames, fSlayerList, fSlayerName);
  if (fMode != 3) read(fMasterNames, fMasterList, fMasterName);
}

bool tRVSetup::mTakeListChoice(const tEvtRecord& event) {
  if (!tListChosenEvent::mIs(event)) return false;
  const tListChosenEvent chosen = tListChosenEvent::mFrom(event);
  // A negative index turns into a very large unsigned number, so the range checks below reject it
  // as well.
  const uint32_t index = uint32_t(chosen.fIndex);
  const auto pick = [&](tDropListData& list, tNameList& names, tValueI<tString>& field, const char* fresh) {
    if (index >= names.size()) return;
    // Saves what was typed under the old selection before the field is overwritten. With 4
    // entries, choosing index 1 then shows that entry's name, and index 3 the default name.
    mReadNames();
    list.mSetSelection(index);
    // The last entry is the one for a new name: it shows the default name to type over.
    field.mSet(index + 1 == names.size() ? gTextForTag(fresh) : names[index]);
  };
  if (chosen.fListId == kSlayerListId) {
    pick(fSlayerList, fSlayerNames, fSlayerName, "tSoloMultiplayerDefaultName");
  } else if (chosen.fListId == kMasterListId) {
    pick(fMasterList, fMasterNames, fMasterName, "tSoloMultiplayerDefaultName2");
  } else if (chosen.fListId == kLayoutListId) {
    if (index < fLayouts.size()) fLayoutList.mSetSelection(index);
  } else {
    // A choice from an unknown list is left to the rest of mHandleEvent; a known list counts as
    // handled even when its index was rejected.
    return false;
  }
  return true;
}

void tRVSetup::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  fHeld = gHoldGame();
  mUpdateControls();
  if (tPairlockCursor* cursors = gCurrentCursor()) {
    cursors->mRestoreCursor();
    cursors->mShow(0);
  }
}

// Finds a changed computer box by comparing the boxes with fMode, then writes both boxes back from
// the new mode, so at most one stays ticked.
void tRVSetup::mApplyBoxes() {
  const int32_t mode = gRVComputerBoxMode(fMode, fComputerSlayer.mGet() != 0, fComputerMaster.mGet() != 0);
  if (mode == fMode) return;
  // Must run while fMode still has its old value, which tells which fields hold typed names.
  mReadNames();
  fMode = mode;
  fComputerSlayer.mSet(mode == 2 ? 1 : 0);
  fComputerMaster.mSet(mode == 3 ? 1 : 0);
  mUpdateControls();
}

void tRVSetup::mIdle() {
  tCorvaneDialogHandler::mIdle();
  // The boxes are compared on each idle call too, so a change is noticed even when no event passed
  // through mHandleEvent.
  mApplyBoxes();
}

bool tRVSetup::mHandleEvent(tEvtRecord& event) {
  if (mTakeListChoice(event)) return true;
  if (event.fType == kEvtKey) {
    if (gKey(event) == kKeyEnter) mOnOk();
    if (gKey(event) == kKeyEscape) mOnCancel();
    // Key events all count as handled here, including those that do nothing, and do not reach the
    // base handler.
    return true;
  }
  const bool taken = tCorvaneDialogHandler::mHandleEvent(event);
  if (taken) mApplyBoxes();
  return taken;
}

// Resets the controls only; the preferences stay as they are until OK.
void tRVSetup::mOnDefaults() {
  mReadNames();
  fSlayerList.mSetSelection(fSlayerNames.size() > 1 ? uint32_t(fSlayerNames.size() - 1) : 0);
  fMasterList.mSetSelection(fMasterNames.size() > 1 ? uint32_t(fMasterNames.size() - 1) : 0);
  fLayoutList.mSetSelection(0);
  fComputerSlayer.mSet(0);
  fComputerMaster.mSet(1);
  fPowerTiles.mSet(1);
  // Starting from mode 1 makes mApplyBoxes work out the mode from the two boxes just set. The
  // mUpdateControls call after it refreshes the fields even if the mode comes out unchanged.
  fMode = 1;
  mApplyBoxes();
  mUpdateControls();
}

void tRVSetup::mClose() {
  tDialogObj* dialog = mGetDialog();
  // Does nothing once another handler, or none, is in place, so a repeated close is harmless.
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  gReleaseGame(fHeld);
  // Cleared so that the destructor does not release the same hold a second time.
  fHeld = false;
  dialog->mClose();
  dialog->mRemoveHandler();
}

void tRVSetup::mOnOk() {
  // A box ticked since the last idle call must count before the names are read and the mode is
  // stored.
  mApplyBoxes();
  mReadNames();
  tPlayStage& stage = gPlayStage();
  stage.mSetPref(kRVKeyAI, fMode);
  // An empty Slayer name is stored as one blank.
  const uint32_t slayer = fSlayerList.mGet().fSelection;
  if (slayer < fSlayerNames.size() && fSlayerNames[slayer].mIsEmpty()) fSlayerNames[slayer] = tString(" ");
  gStoreTwoPlayerNames(fSlayerNames, int32_t(slayer), fMasterNames, int32_t(fMasterList.mGet().fSelection));
  const int32_t layout = gClampSelection(int32_t(fLayoutList.mGet().fSelection), fLayouts.size());
  // File name and id come from the same clamped position, so the two preferences describe the same
  // layout.
  stage.mSetPrefString(kRVKeyLayout, tString(gRVPatternFileName(kFirstLayoutId + layout)));
  stage.mSetPref(kRVKeyLayoutID, kFirstLayoutId + layout);
  stage.mSetPref(kRVKeyPowerTiles, fPowerTiles.mGet() != 0 ? 1 : 0);
  // The game is released and the dialog closed before the start event is queued.
  mClose();
  gQueueGameEvent(kGameEventRVStart);
}

void tRVSetup::mOnCancel() {
  // Copied first, because mClose removes this handler from its dialog and the object is not used
  // after that. A set-up opened inside a game just closes; otherwise the title follows.
  const bool inside = fOpenedInside;
  mClose();
  if (!inside) gQueueGameEvent(kGameEventTitle);
}

// --- The result --------------------------------------------------------------------------------------

tRVGameResult::~tRVGameResult() { gReleaseGame(fHeld); }

void tRVGameResult::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fDoneAction.mSet(&tRVGameResult::mDone, this);
  fNewGameAction.mSet(&tRVGameResult::mNewGame, this);
  fExitAction.mSet(&tRVGameResult::mExit, this);
  mPublishScope("tRVGameResult");
  mPublish(fDoneAction, "mResultDone");
  mPublish(fNewGameAction, "mNewGame");
  mPublish(fExitAction, "mExit");
  mPublish(fWinnerText, "fRVWinnerText");
  mPublish(fSlayerScoreText, "fSlayerScoreText");
  mPublish(fMasterScoreText, "fMasterScoreText");
}

void tRVGameResult::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  fHeld = gHoldGame();
  const auto hide = [this](const char* name) {
    if (tObjBase* part = mFindPart(tString(name))) part->mHide();
  };
  // Mode 0 leaves only the OK button; other modes offer New Game and Exit in its place.
  if (fMode != 0) {
    hide("bRVGameResultOk");
  } else {
    hide("bRVGameResultNewGame");
    hide("bRVGameResultExit");
  }
  mShowResult();
}

// Takes the result from the live game if there is one, else from gLastRVResult in mode 1, else
// from the starting values, which give both scores as 0 and a shared view.
void tRVGameResult::mShowResult() {
  int32_t outcome = 5, slayer = 0, master = 0, viewer = kRVViewerShared;
  bool shared = true;
  if (gRVManager != nullptr) {
    tRVGame& game = gRVManager->mGetGame();
    slayer = *game.mScoreOf(kRVSlayer);
    master = *game.mScoreOf(kRVMaster);
    outcome = game.mCheckGameOver();
    shared = game.mOpponent() == nullptr && game.fLocalPlayer == kRVBothLocal;
    // Against the computer the viewer is player 0, so fMasterPlayer 0 means the Master's view. In
    // a network game the local player's number decides, and two players at one machine keep the
    // shared view.
    if (game.mOpponent() != nullptr)
      viewer = game.fMasterPlayer == 0 ? kRVViewerMaster : kRVViewerSlayer;
    else if (!shared)
      viewer = game.fLocalPlayer == game.fMasterPlayer ? kRVViewerMaster : kRVViewerSlayer;
  } else if (fMode == 1) {
    outcome = gLastRVResult.fOutcome;
    slayer = gLastRVResult.fSlayerScore;
    master = gLastRVResult.fMasterScore;
    viewer = gLastRVResult.fViewer;
    shared = viewer == kRVViewerShared;
  }
  const tRVResultText result = gRVResultText(outcome, viewer, shared);
  tString winner;
  if (result.fPrefixTag != nullptr) winner = gTextForTag(result.fPrefixTag) + kSeparator;
  winner += gTextForTag(result.fTag);
  tString slayerLine = gTextForTag("tDragonSlayer") + kSeparator;
  slayerLine.mAppendNumber(slayer, 1);
  tString masterLine = gTextForTag("tDragonMaster") + kSeparator;
  masterLine.mAppendNumber(master, 1);
  fWinnerText.mSet(winner);
  fSlayerScoreText.mSet(slayerLine);
  fMasterScoreText.mSet(masterLine);
  // A negative sound number means the result is shown silently.
  if (result.fSound >= 0) gPlayStage().mPlaySound(result.fSound);
}

uint32_t tRVGameResult::mNewGame(tRVGameResult* d, intptr_t, intptr_t) {
  d->mFinish(kGameEventRVStartRequest);
  return 0;
}

uint32_t tRVGameResult::mExit(tRVGameResult* d, intptr_t, intptr_t) {
  // Leaving a network game needs its own event; otherwise Exit goes to the title.
  const bool network = gPairlockNet != nullptr && gPairlockNet->mIsStarting();
  d->mFinish(network ? kGameEventLeaveGame : kGameEventTitle);
  return 0;
}

// Closes the dialog and then queues the event; a negative number closes it without one. If this
// handler is no longer the dialog's, nothing is queued either, so a second press cannot ask twice.
void tRVGameResult::mFinish(int32_t gameEvent) {
  tDialogObj* dialog = mGetDialog();
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  gReleaseGame(fHeld);
  fHeld = false;
  dialog->mClose();
  dialog->mRemoveHandler();
  if (gameEvent >= 0) gQueueGameEvent(gameEvent);
}

bool tRVGameResult::mHandleEvent(tEvtRecord& event) {
  if (event.fType == kEvtKey) {
    const int32_t key = gKey(event);
    // Enter and Escape act alike: in mode 0 they only close the dialog, in other modes they lead
    // to the title.
    if (key == kKeyEnter || key == kKeyEscape) mFinish(fMode != 0 ? kGameEventTitle : -1);
    return true;
  }
  return tCorvaneDialogHandler::mHandleEvent(event);
}
