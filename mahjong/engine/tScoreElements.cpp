// The scoring elements: which conditions of a hand give which element code of each rule set, the
// limit, and how the values of a list combine. The names and values themselves are texts of the
// scoring table (tMJScoringTable).
#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "engine/foundation/tDebug.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tWall.h"

namespace {

// What a joker stands for counts as its kind.
int32_t gKindOf(const tMJLogicTile* tile) { return tile->fKind == kMJJoker ? tile->fJokerKind : tile->fKind; }
// An empty set answers kMJNoKind instead of reading a front tile that is not there. Otherwise the
// first tile speaks for the whole set, which for a chow means the kind it starts at, so a chow's
// tiles must stand in ascending order.
int32_t gFirstKind(const tTileSet& set) { return set.fTiles.empty() ? kMJNoKind : gKindOf(set.fTiles.front()); }
bool gIsPungOrKong(const tTileSet& set) { return set.fKind == tTileSet::kPung || set.fKind == tTileSet::kKong; }
bool gIsTerminalOrHonour(int32_t kind) { return gIsTerminalKind(kind) || gIsHonourKind(kind); }

// A hand without an owner counts as seat 0, which mCheckLimitHands takes for the dealer. The
// result is compared with kind - kMJEast, so seats and winds share one zero-based numbering.
int32_t gWindOf(const tHand& hand) { return hand.fOwner != nullptr ? hand.fOwner->mGetSeatIndex() : 0; }

// A true result also promises that the hand has a latest tile. mCollectYakuOf relies on this when
// it reads the winning tile's state without a null check of its own.
bool gIsSelfDrawn(const tHand& hand) {
  const tMJLogicTile* latest = hand.mGetLatestTile();
  return latest != nullptr && latest->fOwner == hand.fOwner;
}

bool gIsWallExhausted(const tGame& game) { return game.fWall != nullptr && game.fWall->mIsExhausted(); }

bool gHasSpecialHands(const tHand& hand) { return hand.fOwner != nullptr && !hand.fOwner->fSpecialHands.empty(); }

// The player's first matched special hand is the given entry of the game's table (negative: from
// its end, -1 the last).
bool gFirstSpecialIs(const tGame& game, const tHand& hand, int32_t entry) {
  if (!gHasSpecialHands(hand)) return false;
  const int32_t count = game.fSpecialHands.mGetCount();
  // With 12 entries in the table, entry -1 becomes index 11 and entry 0 stays 0. With an empty
  // table -1 stays -1, and the range test below turns it away.
  const int32_t index = entry < 0 ? count + entry : entry;
  return index >= 0 && index < count && hand.fOwner->fSpecialHands.front() == index;
}
// Seven pairs is the last entry of the game's table, so that order must be kept. The answer comes
// from the owner's list of matched hands and turns false as soon as gClearSpecialHands has run, so
// callers must ask before anything clears the list.
bool gIsSevenPairs(const tGame& game, const tHand& hand) { return gFirstSpecialIs(game, hand, -1); }

// This changes the player although the hand is const, so even const collectors such as
// mCollectJapaneseSetFu have a lasting effect. Once the list is empty the hand no longer counts as
// seven pairs in later steps.
void gClearSpecialHands(const tHand& hand) {
  if (hand.fOwner != nullptr) hand.fOwner->fSpecialHands.clear();
}

// The player declared riichi in this hand.
bool gDeclaredRiichi(const tHand& hand) {
  return hand.fOwner != nullptr && hand.fOwner->fJapaneseDiscards == hand.fOwner->fRiichiMark + 1;
}

// 0 simples, 1 terminals, 2 honours, -1 none of them.
int32_t gClassOf(int32_t kind) {
  if (gIsSimpleTile(kind)) return 0;
  if (gIsTerminalKind(kind)) return 1;
  return gIsHonourKind(kind) ? 2 : -1;
}

// Codes 1 to 12: pungs then kongs, by class, exposed before concealed.
int32_t gMeldPointCode(const tTileSet& set) {
  const int32_t tileClass = gClassOf(gFirstKind(set));
  if (!gIsPungOrKong(set) || tileClass < 0) return -1;
  // An exposed pung of simples gives 1 + 0 + 0 = 1, an exposed kong of terminals 7 + 2 + 0 = 9,
  // and a concealed kong of honours 7 + 4 + 1 = 12. Chows, pairs and kinds of no class have
  // already left with -1.
  return (set.fKind == tTileSet::kKong ? 7 : 1) + 2 * tileClass + (set.fExposed ? 0 : 1);
}

bool gHasEdgeOrMiddleWait(const tHand& hand, const tMJLogicTile* winning) {
  return std::any_of(hand.fSets.begin(), hand.fSets.end(),
                     [winning](const tTileSet& set) { return set.mIsEdgeOrMiddleWait(winning); });
}

int64_t gClampValue(int64_t value) {
  // Far beyond any hand, and small enough that four times a doubled value stays in 32 bits.
  constexpr int64_t kMax = 1 << 24;
  return std::clamp<int64_t>(value, -kMax, kMax);
}

// The first tiles of the chows and of the pungs and kongs, sorted (a hand holds at most a few).
class tKindList {
 public:
  void push_back(int32_t kind) {
    // A ninth kind is dropped without notice, which keeps the write inside the fixed array.
    if (fCount >= fKinds.size()) return;
    fKinds[fCount++] = kind;
    // A kind outside 0 to 63 gets no bit, since shifting by such an amount is undefined. It still
    // stands in fKinds, where mHas looks for it with a linear search.
    if (kind >= 0 && kind < 64) fHeld |= uint64_t{1} << kind;
  }
  bool mHas(int32_t kind) const {
    if (kind >= 0 && kind < 64) return (fHeld >> kind & 1) != 0;
    return std::find(begin(), end(), kind) != end();
  }
  const int32_t* begin() const { return fKinds.data(); }
  const int32_t* end() const { return fKinds.data() + fCount; }
  size_t size() const { return fCount; }
  bool empty() const { return fCount == 0; }
  int32_t operator[](size_t i) const { return fKinds[i]; }
  // front and back need a list that is not empty: on an empty one fCount - 1 wraps around to a
  // huge index. The callers here test size() == 4 first.
  int32_t front() const { return fKinds[0]; }
  int32_t back() const { return fKinds[fCount - 1]; }
  // An insertion sort: the list is a handful long, and scoring sorts two for every arrangement.
  void mSort() {
    for (size_t i = 1; i < fCount; ++i)
      for (size_t j = i; j > 0 && fKinds[j] < fKinds[j - 1]; --j) std::swap(fKinds[j], fKinds[j - 1]);
  }

