// The matcher: for each hand in play of a result, one arrangement per cluster within the
// permutation budget, the candidates built at the leaves, scored and kept within the tolerance.
#include <algorithm>

#include "mahjong/card/tMJCardDB.h"

// Serves a single mMatchCard call and keeps references to the caller's tile counts, which must
// outlive it. mAssign goes down the clusters recursively and picks an alternative for each,
// mPermutationBudget limits how many are tried, and mLeaf judges the full choice.
class tMJHandMatcher {
 public:
  tMJHandMatcher(tMJCardDB& db, tMJMatchResult& result, int32_t mode, const tMJTileCounts& tiles,
                 const tMJTileCounts& unseen)
      : fDB(db), fResultIndex(result.fIndex), fMode(mode), fTiles(tiles), fUnseen(unseen) {
    fReference = unseen;
    fReference.mAddFrom(tiles);
  }

  void mMatch();

 private:
  // The usual tries per cluster, falling as clusters are added so that their product stays low: 12
  // * 12 = 144 for two, 6 * 6 * 6 = 216 for three, a single try each from eight on.
  static int32_t mBudget(size_t clusters) {
    static const int32_t kBudgets[] = {120, 120, 12, 6, 4, 3, 2, 2};
    return clusters < std::size(kBudgets) ? kBudgets[clusters] : 1;
  }
  tMJMatchResult& mResult() { return *fDB.mGetMatchResult(fResultIndex); }
  int32_t mPermutationBudget(size_t cluster, int32_t divisor, int32_t missing);
  void mAssign(size_t cluster, const tMJTileCounts& remaining, int32_t missing, int32_t product);
  void mLeaf();
  bool mIsBetter(tMJCardCandidate& candidate, double tolerance, bool& newBest);
  void mPrune(double tolerance);

  tMJCardDB& fDB;
  uint32_t fResultIndex;
  int32_t fMode;
  const tMJTileCounts& fTiles;
  const tMJTileCounts& fUnseen;
  tMJTileCounts fReference;  // unseen + tiles
  // Lowered by mLeaf in steps of 1, down to 0, as candidates pile up; it is not reset between the
  // hands of a result.
  double fTolerance = 2;
  // The hand in play being matched: all alternatives of its clusters one after another (sized by
  // the hand's total alternatives), each cluster's offset and count, and the choice per cluster.
  uint32_t fHand = kCardNoRecord;
  int32_t fHandTotal = 0;
  std::vector<uint32_t> fAlternatives;
  // Parallel to fAlternatives and swapped along with it; -1 marks an entry not yet counted.
  std::vector<int32_t> fValues;
  std::vector<size_t> fOffsets;
  std::vector<size_t> fCounts;
  std::vector<uint32_t> fChoices;
  int32_t fLevelBudget = 1;
  int32_t fFirstTotal = 0;
};

void tMJHandMatcher::mMatch() {
  tMJMatchResult& result = mResult();
  if (result.fMatched && result.fTiles == fTiles && !result.fCandidates.empty()) return;
  fDB.mReleaseResultCandidates(fResultIndex);
  mResult().fTiles = fTiles;
  mResult().fMatched = true;
  const std::vector<uint32_t> hands = mResult().fHands;
  for (uint32_t h : hands) {
    const tMJHandInPlay* hand = fDB.mGetHandInPlay(h);
    // mLeaf copies the choices into an array of kMaxChoices entries, so a hand with more clusters
    // must not get that far.
    if (hand == nullptr || hand->fClusters.empty() ||
        hand->fClusters.size() > static_cast<size_t>(tMJCardCandidate::kMaxChoices))
      continue;
    fHand = h;
    fAlternatives.clear();
    fOffsets.clear();
    fCounts.clear();
    fHandTotal = 0;
    bool usable = true;
    for (uint32_t c : hand->fClusters) {
      const tMJGroupSet* set = fDB.mGetGroupSet(c);
      if (set == nullptr || set->fAlternatives.empty()) {
        usable = false;
        break;
      }
      fOffsets.push_back(fAlternatives.size());
      fCounts.push_back(set->fAlternatives.size());
      fAlternatives.insert(fAlternatives.end(), set->fAlternatives.begin(), set->fAlternatives.end());
      // The alternatives of a set all have the same size, so the first one stands for its cluster:
      // clusters of 4, 4 and 6 tiles give 14.
      if (const tMJTileCounts* first = fDB.mGetTileCounts(set->fAlternatives.front())) fHandTotal += first->mTotal();
    }
    if (!usable) continue;
    fValues.assign(fAlternatives.size(), -1);
    fChoices.assign(fCounts.size(), kCardNoRecord);
    fLevelBudget = mBudget(fCounts.size());
    const tMJTileCounts* first = fDB.mGetTileCounts(fAlternatives.front());
    fFirstTotal = first != nullptr ? first->mTotal() : 0;
    mAssign(0, fTiles, 0, 1);
  }
}

