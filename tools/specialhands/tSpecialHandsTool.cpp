/*
 * Runs one check of a hand from the words of the command line. It reads a string source into a
 * stage, makes a game of the chosen set, deals the named tiles out of the game's wall to the first
 * player, and has the game's special-hands table load and check them. The report is then read from
 * what the check left in the player and the hand. Stage, rule options and hand are all in place
 * before the table is loaded and checked.
 */
#include "tools/specialhands/tSpecialHandsTool.h"

#include <map>
#include <memory>
#include <sstream>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"
#include "tools/stringc/tStringSource.h"
#include "tools/toolfiles/tToolFiles.h"

namespace {

// The stage of the tool: the texts of one string source.
class tSourceStage : public tMJStageHooks {
 public:
  tString mGetText(const char* tag) override {
    const auto at = fTexts.find(tag);
    // A tag the source lacks gives a visible mark instead of an error.
    return at == fTexts.end() ? tString("???") : at->second;
  }
  std::map<std::string, tString> fTexts;
};

// The name the test deals give a kind (tWall::mParseTileName reads it back).
std::string gTileName(int32_t kind) {
  // Suit kinds run from 0 in three blocks of nine: kind 13 is 13 / 9 = 1 and 13 % 9 = 4, so
  // "bams5".
  if (gIsSuitKind(kind)) {
    static const char* const kSuits[] = {"krak", "bams", "dots"};
    std::string name = kSuits[kind / 9];
    name.push_back(static_cast<char>('1' + kind % 9));
    return name;
  }
  if (gIsWindKind(kind)) {
    std::string name = "wind";
    // The letters must stay in the order of the wind kinds counted from kMJEast; the dragons below
    // depend on kMJWhite in the same way.
    name.push_back("eswn"[kind - kMJEast]);
    return name;
  }
  if (gIsDragonKind(kind)) {
    std::string name = "drag";
    name.push_back("wgr"[kind - kMJWhite]);
    return name;
  }
  return kind == kMJJoker ? "joke" : "?";
}

std::string gKindList(const std::vector<int32_t>& kinds) {
  std::string text;
  for (const int32_t kind : kinds) {
    if (!text.empty()) text.push_back(' ');
    text.append(gTileName(kind));
  }
  return text.empty() ? "-" : text;
}

// Goes by the number of tiles and by whether their kinds all equal the first. Needs a set that is
// not empty; gDealHand refuses fewer than two tiles before calling.
int32_t gMeldKindOf(const tTileSet& set) {
  const int32_t n = set.mGetCount();
  if (n == 2) return tTileSet::kPair;
  bool same = true;
  for (const tMJLogicTile* tile : set.fTiles) same = same && tile->fKind == set.fTiles.front()->fKind;
  if (!same) return tTileSet::kChow;
  return n == 4 ? tTileSet::kKong : n == 5 ? tTileSet::kQuint : tTileSet::kPung;
}

// Deals the hand out of the wall into the player; false (with the reason) for a tile that is no
// tile or is not left.
bool gDealHand(tGame& game, tPlayer& player, const std::string& text, std::string& error) {
  std::istringstream groups(text);
  // Each group counts as one move, so a tile in a group of its own after "|" is drawn later than
  // those before it.
  int32_t move = 1;
  for (std::string group; std::getline(groups, group, '|'); ++move) {
    std::istringstream words(group);
    tTileSet set(tTileSet::kNoMeld, 1);
    bool exposed = false;
    bool first = true;
    for (std::string word; words >> word; first = false) {
      // A "+" marks the group only as its first word; further on it is read as a tile name and
      // refused.
      if (first && word == "+") {
        exposed = true;
        continue;
      }
      const int32_t kind = tWall::mParseTileName(tString(word.c_str()));
      // Tiles come out of the real wall, so a hand cannot hold more of a kind than the wall has. A
      // null covers both an unknown name and a kind used up.
      tMJLogicTile* tile = kind != kMJNoKind ? game.fWall->mDrawKind(kind) : nullptr;
      if (tile == nullptr) {
        error = "\"" + word + "\" is no tile, or none of it is left";
        return false;
      }
      tile->fOwner = &player;
      tile->fDrawnMove = move;
      if (!exposed) {
        player.fHand->mAddTile(tile);
        continue;
      }
      // The first tile of an exposed set is recorded as discarded by the previous seat in this
      // move and claimed by the player; the others stay the player's own.
      if (set.fTiles.empty()) {
        tile->fOwner = player.mGetPreviousSeatPlayer();
        tile->fClaimer = &player;
        tile->fDrawnMove = 0;
        tile->fDiscardedMove = move;
      }
      if (!set.mAddTile(tile)) {
        error = "an exposed set holds at most five tiles";
        return false;
      }
    }
    if (exposed) {
      if (set.mGetCount() < 2) {
        error = "an exposed set holds at least two tiles";
        return false;
      }
      // Kind and move are filled in before the set is copied into the hand.
      set.fKind = gMeldKindOf(set);
      set.fMove = move;
      player.fHand->fSets.push_back(set);
    }
  }
  // One past the last group: two groots leave the move number at 3.
  game.fMoveNumber = move;
  return true;
}

}  // namespace

