/*
 * Reads a sound into memory, whole or in alternating chunks, and feeds it to a mixer channel. A
 * load or prepare call sets the format, the data range and the first buffer, and leaves fInMemory
 * or fPrepared set, one of which mPlay requires. File data comes in through mReadChunk, which also
 * converts it for the mixer. While a channel exists, mIdle refills it, counts the loops and posts
 * the events, until mStop gives the channel back.
 */
#include "engine/sound/tSndStream.h"

#include <algorithm>
#include <new>

#include "engine/cast/tCastMgr.h"
#include "engine/gfx/tStageHost.h"
#include "engine/sound/tPCMMgr.h"
#include "engine/sound/tSoundFile.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMessageBox.h"

namespace {

// Starts at 1, which leaves 0 free as the container's answer for a failed play.
uint32_t gNextStreamId = 1;

// Enough of a file's start to find its format and sample chunks.
constexpr int32_t kHeaderBytes = 1 << 20;

}  // namespace

// A stream's timer has an id of its own kind (negative, where the ids drawn from the clock and the
// generator are not), so that playing a sound draws nothing from the game's shared generator: a
// game replays from its seed whether its sounds are on or off.
tSndStream::tSndStream() : fStreamId(gNextStreamId++), fTimer(-static_cast<intptr_t>(fStreamId)) {
  if (tStageHost* stage = gGetStageHost()) {
    stage->mHostRoot()->mAddChild(this);
    stage->mHostRoot()->mAddChild(&fTimer);
  }
  // Idle passes are needed only during play: mStartChannel turns them on, the end or mStop turns
  // them off.
  mSetWantsIdle(false);
  // Its owner (a container or sequence) and the stream delete these, not the tree's disposals.
  mSetFlag(kObjOwned, true);
  fTimer.mSetFlag(kObjOwned, true);
}

tSndStream::~tSndStream() {
  // Owners stop a stream first; a channel left behind would play freed samples.
  if (fChannel != nullptr) mStop();
  // The timer is a member of this object, so it has to leave the tree before its memory goes.
  if (tObjBase* parent = fTimer.mGetParent()) parent->mRemoveChild(&fTimer, false);
  if (tObjBase* parent = mGetParent()) parent->mRemoveChild(this, false);
  mCloseFile();
}

void tSndStream::mThrow(const char* tag) { throw tJ8EngineErr(gTextForTag(tag), 1); }

void tSndStream::mCloseFile() {
  if (fFileOpen) fFile.mClose();
  fFileOpen = false;
}

void tSndStream::mPost(int32_t type) {
  gPostEvent(tSenderEvent{type, static_cast<intptr_t>(fStreamId), this}.mRecord());
}

// ---- opening and headers

void tSndStream::mOpenFile(const char* name) {
  mCloseFile();
  // Left over from an earlier sound, this flag would choose the wrong header parser and sample
  // conversion.
  fAiff = false;
  fCompressedAiff = false;
  const std::string base = name != nullptr ? name : "";
  // The two names are alternatives: neither is missing while the other is there.
  fFile.mSetQuiet(true);
  const bool wav = fFile.mOpenByName((base + ".wav").c_str(), 0);
  const bool aif = !wav && fFile.mOpenByName((base + ".aif").c_str(), 0);
  fFile.mSetQuiet(false);
  if (wav) {
    fFileOpen = true;
  } else if (aif) {
    fFileOpen = true;
    fAiff = true;
  } else {
    // Callers set fFromFile before opening; without it a missing file throws at once instead of
    // falling back to the fill sound.
    if (!fFromFile) mThrow("tJ8Error_J8STREAM_InternalLoad");
    if (!fFile.mOpenByName("cdfill.wav", 0)) mThrow("tJ8Error_J8STREAM_DefaultLoad");
    fFileOpen = true;
  }
  mReadHeader();
}

void tSndStream::mReadHeader() {
  const int32_t fileSize = std::max(fFile.mGetSize(), 0);
  std::vector<uint8_t> head(static_cast<size_t>(std::min(fileSize, kHeaderBytes)));
  fFile.mSeek(0);
  const int32_t got = head.empty() ? 0 : fFile.mRead(head.data(), static_cast<int32_t>(head.size()));
  // Cut to the bytes really read, so the parser never sees the zeros behind a short read.
  head.resize(static_cast<size_t>(std::max(got, 0)));
  tSoundInfo info;
  const char* error = nullptr;
  const bool parsed = fAiff ? gParseAiffHeader(head.data(), head.size(), info, error)
                            : gParseWavHeader(head.data(), head.size(), info, error);
  if (!parsed) {
    fCompressedAiff = fAiff && error != nullptr && std::string(error) == "tJ8Error_J8STREAM_AiffFormat";
    mThrow(error != nullptr ? error : "tJ8Error_J8STREAM_InternalLoad");
  }
  fFormat = info.fFormat;
  fRate = info.fRate;
  fDataStart = info.fDataStart;
  fDataSize = gAvailableSoundData(info.fDataStart, info.fDataSize, uint32_t(fileSize));
  // An AIFF file without samples is an error, while a WAV file without any goes on with a size of
  // 0.
  if (fAiff && fDataSize == 0) mThrow("tJ8Error_J8STREAM_AiffProcessing");
  fReadPosition = fDataStart;
}