// Answers how many alternatives at the front of the cluster's range to try, and moves the most
// present ones there. With a level budget of 2 and counts 1, 3, 2, 3, pass v = 1 moves the 1 to
// the back, v = 2 does so with the 2, and the two 3s are left.
int32_t tMJHandMatcher::mPermutationBudget(size_t cluster, int32_t divisor, int32_t missing) {
  const size_t offset = fOffsets[cluster];
  const int32_t n = static_cast<int32_t>(fCounts[cluster]);
  if (n <= fLevelBudget) return n;
  for (int32_t i = 0; i < n; ++i)
    if (fValues[offset + i] < 0)
      if (const tMJTileCounts* alternative = fDB.mGetTileCounts(fAlternatives[offset + i]))
        fValues[offset + i] = alternative->mCountPresent(fReference);
  // What remains of 120 tries after the clusters above took theirs: after 12 and 5 tries the
  // divisor is 60 and the share is 2.
  const int32_t share = std::max(120 / std::max(divisor, 1), 1);
  int32_t front = n;
  for (int32_t v = 0;; ++v) {
    int32_t moving = 0;
    for (int32_t i = 0; i < front; ++i) moving += fValues[offset + i] == v;
    // Everything left at the front ties at v, so the counts cannot narrow it further. All are
    // tried when v exceeds fFirstTotal or nothing is missing so far; otherwise the share caps
    // them, and below fFirstTotal the level budget does too.
    if (moving == front) {
      const int32_t passes = v;
      if (passes > fFirstTotal || missing == 0) return front;
      if (passes == fFirstTotal) return std::min(share, front);
      return std::min(share, fLevelBudget);
    }
    // Those of value v go behind the others; the front keeps the most present.
    int32_t back = front - 1;
    for (int32_t i = 0; i <= back;) {
      if (fValues[offset + i] == v) {
        std::swap(fValues[offset + i], fValues[offset + back]);
        std::swap(fAlternatives[offset + i], fAlternatives[offset + back]);
        --back;
      } else {
        ++i;
      }
    }
    front -= moving;
    if (front <= fLevelBudget) return front;
  }
}

void tMJHandMatcher::mAssign(size_t cluster, const tMJTileCounts& remaining, int32_t missing, int32_t product) {
  if (cluster == fCounts.size()) {
    mLeaf();
    return;
  }
  const int32_t tries = mPermutationBudget(cluster, product, missing);
  for (int32_t j = 0; j < tries; ++j) {
    const uint32_t index = fAlternatives[fOffsets[cluster] + j];
    const tMJTileCounts* alternative = fDB.mGetTileCounts(index);
    if (alternative == nullptr) continue;
    // Each try starts from its own copy of the remaining tiles. The deeper calls reorder only
    // their own clusters' ranges, so the entries this loop steps over stay in place.
    tMJTileCounts left = remaining;
    const int32_t m = left.mRemoveCovering(*alternative, fDB);
    fChoices[cluster] = index;
    mAssign(cluster + 1, left, missing + m, product * std::max(tries, 1));
  }
}

// A score of 0 is taken as not yet scored. Besides answering, this raises fBest: with a best of 10
// and a tolerance of 2, a score of 8 is kept, 7.5 is not, and 11 becomes the new best.
bool tMJHandMatcher::mIsBetter(tMJCardCandidate& candidate, double tolerance, bool& newBest) {
  if (candidate.fScore == 0) candidate.mScore(fDB, fMode, fUnseen);
  tMJMatchResult& result = mResult();
  const double best = result.fBest;
  if (candidate.fScore > best) {
    result.fBest = candidate.fScore;
    newBest = true;
  }
  return candidate.fScore > best || candidate.fScore >= best - tolerance;
}

