/*
 * Plays a sequence asset: a header followed by frames, each a count byte and that many channel
 * records. Loading checks the frames against the asset's size and shows the first one. Once
 * started, mIdle compares the clock with the frame index and calls mAdvance for each frame due,
 * and mApplyFrame turns the records into child objects that are created, moved, given new sprites
 * or deleted. The frame pointers lead into cast data that is held until mStop, which deletes the
 * children, releases the asset and clears the state.
 */
#include "engine/sound/tSeqBase.h"

#include <algorithm>
#include <new>

#include "engine/cast/tBtnBase.h"
#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tCastStream.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr uint32_t kHeaderBytes = 12;
// One byte of channel number, then kind, local asset id, x and y as 16-bit little-endian words: 1
// + 4 * 2 = 9.
constexpr uint32_t kRecordBytes = 9;

const tImageHeader* gSpriteImage(uint32_t id) {
  return reinterpret_cast<const tImageHeader*>(gGetCastMgr().mGetSpriteData(id));
}

}  // namespace

tSeqBase::tSeqBase() { mResetState(); }

tSeqBase::~tSeqBase() { tSeqBase::mStop(); }

void tSeqBase::mResetState() {
  fAssetId = 0;
  fFirst = fCurrent = fEnd = nullptr;
  fChannels.clear();
  fStartTime = 0;
  fPlaying = false;
  fFrameIndex = fFrameCount = fChannelCount = 0;
  // -1 in both fields means the sequence does not loop.
  fLoopOffset = fLoopFrame = -1;
  fFrameRate = 10;
  mSetWantsIdle(true);
}

void tSeqBase::mStop() {
  for (tChannel& channel : fChannels) {
    // The stage's trash deletes a disposed sequence's children before the sequence itself: only
    // objects still linked here are ours to delete.
    for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext()) {
      if (child != channel.fObject) continue;
      mRemoveChild(child, true);
      delete child;
      break;
    }
    channel.fObject = nullptr;
  }
  if (fAssetId != 0) gGetCastMgr().mReleaseSequence(static_cast<uint32_t>(fAssetId));
  // Must follow the release, which needs fAssetId; it also drops the pointers into the sequence
  // data just given up.
  mResetState();
}

uint32_t tSeqBase::mGlobalAssetId(uint32_t localId) const {
  return gGetCastMgr().mLocalToGlobalId(static_cast<uint32_t>(fAssetId), localId);
}

// The pointer leads into fChannels, so it does not survive mStop or another load. An index out of
// range gives null.
const tSeqBase::tChannel* tSeqBase::mGetChannel(int32_t channel) const {
  return channel >= 0 && channel < static_cast<int32_t>(fChannels.size()) ? &fChannels[size_t(channel)] : nullptr;
}

