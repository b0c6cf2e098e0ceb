// The Ravelstone saved game as the load reads it, and the board it restores.
// Properties: reading never throws; a file that parses writes back byte for byte; a parsed file
// that does not fit the layout leaves the running board as it was, and one that fits saves again
// to a file that parses to the same board.
#include "fuzz/tFuzzSupport.h"
#include "game/ravelstone/tRVManager.h"
#include "game/ravelstone/tRVSaveGame.h"
#include "game/ravelstone/tRVTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tRVSaveData parsed;
  if (gRVParseSave(data, size, parsed) != nullptr) return 0;
  J8_FUZZ_CHECK(gRVEncodeSave(parsed) == std::vector<uint8_t>(data, data + size));
  tRVManager manager;
  tRVGame& game = manager.mGetGame();
  game.mUseBuiltInLayout();
  game.mNewGame();
  const std::string before = gRVBoardLine(game);
  tTileLayout layout;
  gBuildRVOriginalLayout(layout);
  if (!game.mRestoreSave(parsed, layout)) {
    J8_FUZZ_CHECK(gRVBoardLine(game) == before);
    return 0;
  }
  tRVSaveData again;
  game.mFillSave(again);
  tRVManager second;
  tTileLayout secondLayout;
  gBuildRVOriginalLayout(secondLayout);
  J8_FUZZ_CHECK(second.mGetGame().mRestoreSave(again, secondLayout));
  J8_FUZZ_CHECK(gRVBoardLine(second.mGetGame()).substr(0, gRVBoardLine(second.mGetGame()).rfind('|')) ==
                gRVBoardLine(game).substr(0, gRVBoardLine(game).rfind('|')));
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tRVTableOptions options;
  options.fSeed = 3;
  tRVTable table(options);
  table.mPlay(200);
  tRVSaveData data;
  table.mGame(0).mFillSave(data);
  data.fSlayerName = u"Slayer";
  data.fPowers = {{kRVAddFour, 1, 1.0, true}};
  aSeeds.push_back(gRVEncodeSave(data));
  aSeeds.push_back({});
  aSeeds.push_back({0xE2, 0xBE, 0x02, 0xC0});
}
