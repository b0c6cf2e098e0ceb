/*
 * Fits a set of tiles to one hand of the card, scores how near it is to completion, and judges
 * whether taking a discard improves it. A candidate holds only record indices, so the database is
 * passed in wherever records are needed. mBuild comes first: it splits the tiles into used,
 * needed, counted jokers and spare. mScore, mEvaluateClaim and mPickTiles then work from that
 * split. Scoring sorts missing tiles by whether a joker or an exposed meld could supply them, and
 * the claim search reuses the same scoring with the claimed group left out.
 */
#include "mahjong/card/tMJCardCandidate.h"

#include <algorithm>

#include "mahjong/card/tMJCardDB.h"
#include "mahjong/engine/tMJTileKinds.h"

namespace {

// Calls each(kind, count) for every kind of the set.
template <class F>
void gForEachKind(const tMJTileCounts& set, F each) {
  // Walks a copy because mFirst and mNext keep their position inside the set, which is const here.
  tMJTileCounts walk = set;
  for (int32_t k = walk.mFirst(); k != kMJNoKind; k = walk.mNext()) each(k, walk.mCurrentCount());
}

// Gives null when the set has no meld recorded for the group; callers then treat the group as
// taking no jokers and not exposable.
const tMJMeld* gGroupMeld(const tMJCardDB& db, const tMJTileCounts& set, int32_t g) {
  const std::vector<uint32_t>& melds = set.mGetMeldIndices();
  return g >= 0 && static_cast<size_t>(g) < melds.size() ? db.mGetMeld(melds[g]) : nullptr;
}

// The tiles of group g of the list that are of kind.
int32_t gCountInGroup(const tMJTileList& list, int32_t g, int32_t kind) {
  int32_t n = 0;
  for (int32_t t = 0; t < list.mGetGroupSize(g); ++t) n += list.mGetTile(list.mGroupStart(g) + t) == kind;
  return n;
}

}  // namespace

// Visits groups of size 0 as well, so a callback must cope with them. Choices whose tile set
// cannot be found are skipped, yet c stays the index into fChoices.
void tMJCardCandidate::mForEachGroup(const tMJCardDB& db,
                                     const std::function<void(int32_t, const tMJTileCounts&, int32_t)>& each) const {
  for (int32_t c = 0; c < mChoiceCount(); ++c)
    if (const tMJTileCounts* set = db.mGetTileCounts(fChoices[c]))
      for (int32_t g = 0; g < set->mGetTileList().mGetGroupCount(); ++g) each(c, *set, g);
}

// Unused slots must hold kCardNoRecord, since mChoiceCount stops at the first one. Choices
// therefore have to be filled from the front without gaps.
tMJCardCandidate::tMJCardCandidate() { std::fill(std::begin(fChoices), std::end(fChoices), kCardNoRecord); }

int32_t tMJCardCandidate::mChoiceCount() const {
  int32_t n = 0;
  while (n < kMaxChoices && fChoices[n] != kCardNoRecord) ++n;
  return n;
}

const tMJCardHandRecord* tMJCardCandidate::mGetCardHand(const tMJCardDB& db) const {
  const tMJHandInPlay* hand = db.mGetHandInPlay(fHandInPlay);
  return hand != nullptr ? db.mGetHand(hand->fHand) : nullptr;
}

// Counts the tiles lacking before jokers are applied; fJokersCounted is not subtracted.
int32_t tMJCardCandidate::mMissing() const {
  int32_t n = 0;
  for (int32_t i = 0; i < fNeededCount; ++i) n += fNeeded[i].fCount;
  return n;
}

// Does its work once per candidate; a later call returns at once, even with different tiles.
void tMJCardCandidate::mBuild(const tMJCardDB& db, const tMJTileCounts& tiles) {
  if (fBuilt) return;
  fBuilt = true;
  // Tiles are taken out of one copy across all clusters, so none is used twice. If two clusters
  // each want 2 of a kind and 3 are held, the first takes 2, the second takes 1 and records 1 as
  // needed.
  tMJTileCounts copy = tiles;
  fUsed.mInit();
  fNeededCount = 0;
  for (int32_t c = 0; c < mChoiceCount(); ++c) {
    const tMJTileCounts* set = db.mGetTileCounts(fChoices[c]);
    if (set == nullptr) continue;
    gForEachKind(*set, [&](int32_t kind, int32_t count) {
      const int32_t held = std::max(0, copy.mGetCount(kind));
      const int32_t take = std::min(held, count);
      if (take > 0) {
        copy.mRemove(kind, take);
        fUsed.mAdd(kind, take);
      }
      if (count <= take) return;
      int32_t i = 0;
      while (i < fNeededCount && static_cast<int32_t>(fNeeded[i].fKind) != kind) ++i;
      // The table has kMaxNeeds entries, one per kind; once it is full, a further kind is not
      // recorded.
      if (i == kMaxNeeds) return;
      if (i == fNeededCount) fNeeded[fNeededCount++] = {static_cast<uint32_t>(kind), 0};
      fNeeded[i].fCount = static_cast<uint8_t>(fNeeded[i].fCount + count - take);
    });
  }
  // Jokers are counted only after the loop, because mTilesNeeded reads the finished fUsed. Those
  // beyond the places they can fill stay in the copy and end up as spare.
  const int32_t jokers = std::max(0, copy.mGetCount(kMJJoker));
  fJokersCounted = static_cast<uint16_t>(std::min(jokers, mTilesNeeded(db)));
  if (fJokersCounted > 0) copy.mRemove(kMJJoker, fJokersCounted);
  fSpare = copy;
}

