// The hand's tiles in the card editor and viewer: 14 places in a row, each showing a tile of a
// group (the current group's lit) or, past the hand's tiles, a blank place shown face down, which
// a click fills with a new group. The row draws every place through one function that draws a
// tile kind at a rect (tMJCardTileDrawer), so the art can come from any tile sprite;
// gMJCardCastTileDrawer draws the cast's pictures of the table's tiles. Presses and right clicks
// go back to the dialog by place. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/tObjBase.h"
#include "mahjong/cardedit/tMJCardEditorHand.h"

class tSurface;

// The kind a blank place shows, and the group index of a place made before any hand is shown.
inline constexpr int32_t kBlankPlaceKind = 45;
inline constexpr int32_t kUnusedPlace = -15;

// One place: the kind it shows, the index of its group (or -k for the k-th blank place after the
// hand's tiles) and whether it belongs to the current group.
struct tMJCardTilePlace {
  int32_t fKind = kBlankPlaceKind;
  int32_t fGroup = kUnusedPlace;
  bool fLit = false;
  bool operator==(const tMJCardTilePlace&) const = default;
};
using tMJCardTilePlaces = std::array<tMJCardTilePlace, kHandTiles>;

// The places of a hand: each group's tiles in order (a flower group rising one kind a tile), then
// the blank places numbered -1, -2, ...
tMJCardTilePlaces gLayOutHandTiles(const tMJCardEditorHand& hand, int32_t currentGroup);

// Draws a tile of `kind` (kBlankPlaceKind: face down) with its face filling `face`, its edge and
// shadow below and to the right of it, lit when `lit`; nothing outside `clip`.
using tMJCardTileDrawer =
    std::function<void(tSurface& surface, int32_t kind, const tRect& face, bool lit, const tRect& clip)>;

// The cast's names of the four pictures of a kind.
struct tMJCardTilePictures {
  std::string fFace, fEdge, fShadow, fHilite;
};
// Draws the named cast pictures (shadow, edge, face, then the highlight when lit), each taken
// once and given back when the last copy of the drawer goes; a kind whose face the cast lacks
// draws a plain framed tile.
tMJCardTileDrawer gMJCardCastTileDrawer(std::function<tMJCardTilePictures(int32_t kind)> names);

class tMJCardTileRow : public tObjBase {
 public:
  // Faces `width` x `height`, one every `width` pixels from the row's left.
  tMJCardTileRow(tMJCardTileDrawer drawer, int32_t width, int32_t height);

  // The places and the row's top-left; redrawn when they change.
  void mSetPlaces(const tMJCardTilePlaces& places);
  void mPlaceAt(int32_t left, int32_t top);
  const tMJCardTilePlaces& mPlaces() const { return fPlaces; }
  tRect mFaceRect(int32_t place) const;
  // The place under a point, -1 for none.
  int32_t mPlaceAtPoint(int32_t x, int32_t y) const;

  void mDraw(const tRect* clip) override;
  bool mHandleEvent(tEvtRecord& event) override;

  std::function<void(int32_t place)> fOnPress;
  std::function<void(int32_t place, int32_t x, int32_t y)> fOnContext;

 private:
  tMJCardTileDrawer fDrawer;
  int32_t fWidth, fHeight;
  tMJCardTilePlaces fPlaces{};
};
