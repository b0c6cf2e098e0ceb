// The net-start file as the lobby, another program or a damaged disk may leave it. Properties: the
// reader never throws; a file it refuses gives a reason; a game it accepts has one to five people
// in the first seats with clean, capped, pairwise distinct and unreserved names, this machine on
// a person's seat, computer players with levels in range after them, and a known game kind.
#include <string>

#include "engine/foundation/tPrefsStore.h"
#include "fuzz/tFuzzSupport.h"
#include "game/app/tNetStartFile.h"
#include "game/net/tNetPart.h"

namespace {

bool gClean(const tString& name) {
  if (name.mIsEmpty() || name.mGetLength() > tNetStartGame::kMaxNameUnits) return false;
  for (int32_t i = 0; i < name.mGetLength(); ++i)
    if (name[i] < 0x20 || name[i] == '=' || name[i] == 0xFE || name[i] == 0xFF) return false;
  return true;
}

std::vector<uint8_t> gFile(int32_t people, const char* type, std::initializer_list<const char*> names, int32_t ai) {
  tPrefsStore store;
  store.mSetUnicodeString("GameType", type);
  store.mSetLong("NumPlayers", people);
  store.mSetLong("NumAI", ai);
  store.mSetLong("LocalPlayerNumber", 0);
  store.mSetLong("SlayerPlayer", 1);
  int32_t n = 0;
  for (const char* name : names) store.mSetUnicodeString(("Player" + std::to_string(n++) + "Name").c_str(), name);
  for (int32_t i = 1; i <= ai; ++i) store.mSetLong(("AI" + std::to_string(i) + "Level").c_str(), i);
  return store.mEncode();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tPrefsStore store;
  store.mDecode(data, size);
  tNetStartGame game;
  tString error;
  if (!gReadNetStart(gNetStartKeysOf(store), game, error)) {
    J8_FUZZ_CHECK(!error.mIsEmpty());
    return 0;
  }
  J8_FUZZ_CHECK(game.fPeople >= 1 && game.fPeople <= 5);
  J8_FUZZ_CHECK(game.fGameKind <= kNetMahJongg);
  J8_FUZZ_CHECK(game.fLocalSeat >= 0 && game.fLocalSeat < game.fPeople);
  for (int32_t seat = 0; seat < game.fPeople; ++seat) {
    const tString& name = game.fSeats.mSeat(seat).fName;
    J8_FUZZ_CHECK(game.fSeats.mIsPerson(seat) && gClean(name) && !tNetPart::mIsReservedName(name));
    for (int32_t other = 0; other < seat; ++other) J8_FUZZ_CHECK(!(game.fSeats.mSeat(other).fName == name));
  }
  for (int32_t seat = game.fPeople; seat < game.fPeople + game.fComputers; ++seat) {
    J8_FUZZ_CHECK(seat < 5 && game.fSeats.mSeat(seat).fKind == 1);
    J8_FUZZ_CHECK(game.fSeats.mSeat(seat).fFlag >= 1 && game.fSeats.mSeat(seat).fFlag <= 3);
    J8_FUZZ_CHECK(gClean(game.fSeats.mSeat(seat).fName));
  }
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back(gFile(2, "Shared Tiles", {"Ann", "Bo"}, 0));
  aSeeds.push_back(gFile(3, "Corvane", {"bob", "Alice", "alice"}, 2));
  aSeeds.push_back(gFile(2, "Ravelstone", {"Zed", "Amy"}, 0));
  aSeeds.push_back(gFile(2, "Western Mah-jongg", {"Ann", "Bo"}, 0));
  aSeeds.push_back(gFile(1, "Duvizevozir", {"Ann"}, 0));
  aSeeds.push_back(gFile(2, "Corvane", {"Ann", "Ann"}, 0));
  aSeeds.push_back(gFile(9, "Corvane", {"A", "B", "C", "D", "E", "F"}, 7));
  aSeeds.push_back({});
}
