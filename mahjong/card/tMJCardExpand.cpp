// The expansion of the card: every meld into its concrete tile lists, and every choice of
// alternative melds of a hand into clusters of related melds, each with all its arrangements.
#include <algorithm>

#include "mahjong/card/tMJCardDB.h"
#include "mahjong/card/tMJCardText.h"

namespace {

// The link kinds refer to one earlier group, found by counting back from the current one; the
// other kinds are checked against the groups already placed.
bool gIsLinkKind(uint32_t kind) { return kind == 0x10 || kind == 0x20 || kind == 0x40; }

// The first tile of group g of the list, or 45.
int32_t gFirstOfGroup(const tMJTileList& list, int32_t g) {
  return list.mGetGroupSize(g) > 0 ? list.mGetTile(list.mGroupStart(g)) : 45;
}

// The meld list m (one group) against cluster list l, which holds groups 0 .. i-1.
bool gCheckHandTileRelation(const tMJTileList& l, int32_t i, const tMJTileList& m, uint32_t code) {
  if (code == 0) return true;
  const int32_t c = m.mGetTile(0);
  const uint32_t kind = gRelationKind(code);
  if (gIsLinkKind(kind)) {
    // The code counts backwards: for meld i = 3 and a relation group of 2, the reference is group
    // 1. An empty reference group yields 45, which fails a plain 0x10 link.
    int32_t r = gFirstOfGroup(l, i - gRelationGroup(code));
    if (kind == 0x20) r = gTileTypePlus(r, gRelationOffset(code));
    if (kind == 0x40) r = gTileTypeMinus(r, gRelationOffset(code));
    return r != 45 && (gTileValueMask(c) & gTileValueMask(r)) != 0;
  }
  if (kind == 0x80) {
    // Kind 0x80 compares with the first tile of each group, while 0x100 below compares with every
    // tile. Against a group holding 1-2-3, a 2 passes the former and fails the latter.
    for (int32_t g = 0; g < l.mGetGroupCount(); ++g)
      if (l.mGetGroupSize(g) > 0 && (gTileValueMask(c) & gTileValueMask(gFirstOfGroup(l, g)))) return false;
    return true;
  }
  if (kind == 0x100) {
    for (int32_t t = 0; t < l.mGetCount(); ++t)
      if (gTileValueMask(c) & gTileValueMask(l.mGetTile(t))) return false;
  }
  return true;
}

bool gCheckHandSuitRelation(const tMJTileList& l, int32_t i, const tMJTileList& m, uint32_t code) {
  if (code == 0) return true;
  const uint32_t c = gTileSuitMask(m.mGetTile(0));
  const uint32_t kind = gRelationKind(code);
  if (kind == 0x10) return (c & gTileSuitMask(gFirstOfGroup(l, i - gRelationGroup(code)))) != 0;
  if (kind == 0x80) {
    for (int32_t g = 0; g < l.mGetGroupCount(); ++g)
      if (l.mGetGroupSize(g) > 0 && (c & gTileSuitMask(gFirstOfGroup(l, g)))) return false;
    return true;
  }
  if (kind == 0x200 || kind == 0x400 || kind == 0x800) {
    const int32_t slot = kind == 0x200 ? 1 : kind == 0x400 ? 2 : 3;
    // Only groups that carry a slot flag take part. A group of the same slot must share the suit
    // and a group of another slot must not: a slot 2 meld has to match the slot 2 groups already
    // placed and differ from those of slots 1 and 3.
    for (int32_t g = 0; g < l.mGetGroupCount(); ++g) {
      if (l.mGetGroupFlag(g) == 0 || l.mGetGroupSize(g) == 0) continue;
      const bool meets = (c & gTileSuitMask(gFirstOfGroup(l, g))) != 0;
      if (meets != (l.mGetGroupFlag(g) == slot)) return false;
    }
    return true;
  }
  if (kind == 0x100) {
    for (int32_t t = 0; t < l.mGetCount(); ++t)
      if (c & gTileSuitMask(l.mGetTile(t))) return false;
  }
  return true;
}

using tLists = std::vector<tMJTileList>;

}  // namespace

