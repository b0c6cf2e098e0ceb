// tPairlockSoundQueue: sounds that must not overlap (the power tiles' sounds), played strictly one
// after another on the queue's own sound container. A ring of 20 sound indices: the sound that
// plays, and up to 20 waiting behind it; a push beyond that is dropped, as is a push while sounds
// are off or of a sound the cast lacks. Sound 338 is queued once only while it already waits last.
// The next sound starts when the stream of the playing one posts its end (event 11) through the
// stage. The stage makes the one queue, gSoundQueue, in its contents step. Main thread only.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"
#include "engine/sound/tSndContainer.h"

class tPairlockSoundQueue : public tObjBase {
 public:
  static constexpr int32_t kRingSize = 20;

  tPairlockSoundQueue();
  ~tPairlockSoundQueue() override;

  bool mCanPlay(int32_t index);
  void mPush(int32_t index);
  void mPlayNext();
  void mClear();
  bool mHandleEvent(tEvtRecord& event) override;

  uint32_t mGetPlayId() const { return fPlayId; }
  uint32_t mGetCount() const { return fCount; }
  int32_t mGetCurrent() const { return fCurrent; }
  int32_t mGetNext() const { return fNext; }
  int32_t mGetLast() const { return fLast; }
  uint32_t mRingEntry(int32_t slot) const { return fRing[slot % kRingSize]; }
  tSndContainer& mGetSounds() { return fSounds; }

 private:
  void mPlayEntry(int32_t slot);

  tSndContainer fSounds;
  uint32_t fRing[kRingSize] = {};
  uint32_t fPlayId = 0;
  int32_t fCurrent = -1;
  int32_t fNext = -1;
  int32_t fLast = -1;
  uint32_t fCount = 0;
};

// Push onto, and clear, gSoundQueue when it exists.
void gQueueSound(int32_t index);
void gClearSoundQueue();