bool tSeqBase::mReadAsset(int32_t assetId, uint16_t& soundNumber) {
  tCastMgr& cast = gGetCastMgr();
  const tCastItem* item = assetId > 0 ? cast.mGetCastItem(static_cast<uint32_t>(assetId)) : nullptr;
  // Tested before mStop, so a bad id or an item of another type leaves the current sequence as it
  // was.
  if (item == nullptr || item->fType != 22) return false;
  mStop();
  const uint8_t* data = cast.mGetSequence(static_cast<uint32_t>(assetId));
  const uint32_t size = item->fSize;
  fAssetId = assetId;
  soundNumber = 0;
  if (data == nullptr || size < kHeaderBytes) {
    gDebugReport("tSeqBase: sequence %d has no header\n", assetId);
    // Still a successful load, only without frames: mRewind applies nothing, and the first
    // mAdvance after a start goes straight to the end of the pass.
    fFirst = fCurrent = fEnd = data;
    return true;
  }
  const int32_t frames = gReadLE16(data);
  fChannelCount = gReadLE16(data + 2);
  const int32_t loopOffset = int16_t(gReadLE16(data + 4));
  const int32_t loopFrame = int16_t(gReadLE16(data + 6));
  fFrameRate = gReadLE16(data + 8) != 0 ? gReadLE16(data + 8) : 10;  // a rate of 0 would divide by zero
  soundNumber = gReadLE16(data + 10);

  // Only the frames the bytes hold, and a loop only onto the start of one of them.
  std::vector<uint32_t> starts;
  uint32_t at = kHeaderBytes;
  for (int32_t frame = 0; frame < frames; ++frame) {
    // The first test keeps size - at - 1 from wrapping below zero. A count of 2 needs 18 bytes
    // after the count byte; a frame that lacks them ends the scan, and the whole frames before it
    // are kept.
    if (at >= size || uint64_t(data[at]) * kRecordBytes > size - at - 1) break;
    starts.push_back(at - kHeaderBytes);
    at += 1 + data[at] * kRecordBytes;
  }
  if (static_cast<int32_t>(starts.size()) < frames)
    gDebugReport("tSeqBase: sequence %d ends inside frame %zu of %d\n", assetId, starts.size(), frames);
  fFrameCount = static_cast<int32_t>(starts.size());
  if (loopOffset != -1 && loopFrame != -1) {
    if (loopFrame >= 0 && loopFrame < fFrameCount && loopOffset >= 0 &&
        std::find(starts.begin(), starts.end(), uint32_t(loopOffset)) != starts.end()) {
      fLoopOffset = loopOffset;
      fLoopFrame = loopFrame;
    } else {
      gDebugReport("tSeqBase: sequence %d loops outside its frames\n", assetId);
    }
  }
  try {
    fChannels.assign(size_t(fChannelCount), tChannel());
  } catch (const std::bad_alloc&) {
    mStop();
    return false;
  }
  fFirst = fCurrent = data + kHeaderBytes;
  // The end of the last whole frame, not of the asset; mApplyFrame reads nothing from here on.
  fEnd = data + at;
  return true;
}

bool tSeqBase::mLoadSequence(int32_t assetId) {
  mSetObjectId(assetId);
  uint16_t sound = 0;
  if (!mReadAsset(assetId, sound)) return false;
  mRewind();
  return true;
}

// Returns the start of the following frame, which mAdvance keeps as its next position. Channels
// the frame does not mention keep their objects unchanged.
const uint8_t* tSeqBase::mApplyFrame(const uint8_t* frame) {
  if (frame == nullptr || frame >= fEnd) return frame;
  const int32_t count = frame[0];
  const uint8_t* record = frame + 1;
  for (int32_t i = 0; i < count; ++i, record += kRecordBytes) {
    const int32_t number = record[0];
    if (number >= fChannelCount) continue;
    tChannel& channel = fChannels[size_t(number)];
    // Copied before the record overwrites the channel, so that only real changes reach the object.
    const tChannel previous = channel;
    channel.fKind = gReadLE16(record + 1);
    channel.fAssetId = mGlobalAssetId(gReadLE16(record + 3));
    channel.fX = int16_t(gReadLE16(record + 5));
    channel.fY = int16_t(gReadLE16(record + 7));
    const int32_t x = mGetX() + channel.fX;
    const int32_t y = mGetY() + channel.fY;
    if (channel.fObject != nullptr && previous.fKind == channel.fKind) {
      if (previous.fX != channel.fX || previous.fY != channel.fY) channel.fObject->mMoveTo(x, y);
      if (previous.fAssetId != channel.fAssetId) {
        if (channel.fKind == 1) {
          channel.fObject->mSetSprite(gSpriteImage(channel.fAssetId), false);
        } else if (auto* button = dynamic_cast<tBtnBase*>(channel.fObject)) {
          const uint32_t id = channel.fAssetId;
          button->mSetObjectId(static_cast<int32_t>(id));
          // A button takes three neighbouring assets, with the record naming the highest: id 12
          // uses sprites 12, 10 and 11.
          button->mSetSprites(id, id - 2, id - 1, false);
        }
      }
      continue;
    }
    // The kind changed, so the old object cannot be reused. A new kind other than 1 or 2 leaves
    // the channel without an object.
    if (channel.fObject != nullptr) {
      mRemoveChild(channel.fObject, true);
      delete channel.fObject;
      channel.fObject = nullptr;
    }
    if (channel.fKind == 1) {
      auto* object = new tObjBase;
      // Higher channel numbers get lower keys: with a sequence key of 100, channel 3 gets 97.
      object->mSetZKey(mGetZKey() - number);
      object->mMoveTo(x, y);
      mAddChild(object);
      object->mSetSprite(gSpriteImage(channel.fAssetId), false);
      channel.fObject = object;
    } else if (channel.fKind == 2) {
      auto* button = new tBtnBase;
      button->mSetFlag(kObjTakesMouse, false);
      button->mSetZKey(mGetZKey() - number);
      button->mMoveTo(x, y);
      mAddChild(button);
      const uint32_t id = channel.fAssetId;
      button->mSetObjectId(static_cast<int32_t>(id));
      button->mSetSprites(id, id - 2, id - 1, false);
      channel.fObject = button;
    }
  }
  mGetChildrenBounds(true);
  return record;
}

