// The win search against the search it replaced, kept here as the oracle: a search over the
// sorted tiles that asks the hand's own meld search for the candidates of the first tile left
// (pungs, chows, then pairs while there is none) and follows the first of candidates alike. Both
// run over seeded random hands of every shape; their arrangements must agree element by element.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <sstream>

#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

// The oracle's sort: the hand's order, compared tile by tile.
bool gSortsBefore(int32_t mode, const tMJLogicTile* a, const tMJLogicTile* b) {
  // Tiles at the same x, which the test makes on purpose, fall back to mCompare.
  if (mode == tHand::kSortAsArranged) {
    if (a->mGetScreenX() != b->mGetScreenX()) return a->mGetScreenX() < b->mGetScreenX();
    return tMJLogicTile::mCompare(a, b);
  }
  if (mode == tHand::kSortByDisplayKey) {
    if (a->mGetDisplayKey() != b->mGetDisplayKey()) return a->mGetDisplayKey() < b->mGetDisplayKey();
    return a->fSerial < b->fSerial;
  }
  return tMJLogicTile::mCompare(a, b);
}

// While dealing or in one of the two Charleston states named here, seat 0's last tile stays at the
// end unsorted, except in the as-arranged mode. A hand without a game gets state -1 and is sorted
// whole. The check against begin keeps an empty list from stepping its end back.
void gOracleSort(const tHand& hand, std::vector<tMJLogicTile*>& tiles) {
  auto end = tiles.end();
  const int32_t state = hand.fGame != nullptr ? hand.fGame->mGetState() : -1;
  const bool passing = state == tGame::kDealing || state == tGame::kCharleston3 || state == tGame::kSecondCharleston3;
  if (hand.fSortMode != tHand::kSortAsArranged && passing && hand.fOwner != nullptr &&
      hand.fOwner->mGetSeatIndex() == 0 && end != tiles.begin())
    --end;
  const int32_t mode = hand.fSortMode;
  std::sort(tiles.begin(), end,
            [mode](const tMJLogicTile* a, const tMJLogicTile* b) { return gSortsBefore(mode, a, b); });
}

// What makes two tiles interchangeable to the search. Of candidates whose tiles look alike only
// the first is followed, so a field left out here would merge choices that the win test may tell
// apart.
struct tTileLook {
  int32_t fKind;
  int32_t fJokerKind;
  const tPlayer* fOwner;
  const tPlayer* fClaimer;
  bool fRedFive;
  bool fMarked;
  bool operator==(const tTileLook&) const = default;
};

// Depth-first search over a hand's concealed tiles. mFind sets the hand's flags and starts mRun,
// which sorts and numbers the tiles; mSearch takes one meld after another, and mComplete turns a
// full choice into a new hand. Hands put into the output vector belong to the caller. The vector
// must come in empty, since mFind answers by whether it holds anything.
class tOracleSearch {
 public:
  tOracleSearch(tHand& hand, std::vector<tHand*>& out)
      : fHand(hand), fOut(out), fScratch(hand), fDiscard(hand.fGame->fCurrentDiscard) {
    // Tiles with this stamp are marked in mRun and so kept apart from their equals; without a
    // latest tile the stamp is 0.
    const tMJLogicTile* latest = hand.mGetLatestTile();
    fLatestStamp = latest != nullptr ? latest->mGetMoveStamp() : 0;
  }

  // As tHand::mFindWinningArrangements.
  bool mFind() {
    // The flags go to the real hand, not to a copy, so that the test can compare what both
    // searches leave there.
    fHand.fNoYaku = 0;
    if (fHand.fGame->mGetRuleSet() == kMJJapanese) {
      fHand.fFuriten = 0;
      if (fDiscard != nullptr && fHand.mHasDiscardedKind(fDiscard->fKind, true)) fHand.fFuriten = 1;
    }
    if (fHand.fGame->mGetRuleSet() != kMJAmerican) mRun();
    return !fOut.empty();
  }
  size_t mReached() const { return fComplete; }

 private:
  // Four melds and the pair, with the sets already in fSets counted in.
  static constexpr int32_t kMelds = 5;
  // The search keeps its tiles as bits of a uint64_t, one bit for each.
  static constexpr size_t kMaxTiles = 64;

  struct tShape {
    int32_t fKind;
    uint8_t fCount;
    std::array<uint8_t, tMJTileRow::kCapacity> fLooks;
    uint64_t fTaken;
    // Leaves fTaken out: with three tiles alike, the pairs of 0 and 1 and of 0 and 2 both have the
    // looks 0, 0 and count as the same choice.
    bool operator==(const tShape& other) const {
      if (fKind != other.fKind || fCount != other.fCount) return false;
      for (uint8_t i = 0; i < fCount; ++i)
        if (fLooks[i] != other.fLooks[i]) return false;
      return true;
    }
  };