// Builds the lists one tile at a time: each pass extends every partial list by each kind that
// satisfies both relations to the tiles before it. With 3 kinds in each of two groups, 9 pairs are
// tried and the passing ones kept. The lists are built once and cached; fExpanded is set first, so
// a meld that comes out empty is not tried again.
const std::vector<tMJTileList>& tMJMeld::mExpand(tMJCardDB& db) {
  if (fExpanded) return fLists;
  fExpanded = true;
  fLists.clear();
  const int32_t flag = mSuitSlot();
  for (size_t g = 0; g < fGroups.size(); ++g) {
    tMJTileGroup* group = db.mGetTileGroup(fGroups[g]);
    // A missing tile group voids the whole meld, since a shorter list would pass for a complete
    // one; mExpandChoice gives up on a meld without lists.
    if (group == nullptr) {
      fLists.clear();
      return fLists;
    }
    const std::vector<int32_t>& kinds = group->mBuildCandidates();
    tLists next;
    if (g == 0) {
      for (int32_t k : kinds) {
        next.emplace_back();
        next.back().mStart(k, flag);
      }
    } else {
      for (const tMJTileList& list : fLists)
        for (int32_t k : kinds)
          if (group->mCheckSuitRelation(k, list) && group->mCheckTileRelation(k, list)) {
            next.push_back(list);
            next.back().mAdd(k, flag, false);
          }
    }
    fLists = std::move(next);
  }
  return fLists;
}

// Every earlier evaluation index dies with mClear. The result is added before the expansion
// because mExpandHand appends to it by index. A card that does not exist still yields a valid,
// empty result, which becomes fCardResult.
uint32_t tMJCardDB::mEvaluateCard(uint32_t card) {
  mClear();
  tMJMatchResult result;
  result.fSource = card;
  const uint32_t index = mAddMatchResult(result, false);
  if (const tMJCard* record = mGetCard(card)) {
    const std::vector<uint32_t> hands = record->fHands;
    for (uint32_t h : hands) mExpandHand(index, h);
  }
  fCardResult = index;
  return index;
}

void tMJCardDB::mExpandHand(uint32_t result, uint32_t handIndex) {
  const tMJCardHandRecord* hand = mGetHand(handIndex);
  if (hand == nullptr || hand->fGroupSizes.empty()) return;
  const tMJCardHandRecord copy = *hand;
  for (uint32_t m : copy.fMelds)
    if (tMJMeld* meld = mGetMeld(m)) meld->mExpand(*this);
  // Every combination of one alternative per group, the later groups turning fastest.
  const size_t groups = copy.fGroupSizes.size();
  std::vector<int32_t> pick(groups, 0);
  std::vector<uint32_t> melds(groups);
  // The budget is set once per hand and shared by all its choices, so a hand with many
  // alternatives may stop with only its first choices expanded.
  fExpandBudget = kMaxHandLists;
  for (;;) {
    if (fExpandBudget <= 0) return;
    for (size_t g = 0; g < groups; ++g)
      melds[g] = copy.fMelds[copy.mFirstMeldOfGroup(static_cast<int32_t>(g)) + pick[g]];
    mExpandChoice(result, handIndex, melds);
    // Steps the picks like an odometer: with group sizes 2 and 3 they run 00, 01, 02, 10, 11, 12.
    // When the first position wraps too, g reaches 0 and the hand is done.
    size_t g = groups;
    while (g > 0 && ++pick[g - 1] >= copy.fGroupSizes[g - 1]) pick[--g] = 0;
    if (g == 0) return;
  }
}

