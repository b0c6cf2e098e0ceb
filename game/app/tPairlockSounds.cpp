/*
 * Turns sound indices into cast assets and plays them on a small set of channels used in rotation.
 * gLoadSoundTable builds the names, stores their handles in gHandles and prepares a few frequent
 * sounds; until it has run the handles are 0 and nothing plays. gPlaySound and gPlayVoice differ
 * only in the option they check before both go through gPlayOnNextChannel. The options come from
 * the running game when there is one and otherwise from the preferences.
 */
#include "game/app/tPairlockSounds.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/cast/tCastMgr.h"
#include "engine/sound/tSndContainer.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/play/tPlayManager.h"

int32_t gNextSoundChannel = 0;

namespace {

// The position is the sound index, so the order must not change. Repeated names are separate
// indices that share one asset, such as 3 and 4, or 36 to 38.
constexpr const char* kFirstNames[42] = {"VARS01",  "VARS02",  "VARS15",  "VARS16",  "VARS16",  "VARS17",  "VARS21",
                                         "VARS26",  "VARS55",  "VARS23",  "VARS22",  "VARS11",  "VARS18",  "VARS19",
                                         "VARS19",  "VARS25",  "VARSK43", "VARSK49", "VARSK44", "VARSK45", "VARSK47",
                                         "VARSK54", "VARSK53", "VARSK42", "VARSK41", "VARSK46", "VARSK48", "VARSK52",
                                         "VARSK39", "VARSK40", "VARSK50", "VARSK51", "VARSG03", "VARSG04", "VARSG05",
                                         "VARSG06", "VARSG38", "VARSG38", "VARSG38", "VARS33",  "VARS13",  "VARSPIVOT"};

constexpr const char* kLastNames[30] = {
    "VARSCHATRECIEVED", "VARSRVREM4",    "VARSRVADD4",   "VARSRVMAS2",     "VARSRVXSLY", "VARSRVENDS",
    "VARSRVSCRT",       "VARSARCALARM2", "VARSSWEEP",    "VARSDW01",       "VARSDW02",   "VARSDW03",
    "VARSDW04",         "VARSDW05",      "VARSDNMM",     "VARSKS1PG",      "VARSKP1PG",  "VARSKS2PG",
    "VARSKP2PG",        "VARSKFTG",      "VARSKBTG",     "VARSKMTG",       "VARSKSTL",   "VARSKCancel",
    "VARSTitleScn",     "VARSWindshift", "VARSYakitori", "VARSCharleston", "VARS38",     "ALPS10"};

constexpr char kSeats[4] = {'E', 'S', 'W', 'N'};
constexpr const char* kVoiceSets[3] = {"", "J", "I"};
constexpr int32_t kCallouts[11] = {10, 7, 8, 9, 31, 32, 27, 28, 29, 30, 33};
constexpr const char* kPowerKinds[8] = {"SHF", "BCK", "REM", "ADD", "SCR", "HLP", "FDN", "REV"};
// Prepared on every channel ahead of use, in this order.
constexpr int32_t kPreparedSounds[] = {kSoundTileClick,   kSoundRefused,  kSoundNewGame,
                                       kSoundPairRemoved, kSoundTakeBack, kSoundShowMovesOff};

// Builds the cast name for an index from 0 to 368; callers check the range first, as the last
// table is read without a test. The ranges must stay contiguous, because each one subtracts its
// own first index.
std::string gBuildName(int32_t index) {
  char name[24];
  if (index < 42) return kFirstNames[index];
  if (index < kVoiceMJTileNameFirst) {  // the mah-jongg callouts: three voice sets of 44
    // The seat changes fastest, then the callout, then the voice set: index 95 is 53 past 42, so
    // set 1 and within 9, which gives seat S and callout 8, "VARSJS08".
    const int32_t set = (index - 42) / 44, within = (index - 42) % 44;
    std::snprintf(name, sizeof name, "VARS%s%c%02d", kVoiceSets[set], kSeats[within % 4], kCallouts[within / 4]);
    return name;
  }
  if (index < 318) {  // spoken tile names, kinds 1 to 36
    const int32_t within = index - kVoiceMJTileNameFirst;
    std::snprintf(name, sizeof name, "VARS%c%03dA", kSeats[within % 4], within / 4 + 1);
    return name;
  }
  if (index < 323) {
    std::snprintf(name, sizeof name, "VARSDP%02d", index - 317);
    return name;
  }
  if (index < 339) {  // the power tiles' two variants
    // Eight kinds as A from 323, then the same eight as B from 331: 323 is "VARSDPSHFA" and 338 is
    // "VARSDPREVB".
    std::snprintf(name, sizeof name, "VARSDP%s%c", kPowerKinds[(index - 323) % 8], index < 331 ? 'A' : 'B');
    return name;
  }
  return kLastNames[index - 339];
}

const std::array<tString, kSoundCount>& gNames() {
  static const std::array<tString, kSoundCount> sNames = [] {
    std::array<tString, kSoundCount> names;
    for (int32_t i = 0; i < kSoundCount; ++i) names[size_t(i)] = tString(gBuildName(i).c_str());
    return names;
  }();
  return sNames;
}

std::array<uint32_t, kSoundCount> gHandles{};

std::array<tSndContainer, kSoundChannels>& gChannels() {
  static std::array<tSndContainer, kSoundChannels> sChannels;
  return sChannels;
}

// The channel advances only when a sound is really handed over, so a refused request does not use
// up a turn. A fourth sound goes back to the channel of the first.
uint32_t gPlayOnNextChannel(int32_t index, int32_t repeats, bool on) {
  if (!on || !gIsSoundIndex(index) || gHandles[size_t(index)] == 0) return 0;
  tSndContainer& channel = gChannels()[size_t(gNextSoundChannel)];
  gNextSoundChannel = (gNextSoundChannel + 1) % kSoundChannels;
  return channel.mPlay(int32_t(gHandles[size_t(index)]), repeats, gSoundVolume());
}

}  // namespace