  void mRun() {
    fSorted = fHand.fConcealed;
    gOracleSort(fHand, fSorted);
    if (fSorted.size() > kMaxTiles) return;
    std::vector<tTileLook> looks(fSorted.size());
    fLookIds.assign(fSorted.size(), 0);
    for (size_t i = 0; i < fSorted.size(); ++i) {
      const tMJLogicTile* tile = fSorted[i];
      looks[i] = {tile->fKind,    tile->fJokerKind,   tile->fOwner,
                  tile->fClaimer, tile->mIsRedFive(), tile->mGetMoveStamp() == fLatestStamp || tile == fDiscard};
      fLookIds[i] = static_cast<uint8_t>(i);
      // Each tile gets the index of the first tile with its look, so looks A, B, A become 0, 1, 0.
      // The test fLookIds[j] == j compares only with such first tiles.
      for (size_t j = 0; j < i; ++j)
        if (fLookIds[j] == j && looks[j] == looks[i]) {
          fLookIds[i] = static_cast<uint8_t>(j);
          break;
        }
    }
    bool pair = false;
    for (const tTileSet& set : fHand.fSets) pair = pair || set.fKind == tTileSet::kPair;
    // One bit for each tile, so 14 tiles give 0x3FFF. Shifting a 64-bit value by 64 is undefined
    // in C++, which is why 64 tiles take the other branch.
    const uint64_t all = fSorted.size() == 64 ? ~uint64_t{0} : (uint64_t{1} << fSorted.size()) - 1;
    mSearch(all, static_cast<int32_t>(fHand.fSets.size()), pair);
  }

  tShape mShapeOf(const tTileSet& set) const {
    tShape shape{set.fKind, static_cast<uint8_t>(set.fTiles.size()), {}, 0};
    for (size_t i = 0; i < set.fTiles.size(); ++i) {
      // Finds the tile by address. Candidates must consist of tiles in fSorted, as those built
      // from fScratch do; a stranger would leave the index past the end of fLookIds.
      size_t at = 0;
      while (at < fSorted.size() && fSorted[at] != set.fTiles[i]) ++at;
      shape.fLooks[i] = fLookIds[at];
      shape.fTaken |= uint64_t{1} << at;
    }
    return shape;
  }

  void mSearch(uint64_t remaining, int32_t melds, bool pair) {
    // Tested before running out of tiles, so a hand whose tiles are used up exactly by the fifth
    // meld still counts, while too few melds with nothing left is a dead end.
    if (melds == kMelds) {
      mComplete(remaining);
      return;
    }
    if (melds > kMelds || remaining == 0) return;
    // The whole recursion shares fScratch and refills it at each call, so the candidates and their
    // shapes are gathered in full before going deeper. Going from the lowest bit up keeps the
    // sorted order, which decides the tile t that comes first.
    fScratch.fConcealed.clear();
    for (uint64_t bits = remaining; bits != 0; bits &= bits - 1)
      fScratch.fConcealed.push_back(fSorted[static_cast<size_t>(std::countr_zero(bits))]);
    tMJLogicTile* t = fScratch.fConcealed.front();
    std::vector<tTileSet> candidates;
    // The order of these calls sets the order of the arrangements, which the test compares index
    // by index.
    fScratch.mFindPungs(t, candidates);
    fScratch.mFindChows(t, candidates);
    if (!pair) fScratch.mFindPairs(t, candidates);
    std::vector<tShape> shapes;
    for (const tTileSet& c : candidates) shapes.push_back(mShapeOf(c));
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (std::find(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(i), shapes[i]) !=
          shapes.begin() + static_cast<std::ptrdiff_t>(i))
        continue;
      fChosen.push_back(candidates[i]);
      // Clears the bits of the meld: 11111 without 00111 leaves 11000. The pair flag goes down by
      // value, so the next candidate at this level does not see it.
      mSearch(remaining & ~shapes[i].fTaken, melds + 1, pair || candidates[i].fKind == tTileSet::kPair);
      fChosen.pop_back();
    }
  }

  void mComplete(uint64_t remaining) {
    // Counted before the win test, so refused arrangements are included. The new hand starts as a
    // copy with the sets it already had, keeps only the leftover tiles concealed and gets the
    // chosen melds appended. A refused one is deleted here.
    ++fComplete;
    auto* arrangement = new tHand(fHand);
    arrangement->fConcealed.clear();
    for (uint64_t bits = remaining; bits != 0; bits &= bits - 1)
      arrangement->fConcealed.push_back(fSorted[static_cast<size_t>(std::countr_zero(bits))]);
    for (const tTileSet& meld : fChosen) {
      for (const tMJLogicTile* tile : meld.fTiles) arrangement->fConcealedCounts.mRemove(tile->mGetKind(), 1);
      arrangement->fSets.push_back(meld);
      // A meld that takes in the current discard is exposed, even though its tiles came from the
      // concealed list.
      arrangement->fSets.back().fExposed = meld.mContains(fDiscard) ? 1 : 0;
    }
    if (fHand.mPassesWinTest(*arrangement))
      fOut.push_back(arrangement);
    else
      delete arrangement;
  }

  tHand& fHand;
  std::vector<tHand*>& fOut;
  tHand fScratch;
  const tMJLogicTile* fDiscard;
  int32_t fLatestStamp;
  size_t fComplete = 0;  // arrangements reached, before the rule set's test
  std::vector<tMJLogicTile*> fSorted;
  std::vector<uint8_t> fLookIds;
  std::vector<tTileSet> fChosen;
};

