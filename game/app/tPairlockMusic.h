// The game's music: which track of the disc-audio part (tCDControl.h) plays when. Requests are
// -1 the player's choice ("Tune": a track, -2 random, or -1 the scene's own tune), -2 a random
// track, or a track number (2 the title tune, 3 the end-of-game tune). Music is off when the
// current game's music option is off (outside a game: "Music Title Screen" for 2, "Music End of
// Game" for 3, "Music" for the rest), and in a scene whose theme is not installed. A request
// that is already playing leaves the music alone. Main thread only.
#pragma once

#include <cstdint>

constexpr int32_t kTuneNone = 100;
constexpr int32_t kTuneRandom = -2;
constexpr int32_t kTunePlayersChoice = -1;
constexpr int32_t kTuneTitle = 2;
constexpr int32_t kTuneEndOfGame = 3;
constexpr int32_t kMusicScenes = 29;

// The tune last requested: a track, kTuneRandom, or kTuneNone.
extern int32_t gCurrentTune;

void gPlayMusic(int32_t request);
void gStopMusic();
// The music volume, 0 to 255 (0 without the disc-audio part).
uint32_t gGetMusicVolume();
// Which scenes may have music, found once per run: 0 to 8 always, a theme when it is installed.
void gFillSceneMusicTable();
bool gSceneHasMusic(int32_t scene);
// The track of the current scene's tune, 0 for none.
int32_t gSceneTune();
// The track of a scene's tune by the table alone (0 for none and outside 0 to 28).
int32_t gSceneTuneOf(int32_t scene);

// For tests: forget the scene table and the current tune.
void gResetMusicForTests();
