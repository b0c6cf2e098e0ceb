// tLayoutPic: the Ravelstone board picture, the carved plinth drawn behind the tiles and spaces of
// the four shipped layouts. The play screen (tRVPlayScreen) owns one, links it when it builds the
// screen and lays it out with the board; its art is the cast's "RVborder" + the layout's suffix
// (+ "L" on a large screen), and a layout without a picture draws nothing. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"
#include "game/play/tPlayObj.h"
#include "game/play/tSpriteRef.h"

class tRVPlayScreen;

class tLayoutPic : public tPlayObj {
 public:
  // Far below every tile and space key: the picture stays behind them.
  static constexpr int32_t kDrawOrder = -64000;

  struct tPlace {
    int32_t fX, fY;
    bool operator==(const tPlace&) const = default;
  };
  // The picture of a layout id ("RVborderA", "RVborderAL"), empty for an id without one.
  static tString mArtName(int32_t layoutId, bool large);
  // Where the picture goes for a layout id, screen size and layout origin.
  static tPlace mPlacement(int32_t layoutId, bool large, int32_t originX, int32_t originY);

  void mSetManager(tRVPlayScreen* manager) { fManager = manager; }
  tRVPlayScreen* mManager() const { return fManager; }
  // Takes the art of the layout in force; nothing when unlinked or the layout has no picture.
  void mLoadArt();
  // Moves to the place of the layout in force (linked only).
  void mPlace();
  uint32_t mSpriteId() const { return fPicture.mId(); }

  int32_t mGetDrawOrder() override { return kDrawOrder; }
  void mDraw(const tRect* clip) override;

 private:
  tRVPlayScreen* fManager = nullptr;
  tSpriteRef fPicture;
};
