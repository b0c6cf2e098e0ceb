/*
 * Keeps the record pools of the card engine in step: it supplies the hashes for tile-count sets
 * and group sets, looks records up by tag, and releases or clears what an evaluation built.
 * Evaluation records name one another by index, from match result to hands in play, group sets and
 * tile-count sets, so a deep release walks down that chain and frees the children while the parent
 * can still list them. Clearing drops the evaluation alone; the parsed melds, hands and cards stay
 * until everything is freed.
 */
#include "mahjong/card/tMJCardDB.h"

#include <algorithm>
#include <memory>

#include "mahjong/card/tMJCardText.h"
#include "mahjong/engine/tGame.h"

namespace {

// Records that compare equal must hash alike, or an add with reuse could miss the stored twin.
// Group sizes are mixed in beside the tiles, so the same four tiles cut 3+1 or 2+2 normally get
// different hashes.
size_t gHashCounts(const tMJStoredCounts& stored) {
  const tMJTileList& list = stored.fCounts.mGetTileList();
  size_t h = static_cast<size_t>(list.mGetGroupCount()) * 131 + static_cast<size_t>(list.mGetCount());
  for (int32_t i = 0; i < list.mGetCount(); ++i) h = h * 1099511628211ull + static_cast<size_t>(list.mGetTile(i));
  for (int32_t g = 0; g < list.mGetGroupCount(); ++g) h = h * 31 + static_cast<size_t>(list.mGetGroupSize(g));
  for (uint32_t m : stored.fCounts.mGetMeldIndices()) h = h * 7919 + m;
  if (!stored.fCounts.mIsSparse())
    for (int32_t k = 0; k < tMJTileCounts::kBytes; ++k) h = h * 3 + static_cast<size_t>(stored.fCounts.mGetCount(k));
  return h;
}

size_t gHashSet(const tMJGroupSet& set) {
  size_t h = set.fAlternatives.size();
  for (uint32_t a : set.fAlternatives) h = h * 1099511628211ull + a;
  return h;
}

}  // namespace

tMJCardDB::tMJCardDB() : fTileCounts(gHashCounts), fGroupSets(gHashSet) {}

tMJCardDB::~tMJCardDB() { mFreeAll(); }

uint32_t tMJCardDB::mAddTileCounts(const tMJTileCounts& counts, bool reuse) {
  tMJStoredCounts stored;
  stored.fCounts = counts;
  const uint32_t at = fTileCounts.mAdd(stored, reuse);
  // The index is known only once the record is stored, so it is written into the pool's copy and
  // not into the caller's counts.
  if (tMJStoredCounts* added = fTileCounts.mGet(at)) added->fCounts.mSetIndex(at);
  return at;
}

const tMJTileCounts* tMJCardDB::mGetTileCounts(uint32_t i) const {
  const tMJStoredCounts* stored = fTileCounts.mGet(i);
  return stored != nullptr ? &stored->fCounts : nullptr;
}

uint32_t tMJCardDB::mFindMeld(const char* tag) const {
  return fMelds.mFindIf([&](const tMJMeld& m) { return gCardTextCompare(m.fTag.fText.c_str(), tag) == 0; });
}

uint32_t tMJCardDB::mFindHand(const char* tag) const {
  return fHands.mFindIf([&](const tMJCardHandRecord& h) { return gCardTextCompare(h.fTag.fText.c_str(), tag) == 0; });
}

uint32_t tMJCardDB::mFindCondition(const char* tag, int32_t kind) const {
  return fConditions.mFindIf(
      [&](const tMJCondition& c) { return c.fKind == kind && gCardTextCompare(c.fTag.fText.c_str(), tag) == 0; });
}

void tMJCardDB::mReleaseTileCounts(uint32_t i) { fTileCounts.mRelease(i); }

void tMJCardDB::mReleaseGroupSet(uint32_t i, bool deep) {
  const tMJGroupSet* set = fGroupSets.mGet(i);
  if (set == nullptr) return;
  if (deep)
    for (uint32_t a : set->fAlternatives) mReleaseTileCounts(a);
  fGroupSets.mRelease(i);
}

void tMJCardDB::mReleaseHandInPlay(uint32_t i, bool deep) {
  const tMJHandInPlay* hand = fHandsInPlay.mGet(i);
  if (hand == nullptr) return;
  if (deep)
    for (uint32_t c : hand->fClusters) mReleaseGroupSet(c, true);
  fHandsInPlay.mRelease(i);
}

void tMJCardDB::mReleaseMatchResult(uint32_t i, bool deep) {
  tMJMatchResult* result = fResults.mGet(i);
  if (result == nullptr) return;
  // The candidates go first because the result holds the list of them.
  mReleaseResultCandidates(i);
  if (deep)
    for (uint32_t h : result->fHands) mReleaseHandInPlay(h, true);
  // The remembered indices are reset so that neither goes on naming a released record.
  if (i == fCardResult) fCardResult = kCardNoRecord;
  if (i == fWinResult) fWinResult = kCardNoRecord;
  fResults.mRelease(i);
}

// Readies the result for another match: its hands in play stay, while the candidates and the
// figures gathered with them are reset.
void tMJCardDB::mReleaseResultCandidates(uint32_t i) {
  tMJMatchResult* result = fResults.mGet(i);
  if (result == nullptr) return;
  for (uint32_t c : result->fCandidates) mReleaseCandidate(c);
  result->fCandidates.clear();
  result->fBest = 2.0;
  result->fAddedSincePrune = 0;
  result->fMatched = false;
}

// Indices into these five pools held elsewhere are stale afterwards. The melds keep their expanded
// tile lists, so the next mEvaluateCard need not build them again.
void tMJCardDB::mClear() {
  fTileCounts.mFreeAll();
  fGroupSets.mFreeAll();
  fHandsInPlay.mFreeAll();
  fCandidates.mFreeAll();
  fResults.mFreeAll();
  fCardResult = kCardNoRecord;
  fWinResult = kCardNoRecord;
  fWinCount = 0;
}

void tMJCardDB::mFreeAll() {
  mClear();
  fTileGroups.mFreeAll();
  fMelds.mFreeAll();
  fHands.mFreeAll();
  fConditions.mFreeAll();
  fCards.mFreeAll();
  fCardNames.clear();
  fSourceNames.clear();
  fVersion = 0;
  fBytesPerString = 2;
  fEncryption = 0;
}

bool tMJCardDB::mMeldAllowsJokers(uint32_t meld) const {
  const tMJMeld* record = mGetMeld(meld);
  return record != nullptr && record->mAllowsJokers(*this);
}

// Several hands in play can come from one card hand, one for each choice of alternatives, so they
// are counted by fHand: hands in play of card hands 4, 4 and 7 give 2.
int32_t tMJCardDB::mCountCardHands(uint32_t result) const {
  const tMJMatchResult* r = mGetMatchResult(result);
  if (r == nullptr) return 0;
  std::vector<uint32_t> seen;
  for (uint32_t h : r->fHands)
    if (const tMJHandInPlay* hand = mGetHandInPlay(h))
      if (std::find(seen.begin(), seen.end(), hand->fHand) == seen.end()) seen.push_back(hand->fHand);
  return static_cast<int32_t>(seen.size());
}

void gInstallCardEngine(tGame& game) {
  if (game.mGetRuleSet() == kMJAmerican) game.mAdoptCards(std::make_shared<tMJCardDB>());
}
