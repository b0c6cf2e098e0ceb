/*
 * Plays a blob of frame records by walking a cursor through it against the tick clock.
 * mLoadSequence checks the blob, finds the frame starts and the loop, reads the tail and shows the
 * first frame; mIdle then calls mStep while a frame is due, and mStep hands the record at fCursor
 * to mApplyFrame, which brings the cells' objects in line with it. fFrame and fCursor must move
 * together, and fStartTime is set back whenever play goes on from a frame other than 0. The data
 * pointers lead into the cast's sequence and hold only until mUnload releases it.
 */
#include "engine/ui/tSeqScene.h"

#include <algorithm>
#include <new>

#include "engine/castformat/tCastBlobs.h"
#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tCastRecords.h"
#include "engine/castformat/tCastStream.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tSeqButton.h"
#include "engine/core/tByteOrder.h"

namespace {

const tImageHeader* gSpriteOf(uint32_t id) {
  return reinterpret_cast<const tImageHeader*>(gGetCastMgr().mGetSpriteData(id));
}

// A state-sprite button's three sprites: normal id, pressed id - 2, hover id - 1 (0 below 1).
void gSetButtonSprites(tSeqButton& button, uint32_t id, bool boundsOnly) {
  button.mSetObjectId(int32_t(id));
  // The tests keep the unsigned ids from wrapping: 12 gives 10 and 11, 2 gives 0 and 1, and 1
  // gives 0 for both.
  button.mSetSprites(id, id > 2 ? id - 2 : 0, id > 1 ? id - 1 : 0, boundsOnly);
}

}  // namespace

tSeqScene::~tSeqScene() { mUnload(); }

void tSeqScene::mUnload() {
  for (tCell& cell : fCells) {
    // The stage's trash deletes a disposed scene's children before the scene: only objects still
    // linked here are ours to delete.
    for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext()) {
      // The cell's pointer may be stale here, so it is only compared with the linked children and
      // never followed itself.
      if (child != cell.fObject) continue;
      mRemoveChild(child, true);
      gDeleteChildrenRecursive(child);
      delete child;
      break;
    }
    cell.fObject = nullptr;
  }
  fCells.clear();
  if (fAssetId != 0) gGetCastMgr().mReleaseSequence(fAssetId);
  fAssetId = 0;
  fData = fDataEnd = fCursor = nullptr;
  fFrameCount = 0;
}

void tSeqScene::mReset() {
  fFlags &= ~kPlaying;
  fLoopOffset = fLoopFrame = -1;
  fStartTime = fFrame = fDataWord = 0;
  fRate = 10;
  fNames[0] = fNames[1] = tString();
}

void tSeqScene::mInitFromAsset(const tAsset& asset) {
  mSetObjectId(int32_t(asset.fId));
  if (dynamic_cast<const tCastItem*>(&asset) != nullptr) mLoadSequence(asset.fId, false);
}

