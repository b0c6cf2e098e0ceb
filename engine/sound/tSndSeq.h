// tSndSeq: a sequence with one sound that plays together with the animation.
//
// mLoad takes the sequence asset and prepares its sound (the asset's sound number, or a named
// file): mode 1 streams it, mode 2 loads it whole, mode 0 plays it by name later, mode 3 has no
// sound. A run's play mode ties the ends together: 0 each runs to its end, and a second event 10
// marks the end of a sound that outlasts the animation; 1 the animation stops (rewound) when the
// sound ends; 2 the sound is cut off when the animation ends. The stream's errors pass through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound/tSeqBase.h"
#include "engine/sound/tSndStream.h"

class tSndSeq : public tSeqBase {
 public:
  tSndSeq() = default;
  ~tSndSeq() override;

  bool mLoad(int32_t assetId, int32_t soundMode, const char* soundFileName);
  void mPlayOnce(int32_t soundFlag, int32_t playMode);
  void mPlay(int32_t soundFlag, int32_t playMode, int32_t volume);
  void mStop() override;
  bool mHandleEvent(tEvtRecord& event) override;

  tSndStream* mGetStream() const { return fStream.get(); }
  int32_t mGetSoundId() const { return fSoundId; }
  bool mIsSequenceRunning() const { return fSequenceRunning; }
  bool mIsSoundRunning() const { return fSoundRunning; }

 private:
  void mRun(int32_t soundFlag, int32_t playMode, int32_t volume);
  void mPostEnd();

  std::unique_ptr<tSndStream> fStream;
  int32_t fPlayMode = 0;
  bool fSequenceRunning = false;
  bool fSoundRunning = false;
  int32_t fSoundId = -1;
  std::string fSoundName;
  bool fHasSoundName = false;
  bool fSequenceEndPosted = false;
  bool fSoundEndPosted = false;
};
