// rv_sim: deals the built-in Ravelstone layout from a seed and plays a whole game headless, the
// scripted greedy player (the person, player 0) against the computer opponent, every move through
// the packet road; prints the dealt board, the final board, the scores and the outcome.
//
//   rv_sim [--seed N] [--role slayer|master] [--machines 1|2] [--frames N] [--no-power]
// --role is the person's role; with --machines 2 the opponent plays at a second machine behind a
// delayed network, and the two boards are compared after every shared change.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/ravelstone/tRVAI.h"
#include "game/ravelstone/tRVTable.h"

int main(int argc, char** argv) {
  tRVTableOptions options;
  long frames = 200000;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (std::strcmp(arg, "--seed") == 0 && value != nullptr) {
      options.fSeed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
      ++i;
    } else if (std::strcmp(arg, "--role") == 0 && value != nullptr) {
      options.fPersonIsMaster = std::strcmp(value, "master") == 0;
      ++i;
    } else if (std::strcmp(arg, "--machines") == 0 && value != nullptr) {
      options.fTwoMachines = std::strcmp(value, "2") == 0;
      ++i;
    } else if (std::strcmp(arg, "--frames") == 0 && value != nullptr) {
      frames = std::strtol(value, nullptr, 10);
      ++i;
    } else if (std::strcmp(arg, "--no-power") == 0) {
      options.fPowerTiles = false;
    } else {
      std::fprintf(stderr,
                   "usage: rv_sim [--seed N] [--role slayer|master] [--machines 1|2] [--frames N] [--no-power]\n");
      return 2;
    }
  }
  options.fKeepHistory = options.fTwoMachines;
  tRVTable table(options);
  table.mGame(0).fLocalPlayer = options.fTwoMachines ? 0 : 5;
  table.mGame(0).mUseBuiltInLayout();
  std::printf("seed %u, the person plays the %s, %s\n", options.fSeed, options.fPersonIsMaster ? "Master" : "Slayer",
              options.fTwoMachines ? "two machines" : "one machine");
  const bool ended = table.mPlay(frames);
  tRVGame& game = table.mGame(0);
  std::printf("%s", gRVBoardText(game).c_str());
  std::printf("frames %lld (%.1f s of play), packets %d\n", static_cast<long long>(table.mFrames()), table.mNow() / 1e6,
              table.mPackets());
  if (options.fTwoMachines) {
    const bool same =
        table.mHistory(0) == table.mHistory(1) && gRVBoardLine(table.mGame(0)) == gRVBoardLine(table.mGame(1));
    std::printf("both boards %s after %zu shared changes\n", same ? "identical" : "DIFFER", table.mHistory(0).size());
    if (!same) return 1;
  }
  if (!ended) {
    std::printf("the game did not end within %ld frames\n", frames);
    for (int32_t m = 0; m < table.mMachines(); ++m) {
      const tRVAI* ai = table.mGame(m).mOpponent();
      std::printf("machine %d: outcome %d, removal shown %d", m, table.mManager(m).mGetOutcome(),
                  table.mManager(m).mAnyGroupTileRemoving() ? 1 : 0);
      if (ai != nullptr)
        std::printf(", opponent state %u, applied %d, answered %d, next %.0f, failures %d", ai->fState,
                    ai->fActionApplied, ai->fSelectionSeen, ai->fNextActionTime, ai->fChoiceFailures);
      std::printf("\n");
    }
    return 1;
  }
  std::printf("outcome: %s (scores Slayer %d, Master %d)\n", gRVOutcomeName(table.mManager(0).mGetOutcome()),
              *game.mScoreOf(kRVSlayer), *game.mScoreOf(kRVMaster));
  return 0;
}
