/*
 * Plays one bound sequence at a time, drawing it only between mPlay and mHalt.
 */
#include "game/play/tPlaySeq.h"

#include "game/play/tPlayStage.h"
#include "game/play/tTileGameUIManager.h"

void tPlaySeq::mDraw(const tRect* clip) {
  if (fRunning != 0) tSndSeq::mDraw(clip);
}

bool tPlaySeq::mHandleEvent(tEvtRecord& event) {
  if (tSndSeq::mHandleEvent(event)) return true;
  // The sender id must also match the bound asset, so an end reported for another asset does not
  // stop this one.
  if (tSenderEvent::mIsFrom(event, kEvtSequenceDone, this) && tSenderEvent::mFrom(event).fSenderId == fAsset) mHalt();
  return false;
}

void tPlaySeq::mSetAsset(int32_t assetId) {
  if (assetId == 0) {
    fAsset = -1;
  } else {
    fAsset = assetId;
    mLoad(assetId, 1, nullptr);
    mHide();
  }
  tSeqBase::fPlaying = false;
  fRunning = 0;
}

void tPlaySeq::mPlay(bool silent) {
  // An asset of -1, as left by mSetAsset(0), has nothing to play.
  if (fAsset < 0 || (fManager != nullptr && fManager->mIsSmallBoard())) return;
  mShow();
  tSndSeq::mPlay(silent ? 1 : 0, 0, gPlayStage().mGetPref("Sound Volume", 127));
  fRunning = 1;
}

void tPlaySeq::mHalt() {
  mHide();
  tSeqBase::fPlaying = false;
  fRunning = 0;
}