 private:
  std::array<int32_t, 8> fKinds{};
  size_t fCount = 0;
  uint64_t fHeld = 0;  // the kinds below 64 held, as bits: scoring asks for kinds by the dozen
};

struct tMeldKinds {
  // Pairs and other sets go into neither list. The sort puts equal kinds side by side, and the
  // tests for twin and identical chows compare neighbours or the two ends, so they depend on it.
  explicit tMeldKinds(const tHand& hand) {
    for (const tTileSet& set : hand.fSets) {
      if (set.fKind == tTileSet::kChow) fChows.push_back(gFirstKind(set));
      if (gIsPungOrKong(set)) fPungs.push_back(gFirstKind(set));
    }
    fChows.mSort();
    fPungs.mSort();
  }
  static bool mHas(const tKindList& kinds, int32_t kind) { return kinds.mHas(kind); }
  int32_t mChowsOf(int32_t kind) const { return static_cast<int32_t>(std::count(fChows.begin(), fChows.end(), kind)); }
  // Some rank whose kind in each of the three suits is in the list.
  static bool mInThreeSuits(const tKindList& kinds) {
    // The rank counts from 0, so rank 2 asks for the third tile of each suit. Chows start no
    // higher than rank 6; the loop runs to 8 because pungs are tested with the same function.
    for (int32_t rank = 0; rank < 9; ++rank)
      if (mHas(kinds, rank) && mHas(kinds, kMJFirstBamboo + rank) && mHas(kinds, kMJFirstDot + rank)) return true;
    return false;
  }
  // The list is sorted, so when the first and last of four are equal the two between them are
  // equal as well.
  bool mHasFourSameChows() const { return fChows.size() == 4 && fChows.front() == fChows.back(); }
  bool mHasTwinChows() const { return std::adjacent_find(fChows.begin(), fChows.end()) != fChows.end(); }
  // Two pairs of identical chows, the two pairs in different suits.
  bool mHasTwoTwinChowPairs() const {
    // Chows starting at kinds 2, 2, 11, 11 pass. 2, 2, 5, 5 fail because both pairs lie in one
    // suit, and four identical chows fail for the same reason.
    return fChows.size() == 4 && fChows[0] == fChows[1] && fChows[2] == fChows[3] &&
           gSuitOf(fChows[0]) != gSuitOf(fChows[2]);
  }
  bool mHasThreeSameChows() const {
    return std::any_of(fChows.begin(), fChows.end(), [this](int32_t kind) { return mChowsOf(kind) >= 3; });
  }
  // A suit is nine consecutive kinds, and the straight needs chows starting at its ranks 0, 3 and
  // 6. For suit 1 these are kinds 9, 12 and 15.
  bool mHasPureStraight() const {
    for (int32_t suit = 0; suit < 3; ++suit)
      if (mHas(fChows, suit * 9) && mHas(fChows, suit * 9 + 3) && mHas(fChows, suit * 9 + 6)) return true;
    return false;
  }
  bool mHasConsecutivePungs(int32_t length) const {
    for (const int32_t kind : fPungs) {
      // For length 3 the run may start at rank 6 at most: 6 + 3 = 9 passes and covers ranks 6, 7
      // and 8. Rank 7 gives 10 and is skipped, since kind + step would otherwise run on into the
      // next suit.
      if (!gIsSuitKind(kind) || gSuitRank(kind) + length > 9) continue;
      bool all = true;
      for (int32_t step = 1; step < length; ++step) all = all && mHas(fPungs, kind + step);
      if (all) return true;
    }
    return false;
  }

