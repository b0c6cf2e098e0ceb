/*
 * Keeps the record of the current scene and carries out the palette changes that go with it. A
 * scene id is first mapped to a valid one, then turned into art codes through a fixed table and
 * into a size variant that depends on the stage's width. The palette methods build on those codes:
 * they form an asset name, look up its id, read the entries and hand them to the stage's blend
 * target at once or as a timed blend. Fades are guarded by fFadeState, which moves on even when no
 * palette could be read, so a fade out can still be followed by its fade in.
 */
#include "game/play/tSceneState.h"

#include <algorithm>
#include <string>

#include "engine/cast/tCastMgr.h"
#include "game/play/tPaletteBlend.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tTileGameUIManager.h"

namespace {

// One theme's naming data. Several rows may share a prefix while their codes differ: scenes 9 to
// 13 all use "MJ", so they share one fade palette name but have separate reward palettes.
struct tSceneRow {
  const char* fCode;
  const char* fPrefix;
  uint8_t fPictureSet;
  int32_t fBackgrounds;
};

// Scenes 8 to 28.
constexpr tSceneRow kScenes[] = {
    {"CUS", "CUS", 0, 0}, {"MJC", "MJ", 0, 3},  {"MJD", "MJ", 0, 3},  {"MJB", "MJ", 0, 3},  {"MJJ", "MJ", 0, 3},
    {"MJA", "MJ", 0, 3},  {"AST", "AST", 0, 2}, {"OUT", "OUT", 0, 1}, {"MTH", "MTH", 0, 3}, {"PET", "PET", 1, 1},
    {"EGY", "EGY", 0, 1}, {"IND", "IND", 1, 1}, {"TAR", "TAR", 1, 1}, {"MON", "MON", 1, 1}, {"PRE", "PRE", 0, 2},
    {"MJS", "MJS", 0, 3}, {"HOU", "HOU", 0, 2}, {"FAN", "FAN", 0, 2}, {"SOC", "SOC", 1, 1}, {"SPE", "SPE", 1, 1},
    {"ALP", "ALP", 0, 3},
};

// The fixed screens' palettes, scenes 0 to 8; the first six take "L" for the large art.
constexpr const char* kFixedPalettes[] = {"APAL0",    "MWLPAL", "CPAL0",   "DPAL0",    "EPAL0",
                                          "INTROPAL", "TGPAL",  "GTTLPAL", "CUSTOMPAL"};
constexpr int32_t kLargeFixedPalettes = 6;

const tSceneRow* gRow(int32_t id) {
  if (id < tSceneState::kCustomScene || id > tSceneState::kLastScene) return nullptr;
  // The table starts at scene 8, so scene 17 reads row 9, "PET". Rows must stay in id order, and a
  // new last scene needs both a row and a higher kLastScene.
  return &kScenes[id - tSceneState::kCustomScene];
}

// The custom tile set's palette when the scene is 8 and a manager has one.
bool gCustomPalette(int32_t sceneId, tPaletteEntry (&out)[kPaletteSize]) {
  if (sceneId != tSceneState::kCustomScene) return false;
  tTileGameUIManager* manager = gCurrentSceneManager();
  return manager != nullptr && manager->mGetCustomTileSetPalette(out);
}

// Turns an id of 0 and an engine error during the read into false, so callers skip the palette
// change instead of passing unread entries on.
bool gReadPaletteAsset(uint32_t assetId, tPaletteEntry out[kPaletteSize]) {
  if (assetId == 0) return false;
  try {
    return gGetCastMgr().mReadPalette(assetId, out);
  } catch (const tJ8EngineErr&) {
    return false;
  }
}

uint32_t gAssetOf(const tString& name) { return gFindAssetIdByName(name.mGetCString()); }

bool gLargeStage() { return gPlayStage().mStageWidth() > tSceneState::kSmallStageWidth; }

}  // namespace

int32_t gValidSceneId(int32_t sceneId) {
  return sceneId >= 0 && sceneId <= tSceneState::kLastScene ? sceneId : tSceneState::kDefaultScene;
}

bool gSceneCodes(int32_t sceneId, const char*& code, const char*& prefix) {
  const tSceneRow* row = gRow(sceneId);
  if (row == nullptr) return false;
  code = row->fCode;
  prefix = row->fPrefix;
  return true;
}

int32_t gSceneBackgroundCount(int32_t sceneId) {
  const tSceneRow* row = gRow(sceneId);
  return row != nullptr ? row->fBackgrounds : 0;
}

