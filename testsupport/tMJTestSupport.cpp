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
  if (cards != nullptr) game.fCards = cards;
  game.fTable = &fake;
}

std::vector<tMJLogicTile*> gDeal(tGame& game, tPlayer& player, const std::string& names) {
  std::vector<tMJLogicTile*> tiles = gDealTiles(game, player, names);
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), nullptr), 0) << "a tile of " << names << " is not left";
  tiles.erase(std::remove(tiles.begin(), tiles.end(), nullptr), tiles.end());
  return tiles;
}

namespace {

std::string gName(const tMJLogicTile* tile) {
  const int32_t k = tile->fKind;
  if (gIsSuitKind(k)) {
    std::string name(1, static_cast<char>('1' + k % 9));
    name.push_back("kbd"[k / 9]);
    if (tile->mIsRedFive()) name.push_back('*');
    return name;
  }
  static const char* const kOthers[] = {"E",  "S",  "W",  "N",  "Wh", "Gr", "Rd", "f1",
                                        "f2", "f3", "f4", "s1", "s2", "s3", "s4"};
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

std::string gCheckInvariants(const tGame& game) {
  std::ostringstream faults;
  const tWall& wall = *game.fWall;
  std::vector<int32_t> places(wall.fAllTiles.size(), 0);
  for (size_t serial = 0; serial < wall.fAllTiles.size(); ++serial)
    if (wall.fAllTiles[serial]->fSerial != serial)
      faults << "tile " << serial << " carries serial " << wall.fAllTiles[serial]->fSerial << "\n";
  const auto place = [&](const tMJLogicTile* tile, const char* where) {
    if (tile == nullptr) {
      faults << "an empty entry in " << where << "\n";
      return false;
    }
    if (tile->fSerial >= places.size() || wall.fAllTiles[tile->fSerial] != tile) {
      faults << "a tile not of the wall in " << where << "\n";
      return false;
    }
    ++places[tile->fSerial];
    return true;
  };
  tMJTileCounts inWall;
  inWall.mCompact();
  for (const auto* list : {&wall.fLive, &wall.fDead}) {
    for (const tMJLogicTile* tile : *list) {
      if (!place(tile, "the wall")) continue;
      inWall.mAdd(tile->mGetKind(), 1);
      if (tile->mGetHolder() != nullptr) faults << "tile " << tile->fSerial << " in the wall has a holder\n";
    }
  }
  for (int32_t kind = 0; kind < tMJTileCounts::kBytes; ++kind)
    if (inWall.mGetCount(kind) != wall.fKindCounts.mGetCount(kind))
      faults << "the wall counts " << wall.fKindCounts.mGetCount(kind) << " of kind " << kind << " and holds "
             << inWall.mGetCount(kind) << "\n";
  if (!(inWall == wall.fKindCounts)) faults << "the wall's counters differ from its contents\n";
  for (const tPlayer* player : game.fPlayers) {
    const tHand& hand = *player->fHand;
    const auto held = [&](const tMJLogicTile* tile, const char* where) {
      if (place(tile, where) && tile->mGetHolder() != player)
        faults << "tile " << tile->fSerial << " in " << where << " of player " << game.mGetPlayerNumber(player)
               << " is held by another\n";
    };
    tMJTileCounts concealed;
    concealed.mCompact();
    for (const tMJLogicTile* tile : hand.fConcealed) {
      held(tile, "the concealed tiles");
      if (tile != nullptr) concealed.mAdd(tile->mGetKind(), 1);
    }
    for (int32_t kind = 0; kind < tMJTileCounts::kBytes; ++kind)
      if (concealed.mGetCount(kind) != hand.fConcealedCounts.mGetCount(kind))
        faults << "player " << game.mGetPlayerNumber(player) << " counts " << hand.fConcealedCounts.mGetCount(kind)
               << " concealed of kind " << kind << "\n";
    if (!(concealed == hand.fConcealedCounts))
      faults << "player " << game.mGetPlayerNumber(player) << "'s counters differ\n";
    for (const tTileSet& set : hand.fSets) {
      int32_t claimed = 0;
      for (const tMJLogicTile* tile : set.fTiles) {
        held(tile, "a meld");
        claimed += tile != nullptr && tile->fClaimer != nullptr;
      }
      if (set.fExposed && claimed > 1) faults << "an exposed meld holds " << claimed << " claimed tiles\n";
    }
    for (const tMJLogicTile* tile : hand.fFlowers) held(tile, "the flowers");
    for (const tMJLogicTile* tile : hand.fSeasons) held(tile, "the seasons");
    for (const tMJLogicTile* tile : hand.fPassList) place(tile, "a pass list");
    for (const tMJLogicTile* tile : hand.fDiscards)
      if (place(tile, "the discards") && (tile->fOwner != player || tile->fClaimer != nullptr))
        faults << "discard " << tile->fSerial << " is not the discarder's\n";
  }
  for (size_t serial = 0; serial < places.size(); ++serial)
    if (places[serial] != 1) faults << "tile " << serial << " is in " << places[serial] << " places\n";
  return faults.str();
}

void tMJGameTest::mStart(int32_t ruleSet, tFakeCards* cards) {
  static const std::map<std::string, tString> kShipped = gLoadShippedTexts();
  fFake.fTexts = kShipped;
  fGame = gNewGame(ruleSet);
  gInstallFakes(*fGame, fFake, cards);
}

void tMJGameTest::TearDown() { fGame.reset(); }