  tKindList fChows;
  tKindList fPungs;
};

// For each pung or kong of dragons, of the round wind, of the holder's own wind (both winds can
// apply): its code.
struct tHonourCodes {
  int32_t fDragon;
  int32_t fRoundWind;
  int32_t fOwnWind;
};
void gAddHonourPungs(const tHand& hand, int32_t roundWind, tHonourCodes codes, std::vector<int32_t>& out) {
  const int32_t wind = gWindOf(hand);
  for (const tTileSet& set : hand.fSets) {
    if (!gIsPungOrKong(set)) continue;
    const int32_t kind = gFirstKind(set);
    if (gIsDragonKind(kind)) out.push_back(codes.fDragon);
    if (gIsWindKind(kind) && kind - kMJEast == roundWind) out.push_back(codes.fRoundWind);
    if (gIsWindKind(kind) && kind - kMJEast == wind) out.push_back(codes.fOwnWind);
  }
}

bool gHasLittleThreeDragons(const tHand& hand) {
  if (hand.fSets.empty()) return false;
  // Only the last set is looked at for the pair, so a hand has to keep its pair at the end of
  // fSets. gReadPairsAsChows appends the pair after the chows for this reason too.
  const tTileSet& last = hand.fSets.back();
  const int32_t pair = gFirstKind(last);
  if (last.fKind != tTileSet::kPair || !gIsDragonKind(pair)) return false;
  int32_t others = 0;
  for (int32_t dragon = kMJWhite; dragon <= kMJRed; ++dragon)
    if (dragon != pair && std::any_of(hand.fSets.begin(), hand.fSets.end(), [dragon](const tTileSet& set) {
          return gIsPungOrKong(set) && gFirstKind(set) == dragon;
        }))
      ++others;
  return others == 2;
}

// A chow holds a terminal when its first or third tile is not simple; other melds by their first.
bool gHoldsTerminalOrHonour(const tTileSet& set) {
  if (set.fKind == tTileSet::kChow && set.fTiles.size() == 3)
    return !gIsSimpleTile(gKindOf(set.fTiles[0])) || !gIsSimpleTile(gKindOf(set.fTiles[2]));
  return gIsTerminalOrHonour(gFirstKind(set));
}

// The concealed tiles taken as four chows, each begun at the first tile left; false when they do
// not all form.
bool gTakeChows(tHand& read) {
  // The concealed tiles must be sorted. The first one left is then the lowest, and no chow can
  // hold it except one that starts with it, so no other choice has to be tried. From 1 1 2 2 3 3
  // this takes 1 2 3 twice. On failure the hand is left partly used up, and the caller throws it
  // away.
  for (int32_t chow = 0; chow < 4; ++chow) {
    if (read.fConcealed.empty()) return false;
    tMJLogicTile* first = read.fConcealed.front();
    const int32_t kind = first->fKind;
    // Ranks count from 0, so rank 6 starts the chow 7 8 9. A higher rank, or an honour as the
    // lowest tile left, cannot begin a chow and ends this reading.
    if (!gIsSuitKind(kind) || gSuitRank(kind) > 6) return false;
    tTileSet set(tTileSet::kChow, 0);
    set.mAddTile(first);
    for (const int32_t next : {kind + 1, kind + 2}) {
      const auto at = std::find_if(read.fConcealed.begin() + 1, read.fConcealed.end(),
                                   [next](const tMJLogicTile* tile) { return tile->fKind == next; });
      if (at == read.fConcealed.end()) return false;
      set.mAddTile(*at);
    }
    for (tMJLogicTile* tile : set.fTiles) read.mRemoveTile(tile);
    read.fSets.push_back(set);
  }
  return read.fConcealed.empty();
}

// Seven pairs read as four chows and a pair: for each pair, the twelve other tiles as chows. The
// readings that form, the pair last; none when the hand does not read so.
std::vector<tHand> gReadPairsAsChows(const tHand& hand) {
  // The work is done on a sorted copy, which leaves the caller's hand as it was and puts equal
  // kinds next to each other for the pair search below. A hand with melds already laid out has
  // fewer than 14 concealed tiles and gives no reading.
  tHand sorted(hand);
  sorted.mSortPlain();
  std::vector<tHand> readings;
  const std::vector<tMJLogicTile*>& tiles = sorted.fConcealed;
  if (tiles.size() != 14) return readings;
  for (size_t i = 0; i + 1 < tiles.size(); ++i) {
    // The second half tries a kind only at its first tile. With four equal tiles at positions 0 to
    // 3, position 0 is taken as the pair and 1 and 2 are passed over, so the same reading is not
    // listed twice.
    if (tiles[i]->fKind != tiles[i + 1]->fKind || (i > 0 && tiles[i - 1]->fKind == tiles[i]->fKind)) continue;
    tTileSet pair(tTileSet::kPair, 0);
    pair.mAddTile(tiles[i]);
    pair.mAddTile(tiles[i + 1]);
    // Each pair starts from a new copy of the sorted hand, because gTakeChows uses up tiles even
    // when it fails.
    tHand read(sorted);
    for (tMJLogicTile* tile : pair.fTiles) read.mRemoveTile(tile);
    if (!gTakeChows(read)) continue;
    read.fConcealedCounts.mClear();
    read.fSets.push_back(pair);
    readings.push_back(read);
  }
  return readings;
}

}  // namespace

// The limit.

int32_t tScore::mGetLimit() const {
  tGame& game = mGame();
  if (game.mGetRuleSet() == kMJChinese) {
    // The MJLimit option is the index: 0 gives 16000, 1 gives 300 and 4 gives 2000. Option 4 is
    // also the one mIsLimited reports as having no limit, so callers have to ask that function
    // before they cap a value with this number.
    static constexpr std::array<int32_t, 5> kLimits = {16000, 300, 500, 1000, 2000};
    // An option beyond the table reads as its last entry; the option itself stays as stored.
    const uint32_t option = static_cast<const tChineseGame&>(game).fRules.MJLimit;
    return kLimits[std::min<size_t>(option, kLimits.size() - 1)];
  }
  return game.mGetScoringTable().mLimit(tMJScoringTable::mLetter(game.mGetRuleSet()));
}

bool tScore::mIsLimited() const {
  tGame& game = mGame();
  return game.mGetRuleSet() != kMJChinese || static_cast<const tChineseGame&>(game).fRules.MJLimit != 4;
}

// Chinese and Western points.

void tScore::mCollectSetPoints(const tHand& hand, std::vector<int32_t>& points) const {
  const bool western = mGame().mGetRuleSet() == kMJWestern;
  for (const tTileSet& set : hand.fSets) {
    // A positive code means a pung or kong. Chows get -1, are not pairs either, and so add
    // nothing. Of the pairs, dragons count under both rule sets, while terminals and winds count
    // under Western rules only.
    if (const int32_t code = gMeldPointCode(set); code > 0) {
      points.push_back(code);
      continue;
    }
    if (set.fKind != tTileSet::kPair) continue;
    const int32_t kind = gFirstKind(set);
    if (western && gIsTerminalKind(kind)) {
      points.push_back(15);
    } else if (gIsDragonKind(kind)) {
      points.push_back(16);
    } else if (western && gIsWindKind(kind)) {
      points.push_back(17);
    }
  }
  // Bonus tiles score singly; a full set of four scores nothing here.
  for (const auto& [count, code] : {std::pair{hand.mGetFlowerCount(), 13}, std::pair{hand.mGetSeasonCount(), 14}})
    if (count >= 1 && count <= 3) points.insert(points.end(), static_cast<size_t>(count), code);
}

