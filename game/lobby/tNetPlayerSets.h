// The player-information sets a person keeps in the preferences (name, city, province, country,
// slogan), the one the lobby shows the others. Set i lives under "NetPlayerName" and its four
// siblings, each followed by i in three digits; "NumNetPlayerTags" counts them and
// "CurrentNetPlayerName" is the one in use. The list a dialog edits always ends with the new-set
// entry (named by "tNetPlayerDefaultName"); sets without a name or with that name are never saved.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/tString.h"
#include "game/net/tKavoConnection.h"

struct tNetPlayerInfoSet {
  static constexpr int32_t kFields = 5;
  tString fFields[kFields];  // name, city, province, country, slogan
  const tString& mName() const { return fFields[0]; }
};

// Where the sets are kept (the main preferences, or a test's map).
struct tNetPlayerPrefs {
  std::function<int32_t(const std::string& key, int32_t fallback)> fGetInt;
  std::function<void(const std::string& key, int32_t value)> fSetInt;
  std::function<tString(const std::string& key)> fGetText;
  std::function<void(const std::string& key, const tString& value)> fSetText;
};

// The key of field f (0 name ... 4 slogan) of set i.
std::string gNetPlayerKey(int32_t field, int32_t index);
// The saved sets, then the new-set entry (twice when none is saved).
std::vector<tNetPlayerInfoSet> gLoadNetPlayerSets(const tNetPlayerPrefs& prefs, const tString& defaultName);
// Saves the named sets; "CurrentNetPlayerName" becomes the selected one's place among them (0
// when it was not saved).
void gSaveNetPlayerSets(const tNetPlayerPrefs& prefs, const std::vector<tNetPlayerInfoSet>& sets, size_t selected,
                        const tString& defaultName);
// The set in use ("CurrentNetPlayerName", 0 when outside the list).
tNetPlayerInfoSet gCurrentNetPlayerSet(const tNetPlayerPrefs& prefs, const tString& defaultName);
// The name (at most 29 bytes on whole characters) and the card the lobby connection hands over.
std::string gNetPlayerWireName(const tNetPlayerInfoSet& set);
tKavoConnection::tCard gNetPlayerCard(const tNetPlayerInfoSet& set);
