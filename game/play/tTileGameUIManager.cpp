/*
 * Manages the tile sprites of one board view together with their draw order, sizes, options and
 * pictures. fTiles owns the sprites, while fParts lists raw pointers to them and their layers, so
 * the parts have to be taken off before the tiles are destroyed. mRegisterParts enters a tile's
 * layers, mUpdateParts refreshes their keys and sorts, and mAddParts makes them children in that
 * order. Sizes come either from the scene's size variant or from a fixed table, depending on
 * fBoardKind. Bitmaps are copied into row buffers that the surfaces then point at.
 */
#include "game/play/tTileGameUIManager.h"

#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFileNamePair.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "game/board/tTileGameManager.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tPlayTile.h"

// Shared by all managers: mUpdateParts raises it when a key has changed and clears it before
// sorting.
uint8_t tTileGameUIManager::gPartOrderChanged = 0;

namespace {

struct tOptionKey {
  const char* fKey;
  bool fDefault;
};
// The position in this table is the option number used by gOptionKey and mGetOption, so an entry
// cannot be moved without changing which preference a number means. The flag is the value used as
// the preference's default.
constexpr tOptionKey kOptions[] = {
    {"Timer", false},
    {"Music", true},
    {"Sounds", true},
    {"Voices", true},
    {"Animations", true},
    {"Background", true},
    {"Cursor", true},
    {"GuaranteedWinnable", true},
    {"HiliteFreeTilesPref", true},
    {"TileCount", true},
    {"ArabicNumerals", true},
};
constexpr int32_t kOptionCount = int32_t(sizeof(kOptions) / sizeof(kOptions[0]));

// Tile size, half size, quarter width and play area (left, width, top, height) of the multi-board
// kinds 4 to 9, small and large screen.
struct tBoardMetrics {
  int32_t fWidth, fHeight, fHalfWidth, fHalfHeight, fQuarter, fLeft, fAreaWidth, fTop, fAreaHeight;
};
// Indexed by board kind counted from kLeftHalf, then by small or large screen. Half sizes are
// whole pixels rounded up, such as 38 for 75, where mSetTileSize would give 37.5.
constexpr tBoardMetrics kMultiBoard[6][2] = {
    {{40, 50, 20, 25, 10, 3, 302, 2, 478}, {60, 75, 30, 38, 15, 3, 452, 2, 718}},
    {{40, 50, 20, 25, 10, 322, 314, 2, 478}, {60, 75, 30, 38, 15, 472, 484, 2, 718}},
    {{19, 25, 10, 13, 5, 309, 162, 2, 215}, {30, 38, 15, 19, 5, 459, 242, 2, 335}},
    {{19, 25, 10, 13, 5, 475, 162, 2, 215}, {30, 38, 15, 19, 5, 714, 242, 2, 335}},
    {{19, 25, 10, 13, 5, 309, 162, 241, 215}, {30, 38, 15, 19, 5, 459, 242, 361, 335}},
    {{19, 25, 10, 13, 5, 475, 162, 241, 215}, {30, 38, 15, 19, 5, 714, 242, 361, 335}},
};

}  // namespace

void gTileSizeOfVariant(int32_t variant, int32_t& width, int32_t& height) {
  if (variant == 23) {
    width = 20, height = 25;
  } else if (variant == 44) {
    // Variant 44 also lies in the range 29 to 49 below, so it has to be tested first.
    width = 30, height = 38;
  } else if (variant >= 29 && variant <= 49) {
    width = 60, height = 75;
  } else {
    width = 40, height = 50;
  }
}

const char* gOptionKey(int32_t option) {
  return option >= 0 && option < kOptionCount ? kOptions[option].fKey : nullptr;
}

tTileGameUIManager::tTileGameUIManager() = default;

tTileGameUIManager::~tTileGameUIManager() {
  // The tiles are children while shown: take every part off before the tiles go.
  mRemoveParts();
  fParts.clear();
  fTiles.clear();
}

bool tTileGameUIManager::mIsLargeScreen() { return gPlayStage().mStageWidth() > tSceneState::kSmallStageWidth; }

