/*
 * Turns the keys of a net-start file into a filled tNetStartGame, or into a reason for refusing
 * it. The reader gets its values through three callbacks, so it doesn't know which store they come
 * from; gNetStartKeysOf supplies them for a preference store. It settles the game type first, then
 * cleans, checks and sorts the people's names, and finally adds the computer players behind them.
 * Seats are matched by name, because sorting discards the file's numbering.
 */
#include "game/app/tNetStartFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/tPrefsStore.h"
#include "game/board/tTileGameTypes.h"
#include "game/net/tNetPart.h"

namespace {

constexpr int32_t kSeats = tPairlockStartupInfo::kSeats;
constexpr int32_t kMaxComputerLevel = 2;  // the flag word is the level + 1; 4 marks a person

// Builds the numbered keys: gKey("Player", 0, "Name") gives "Player0Name". People count from 0,
// computers from 1.
std::string gKey(const char* prefix, int32_t n, const char* suffix) {
  return std::string(prefix) + std::to_string(n) + suffix;
}

bool gIsReservedUnit(char16_t unit) {
  return unit < 0x20 || unit == 0x7F || unit == '=' || unit == 0xFE || unit == 0xFF;
}

struct tGameTypeRow {
  const char* fText;
  uint32_t fKind;
  int32_t fBoardType;
  int32_t fMahJongg;
};
// Two rows share kNetDuvizevozir and differ only in the board type. A board type of -1 marks kinds
// without one, and the version is 0 outside mah-jongg.
constexpr tGameTypeRow kGameTypes[] = {
    {"Corvane", kNetCorvane, kGameCorvane, 0},          {"Duvizevozir", kNetDuvizevozir, kGameDuvizevozir, 0},
    {"Shared Tiles", kNetDuvizevozir, kGameClassic, 0}, {"Ravelstone", kNetRavelstone, -1, 0},
    {"American Mah-jongg", kNetMahJongg, -1, 1},        {"Chinese Mah-jongg", kNetMahJongg, -1, 2},
    {"Japanese Mah-jongg", kNetMahJongg, -1, 3},        {"Western Mah-jongg", kNetMahJongg, -1, 4},
};

}  // namespace

// Reserved units go first and blanks are trimmed afterwards, so blanks that a removed unit was
// hiding go too: "=  Ann " becomes "  Ann ", then start 2 and end 5 leave "Ann".
tString gCleanPlayerName(const tString& name, int32_t maxUnits) {
  tString clean;
  for (int32_t i = 0; i < name.mGetLength(); ++i) {
    const char16_t unit = name[i];
    if (!gIsReservedUnit(unit)) clean.mAppendChar(unit);
  }
  int32_t start = 0, end = clean.mGetLength();
  while (start < end && clean[start] == ' ') ++start;
  while (end > start && clean[end - 1] == ' ') --end;
  int32_t count = std::min(end - start, maxUnits);
  // Whole characters: a high surrogate without its low one goes.
  if (count > 0 && count < end - start && clean[start + count - 1] >= 0xD800 && clean[start + count - 1] < 0xDC00)
    --count;
  return clean.mSubString(start, count);
}