void tSeqBase::mRewind() {
  fPlaying = false;
  fFrameIndex = 0;
  fCurrent = fFirst;
  // The returned position is dropped and fCurrent stays on the first frame, so the first mAdvance
  // applies it again; records that match their channel's state change nothing.
  if (fFrameCount > 0) mApplyFrame(fFirst);
}

void tSeqBase::mStart() {
  if (fFirst != nullptr) mRewind();
  fPlaying = true;
  fStartTime = gGetTicks();
}

bool tSeqBase::mAdvance() {
  if (!fPlaying) return false;
  if (fFrameIndex < fFrameCount) {
    fCurrent = mApplyFrame(fCurrent);
    ++fFrameIndex;
    return true;
  }
  mOnPassEnd();
  // mOnPassEnd may have stopped the sequence, in which case it must neither loop nor report its
  // end.
  if (!fPlaying) return false;
  if (fLoopOffset != -1 && fLoopFrame != -1 && fFrameCount > 1) {
    fFrameIndex = fLoopFrame;
    fCurrent = fFirst + fLoopOffset;
    mApplyFrame(fCurrent);
    // Sets the clock back so that the loop frame is due at once: at rate 10 and loop frame 3 the
    // start lies 300 ms in the past, matching frame 3's due time.
    fStartTime = gGetTicks() - static_cast<uint32_t>((1000 / fFrameRate) * fLoopFrame);
  } else {
    fPlaying = false;
    gPostEvent(tSenderEvent{kEvtSequenceDone, mGetObjectId(), this}.mRecord());
  }
  // False on a loop too, so mIdle leaves its catch-up loop and wraps at most once per call.
  return false;
}

void tSeqBase::mIdle() {
  if (mGetFirstChild() != nullptr) tObjBase::mIdle();
  while (fPlaying) {
    const uint32_t elapsed = gGetTicks() - fStartTime;
    // Frame n is due n intervals after the start, so at rate 10 five frames end at 500 ms, with
    // the last one held for its full 100 ms. After a late call the overdue frames are applied one
    // by one, not skipped, because each holds only changes to the channels.
    if (uint64_t(elapsed) < uint64_t(1000 / fFrameRate) * uint32_t(fFrameIndex)) break;
    if (!mAdvance()) break;
  }
}

void tSeqClip::mDraw(const tRect* clip) {
  if (!mIsShown()) return;
  // Without a clip from the caller the object's own bounds serve as the area; an empty fClip sets
  // no limit.
  tRect area = clip != nullptr ? *clip : mGetBounds();
  if (!fClip.mIsEmpty()) area = area.mIntersect(fClip);
  if (area.mIsEmpty()) return;
  tObjBase::mDraw(&area);
}

const uint8_t* tSeqClip::mApplyFrame(const uint8_t* frame) {
  const uint8_t* next = tSeqBase::mApplyFrame(frame);
  // Puts the bounds back to the clip rectangle if applying the frame left them different.
  if (!fClip.mIsEmpty() && !(mGetBounds() == fClip)) mSetBounds(fClip.fLeft, fClip.fTop, fClip.fRight, fClip.fBottom);
  return next;
}

void gReadSeqHeader(tCastStream& stream, int32_t words[6]) {
  for (int32_t i = 0; i < 6; ++i) {
    const uint16_t word = stream.mReadU16();
    // Words 2 and 3 are kept unsigned and the rest signed: 0xFFFF arrives as 65535 in those two
    // and as -1 elsewhere.
    words[i] = (i == 2 || i == 3) ? int32_t(word) : int32_t(int16_t(word));
  }
}