void tTileGameUIManager::mInitialize() {
  if (fBoard != nullptr) fBoard->mAttachManager(this);
}

bool tTileGameUIManager::mSetUpScreen(int32_t mode) {
  if (mode != 0 && mode != 1) return false;
  mComputeMetrics();
  return true;
}

// The order of these calls matters for layers with equal keys, since the sort in mUpdateParts is
// stable and keeps them as entered. The list stores plain pointers into the tile, which must
// outlive its entries.
void tTileGameUIManager::mRegisterParts(tPlayTile& tile) {
  mAddPartEntry(tStatusWatch::kKindTile, &tile);
  mAddPartEntry(tStatusWatch::kKindSequence, &tile.mSequence());
  mAddPartEntry(tStatusWatch::kKindPart, &tile.mShadow());
  mAddPartEntry(tStatusWatch::kKindPart, &tile.mSelection());
  mAddPartEntry(tStatusWatch::kKindPart, &tile.mMarker());
  mAddPartEntry(tStatusWatch::kKindPart, &tile.mFreeHilite());
  mAddPartEntry(tStatusWatch::kKindChit, &tile.mChit());
  mAddPartEntry(tStatusWatch::kKindPart, &tile.mFace());
  tile.mSetManager(this);
}

void tTileGameUIManager::mGrowLayoutBounds(uint32_t x, uint32_t y) {
  fMinX = std::min(fMinX, x);
  fMaxX = std::max(fMaxX, x);
  fMinY = std::min(fMinY, y);
  fMaxY = std::max(fMaxY, y);
}

void tTileGameUIManager::mResetLayoutBounds() {
  // The bounds start inverted, so the first point given to mGrowLayoutBounds becomes both minimum
  // and maximum. This holds for coordinates up to 10000.
  fMinX = fMinY = 10000;
  fMaxX = fMaxY = 0;
}

void tTileGameUIManager::mSetViewDirection(int32_t direction, bool relayout) {
  if (direction != fViewDirection) fViewDirection = direction;
  if (!relayout) return;
  // The parts are rekeyed and sorted between the two layout passes, after the first has run for
  // the new direction.
  mLayOutTiles(true);
  mUpdateParts();
  mLayOutTiles(false);
}

// The kind alone selects the static_cast, so an entry whose kind does not fit its object would be
// read as the wrong type. An empty entry gets -1, and a kind without a case keeps the key it
// already has.
int32_t tTileGameUIManager::mKeyOf(const tStatusWatch& entry) {
  if (entry.fObject == nullptr) return -1;
  switch (entry.fKind) {
    case 0:
    case tStatusWatch::kKindTile: return static_cast<tPlayTile*>(entry.fObject)->mGetTileDrawOrder();
    case tStatusWatch::kKindSequence: return static_cast<tPlaySeq*>(entry.fObject)->mGetDrawOrder();
    case tStatusWatch::kKindAnimation:
    case tStatusWatch::kKindChit:
    case tStatusWatch::kKindPart:
    case tStatusWatch::kKindRavelstone: return static_cast<tPlayObj*>(entry.fObject)->mGetDrawOrder();
    case tStatusWatch::kKindTimerBar:
    case tStatusWatch::kKindButtons: return kPanelKey;
    default: return entry.fKey;
  }
}

void tTileGameUIManager::mAddPartEntry(uint32_t kind, tObjBase* object) {
  tStatusWatch entry{kind, object, -1};
  entry.fKey = mKeyOf(entry);
  fParts.push_back(entry);
}

void tTileGameUIManager::mRemovePartEntry(tObjBase* object) {
  if (object == nullptr) return;
  // The object is detached before its entries go, because mRemoveParts finds children through the
  // list and would no longer reach it.
  if (object->mGetParent() == this) mRemoveChild(object, false);
  std::erase_if(fParts, [object](const tStatusWatch& entry) { return entry.fObject == object; });
}

