// Sequences: timed animations stored as cast assets (type 22).
//
// A sequence asset is a header (frame count, channel count, loop offset and loop frame, frame
// rate, sound number) and frames of records that place a sprite (kind 1) or a state sprite
// (kind 2) on a numbered channel, relative to the sequence's position; a channel keeps its
// content until a record changes it. tSeqBase applies frame k at (1000 / rate) x k ms after its
// start on the tick clock, catching up late frames in one idle step, loops back to the loop frame
// or posts event 10 (word 3 the object id, word 4 the sequence) at the end. The channel objects
// are its children. A frame rate of 0 counts as 10, records on a channel not below the channel
// count are skipped, and frames or loop values that the asset's bytes do not hold are left out.
// tSeqClip keeps its bounds to a clip rectangle. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/tObjBase.h"

class tSeqBase : public tObjBase {
 public:
  struct tChannel {
    uint16_t fKind = 0;
    uint32_t fAssetId = 0;  // global
    int16_t fX = 0;
    int16_t fY = 0;
    tObjBase* fObject = nullptr;
  };

  tSeqBase();
  ~tSeqBase() override;

  // Frees the channel objects and the table, gives the asset back and resets.
  virtual void mStop();
  // Called at the end of the frames while playing, before the loop or the end event.
  virtual void mOnPassEnd() {}
  // Applies the frame at `frame` and answers the frame after it.
  virtual const uint8_t* mApplyFrame(const uint8_t* frame);

  void mIdle() override;

  // Takes the sequence asset and shows frame 0; false when there is no such sequence.
  bool mLoadSequence(int32_t assetId);
  void mRewind();
  void mStart();
  // One step: applies the current frame, or handles the end of the frames (then false).
  bool mAdvance();

  bool mIsPlaying() const { return fPlaying; }
  bool mIsLoaded() const { return fFirst != nullptr; }
  int32_t mGetFrameIndex() const { return fFrameIndex; }
  int32_t mGetFrameCount() const { return fFrameCount; }
  int32_t mGetChannelCount() const { return fChannelCount; }
  int32_t mGetFrameRate() const { return fFrameRate; }
  int32_t mGetLoopFrame() const { return fLoopFrame; }
  uint32_t mGetStartTime() const { return fStartTime; }
  int32_t mGetHeldAssetId() const { return fAssetId; }
  const tChannel* mGetChannel(int32_t channel) const;
  // The global id of an asset number of this sequence's cast file (0 stays 0).
  uint32_t mGlobalAssetId(uint32_t localId) const;

 protected:
  void mResetState();
  // Reads the header and sets up the channel table for the asset taken; the sound number.
  bool mReadAsset(int32_t assetId, uint16_t& soundNumber);

  int32_t fAssetId = 0;
  const uint8_t* fFirst = nullptr;
  const uint8_t* fCurrent = nullptr;
  const uint8_t* fEnd = nullptr;
  std::vector<tChannel> fChannels;
  uint32_t fStartTime = 0;
  bool fPlaying = false;
  int32_t fFrameIndex = 0;
  int32_t fFrameCount = 0;
  int32_t fChannelCount = 0;
  int32_t fLoopOffset = -1;
  int32_t fLoopFrame = -1;
  int32_t fFrameRate = 10;
};

class tCastStream;

// The header of a scripted sequence scene: six 16-bit words, 0, 1, 4 and 5 signed, 2 and 3
// unsigned. A short stream throws the stream's read error.
void gReadSeqHeader(tCastStream& stream, int32_t words[6]);

class tSeqClip : public tSeqBase {
 public:
  void mSetClip(const tRect& clip) { fClip = clip; }
  const tRect& mGetClip() const { return fClip; }
  void mDraw(const tRect* clip) override;
  const uint8_t* mApplyFrame(const uint8_t* frame) override;

 private:
  tRect fClip;
};