// Counts the open places that jokers may fill. Used tiles are credited to the strict groups first,
// and the remainder is taken off the joker groups. With a joker group of 4 A and a strict pair of
// B, holding 2 A and 1 B gives 4 + 1 - 3 = 2.
int32_t tMJCardCandidate::mTilesNeeded(const tMJCardDB& db) const {
  const tMJCardHandRecord* hand = mGetCardHand(db);
  if (hand == nullptr || !hand->mAllowsJokers(db)) return 0;
  tMJTileList jokerFriendly, strict;
  mForEachGroup(db, [&](int32_t, const tMJTileCounts& set, int32_t g) {
    const tMJTileList& list = set.mGetTileList();
    tMJTileList& into = set.mGroupAllowsJokers(g, db) ? jokerFriendly : strict;
    for (int32_t t = 0; t < list.mGetGroupSize(g); ++t) into.mAdd(list.mGetTile(list.mGroupStart(g) + t), 0, false);
  });
  tMJTileList used;
  tMJTileCounts walk = fUsed;
  for (int32_t k = walk.mFirst(); k != kMJNoKind; k = walk.mNext())
    for (int32_t n = 0; n < walk.mCurrentCount(); ++n) used.mAdd(k, 0, false);
  strict.mIntersect(used);
  return std::max(0, jokerFriendly.mGetCount() + strict.mGetCount() - fUsed.mTotal());
}

int32_t tMJCardCandidate::mHandScore(const tMJCardDB& db) const {
  const tMJCardHandRecord* hand = mGetCardHand(db);
  return hand != nullptr ? hand->fScore : 0;
}

// Compares with gTileTypesMatch rather than equality, and mEvaluateClaim uses the same test to
// find the discard's place in a group.
bool tMJCardCandidate::mNeedsKind(int32_t kind) const {
  for (int32_t i = 0; i < fNeededCount; ++i)
    if (gTileTypesMatch(static_cast<int32_t>(fNeeded[i].fKind), kind)) return true;
  return false;
}

namespace {

// How the missing tiles of each group may arrive: 0 both, 1 joker only, 2 exposure only, 3 neither.
struct tGroupClass {
  // Points into the database's tile set, so the entry must not outlive that record.
  const tMJTileList* fList;
  int32_t fGroup;
  int32_t fClass;
};

// Jokers and exposure each need the consent of both the hand and the meld. The excluded group is
// the one being claimed, which no longer has needs; passing -1 for both excludes nothing.
std::vector<tGroupClass> gGroupClasses(const tMJCardDB& db, const tMJCardCandidate& candidate, int32_t excludedCluster,
                                       int32_t excludedGroup) {
  const tMJCardHandRecord* hand = candidate.mGetCardHand(db);
  const bool handJokers = hand != nullptr && hand->mAllowsJokers(db);
  const bool handExposed = hand != nullptr && hand->mMayBeExposed(db);
  std::vector<tGroupClass> classes;
  candidate.mForEachGroup(db, [&](int32_t c, const tMJTileCounts& set, int32_t g) {
    if ((c == excludedCluster && g == excludedGroup) || set.mGetTileList().mGetGroupSize(g) == 0) return;
    const tMJMeld* meld = gGroupMeld(db, set, g);
    const bool jokers = handJokers && meld != nullptr && meld->mAllowsJokers(db);
    const bool exposed = handExposed && meld != nullptr && meld->mMayBeExposed(db);
    classes.push_back({&set.mGetTileList(), g, jokers ? (exposed ? 0 : 1) : (exposed ? 2 : 3)});
  });
  return classes;
}

// The count handed out to the classes in the order both, joker only, exposure only, neither,
// each taking at most the kind's places in its groups.
tMJNeedClasses gClassify(const std::vector<tGroupClass>& classes, int32_t kind, int32_t count) {
  // With 2 places in the class for both and 4 in neither, a count of 3 splits into 2 and 1.
  // Whatever exceeds the places of all four classes is dropped.
  int32_t places[4] = {0, 0, 0, 0};
  for (const tGroupClass& group : classes) places[group.fClass] += gCountInGroup(*group.fList, group.fGroup, kind);
  int32_t taken[4];
  for (int32_t i = 0; i < 4; ++i) {
    taken[i] = std::min(places[i], count);
    count -= taken[i];
  }
  tMJNeedClasses out;
  out.fBoth = taken[0];
  out.fJokerOnly = taken[1];
  out.fExposureOnly = taken[2];
  out.fNeither = taken[3];
  return out;
}

}  // namespace

