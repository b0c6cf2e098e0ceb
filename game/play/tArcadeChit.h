// tArcadeChit: the arcade's score chit of a play tile, as far as the play tile drives it: its
// owner and whether it is shown. The arcade mode gives it its picture and score; until then it
// draws nothing of its own.
#pragma once

#include <cstdint>

#include "game/play/tPlayObj.h"

class tPlayTile;
class tTileGameUIManager;

class tArcadeChit : public tPlayObj {
 public:
  // Right above everything of the tiles, like the removal sequence it goes with.
  int32_t mGetDrawOrder() override { return 0x7FFFFFFE; }

  void mSetOwnerTile(tPlayTile* tile) { fOwner = tile; }
  tPlayTile* mGetOwnerTile() const { return fOwner; }
  void mSetManager(tTileGameUIManager* manager) { fManager = manager; }
  void mSetShown(bool shown) {
    if (shown)
      mShow();
    else
      mHide();
  }

 private:
  tPlayTile* fOwner = nullptr;
  tTileGameUIManager* fManager = nullptr;
};