// Elements are added to what the list already holds. The limit hands are settled first, because
// finding one throws the ordinary elements away and ends the method before the small winner's
// elements are reached.
void tScore::mCollectWinnerPoints(const tHand& hand, std::vector<int32_t>& points) const {
  tGame& game = mGame();
  const int32_t ruleSet = game.mGetRuleSet();
  const bool western = ruleSet == kMJWestern;
  const bool chinese = ruleSet == kMJChinese;
  const tMJLogicTile* winning = hand.mGetLatestTile();

  // Limit elements. An element of a limit hand clears the ordinary ones; limit elements already
  // found stay, so that two of them add up.
  bool limited = false;
  const auto keepOnly = [&points, &limited](int32_t code) {
    // Only code 28, the four kongs, survives. A list of {1, 5, 28} followed by code 42 becomes
    // {28, 42}, while {1, 5} becomes just {42}.
    points.erase(std::remove_if(points.begin(), points.end(), [](int32_t held) { return held != 28; }), points.end());
    points.push_back(code);
    limited = true;
  };
  // A matched special hand empties the list and adds no code for itself. Western rules stop there;
  // the others go on, since four kongs or one of the limit hands below may still add an element.
  if (gHasSpecialHands(hand)) {
    points.clear();
    limited = true;
    if (western) return;
  }
  if (hand.mGetKongCount() == 4) {
    points.clear();
    points.push_back(28);
    limited = true;
    if (western) return;
  }
  // The first condition that holds decides and the rest are not asked, so a hand that meets both
  // 36 and 42 gets 36 alone. Western rules know only the first test. The same conditions are
  // listed again in mHasLimitHand, and the two must be changed together.
  const auto firstLimitHand = [&]() -> int32_t {
    if (hand.mIsDealerFirstDrawWin()) return 36;
    if (western) return -1;
    if (hand.mIsWinOnDealerFirstDiscard()) return 37;
    if (hand.mHasTwoKongsThisMove()) return 38;
    if (hand.mIsDealerThirteenthWin()) return 45;
    if (hand.mIsWinOnFiveDotsReplacement()) return 39;
    if (hand.mIsWinOnLastOneDot()) return 40;
    if (hand.mIsTwoBamboosRobbedKong()) return 41;
    if (hand.mIsFourConcealedPungs()) return 42;
    if (hand.mIsTerminalsAndHonoursOnly()) return 43;
    if (hand.mIsSelfDrawnOneSuit()) return 44;
    return -1;
  };
  if (const int32_t code = firstLimitHand(); code >= 0) keepOnly(code);
  if (limited) return;

  if (ruleSet != kMJJapanese && game.fDiscardCount < 2) points.push_back(20);
  if (!western) {
    if (winning != nullptr && winning->fClaimer == nullptr) points.push_back(21);
    if (!hand.fSets.empty() && hand.fSets.back().fKind == tTileSet::kPair && hand.fSets.back().mContains(winning))
      points.push_back(22);
    for (const tTileSet& set : hand.fSets)
      if (set.mIsEdgeOrMiddleWait(winning)) points.push_back(23);
  }
  // Code 24 is for a hand that has earned nothing so far, including what the caller put into the
  // list beforehand. The test must therefore come before code 0 is added below, or the list could
  // not be empty.
  if (chinese && points.empty()) points.push_back(24);
  if (western && static_cast<const tWesternGame&>(game).fRules.MJKittyOn != 0 && !hand.mHasChow()) points.push_back(29);
  points.push_back(0);
}

int32_t tScore::mSumPoints(const std::vector<int32_t>& points) {
  tGame& game = mGame();
  const int32_t ruleSet = game.mGetRuleSet();
  const char letter = tMJScoringTable::mLetter(ruleSet);
  tMJScoringTable& table = game.mGetScoringTable();
  int64_t total = 0;
  for (const int32_t code : points) {
    if (code == 29) {
      // The amount is read before the game's kitty is cleared, and the flag keeps a second pass
      // over the list from taking it again. A record used only for rating skips this, so comparing
      // arrangements leaves the game's kitty alone.
      if (!fKittyCaptured && !fRatingOnly) {
        fKittyWon += game.mGetKitty();
        game.mClearKitty();
        fKittyCaptured = 1;
      }
    } else if ((code == 28 || code == 36) && ruleSet != kMJChinese) {
      // The limit replaces the sum so far instead of adding to it, and codes later in the list are
      // added on top. With a limit of 500, a sum of 40 becomes 500. Chinese rules take the table
      // value of these codes, so there two limit elements add up.
      total = mGetLimit();
    } else if (code == 27) {
      total = -static_cast<int64_t>(mGetLimit());
    } else {
      total = gClampValue(total + table.mPointValue(letter, code));
    }
  }
  return static_cast<int32_t>(total);
}

// Doubles.

void tScore::mCollectDoubles(const tHand& hand, std::vector<int32_t>& doubles) const {
  tGame& game = mGame();
  const int32_t ruleSet = game.mGetRuleSet();
  const bool western = ruleSet == kMJWestern;
  const bool chinese = ruleSet == kMJChinese;
  const int32_t wind = gWindOf(hand);
  // Chinese rules leave code 7 out here, because mCollectChineseWinnerDoubles gives it to the
  // winner. If both did so, a Chinese winner would get it twice.
  if (hand.mIsPureOneSuit()) {
    doubles.push_back(8);
  } else if (!chinese && hand.mIsOneSuitWithHonours()) {
    doubles.push_back(7);
  }
  if (western && hand.mIsTerminalsAndHonoursOnly() && game.mAllowsPairsHands()) doubles.push_back(9);
  gAddHonourPungs(hand, game.fRoundWind, {0, 2, 1}, doubles);
  if (ruleSet != kMJJapanese) {
    for (const auto& [tiles, first, own, round] :
         {std::tuple{&hand.fFlowers, kMJFirstFlower, 3, 17}, std::tuple{&hand.fSeasons, kMJFirstSeason, 4, 18}}) {
      // Flowers and seasons are numbered like the seats, so the player at seat 2 owns the tile
      // with kind first + 2. Under Western rules a tile that matches both the seat and the round
      // wind gives two doubles.
      for (const tMJLogicTile* tile : *tiles) {
        if (tile->fKind - first == wind) doubles.push_back(own);
        if (western && tile->fKind - first == game.fRoundWind) doubles.push_back(round);
      }
    }
  }
  if (chinese && hand.mIsLittleFourWinds()) doubles.push_back(75);
  if (chinese && hand.mIsLittleThreeDragons()) doubles.push_back(76);
  if (western && static_cast<const tWesternGame&>(game).fRules.MJDoubleDice != 0 && game.fDice[0] == game.fDice[1])
    doubles.push_back(74);
}