tMJNeedClasses tMJCardCandidate::mClassifyNeeded(const tMJCardDB& db, int32_t kind, int32_t count,
                                                 int32_t excludedCluster, int32_t excludedGroup) const {
  return gClassify(gGroupClasses(db, *this, excludedCluster, excludedGroup), kind, count);
}

double tMJCardCandidate::mScoreNeeds(const tMJCardDB& db, int32_t mode, const tMJCardNeed* needed, int32_t neededCount,
                                     int32_t jokers, const tMJTileCounts& unseen, int32_t excludedCluster,
                                     int32_t excludedGroup) const {
  // A complete hand starts from 14, and its value adds a fraction: 25 points add about 0.25. Up to
  // 100 points that stays below the cost of one missing tile in mode 1.
  double s = 14 + mHandScore(db) / 101.0;
  // Mode 1 takes one point per missing tile and ignores jokers and unseen tiles: 3 missing from a
  // 25 point hand score about 11.25.
  if (mode == 1) {
    for (int32_t i = 0; i < neededCount; ++i) s -= needed[i].fCount;
    return s;
  }
  std::vector<double> collected;
  const std::vector<tGroupClass> groups = gGroupClasses(db, *this, excludedCluster, excludedGroup);
  for (int32_t e = 0; e < neededCount; ++e) {
    const int32_t kind = static_cast<int32_t>(needed[e].fKind);
    const tMJNeedClasses classes = gClassify(groups, kind, needed[e].fCount);
    double a = std::max(0, unseen.mGetCount(kind));
    // In order: neither, exposure only, joker only, both.
    const int32_t counts[4] = {classes.fNeither, classes.fExposureOnly, classes.fJokerOnly, classes.fBoth};
    if (mode == 3) {
      int32_t h = std::max(0, unseen.mGetCount(kMJJoker)) / 2;
      // k doubles and a drops with each missing copy of a kind, so further copies weigh more. With
      // 4 unseen and class neither, the first copy gets min(0.33, 0.34) = 0.33 and the second
      // 0.085 / 2 * 3 - 0.25, about -0.12.
      double k = 1;
      for (int32_t cls = 0; cls < 4; ++cls)
        for (int32_t t = 0; t < counts[cls]; ++t) {
          double v = 0;
          switch (cls) {
            case 0: v = std::min(0.33, 0.085 / k * a - (k - 1) * 0.25); break;
            case 1: v = std::min(0.5, 0.085 / k * a * 1.5 - (k - 1) * 0.25); break;
            case 2: v = std::min(0.66, 0.085 / k * (a + h) - (k - 1) * 0.25); break;
            default: v = std::min(0.9, 0.085 / k * (a + h) * 1.5 - (k - 1) * 0.25); break;
          }
          // Only the joker classes draw on h, so only they use it up.
          if (cls >= 2 && h > 0) --h;
          s += v - 1;
          if (cls >= 2) collected.push_back(v);
          k *= 2;
          a -= 1;
        }
      continue;
    }
    const bool wild = kind == kMJJoker || kind == kMJAnyBonus;
    static const double kPlain[4] = {0.1, 0.15, 0.2, 0.25};
    static const double kWild[4] = {0.06, 0.08, 0.1, 0.125};
    const double g = wild ? 0.25 : 0.4;
    // Runs on across the classes, so each further copy of the kind costs g more. With 3 unseen
    // plain tiles in class neither, the first copy gives 0.3 - 1 = -0.7 and the second 0.2 - 0.4 -
    // 1 = -1.2.
    int32_t i = 0;
    for (int32_t cls = 0; cls < 4; ++cls)
      for (int32_t t = 0; t < counts[cls]; ++t, ++i) {
        const double value = a * (wild ? kWild[cls] : kPlain[cls]) - i * g - 1;
        a -= 1;
        if (cls < 2)
          s += value;
        else
          collected.push_back(value);
      }
  }
  // Lowest first, so the jokers in hand cover the tiles that are hardest to get.
  std::sort(collected.begin(), collected.end());
  const size_t j = std::min(collected.size(), static_cast<size_t>(std::max(jokers, 0)));
  if (mode == 3) {
    // Mode 3 has already added v - 1 for these tiles, so adding 1 - v cancels the cost of each one
    // a joker covers.
    for (size_t i = 0; i < j; ++i) s += 1 - collected[i];
  } else {
    // Here the collected values have not been added yet, so the covered ones are simply left out:
    // -1.2 and -0.7 with one joker add only -0.7.
    for (size_t i = j; i < collected.size(); ++i) s += collected[i];
  }
  return s;
}

