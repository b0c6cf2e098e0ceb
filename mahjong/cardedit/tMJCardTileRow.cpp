/*
 * Lays a hand out on a fixed row of places, draws them and turns mouse points back into places. A
 * layout from gLayOutHandTiles enters through mSetPlaces, mDraw passes each place to the drawer,
 * and mHandleEvent reports presses by place. Drawing and hit testing share one grid, the row's
 * top-left and the face width, so a change to one must be made to the other.
 */
#include "mahjong/cardedit/tMJCardTileRow.h"

#include <map>
#include <utility>

#include "engine/foundation/tDebug.h"
#include "engine/gfx/tAssetDirectory.h"
#include "engine/gfx/tSurface.h"

namespace {

// Room past the faces for the edge and shadow below and right, and the highlight's frame.
constexpr int32_t kBelow = 12;
constexpr int32_t kAround = 2;
// The plain tile's colours: the panel's light fill and its dark frame.
constexpr uint8_t kPlainFill = 255;
constexpr uint8_t kPlainFrame = 11;

// The cast pictures a drawer took, by name (null when the cast lacks one), given back at the end.
class tTakenPictures {
 public:
  tTakenPictures() = default;
  // A copy would release the same sprites a second time.
  tTakenPictures(const tTakenPictures&) = delete;
  tTakenPictures& operator=(const tTakenPictures&) = delete;
  ~tTakenPictures() {
    tAssetDirectory* cast = gGetAssetDirectory();
    // With the asset directory already gone there is nothing to give the sprites back to.
    if (cast == nullptr) return;
    for (const auto& [name, taken] : fTaken)
      if (taken.second != nullptr) cast->mReleaseSprite(taken.first);
  }
  const tImageHeader* mGet(const std::string& name) {
    if (name.empty()) return nullptr;
    const auto found = fTaken.find(name);
    if (found != fTaken.end()) return found->second.second;
    std::pair<uint32_t, const tImageHeader*> taken{0, nullptr};
    if (tAssetDirectory* cast = gGetAssetDirectory()) {
      taken.first = cast->mFindAssetId(tString(name.c_str()));
      try {
        if (taken.first != 0) taken.second = cast->mTakeSprite(taken.first);
      } catch (const tJ8EngineErr& error) {
        gDebugReport("card editor: tile picture %s could not be loaded: %s\n", name.c_str(), error.what());
      }
    }
    // Misses and failed loads are stored too, as null, so a later draw neither searches again nor
    // repeats the report.
    fTaken.emplace(name, taken);
    return taken.second;
  }

 private:
  std::map<std::string, std::pair<uint32_t, const tImageHeader*>> fTaken;
};

}  // namespace

tMJCardTilePlaces gLayOutHandTiles(const tMJCardEditorHand& hand, int32_t currentGroup) {
  tMJCardTilePlaces places{};
  size_t at = 0;
  // Both loops stop at the last place, so a hand with too many tiles is cut off there.
  for (int32_t g = 0; g < hand.mGroupCount() && at < places.size(); ++g) {
    const int32_t kind = hand.mShownKind(g);
    const bool flowers = hand.fGroups[size_t(g)].fType == kGroupFlowers;
    for (int32_t n = 0; n < hand.fGroups[size_t(g)].fSize && at < places.size(); ++n)
      places[at++] = {flowers ? kind + n : kind, g, g == currentGroup};
  }
  // Blank numbers start at -1 because 0 is the first group's index. After 10 tiles, places 10 to
  // 13 get -1 to -4.
  for (int32_t k = 1; at < places.size(); ++k) places[at++] = {kBlankPlaceKind, -k, false};
  return places;
}