void tScore::mCollectChineseWinnerDoubles(const tHand& hand, std::vector<int32_t>& doubles) const {
  if (mGame().mGetRuleSet() != kMJChinese) return;
  if (hand.mIsOneSuitWithHonours()) doubles.push_back(7);
  if (!hand.mHasChow()) doubles.push_back(10);
}

// This answers the same question as the limit part of mCollectWinnerPoints without building a
// list. Under rule sets other than Chinese and Western only special hands and four kongs count
// here.
bool tScore::mHasLimitHand(const tHand& hand) const {
  const int32_t ruleSet = mGame().mGetRuleSet();
  if (gHasSpecialHands(hand) || hand.mGetKongCount() == 4) return true;
  if (ruleSet == kMJWestern) return hand.mIsDealerFirstDrawWin();
  if (ruleSet != kMJChinese) return false;
  return hand.mIsDealerFirstDrawWin() || hand.mIsWinOnDealerFirstDiscard() || hand.mHasTwoKongsThisMove() ||
         hand.mIsDealerThirteenthWin() || hand.mIsWinOnFiveDotsReplacement() || hand.mIsWinOnLastOneDot() ||
         hand.mIsTwoBamboosRobbedKong() || hand.mIsFourConcealedPungs() || hand.mIsTerminalsAndHonoursOnly() ||
         hand.mIsSelfDrawnOneSuit();
}

void tScore::mCollectWinnerDoubles(const tHand& hand, std::vector<int32_t>& doubles) const {
  tGame& game = mGame();
  const bool western = game.mGetRuleSet() == kMJWestern;
  // A special hand loses all its doubles, including those the caller had already collected, since
  // they would multiply a value that stands on its own. Other limit hands lose them only where
  // pairs hands are allowed.
  if (gHasSpecialHands(hand) || (game.mAllowsPairsHands() && mHasLimitHand(hand))) {
    doubles.clear();
    return;
  }
  const bool selfDrawn = gIsSelfDrawn(hand);
  if (hand.mIsAllSelfDrawn()) {
    doubles.push_back(14);
  } else if (western && hand.mIsConcealed()) {
    doubles.push_back(15);
  }
  if (!western && gIsWallExhausted(mGame()) && selfDrawn) doubles.push_back(12);
  const tMJLogicTile* winning = hand.mGetLatestTile();
  if (winning != nullptr && winning->fState == tMJLogicTile::kReplacement && selfDrawn) doubles.push_back(11);
  if (game.mGetFlag745()) doubles.push_back(13);
}

void tScore::mCollectAmericanDoubles(const tHand& hand, std::vector<int32_t>& doubles) const {
  if (gIsSelfDrawn(hand)) doubles.push_back(0);
  if (hand.mHasNoJokers() && hand.mGetCardHand().mAllMeldsJokerFree()) doubles.push_back(1);
}

int32_t tScore::mApplyDoubles(int32_t s, const std::vector<int32_t>& doubles) const {
  tGame& game = mGame();
  const char letter = tMJScoringTable::mDoublesLetter(game.mGetRuleSet());
  tMJScoringTable& table = game.mGetScoringTable();
  int64_t value = s;
  // Clamping after each factor keeps a long list from overflowing the running product. Two factors
  // of 2 take 30 to 60 and then to 120; a value past 16777216 stops there. An empty list returns s
  // unchanged.
  for (const int32_t code : doubles) value = gClampValue(value * table.mDoubleFactor(letter, code));
  return static_cast<int32_t>(value);
}

// Japanese elements.

bool tScore::mIsPinfu(const tHand& hand) const {
  // Pinfu needs four chows in a concealed hand, a pair that earns no fu of its own, and a winning
  // tile that filled no edge or middle wait. The pair test matches the pairs that
  // mCollectJapaneseSetFu pays for, so the two belong together.
  if (hand.mCountChows() != 4 || !hand.mIsConcealed()) return false;
  const auto pair = std::find_if(hand.fSets.begin(), hand.fSets.end(),
                                 [](const tTileSet& set) { return set.fKind == tTileSet::kPair; });
  if (pair == hand.fSets.end()) return false;
  const int32_t kind = gFirstKind(*pair);
  if (gIsDragonKind(kind)) return false;
  if (gIsWindKind(kind) && (kind - kMJEast == mGame().fRoundWind || kind - kMJEast == gWindOf(hand))) return false;
  return !gHasEdgeOrMiddleWait(hand, hand.mGetLatestTile());
}

bool tScore::mHasFourSameChows(const tHand& hand) const {
  // A hand whose melds are not laid out as sets has no chows to compare, so the planner is asked
  // about its owner instead. Without an owner the answer is no.
  if (hand.fSets.empty()) return hand.fOwner != nullptr && mGame().fAI->mPlannerHasFourSameChows(hand.fOwner);
  return tMeldKinds(hand).mHasFourSameChows();
}

void tScore::mCollectJapaneseWinFu(const tHand& hand, std::vector<int32_t>& points) const {
  const bool selfDrawn = gIsSelfDrawn(hand);
  const bool sevenPairs = gIsSevenPairs(mGame(), hand);
  if (hand.mIsConcealed()) {
    // One code is chosen for the way of winning, and seven pairs goes before self-draw. An open
    // hand gets 30. The self-draw code 34 comes on top, except for seven pairs and pinfu.
    points.push_back(sevenPairs ? 33 : selfDrawn ? 31 : 32);
  } else {
    points.push_back(30);
  }
  if (selfDrawn && !sevenPairs && !mIsPinfu(hand)) points.push_back(34);
}