tTileGameUIManager* gCurrentSceneManager() {
  tPlayStage& stage = gPlayStage();
  if (tPlayManager* manager = stage.mCurrentPlayManager()) return manager;
  if (tTileGameUIManager* manager = stage.mRavelstoneManager()) return manager;
  // Seats are tried in ascending order, so the lowest seat with a board manager wins.
  for (int32_t seat = 0; seat < tPlayStage::kManagers; ++seat)
    if (tTileGameUIManager* manager = stage.mBoardManager(seat)) return manager;
  return nullptr;
}

tSceneState gScene = tSceneState::mFresh();

tSceneState::tSceneState() {
  mApplyCodes(kDefaultScene);
  mResolveSizeVariant(kDefaultScene, false);
}

// Starting from id 0 makes a first mSetScene(9) count as a change, so the codes get filled in; a
// record already at 9 would skip them.
tSceneState tSceneState::mFresh() { return tSceneState(tFresh{}); }

void tSceneState::mApplyCodes(int32_t id) {
  if (const tSceneRow* row = gRow(id)) {
    fArtCode = row->fCode;
    fPrefix = row->fPrefix;
    fPictureSet = row->fPictureSet;
  } else {
    fArtCode = "MJD";
    fPrefix = "MJ";
  }
}

void tSceneState::mSetScene(int32_t id, bool largeStage) {
  id = gValidSceneId(id);
  if (id != fSceneId) mApplyCodes(id);
  fSceneId = id;
  // Resolved even when the id is unchanged, since the stage size may differ from the last call.
  mResolveSizeVariant(id, largeStage);
}

void tSceneState::mSetScene(int32_t id) {
  // Mapped here as well as in the overload, because mUpdateMenus below must receive the same id
  // that the record stores.
  id = gValidSceneId(id);
  mSetScene(id, gLargeStage());
  tPlayStage& stage = gPlayStage();
  tTileGameUIManager* manager = stage.mCurrentPlayManager();
  if (manager == nullptr) manager = stage.mRavelstoneManager();
  if (manager == nullptr) return;
  // The tile size the manager takes from the record itself when it lays its screen out: set here
  // it would also reset the board's area under a screen already built.
  manager->mUpdateMenus(id);
}

void tSceneState::mResolveSizeVariant(int32_t id, bool largeStage) {
  // Scene 12 gives 12 or, on a large stage, 33; fixed scene 3 gives 9 or 30. Scene 9 needs no
  // place in the test because it is the fallback itself.
  const bool ownArt = id == kCustomScene || (id >= 10 && id <= kLastScene);
  const int32_t base = ownArt ? id : kDefaultScene;
  fSizeVariant = largeStage ? base + kLargeVariantOffset : base;
}

bool tSceneState::mIsSceneOfGroup() const {
  switch (fSceneId) {
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 17:
    case 19:
    case 20:
    case 21:
    case 23:
    case 26:
    case 27: return true;
    default: return false;
  }
}

int32_t tSceneState::mBackgroundVariant(int32_t gameIndex) const {
  const uint32_t count = uint32_t(gSceneBackgroundCount(fSceneId));
  // With 3 backgrounds, game 7 gets picture 2. The unsigned remainder keeps the result within 1 to
  // count for a negative index too, and the zero test prevents a division by zero.
  return count == 0 ? 0 : int32_t(uint32_t(gameIndex) % count) + 1;
}

void tSceneState::mTileSize(int32_t& width, int32_t& height) const {
  gTileSizeOfVariant(fSizeVariant & 0xFFFF, width, height);
}

// Scene 14 gives "ASTRPAL". The reference points at a member that the next call overwrites, so
// copy the name if it must outlive that.
const tString& tSceneState::mPaletteName() {
  if (fSceneId >= 0 && fSceneId <= kCustomScene)
    fRewardPaletteName = kFixedPalettes[fSceneId];
  else
    fRewardPaletteName = fArtCode + "RPAL";
  return fRewardPaletteName;
}

// On a large stage scene 2 gives "CPAL0L", while scene 6 stays "TGPAL" because it lies past the
// large fixed palettes. Theme scenes ignore the stage size: scene 12 gives "MJPAL01" either way.
const tString& tSceneState::mFadePaletteName(bool largeStage) {
  if (fSceneId >= 0 && fSceneId <= kCustomScene) {
    fFadePaletteName = kFixedPalettes[fSceneId];
    if (largeStage && fSceneId < kLargeFixedPalettes) fFadePaletteName = fFadePaletteName + "L";
  } else {
    fFadePaletteName = fPrefix + "PAL01";
  }
  return fFadePaletteName;
}

