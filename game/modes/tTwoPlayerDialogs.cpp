/*
 * Runs the message dialogs that interrupt a two-player game: results, half-time and pause notice.
 * Each publishes its values in mAttach, is centred in mAfterLoad and leaves through one guarded
 * method, whichever button, key or click asked for it. Results and half-time take a hold on the
 * game after loading and release it in gDismissHeld; the pause notice has no hold and toggles the
 * manager's pause as it leaves.
 */
#include "game/modes/tTwoPlayerDialogs.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tTextButton.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

intptr_t gKey(const tEvtRecord& event) { return tKeyEvent::mFrom(event).fKey & 0xFF; }

// Closes the handler's dialog and lets the handler go (it is deleted at the frame's end).
void gCloseAndRemove(tDialogHandlerBase& handler) {
  tDialogObj* dialog = handler.mGetDialog();
  // A dialog that has meanwhile been given another handler is left alone; closing it here would
  // take down something this handler no longer owns.
  if (dialog == nullptr || dialog->mGetHandler() != &handler) return;
  dialog->mClose();
  dialog->mRemoveHandler();
}

// The one way out of a result or the half-time: closed with the busy pointer and a redraw, and
// the game it held resumed; once.
void gDismissHeld(tDialogHandlerBase& handler, bool& dismissed, tHeldGame& held) {
  if (dismissed) return;
  // Set before the close, so a further key or click, even one arriving during the close, returns
  // above and the hold is released once.
  dismissed = true;
  tPlayStage& stage = gPlayStage();
  // The handler is deleted at the frame's end, not here, so held, which is its member, can still
  // be used below.
  gCloseAndRemove(handler);
  stage.mShowSystemHourglass();
  stage.mRedraw();
  stage.mShowSystemArrow();
  held.mLetGo();
}

bool gMouseWithoutEffect(const tEvtRecord& event) {
  return event.fType == kEvtLeftDown || event.fType == kEvtRightDown || event.fType == kEvtMouseMove;
}

}  // namespace

// --- The results ------------------------------------------------------------------------------------

tTwoPlayerResultDialog::~tTwoPlayerResultDialog() = default;

void tTwoPlayerResultDialog::mAttach(tDialogObj* dialog) {
  tDialogHandlerBase::mAttach(dialog);
  mPublishScope(fScope);
}

void tTwoPlayerResultDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  // The hold is taken only if the game this result belongs to is still the current one; otherwise
  // another game would be paused by it.
  if (gPlayStage().mCurrentPlayManager() == fManager) fHeld.mHold(true);
}

bool tTwoPlayerResultDialog::mHandleEvent(tEvtRecord& event) {
  if (tDialogHandlerBase::mHandleEvent(event)) return true;
  if (event.fType == kEvtLeftDown || event.fType == kEvtKey) {
    mDismiss();
    return true;
  }
  // Right clicks and mouse moves do nothing but are reported as handled, so they are not passed on
  // from here.
  return event.fType == kEvtRightDown || event.fType == kEvtMouseMove;
}

void tTwoPlayerResultDialog::mDismiss() { gDismissHeld(*this, fDismissed, fHeld); }

tTwoPlayerResultDialog* gMakeTwoPlayerResultDialog(tPlayManager& manager, int32_t outcome) {
  switch (outcome) {
    case 0: return new tPlayerOneWinsDialog(manager);
    case 1: return new tPlayerTwoWinsDialog(manager);
    case 2: return new tPlayersTieDialog(manager);
    // An outcome other than 0, 1 or 2 has no dialog, so the caller must be ready for null.
    default: return nullptr;
  }
}

// --- The half-time ----------------------------------------------------------------------------------

void tOntoPlayer2Dialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOK.mSet(&tOntoPlayer2Dialog::mOnOk, this);
  mPublishScope("tOntoPlayer2Dialog");
  mPublish(fOK, "mOK");
  mPublish(fText, "mText");
}

void tOntoPlayer2Dialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  fText.mSet(gTextForTag("tOntoPlayer2"));
  tPlayStage& stage = gPlayStage();
  stage.mRedraw();
  // If the part is absent or is not a text button, the cast gives null and the label is left as
  // loaded.
  if (auto* button = dynamic_cast<tTextButton*>(mFindPart(tString("bOntoPlayer2OK"))))
    button->mSetTextAndFit(gTextForTag("tMyOKString"), true);
  if (stage.mCurrentPlayManager() == fManager) fHeld.mHold(true);
}

bool tOntoPlayer2Dialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (gMouseWithoutEffect(event)) return true;
  if (event.fType != kEvtKey) return false;
  const intptr_t key = gKey(event);
  // Other keys are swallowed without closing the half-time, unlike a result, which any key
  // dismisses.
  if (key == kKeyEnter || key == kKeyEscape) mDismiss();
  return true;
}

void tOntoPlayer2Dialog::mDismiss() { gDismissHeld(*this, fDismissed, fHeld); }

// --- The pause --------------------------------------------------------------------------------------

void tPausedGameDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fResumeGame.mSet(&tPausedGameDialog::mOnLeave, this);
  // Both buttons share one action, so either of them ends the pause.
  fExit.mSet(&tPausedGameDialog::mOnLeave, this);
  mPublishScope("tPausedGameDialog");
  mPublish(fText, "mText");
  mPublish(fExit, "mExit");
  mPublish(fResumeGame, "mResumeGame");
}

void tPausedGameDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  fText.mSet(gTextForTag("tPauseModeText"));
  tPlayStage& stage = gPlayStage();
  // With no current game there are no menus to update, and the redraw is skipped as well.
  if (tPlayManager* manager = stage.mCurrentPlayManager()) {
    manager->mUpdateMenus(0);
    stage.mRedraw();
  }
}

bool tPausedGameDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (gMouseWithoutEffect(event)) return true;
  if (event.fType != kEvtKey) return false;
  const intptr_t key = gKey(event);
  if (key == kKeyEnter || key == kKeyEscape) mLeavePause();
  return true;
}

void tPausedGameDialog::mLeavePause() {
  if (fLeft) return;
  // mTogglePause flips the state, so a second pass would pause the game again; the flag lets one
  // through.
  fLeft = true;
  gCloseAndRemove(*this);
  // The manager is looked up at this moment, not remembered from loading, so the toggle goes to
  // the game that is current now.
  if (tPlayManager* manager = gPlayStage().mCurrentPlayManager()) {
    manager->mTogglePause();
    manager->mUpdateMenus(0);
  }
}