bool tSeqScene::mLoadSequence(uint32_t assetId, bool start) {
  tCastMgr& cast = gGetCastMgr();
  const tCastItem* item = cast.mGetCastItem(assetId);
  // An id that is no sequence leaves the present one playing. Past this point the old sequence is
  // unloaded even if the new one cannot be read.
  if (item == nullptr || item->fType != kAssetSequence) return false;
  const uint8_t* data = nullptr;
  try {
    data = cast.mGetSequence(assetId);
  } catch (const tJ8EngineErr&) {
    gDebugReport("tSeqScene: sequence %u cannot be read\n", assetId);
  }
  const uint32_t size = item->fSize;
  if (data != nullptr && size < kSequenceHeaderSize) {
    gDebugReport("tSeqScene: sequence %u has no header\n", assetId);
    cast.mReleaseSequence(assetId);
    data = nullptr;
  }
  mUnload();
  mReset();
  if (data == nullptr) return false;

  const uint32_t frames = gReadLE16(data);
  const uint32_t cells = gReadLE16(data + 2);
  // Read as signed, so that a stored 0xFFFF becomes -1, which stands for no loop.
  const int32_t loopOffset = int16_t(gReadLE16(data + 4));
  const int32_t loopFrame = int16_t(gReadLE16(data + 6));
  fRate = gReadLE16(data + 8) != 0 ? gReadLE16(data + 8) : 10;  // a rate of 0 would divide by zero
  try {
    fCells.assign(cells, tCell());
  } catch (const std::bad_alloc&) {
    mReset();
    // fAssetId is not set yet, so mUnload would not release this sequence; it has to be given back
    // here.
    cast.mReleaseSequence(assetId);
    return false;
  }
  fAssetId = assetId;
  fData = fCursor = data + kSequenceHeaderSize;

  // Only the frames the blob holds, and a loop only onto the start of one of them.
  std::vector<uint32_t> starts;
  uint32_t at = kSequenceHeaderSize;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    // A frame is a count byte and that many elements. Testing at >= size first keeps size - at - 1
    // from wrapping below zero. Starts are counted from the first frame, as the loop offset is:
    // after a frame of two elements the next starts at 1 + 2 * kSequenceElementSize.
    if (at >= size || uint64_t(data[at]) * kSequenceElementSize > size - at - 1) break;
    starts.push_back(at - kSequenceHeaderSize);
    at += 1 + data[at] * kSequenceElementSize;
  }
  if (starts.size() < frames)
    gDebugReport("tSeqScene: sequence %u ends inside frame %zu of %u\n", assetId, starts.size(), frames);
  fFrameCount = uint32_t(starts.size());
  fDataEnd = data + at;
  if (loopOffset != -1 && loopFrame != -1) {
    if (loopFrame >= 0 && uint32_t(loopFrame) < fFrameCount && starts[size_t(loopFrame)] == uint32_t(loopOffset)) {
      fLoopOffset = loopOffset;
      fLoopFrame = loopFrame;
    } else {
      gDebugReport("tSeqScene: sequence %u loops outside its frames\n", assetId);
    }
  }

  // The tail; what the blob does not hold keeps its default.
  try {
    tCastMemStream tail(std::vector<uint8_t>(data + at, data + size));
    const uint32_t word = tail.mReadU32();
    tString first = tail.mReadString();
    tString second = tail.mReadString();
    const uint32_t next = tail.mReadU32();
    const uint32_t flags = tail.mReadU32();
    tScriptData script;
    script.mRead(tail);
    // Taken over only after the whole tail has been read, so a read that throws halfway leaves
    // none of these fields changed. The first string goes to index 1 and the second to index 0.
    fDataWord = word;
    fNames[1] = first;
    fNames[0] = second;
    fNextObject = next;
    mSetAssetFlags(flags);
    mGetMachine().mCopyScript(script);
  } catch (const tDataError&) {
    gDebugReport("tSeqScene: sequence %u has a damaged tail\n", assetId);
  } catch (const tJ8EngineErr&) {
    gDebugReport("tSeqScene: sequence %u has a damaged tail\n", assetId);
  }
  mSetObjectId(int32_t(assetId));
  mRewind();
  if (start) mStart();
  return true;
}

void tSeqScene::mRewind() {
  fCursor = fData;
  fFlags &= ~kPlaying;
  fFrame = 0;
  // The cursor and fFrame stay at frame 0, so the first step of play applies this frame again;
  // cells whose object already has the right kind, place and asset are left alone.
  if (fData != nullptr && fFrameCount > 0) mApplyFrame(fData);
}

void tSeqScene::mStart() {
  if (fData != nullptr) mRewind();
  mRunScript(kHandlerStart, 0);
  if (fData == nullptr) return;
  fFlags |= kPlaying;
  // Taken after the start handler has run, so the time the handler uses does not make frames late.
  fStartTime = gGetTicks();
}

void tSeqScene::mResume() {
  fFlags |= kPlaying;
  // Sets the start back so that the current frame is due at once: at rate 10 the period is 100 ms,
  // so with fFrame 5 and the clock at 9000 the start becomes 8500.
  fStartTime = gGetTicks() - uint32_t(uint64_t(mPeriod()) * fFrame);
}

void tSeqScene::mFinish() {
  // The end is made due now too: the frame count alone would wait for the frames' time.
  fFrame = fFrameCount;
  // mResume also sets kPlaying, so a paused scene is ended as well.
  mResume();
}

void tSeqScene::mIdle() {
  tVisGroup::mIdle();
  // Each pass stops at the end of the frames, so one pass takes at most every frame once.
  while (mIsPlaying()) {
    // The unsigned difference stays right when the tick count wraps. At rate 10 and 250 ms
    // elapsed, frames 0, 1 and 2 are taken and frame 3 waits for 300; a sequence of three frames
    // ends at 300, so its last frame gets a full period.
    const uint32_t elapsed = gGetTicks() - fStartTime;
    if (uint64_t(elapsed) < uint64_t(mPeriod()) * fFrame) break;
    if (!mStep()) break;
  }
}

