// tSndStream: one sound played through a channel of the PCM mixer.
//
// The sound is a WAV or AIFF file found by name in the search folders (name + ".wav", then
// name + ".aif", then "cdfill.wav" in their place), or a sound asset of a cast file. Up to
// kChunkBytes of samples are loaded whole; more are streamed from the file in chunks of that
// size through the channel's double buffer, refilled from the idle pass. Samples at another rate
// than the mixer's are resampled as they are read. The stream loops as asked, posts event 11 at
// the end and 12 at each new pass (word 3 the stream id, word 4 the stream), and fades its volume
// by its own timer.
//
// The stream and its timer live as children of the main stage while it exists. Every failure is
// thrown as tJ8EngineErr code 1 with the text of one of the stream's error tags; the stream never
// catches. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/tJ8Timer.h"
#include "engine/gfx/tObjBase.h"
#include "engine/foundation/tFile.h"

class tPCMChan;

class tSndStream : public tObjBase {
 public:
  static constexpr int32_t kChunkBytes = 49152;

  tSndStream();
  ~tSndStream() override;

  void mLoadFile(const char* name);
  void mLoadAsset(int32_t id);
  void mPrepareStreamFile(const char* name);
  void mPrepareStreamAsset(int32_t id);
  void mPlay(int32_t loops, int32_t volume, int32_t pan);
  void mPlayFile(const char* name, int32_t loops, int32_t volume, int32_t pan);
  void mPlayAsset(int32_t id, int32_t loops, int32_t volume, int32_t pan);
  // Ends the play: the channel is deleted, the file closed; in-memory data stays for replay.
  void mStop();
  void mPause();
  void mResume();
  // |steps| volume steps of the sign of `steps`, spread over `milliseconds`; 0 steps cancels.
  void mFade(int32_t steps, int32_t milliseconds);

  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  uint32_t mGetStreamId() const { return fStreamId; }
  bool mIsStreaming() const { return fStreaming; }
  bool mIsInMemory() const { return fInMemory; }
  bool mIsPrepared() const { return fPrepared; }
  bool mIsFromFile() const { return fFromFile; }
  bool mIsAiff() const { return fAiff; }
  bool mHasChannel() const { return fChannel != nullptr; }
  tPCMChan* mGetChannel() const { return fChannel; }
  int32_t mGetFormat() const { return fFormat; }
  int32_t mGetRate() const { return fRate; }          // of the source
  int32_t mGetPlayRate() const { return fPlayRate; }  // of the samples handed to the channel
  uint32_t mGetDataSize() const { return fDataSize; }
  uint32_t mGetDataStart() const { return fDataStart; }
  int32_t mGetLoops() const { return fLoops; }
  int32_t mGetVolume() const { return fVolume; }
  int32_t mGetFadeCount() const { return fFadeCount; }
  const tJ8Timer& mGetFadeTimer() const { return fTimer; }
  // The samples as the channel gets them: the whole sound, or the two streaming buffers.
  const std::vector<uint8_t>& mGetBuffer(int32_t index) const { return fBuffers[index & 1]; }

 private:
  [[noreturn]] static void mThrow(const char* tag);
  void mOpenFile(const char* name);
  void mReadHeader();
  void mGetCastInfo(int32_t id);
  void mOpenCastFile();
  void mLoadWhole();
  void mSetUpStreaming();
  void mReadChunk(int32_t index, int32_t size);
  void mStartChannel();
  void mCloseFile();
  void mPost(int32_t type);

  tFile fFile;
  bool fFileOpen = false;
  std::string fCastFileName;
  uint32_t fStreamId;
  bool fStreaming = true;
  bool fInMemory = false;
  bool fPrepared = false;
  uint32_t fDataSize = 0;
  uint32_t fReadPosition = 0;
  uint32_t fDataStart = 0;
  int32_t fDelivered = 0;
  int32_t fFormat = 0;
  int32_t fRate = 0;
  int32_t fPlayRate = 0;
  int16_t fLoops = 1;
  int16_t fVolume = 127;
  int16_t fPan = 64;
  tJ8Timer fTimer;
  int16_t fFadeStep = 0;
  int16_t fFadeCount = 0;
  tPCMChan* fChannel = nullptr;
  std::vector<uint8_t> fBuffers[2];
  bool fFromFile = false;
  bool fAiff = false;
  bool fCompressedAiff = false;
};