// The tile game is asked before the Ravelstone game, and the preference is read only when neither
// exists.
bool gGameOptionOrPref(int32_t option, const tPrefKey& key) {
  if (gPlayManager != nullptr) return gPlayManager->mGetOption(option);
  if (gRVManager != nullptr) return gStageLinks().mRVGameOption(*gRVManager, option);
  return gSoundPref(key) != 0;
}

bool gIsSoundIndex(int32_t index) { return index >= 0 && index < kSoundCount; }

tString gSoundName(int32_t index) { return gIsSoundIndex(index) ? gNames()[size_t(index)] : tString(); }

void gLoadSoundTable() {
  for (tSndContainer& channel : gChannels()) channel.mSetOwner(nullptr);
  for (int32_t i = 0; i < kSoundCount; ++i) gHandles[size_t(i)] = gFindAssetIdByName(gNames()[size_t(i)].mGetCString());
  for (int32_t index : kPreparedSounds) {
    const uint32_t handle = gHandles[size_t(index)];
    if (handle == 0) continue;
    // The rotation decides which channel plays a sound, so each prepared sound must be ready on
    // all of them.
    for (tSndContainer& channel : gChannels()) channel.mPreload(int32_t(handle));
  }
}

uint32_t gGetSoundHandle(int32_t index) { return gIsSoundIndex(index) ? gHandles[size_t(index)] : 0; }

bool gSoundsAreOn() { return gGameOptionOrPref(tTileGameUIManager::kOptionSounds, kPrefSounds); }
bool gVoicesAreOn() { return gGameOptionOrPref(tTileGameUIManager::kOptionVoices, kPrefVoices); }

// The preference is clamped, so a stored 200 plays at 127 and a negative value at 0.
int32_t gSoundVolume() { return std::clamp(gSoundPref(kPrefSoundVolume), 0, 127); }

// Testing the main file first keeps sounds from reading preferences that are not open, which would
// throw.
int32_t gSoundPref(const tPrefKey& key) { return gMainPrefs.mIsOpen() ? gGetPref(key) : gPrefDefault(key); }

uint32_t gPlaySound(int32_t index, int32_t repeats) { return gPlayOnNextChannel(index, repeats, gSoundsAreOn()); }
uint32_t gPlayVoice(int32_t index, int32_t repeats) { return gPlayOnNextChannel(index, repeats, gVoicesAreOn()); }
uint32_t gPlaySoundDefault(int32_t index) { return gPlaySound(index, -1); }

void gStopSound(uint32_t playId) {
  if (playId == 0) return;
  // A play identifier does not tell its channel here, so every channel is asked to remove it.
  for (tSndContainer& channel : gChannels()) channel.mRemoveSound(playId);
}

void gStopAllSounds() {
  for (tSndContainer& channel : gChannels()) channel.mRemoveAllAndDetach();
}

tSndContainer& gSoundChannel(int32_t channel) {
  // An out-of-range channel is moved to the nearest valid one: -1 gives 0 and 5 gives 2.
  return gChannels()[size_t(std::clamp(channel, 0, kSoundChannels - 1))];
}