// Writes a kind in the notation gDealTiles reads. Kind 13 has 13 % 9 = 4 and 13 / 9 = 1, so it
// becomes 5b. The honour table covers 27 to 33; beyond that only the joker and the first flower
// may be passed.
std::string gKindName(int32_t kind) {
  static const char* const kHonours[] = {"E", "S", "W", "N", "Wh", "Gr", "Rd"};
  if (kind == kMJJoker) return "J";
  if (kind == kMJFirstFlower) return "f1";
  if (kind >= 27) return kHonours[kind - 27];
  const char name[3] = {static_cast<char>('1' + kind % 9), "kbd"[kind / 9], 0};
  return name;
}

// Fourteen kinds (fewer by three for each exposed meld): melds and a pair, seven pairs, the
// thirteen orphans or plain random kinds; some changed afterwards, some turned into jokers or
// flowers.
std::vector<int32_t> gRandomKinds(int32_t shape, int32_t exposed, bool jokers) {
  std::vector<int32_t> kinds;
  const size_t size = static_cast<size_t>(14 - 3 * exposed);
  switch (shape) {
    case 0: {  // melds and a pair
      // Leaves room for the pair: at size 14 a meld is added at 0, 3, 6 and 9 tiles, and at 12 the
      // loop ends.
      while (kinds.size() + 2 < size) {
        const int32_t k = gRandomModulo(34);
        // A chow may start no higher than zero-based rank 6, which gives ranks 6, 7 and 8 and
        // stays within the suit.
        if (gRandomModulo(2) == 0 && k < 27 && gSuitRank(k) <= 6)
          kinds.insert(kinds.end(), {k, k + 1, k + 2});
        else
          kinds.insert(kinds.end(), {k, k, k});
      }
      const int32_t pair = gRandomModulo(34);
      kinds.insert(kinds.end(), {pair, pair});
      break;
    }
    case 1:  // seven pairs
      while (kinds.size() < size) {
        const int32_t k = gRandomModulo(34);
        kinds.insert(kinds.end(), {k, k});
      }
      // A size of 11 overshoots to 12 and is cut back, which leaves one tile without its partner.
      kinds.resize(size);
      break;
    case 2:  // the thirteen orphans
      kinds = {0, 8, 9, 17, 18, 26, 27, 28, 29, 30, 31, 32, 33};
      kinds.push_back(kinds[static_cast<size_t>(gRandomModulo(13))]);
      kinds.resize(size);
      break;
    default:  // a few neighbouring suits, so arrangements turn up
      while (kinds.size() < size) kinds.push_back(gRandomModulo(4) == 0 ? 27 + gRandomModulo(7) : gRandomModulo(18));
      break;
  }
  // Nothing here limits how often a kind comes up. If the wall cannot supply the tiles, the test
  // skips the round.
  if (gRandomModulo(4) == 0) kinds[static_cast<size_t>(gRandomModulo(static_cast<int32_t>(size)))] = gRandomModulo(34);
  if (jokers)
    for (int32_t n = gRandomModulo(5); n > 0; --n)
      kinds[static_cast<size_t>(gRandomModulo(static_cast<int32_t>(size)))] = kMJJoker;
  if (gRandomModulo(20) == 0) kinds[static_cast<size_t>(gRandomModulo(static_cast<int32_t>(size)))] = kMJFirstFlower;
  return kinds;
}

