// tSceneState: the record of the scene in force and the palette changes that go with it.
//
// Scenes 0 to 7 are fixed screens (0 to 5 the intro and the title), 8 the custom tile set, 9 to
// 28 the tile-set themes (23 the small mah-jongg set). From the id the record derives the codes
// the cast names art and palettes by: the background and theme code (fArtCode), the art prefix
// of the pointers and palettes (fPrefix), the picture-set switch, the size variant that indexes
// the tile size table (the id, or the id + 21 for the large art), and the palette names. An id
// outside the tables is mapped by gValidSceneId to the default tile-set scene wherever a scene is
// chosen.
//
// The palette half sets the stage's palette entries 10 to 245 (the display keeps its reserved
// colours at both ends) at once or blended over a time, and keeps the fade state (normal, faded
// to black, faded to white) so that a fade asked for in the wrong state does nothing. A blend
// holds the game's frame for its whole duration, but keeps presenting what it draws and keeps
// the window's messages flowing. The stage keeps the one record the game uses (gScene); the play
// objects read it through their stage. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"
#include "engine/core/tPaletteEntry.h"

class tTileGameUIManager;

class tSceneState {
 public:
  static constexpr int32_t kFirstTitleScene = 0;
  static constexpr int32_t kTitleScene = 5;
  // The fade of a screen going and a screen coming: the guides, the editor, the games' starts.
  static constexpr int32_t kSceneFadeMilliseconds = 750;
  static constexpr int32_t kCustomScene = 8;
  static constexpr int32_t kDefaultScene = 9;
  static constexpr int32_t kSmallMahJonggScene = 23;
  static constexpr int32_t kLastScene = 28;
  static constexpr int32_t kLargeVariantOffset = 21;
  // A stage wider than this is a large screen.
  static constexpr int32_t kSmallStageWidth = 640;
  // The palette entries the game changes.
  static constexpr int32_t kFirstGameEntry = 10;
  static constexpr int32_t kLastGameEntry = 245;
  enum eFade : uint32_t { kFadeNormal = 0, kFadeBlack = 1, kFadeWhite = 2 };

  // The default tile-set scene with its codes (the play screen's own record).
  tSceneState();
  // The game's record before the first scene: id 0, no codes yet.
  static tSceneState mFresh();

  // When the id differs from the current one, the codes of the table (ids 0 to 7: "MJD" and "MJ",
  // the picture-set switch unchanged); then the id and its size variant, always.
  void mSetScene(int32_t id, bool largeStage);
  // The game's scene change: the same with the stage's size, then the current tile play manager
  // (else the Ravelstone manager) is told the scene for its menus; it takes the tile size of the
  // new size variant (mTileSize) when it lays its screen out.
  void mSetScene(int32_t id);
  // The size variant: for 8 and 10 to 28 the id, + 21 on a large stage; for every other id 9 or 30.
  void mResolveSizeVariant(int32_t id, bool largeStage);
  int32_t mGetSceneId() const { return fSceneId; }
  const tString& mArtPrefix() const { return fPrefix; }
  const tString& mBackgroundCode() const { return fArtCode; }
  bool mIsSmallMJScene() const { return fSceneId == kSmallMahJonggScene; }
  bool mIsCustomScene() const { return fSceneId == kCustomScene; }
  // The five mah-jongg tile sets, whose tiles have backs of their own.
  bool mIsMahJonggScene() const { return fSceneId >= 9 && fSceneId <= 13; }
  // The mah-jongg sets and the picture sets: 9 to 13, 17, 19 to 21, 23, 26 and 27.
  bool mIsSceneOfGroup() const;
  // The background-picture number: 0 without variants, else (gameIndex mod n) + 1, unsigned.
  int32_t mBackgroundVariant(int32_t gameIndex) const;
  // The tile size of the current size variant.
  void mTileSize(int32_t& width, int32_t& height) const;
  // The reward palette's and the fade palette's names, rebuilt (and kept) on every call.
  const tString& mPaletteName();
  const tString& mFadePaletteName(bool largeStage);

  // --- The palette (on the stage, through the play screen's stage for the current manager).
  void mSetBlack();
  void mSetWhite();
  // The scene's palette at once: the custom tile set's for scene 8 with a manager, else the asset
  // (0: the fade palette's), then a redraw of the whole stage; the state is normal again.
  void mRestorePalette(uint32_t assetId);
  // The reward palette at once; only the reward animation uses it.
  void mRestorePaletteNow();
  void mFadeToBlack(int32_t milliseconds, uint32_t assetId);
  void mFadeToWhite(int32_t milliseconds, uint32_t assetId);
  void mFadeInFromBlack(int32_t milliseconds, uint32_t assetId);
  void mFadeInFromWhite(int32_t milliseconds, uint32_t assetId);
  // Fades in from whichever of black or white the scene is faded to.
  void mFadeIn(int32_t milliseconds, uint32_t assetId);
  uint32_t mGetFadeState() const { return fFadeState; }

  int32_t fSceneId = kDefaultScene;
  int32_t fSizeVariant = kDefaultScene;
  tString fTileSetName;
  tString fArtCode;  // the background and theme code
  tString fPrefix;   // the art prefix: pointers, tile art, palette
  tString fFadePaletteName;
  tString fRewardPaletteName;
  uint32_t fFadeState = kFadeNormal;
  uint8_t fPictureSet = 0;
  int32_t fFadeStyle = 1;  // 1 black, 2 white

 private:
  struct tFresh {};
  explicit tSceneState(tFresh) : fSceneId(0), fSizeVariant(0) {}
  void mApplyCodes(int32_t id);
  // The scene palette a fade starts from or ends on; false when it cannot be read.
  bool mScenePalette(uint32_t assetId, tPaletteEntry (&out)[kPaletteSize]);
  void mFadeOut(int32_t milliseconds, uint32_t assetId, bool white);
  void mFadeInFrom(int32_t milliseconds, uint32_t assetId, bool white);
  void mSetFlat(bool white);
};

// The game's one scene record (the stage hands it to the play screen).
extern tSceneState gScene;

// The scene id itself when the tables know it (0 to 28), else the default tile-set scene.
int32_t gValidSceneId(int32_t sceneId);
// The three-letter code and the art prefix of a scene id; false outside 8 to 28.
bool gSceneCodes(int32_t sceneId, const char*& code, const char*& prefix);
// The number of background pictures of a scene (0 outside 8 to 28).
int32_t gSceneBackgroundCount(int32_t sceneId);
// The manager the palette operations serve: the tile play manager, else the Ravelstone manager,
// else the first board manager of a seat; null when none.
tTileGameUIManager* gCurrentSceneManager();
