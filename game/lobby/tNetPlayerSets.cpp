/*
 * Keeps the player-information sets in numbered preference keys and cuts one down for the lobby
 * connection. Loading appends new-set entries after the saved ones, and saving filters them out by
 * the default name, so both calls need the same defaultName. The set in use is stored as a place
 * among the saved sets, which a load gives back at the same index.
 */
#include "game/lobby/tNetPlayerSets.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kFieldKeys[tNetPlayerInfoSet::kFields] = {"NetPlayerName", "NetPlayerCity", "NetPlayerProvince",
                                                                "NetPlayerCountry", "NetPlayerSlogan"};
constexpr size_t kNameBytes = 29;

tNetPlayerInfoSet gNewSet(const tString& defaultName) {
  tNetPlayerInfoSet set;
  set.fFields[0] = defaultName;
  return set;
}

// At most `limit` bytes of UTF-8, never cutting a character.
std::string gCapped(const tString& text, size_t limit) {
  const std::string bytes = text.mToUTF8();
  if (bytes.size() <= limit) return bytes;
  // bytes[cut] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut would
  // split a character: with limit 29 and a two-byte character at bytes 28 and 29, the cut moves to
  // 28.
  size_t cut = limit;
  while (cut > 0 && (uint8_t(bytes[cut]) & 0xC0) == 0x80) --cut;
  return bytes.substr(0, cut);
}

}  // namespace

std::string gNetPlayerKey(int32_t field, int32_t index) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", index);
  return std::string(kFieldKeys[field]) + digits;
}

std::vector<tNetPlayerInfoSet> gLoadNetPlayerSets(const tNetPlayerPrefs& prefs, const tString& defaultName) {
  std::vector<tNetPlayerInfoSet> sets;
  // A damaged count is held to 0..999, so the index fits three digits.
  const int32_t count = std::max(0, std::min(prefs.fGetInt("NumNetPlayerTags", 0), 999));
  for (int32_t i = 0; i < count; ++i) {
    tNetPlayerInfoSet set;
    for (int32_t f = 0; f < tNetPlayerInfoSet::kFields; ++f) set.fFields[f] = prefs.fGetText(gNetPlayerKey(f, i));
    sets.push_back(set);
  }
  sets.push_back(gNewSet(defaultName));
  if (count == 0) sets.push_back(gNewSet(defaultName));
  return sets;
}

void gSaveNetPlayerSets(const tNetPlayerPrefs& prefs, const std::vector<tNetPlayerInfoSet>& sets, size_t selected,
                        const tString& defaultName) {
  int32_t saved = 0, current = 0;
  for (size_t i = 0; i < sets.size(); ++i) {
    const tString& name = sets[i].mName();
    if (name.mGetLength() == 0 || name == defaultName) continue;
    // Counted in saved places, not list places: if entry 0 is skipped, selecting entry 1 stores 0.
    if (i == selected) current = saved;
    for (int32_t f = 0; f < tNetPlayerInfoSet::kFields; ++f) {
      tString value = sets[i].fFields[f];
      prefs.fSetText(gNetPlayerKey(f, saved), value);
    }
    ++saved;
  }
  prefs.fSetInt("NumNetPlayerTags", saved);
  prefs.fSetInt("CurrentNetPlayerName", current);
}

tNetPlayerInfoSet gCurrentNetPlayerSet(const tNetPlayerPrefs& prefs, const tString& defaultName) {
  const std::vector<tNetPlayerInfoSet> sets = gLoadNetPlayerSets(prefs, defaultName);
  const int32_t index = prefs.fGetInt("CurrentNetPlayerName", 0);
  // Index 0 exists even with nothing saved, because the load appends the new-set entry.
  return sets[index >= 0 && size_t(index) < sets.size() ? size_t(index) : 0];
}

std::string gNetPlayerWireName(const tNetPlayerInfoSet& set) { return gCapped(set.mName(), kNameBytes); }

tKavoConnection::tCard gNetPlayerCard(const tNetPlayerInfoSet& set) {
  tKavoConnection::tCard card;
  for (size_t key = 0; key < tKavoConnection::kCardTexts; ++key)
    card.fTexts[key] = gCapped(set.fFields[key + 1], tKavoConnection::kCardLimits[key]);
  return card;
}