// Places the chosen melds one by one. A meld related to earlier ones joins their cluster, merging
// clusters where it must, and an unrelated one starts its own. Every list has one group per meld
// placed so far, empty where the meld belongs to another cluster, so group numbers equal hand
// positions in all clusters. Any early return drops the whole choice, and nothing has been added
// to the pools by then.
void tMJCardDB::mExpandChoice(uint32_t result, uint32_t handIndex, const std::vector<uint32_t>& melds) {
  const int32_t n = static_cast<int32_t>(melds.size());
  if (n > tMJTileList::kMaxGroups) return;
  std::vector<tLists> clusters;
  std::vector<int32_t> clusterOf(n, -1);
  int32_t firstSlotted = -1;
  // Replaces clusters a and b by all pairs of their lists: 100 and 50 lists make 5000, while 300
  // and 300 would make 90000 and are refused by kMaxClusterLists. The size is checked before
  // anything is built or charged. Callers pass a < b, so erasing b does not shift a.
  const auto merge = [&](int32_t a, int32_t b) {
    tLists merged;
    const size_t product = clusters[a].size() * clusters[b].size();
    if (product > kMaxClusterLists || static_cast<int64_t>(product) > fExpandBudget) return false;
    fExpandBudget -= static_cast<int64_t>(product);
    for (const tMJTileList& x : clusters[a])
      for (const tMJTileList& y : clusters[b]) {
        merged.emplace_back();
        merged.back().mMergeGroups(x, y);
      }
    clusters[a] = std::move(merged);
    clusters.erase(clusters.begin() + b);
    // Renumbers after the erase: with a = 0 and b = 2, a meld of cluster 2 moves to 0, one of
    // cluster 3 to 2, and one of cluster 1 stays. Melds not yet placed keep -1.
    for (int32_t& c : clusterOf) c = c == b ? a : c > b ? c - 1 : c;
    return true;
  };
  for (int32_t i = 0; i < n; ++i) {
    tMJMeld* meld = mGetMeld(melds[i]);
    if (meld == nullptr) return;
    const tLists& lists = meld->mExpand(*this);
    if (lists.empty()) return;
    const uint32_t tr = meld->fHandTileRelation, sr = meld->fHandSuitRelation;
    const int32_t slot = meld->mSuitSlot();
    std::vector<int32_t> refs;
    bool mergeAll = false;
    // Collects which earlier melds must share a cluster with meld i. A link needs just its target;
    // the other kinds look at all earlier groups, so every cluster has to be merged before they
    // can be checked. A link that does not land on an earlier meld is treated the same way.
    const auto refer = [&](uint32_t code) {
      if (code == 0) return;
      if (gIsLinkKind(gRelationKind(code))) {
        const int32_t back = i - gRelationGroup(code);
        if (back >= 0 && back < i)
          refs.push_back(back);
        else
          mergeAll = true;
      } else {
        mergeAll = true;
      }
    };
    refer(tr);
    // Suit slots are compared between melds, so each slotted meld is tied to the first slotted
    // one; that brings them all into one cluster.
    if (slot != 0) {
      if (firstSlotted >= 0)
        refs.push_back(firstSlotted);
      else
        firstSlotted = i;
    } else {
      refer(sr);
    }
    int32_t target = -1;
    if (i > 0 && mergeAll && !clusters.empty()) {
      while (clusters.size() > 1)
        if (!merge(0, 1)) return;
      target = 0;
    } else if (i > 0 && !refs.empty()) {
      target = clusterOf[refs[0]];
      // The cluster is read again for each reference because a merge renumbers clusterOf. The
      // merged lists land at the lower index, which becomes the target.
      for (int32_t r : refs)
        if (clusterOf[r] != target) {
          const int32_t other = clusterOf[r];
          const int32_t low = std::min(target, other), high = std::max(target, other);
          if (!merge(low, high)) return;
          target = low;
        }
    }
    if (target < 0) {
      fExpandBudget -= static_cast<int64_t>(lists.size());
      tLists fresh;
      for (const tMJTileList& m : lists) {
        fresh.emplace_back();
        // Starts with i empty groups for the melds before this one and puts the meld after them as
        // group i; the other clusters get an empty group at the same place.
        fresh.back().mResetGroups(i);
        fresh.back().mInsertGroup(i - 1, m, 0);
      }
      for (tLists& cluster : clusters)
        for (tMJTileList& l : cluster) l.mAddEmptyGroup();
      clusters.push_back(std::move(fresh));
      clusterOf[i] = static_cast<int32_t>(clusters.size()) - 1;
      continue;
    }
    tLists joined;
    for (const tMJTileList& l : clusters[target])
      for (const tMJTileList& m : lists)
        if (gCheckHandSuitRelation(l, i, m, sr) && gCheckHandTileRelation(l, i, m, tr)) {
          // Each kept pair costs one unit of the budget and rejected pairs cost nothing. Running
          // out drops the choice, because a partly filled cluster would silently lack
          // arrangements.
          if (joined.size() >= kMaxClusterLists || --fExpandBudget < 0) return;
          joined.push_back(l);
          if (!joined.back().mInsertGroup(i - 1, m, 0)) return;
        }
    // No arrangement satisfies the relations, so this choice of melds cannot be played.
    if (joined.empty()) return;
    clusters[target] = std::move(joined);
    for (size_t c = 0; c < clusters.size(); ++c)
      if (static_cast<int32_t>(c) != target)
        for (tMJTileList& l : clusters[c]) l.mAddEmptyGroup();
    clusterOf[i] = target;
  }
  // The invariants: at most 14 tiles, and every arrangement of a cluster of one size.
  int32_t total = 0;
  // No cluster is empty here, since empty melds and empty joins have already returned, so front()
  // is valid. As all lists of a cluster have one size, the first stands for it in the total:
  // clusters of 8 and 6 tiles pass, 8 and 7 do not.
  for (const tLists& cluster : clusters) {
    for (const tMJTileList& l : cluster)
      if (l.mGetCount() != cluster.front().mGetCount()) return;
    total += cluster.front().mGetCount();
  }
  if (total > 14 || clusters.size() > static_cast<size_t>(tMJCardCandidate::kMaxChoices)) return;
  tMJHandInPlay hand;
  hand.fHand = handIndex;
  for (const tLists& cluster : clusters) {
    tMJGroupSet set;
    set.fAlternatives.reserve(cluster.size());
    for (const tMJTileList& l : cluster) {
      tMJTileCounts counts;
      counts.mFromTileList(melds, l);
      // Adding with reuse lets equal tile-count sets, and below equal group sets and hands in
      // play, share one record.
      set.fAlternatives.push_back(mAddTileCounts(counts, true));
    }
    hand.fClusters.push_back(mAddGroupSet(set, true));
  }
  const uint32_t added = mAddHandInPlay(hand, true);
  tMJMatchResult* r = mGetMatchResult(result);
  // Two choices can end in the same shared hand in play, which is then listed once.
  if (r != nullptr && std::find(r->fHands.begin(), r->fHands.end(), added) == r->fHands.end())
    r->fHands.push_back(added);
}

