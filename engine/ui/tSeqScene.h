// tSeqScene: a group that plays a cast sequence (asset type 22): frames that create, move, change
// or remove the objects of its cells over time, at a fixed rate, with an end event, an end
// handler, an optional next object and an optional loop.
//
// Frame k is due (1000 / rate) x k ms after the start on the tick clock; the idle pass takes
// every frame due, so a late pass catches up. At the end of the frames the scene posts event 10
// (word 3 its object id, word 4 the scene), runs handler 1, starts the next object when it names
// one, and then goes back to the loop frame (again at every pass) or stops. Cell kinds: 0 empty,
// 1 a plain sprite, 2 a sequence button (tSeqButton; sprites id, id - 2, id - 1), any other an
// object made by the stage from the asset.
//
// The data is checked against the blob: frames the blob does not hold are left out, a loop only
// lands on the start of a frame, a record for a cell past the cell count is skipped, a rate of 0
// counts as 10, a damaged tail (data word, names, next object, flags, script) is left at its
// defaults; each with a debug line. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "engine/ui/tVisGroup.h"

class tSeqScene : public tVisGroup {
 public:
  static constexpr int32_t kHandlerFinished = 1;
  enum eFlag : uint32_t { kPlaying = 1 };
  struct tCell {
    uint16_t fType = 0;
    uint32_t fAssetId = 0;  // global
    int16_t fX = 0;
    int16_t fY = 0;
    tObjBase* fObject = nullptr;
  };

  tSeqScene() = default;
  ~tSeqScene() override;

  void mIdle() override;
  void mInitFromAsset(const tAsset& asset) override;
  void mStart() override;

  // Virtual operations after those of tVisObject.
  // Applies the frame at `record` and answers the record after it.
  virtual const uint8_t* mApplyFrame(const uint8_t* record);
  // Stops and forgets the loop, the rate, the data word and the names (the data stays).
  virtual void mReset();
  // Back to frame 0, shown at once; not playing.
  virtual void mRewind();
  // Handler 1, then the next object.
  virtual void mOnEnd();

  // Takes the sequence and shows its first frame; playing too when `start`. False without data.
  bool mLoadSequence(uint32_t assetId, bool start);
  void mPause() { fFlags &= ~kPlaying; }
  void mResume();
  // Jumps past the last frame: the next idle pass ends the sequence.
  void mFinish();

  bool mIsPlaying() const { return (fFlags & kPlaying) != 0; }
  uint32_t mGetFrame() const { return fFrame; }
  uint32_t mGetFrameCount() const { return fFrameCount; }
  uint32_t mGetCellCount() const { return uint32_t(fCells.size()); }
  uint32_t mGetRate() const { return fRate; }
  int32_t mGetLoopFrame() const { return fLoopFrame; }
  uint32_t mGetStartTime() const { return fStartTime; }
  uint32_t mGetDataWord() const { return fDataWord; }
  const tString& mGetName(int32_t which) const { return fNames[which & 1]; }
  uint32_t mGetNextObject() const { return fNextObject; }
  const tCell* mGetCell(uint32_t cell) const { return cell < fCells.size() ? &fCells[cell] : nullptr; }

 private:
  // Gives the sequence back and deletes the cells' objects.
  void mUnload();
  // One step: a frame, or the end (then false).
  bool mStep();
  uint32_t mPeriod() const { return 1000 / fRate; }

  uint32_t fAssetId = 0;  // the sequence held, 0 none
  const uint8_t* fData = nullptr;
  const uint8_t* fDataEnd = nullptr;  // after the last frame
  const uint8_t* fCursor = nullptr;
  std::vector<tCell> fCells;
  uint32_t fFrameCount = 0;
  uint32_t fStartTime = 0;
  uint32_t fFlags = 0;
  uint32_t fFrame = 0;
  int32_t fLoopOffset = -1;
  int32_t fLoopFrame = -1;
  uint32_t fRate = 10;
  uint32_t fDataWord = 0;
  tString fNames[2];
  uint32_t fNextObject = 0;
};