tMJCardTileDrawer gMJCardCastTileDrawer(std::function<tMJCardTilePictures(int32_t kind)> names) {
  // std::function needs a copyable target and tTakenPictures can't be copied, so copies of the
  // drawer share one through the pointer.
  auto taken = std::make_shared<tTakenPictures>();
  return [taken, names = std::move(names)](tSurface& surface, int32_t kind, const tRect& face, bool lit,
                                           const tRect& clip) {
    const tMJCardTilePictures pictures = names(kind);
    const tImageHeader* facePicture = taken->mGet(pictures.fFace);
    // The face decides: without it the edge, shadow and highlight are left out too, and lit makes
    // no difference. Without one of the others, the rest are still drawn.
    if (facePicture == nullptr) {
      surface.mFillRectClipped(kPlainFill, &face, &clip, true, 1, kPlainFrame);
      return;
    }
    for (const std::string* name : {&pictures.fShadow, &pictures.fEdge})
      if (const tImageHeader* picture = taken->mGet(*name)) surface.mDrawImage(picture, face.fLeft, face.fTop, &clip);
    surface.mDrawImage(facePicture, face.fLeft, face.fTop, &clip);
    if (lit)
      if (const tImageHeader* hilite = taken->mGet(pictures.fHilite))
        surface.mDrawImage(hilite, face.fLeft, face.fTop, &clip);
  };
}

// The width must not be zero, as mPlaceAtPoint divides by it.
tMJCardTileRow::tMJCardTileRow(tMJCardTileDrawer drawer, int32_t width, int32_t height)
    : fDrawer(std::move(drawer)), fWidth(width), fHeight(height) {
  mSetFlag(kObjTakesMouse | kObjBoundsOnly, true);
  mPlaceAt(0, 0);
}

void tMJCardTileRow::mPlaceAt(int32_t left, int32_t top) {
  mMoveTo(left, top);
  // The bounds reach past the faces because they are also the default clip in mDraw; a tighter box
  // would cut the last tile's shadow.
  mSetBounds(left - kAround, top - kAround, left + kHandTiles * fWidth + kBelow, top + fHeight + kBelow);
}

void tMJCardTileRow::mSetPlaces(const tMJCardTilePlaces& places) {
  if (places == fPlaces) return;
  fPlaces = places;
  mInvalidateBounds();
}

tRect tMJCardTileRow::mFaceRect(int32_t place) const {
  const int32_t left = mGetX() + place * fWidth;
  return tRect(left, mGetY(), left + fWidth, mGetY() + fHeight);
}

int32_t tMJCardTileRow::mPlaceAtPoint(int32_t x, int32_t y) const {
  // Points left of the row must go before the division, which rounds toward zero: 5 pixels left
  // would otherwise count as place 0.
  if (y < mGetY() || y >= mGetY() + fHeight || x < mGetX()) return -1;
  const int32_t place = (x - mGetX()) / fWidth;
  // The bounds extend right of the last face, where the division gives 14 or more.
  return place < kHandTiles ? place : -1;
}

void tMJCardTileRow::mDraw(const tRect* clip) {
  tSurface* surface = mGetSurface();
  if (surface == nullptr || !fDrawer) return;
  const tRect area = clip != nullptr ? *clip : mGetBounds();
  // Left to right, so each tile's edge and shadow lie under its right neighbour.
  for (int32_t i = 0; i < kHandTiles; ++i) {
    const tMJCardTilePlace& place = fPlaces[size_t(i)];
    fDrawer(*surface, place.fKind, mFaceRect(i), place.fLit, area);
  }
}

bool tMJCardTileRow::mHandleEvent(tEvtRecord& event) {
  if (!tMouseEvent::mIs(event) || !mIsShown()) return false;
  const tMouseEvent mouse = tMouseEvent::mFrom(event);
  if (mouse.fType != kEvtLeftDown && mouse.fType != kEvtRightDown) return false;
  const int32_t place = mPlaceAtPoint(mouse.fX, mouse.fY);
  if (place < 0) return false;
  if (mouse.fType == kEvtLeftDown) {
    if (fOnPress) fOnPress(place);
  } else if (fOnContext) {
    fOnContext(place, mouse.fX, mouse.fY);
  }
  // A press on a place is used up even when no callback is set; presses in the margin are passed
  // on.
  return true;
}