void tMJHandMatcher::mPrune(double tolerance) {
  std::vector<uint32_t>& list = mResult().fCandidates;
  for (size_t i = 0; i < list.size();) {
    tMJCardCandidate* candidate = fDB.mGetCandidate(list[i]);
    bool ignored = false;
    if (candidate != nullptr && mIsBetter(*candidate, tolerance, ignored)) {
      ++i;
      continue;
    }
    fDB.mReleaseCandidate(list[i]);
    // The last entry fills the gap, so the order is not kept and i must not advance, or that entry
    // would go untested.
    list[i] = list.back();
    list.pop_back();
  }
}

void tMJHandMatcher::mLeaf() {
  tMJCardCandidate candidate;
  candidate.fHandInPlay = fHand;
  std::copy(fChoices.begin(), fChoices.end(), candidate.fChoices);
  candidate.mBuild(fDB, fTiles);
  if (mResult().fCandidates.size() > 25 && fTolerance > 0) {
    fTolerance -= 1;
    mPrune(fTolerance);
  }
  // Still reachable: the tiles it needs exist among the unseen and held ones. Tested before the
  // score can raise the best, so that a hand out of reach never hides those within it.
  tMJCardCandidate reach;
  reach.fHandInPlay = fHand;
  std::copy(fChoices.begin(), fChoices.end(), reach.fChoices);
  reach.mBuild(fDB, fReference);
  if (reach.fUsed.mTotal() + reach.fJokersCounted < fHandTotal) return;
  bool newBest = false;
  if (!mIsBetter(candidate, fTolerance, newBest)) return;
  tMJMatchResult& result = mResult();
  // A higher best may push stored candidates out of the tolerance. Resetting the counter also
  // keeps the new best from being turned away by the test below.
  if (newBest) {
    mPrune(fTolerance);
    mResult().fAddedSincePrune = 0;
  }
  if (result.fCandidates.size() >= 25 && result.fAddedSincePrune >= 5)
    if (const tMJCardCandidate* last = fDB.mGetCandidate(result.fCandidates.back()); last && last->fHandInPlay == fHand)
      return;
  const uint32_t index = fDB.mAddCandidate(candidate);
  mResult().fCandidates.push_back(index);
  ++mResult().fAddedSincePrune;
}

int32_t tMJCardDB::mMatchCard(uint32_t resultIndex, int32_t mode, const tMJTileCounts& tiles,
                              const tMJTileCounts& unseen, uint32_t maxCount, double tolerance) {
  tMJMatchResult* result = mGetMatchResult(resultIndex);
  if (result == nullptr) return 0;
  // Stored candidates are reused while the tiles are the same; they are scored again below, since
  // mode and unseen may differ from the last call.
  if (result->fCandidates.empty() || !(result->fTiles == tiles)) {
    result->fMatched = result->fMatched && result->fTiles == tiles;
    tMJHandMatcher matcher(*this, *result, mode, tiles, unseen);
    matcher.mMatch();
    result = mGetMatchResult(resultIndex);
  }
  std::vector<uint32_t>& list = result->fCandidates;
  if (list.empty()) return 0;
  std::vector<float> scores(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    tMJCardCandidate* candidate = mGetCandidate(list[i]);
    scores[i] = candidate != nullptr ? static_cast<float>(candidate->mScore(*this, mode, unseen)) : -1e9f;
  }
  // Each exchange pass from the end brings the best remaining entry forward, so k passes put the k
  // best in falling order: 3, 5, 4 with k = 1 becomes 5, 3, 4. The stored list is reordered along
  // with the scores.
  const size_t k = std::min<size_t>(maxCount, list.size());
  for (size_t pass = 0; pass < k; ++pass) {
    bool exchanged = false;
    for (size_t i = list.size() - 1; i > pass; --i)
      if (scores[i - 1] < scores[i]) {
        std::swap(scores[i - 1], scores[i]);
        std::swap(list[i - 1], list[i]);
        exchanged = true;
      }
    if (!exchanged) break;
  }
  size_t count = k;
  if (tolerance >= 0)
    for (size_t i = 1; i < k; ++i)
      if (scores[i] < scores[0] - tolerance) {
        count = i;
        break;
      }
  return static_cast<int32_t>(count);
}

// Positions follow the order mMatchCard left; past the count it returned, entries may be unsorted
// or outside the tolerance.
const tMJCardCandidate* tMJCardDB::mGetResultCandidate(uint32_t resultIndex, int32_t i) const {
  const tMJMatchResult* result = mGetMatchResult(resultIndex);
  if (result == nullptr || i < 0 || static_cast<size_t>(i) >= result->fCandidates.size()) return nullptr;
  return mGetCandidate(result->fCandidates[i]);
}
