/*
 * Shows the board-cleared message at the end of a game, waits in mIdle until the dialog layer is
 * no longer open, then posts the title event.
 */
#include "game/app/tRewardStandIn.h"

#include "engine/ui/tDialogObj.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "engine/ui/tOkDialog.h"

tRewardStandIn::tRewardStandIn() { mSetWantsIdle(true); }

void tRewardStandIn::mStart() {
  if (fState != kNew) return;
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  // If the message cannot be opened, the title is asked for at once instead of waiting.
  if (layer == nullptr || layer->mOpen(new tOkDialog(tString("tBoardClearedMsg"), false), false) == nullptr) {
    mFinish();
    return;
  }
  gStageLinks().mShowArrowCursor();
  fState = kWaiting;
}

void tRewardStandIn::mIdle() {
  tObjBase::mIdle();
  if (fState != kWaiting) return;
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  if (layer == nullptr || !layer->mIsOpen()) mFinish();
}

void tRewardStandIn::mFinish() {
  // Leaving kWaiting keeps mIdle from posting the event again.
  fState = kDone;
  if (gNextFrameEvent != nullptr) gNextFrameEvent->mPostAppEvent(kGameEventTitle, 0, 0, 0, 0);
}
