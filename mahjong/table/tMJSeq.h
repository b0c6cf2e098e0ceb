// tMJSeq: the short animation of a table tile with its sound (a cast sequence named by the tile's
// kind, "MJA01" to "MJA36"): hidden while loaded, shown while it plays, hidden again after its last
// frame, its own end event or a move of its tile. While it plays the table's step waits (the
// manager's fSequenceBusy, cleared by the last frame or the end event). The tile sprite owns it;
// the table display steps, draws and offers events to it. Main thread only.
#pragma once

#include <cstdint>

#include "engine/sound/tSndSeq.h"

class tMJTableDisplay;

class tMJSeq : public tSndSeq {
 public:
  explicit tMJSeq(tMJTableDisplay* table = nullptr) : fTable(table) {}

  // Takes the cast sequence (0 or less: none); the same asset again changes nothing.
  void mLoad(int32_t assetId);
  // Shows and starts it, without its sound when `silent`, at the "Sound Volume" preference.
  void mPlay(bool silent);
  // Hides it and stops stepping frames.
  void mFinish();
  bool mIsPlaying() const { return fRunning != 0; }
  int32_t mGetAsset() const { return fAsset; }
  int32_t mGetDrawOrder() const { return 0x7fffffff; }

  void mDraw(const tRect* clip) override;
  // The sequence's own handling first; its end event finishes it. Never consumed.
  bool mHandleEvent(tEvtRecord& event) override;
  void mOnPassEnd() override;

 private:
  void mSetTableBusy(bool busy);

  tMJTableDisplay* fTable;
  int32_t fAsset = -1;
  uint8_t fRunning = 0;
};
