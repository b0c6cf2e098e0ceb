// tBackgroundPic: the picture behind the board, the first entry of its manager's part list. It
// draws the manager's background surface centred on the stage, then its shown children, and
// leaves the picture out on the custom tile set, on the layout editor, on the right half and the
// small boards of a multi-board game and while the Background option is off.
#pragma once

#include "game/play/tPlayObj.h"

class tTileGameUIManager;

class tBackgroundPic : public tPlayObj {
 public:
  tBackgroundPic();

  int32_t mGetDrawOrder() override { return int32_t(0x80000000); }
  void mDraw(const tRect* clip) override;

  void mSetManager(tTileGameUIManager* manager) { fManager = manager; }

 private:
  bool mShowsPicture();

  tTileGameUIManager* fManager = nullptr;
};