void tScore::mCollectJapaneseSetFu(const tHand& hand, std::vector<int32_t>& points) const {
  if (mIsPinfu(hand)) return;
  if (gIsSevenPairs(mGame(), hand)) {
    // Seven pairs earns no fu from its sets, and its entry is cleared here. mCollectJapaneseWinFu
    // has to run before this method, because it would no longer recognise the hand afterwards.
    gClearSpecialHands(hand);
    return;
  }
  const tMJLogicTile* winning = hand.mGetLatestTile();
  const int32_t round = mGame().fRoundWind;
  const int32_t wind = gWindOf(hand);
  for (const tTileSet& set : hand.fSets) {
    if (const int32_t code = gMeldPointCode(set); code > 0) {
      points.push_back(code);
    } else if (set.fKind == tTileSet::kPair) {
      const int32_t kind = gFirstKind(set);
      if (gIsDragonKind(kind)) points.push_back(16);
      // A pair of the round wind that is also the holder's own wind gives both 18 and 19. It can
      // add 23 as well when the winning tile completed it.
      if (gIsWindKind(kind) && kind - kMJEast == round) points.push_back(18);
      if (gIsWindKind(kind) && kind - kMJEast == wind) points.push_back(19);
      if (set.mContains(winning)) points.push_back(23);
    } else if (set.mIsEdgeOrMiddleWait(winning)) {
      points.push_back(23);
    }
  }
}

void tScore::mCollectYaku(const tHand& hand, std::vector<int32_t>& doubles, bool flag) {
  if (!gIsSevenPairs(mGame(), hand)) return mCollectYakuOf(hand, doubles, flag);
  const std::vector<tHand> readings = gReadPairsAsChows(hand);
  if (readings.empty()) return mCollectYakuOf(hand, doubles, flag);
  // Each reading is tried on the side, what it changes put back; the most han is kept, then the
  // most fu, then the first.
  tPlayer* owner = hand.fOwner;
  const int32_t number = owner != nullptr ? mGame().mGetPlayerNumber(owner) : -1;
  tMJScoringTable& table = mGame().mGetScoringTable();
  size_t best = 0;
  std::pair<int32_t, int64_t> bestValue{INT32_MIN, 0};
  // A single reading needs no comparison, so the loop is skipped and best stays 0.
  for (size_t i = 0; i < readings.size() && readings.size() > 1; ++i) {
    // mCollectYakuOf can clear the owner's special hands and appends fu to fPointItems. Both are
    // saved before each trial and put back after it; otherwise a later reading would start without
    // its seven pairs entry and with the fu of earlier ones.
    const std::vector<int32_t> specials = owner != nullptr ? owner->fSpecialHands : std::vector<int32_t>{};
    std::vector<int32_t> points;
    if (number >= 0) points = fPointItems[static_cast<size_t>(number)];
    std::vector<int32_t> trial = doubles;
    mCollectYakuOf(readings[i], trial, flag);
    int64_t fu = 0;
    if (number >= 0)
      for (const int32_t code : fPointItems[static_cast<size_t>(number)]) fu += table.mPointValue('J', code);
    if (owner != nullptr) owner->fSpecialHands = specials;
    if (number >= 0) fPointItems[static_cast<size_t>(number)] = points;
    const std::pair<int32_t, int64_t> value{mSumJapaneseDoubles(trial), fu};
    // Pairs compare by han first and by fu only when the han are equal: {3, 30} beats {2, 40} and
    // loses to {3, 32}. The strict comparison lets the earlier reading win a tie.
    if (value > bestValue) {
      bestValue = value;
      best = i;
    }
  }
  // The chosen reading is run once more on the real list. This time its fu and any clearing of the
  // special hands remain.
  mCollectYakuOf(readings[best], doubles, flag);
}