void tSndStream::mGetCastInfo(int32_t id) {
  tCastMgr& cast = gGetCastMgr();
  // Ids of 0 or below are not looked up and end in the cast info error.
  const tCastItem* item = id > 0 ? cast.mGetCastItem(static_cast<uint32_t>(id)) : nullptr;
  if (item == nullptr || item->fType != 4) mThrow("tJ8Error_J8STREAM_CastInfo");
  uint32_t offset = 0, size = 0, rate = 0, format = 0;
  std::string file;
  if (!cast.mGetSoundInfo(static_cast<uint32_t>(id), file, offset, size, rate, format))
    mThrow("tJ8Error_J8STREAM_CastInfo");
  // Stored only after both lookups have succeeded, so a failed one leaves the previous values
  // alone.
  fCastFileName = file;
  fDataStart = offset;
  fDataSize = size;
  fRate = static_cast<int32_t>(rate);
  fFormat = static_cast<int32_t>(format);
  fAiff = false;
  fCompressedAiff = false;
}

void tSndStream::mOpenCastFile() {
  mCloseFile();
  if (!fFile.mOpenByName(fCastFileName.c_str(), 0)) mThrow("tJ8Error_J8STREAM_AssetLoad");
  fFileOpen = true;
  // No header is parsed for a cast sound. Start, size, rate and format come from mGetCastInfo,
  // which must run first.
  fDataSize = gAvailableSoundData(fDataStart, fDataSize, uint32_t(std::max(fFile.mGetSize(), 0)));
  fReadPosition = fDataStart;
}

// ---- reading

void tSndStream::mReadChunk(int32_t index, int32_t size) {
  std::vector<uint8_t>& buffer = fBuffers[index & 1];
  std::vector<uint8_t> raw;
  try {
    raw.resize(static_cast<size_t>(std::max(size, 0)));
  } catch (const std::bad_alloc&) {
    mThrow("tJ8Error_J8STREAM_AllocBuffer");
  }
  int32_t count = 0;
  // The place in the file is kept in fReadPosition and sought each time. A failed seek or read
  // counts as 0 bytes, which mIdle takes for the end of the data.
  if (!raw.empty() && fFile.mSeek(static_cast<int32_t>(fReadPosition))) {
    count = std::max(fFile.mRead(raw.data(), static_cast<int32_t>(raw.size())), 0);
  }
  // Summed in 64 bits, as start plus size could wrap in 32.
  const uint64_t end = uint64_t(fDataStart) + fDataSize;
  const uint64_t advanced = uint64_t(fReadPosition) + uint32_t(count);
  // Cuts off bytes behind the samples, such as later chunks of the file. With start 44 and size
  // 60000 the end is 60044; a full second chunk would reach 98348, which is 38304 too far, so
  // 10848 of its 49152 bytes are kept.
  if (advanced > end) count = std::max<int64_t>(0, int64_t(count) - int64_t(advanced - end));
  fReadPosition = static_cast<uint32_t>(std::min(advanced, end));
  raw.resize(static_cast<size_t>(count));
  // Counted in source bytes, before resampling can change the length, so mIdle can compare it with
  // kChunkBytes.
  fDelivered = count;
  // AIFF is tested first, because such a sound has fFromFile set as well.
  const eSampleSource source = fAiff       ? eSampleSource::kAiffFile
                               : fFromFile ? eSampleSource::kWavFile
                                           : eSampleSource::kCast;
  if (!gPrepareSamples(raw, fFormat, source, fRate, gGetPCMMgr().mGetRate(), fPlayRate))
    mThrow("tJ8Error_J8STREAM_AllocBuffer");
  // Swapped in only after the conversion has worked, so a throw leaves the old buffer in place.
  buffer.swap(raw);
}

void tSndStream::mLoadWhole() {
  fReadPosition = fDataStart;
  mReadChunk(0, static_cast<int32_t>(fDataSize));
  fBuffers[1].clear();
}

