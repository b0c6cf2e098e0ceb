// What the game asks of the card engine (tMJCardEngine): a hand's own copy of the card's match
// result, narrowed meld by meld, the claim evaluation and the win test's candidates.
#include <algorithm>

#include "mahjong/card/tMJCardDB.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJTileKinds.h"

namespace {

// The unseen tiles a hand last counted, or a full set when it has not counted them.
tMJTileCounts gUnseenOf(const tHand& hand) {
  // A tally with a total of zero counts as not taken yet, so the fallback built below is used
  // instead.
  if (hand.fUnseenCounts.mTotal() > 0) return hand.fUnseenCounts;
  tMJTileCounts all;
  all.mCompact();
  for (int32_t k = 0; k <= kMJRed; ++k) all.mAdd(k, 4);
  all.mAdd(kMJAnyBonus, 8);
  all.mAdd(kMJJoker, 8);
  all.mAddFrom(hand.fConcealedCounts);
  for (int32_t k = 0; k < kMJKindCount; ++k) {
    const int32_t held = hand.fConcealedCounts.mGetCount(k);
    if (held > 0) all.mRemove(k, std::min(held, all.mGetCount(k)));
  }
  return all;
}

}  // namespace

// The hand gets a copy because mNarrow replaces and releases the result it is given, which must
// not happen to the shared fCardResult. A failed copy is turned from kCardNoRecord into kNoMatch,
// the value callers of this interface test for.
uint32_t tMJCardDB::mCreateMatch(const tHand& /*hand*/) {
  const uint32_t copy = mCopyResult(fCardResult);
  return copy == kCardNoRecord ? kNoMatch : copy;
}

// Replaces the match by one that also fits the given meld, so the caller must store the returned
// index and drop the old one. An unknown match comes back unchanged with remaining at 0.
uint32_t tMJCardDB::mNarrow(uint32_t match, const tMJTileList& meld, bool concealed, const tMJTileCounts& /*unseen*/,
                            int32_t& remaining) {
  remaining = 0;
  if (mGetMatchResult(match) == nullptr) return match;
  std::vector<uint32_t> conditions;
  for (int32_t kind : {kCardKindHand, kCardKindMeld}) {
    // A condition the card file does not define is left out rather than passed on as
    // kCardNoRecord.
    const uint32_t c = mFindCondition(concealed ? "concealed" : "exposed", kind);
    if (c != kCardNoRecord) conditions.push_back(c);
  }
  // The narrowed result is derived from the old one, so the release has to come after this call.
  const uint32_t narrowed = mNarrowResult(match, meld, conditions);
  mReleaseMatchResult(match, true);
  remaining = mCountCardHands(narrowed);
  return narrowed;
}

uint32_t tMJCardDB::mRematch(uint32_t match, const tHand& hand, int32_t skill, int32_t& remaining) {
  remaining = mMatchCard(match, std::clamp(skill, 1, 4), hand.fConcealedCounts, gUnseenOf(hand), 100, -1);
  return match;
}