void tScore::mCollectYakuOf(const tHand& hand, std::vector<int32_t>& doubles, bool flag) {
  tGame& game = mGame();
  const bool concealed = hand.mIsConcealed();
  const tMeldKinds melds(hand);

  // The order runs from the narrow case to the wide one. Four identical chows and two pairs of
  // twin chows both contain twin chows, so the test for code 21 must come last. The branches that
  // count the hand as chows clear the special hands, which keeps it from counting as seven pairs
  // too.
  if (hand.fSets.empty() ? mHasFourSameChows(hand) : melds.mHasFourSameChows()) {
    doubles.push_back(51);
    gClearSpecialHands(hand);
  } else if (concealed && melds.mHasTwoTwinChowPairs()) {
    doubles.push_back(47);
    gClearSpecialHands(hand);
  } else if (gIsSevenPairs(mGame(), hand)) {
    doubles.push_back(43);
  } else if (concealed && melds.mHasTwinChows()) {
    doubles.push_back(21);
    gClearSpecialHands(hand);
  }
  // This is asked again because the branches above may have cleared the entry.
  const bool sevenPairs = gIsSevenPairs(mGame(), hand);

  // A hand of discarded terminals and honours counts alone; its payment still needs the fu.
  if (!hand.mHasTerminalDiscards()) {
    if (mIsPinfu(hand)) doubles.push_back(19);
    if (hand.mIsAllSelfDrawn() && !flag) doubles.push_back(30);
    // An open hand without terminals and honours counts only when the game's option allows it.
    // Elsewhere in this method an open hand often gets a code of its own, as with 33 concealed and
    // 22 open.
    if (!hand.mHasTerminal(true) && !hand.mHasHonour(true) && (concealed || game.mUsesKuitan())) doubles.push_back(20);
    if (tMeldKinds::mInThreeSuits(melds.fChows)) doubles.push_back(concealed ? 33 : 22);

    if (!hand.fSets.empty() && !sevenPairs) {
      // A hand that passes either of the first two tests would pass the third as well, so the
      // widest one stands last. The first wants a terminal in every set and no honours, the second
      // has no chows, and the third allows chows and honours together.
      const auto every = [&hand](auto test) { return std::all_of(hand.fSets.begin(), hand.fSets.end(), test); };
      if (every([](const tTileSet& set) { return gHoldsTerminalOrHonour(set) && !gIsHonourKind(gFirstKind(set)); })) {
        doubles.push_back(concealed ? 49 : 45);
      } else if (every([](const tTileSet& set) {
                   return set.fKind != tTileSet::kChow && set.fKind != tTileSet::kQuint &&
                          gIsTerminalOrHonour(gFirstKind(set));
                 })) {
        doubles.push_back(41);
      } else if (every(gHoldsTerminalOrHonour)) {
        doubles.push_back(concealed ? 34 : 23);
      }
    }

    gAddHonourPungs(hand, game.fRoundWind, {24, 25, 26}, doubles);
    if (melds.mHasPureStraight()) doubles.push_back(concealed ? 32 : 27);
    if (gIsWallExhausted(mGame()) && game.fStateAfterClaims != tGame::kHandOver) doubles.push_back(28);
    const tMJLogicTile* winning = hand.mGetLatestTile();
    if (gIsSelfDrawn(hand) && winning->fState == tMJLogicTile::kReplacement) doubles.push_back(31);
    // The two riichi codes exclude each other: a player marked with fFirstTurnDiscard gets 35, and
    // 29 is not added to it.
    if (hand.fOwner != nullptr && hand.fOwner->fFirstTurnDiscard) {
      doubles.push_back(35);
    } else if (gDeclaredRiichi(hand)) {
      doubles.push_back(29);
    }
    const auto concealedPungs = std::count_if(hand.fSets.begin(), hand.fSets.end(),
                                              [](const tTileSet& set) { return gIsPungOrKong(set) && !set.fExposed; });
    if (concealedPungs > 2) doubles.push_back(36);
    // With three or more kongs the hand gets code 40 below instead of this one.
    if (melds.fPungs.size() == 4 && hand.mGetKongCount() < 3) doubles.push_back(37);
    if (gHasLittleThreeDragons(hand)) doubles.push_back(38);
    if (tMeldKinds::mInThreeSuits(melds.fPungs)) doubles.push_back(39);
    if (melds.mHasThreeSameChows()) doubles.push_back(46);
    if (melds.mHasConsecutivePungs(3)) doubles.push_back(42);
    if (hand.mGetKongCount() > 2) doubles.push_back(40);
    if (hand.mIsPureOneSuit()) {
      doubles.push_back(concealed ? 52 : 50);
    } else if (hand.mIsOneSuitWithHonours()) {
      doubles.push_back(concealed ? 48 : 44);
    }
  } else {
    doubles.push_back(53);
  }

  // Fu are collected only when the record names a winner; a fresh record holds kNone, which is 5,
  // and skips this. The codes are appended to what the player's list already holds. The fu for
  // winning must come before the fu for sets, which clears a seven pairs entry.
  if (fWinnersIndex < kNobody && hand.fOwner != nullptr) {
    const int32_t player = game.mGetPlayerNumber(hand.fOwner);
    if (player >= 0) {
      std::vector<int32_t>& points = fPointItems[static_cast<size_t>(player)];
      mCollectJapaneseWinFu(hand, points);
      mCollectJapaneseSetFu(hand, points);
    }
  }
}

void tScore::mCollectDora(const tHand& hand, std::vector<int32_t>& doubles) {
  tGame& game = mGame();
  tPlayer* player = hand.fOwner;
  if (player != nullptr && player->fIppatsu) doubles.push_back(54);
  const bool riichi = gDeclaredRiichi(hand);
  // The flag belongs to the record, so when two players in riichi win the same hand the count is
  // made only for the first.
  if (riichi && !fUraRevealed && game.fWall != nullptr) {
    game.fWall->mCountUraDora();
    fUraRevealed = true;
  }
  const bool redFives = game.mUsesRedFives();
  const auto count = [&](const tMJLogicTile* tile) {
    if (redFives && tile->mIsRedFive()) doubles.push_back(73);
    // The hidden indicators count only for a player in riichi (the other winner of a double win
    // sees them revealed too).
    const int32_t units =
        tile->fDoraCount + tile->fKanDoraCount + (riichi ? tile->fUraDoraCount + tile->fKanUraDoraCount : 0);
    // Each unit becomes an element of its own: a tile with one dora and one kan dora adds two
    // codes 55, and a red five adds its 73 besides. The lower bound of 0 keeps a negative sum from
    // turning into a huge count.
    doubles.insert(doubles.end(), static_cast<size_t>(std::max(units, 0)), 55);
  };
  for (const tMJLogicTile* tile : hand.fConcealed) count(tile);
  for (const tTileSet& set : hand.fSets)
    for (const tMJLogicTile* tile : set.fTiles) count(tile);
}