// Compares tile pointers, not kinds, so both searches must have picked the very same tiles. A
// failed ASSERT on a size leaves only this helper, before an index can run past the shorter list;
// the test itself goes on.
void gExpectSameArrangement(const tHand& expected, const tHand& actual, const std::string& what) {
  EXPECT_EQ(expected.fConcealed, actual.fConcealed) << what;
  EXPECT_EQ(expected.fConcealedCounts, actual.fConcealedCounts) << what;
  ASSERT_EQ(expected.fSets.size(), actual.fSets.size()) << what;
  for (size_t i = 0; i < expected.fSets.size(); ++i) {
    const tTileSet& e = expected.fSets[i];
    const tTileSet& a = actual.fSets[i];
    EXPECT_EQ(e.fKind, a.fKind) << what << " meld " << i;
    EXPECT_EQ(e.fExposed, a.fExposed) << what << " meld " << i;
    EXPECT_EQ(e.fMove, a.fMove) << what << " meld " << i;
    ASSERT_EQ(e.fTiles.size(), a.fTiles.size()) << what << " meld " << i;
    for (size_t j = 0; j < e.fTiles.size(); ++j) EXPECT_EQ(e.fTiles[j], a.fTiles[j]) << what << " meld " << i;
  }
  EXPECT_EQ(gRecordBytes(expected), gRecordBytes(actual)) << what;
}

class tWinSearchEquivalenceTest : public tMJGameTest {};