void tTileGameUIManager::mUpdateParts() {
  for (tStatusWatch& entry : fParts) {
    const int32_t key = mKeyOf(entry);
    if (key != entry.fKey) gPartOrderChanged = 1;
    entry.fKey = key;
  }
  // The list is sorted just when some key differs or the flag was already raised; otherwise the
  // order still holds.
  if (gPartOrderChanged == 0) return;
  gPartOrderChanged = 0;
  std::stable_sort(fParts.begin(), fParts.end(),
                   [](const tStatusWatch& a, const tStatusWatch& b) { return a.fKey < b.fKey; });
}

void tTileGameUIManager::mRemoveParts() {
  // Parts whose parent is another object are left where they are, though their entries are dropped
  // too.
  for (const tStatusWatch& entry : fParts)
    if (entry.fObject != nullptr && entry.fObject->mGetParent() == this) mRemoveChild(entry.fObject, false);
  fParts.clear();
}

void tTileGameUIManager::mAddParts() {
  // Children are added in list order, so mUpdateParts has to run first if they are to follow the
  // draw keys. A part that already has a parent is skipped and keeps its place.
  for (const tStatusWatch& entry : fParts)
    if (entry.fObject != nullptr && entry.fObject->mGetParent() == nullptr) mAddChild(entry.fObject);
}

// Treats a missing tile as a programming error, whereas mFindTileSprite reports it and returns
// null, which its callers must handle.
void tTileGameUIManager::mCheckPlayTile(int32_t tile) {
  for (const auto& sprite : fTiles)
    if (sprite->mGetTile() != nullptr && sprite->mGetTile()->fTileIndex == tile) return;
  J8_UNREACHABLE("Unable to get the requested play tile!");
}

tPlayTile* tTileGameUIManager::mFindTileSprite(int32_t tile) {
  for (const auto& sprite : fTiles)
    if (sprite->mGetTile() != nullptr && sprite->mGetTile()->fTileIndex == tile) return sprite.get();
  mReportBadTileOnce("Unable to get the requested play tile!", tile);
  return nullptr;
}

tPlaySeq& tTileGameUIManager::mGetFaceSequence(int32_t i) {
  // An index outside the array takes the first or last sequence instead of reading past the end.
  return fFaceSequences[size_t(std::clamp(i, 0, kFaceSequences - 1))];
}

bool tTileGameUIManager::mAnyTileAnimating() {
  if (gPlayStage().mSceneState().mIsCustomScene()) return false;
  return std::any_of(fTiles.begin(), fTiles.end(), [](const auto& tile) { return tile->mIsAnimating(); });
}

bool tTileGameUIManager::mGetOption(int32_t option) {
  const char* key = gOptionKey(option);
  if (key == nullptr) return false;
  return gPlayStage().mGetPref(key, kOptions[option].fDefault ? 1 : 0) != 0;
}

void tTileGameUIManager::mSetOptionOn(int32_t option) {
  if (const char* key = gOptionKey(option)) gPlayStage().mSetPref(key, 1);
}

void tTileGameUIManager::mSetOptionOff(int32_t option) {
  if (const char* key = gOptionKey(option)) gPlayStage().mSetPref(key, 0);
}

void tTileGameUIManager::mSuspendPlay() {
  fMenusEnabled = 0;
  mSetFlagA(1);
  mUpdateMenus(0);
}

void tTileGameUIManager::mResumePlay() {
  fMenusEnabled = 1;
  mSetFlagA(0);
  mUpdateMenus(0);
}

// The whole, editor and Ravelstone boards take their tile size from the scene's variant; the other
// kinds take every measure from kMultiBoard.
void tTileGameUIManager::mComputeMetrics() {
  const bool large = mIsLargeScreen();
  if (fBoardKind == kEditorBoard || fBoardKind == kWholeBoard || fBoardKind == kRavelstoneBoard) {
    mSetTileSize(mTileWidth(), mTileHeight());
    return;
  }
  // The kind is used as a table index just below, so it has to lie in this range.
  J8_ASSERT(fBoardKind >= kLeftHalf && fBoardKind <= kSmallBottomRight, "WHOA! Not ready for this value!");
  const tBoardMetrics& m = kMultiBoard[fBoardKind - kLeftHalf][large ? 1 : 0];
  fTileWidthPx = m.fWidth;
  fTileHeightPx = m.fHeight;
  fHalfWidth = float(m.fHalfWidth);
  fHalfHeight = float(m.fHalfHeight);
  fQuarterWidth = m.fQuarter;
  fAreaLeft = m.fLeft;
  fAreaWidth = m.fAreaWidth;
  fAreaTop = m.fTop;
  fAreaHeight = m.fAreaHeight;
}