// Needs mBuild to have filled fNeeded and fJokersCounted. The result is kept in fScore as a float,
// and that rounded value is what is returned.
double tMJCardCandidate::mScore(const tMJCardDB& db, int32_t mode, const tMJTileCounts& unseen) {
  fScore = static_cast<float>(mScoreNeeds(db, mode, fNeeded, fNeededCount, fJokersCounted, unseen, -1, -1));
  return fScore;
}

// In mode 3 the distance from 14 is scaled by 40 / value, so the same gap hurts a cheap hand more:
// a score of 11 becomes 9.2 at 25 points and 11.6 at 50.
double tMJCardCandidate::mScoreWithNeeds(const tMJCardDB& db, int32_t mode, const tMJCardNeed* needed,
                                         int32_t neededCount, int32_t jokers, const tMJTileCounts& unseen,
                                         int32_t excludedCluster, int32_t excludedGroup) const {
  const double s = mScoreNeeds(db, mode, needed, neededCount, jokers, unseen, excludedCluster, excludedGroup);
  const int32_t value = mHandScore(db);
  // A hand worth nothing (or less) has nothing to normalise by.
  if (mode == 3 && value > 0) return 14 - (14 - s) * 40 / value;
  return s;
}

// Tells how many places of the kind in groups closed to jokers the given tiles cannot cover. With
// 2 such places and 1 tile the result is 1; with 2 or more tiles it is 0.
int32_t tMJCardCandidate::mShortfallWithoutJokers(const tMJCardDB& db, int32_t kind, const tMJTileCounts& tiles) const {
  const tMJCardHandRecord* hand = mGetCardHand(db);
  const bool handJokers = hand != nullptr && hand->mAllowsJokers(db);
  int32_t held = 0;
  mForEachGroup(db, [&](int32_t, const tMJTileCounts& set, int32_t g) {
    const tMJMeld* meld = gGroupMeld(db, set, g);
    if (!handJokers || meld == nullptr || !meld->mAllowsJokers(db)) held += gCountInGroup(set.mGetTileList(), g, kind);
  });
  return std::max(0, held - std::max(0, tiles.mGetCount(kind)));
}

