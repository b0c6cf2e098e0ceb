// The game-state record of a mah-jongg saved game: the rule set of the running game, that rule
// set's options, then thirty-three values every rule set shares, each the current preference of
// its key as a signed var (the American card's name as a var list). No tags: the rule set decides
// which group follows. The reader decodes the whole record before it stores anything, so a cut or
// damaged record changes no preference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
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

// A record decoded and checked, not yet stored: the values by key in record order.
struct tMJStateValues {
  int32_t fRuleSet = 0;
  std::vector<std::pair<const char*, int32_t>> fInts;
  bool fHasCard = false;  // American: the card name follows its options
  tString fCard;
};
// The saved game's reader: as gReadMahJonggState, but a rule set outside 1-4, a flag other than 0
// or 1 or a choice outside its list refuses the record too; nothing is stored, pos moves past the
// record only when it was read whole.
bool gDecodeMahJonggState(const uint8_t* data, size_t size, size_t& pos, tMJStateValues& out);
// Stores decoded values under their keys ("MahJonggVersion" for the rule set).
void gStoreMahJonggState(const tMJStateValues& values, tMJPrefStore& prefs);