// Works on the shared fCardResult, not on a hand's own copy. Both the group list and the size
// start again for each candidate, so the caller receives those of the last candidate that passes
// the skill 3 filter. With no such candidate the size is 0 and the list is empty.
int32_t tMJCardDB::mEvaluateClaim(const tMJTileCounts& tiles, int32_t depth, const tMJTileCounts& unseen, int32_t skill,
                                  int32_t tilesLeft, int32_t* groups, int32_t& groupCount) {
  groupCount = 0;
  const int32_t n = mMatchCard(fCardResult, std::clamp(skill, 1, 4), tiles, unseen, std::max(depth, 1), 2);
  int32_t size = 0;
  for (int32_t i = 0; i < n; ++i) {
    const tMJCardCandidate* candidate = mGetResultCandidate(fCardResult, i);
    if (candidate == nullptr) continue;
    // Skill 3 drops hands that are too far off for the tiles left. With 9 tiles used and 1 joker
    // counted the bound is 48 - 40 = 8, so 7 tiles left skips the candidate and 8 keeps it.
    if (skill == 3 && 48 - 4 * (candidate->fUsed.mTotal() + candidate->fJokersCounted) > tilesLeft) continue;
    // The evaluation: the candidate's groups, and the largest exposable group its tiles complete.
    groupCount = 0;
    size = 0;
    for (int32_t c = 0; c < candidate->mChoiceCount(); ++c) {
      const tMJTileCounts* set = mGetTileCounts(candidate->fChoices[c]);
      if (set == nullptr) continue;
      const tMJTileList& list = set->mGetTileList();
      for (int32_t g = 0; g < list.mGetGroupCount(); ++g) {
        if (list.mGetGroupSize(g) == 0) continue;
        // The array has no length parameter, so callers must provide room for 50 entries.
        if (groupCount < 50) groups[groupCount++] = g;
        const tMJMeld* meld =
            g < static_cast<int32_t>(set->mGetMeldIndices().size()) ? mGetMeld(set->mGetMeldIndices()[g]) : nullptr;
        if (meld == nullptr || !meld->mMayBeExposed(*this) || list.mGetGroupSize(g) < 3) continue;
        // Each group is tested against the full set of tiles, so a tile used for one group is
        // still there for the next.
        tMJTileCounts held = tiles;
        int32_t missing = 0;
        for (int32_t t = 0; t < list.mGetGroupSize(g); ++t) {
          const int32_t kind = list.mGetTile(list.mGroupStart(g) + t);
          if (held.mGetCount(kind) > 0)
            held.mRemove(kind, 1);
          else
            ++missing;
        }
        // Jokers may fill the gaps, but at least one place needs a real tile. For a group of 3
        // with 2 missing, 2 counted jokers are enough; with all 3 missing no number of jokers is.
        if (missing <= std::min(candidate->fJokersCounted, static_cast<uint16_t>(list.mGetGroupSize(g) - 1)))
          size = std::max(size, list.mGetGroupSize(g));
      }
    }
  }
  return size;
}

// Sets fWinResult and fWinCount, which mGetWinCandidate reads, so this has to run first. A hand
// without a valid match of its own is tested against the whole card.
int32_t tMJCardDB::mMatchForWin(const tHand& hand, int32_t skill) {
  fWinResult = mGetMatchResult(hand.fCardMatch) != nullptr ? hand.fCardMatch : fCardResult;
  fWinCount = mMatchCard(fWinResult, std::clamp(skill, 1, 4), hand.fConcealedCounts, gUnseenOf(hand), 100, -1);
  return fWinCount;
}

// Returns false for an index outside the last win match, leaving the outputs untouched. A true
// marked means the candidate is not a win.
bool tMJCardDB::mGetWinCandidate(int32_t i, tMJHandCandidate& out, float& score, bool& marked) {
  if (i < 0 || i >= fWinCount) return false;
  const tMJCardCandidate* candidate = mGetResultCandidate(fWinResult, i);
  if (candidate == nullptr) return false;
  mDescribeCandidate(*candidate, out);
  score = candidate->fScore;
  // Only a complete hand wins: nothing missing beyond the jokers, and no tile left over.
  marked = !candidate->mIsComplete() || candidate->fSpare.mTotal() > 0;
  return true;
}

// The output is cleared first, so a candidate whose card hand cannot be found yields an empty
// description.
void tMJCardDB::mDescribeCandidate(const tMJCardCandidate& candidate, tMJHandCandidate& out) const {
  out = tMJHandCandidate();
  const tMJCardHandRecord* hand = candidate.mGetCardHand(*this);
  if (hand == nullptr) return;
  out.fHand.fName = tString(hand->fName.c_str());
  out.fHand.fValue = hand->fScore;
  out.fHand.fTag = tString(hand->fTag.fText.c_str());
  out.fHand.fJokersForbidden = hand->mAllowsJokers(*this) ? 0 : 1;
  // One group per meld of the hand, in card order, from whichever cluster holds it.
  std::vector<tMJCardGroup> groups;
  candidate.mForEachGroup(*this, [&](int32_t, const tMJTileCounts& set, int32_t g) {
    const tMJTileList& list = set.mGetTileList();
    // Clusters share the hand's group numbering and leave groups they do not hold at size 0, so g
    // can index one common array.
    if (groups.size() < static_cast<size_t>(list.mGetGroupCount())) groups.resize(list.mGetGroupCount());
    if (list.mGetGroupSize(g) == 0) return;
    for (int32_t t = 0; t < list.mGetGroupSize(g); ++t)
      groups[g].fKinds.push_back(list.mGetTile(list.mGroupStart(g) + t));
    groups[g].fAllowsJokers = set.mGroupAllowsJokers(g, *this) && hand->mAllowsJokers(*this);
  });
  // Numbers that no cluster filled are dropped here, so a position in fGroups can be lower than
  // the group number on the card.
  for (tMJCardGroup& group : groups)
    if (!group.fKinds.empty()) out.fGroups.push_back(std::move(group));
}