void tTileGameUIManager::mSetTileSize(int32_t width, int32_t height) {
  // Multi-board kinds keep the sizes of their table, so a size passed in for them is ignored.
  if (fBoardKind != kEditorBoard && fBoardKind != kWholeBoard && fBoardKind != kRavelstoneBoard) return;
  const bool large = mIsLargeScreen();
  fTileWidthPx = width;
  fTileHeightPx = height;
  fHalfWidth = float(width) * 0.5f;
  fHalfHeight = float(height) * 0.5f;
  // Integer division drops the remainder: 60 gives 15, but 30 gives 7.
  fQuarterWidth = width / 4;
  fAreaLeft = 3;
  fAreaWidth = large ? 957 : 637;
  fAreaTop = 2;
  fAreaHeight = large ? 718 : 478;
}

int32_t tTileGameUIManager::mTileWidth() {
  int32_t width = 0, height = 0;
  gTileSizeOfVariant(gPlayStage().mSceneState().fSizeVariant, width, height);
  return width;
}

int32_t tTileGameUIManager::mTileHeight() {
  int32_t width = 0, height = 0;
  gTileSizeOfVariant(gPlayStage().mSceneState().fSizeVariant, width, height);
  return height;
}

// The sprite lives on the heap, so the returned reference and the pointers in fParts stay valid
// when fTiles grows.
tPlayTile& tTileGameUIManager::mAppendTileSprite() {
  fTiles.push_back(std::make_unique<tPlayTile>());
  return *fTiles.back();
}

void tTileGameUIManager::mClearTiles() {
  mForgetTiles();
  // This has to come before fTiles.clear(), which destroys the objects that the part entries point
  // to. Resetting the flag afterwards lets the next set of tiles report a bad tile once more.
  mRemoveParts();
  fTiles.clear();
  fReportedBadTile = 0;
}

void tTileGameUIManager::mSetFactors(int32_t factorX, int32_t stepX, int32_t factorY, int32_t stepY) {
  fFactorX = factorX;
  fStepX = stepX;
  fFactorY = factorY;
  fStepY = stepY;
}

bool tTileGameUIManager::mIsPowerKindTile(const tTileObj& tile) {
  // Faces of 144 and more belong to no kind here. Kinds count from 0, so power kind 5 matches
  // faces 20 to 23.
  return fBoard != nullptr && fBoard->mGetGameType() == kGameCorvane && tile.fTileface >= 0 && tile.fTileface < 144 &&
         tile.fTileface / 4 == int32_t(fBoard->mGetPowerKind());
}

void tTileGameUIManager::mReportBadTileOnce(const char* what, int32_t value) {
  if (fReportedBadTile != 0) return;
  fReportedBadTile = 1;
  gDebugReport("%s (%d): drawn as the back of a tile\n", what, value);
}

void tTileGameUIManager::mTileSetMissing() {
  // The fallback is requested once, so a default set that is missing as well does not start the
  // request over again.
  if (fTileSetFallbackAsked != 0) return;
  fTileSetFallbackAsked = 1;
  tPlayManager* play = mAsPlayManager();
  tPlayStage& stage = gPlayStage();
  stage.mSetPref(play != nullptr && play->fKidsGame != 0 ? "LastKidsTileset" : "LastTileset",
                 tSceneState::kDefaultScene);
  stage.mSetCurrentTileset(tSceneState::kDefaultScene);
}

