#include "game/app/tRVDialogs.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tRVActionsDialog.h"
#include "game/app/tRVPlayScreen.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageObjects.h"
#include "game/common/tSoundIds.h"
#include "game/net/tGameEvents.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/ravelstone/tRVPanelRules.h"

tRVStoredResult gLastRVResult;

namespace {

constexpr const char* kSeparator = "   ";

// The dialogs hold the Ravelstone game behind them while they are open.
bool gHoldGame() {
  if (gRVManager == nullptr) return false;
  gRVManager->mBeginDialog();
  if (gRVActionsDialog != nullptr) gRVActionsDialog->mUpdateButtons(true);
  return true;
}

void gReleaseGame(bool held) {
  if (!held || gRVManager == nullptr) return;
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
  mPublishScope("tRVSetup");
  mPublish(fOkAction, "mOk");
  mPublish(fDefaultsAction, "mDefaults");
  mPublish(fCancelAction, "mCancel");
  mPublish(fComputerSlayer, "gRVAI1");
  mPublish(fComputerMaster, "gRVAI2");
  mPublish(fPowerTiles, "gRVPowerTiles");
  mPublish(fSlayerName, "fSlayerName");
  mPublish(fMasterName, "fMasterName");
  tPlayStage& stage = gPlayStage();
  fMode = stage.mGetPref(kRVKeyAI, 3);
  if (fMode < 1 || fMode > 3) fMode = 3;
  fComputerSlayer.mSet(fMode == 2 ? 1 : 0);
  fComputerMaster.mSet(fMode == 3 ? 1 : 0);
  fPowerTiles.mSet(stage.mGetPref(kRVKeyPowerTiles, 1) != 0 ? 1 : 0);
  fSlayerName.mSet(fMode == 2 ? gTextForTag("tRVAI") : gTextForTag("tSoloMultiplayerDefaultName"));
  fMasterName.mSet(fMode == 3 ? gTextForTag("tRVAI") : gTextForTag("tSoloMultiplayerDefaultName2"));
}

void tRVSetup::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  fHeld = gHoldGame();
  if (tPairlockCursor* cursors = gCurrentCursor()) {
    cursors->mRestoreCursor();
    cursors->mShow(0);
  }
}

void tRVSetup::mApplyBoxes() {
  const int32_t mode = gRVComputerBoxMode(fMode, fComputerSlayer.mGet() != 0, fComputerMaster.mGet() != 0);
  if (mode == fMode) return;
  fMode = mode;
  fComputerSlayer.mSet(mode == 2 ? 1 : 0);
  fComputerMaster.mSet(mode == 3 ? 1 : 0);
  fSlayerName.mSet(mode == 2 ? gTextForTag("tRVAI") : gTextForTag("tSoloMultiplayerDefaultName"));
  fMasterName.mSet(mode == 3 ? gTextForTag("tRVAI") : gTextForTag("tSoloMultiplayerDefaultName2"));
}

void tRVSetup::mIdle() {
  tCorvaneDialogHandler::mIdle();
  mApplyBoxes();
}

bool tRVSetup::mHandleEvent(tEvtRecord& event) {
  if (event.fType == kEvtKey) {
    if (gKey(event) == kKeyEnter) mOnOk();
    if (gKey(event) == kKeyEscape) mOnCancel();
    return true;
  }
  const bool taken = tCorvaneDialogHandler::mHandleEvent(event);
  if (taken) mApplyBoxes();
  return taken;
}

void tRVSetup::mOnDefaults() {
  fComputerSlayer.mSet(0);
  fComputerMaster.mSet(1);
  fPowerTiles.mSet(1);
  fMode = 1;
  mApplyBoxes();
}

void tRVSetup::mClose() {
  tDialogObj* dialog = mGetDialog();
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  gReleaseGame(fHeld);
  fHeld = false;
  dialog->mClose();
  dialog->mRemoveHandler();
}

void tRVSetup::mOnOk() {
  mApplyBoxes();
  tPlayStage& stage = gPlayStage();
  stage.mSetPref(kRVKeyAI, fMode);
  stage.mSetPref(kRVKeyPowerTiles, fPowerTiles.mGet() != 0 ? 1 : 0);
  mClose();
  gQueueGameEvent(kGameEventRVStart);
}

void tRVSetup::mOnCancel() {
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
  if (fMode != 0) {
    hide("bRVGameResultOk");
  } else {
    hide("bRVGameResultNewGame");
    hide("bRVGameResultExit");
  }
  mShowResult();
}

void tRVGameResult::mShowResult() {
  int32_t outcome = 5, slayer = 0, master = 0, viewer = kRVViewerShared;
  bool shared = true;
  if (gRVManager != nullptr) {
    tRVGame& game = gRVManager->mGetGame();
    slayer = *game.mScoreOf(kRVSlayer);
    master = *game.mScoreOf(kRVMaster);
    outcome = game.mCheckGameOver();
    shared = game.mOpponent() == nullptr && game.fLocalPlayer == kRVBothLocal;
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
  if (result.fSound >= 0) gPlayStage().mPlaySound(result.fSound);
}

uint32_t tRVGameResult::mNewGame(tRVGameResult* d, intptr_t, intptr_t) {
  d->mFinish(kGameEventRVStartRequest);
  return 0;
}

uint32_t tRVGameResult::mExit(tRVGameResult* d, intptr_t, intptr_t) {
  const bool network = gPairlockNet != nullptr && gPairlockNet->mIsStarting();
  d->mFinish(network ? kGameEventLeaveGame : kGameEventTitle);
  return 0;
}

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
    if (key == kKeyEnter || key == kKeyEscape) mFinish(fMode != 0 ? kGameEventTitle : -1);
    return true;
  }
  return tCorvaneDialogHandler::mHandleEvent(event);
}
