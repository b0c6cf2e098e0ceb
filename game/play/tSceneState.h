// tSceneState: the one record of the scene in force: which tile-set theme (scene id 8 to 28; 8
// the custom tile set, 23 the small mah-jongg set), the size variant that indexes the tile size
// table, the tile set's base name, the tile art code (three letters, "CUS" for the custom set),
// the art prefix of the pointers and per-scene pictures ("MJ" for the mah-jongg sets 9 to 13, the
// code itself for every other scene) and the fade style.
//
// The stage keeps one and changes it when the scene changes; the play objects only read it.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

class tSceneState {
 public:
  static constexpr int32_t kCustomScene = 8;
  static constexpr int32_t kDefaultScene = 9;
  static constexpr int32_t kSmallMahJonggScene = 23;
  static constexpr int32_t kLastScene = 28;
  // A stage wider than this is a large screen.
  static constexpr int32_t kSmallStageWidth = 640;

  tSceneState() { mSetScene(kDefaultScene, false); }

  // The scene's code, prefix and size variant; an id outside 8 to 28 falls back to the default.
  void mSetScene(int32_t id, bool largeStage);
  // The size variant of a scene: its id on a small stage, the id + 21 on a large one.
  void mResolveSizeVariant(int32_t id, bool largeStage);
  bool mIsSmallMJScene() const { return fSceneId == kSmallMahJonggScene; }
  bool mIsCustomScene() const { return fSceneId == kCustomScene; }
  // The five mah-jongg tile sets, whose tiles have backs of their own.
  bool mIsMahJonggScene() const { return fSceneId >= 9 && fSceneId <= 13; }

  int32_t fSceneId = kDefaultScene;
  int32_t fSizeVariant = kDefaultScene;
  tString fTileSetName;
  tString fArtCode;        // the tile art code
  tString fPrefix;         // the art prefix, also the pointers' art code
  int32_t fFadeStyle = 1;  // 1 black, 2 white
};

// The three-letter code and the art prefix of a scene id; false outside 8 to 28.
bool gSceneCodes(int32_t sceneId, const char*& code, const char*& prefix);
