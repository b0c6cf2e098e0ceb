// The game-state record of a mah-jongg saved game: the rule set of the running game, that rule
// set's options, then thirty-three values every rule set shares, each the current preference of
// its key as a signed var (the American card's name as a var list). No tags: the rule set decides
// which group follows. The reader decodes the whole record before it stores anything, so a cut or
// damaged record changes no preference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "mahjong/engine/tGame.h"

// The preferences the record is read from and stored into (the main preference object).
class tMJPrefStore : public tMJPrefSink {
 public:
  virtual int32_t mGetInt(const char* key, int32_t fallback) = 0;
  virtual tString mGetString(const char* key, const tString& fallback) = 0;
  // Stores the text without the characters a preference file refuses.
  virtual void mSetString(const char* key, const tString& value) = 0;
};

// Appends the record; the bytes written. `japaneseTexts`: the language preferences choose
// Japanese texts (the default of "JapaneseMJArt").
size_t gWriteMahJonggState(int32_t ruleSet, tMJPrefStore& prefs, bool japaneseTexts, std::vector<uint8_t>& out);
// Reads a record at data[pos] and stores every value under its key ("MahJonggVersion" for the
// rule set, one outside 1-4 taken as 1); pos moves past it. False, with nothing stored and pos
// unchanged, for a damaged record.
bool gReadMahJonggState(const uint8_t* data, size_t size, size_t& pos, tMJPrefStore& prefs);