int gRunSpecialHandsTool(const std::vector<std::string>& args, std::string& out) {
  // A fourth word other than --wait falls through to the usage text.
  const bool wait = args.size() == 4 && args[3] == "--wait";
  if (args.size() != 3 && !wait) {
    out = "usage: specialhands SOURCE SET HAND [--wait]\n";
    return 2;
  }
  // C, O and P play the same Chinese game and differ only in the rule options set further down.
  static const std::map<std::string, int32_t> kSets = {
      {"C", kMJChinese}, {"O", kMJChinese}, {"P", kMJChinese}, {"W", kMJWestern}, {"J", kMJJapanese}};
  const auto set = kSets.find(args[1]);
  if (set == kSets.end()) {
    out = "the set is one of C, O, P, W and J, not \"" + args[1] + "\"\n";
    return 2;
  }
  std::string bytes;
  if (!gReadToolFile(args[0], bytes)) {
    out = args[0] + ": cannot be read\n";
    return 1;
  }
  const tStringSource source = gParseStringSource(bytes);
  if (!source.fErrors.empty()) {
    out = args[0] + ": " + source.fErrors.front() + "\n";
    return 1;
  }
  // Declared before the game, which keeps a pointer to it, and so destroyed after it.
  tSourceStage stage;
  for (const tStringEntry& entry : source.fEntries) stage.fTexts[entry.fTag] = tString(entry.fText.c_str());

  std::unique_ptr<tGame> game = gMJNewGame(set->second);
  game->fStage = &stage;
  if (set->second == kMJChinese) {
    // The cast relies on gMJNewGame making a tChineseGame for kMJChinese, hence the test above.
    auto& rules = static_cast<tChineseGame&>(*game).fRules;
    rules.MJJewelHands = args[1] == "O";
    rules.MJPairsHands = args[1] == "P";
  }
  game->mCreatePlayersAndWall({tPlayer::kHuman, 2, 2, 2});
  // The wall is reset before gDealHand draws from it.
  game->fWall->mReset();
  tPlayer& player = *game->fPlayers[0];
  std::string error;
  if (!gDealHand(*game, player, args[2], error)) {
    out = "the hand: " + error + "\n";
    return 1;
  }
  tSpecialHands& table = game->fSpecialHands;
  table.mLoad(*game);
  table.mCheckAll(player, wait);

  std::ostringstream report;
  report << table.mGetCount() << " hands loaded\n";
  // The player holds indices into the table, which gives their names and values.
  for (const int32_t index : player.fSpecialHands)
    report << "credited: " << table.mGetName(index).mToUTF8() << " (value " << table.mGetValue(index) << ")\n";
  if (player.fSpecialHands.empty()) report << "no special hand\n";
  if (player.fHand->fSpecialFlags[1] != 0) report << "a winning shape\n";
  for (const tMJWaitEntry& entry : player.fHand->fWaitTable) {
    const tString& name = table.mGetName(entry.fOrder);
    // An entry without a name is a wait for an ordinary winning shape, not for a special hand.
    report << "waits: " << (name.mIsEmpty() ? std::string("a winning shape") : name.mToUTF8())
           << "; beside the sets: " << gKindList(entry.fFirstKinds)
           << "; completed by: " << gKindList(entry.fWinningKinds) << "\n";
  }
  // Said only when waits were asked for; otherwise an empty table means nothing.
  if (wait && player.fHand->fWaitTable.empty()) report << "no wait\n";
  out = report.str();
  return 0;
}