bool gReadNetStart(const tNetStartKeys& keys, tNetStartGame& out, tString& error) {
  // Filled locally and copied to `out` only at the end, so a refusal leaves the caller's game
  // untouched.
  tNetStartGame game;
  const int32_t people = keys.fInt("NumPlayers", 0);
  const int32_t local = keys.fInt("LocalPlayerNumber", -1);
  const int32_t slayer = keys.fInt("SlayerPlayer", -1);
  // Missing keys give 0 and -1, which are refused here. The local number must also fit the capped
  // table: with NumPlayers 7, number 4 passes and 5 doesn't.
  if (people <= 0 || local < 0 || local >= std::min(people, kSeats)) {
    error = tString::mFromUTF8("Error starting up from net file.  NumPlayers = " + std::to_string(people) +
                               ", LocalPlayerNumber = " + std::to_string(local));
    return false;
  }
  game.fPeople = std::min(people, kSeats);
  game.fGameType = keys.fText("GameType", tString("Corvane"));
  const tGameTypeRow* row = nullptr;
  for (const tGameTypeRow& candidate : kGameTypes)
    if (game.fGameType.mCompareNoCase(tString(candidate.fText)) == 0) row = &candidate;
  if (row == nullptr) {
    error = tString("I don't know what kind of net game you want to start!! (") + game.fGameType + ")";
    return false;
  }
  game.fGameKind = row->fKind;
  game.fBoardGameType = row->fBoardType;
  game.fMahJonggVersion = row->fMahJongg;

  // The local and slayer names are fetched by file number before the sort and cleaned like the
  // list, so they can be compared with it later.
  const tString localName = gCleanPlayerName(keys.fText(gKey("Player", local, "Name").c_str(), tString("Player")),
                                             tNetStartGame::kMaxNameUnits);
  const tString slayerName =
      slayer >= 0 && slayer < game.fPeople
          ? gCleanPlayerName(keys.fText(gKey("Player", slayer, "Name").c_str(), tString("Player")),
                             tNetStartGame::kMaxNameUnits)
          : tString();
  std::vector<tString> names;
  for (int32_t p = 0; p < game.fPeople; ++p) {
    // With several people each missing name gets its own number, so two of them don't count as
    // duplicates. The text with its one digit is exactly 31 units long, so the cap doesn't cut the
    // number off.
    const tString fallback = game.fPeople == 1
                                 ? keys.fTag("tDefaultPlayerName")
                                 : tString::mFromUTF8("ERROR!!! MISSING PLAYER NAME #" + std::to_string(p));
    tString name =
        gCleanPlayerName(keys.fText(gKey("Player", p, "Name").c_str(), fallback), tNetStartGame::kMaxNameUnits);
    if (name.mIsEmpty() || tNetPart::mIsReservedName(name)) {
      error = tString::mFromUTF8("The name of player " + std::to_string(p) + " is empty or reserved: ") + name;
      return false;
    }
    // A shared name would make the search for the local and slayer seats ambiguous.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      error = tString("Two players share the name ") + name;
      return false;
    }
    names.push_back(name);
  }
  // Every machine sorts the same names, so every machine deals the same seats.
  if (game.fPeople > 1) std::sort(names.begin(), names.end());
  game.fLocalSeat = 0;
  for (int32_t seat = 0; seat < game.fPeople; ++seat) {
    game.fSeats.mGetKind(seat) = 1;
    game.fSeats.mGetFlag(seat) = tPairlockStartupInfo::kPersonFlag;
    game.fSeats.mGetName(seat) = names[size_t(seat)];
    // With Player0 "Zoe", Player1 "Ann" and local number 0, the sorted list is Ann, Zoe and the
    // local seat becomes 1.
    if (names[size_t(seat)] == localName) game.fLocalSeat = seat;
    // An out-of-range slayer number left slayerName empty. No listed name is empty, so fSlayerSeat
    // then stays -1.
    if (names[size_t(seat)] == slayerName) game.fSlayerSeat = seat;
  }
  // Seat 0 is also the starting value, so the name is compared again to tell a match from no
  // match. A lone person is exempt, as the two fallback names may differ.
  if (game.fPeople > 1 && !(game.fSeats.mGetName(game.fLocalSeat) == localName)) {
    error = tString("This machine's player is not among the players: ") + localName;
    return false;
  }
  // One person plays against four computers; several against the file's count, mah-jongg always
  // at a full table.
  int32_t computers = game.fPeople == 1 ? kSeats - 1 : std::clamp(keys.fInt("NumAI", 0), 0, kSeats - game.fPeople);
  // Replaces the file's count: two people get three computers whatever NumAI says.
  if (game.fGameKind == kNetMahJongg) computers = kSeats - game.fPeople;
  game.fComputers = computers;
  for (int32_t n = 1; n <= computers; ++n) {
    const int32_t seat = game.fPeople + n - 1;
    const tString fallback = keys.fTag(("tAI" + std::to_string(n)).c_str());
    tString name = gCleanPlayerName(keys.fText(gKey("AI", n, "Name").c_str(), fallback), tNetStartGame::kMaxNameUnits);
    if (name.mIsEmpty()) name = tString::mFromUTF8("AI #" + std::to_string(n));
    game.fSeats.mGetKind(seat) = 1;
    // A missing level gives flag 2. Level 9 is clamped to 2 and gives 3, so a computer never gets
    // the person's flag 4.
    game.fSeats.mGetFlag(seat) =
        uint32_t(std::clamp(keys.fInt(gKey("AI", n, "Level").c_str(), 1), 0, kMaxComputerLevel) + 1);
    game.fSeats.mGetName(seat) = name;
  }
  if (game.fGameKind == kNetRavelstone && (game.fPeople > 2 || game.fSlayerSeat < 0 || game.fSlayerSeat > 1)) {
    error = tString::mFromUTF8("Error starting up from net file.  NumPlayers = " + std::to_string(people) +
                               ", SlayerPlayer number = " + std::to_string(slayer));
    return false;
  }
  out = game;
  return true;
}

// The callbacks hold the store by reference and search it on each call, so the store must outlive
// the returned keys.
tNetStartKeys gNetStartKeysOf(tPrefsStore& store) {
  tNetStartKeys keys;
  keys.fInt = [&store](const char* key, int32_t fallback) {
    const auto found = store.mItems().find(tString(key));
    // The fallback covers only a missing key; a value that is present goes to the parser whatever
    // it holds.
    return found != store.mItems().end() ? gPrefsParseLong(found->second.fValue) : fallback;
  };
  keys.fText = [&store](const char* key, const tString& fallback) {
    const auto found = store.mItems().find(tString(key));
    return found != store.mItems().end() ? found->second.fValue : fallback;
  };
  // The tag itself serves as the text, so without an AI1Name key the first computer is called
  // "tAI1".
  keys.fTag = [](const char* tag) { return tString(tag); };
  return keys;
}
