/*
 * Runs one page of the guide from opening to closing. Attaching binds the buttons and fades the
 * stage out, and setup, called once the group is loaded, changes the scene, fades in and pauses
 * the game. A page turn replaces this handler with a new one and hands on the scene the guide was
 * opened from. That scene id also tells the first page from a turned one, and closing or choosing
 * a layout queues the change back to it.
 */
#include "game/play/tGuideToLayoutsDialog.h"

#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/ui/tDialogObj.h"
#include "game/board/tTileGameTypes.h"
#include "game/common/tSoundIds.h"
#include "game/net/tGameEvents.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

// A page outside 0 to kGuidePages - 1 falls back to page 3.
tGuideToLayoutsDialog::tGuideToLayoutsDialog(int32_t page, int32_t sceneAtOpening, uint8_t pauseFlag)
    : fSceneAtOpening(sceneAtOpening), fPage(page >= 0 && page < kGuidePages ? page : 3), fPauseFlag(pauseFlag) {}

const tString& tGuideToLayoutsDialog::mGetGroupName() {
  std::string name(gGetGuidePageCode(fPage));
  // The suffix picks the large group: a stage 800 wide gets the page code plus "L", while one of
  // exactly 640 keeps the bare code.
  if (gPlayStage().mStageWidth() > 640) name += "L";
  return mNameGroup(name.c_str());
}

void tGuideToLayoutsDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  mPublishScope("tGuideToLayouts");
  // The actions hold a plain pointer to this handler, so they can be used only while it lives.
  fPrev.mSet(&tGuideToLayoutsDialog::mOnPrev, this);
  fNext.mSet(&tGuideToLayoutsDialog::mOnNext, this);
  fCancelAction.mSet(&tGuideToLayoutsDialog::mOnCancel, this);
  mPublish(fPrev, "mPrev");
  mPublish(fNext, "mNext");
  mPublish(fCancelAction, "mCancel");
  for (int32_t i = 0; i < kCatalogueLayouts; ++i) {
    // Each picture's action must know its dialog and index before it can be invoked, because
    // tLayoutAction dereferences fDialog without a test.
    fLayouts[size_t(i)].fDialog = this;
    fLayouts[size_t(i)].fIndex = i;
    mPublish(fLayouts[size_t(i)], gCatalogueGuideAction(i).c_str());
  }
  // True for a page opened from the game. A turned page finds kGuideScene showing instead of the
  // opening scene, so it neither fades nor shows the busy cursor.
  if (fSceneAtOpening == gPlayStage().mSceneState().mGetSceneId()) {
    if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mShowBusyCursor();
    gPlayStage().mFadeToBlack();
  }
}

void tGuideToLayoutsDialog::mSetup(tVisObject* group) {
  tPlayStage& stage = gPlayStage();
  // The page covers the stage from its origin.
  if (tDialogObj* dialog = mGetDialog()) {
    dialog->mMoveTo(0, 0);
    if (group != nullptr) dialog->mSetBoundsFromRect(group->mGetBounds());
  }
  // The same test as in mAttach, so each fade to black there is matched by a fade in here. It has
  // to come before mSetScene, which replaces the id it compares. If the guide was opened from
  // scene 9, the first page sees 9 and sets 7; the next page sees 7 against 9 and skips the block.
  if (fSceneAtOpening == stage.mSceneState().mGetSceneId()) {
    stage.mRedraw();
    stage.mSceneState().mSetScene(kGuideScene, stage.mStageWidth() > tSceneState::kSmallStageWidth);
    stage.mFadeIn();
    stage.mRedraw();
    if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mRestoreCursor();
  }
  if (tPlayManager* manager = stage.mCurrentPlayManager()) {
    if (manager->fKidsGame != 0 && manager->mGetOption(tTileGameUIManager::kOptionVoices))
      stage.mPlayVoice(kVoiceKidsGuideToLayouts);
    manager->mPauseGame(fPauseFlag != 0);
    // Remembered only when a manager was there to pause, so that mTurn and mCancel resume no game
    // this page did not pause.
    fPaused = true;
  }
}

bool tGuideToLayoutsDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  // Presses and mouse moves which the base class did not take are reported as handled, so they go
  // no further than the guide.
  if (event.fType == kEvtLeftDown || event.fType == kEvtRightDown || event.fType == kEvtMouseMove) return true;
  if (event.fType != kEvtKey) return false;
  // Only the low byte of the key word is compared. Other keys do nothing but still count as
  // handled.
  if ((tKeyEvent::mFrom(event).fKey & 0xFF) == kKeyEscape) mCancel();
  return true;
}

void tGuideToLayoutsDialog::mClose() { mCloseAndRelease(); }

void tGuideToLayoutsDialog::mTurn(bool next) {
  tDialogObj* dialog = mGetDialog();
  // A handler the dialog no longer uses must not turn the page.
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  const int32_t page = next ? gNextGuidePage(fPage) : gPreviousGuidePage(fPage);
  // With no other page to go to, the current one stays open and paused.
  if (page == fPage) return;
  // The new page pauses anew; this one's pause ends here.
  if (fPaused)
    if (tPlayManager* manager = gPlayStage().mCurrentPlayManager()) manager->mResumeGame(false);
  // Copied before the close, because this handler may be gone afterwards; from there on only
  // locals are used.
  const int32_t scene = fSceneAtOpening;
  dialog->mClose();
  // The pause flag is 0 for a turned page, whereas the scene is passed on unchanged, so Close on
  // any later page still finds the way back.
  dialog->mOpen(new tGuideToLayoutsDialog(page, scene, 0), false);
}

void tGuideToLayoutsDialog::mCancel() {
  tPlayStage& stage = gPlayStage();
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mShowBusyCursor();
  stage.mFadeToBlack();
  // The stage goes back to the scene the guide came from, and fades in with it.
  stage.mQueueNextFrameEvent(tSceneChangeEvent{kGameEventSceneChange, 1, fSceneAtOpening, 0}.mRecord());
  // Read before mClose releases the handler. The resume waits until the dialog is closed.
  const bool paused = fPaused;
  mClose();
  if (paused)
    if (tPlayManager* manager = stage.mCurrentPlayManager()) manager->mResumeGame(true);
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mRestoreCursor();
}

uint32_t tGuideToLayoutsDialog::mOnPrev(tGuideToLayoutsDialog* dialog, intptr_t, intptr_t) {
  dialog->mTurn(false);
  return 0;
}
uint32_t tGuideToLayoutsDialog::mOnNext(tGuideToLayoutsDialog* dialog, intptr_t, intptr_t) {
  dialog->mTurn(true);
  return 0;
}
uint32_t tGuideToLayoutsDialog::mOnCancel(tGuideToLayoutsDialog* dialog, intptr_t, intptr_t) {
  dialog->mCancel();
  return 0;
}

void gChooseGuideLayout(tGuideToLayoutsDialog& dialog, int32_t index, int32_t command) {
  tPlayStage& stage = gPlayStage();
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mShowBusyCursor();
  stage.mFadeToBlack();
  // The event takes its scene from the dialog, so it must be built before the dialog closes.
  stage.mQueueNextFrameEvent(tSceneChangeEvent{kGameEventSceneChange, 1, dialog.mGetSceneAtOpening(), 0}.mRecord());
  tPlayManager* manager = stage.mCurrentPlayManager();
  dialog.mClose();
  if (manager != nullptr) {
    // The pause ends before the layout is chosen, so the choice acts on a running game. Without a
    // manager the guide just closes.
    manager->mResumeGame(true);
    manager->mChooseCatalogueLayout(index, command);
  }
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mRestoreCursor();
}
