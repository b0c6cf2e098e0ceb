// The working state of a rule option dialog, apart from its controls: the options being edited,
// the options as they were given (what Back returns to the setup dialog, so edits are dropped),
// the lobby flags, and the lobby guest's refresh from the preferences every 2 seconds of the
// clock it is given. Fields of a record are reached by their preference keys, each value held to
// its option's table as it is stored. Header only; main thread only.
#pragma once

#include <cstdint>
#include <cstring>

#include "mahjong/engine/tMJRules.h"

// The field of a record under its key; 0 for a key the record does not have.
template <class tRecord>
uint32_t gMJOptionField(const tRecord& record, const char* key) {
  uint32_t out = 0;
  tRecord::mVisit(record, [&](const tMJOption& option, const auto& field) {
    if (std::strcmp(option.fKey, key) == 0) out = uint32_t(field);
  });
  return out;
}

// Stores the value, held to the option's table; nothing for a key the record does not have.
template <class tRecord>
void gMJSetOptionField(tRecord& record, const char* key, uint32_t value) {
  tRecord::mVisit(record, [&](const tMJOption& option, auto& field) {
    using tField = std::remove_reference_t<decltype(field)>;
    if (std::strcmp(option.fKey, key) == 0) field = static_cast<tField>(option.mClamp(value));
  });
}

template <class tRecord>
class tMJOptionsModel {
 public:
  static constexpr double kRefreshInterval = 2000000;  // microseconds

  // The defaults, loaded from the preferences, then the given record over both.
  template <class tPrefs>
  tMJOptionsModel(const tRecord& given, bool fromLobby, bool lobbyHost, tPrefs& prefs)
      : fFromLobby(fromLobby), fLobbyHost(lobbyHost) {
    fOptions.mLoad(prefs);
    fOriginalOptions.mLoad(prefs);
    fOptions = given;
    fOriginalOptions = given;
  }

  // A lobby guest sees the host's options and changes nothing.
  bool mIsGuest() const { return fFromLobby && !fLobbyHost; }
  // A guest's view reloads the preferences once the interval has passed since the last reload:
  // true when it did.
  template <class tPrefs>
  bool mRefresh(double now, tPrefs& prefs) {
    if (!mIsGuest() || now - fLastReload < kRefreshInterval) return false;
    fOptions.mLoad(prefs);
    fLastReload = now;
    return true;
  }
  void mDefaults() { fOptions.mSetDefaults(); }

  tRecord fOptions;
  tRecord fOriginalOptions;
  bool fFromLobby;
  bool fLobbyHost;
  double fLastReload = 0;
};
