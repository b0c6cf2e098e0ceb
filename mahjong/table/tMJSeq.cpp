/*
 * Ties a tile's animation to the table's busy flag. mLoad takes the asset, mPlay shows it, starts
 * it and raises the flag, and mOnPassEnd lowers the flag again. fRunning gates drawing, so a
 * loaded but idle sequence paints nothing.
 */
#include "mahjong/table/tMJSeq.h"

#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJTableDisplay.h"

void tMJSeq::mSetTableBusy(bool busy) {
  if (fTable != nullptr && fTable->mManager() != nullptr) fTable->mManager()->fSequenceBusy = busy ? 1 : 0;
}

void tMJSeq::mLoad(int32_t assetId) {
  // 0 becomes -1, the value fAsset holds when empty, so clearing an empty sequence counts as the
  // same asset and returns.
  if (assetId <= 0) assetId = -1;
  if (assetId == fAsset) return;
  mFinish();
  tSndSeq::mStop();
  fAsset = assetId;
  // The sound is opened when the sequence plays: a table holds one sequence per tile.
  if (fAsset > 0 && !tSndSeq::mLoad(fAsset, 0, nullptr)) fAsset = -1;
  mSetFlag(kObjShown, false);
}

void tMJSeq::mPlay(bool silent) {
  if (fAsset <= 0) return;
  mSetFlag(kObjShown, true);
  const int32_t volume = fTable != nullptr ? fTable->mStage().mGetPref("Sound Volume", 127) : 127;
  tSndSeq::mPlay(silent ? 1 : 0, 0, volume);
  fRunning = 1;
  mSetTableBusy(true);
}

void tMJSeq::mFinish() {
  mSetFlag(kObjShown, false);
  tSeqBase::fPlaying = false;
  fRunning = 0;
}

void tMJSeq::mDraw(const tRect* clip) {
  if (fRunning != 0) tSndSeq::mDraw(clip);
}

bool tMJSeq::mHandleEvent(tEvtRecord& event) {
  if (tSndSeq::mHandleEvent(event)) return true;
  if (tSenderEvent::mIsFrom(event, kEvtSequenceDone, this)) mFinish();
  return false;
}

void tMJSeq::mOnPassEnd() { mSetTableBusy(false); }