void tSndStream::mSetUpStreaming() {
  fStreaming = true;
  fInMemory = false;
  fReadPosition = fDataStart;
  fBuffers[1].clear();
  mReadChunk(0, kChunkBytes);
}

// ---- loading and preparing

void tSndStream::mLoadFile(const char* name) {
  fStreaming = false;
  fInMemory = true;
  fFromFile = true;
  mOpenFile(name);
  mLoadWhole();
  mCloseFile();
}

void tSndStream::mLoadAsset(int32_t id) {
  fStreaming = false;
  fInMemory = true;
  fFromFile = false;
  mGetCastInfo(id);
  mOpenCastFile();
  mLoadWhole();
  mCloseFile();
}

void tSndStream::mPrepareStreamFile(const char* name) {
  fPrepared = true;
  fFromFile = true;
  mOpenFile(name);
  // The size is known only once the file is open. 49152 bytes are still loaded whole, 49153 are
  // streamed. The file is closed first because mLoadFile opens it again itself.
  if (fDataSize <= uint32_t(kChunkBytes)) {
    mCloseFile();
    mLoadFile(name);
    return;
  }
  mSetUpStreaming();
}

void tSndStream::mPrepareStreamAsset(int32_t id) {
  fPrepared = true;
  fFromFile = false;
  mGetCastInfo(id);
  mOpenCastFile();
  if (fDataSize <= uint32_t(kChunkBytes)) {
    mCloseFile();
    mLoadAsset(id);
    return;
  }
  mSetUpStreaming();
}

// ---- playing

void tSndStream::mPlay(int32_t loops, int32_t volume, int32_t pan) {
  if (!fInMemory && !fPrepared) mThrow("tJ8Error_J8STREAM_NotLoaded");
  fLoops = static_cast<int16_t>(loops);
  // Out of range values are clamped: a volume of 200 plays as 127, one of -5 as 0.
  fVolume = static_cast<int16_t>(std::clamp(volume, 0, 127));
  fPan = static_cast<int16_t>(std::clamp(pan, 0, 127));
  mStartChannel();
}

void tSndStream::mPlayFile(const char* name, int32_t loops, int32_t volume, int32_t pan) {
  // A sound already loaded or prepared is played as it is, and the name is not looked at.
  // mPlayAsset treats its id the same way.
  if (!fInMemory && !fPrepared) mPrepareStreamFile(name);
  mPlay(loops, volume, pan);
}

void tSndStream::mPlayAsset(int32_t id, int32_t loops, int32_t volume, int32_t pan) {
  if (!fInMemory && !fPrepared) mPrepareStreamAsset(id);
  mPlay(loops, volume, pan);
}

void tSndStream::mStartChannel() {
  if (fChannel != nullptr) mStop();
  // A stopped streamed sound has given its buffers back: only a new preparation plays it again.
  if (!fInMemory && !fPrepared) mThrow("tJ8Error_J8STREAM_NotLoaded");
  tPCMChan* channel = gGetPCMMgr().mNewChannel();
  if (channel == nullptr) mThrow("tJ8Error_J8STREAM_AllocChannel");
  if (fStreaming) channel->mPrimeDoubleBuffer();
  channel->mSetBuffer(fBuffers[0].data(), static_cast<int32_t>(fBuffers[0].size()), 0);
  channel->mSetVolume(fVolume);
  channel->mSetPan(fPan);
  channel->mSetFormat(fFormat);
  channel->mSetRate(fPlayRate);
  channel->mSetPosition(0);
  channel->mSetLoops(fLoops);
  channel->mSetOneShot(fInMemory);
  // Set before mIdle, which does nothing without a channel. That first pass lets a streamed sound
  // fill a waiting buffer before playback starts.
  fChannel = channel;
  mSetWantsIdle(true);
  mIdle();
  if (fChannel != nullptr) fChannel->mStart();
}

void tSndStream::mStop() {
  if (fChannel == nullptr) return;
  // The channel goes before the buffers it plays from are freed. Stopping posts no end event.
  fChannel->mStop();
  gGetPCMMgr().mDeleteChannel(fChannel);
  fChannel = nullptr;
  mCloseFile();
  if (fStreaming) {
    fBuffers[0] = {};
    fBuffers[1] = {};
  }
  mSetWantsIdle(false);
  // fInMemory is kept, so a sound loaded whole can be played again without a new load.
  fPrepared = false;
}

void tSndStream::mPause() {
  if (fChannel == nullptr || fChannel->mGetState() != kChanPlaying) mThrow("tJ8Error_J8STREAM_NotStarted");
  // A sound in memory halts its channel. A streamed one only stops being refilled, which is why
  // mResume expects its channel to be still in the playing state.
  if (fInMemory)
    fChannel->mStop();
  else
    mSetWantsIdle(false);
}