bool tSeqScene::mStep() {
  if (fFrame < fFrameCount) {
    fCursor = mApplyFrame(fCursor);
    ++fFrame;
    return true;
  }
  if (!mIsPlaying()) return true;
  gPostEvent(tSenderEvent{kEvtSequenceDone, mGetObjectId(), this}.mRecord());
  mOnEnd();
  // The finish handler or the next object may have paused this scene, in which case it must not
  // loop.
  if (!mIsPlaying()) return false;
  if (fLoopFrame == -1 || fLoopOffset == -1 || fFrameCount < 2) {
    fFlags &= ~kPlaying;
    return false;
  }
  // The loop frame is shown now and the start set back to match: loop frame 2 at rate 10 with the
  // clock at 5000 gives 4800. The next pass applies that frame again, and frame 3 follows 100 ms
  // after the loop.
  fFrame = uint32_t(fLoopFrame);
  fCursor = fData + fLoopOffset;
  mApplyFrame(fCursor);
  fStartTime = gGetTicks() - uint32_t(uint64_t(mPeriod()) * fFrame);
  return false;
}

void tSeqScene::mOnEnd() {
  mRunScript(kHandlerFinished, 0);
  tMainStage* stage = gGetMainStage();
  if (fNextObject != 0 && stage != nullptr) stage->mStartObject(int32_t(fNextObject));
}

const uint8_t* tSeqScene::mApplyFrame(const uint8_t* record) {
  // A record outside the frames, or one that runs past their end, is answered unchanged: nothing
  // is applied and the cursor does not advance.
  if (record == nullptr || record < fData || record >= fDataEnd) return record;
  const uint32_t count = record[0];
  const uint8_t* at = record + 1;
  if (uint64_t(count) * kSequenceElementSize > uint64_t(fDataEnd - at)) return record;
  for (uint32_t i = 0; i < count; ++i, at += kSequenceElementSize) {
    const uint32_t index = at[0];
    if (index >= fCells.size()) {
      gDebugReport("tSeqScene: sequence %u names cell %u of %zu; the record is left out\n", fAssetId, index,
                   fCells.size());
      continue;
    }
    tCell& cell = fCells[index];
    const tCell old = cell;
    cell.fType = gReadLE16(at + 1);
    cell.fAssetId = mGlobalAssetId(gReadLE16(at + 3));
    cell.fX = int16_t(gReadLE16(at + 5));
    cell.fY = int16_t(gReadLE16(at + 7));
    const int32_t x = mGetX() + cell.fX;
    const int32_t y = mGetY() + cell.fY;
    // Each cell has its own depth below the scene's key: with the scene at 100, cell 3 gets 97.
    const int32_t z = mGetZKey() - int32_t(index);
    if (cell.fObject != nullptr) {
      // An object of the same kind is kept and only what differs is changed; a new kind deletes it
      // and builds another below.
      if (old.fType == cell.fType) {
        if (old.fX != cell.fX || old.fY != cell.fY) cell.fObject->mMoveTo(x, y);
        if (old.fAssetId != cell.fAssetId) {
          if (cell.fType == 1) cell.fObject->mSetSprite(gSpriteOf(cell.fAssetId), false);
          if (cell.fType == 2)
            if (auto* button = dynamic_cast<tSeqButton*>(cell.fObject)) gSetButtonSprites(*button, cell.fAssetId, true);
        }
        continue;
      }
      mRemoveChild(cell.fObject, true);
      gDeleteChildrenRecursive(cell.fObject);
      delete cell.fObject;
    }
    cell.fObject = nullptr;
    switch (cell.fType) {
      case 0: break;
      case 1: {
        auto* sprite = new tObjBase;
        sprite->mSetZKey(z);
        sprite->mMoveTo(x, y);
        mAddChild(sprite);
        sprite->mSetSprite(gSpriteOf(cell.fAssetId), false);
        cell.fObject = sprite;
        break;
      }
      case 2: {
        auto* button = new tSeqButton;
        button->mSetZKey(z);
        button->mMoveTo(x, y);
        mAddChild(button);
        gSetButtonSprites(*button, cell.fAssetId, false);
        cell.fObject = button;
        break;
      }
      default:
        // The cell is left without an object, so a later record for it comes back here and tries
        // again.
        if (cell.fAssetId == 0 || mWouldRecurse(int32_t(cell.fAssetId))) {
          gDebugReport("tSeqScene: sequence %u cell %u names no object it may hold\n", fAssetId, index);
          break;
        }
        if (tMainStage* stage = gGetMainStage())
          cell.fObject = stage->mCreateObject(int32_t(cell.fAssetId), this, x, y, z);
        break;
    }
  }
  mGetChildrenBounds(true);
  return at;
}
