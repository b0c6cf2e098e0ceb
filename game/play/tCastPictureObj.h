// tCastPictureObj: an object of the tree that shows one cast picture at its position (a wind
// sprite, a winner graphic), holding its reference on the picture for its life.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"
#include "game/play/tSpriteRef.h"

class tCastPictureObj : public tObjBase {
 public:
  // Takes the picture of that cast id; false (and no picture) when the cast lacks it.
  bool mTake(uint32_t id) {
    if (!fPicture.mTake(id)) return false;
    mSetSprite(fPicture.mImage(), false);
    return true;
  }

 private:
  tSpriteRef fPicture;
};
