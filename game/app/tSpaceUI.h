// tSpaceUI: the sprite of one Ravelstone board space, a place the Master may put a hand tile on.
// It holds the space's index in the game model (never a pointer into the model's vector), shows
// the empty space with its own art on Heart and Limb positions, a highlight while a click on it
// waits for the host, and turns a press into the local player's space-click request. The play
// screen (tRVPlayScreen) makes one per space of the model whenever it builds the screen.
#pragma once

#include <cstdint>

#include "game/play/tPlayLayers.h"
#include "game/play/tPlayObj.h"
#include "game/play/tSpriteRef.h"

class tRVPlayScreen;
class tSpaceObj;

class tSpaceUI : public tPlayObj {
 public:
  tSpaceUI(tRVPlayScreen& screen, int32_t space);

  // The model's record, null when the index no longer names a space.
  tSpaceObj* mSpace();
  tPlayHilite& mHighlight() { return fHighlight; }
  // The art by the kind of the space's position; the screen point of the space.
  void mLoadArt();
  void mUpdatePosition(bool reloadArt);
  // Shows or hides the sprite by the position's kind and the highlight by the space's state.
  void mSetHighlight();
  // The art name chosen last (tests).
  const tString& mArtName() const { return fArtName; }
  // Whether it draws: the position links back to the space and is not the Match or Wall.
  bool mDrawsNow();
  // 0 when the request went out; else the refusal code shown (7 taken, 14 no tile selected), -1
  // for a refusal that says nothing.
  int32_t mClick();

  int32_t mGetDrawOrder() override;
  void mDraw(const tRect* clip) override;
  bool mHandleEvent(tEvtRecord& event) override;

 private:
  bool mIsMatchOrWall();

  tRVPlayScreen& fScreen;
  int32_t fSpaceIndex;
  tPlayHilite fHighlight;
  tSpriteRef fPicture;
  tString fArtName;
};