uint32_t tMJCardDB::mCopyGroupSet(uint32_t set) {
  const tMJGroupSet* from = mGetGroupSet(set);
  if (from == nullptr) return kCardNoRecord;
  tMJGroupSet copy;
  const std::vector<uint32_t> alternatives = from->fAlternatives;
  for (uint32_t a : alternatives)
    if (const tMJTileCounts* counts = mGetTileCounts(a)) {
      // Copied by value because the add below may move the table that counts points into.
      const tMJTileCounts value = *counts;
      copy.fAlternatives.push_back(mAddTileCounts(value, false));
    }
  return mAddGroupSet(copy, false);
}

uint32_t tMJCardDB::mCopyHandInPlay(const tMJHandInPlay& from) {
  tMJHandInPlay copy;
  copy.fHand = from.fHand;
  const std::vector<uint32_t> clusters = from.fClusters;
  // A group set that cannot be found leaves kCardNoRecord in its place, so the clusters keep their
  // order.
  for (uint32_t c : clusters) copy.fClusters.push_back(mCopyGroupSet(c));
  return mAddHandInPlay(copy, false);
}

// Copies the hands in play down to their tile counts, without reuse, so the copy can be released
// apart from the original. Candidates are not copied.
uint32_t tMJCardDB::mCopyResult(uint32_t result) {
  const tMJMatchResult* from = mGetMatchResult(result);
  if (from == nullptr) return kCardNoRecord;
  tMJMatchResult copy;
  copy.fSource = from->fSource;
  const std::vector<uint32_t> hands = from->fHands;
  for (uint32_t h : hands)
    if (const tMJHandInPlay* hand = mGetHandInPlay(h)) {
      const tMJHandInPlay value = *hand;
      copy.fHands.push_back(mCopyHandInPlay(value));
    }
  return mAddMatchResult(copy, false);
}