void tSndStream::mResume() {
  if (fChannel == nullptr) mThrow("tJ8Error_J8STREAM_ResumeNotStarted");
  if (fChannel->mGetState() != kChanPlaying && !(fInMemory && fChannel->mGetState() == kChanStopped))
    mThrow("tJ8Error_J8STREAM_ResumeNotStarted");
  if (fInMemory) {
    fChannel->mResume();
  } else {
    mSetWantsIdle(true);
    // Refills at once instead of waiting for the next idle pass.
    mIdle();
  }
}

void tSndStream::mIdle() {
  if (fChannel == nullptr) return;
  const int32_t state = fChannel->mGetState();
  if (state == kChanFinished) {
    // Streamed sounds count their loops while refilling, so for them a finished channel is the
    // end. In memory, 3 loops restart at 3 and at 2 and end at 1: three passes with two loop
    // events. -1 repeats without end, and 0 plays once.
    if (fStreaming || (fLoops < 2 && fLoops != -1)) {
      // With idle off, the end is posted once, though the finished channel stays until mStop.
      mSetWantsIdle(false);
      mPost(kEvtStreamDone);
      return;
    }
    fChannel->mSetBuffer(fBuffers[0].data(), static_cast<int32_t>(fBuffers[0].size()), 0);
    fChannel->mSetOneShot(true);
    fChannel->mStart();
    if (fLoops > 0) --fLoops;
    mPost(kEvtStreamLooped);
    return;
  }
  if (!fStreaming) return;
  const int32_t next = fChannel->mNextFillBuffer();
  if (next < 0) return;
  mReadChunk(next, kChunkBytes);
  // A short chunk marks the end of the data. With 2 loops, the first short chunk goes back to the
  // start and leaves 1; the next leaves 0 and does not go back, so later chunks are empty. The
  // loop event is posted when the chunk is read, before it has been heard.
  if (fDelivered < kChunkBytes) {
    if (fLoops > 1 || fLoops == -1) {
      fReadPosition = fDataStart;
      mPost(kEvtStreamLooped);
      // Data that ends on a chunk boundary leaves an empty chunk: the new pass starts in it.
      if (fDelivered == 0) mReadChunk(next, kChunkBytes);
    }
    if (fLoops > 0) --fLoops;
  }
  const std::vector<uint8_t>& chunk = fBuffers[next & 1];
  // An empty chunk is passed as a null pointer with size 0.
  fChannel->mFillBuffer(chunk.empty() ? nullptr : chunk.data(), static_cast<int32_t>(chunk.size()), true);
}

// ---- fades

void tSndStream::mFade(int32_t steps, int32_t milliseconds) {
  // A new fade replaces the running one, so the old count and timer are cleared before anything
  // else.
  fFadeCount = 0;
  fFadeStep = 0;
  fTimer.mSetRepeat(0);
  if (steps == 0) return;
  // Limited to the largest value that the 16-bit fFadeCount can hold.
  const int32_t count = std::min(steps < 0 ? -steps : steps, 0x7FFF);
  fFadeCount = static_cast<int16_t>(count);
  fFadeStep = steps < 0 ? -1 : 1;
  // mFade(-100, 2000) gives 100 steps, one every 20 ms, each lowering the volume by 1. More steps
  // than milliseconds give an interval of 0.
  const int32_t interval = std::max(milliseconds, 0) / count;
  if (interval == 0) {
    // No timer runs, so no fade either (the container's resume cancels a fade this way).
    fFadeCount = 0;
    fFadeStep = 0;
    return;
  }
  fTimer.mSetRepeat(static_cast<uint32_t>(interval));
}

bool tSndStream::mHandleEvent(tEvtRecord& event) {
  if (!fTimer.mIsMyEvent(event, tJ8Timer::kCodeRepeat)) return tObjBase::mHandleEvent(event);
  if (fFadeCount > 0) {
    // A fade that reaches the end of the range stops early: from volume 100, 60 steps up arrive at
    // 127 after 27, and the next tick ends the fade.
    if ((fVolume >= 127 && fFadeStep > 0) || (fVolume <= 0 && fFadeStep < 0)) {
      fFadeCount = 0;
    } else {
      fVolume = static_cast<int16_t>(fVolume + fFadeStep);
      if (fChannel != nullptr) fChannel->mSetVolume(fVolume);
      --fFadeCount;
    }
  }
  // Also reached right after the last step, so the timer stops without an extra tick.
  if (fFadeCount <= 0) {
    fFadeCount = 0;
    fTimer.mSetRepeat(0);
  }
  return true;
}
