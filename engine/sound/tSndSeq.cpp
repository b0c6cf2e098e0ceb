/*
 * Runs an animation and its sound side by side and works out from their two end events when each
 * is over. mLoad comes first and settles which sound is used and how much of it is read in
 * advance. mRun starts the sound, then the animation, and mHandleEvent updates the running flags
 * and applies the play mode as the end events arrive.
 */
#include "engine/sound/tSndSeq.h"

#include "engine/cast/tCastMgr.h"

tSndSeq::~tSndSeq() { tSndSeq::mStop(); }

void tSndSeq::mStop() {
  if (fStream) {
    fStream->mStop();
    fStream.reset();
  }
  fSoundName.clear();
  fHasSoundName = false;
  tSeqBase::mStop();
}

bool tSndSeq::mLoad(int32_t assetId, int32_t soundMode, const char* soundFileName) {
  // The asset id doubles as the object id, which mPostEnd puts into the end event.
  mSetObjectId(assetId);
  uint16_t soundNumber = 0;
  if (!mReadAsset(assetId, soundNumber)) return false;
  // -1 stands for no sound and -2 for a named file; other values are global asset ids. A file name
  // wins over the asset's own sound number.
  fSoundId = soundNumber != 0 ? static_cast<int32_t>(mGlobalAssetId(soundNumber)) : -1;
  if (soundFileName != nullptr) fSoundId = -2;
  if (fSoundId != -1 && soundMode != 3) {
    fStream = std::make_unique<tSndStream>();
    const bool byName = soundFileName != nullptr;
    if (soundMode == 1) {
      if (byName)
        fStream->mPrepareStreamFile(soundFileName);
      else
        fStream->mPrepareStreamAsset(fSoundId);
    } else if (soundMode == 2) {
      if (byName)
        fStream->mLoadFile(soundFileName);
      else
        fStream->mLoadAsset(fSoundId);
    } else if (byName) {
      // Mode 0 reads nothing yet: the name is kept, and the stream prepares itself at the first
      // play.
      fSoundName = soundFileName;
      fHasSoundName = true;
    }
  }
  mRewind();
  return true;
}

void tSndSeq::mPlayOnce(int32_t soundFlag, int32_t playMode) { mRun(soundFlag, playMode, 127); }

void tSndSeq::mPlay(int32_t soundFlag, int32_t playMode, int32_t volume) { mRun(soundFlag, playMode, volume); }

void tSndSeq::mRun(int32_t soundFlag, int32_t playMode, int32_t volume) {
  fPlayMode = playMode;
  fSequenceRunning = fSoundRunning = fSequenceEndPosted = fSoundEndPosted = false;
  if (fStream) fStream->mStop();
  // A sound flag other than 0 runs the animation silently, even when a stream is loaded.
  if (soundFlag == 0 && fStream) {
    if (fHasSoundName)
      fStream->mPlayFile(fSoundName.c_str(), 1, volume, 64);
    else
      fStream->mPlayAsset(fSoundId, 1, volume, 64);
    fSoundRunning = true;
  }
  // If starting the sound throws, the animation is not started and fSequenceRunning stays false.
  mStart();
  fSequenceRunning = true;
}

void tSndSeq::mPostEnd() { gPostEvent(tSenderEvent{kEvtSequenceDone, mGetObjectId(), this}.mRecord()); }

bool tSndSeq::mHandleEvent(tEvtRecord& event) {
  if (tSeqBase::mHandleEvent(event)) return true;
  if (tSenderEvent::mIsFrom(event, kEvtSequenceDone, this)) {
    fSequenceRunning = false;
    if (fPlayMode == 2 && fStream) {
      fStream->mStop();
      fSoundRunning = false;
    }
    return false;
  }
  if (fStream && tSenderEvent::mIsFrom(event, kEvtStreamDone, fStream.get())) {
    if (fSoundRunning) fStream->mStop();
    fSoundRunning = false;
    fSoundEndPosted = true;
    if (fPlayMode == 1) mRewind();
    if (fPlayMode == 0) {
      // Example: the animation ends after 2 s and the sound after 3 s. The first end clears
      // fSequenceRunning, so the sound's end posts the second event. Were the animation still
      // running, the sound's end would be swallowed here.
      if (fSequenceRunning || fSequenceEndPosted) return true;
      mPostEnd();
      fSequenceEndPosted = true;
    }
  }
  return false;
}
