// tPlaySeq: a tile's removal animation, and the face sequences of a manager: a cast sequence with
// its sound, drawn above everything while it plays and hidden otherwise. The small boards of the
// computer opponents never play one.
#pragma once

#include <cstdint>

#include "engine/sound/tSndSeq.h"

class tTileGameUIManager;

class tPlaySeq : public tSndSeq {
 public:
  void mDraw(const tRect* clip) override;
  // Offers the event to the sequence first; its own end stops it. Never consumes.
  bool mHandleEvent(tEvtRecord& event) override;

  int32_t mGetDrawOrder() const { return 0x7FFFFFFF; }
  // Binds the cast sequence (0: none) and hides; not playing afterwards.
  void mSetAsset(int32_t assetId);
  // Shows and starts the bound sequence, without sound when `silent`, else at the "Sound Volume"
  // preference.
  void mPlay(bool silent);
  // Hides; not playing.
  void mHalt();
  bool mIsAnimating() const { return fRunning != 0; }

  int32_t mGetAsset() const { return fAsset; }
  void mSetManager(tTileGameUIManager* manager) { fManager = manager; }

 private:
  int32_t fAsset = -1;
  uint8_t fRunning = 0;
  tTileGameUIManager* fManager = nullptr;
};