// Tries the discard in each group that has a place for it and keeps the highest score. On false
// the outputs are untouched. outTiles needs two entries for each joker, while outCount counts
// places.
bool tMJCardCandidate::mEvaluateClaim(const tMJCardDB& db, int32_t mode, int32_t kind, double currentScore,
                                      const tMJTileCounts& unseen, int32_t* outTiles, int32_t& outCount,
                                      double& outScore, bool exposureRequired) const {
  const tMJCardHandRecord* hand = mGetCardHand(db);
  if (!mNeedsKind(kind) || hand == nullptr || !hand->mMayBeExposed(db)) return false;
  double best = currentScore;
  std::vector<int32_t> bestMeld;
  int32_t bestSize = 0;
  for (int32_t c = 0; c < mChoiceCount(); ++c) {
    const tMJTileCounts* set = db.mGetTileCounts(fChoices[c]);
    if (set == nullptr) continue;
    const tMJTileList& list = set->mGetTileList();
    for (int32_t g = 0; g < list.mGetGroupCount(); ++g) {
      const int32_t start = list.mGroupStart(g), size = list.mGetGroupSize(g);
      int32_t p = -1;
      // The discard takes the first place it matches, and the other places are filled from fUsed
      // or by jokers.
      for (int32_t t = 0; t < size && p < 0; ++t)
        if (gTileTypesMatch(list.mGetTile(start + t), kind)) p = t;
      const tMJMeld* meld = gGroupMeld(db, *set, g);
      if (p < 0 || (exposureRequired && (meld == nullptr || !meld->mMayBeExposed(db)))) continue;
      const bool jokersOK = meld != nullptr && meld->mAllowsJokers(db) && hand->mAllowsJokers(db);
      // Each further attempt holds back one more real tile of each kind and spends jokers instead,
      // leaving real tiles for other groups. For a group of four 5s with three 5s used, one joker
      // and no shortfall, attempt 0 uses all three 5s; attempt 1 keeps one back and plays the
      // joker.
      for (int32_t attempt = 0; attempt <= 13; ++attempt) {
        tMJTileCounts copy = fUsed;
        int32_t jokersLeft = fJokersCounted, jokersUsed = 0;
        std::vector<int32_t> meldTiles;
        bool built = true;
        for (int32_t t = 0; t < size && built; ++t) {
          const int32_t u = list.mGetTile(start + t);
          if (t == p) {
            // The tile comes from the discard, so nothing is removed from the copy.
            meldTiles.push_back(kind);
          } else if (attempt < copy.mGetCount(u) - mShortfallWithoutJokers(db, u, unseen)) {
            // The shortfall keeps back tiles that groups closed to jokers could not find among the
            // unseen ones.
            copy.mRemove(u, 1);
            meldTiles.push_back(u);
          } else if (jokersOK && jokersLeft > 0) {
            meldTiles.push_back(kMJJoker);
            meldTiles.push_back(u);
            --jokersLeft;
            ++jokersUsed;
          } else {
            built = false;
          }
        }
        // A higher attempt would need even more jokers, so it could not succeed either.
        if (!built) break;
        // What the other groups still miss against the tiles left.
        tMJCardNeed needs[kMaxNeeds];
        int32_t needCount = 0;
        // One shared remainder serves all the other groups, so a tile covers a single place.
        tMJTileCounts rest = copy;
        mForEachGroup(db, [&](int32_t c2, const tMJTileCounts& other, int32_t g2) {
          if (c2 == c && g2 == g) return;
          const tMJTileList& ol = other.mGetTileList();
          for (int32_t t = 0; t < ol.mGetGroupSize(g2); ++t) {
            const int32_t u = ol.mGetTile(ol.mGroupStart(g2) + t);
            if (rest.mGetCount(u) > 0) {
              rest.mRemove(u, 1);
              continue;
            }
            int32_t i = 0;
            while (i < needCount && static_cast<int32_t>(needs[i].fKind) != u) ++i;
            if (i == kMaxNeeds) continue;
            if (i == needCount) needs[needCount++] = {static_cast<uint32_t>(u), 0};
            ++needs[i].fCount;
          }
        });
        const double score = mScoreWithNeeds(db, mode, needs, needCount, jokersLeft, unseen, c, g);
        // The strict comparison keeps the earlier attempt on a tie, which is the one spending
        // fewer jokers.
        if (score > best) {
          best = score;
          bestMeld = meldTiles;
          bestSize = size;
        }
        // Further attempts only make sense while another joker can be spent and the group would
        // still hold a real tile beside the jokers.
        if (!jokersOK || jokersLeft == 0 || jokersUsed >= size - 1) break;
      }
    }
  }
  // Only a gain counts: a claim that merely equals the current score is refused.
  if (best <= currentScore) return false;
  outScore = best;
  outCount = bestSize;
  std::copy(bestMeld.begin(), bestMeld.end(), outTiles);
  return true;
}

// Fills exactly n entries. With fewer used tiles than n, all of them are written, then the counted
// jokers, then kMJNoKind.
void tMJCardCandidate::mPickTiles(int32_t* out, int32_t n) const {
  int32_t written = 0;
  const int32_t total = fUsed.mTotal();
  if (total < n) {
    gForEachKind(fUsed, [&](int32_t kind, int32_t count) {
      for (int32_t i = 0; i < count && written < n; ++i) out[written++] = kind;
    });
    for (int32_t j = 0; j < fJokersCounted && written < n; ++j) out[written++] = kMJJoker;
    while (written < n) out[written++] = kMJNoKind;  // too few tiles: the rest is no tile
    return;
  }
  int32_t most = 0;
  gForEachKind(fUsed, [&](int32_t, int32_t count) { most = std::max(most, count); });
  // Kinds held in the greatest number come first, each giving one tile per level. With 4 A, 2 B
  // and 1 C, n = 5 and A walked before B, the result is A, A, A, B, A and C is left out.
  for (int32_t level = most; level >= 1 && written < n; --level)
    gForEachKind(fUsed, [&](int32_t kind, int32_t count) {
      if (count >= level && written < n) out[written++] = kind;
    });
}