TEST_F(tWinSearchEquivalenceTest, TheSearchFindsWhatTheTileSearchFound) {
  constexpr uint32_t kSeed = 5406;
  // The rounds draw on this one seed. Adding or removing a gRandomModulo call shifts what comes
  // after it, and with it the outcomes counted at the end.
  gRandomSeed = kSeed;
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  const int32_t kRuleSets[] = {kMJChinese, kMJWestern, kMJJapanese};
  int32_t searched = 0;
  int32_t won = 0;
  int32_t several = 0;
  for (int32_t round = 0; round < 2400; ++round) {
    const int32_t ruleSet = kRuleSets[round % 3];
    mStart(ruleSet);
    if (auto* western = dynamic_cast<tWesternGame*>(fGame.get())) {
      western->fRules.MJSpecialHandsUsage = static_cast<uint32_t>(1 + gRandomModulo(3));
      western->fRules.MJWinRestrictions = static_cast<uint32_t>(1 + gRandomModulo(2));
    }
    if (auto* chinese = dynamic_cast<tChineseGame*>(fGame.get()))
      chinese->fRules.MJMinimumScore = static_cast<uint32_t>(1 + gRandomModulo(4));
    if (auto* japanese = dynamic_cast<tJapaneseGame*>(fGame.get()))
      japanese->fRules.MJRedFives = static_cast<uint8_t>(gRandomModulo(2));
    const int32_t seat = gRandomModulo(4);
    tPlayer& player = mPlayer(seat);
    tHand& hand = *player.fHand;
    player.fFirstTurn = static_cast<uint8_t>(gRandomModulo(2));
    hand.fSortMode = gRandomModulo(3);
    const int32_t exposed = gRandomModulo(4) == 0 ? 1 + gRandomModulo(2) : 0;
    // Dividing by 3 gives the three rule sets the same shape in turn. The values 0 to 5, less 2
    // and held at 0, make 0, 0, 0, 1, 2, 3, so half the rounds are melds and a pair. Round 14
    // gives 4 - 2 = 2, the orphans.
    const std::vector<int32_t> kinds = gRandomKinds(std::max(round / 3 % 6 - 2, 0), exposed, ruleSet == kMJWestern);
    std::ostringstream names;
    for (const int32_t k : kinds) {
      const bool red = k < 27 && gSuitRank(k) == 4 && gRandomModulo(2) == 0;
      names << gKindName(k) << (red ? "* " : " ");
    }
    // The exposed melds first, each a pung or a chow claimed from another player.
    bool dealt = true;
    for (int32_t m = 0; m < exposed && dealt; ++m) {
      const int32_t k = gRandomModulo(27);
      const bool chow = gSuitRank(k) <= 6 && gRandomModulo(2) == 0;
      std::vector<tMJLogicTile*> tiles =
          gDealTiles(*fGame, player,
                     chow ? gKindName(k) + " " + gKindName(k + 1) + " " + gKindName(k + 2)
                          : gKindName(k) + " " + gKindName(k) + " " + gKindName(k));
      tTileSet set(chow ? tTileSet::kChow : tTileSet::kPung, 1);
      // The null check stands before mAddTile, so a tile that could not be dealt is never added,
      // and the round is dropped.
      for (tMJLogicTile* tile : tiles) dealt = dealt && tile != nullptr && set.mAddTile(tile);
      if (!dealt) break;
      tiles[0]->fClaimer = &player;
      tiles[0]->fOwner = &mPlayer((seat + 1) % 4);
      hand.mExposeSet(set);
    }
    std::vector<tMJLogicTile*> tiles = gDealTiles(*fGame, player, names.str());
    for (const tMJLogicTile* tile : tiles) dealt = dealt && tile != nullptr;
    if (!dealt) {
      TearDown();
      continue;
    }
    ++searched;
    // Jokers standing for kinds, tiles of several moves, sprites placed at random, a discard of
    // another player taken in, discards of the player's own, the dealing state.
    std::array<tFakeSprite, 20> sprites;
    for (size_t i = 0; i < hand.fConcealed.size(); ++i) {
      tMJLogicTile* tile = hand.fConcealed[i];
      if (tile->fKind == kMJJoker && gRandomModulo(2) == 0) tile->fJokerKind = gRandomModulo(34);
      tile->fDrawnMove = gRandomModulo(3);
      if (hand.fSortMode == tHand::kSortAsArranged && i < sprites.size() && gRandomModulo(4) != 0) {
        // Only six columns, 40 apart, for up to 14 tiles: equal positions are likely and try the
        // tie rule of gSortsBefore.
        sprites[i].fX = static_cast<int16_t>(gRandomModulo(6) * 40);
        tile->fSprite = &sprites[i];
      }
    }
    if (gRandomModulo(2) == 0) {
      // The tile stays in the concealed list but now belongs to another seat and is the game's
      // discard, as when a win is claimed on it.
      tMJLogicTile* discard = hand.fConcealed[static_cast<size_t>(gRandomModulo(hand.mGetConcealedCount()))];
      discard->fOwner = &mPlayer((seat + 3) % 4);
      discard->fDiscardedMove = ++fGame->fMoveNumber;
      fGame->mSetDiscard(discard);
    }
    if (gRandomModulo(3) == 0) {
      // An earlier discard of the player's own gives the furiten check something to find when its
      // kind matches the current discard.
      const std::vector<tMJLogicTile*> old = gDealTiles(*fGame, player, gKindName(gRandomModulo(34)));
      if (old[0] != nullptr) {
        hand.mRemoveTile(old[0]);
        hand.fDiscards.push_back(old[0]);
      }
    }
    if (gRandomModulo(8) == 0) fGame->fState = tGame::kDealing;
    const std::string what = "round " + std::to_string(round) + ": " + names.str();

    const std::vector<tMJLogicTile*> before = hand.fConcealed;
    std::vector<tHand*> expected;
    size_t reached = 0;
    const bool expectedWins = [&] {
      tOracleSearch oracle(hand, expected);
      const bool wins = oracle.mFind();
      reached = oracle.mReached();
      return wins;
    }();
    // The oracle left its flags on the real hand and player. They are saved before the second
    // search runs, and fMeetsMinimum is cleared so that the oracle's value cannot pass for the
    // other search's result.
    const uint8_t furiten = hand.fFuriten;
    const uint8_t noYaku = hand.fNoYaku;
    const uint8_t meets = player.fMeetsMinimum;
    player.fMeetsMinimum = 0;
    std::vector<tHand*> actual;
    EXPECT_EQ(hand.mFindWinningArrangements(actual), expectedWins) << what;
    EXPECT_EQ(hand.fConcealed, before) << what;
    EXPECT_EQ(hand.fFuriten, furiten) << what;
    EXPECT_EQ(hand.fNoYaku, noYaku) << what;
    EXPECT_EQ(player.fMeetsMinimum, meets) << what;
    EXPECT_EQ(actual.size(), expected.size()) << what;
    // A difference in size is only reported above, so the loop stops at the shorter list.
    for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
      gExpectSameArrangement(*expected[i], *actual[i], what + " arrangement " + std::to_string(i));
    // The count alone reaches the same arrangements, kept or not.
    EXPECT_EQ(hand.mCountArrangements(), reached) << what;
    won += expectedWins;
    several += expected.size() > 1;
    for (tHand* h : expected) delete h;
    for (tHand* h : actual) delete h;
    // The sprites belong to this round's stack array, so they come off the tiles before the game
    // is torn down.
    for (tMJLogicTile* tile : hand.fConcealed) tile->fSprite = nullptr;
    TearDown();
  }
  // The generator reaches every kind of outcome.
  EXPECT_GT(searched, 1500);
  // Guards the test itself: with 1600 hands searched, more than 200 must win, or the comparison
  // would mostly set empty lists against each other.
  EXPECT_GT(won, searched / 8);
  EXPECT_GT(several, 20);
}

}  // namespace