// --- The palette ---------------------------------------------------------------------------------

bool tSceneState::mScenePalette(uint32_t assetId, tPaletteEntry (&out)[kPaletteSize]) {
  // A custom tile set's palette wins even over an asset id the caller passed in.
  if (gCustomPalette(fSceneId, out)) return true;
  const uint32_t asset = assetId != 0 ? assetId : gAssetOf(mFadePaletteName(gLargeStage()));
  return gReadPaletteAsset(asset, out);
}

// Works from any fade state, unlike the timed fades, and leaves the state that the matching fade
// in expects.
void tSceneState::mSetFlat(bool white) {
  tPaletteEntry flat[kPaletteSize];
  const uint8_t level = white ? 0xFF : 0;
  for (tPaletteEntry& entry : flat) entry = tPaletteEntry{level, level, level, level};
  tBlendTarget& target = gSceneBlendTarget();
  target.mSetGameEntries(flat);
  target.mRedrawStage(true);
  fFadeState = white ? kFadeWhite : kFadeBlack;
}

void tSceneState::mSetBlack() { mSetFlat(false); }
void tSceneState::mSetWhite() { mSetFlat(true); }

void tSceneState::mRestorePalette(uint32_t assetId) {
  tPaletteEntry palette[kPaletteSize];
  if (mScenePalette(assetId, palette)) {
    tBlendTarget& target = gSceneBlendTarget();
    target.mSetGameEntries(palette);
    target.mRedrawStage(true);
  }
  // Normal even if the read failed and the entries were left alone, so a later fade out is not
  // refused.
  fFadeState = kFadeNormal;
}

void tSceneState::mRestorePaletteNow() {
  tPaletteEntry palette[kPaletteSize];
  // Reads the named asset directly instead of going through mScenePalette, so a custom tile set's
  // palette is not considered here.
  if (gReadPaletteAsset(gAssetOf(mPaletteName()), palette)) {
    tBlendTarget& target = gSceneBlendTarget();
    target.mSetGameEntries(palette);
    target.mRedrawStage(false);
  }
  fFadeState = kFadeNormal;
}

void tSceneState::mFadeOut(int32_t milliseconds, uint32_t assetId, bool white) {
  // Only an unfaded scene can fade out; a second request, even for the other colour, returns
  // without blending.
  if (fFadeState != kFadeNormal) return;
  tPaletteEntry from[kPaletteSize];
  if (mScenePalette(assetId, from)) {
    tPaletteEntry to[kPaletteSize];
    const uint8_t level = white ? 0xFF : 0;
    for (tPaletteEntry& entry : to) entry = tPaletteEntry{level, level, level, 0};
    gBlendPalette(from, to, milliseconds, gSceneBlendTarget());
  }
  fFadeState = white ? kFadeWhite : kFadeBlack;
}

void tSceneState::mFadeInFrom(int32_t milliseconds, uint32_t assetId, bool white) {
  // The colour must match the one faded to: a fade in from white on a black scene does nothing and
  // leaves the state black.
  if (fFadeState != (white ? kFadeWhite : kFadeBlack)) return;
  tPaletteEntry to[kPaletteSize];
  if (mScenePalette(assetId, to)) {
    tPaletteEntry from[kPaletteSize];
    const uint8_t level = white ? 0xFF : 0;
    for (tPaletteEntry& entry : from) entry = tPaletteEntry{level, level, level, 0};
    gBlendPalette(from, to, milliseconds, gSceneBlendTarget());
  }
  // Set after the blend, and also when the palette could not be read, in which case the stage's
  // entries stay as they were.
  fFadeState = kFadeNormal;
}

void tSceneState::mFadeToBlack(int32_t milliseconds, uint32_t assetId) { mFadeOut(milliseconds, assetId, false); }
void tSceneState::mFadeToWhite(int32_t milliseconds, uint32_t assetId) { mFadeOut(milliseconds, assetId, true); }
void tSceneState::mFadeInFromBlack(int32_t milliseconds, uint32_t assetId) {
  mFadeInFrom(milliseconds, assetId, false);
}
void tSceneState::mFadeInFromWhite(int32_t milliseconds, uint32_t assetId) { mFadeInFrom(milliseconds, assetId, true); }

// In the normal state neither branch applies, so a caller need not check whether a fade out came
// first.
void tSceneState::mFadeIn(int32_t milliseconds, uint32_t assetId) {
  if (fFadeState == kFadeBlack)
    mFadeInFromBlack(milliseconds, assetId);
  else if (fFadeState == kFadeWhite)
    mFadeInFromWhite(milliseconds, assetId);
}
