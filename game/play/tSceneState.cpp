#include "game/play/tSceneState.h"

namespace {

struct tSceneCodes {
  const char* fCode;
  const char* fPrefix;
};

// Scenes 8 to 28.
constexpr tSceneCodes kScenes[] = {
    {"CUS", "CUS"}, {"MJC", "MJ"},  {"MJD", "MJ"},  {"MJB", "MJ"},  {"MJJ", "MJ"},  {"MJA", "MJ"},  {"AST", "AST"},
    {"OUT", "OUT"}, {"MTH", "MTH"}, {"PET", "PET"}, {"EGY", "EGY"}, {"IND", "IND"}, {"TAR", "TAR"}, {"MON", "MON"},
    {"PRE", "PRE"}, {"MJS", "MJS"}, {"HOU", "HOU"}, {"FAN", "FAN"}, {"SOC", "SOC"}, {"SPE", "SPE"}, {"ALP", "ALP"},
};

}  // namespace

bool gSceneCodes(int32_t sceneId, const char*& code, const char*& prefix) {
  if (sceneId < tSceneState::kCustomScene || sceneId > tSceneState::kLastScene) return false;
  code = kScenes[sceneId - tSceneState::kCustomScene].fCode;
  prefix = kScenes[sceneId - tSceneState::kCustomScene].fPrefix;
  return true;
}

void tSceneState::mSetScene(int32_t id, bool largeStage) {
  const char* code = nullptr;
  const char* prefix = nullptr;
  if (!gSceneCodes(id, code, prefix)) {
    id = kDefaultScene;
    gSceneCodes(id, code, prefix);
  }
  fSceneId = id;
  fArtCode = code;
  fPrefix = prefix;
  mResolveSizeVariant(id, largeStage);
}

void tSceneState::mResolveSizeVariant(int32_t id, bool largeStage) { fSizeVariant = largeStage ? id + 21 : id; }
