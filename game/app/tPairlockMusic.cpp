/*
 * Chooses and starts the disc-audio track for the current scene. gPlayMusic first asks whether the
 * options and the scene allow music, then turns the player's choice into a track or a random start
 * and hands it to the tCDControlPart. gCurrentTune remembers what was started, so that a repeated
 * request does not restart it, and gStopMusic resets it. The table of scenes that may have music
 * is filled on first use and then kept until the test reset.
 */
#include "game/app/tPairlockMusic.h"

#include <array>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tRandom.h"
#include "engine/sound/tCDControl.h"
#include "game/app/tInstallLocations.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/play/tPlayManager.h"
#include "game/play/tSceneState.h"

int32_t gCurrentTune = kTuneNone;

namespace {

// Indexed by scene id, with 0 for no tune: scenes 0 to 5 share track 1, scenes 6 to 8 have none,
// and scene 15 has track 9.
constexpr std::array<int8_t, kMusicScenes> kSceneTunes = {1, 1, 1, 1, 1, 1, 0,  0,  0, 4, 4, 4, 4, 4, 5,
                                                          9, 8, 8, 6, 6, 6, 10, 10, 4, 8, 7, 7, 7, 8};
constexpr int32_t kFirstThemeScene = 9;

std::array<uint8_t, kMusicScenes> gSceneAvailable{};
bool gSceneTableFilled = false;

// A theme is installed when the program's "J8" folder holds its animation file, or when the cast
// holds its art (this build ships every theme inside the cast, under its reward palette's name).
bool gThemeInstalled(const tString& code) {
  if (code.mIsEmpty()) return false;
  if (tFileSession* session = gGetDefaultFileSession()) {
    const tDir j8 = session->mGetApplicationPath().mGetDir().mGetChildDir(tString("J8"));
    if (j8.mIsValid() && j8.mGetChildPath(code + "TANI.J8").mExists()) return true;
  }
  return gFindAssetIdByName((code + "RPAL").mGetCString()) != 0;
}

// A running game's own option decides, whatever the request; only outside a game does the request
// pick the preference. gPlayMusic passes the request before resolving it, so a player's choice
// that turns out to be track 2 is still judged by "Music".
bool gMusicAllowed(int32_t request) {
  if (gPlayManager != nullptr) return gPlayManager->mGetOption(tTileGameUIManager::kOptionMusic);
  if (gRVManager != nullptr) return gStageLinks().mRVGameOption(*gRVManager, tTileGameUIManager::kOptionMusic);
  const tPrefKey& key = request == kTuneTitle       ? kPrefMusicTitleScreen
                        : request == kTuneEndOfGame ? kPrefMusicEndOfGame
                                                    : kPrefMusic;
  return gSoundPref(key) != 0;
}

}  // namespace

int32_t gSceneTuneOf(int32_t scene) { return scene >= 0 && scene < kMusicScenes ? kSceneTunes[size_t(scene)] : 0; }

void gFillSceneMusicTable() {
  if (gSceneTableFilled) return;
  gSceneTableFilled = true;
  for (int32_t scene = 0; scene < kFirstThemeScene; ++scene) gSceneAvailable[size_t(scene)] = 1;
  // The themes' codes come from the scene table itself, so no scene need be set to read them.
  for (int32_t scene = kFirstThemeScene; scene < kMusicScenes; ++scene) {
    const char* code = nullptr;
    const char* prefix = nullptr;
    // The code is used only once gSceneCodes has succeeded, since it may still be null otherwise.
    gSceneAvailable[size_t(scene)] = gSceneCodes(scene, code, prefix) && gThemeInstalled(tString(code)) ? 1 : 0;
  }
}

bool gSceneHasMusic(int32_t scene) {
  gFillSceneMusicTable();
  return scene >= 0 && scene < kMusicScenes && gSceneAvailable[size_t(scene)] != 0;
}

int32_t gSceneTune() {
  const int32_t scene = gStageLinks().mSceneId();
  return gSceneHasMusic(scene) ? gSceneTuneOf(scene) : 0;
}

void gStopMusic() {
  // Forgetting the tune lets the same request start it again later; gPlayMusic would otherwise
  // return early.
  gCurrentTune = kTuneNone;
  if (tCDControlPart* disc = tPart::mFindPart<tCDControlPart>()) disc->mStopPlay();
}

uint32_t gGetMusicVolume() {
  tCDControlPart* disc = tPart::mFindPart<tCDControlPart>();
  return disc != nullptr ? disc->mGetVolume() : 0;
}

void gPlayMusic(int32_t request) {
  gFillSceneMusicTable();
  const int32_t scene = gStageLinks().mSceneId();
  // A scene id outside the table has no entry, so it allows the music like the fixed screens.
  const bool sceneAllows = scene < 0 || scene >= kMusicScenes || gSceneAvailable[size_t(scene)] != 0;
  if (!gMusicAllowed(request) || !sceneAllows) {
    gStopMusic();
    return;
  }
  if (gCurrentTune == request) return;
  if (request == kTunePlayersChoice) {
    request = gSoundPref(kPrefTune);
    // The stored choice may itself be -1, the scene's tune. A scene without one gives 0, which
    // matches neither branch below, so the music and gCurrentTune stay as they are.
    if (request == kTunePlayersChoice) request = gSceneTune();
  }
  tCDControlPart* disc = tPart::mFindPart<tCDControlPart>();
  if (disc == nullptr) return;
  if (request == kTuneRandom) {
    if (gCurrentTune == kTuneRandom && disc->mIsPlaying()) return;
    gCurrentTune = kTuneRandom;
    const int32_t count = int32_t(disc->mGetTrackCount());
    const int32_t first = gIsDataVolumePresent() ? 4 : 1;
    const int32_t last = gIsDataVolumePresent() ? count - 1 : count;
    if (last < first) return;
    // With 12 tracks and the data volume present the range is 4 to 11, so a random 13 starts at 4
    // + 13 % 8 = 9.
    const int32_t start = first + gRandomNext() % (last - first + 1);
    disc->mPlayTracksFrom(uint32_t(first), uint32_t(last), uint32_t(start));
    return;
  }
  if (request >= 1) {
    // The test above compared the unresolved request; this one catches a player's choice that
    // resolves to the tune already playing, and lets a tune that has ended start again.
    if (gCurrentTune == request && disc->mIsPlaying()) return;
    gCurrentTune = request;
    disc->mPlayTrack(uint32_t(request), twCDControl::kRepeat);
  }
}

void gResetMusicForTests() {
  gSceneTableFilled = false;
  gSceneAvailable = {};
  gCurrentTune = kTuneNone;
}
