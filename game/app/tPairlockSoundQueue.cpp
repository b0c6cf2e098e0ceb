/*
 * Plays queued sounds one at a time from a ring of sound indices. mPush starts a sound at once
 * when the queue is empty and otherwise stores it; the end event of the playing stream reaches
 * mHandleEvent, which calls mPlayNext. fCount includes the playing sound, and fNext is -1 while
 * nothing waits.
 */
#include "game/app/tPairlockSoundQueue.h"

#include "engine/foundation/tEvtMgr.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tStageObjects.h"

tPairlockSoundQueue::tPairlockSoundQueue() {
  // A child of the queue, so that its streams' end events reach it through the queue.
  fSounds.mSetOwner(this);
}

tPairlockSoundQueue::~tPairlockSoundQueue() {
  mClear();
  mRemoveChild(&fSounds, false);
}

bool tPairlockSoundQueue::mCanPlay(int32_t index) { return gSoundsAreOn() && gGetSoundHandle(index) != 0; }

void tPairlockSoundQueue::mPlayEntry(int32_t slot) {
  fPlayId = fSounds.mPlay(int32_t(gGetSoundHandle(int32_t(fRing[slot]))), 1, gSoundVolume());
}

void tPairlockSoundQueue::mPush(int32_t index) {
  if (!mCanPlay(index)) return;
  // With nothing waiting, fLast is the playing slot, so a repeat is refused then too.
  if (index == kSoundPowerReverseB && fCount != 0 && fRing[fLast] == uint32_t(kSoundPowerReverseB)) return;
  if (fCount == 0) {
    fNext = -1;
    fCurrent = fLast = 0;
    fRing[0] = uint32_t(index);
    mPlayEntry(0);
  } else if (fCount > uint32_t(kRingSize)) {
    return;  // twenty wait already
  } else if (fNext == -1) {
    fNext = (fCurrent + 1) % kRingSize;
    fRing[fNext] = uint32_t(index);
    fLast = fNext;
  } else {
    // The twentieth waiting sound wraps onto the playing slot, which mPlayEntry has already read:
    // with fCurrent 0, fLast goes from 19 to 0.
    fLast = (fLast + 1) % kRingSize;
    fRing[fLast] = uint32_t(index);
  }
  ++fCount;
}

void tPairlockSoundQueue::mPlayNext() {
  if (fCount > 0) --fCount;
  if (fNext == -1) {
    fCurrent = fLast = -1;
    return;
  }
  fSounds.mRemoveAllSounds();
  fCurrent = fNext;
  // fCount has already dropped, so 1 means that only the sound now starting is left.
  fNext = fCount == 1 ? -1 : (fNext + 1) % kRingSize;
  mPlayEntry(fCurrent);
}

void tPairlockSoundQueue::mClear() {
  fSounds.mRemoveAllSounds();
  fNext = fCurrent = fLast = -1;
  fCount = 0;
  fPlayId = 0;
}

bool tPairlockSoundQueue::mHandleEvent(tEvtRecord& event) {
  tObjBase::mHandleEvent(event);
  if (event.fType == kEvtStreamDone && fPlayId != 0 && uint32_t(tSenderEvent::mFrom(event).fSenderId) == fPlayId) {
    mPlayNext();
    return true;
  }
  return false;
}

void gQueueSound(int32_t index) {
  if (auto* queue = dynamic_cast<tPairlockSoundQueue*>(gSoundQueue)) queue->mPush(index);
}

void gClearSoundQueue() {
  if (auto* queue = dynamic_cast<tPairlockSoundQueue*>(gSoundQueue)) queue->mClear();
}