namespace {

// Copies the bitmap's rows top row first and points the surface at the copy.
bool gAttach(const tTexBmp& bitmap, tSurface& surface, std::vector<uint8_t>& rows) {
  const size_t rowBytes = bitmap.mRowBytes(), height = bitmap.mHeight();
  // An empty picture, or one with fewer bytes than its rows need, is refused before anything is
  // copied. The surface is detached too, since it may still point into the rows just cleared.
  if (bitmap.mWidth() == 0 || height == 0 || bitmap.mPixels().size() < rowBytes * height) {
    rows.clear();
    surface.mSetPixels(nullptr, 0, 0, 0, 0, 0, false, false);
    return false;
  }
  rows.assign(bitmap.mPixels().begin(), bitmap.mPixels().begin() + std::ptrdiff_t(rowBytes * height));
  if (bitmap.mBottomUp()) {
    // Rows are swapped from both ends towards the middle: with 5 rows, 0 and 4, then 1 and 3,
    // while row 2 stays.
    for (size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(rows.begin() + std::ptrdiff_t(top * rowBytes),
                       rows.begin() + std::ptrdiff_t((top + 1) * rowBytes),
                       rows.begin() + std::ptrdiff_t(bottom * rowBytes));
  }
  // The surface gets a pointer into the vector, so the vector must not be resized or destroyed
  // while the surface is in use.
  surface.mSetPixels(rows.data(), 0, 0, int32_t(bitmap.mWidth()), int32_t(height), int32_t(rowBytes), false, false);
  return true;
}

}  // namespace

bool tTileGameUIManager::mAttachTileSetBitmap() { return mAttachTileSetPicture(fTileSetBitmap); }

bool tTileGameUIManager::mAttachTileSetPicture(const tTexBmp& picture) {
  return gAttach(picture, fTileSetSurface, fTileSetRows);
}

bool tTileGameUIManager::mAttachBackgroundBitmap() {
  return gAttach(fBackgroundBitmap, fBackgroundSurface, fBackgroundRows);
}

// A negative x factor goes with a shift of one quarter width to the right, a positive y factor
// with the same shift upwards; direction 2 has neither. The shift is added to the current origin,
// so the origin has to be set afresh before each call. With a quarter of 10, direction 0 moves it
// by (10, -10).
void tTileGameUIManager::mApplyViewDirection() {
  const int32_t q = fQuarterWidth;
  switch (fViewDirection) {
    case 0:
      mSetFactors(-2, 1, 2, -1);
      mSetOrigin(fOriginX + q, fOriginY - q);
      break;
    case 1:
      mSetFactors(2, -1, 2, -1);
      mSetOrigin(fOriginX, fOriginY - q);
      break;
    case 2: mSetFactors(2, -1, -2, 1); break;
    case 3:
      mSetFactors(-2, 1, -2, 1);
      mSetOrigin(fOriginX + q, fOriginY);
      break;
    default: break;
  }
}

void tTileGameUIManager::mTakeSceneMetrics() {
  tPlayStage& stage = gPlayStage();
  tSceneState& scene = stage.mSceneState();
  mSetBounds(0, 0, stage.mStageWidth(), stage.mStageHeight());
  mComputeMetrics();
  // The variant depends on the screen size and is settled after mComputeMetrics has read the
  // earlier one, so the tile size is set again below. For multi-board kinds that second call
  // changes nothing.
  scene.mResolveSizeVariant(scene.fSceneId, mIsLargeScreen());
  int32_t width = 0, height = 0;
  gTileSizeOfVariant(scene.fSizeVariant, width, height);
  mSetTileSize(width, height);
}

bool tTileGameUIManager::mReadBackgroundPicture(const tString& name) {
  fBackgroundBitmap.mFree();
  const bool loaded =
      gIsPlainFileName(name) && fBackgroundBitmap.mLoadFile(name.mToUTF8()) && fBackgroundBitmap.mLoad();
  // The attach stands first so that it runs even when loading failed; otherwise the surface would
  // go on showing the previous picture's rows.
  const bool attached = mAttachBackgroundBitmap() && loaded;
  const tRect& picture = fBackgroundSurface.mGetBounds();
  fBackgroundPic.mSetBounds(picture.fLeft, picture.fTop, picture.fRight, picture.fBottom);
  return attached;
}
