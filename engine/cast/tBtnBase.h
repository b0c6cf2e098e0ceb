// tBtnBase: an object showing one of three state sprites from the cast (normal first).
//
// It holds a reference on each sprite it names (taken from and given back to the cast manager)
// and shows the sprite of its current state. The toolkit's buttons build on it; sequences use it
// for their state-sprite channels.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"

class tBtnBase : public tObjBase {
 public:
  tBtnBase();
  ~tBtnBase() override;

  // Takes the three sprites (0 for none) and shows the one of the current state; false when a
  // non-zero id could not be taken (the id is stored all the same).
  bool mSetSprites(uint32_t sprite0, uint32_t sprite1, uint32_t sprite2, bool boundsOnly);
  uint32_t mGetSpriteId(int32_t state) const { return fSpriteIds[state % 3]; }
  int32_t mGetState() const { return fState; }

 protected:
  // Makes `state` (0 to 2) current and shows its sprite, the normal one when it names none.
  void mShowState(int32_t state, bool boundsOnly);

 private:
  uint32_t fSpriteIds[3] = {0, 0, 0};
  bool fTaken[3] = {false, false, false};
  int32_t fState = 0;
};