// Builds a new result of the hands in play that can still hold the exposed meld. Each cluster able
// to hold it gives a hand in play of its own, so a hand with two such clusters gives two. If
// nothing fits, the index of an empty result is returned, not kCardNoRecord.
uint32_t tMJCardDB::mNarrowResult(uint32_t result, const tMJTileList& exposedMeld,
                                  const std::vector<uint32_t>& conditions) {
  tMJMatchResult* from = mGetMatchResult(result);
  if (from == nullptr) return kCardNoRecord;
  from->fBest = 2.0;
  tMJMatchResult narrowed;
  narrowed.fSource = from->fSource;
  const std::vector<uint32_t> hands = from->fHands;
  // Only the last group of exposedMeld is matched.
  const int32_t meldGroup = exposedMeld.mGetGroupCount() - 1;
  for (uint32_t h : hands) {
    const tMJHandInPlay* hand = mGetHandInPlay(h);
    if (hand == nullptr) continue;
    const tMJHandInPlay value = *hand;
    // Compatible: no condition of the card hand overrides the situation's conditions.
    bool compatible = true;
    if (const tMJCardHandRecord* record = mGetHand(value.fHand))
      for (uint32_t mine : record->fConditions)
        for (uint32_t given : conditions) {
          const tMJCondition* a = mGetCondition(mine);
          const tMJCondition* b = mGetCondition(given);
          if (a != nullptr && b != nullptr && a->mSupersedesCondition(*b)) compatible = false;
        }
    if (!compatible) continue;
    for (size_t i = 0; i < value.fClusters.size(); ++i) {
      const tMJGroupSet* set = mGetGroupSet(value.fClusters[i]);
      if (set == nullptr) continue;
      tMJGroupSet kept;
      const std::vector<uint32_t> alternatives = set->fAlternatives;
      for (uint32_t a : alternatives) {
        const tMJTileCounts* stored = mGetTileCounts(a);
        if (stored == nullptr) continue;
        const tMJTileCounts counts = *stored;  // adding below may move the table
        const tMJTileList& list = counts.mGetTileList();
        // An alternative that matches in two groups is kept twice, each time with a different
        // group emptied.
        for (int32_t g = 0; g < list.mGetGroupCount(); ++g)
          if (list.mGroupMatches(g, exposedMeld, meldGroup)) {
            tMJTileList emptied = list;
            // The group is emptied, not removed, so the later groups keep their numbers and stay
            // in line with the meld indices passed beside them.
            emptied.mEmptyGroup(g);
            tMJTileCounts alternative;
            alternative.mFromTileList(counts.mGetMeldIndices(), emptied);
            kept.fAlternatives.push_back(mAddTileCounts(alternative, false));
          }
      }
      if (kept.fAlternatives.empty()) continue;
      tMJHandInPlay fresh;
      fresh.fHand = value.fHand;
      // The other clusters are copied afresh for each new hand in play, so no two of them share
      // records that a deep release would free.
      for (size_t j = 0; j < value.fClusters.size(); ++j)
        fresh.fClusters.push_back(j == i ? mAddGroupSet(kept, false) : mCopyGroupSet(value.fClusters[j]));
      narrowed.fHands.push_back(mAddHandInPlay(fresh, false));
    }
  }
  return mAddMatchResult(narrowed, false);
}