bool tScore::mCheckLimitHands(const tHand& hand, std::vector<int32_t>& doubles) {
  tGame& game = mGame();
  tPlayer* player = hand.fOwner;
  if (player == nullptr) return false;
  std::vector<int32_t>& specials = player->fSpecialHands;
  const tMJLogicTile* winning = hand.mGetLatestTile();
  int32_t n = 0;
  // Without a latest tile n stays 0, so neither the tests for exactly 2 nor the one for 3 and more
  // can pass.
  if (winning != nullptr) hand.mHasTile(winning->fKind, n);
  bool found = false;

  // The form with n at 2 has a code of its own. The list is cleared so that the loop at the end
  // does not add the table's code for the same hand.
  if (gFirstSpecialIs(mGame(), hand, 0) && n == 2) {
    doubles.push_back(68);
    specials.clear();
    found = true;
  } else if (!gFirstSpecialIs(mGame(), hand, 0) && player->fDisconnected) {
    doubles.push_back(66);
    return true;
  }
  // The third table entry works in the same way, except that when n is not 2 the list is kept and
  // the loop below adds the code.
  if (gFirstSpecialIs(mGame(), hand, 2)) {
    if (n == 2) {
      doubles.push_back(69);
      specials.clear();
    }
    found = true;
  }
  const auto add = [&doubles, &found](int32_t code) {
    doubles.push_back(code);
    found = true;
  };
  if (hand.mGetKongCount() == 4) add(59);
  if (winning != nullptr && !hand.mHasSimple(true) && !hand.mHasHonour(true)) add(61);

  const tMeldKinds melds(hand);
  bool fourConcealedPungs = false;
  const bool anyPung = hand.mCountPungs() > 0;
  // A pair completed by a discard is marked exposed; only the pungs and kongs count here.
  const bool anyExposed = std::any_of(hand.fSets.begin(), hand.fSets.end(),
                                      [](const tTileSet& set) { return gIsPungOrKong(set) && set.fExposed != 0; });
  if (melds.fChows.empty() && melds.fPungs.size() == 4 && anyPung && !anyExposed) {
    const bool singleWait = std::any_of(hand.fSets.begin(), hand.fSets.end(), [winning](const tTileSet& set) {
      return set.fKind == tTileSet::kPair && set.mContains(winning);
    });
    // When the winning tile completed the pair, all four pungs were already concealed before the
    // win, and the hand gets 70 instead of 62. The flag set next tells the loop below that this
    // hand has been counted.
    add(singleWait ? 70 : 62);
    fourConcealedPungs = true;
  }
  // All the pungs must form one run. For four of them the lowest rank is at most 5, since 5 + 4 =
  // 9, which covers ranks 5 to 8.
  if (melds.fPungs.size() >= 4 && melds.mHasConsecutivePungs(static_cast<int32_t>(melds.fPungs.size()))) add(63);

  const bool selfDrawn = gIsSelfDrawn(hand);
  const bool dealer = player->mGetSeatIndex() == 0;
  if (selfDrawn) {
    if (player->fDrawCount == 14) add(dealer ? 67 : 64);
  } else if (!dealer && game.fDiscardCount < 4) {
    add(65);
  }

  if (specials.empty()) return found;
  // The table's entries are recognised by name, so its names must be the same texts that the stage
  // returns for these tags.
  const tString bigWinds = game.fStage->mGetText("tBig4Winds");
  const tString bigDragons = game.fStage->mGetText("tBig3Dragons");
  const tString fourConcealed = game.fStage->mGetText("tFourConPongs");
  const int32_t last = game.fSpecialHands.mGetCount() - 1;
  for (size_t i = 0; i < specials.size();) {
    const int32_t index = specials[i];
    // Seven pairs is not a limit hand. When a limit element has been found the list is cleared so
    // that the pairs do not count beside it; otherwise the entry stays for mCollectYaku. Entries
    // after it are not looked at.
    if (index == last) {
      if (found) specials.clear();
      break;
    }
    const int32_t code = 70 + static_cast<int32_t>(game.fSpecialHands.mGetValue(index));
    const tString& name = game.fSpecialHands.mGetName(index);
    if (name == bigWinds || name == bigDragons) {
      const tMJLogicTile* honour = hand.mGetLatestHonour();
      if (honour->fOwner != nullptr && honour->fOwner != player &&
          static_cast<const tJapaneseGame&>(game).fRules.MJPaoSoku) {
        // The player who owned the latest honour tile becomes responsible for the payment,
        // provided that the option is on and the tile came from someone other than the winner. In
        // other cases fPaoIndex keeps its value.
        const int32_t responsible = game.mGetPlayerNumber(honour->fOwner);
        if (responsible >= 0) fPaoIndex = static_cast<uint32_t>(responsible);
      }
      add(code);
    } else if (name == fourConcealed) {
      // The entry is dropped when the test above has already given 62 or 70, or when a discard
      // completed one of the pungs, so that it was not concealed. Erasing moves the next entry to
      // position i, which is why i is not advanced.
      if (fourConcealedPungs || (n >= 3 && !selfDrawn)) {
        specials.erase(specials.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      add(n == 2 ? 70 : code);
    } else {
      add(code);
    }
    ++i;
  }
  return found;
}

int32_t tScore::mSumJapaneseDoubles(const std::vector<int32_t>& doubles) const {
  tMJScoringTable& table = mGame().mGetScoringTable();
  int64_t han = 0;
  // Han are added, not multiplied as in mApplyDoubles, and the sum is clamped at each step.
  for (const int32_t code : doubles) han = gClampValue(han + table.mHan(code));
  return static_cast<int32_t>(han);
}

// The debug breakdown.

void tScore::mWriteBreakdown() const {
  if (gDebugQuiet) return;
  tGame& game = mGame();
  const char letter = tMJScoringTable::mLetter(game.mGetRuleSet());
  tMJScoringTable& table = game.mGetScoringTable();
  // The element lists have four places, and the game may have fewer players, so both bounds are
  // needed.
  for (size_t i = 0; i < 4 && i < game.fPlayers.size(); ++i) {
    gDebugReport("\n%s's score breakdown:\n", game.fPlayers[i]->mGetName().mToUTF8().c_str());
    gDebugReport(" Points:\n");
    for (const int32_t code : fPointItems[i]) {
      gDebugReport(" - %s", table.mPointName(letter, code).mToUTF8().c_str());
      gDebugReport("\t%s\n", table.mText(tMJScoringTable::mPointsTag(letter, code, 'B')).mToUTF8().c_str());
    }
    gDebugReport(" Doubles:\n");
    for (const int32_t code : fDoubleItems[i]) {
      gDebugReport(" - %s", table.mDoubleName(letter, code).mToUTF8().c_str());
      gDebugReport("\t%s\n", table.mText(tMJScoringTable::mDoublesTag(letter, code, 'B')).mToUTF8().c_str());
    }
  }
}
