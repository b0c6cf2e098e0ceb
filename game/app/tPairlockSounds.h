// The game's sound effects and voices: the sound table of 369 cast sound names, their asset
// handles, and the three effect channels through which gPlaySound and gPlayVoice play in turn.
//
// gLoadSoundTable (the stage's contents step) looks every name up in the cast; a name the cast
// does not hold has handle 0 and never plays. Effects play when the current play manager's
// option (sounds, or voices) is on, else the "Sounds" or "Voices" preference; their volume is
// "Sound Volume". Every entry point taking an index answers 0 (plays nothing) for an index
// outside the table. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"
#include "game/common/tSoundIds.h"

class tSndContainer;
struct tPrefKey;

constexpr int32_t kSoundCount = 369;
constexpr int32_t kSoundChannels = 3;

// The cast asset name of sound `index` (empty outside the table).
tString gSoundName(int32_t index);
bool gIsSoundIndex(int32_t index);

void gLoadSoundTable();
uint32_t gGetSoundHandle(int32_t index);

// Whether effects (voices) may play now.
bool gSoundsAreOn();
bool gVoicesAreOn();

// The play identifier of the started sound, 0 when nothing was started.
uint32_t gPlaySound(int32_t index, int32_t repeats);
uint32_t gPlayVoice(int32_t index, int32_t repeats);
uint32_t gPlaySoundDefault(int32_t index);  // repeats -1: until stopped
void gStopSound(uint32_t playId);
// Every sound of the channels, and the channels leave the stage (its shut-down).
void gStopAllSounds();

// The volume of a sound played now ("Sound Volume", 0 to 127).
int32_t gSoundVolume();
// A preference of the sounds and the music; its default while the preference files are not open
// (before the start-up and after the shut-down, the sounds and the music go on without them).
int32_t gSoundPref(const tPrefKey& key);
// The current tile or Ravelstone game's option `option`; outside a game the preference.
bool gGameOptionOrPref(int32_t option, const tPrefKey& key);

// The effect channel `channel` (0 to 2) and the one the next effect plays on.
tSndContainer& gSoundChannel(int32_t channel);
extern int32_t gNextSoundChannel;
