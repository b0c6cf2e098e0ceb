/*
 * Sets up a game with its players and wall, points the game's outward hooks at one fake object,
 * and turns tiles back into the names the dealing helpers accept. A test calls mStart before it
 * uses the fixture's accessors, since they dereference the game built there.
 */
#include "testsupport/tMJTestSupport.h"

#include "testsupport/tMJScoringTexts.h"

#include <algorithm>
#include <sstream>

std::unique_ptr<tGame> gNewGame(int32_t ruleSet) {
  std::unique_ptr<tGame> game = gMJNewGame(ruleSet);
  game->mCreatePlayersAndWall({tPlayer::kHuman, 2, 2, 2});
  game->fWall->mReset();
  return game;
}

void gInstallFakes(tGame& game, tFakeMJServices& fake, tFakeCards* cards) {
  game.fStage = &fake;
  game.fNetwork = &fake;
  game.fAI = &fake;
  // Without a card engine given, the game keeps the fCards it already has.
  if (cards != nullptr) game.fCards = cards;
  game.fTable = &fake;
}

std::vector<tMJLogicTile*> gDeal(tGame& game, tPlayer& player, const std::string& names) {
  std::vector<tMJLogicTile*> tiles = gDealTiles(game, player, names);
  // A missing tile fails the test without stopping it, so the nulls are dropped below and callers
  // can dereference each entry.
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), nullptr), 0) << "a tile of " << names << " is not left";
  tiles.erase(std::remove(tiles.begin(), tiles.end(), nullptr), tiles.end());
  return tiles;
}

namespace {

std::string gName(const tMJLogicTile* tile) {
  const int32_t k = tile->fKind;
  if (gIsSuitKind(k)) {
    // Suits run in nines: kind 13 gives rank 13 % 9 = 4, so '5', and letter 13 / 9 = 1, so "5b".
    std::string name(1, static_cast<char>('1' + k % 9));
    name.push_back("kbd"[k / 9]);
    if (tile->mIsRedFive()) name.push_back('*');
    return name;
  }
  static const char* const kOthers[] = {"E",  "S",  "W",  "N",  "Wh", "Gr", "Rd", "f1",
                                        "f2", "f3", "f4", "s1", "s2", "s3", "s4"};
  // The table is indexed from kMJEast, so its entries must stay in kind order.
  if (k >= kMJEast && k <= kMJLastBonus) return kOthers[k - kMJEast];
  return k == kMJJoker ? "J" : "?";
}

template <class List>
std::string gJoinNames(const List& tiles) {
  std::string out;
  for (const tMJLogicTile* tile : tiles) {
    if (!out.empty()) out.push_back(' ');
    out.append(gName(tile));
  }
  return out;
}

}  // namespace

std::string gNames(const tMJTileRow& tiles) { return gJoinNames(tiles); }
std::string gNames(const std::vector<tMJLogicTile*>& tiles) { return gJoinNames(tiles); }

void tMJGameTest::mStart(int32_t ruleSet, tFakeCards* cards) {
  static const std::map<std::string, tString> kShipped = gLoadShippedTexts();
  fFake.fTexts = kShipped;
  fGame = gNewGame(ruleSet);
  gInstallFakes(*fGame, fFake, cards);
}

void tMJGameTest::TearDown() { fGame.reset(); }
