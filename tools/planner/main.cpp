// planner: what the hand planner makes of a hand.
//
//   planner [--chinese] [--skill 1|2|3] TILE x14   the ranked descriptions of the hand
// Tiles are written 1k..9k, 1b..9b, 1d..9d, E S W N, Wh Gr Rd. Every tile outside the hand counts
// as out of the live wall (seen), so that no arrangement is worthless for want of a copy.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tHandDesc.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

namespace {

// Honour names are tried first, then a digit and a suit letter. Each suit fills nine consecutive
// kinds, so "3b" is 9 + 2 = 11. Anything else gives kMJNoKind, which main uses to tell a tile from
// a bad argument.
int32_t gKindOf(const std::string& name) {
  static const char* const kHonours[] = {"E", "S", "W", "N", "Wh", "Gr", "Rd"};
  for (int32_t i = 0; i < 7; ++i)
    if (name == kHonours[i]) return kMJEast + i;
  if (name.size() != 2 || name[0] < '1' || name[0] > '9') return kMJNoKind;
  const int32_t rank = name[0] - '1';
  switch (name[1]) {
    case 'k': return rank;
    case 'b': return 9 + rank;
    case 'd': return 18 + rank;
    default: return kMJNoKind;
  }
}

// Reverses gKindOf: kind 11 gives '1' + 11 % 9 = '3' and suit letter 11 / 9 = 1, which is 'b'. A
// kind that is neither honour nor suit prints as "?".
std::string gNameOf(int32_t kind) {
  static const char* const kHonours[] = {"E", "S", "W", "N", "Wh", "Gr", "Rd"};
  if (gIsHonourKind(kind)) return kHonours[kind - kMJEast];
  if (!gIsSuitKind(kind)) return "?";
  const char name[3] = {static_cast<char>('1' + kind % 9), "kbd"[kind / 9], 0};
  return name;
}

// The game holds plain pointers to fStage and fAI, so the table stays at one heap address and must
// live as long as the game is used.
struct tTable {
  std::unique_ptr<tGame> fGame;
  tMJStageHooks fStage;
  tAI fAI;
};

// A table whose player 0 holds the kinds; every other tile counts as seen. Null when a kind has
// no copy left.
std::unique_ptr<tTable> gTableOf(int32_t ruleSet, int32_t skill, const std::vector<int32_t>& kinds) {
  auto table = std::make_unique<tTable>();
  table->fGame = gMJNewGame(ruleSet);
  tGame& game = *table->fGame;
  game.fStage = &table->fStage;
  // Player 0, whose hand is planned, gets the asked skill; the other three stay at 3.
  game.mCreatePlayersAndWall({skill, 3, 3, 3});
  game.fWall->mReset();
  tPlayer& player = *game.fPlayers[0];
  auto& live = game.fWall->fLive;
  for (const int32_t kind : kinds) {
    // Each tile is taken out of the live wall as it is dealt, so a kind asked for once more than
    // the wall has copies finds none and the whole table is refused.
    const auto at = std::find_if(live.begin(), live.end(), [kind](const tMJLogicTile* t) { return t->fKind == kind; });
    if (at == live.end()) return nullptr;
    tMJLogicTile* tile = *at;
    live.erase(at);
    tile->fState = tMJLogicTile::kDrawn;
    tile->fOwner = &player;
    player.fHand->mAddTile(tile);
  }
  // The tiles stay in the live list and only their state changes. This comes after the hand is
  // dealt, so it touches none of the hand's tiles.
  for (tMJLogicTile* tile : live) tile->fState = tMJLogicTile::kInDeadWall;
  game.fState = tGame::kPlayerTurn;
  game.fAI = &table->fAI;
  table->fAI.mCreatePlanners(game);
  table->fAI.mFinishedPlanner(player);
  return table;
}

// Gives one slot as text, for example "chow 3k-5k (2/3)" with two of three tiles held. A slot
// number at or past kMeldSlotCount stands for no meld and prints as "open".
std::string gSlotText(const tHandEval& planner, uint32_t s) {
  if (s >= kMeldSlotCount) return "open";
  const tMeldSlot& slot = planner.fMeldSlots[s];
  const char* type = slot.fType == tMeldSlot::kPair ? "pair" : slot.fType == tMeldSlot::kPung ? "pung" : "chow";
  char text[48];
  // A chow is stored by its lowest kind, so its last tile is fKind + 2; pairs and pungs print the
  // one kind.
  std::snprintf(text, sizeof text, "%s %s%s%s (%d/%d)", type, gNameOf(slot.fKind).c_str(),
                slot.fType == tMeldSlot::kChow ? "-" : "",
                slot.fType == tMeldSlot::kChow ? gNameOf(slot.fKind + 2).c_str() : "", slot.fHeld, slot.fNeeded);
  return text;
}

void gShow(const tHandEval& planner) {
  std::printf("ranked descriptions (best first):\n");
  int32_t rank = 0;
  for (const tHandDesc* desc : planner.fRanked) {
    std::printf("%d. %s: need %d, desirability %.2f\n   best:", ++rank, desc->fName.c_str(), desc->fNeed,
                desc->mGetDesirability());
    // The front configuration is shown when the description has a list of them; the separate best
    // one stands in only when that list is empty, where front() would be invalid.
    const tHandConfiguration& best =
        desc->fConfigurations.empty() ? desc->fBestConfiguration : desc->fConfigurations.front();
    for (uint32_t p = 0; p < 5; ++p)
      std::printf("%s %s", p == 0 ? "" : ",", gSlotText(planner, best.fSlots[p]).c_str());
    std::printf("\n");
  }
  if (planner.fRanked.empty()) std::printf("(none)\n");
  std::printf("keep weights:");
  for (const tHandEval::tKeepRecord& record : planner.fKeepWeights)
    if (record.fTile != nullptr) std::printf(" %s=%g", gNameOf(record.fTile->fKind).c_str(), record.fWeight);
  std::printf("\nwanted weights:");
  bool any = false;
  // The 34 kinds are 27 suit kinds and 7 honours; kinds of weight zero are left out, and " none"
  // is printed if nothing remains.
  for (int32_t kind = 0; kind < 34; ++kind) {
    if (planner.fWantedWeights[static_cast<size_t>(kind)] == 0.0) continue;
    std::printf(" %s=%g", gNameOf(kind).c_str(), planner.fWantedWeights[static_cast<size_t>(kind)]);
    any = true;
  }
  std::printf("%s\n", any ? "" : " none");
}

int gUsage() {
  std::fprintf(stderr,
               "usage: planner [--chinese] [--skill 1|2|3] TILE x14   (1k..9k 1b..9b 1d..9d E S W N Wh Gr Rd)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int32_t ruleSet = kMJJapanese, skill = 3;
  std::vector<int32_t> kinds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // When "--skill" is the last argument it has no value, so it falls through to the tile test
    // and is reported as not a tile.
    const bool hasValue = i + 1 < argc;
    if (arg == "--chinese") {
      ruleSet = kMJChinese;
    } else if (arg == "--skill" && hasValue) {
      // Text that is no number reads as 0 and is clamped to 1; 9 becomes 3.
      skill = std::clamp(static_cast<int32_t>(std::strtol(argv[++i], nullptr, 10)), 1, 3);
    } else if (gKindOf(arg) != kMJNoKind) {
      kinds.push_back(gKindOf(arg));
    } else {
      std::fprintf(stderr, "planner: \"%s\" is not a tile\n", argv[i]);
      return gUsage();
    }
  }
  // The count is checked before a table is built, so gTableOf gets exactly 14 valid kinds and can
  // fail only for want of a copy.
  if (kinds.size() != 14) {
    std::fprintf(stderr, "planner: %zu tiles given, 14 wanted\n", kinds.size());
    return gUsage();
  }
  const auto table = gTableOf(ruleSet, skill, kinds);
  if (table == nullptr) {
    std::fprintf(stderr, "planner: more than four tiles of a kind\n");
    return 2;
  }
  gShow(*table->fAI.mPlannerOf(*table->fGame->fPlayers[0]));
  return 0;
}
