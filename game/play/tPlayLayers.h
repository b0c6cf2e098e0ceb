// The layer objects of a play tile: its face (one cell of the manager's tile-set sheet), its
// shadow and its highlights. Each is a play object with a draw-order key from its owner's grid
// point, so the manager's part list interleaves the layers of all tiles into one painter's order:
// the shadows of a layer between the tiles of the layer below and their own, each face right
// above its body, a highlight right above its face. Without a manager the keys are -1.
//
// Pictures are cast sprites held while shown (tSpriteRef); a missing sprite draws nothing. The
// small boards of the computer opponents draw no face, no shadow and no highlight.
#pragma once

#include <cstdint>

#include "game/play/tPlayObj.h"
#include "game/play/tSpriteRef.h"
#include "game/play/tTileArtNames.h"

class tPlayTile;
class tTileGameUIManager;

class tPlayFace : public tPlayObj {
 public:
  tPlayFace();

  int32_t mGetDrawOrder() override;
  void mDraw(const tRect* clip) override;

  // With a manager the face takes the tile size.
  void mSetOwnerTile(tPlayTile* tile);
  tPlayTile* mGetOwnerTile() const { return fOwner; }
  void mSetManager(tTileGameUIManager* manager) { fManager = manager; }
  // The owner's face; 144 without manager or owner, on the layout editor and the small boards.
  int32_t mGetFace();
  // The sheet cell this face draws now (the back cell for a tile drawn face down); false when the
  // face draws nothing.
  bool mChooseCell(tFaceCell& cell);

 private:
  tTileGameUIManager* fManager = nullptr;
  tPlayTile* fOwner = nullptr;
};

class tPlayShadow : public tPlayObj {
 public:
  int32_t mGetDrawOrder() override;
  void mDraw(const tRect* clip) override;

  // Gives back the held picture, then (except on the small boards) takes the named one.
  void mSetArt(const tString& name, tPlayTile* owner);
  void mSetManager(tTileGameUIManager* manager) { fManager = manager; }
  uint32_t mGetPictureId() const { return fPicture.mId(); }

 private:
  tSpriteRef fPicture;
  tTileGameUIManager* fManager = nullptr;
  tPlayTile* fOwner = nullptr;
};

// A highlight owned by a play tile or by a Ravelstone board space (at most one of them).
class tPlayHilite : public tPlayObj {
 public:
  int32_t mGetDrawOrder() override;
  void mDraw(const tRect* clip) override;

  // An empty name clears the sprite and keeps the held picture; the held one again changes
  // nothing; another is taken (not on the small boards).
  void mSetImage(const tString& name);
  void mSetOwnerTile(tPlayTile* tile, bool onTop);
  // A Ravelstone space at grid point (x, y, layer).
  void mSetForSpace(const tString& name, int32_t x, int32_t y, int32_t layer, bool onTop);
  void mSetManager(tTileGameUIManager* manager) { fManager = manager; }
  tPlayTile* mGetOwnerTile() const { return fOwner; }
  uint32_t mGetPictureId() const { return fPicture.mId(); }
  bool mHasPicture() const { return mGetSprite() != nullptr; }

 private:
  tSpriteRef fPicture;
  uint8_t fOnTop = 0;
  tTileGameUIManager* fManager = nullptr;
  tPlayTile* fOwner = nullptr;
  bool fHasSpace = false;
  int32_t fSpaceX = 0, fSpaceY = 0, fSpaceLayer = 0;
};