int32_t tMJCardDB::mListSpareTiles(uint32_t match, int32_t skill, const tMJTileCounts& tiles,
                                   const tMJTileCounts& unseen, int32_t depth, std::vector<tMJTileList>& lists) {
  lists.clear();
  const int32_t n = mMatchCard(match, std::clamp(skill, 1, 4), tiles, unseen, std::max(depth, 0), -1.0);
  for (int32_t i = 0; i < n; ++i) {
    const tMJCardCandidate* candidate = mGetResultCandidate(match, i);
    tMJTileList spare;
    if (candidate != nullptr) {
      tMJTileCounts walk = candidate->fSpare;
      for (int32_t k = walk.mFirst(); k != kMJNoKind; k = walk.mNext())
        for (int32_t t = 0; t < walk.mCurrentCount(); ++t) spare.mAdd(k, 0, false);
    }
    // A missing candidate still adds an empty list, which keeps lists[i] in step with candidate i.
    lists.push_back(spare);
  }
  return n;
}

bool tMJCardDB::mGetCandidateFigures(uint32_t match, int32_t i, int32_t& used, int32_t& spare, int32_t& jokers) {
  const tMJCardCandidate* candidate = mGetResultCandidate(match, i);
  if (candidate == nullptr) return false;
  used = candidate->fUsed.mTotal();
  spare = candidate->fSpare.mTotal();
  jokers = candidate->fJokersCounted;
  return true;
}

bool tMJCardDB::mPickCandidateTiles(uint32_t match, int32_t i, int32_t* out, int32_t n) {
  const tMJCardCandidate* candidate = mGetResultCandidate(match, i);
  if (candidate == nullptr) return false;
  candidate->mPickTiles(out, n);
  return true;
}

// Finds the best meld the discard would complete over the top candidates, and returns its number
// of places, or 0 for no claim. claimTiles can be longer than that: three places with one joker
// give four entries.
int32_t tMJCardDB::mEvaluateDiscardClaim(uint32_t match, const tMJTileCounts& tiles, int32_t kind,
                                         const tMJTileCounts& unseen, int32_t skill, int32_t tilesLeft,
                                         std::vector<int32_t>& claimTiles) {
  claimTiles.clear();
  const int32_t mode = std::clamp(skill, 1, 4);
  const int32_t depth = skill == 1 ? 1 : skill == 2 ? 2 : 4;
  const int32_t n = mMatchCard(match, mode, tiles, unseen, static_cast<uint32_t>(depth), -1.0);
  int32_t size = 0;
  double best = 0;
  for (int32_t i = 0; i < n; ++i) {
    const tMJCardCandidate* candidate = mGetResultCandidate(match, i);
    if (candidate == nullptr) continue;
    if (skill == 3 && tilesLeft < 48 - 4 * (candidate->fUsed.mTotal() + candidate->fJokersCounted)) continue;
    // Twice the tile limit, because a joker takes two entries.
    int32_t out[2 * tMJTileList::kMaxTiles];
    int32_t count = 0;
    double score = 0;
    // A claim must beat both the candidate's present score and the best claim found so far, so a
    // later candidate only replaces an earlier one by scoring higher.
    const double current = std::max<double>(best, candidate->fScore);
    // Melds under three places, such as a pair, are not claimed here.
    if (!candidate->mEvaluateClaim(*this, mode, kind, current, unseen, out, count, score, true) || count < 3) continue;
    best = score;
    size = count;
    claimTiles.clear();
    // The meld's tiles: one place per tile, a joker written as 43 and the kind it stands for.
    for (int32_t t = 0, placed = 0; placed < count; ++t, ++placed) {
      claimTiles.push_back(out[t]);
      if (out[t] == kMJJoker) claimTiles.push_back(out[++t]);
    }
  }
  return size;
}
