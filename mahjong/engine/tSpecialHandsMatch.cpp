// The special hands' matcher: a player's tiles against one hand's groups, by recursion over the
// groups in pattern order, with the slots of the relations bound as sets are chosen.
#include <algorithm>
#include <initializer_list>

#include "engine/foundation/tDebug.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tSpecialHands.h"

namespace {

using tCandidate = tSpecialGroup::tCandidate;
using tTileList = std::vector<const tMJLogicTile*>;

// Once the search for one hand has recorded this many waits it stops, and mTest then reports no
// match; the waits already entered stay in the player's table.
constexpr int32_t kMaxWaits = 64;

bool gIsJoker(const tMJLogicTile* tile) { return tile->fKind == kMJJoker; }

// Numbers 0-8 of any suit, winds 9-12, dragons 13-15.
int32_t gFaceValue(int32_t kind) {
  if (gIsSuitKind(kind)) return kind % 9;
  if (gIsWindKind(kind)) return 9 + kind - kMJEast;
  if (gIsDragonKind(kind)) return 13 + kind - kMJWhite;
  return tSpecialHands::kUnsetFace;
}

// Bams 1, craks 2, dots 3, the rest 0.
int32_t gSuitValue(int32_t kind) {
  if (kind >= kMJFirstBamboo && kind < kMJFirstDot) return 1;
  if (kind >= 0 && kind < kMJFirstBamboo) return 2;
  if (kind >= kMJFirstDot && kind <= 26) return 3;
  return 0;
}

bool gIsGreenRank(int32_t rank) { return rank == 2 || rank == 3 || rank == 4 || rank == 6 || rank == 8; }
bool gIsRedRank(int32_t rank) { return rank == 1 || rank == 5 || rank == 7 || rank == 9; }

// The suit of a kind as the tile words name them: 1 bams, 2 craks, 3 dots.
bool gInSuit(int32_t kind, int32_t suit) { return gIsSuitKind(kind) && gSuitValue(kind) == suit; }

// Applied on top of the face test, so a tile must pass both. Codes 4 to 6 let honours through
// beside one suit, and code 7 takes suit tiles only.
bool gSuitAdmits(int32_t code, int32_t kind) {
  switch (code) {
    case 0: return true;
    case 1: return gInSuit(kind, 1);
    case 2: return gInSuit(kind, 2);
    case 3: return gInSuit(kind, 3);
    case 4: return gInSuit(kind, 1) || gIsHonourKind(kind);
    case 5: return gInSuit(kind, 2) || gIsHonourKind(kind);
    case 6: return gInSuit(kind, 3) || gIsHonourKind(kind);
    case 7: return gIsSuitKind(kind);
    default: return true;  // "cross" is a test of the whole set
  }
}

constexpr int32_t kCross = 8;

}  // namespace

tSpecialMatchState::tSpecialMatchState(const tSpecialHand& source) : tSpecialMatchState(source.fMatch) {}

// A joker passes before any face or suit test. Codes 0-8 name a number in any suit, so code 4
// admits kinds 4, 13 and 22; 9-15 name one wind or dragon, and higher codes name classes of tiles.
bool tSpecialHands::mAdmits(const tSpecialGroup& group, const tMJLogicTile& tile, int32_t code) const {
  if (tile.fKind == kMJJoker) return true;
  const int32_t k = tile.fKind;
  const int32_t rank = gIsSuitKind(k) ? k % 9 + 1 : 0;
  bool admitted = false;
  if (code >= 0 && code <= 8) {
    admitted = gIsSuitKind(k) && k % 9 == code;
  } else if (code >= 9 && code <= 12) {
    admitted = k == kMJEast + code - 9;
  } else if (code >= 13 && code <= 15) {
    admitted = k == kMJWhite + code - 13;
  } else {
    switch (code) {
      case 16: admitted = gIsDragonKind(k); break;
      case 17: admitted = gIsWindKind(k); break;
      case 18: admitted = gIsSimpleTile(k); break;
      case 19: admitted = gIsTerminalKind(k); break;
      case 20: admitted = gIsHonourKind(k); break;
      case 21: admitted = gIsTerminalKind(k) || gIsHonourKind(k); break;
      // This answer depends on fKindCounts as well as on the tile, so the counts must be right
      // before candidates are built. mRecordWait raises a count for the drawn tile for this
      // reason.
      case 22: admitted = k >= 0 && k < static_cast<int32_t>(fKindCounts.size()) && fKindCounts[k] >= 2; break;
      case 24: admitted = gInSuit(k, 1) && gIsGreenRank(rank); break;
      case 25: admitted = gInSuit(k, 3) && gIsGreenRank(rank); break;
      case 26: admitted = gInSuit(k, 2) && gIsGreenRank(rank); break;
      case 27: admitted = (gInSuit(k, 1) && gIsGreenRank(rank)) || k == kMJGreen; break;
      case 28: admitted = gInSuit(k, 1) && gIsRedRank(rank); break;
      case 29: admitted = gInSuit(k, 3) && gIsRedRank(rank); break;
      case 30: admitted = gInSuit(k, 2) && gIsRedRank(rank); break;
      case 31: admitted = (gInSuit(k, 2) && gIsGreenRank(rank)) || k == kMJRed; break;
      case 32: admitted = gInSuit(k, 1) || k == kMJGreen || k == kMJRed; break;
      case 33: admitted = (gInSuit(k, 1) && gIsRedRank(rank)) || k == kMJRed; break;
      case 34: admitted = (gInSuit(k, 3) && gIsGreenRank(rank)) || k == kMJWhite; break;
      case 35: admitted = !gIsDragonKind(k); break;
      default: admitted = true; break;  // 23 "any"
    }
  }
  return admitted && gSuitAdmits(group.fSuitCode, k);
}

// Lists every way the given tiles can form one set of the group, as positions in the tile list
// plus a bit mask of them. Positions below concealed are free tiles; the exposed sets follow,
// three tiles each. Relations to other groups are not looked at here: mBind tests them during the
// search.
void tSpecialHands::mBuildCandidates(tSpecialGroup& group, const tTileList& tiles, size_t concealed,
                                     const std::vector<tTileSet>* exposed) const {
  group.fCandidates.clear();
  group.fBuilt = 1;
  const bool cross = group.fSuitCode == kCross;
  // Only the first position is held against the group's tile code, so the order in which callers
  // pass positions matters. The mask has one bit per position, which limits the tile list to 32
  // entries.
  const auto add = [&](std::initializer_list<size_t> at) {
    tCandidate candidate;
    for (const size_t i : at) {
      candidate.fTiles[candidate.fCount++] = static_cast<uint8_t>(i);
      candidate.fMask |= 1u << i;
    }
    const tMJLogicTile& first = *tiles[candidate.fTiles[0]];
    if (!mAdmits(group, first, group.fTileCodes[0])) return;
    if (cross) {
      // A crossed set may not repeat a kind. The cross pung loop can offer two copies of one tile
      // from its list, for example kinds 4, 13 and 13, and this drops them.
      for (uint8_t a = 0; a < candidate.fCount; ++a)
        for (uint8_t b = a + 1; b < candidate.fCount; ++b) {
          const tMJLogicTile* x = tiles[candidate.fTiles[a]];
          const tMJLogicTile* y = tiles[candidate.fTiles[b]];
          if (!gIsJoker(x) && !gIsJoker(y) && x->fKind == y->fKind) return;
        }
    }
    group.fCandidates.push_back(candidate);
  };
  const auto exposedOf = [&](int32_t kind) {
    if (exposed == nullptr) return;
    for (size_t e = 0; e < exposed->size(); ++e) {
      const int32_t k = (*exposed)[e].fKind;
      // An exposed kong serves as a pung, because mCollect keeps just the first three tiles of
      // each exposed set.
      const bool fits = kind == tTileSet::kPung ? (k == tTileSet::kPung || k == tTileSet::kKong) : k == kind;
      // The e-th exposed set starts at concealed + 3 * e: with 7 concealed tiles, set 1 holds
      // positions 10 to 12. This works only while fExposed and fTiles are filled in step.
      const size_t at = concealed + 3 * e;
      if (fits && at + 2 < tiles.size()) add({at, at + 1, at + 2});
    }
  };
  const auto sameNumberOtherSuit = [&](const tMJLogicTile* t, const tMJLogicTile* c, bool dragons) {
    // Asking for a higher kind than t makes the lowest kind the anchor of a crossed set, so the
    // same tiles are not listed again from another member.
    if (gIsJoker(c) || c->fKind <= t->fKind) return false;
    if (gIsSuitKind(t->fKind)) return gIsSuitKind(c->fKind) && c->fKind % 9 == t->fKind % 9;
    return dragons && gIsDragonKind(t->fKind) && gIsDragonKind(c->fKind);
  };
  const auto firstOfKind = [&](size_t i) {
    for (size_t j = 0; j < i; ++j)
      if (tiles[j]->fKind == tiles[i]->fKind) return false;
    return true;
  };
  switch (group.fType) {
    case tSpecialGroup::kPung:
      if (cross) {
        // One copy of each kind is enough as anchor. A crossed pung takes concealed tiles only, as
        // the break below leaves before the exposed sets are added.
        for (size_t i = 0; i < concealed; ++i) {
          if (gIsJoker(tiles[i]) || !firstOfKind(i)) continue;
          std::vector<size_t> list;
          for (size_t j = 0; j < concealed; ++j)
            if (sameNumberOtherSuit(tiles[i], tiles[j], true)) list.push_back(j);
          for (size_t a = 0; a < list.size(); ++a)
            for (size_t b = a + 1; b < list.size(); ++b) add({i, list[a], list[b]});
        }
        break;
      }
      for (size_t i = 0; i < concealed; ++i) {
        std::vector<size_t> list;
        // A joker can stand in only at a position after the natural tile i, which keeps a natural
        // tile first for mAdmits and mBind. When tile i is itself a joker, only further jokers
        // match it.
        for (size_t j = i + 1; j < concealed; ++j)
          if (tiles[j]->fKind == tiles[i]->fKind || (!gIsJoker(tiles[i]) && gIsJoker(tiles[j]))) list.push_back(j);
        for (size_t a = 0; a < list.size(); ++a)
          for (size_t b = a + 1; b < list.size(); ++b) add({i, list[a], list[b]});
      }
      exposedOf(tTileSet::kPung);
      break;
    case tSpecialGroup::kPair:
      for (size_t i = 0; i < concealed; ++i) {
        if (gIsJoker(tiles[i])) continue;
        // A crossed pair is ordered by kind and not by position, so its partner may lie earlier in
        // the list and the scan starts at 0. A plain pair looks forward only, which lists each
        // pair of positions once. Jokers never enter a pair.
        for (size_t j = cross ? 0 : i + 1; j < concealed; ++j) {
          const bool fits = cross ? sameNumberOtherSuit(tiles[i], tiles[j], false) : tiles[j]->fKind == tiles[i]->fKind;
          if (fits) add({i, j});
        }
      }
      break;
    case tSpecialGroup::kChow:
      if (cross) break;
      if (group.fRunLength == 3) {
        for (size_t i = 0; i < concealed; ++i) {
          const int32_t k = tiles[i]->fKind;
          // The low tile must be held as a natural tile, and its place in the suit can be at most
          // 6, or the run would cross into the next suit. The first copy is enough, since placeOf
          // gathers the other copies and the jokers.
          if (!gIsSuitKind(k) || k % 9 > 6 || !firstOfKind(i)) continue;
          const auto placeOf = [&](int32_t kind) {
            std::vector<size_t> list;
            for (size_t j = 0; j < concealed; ++j)
              if (tiles[j]->fKind == kind || gIsJoker(tiles[j])) list.push_back(j);
            return list;
          };
          const std::vector<size_t> p0 = placeOf(k), p1 = placeOf(k + 1), p2 = placeOf(k + 2);
          for (const size_t a : p0)
            for (const size_t b : p1)
              for (const size_t c : p2)
                if (a != b && b != c && a != c) add({a, b, c});
        }
        exposedOf(tTileSet::kChow);
      } else if (group.fRunLength >= 7 && group.fRunLength <= 9) {
        for (int32_t suit = 0; suit < 3; ++suit) {
          // A run of 7 can start at 0, 1 or 2, a run of 9 only at 0. Each number takes the first
          // copy held, and jokers do not fill gaps.
          for (int32_t start = 0; start + group.fRunLength <= 9; ++start) {
            tCandidate candidate;
            for (int32_t r = start; r < start + group.fRunLength; ++r) {
              size_t at = concealed;
              for (size_t j = 0; j < concealed && at == concealed; ++j)
                if (tiles[j]->fKind == suit * 9 + r) at = j;
              if (at == concealed) {
                // A count of zero marks the run as broken, so the test after the loop drops the
                // part already gathered.
                candidate.fCount = 0;
                break;
              }
              candidate.fTiles[candidate.fCount++] = static_cast<uint8_t>(at);
              candidate.fMask |= 1u << at;
            }
            if (candidate.fCount != 0 && mAdmits(group, *tiles[candidate.fTiles[0]], group.fTileCodes[0]))
              group.fCandidates.push_back(candidate);
          }
        }
      }
      break;
    case tSpecialGroup::kTile:
      if (cross) break;
      for (size_t i = 0; i < concealed; ++i)
        if (!gIsJoker(tiles[i])) add({i});
      break;
    case tSpecialGroup::kFourTiles: {
      if (cross) break;
      // Each position has its own tile code, unlike the other sets, where only the first tile is
      // tested. Positions rise from a to d, so the tiles must meet the four codes in the order
      // they are held.
      const auto fits = [&](size_t i, size_t word) {
        return !gIsJoker(tiles[i]) && mAdmits(group, *tiles[i], group.fTileCodes[word]);
      };
      for (size_t a = 0; a < concealed; ++a) {
        if (!fits(a, 0)) continue;
        for (size_t b = a + 1; b < concealed; ++b) {
          if (!fits(b, 1)) continue;
          for (size_t c = b + 1; c < concealed; ++c) {
            if (!fits(c, 2)) continue;
            for (size_t d = c + 1; d < concealed; ++d)
              if (fits(d, 3)) add({a, b, c, d});
          }
        }
      }
      break;
    }
    default: break;
  }
}

// Tests a candidate against what earlier groups have fixed and fixes what is still open. The slots
// may be partly changed when it returns false, so callers pass a copy they can throw away.
bool tSpecialHands::mBind(const tSpecialGroup& group, const tTileList& tiles, const tCandidate& candidate,
                          tSlots& slots) const {
  const tMJLogicTile* first = tiles[candidate.fTiles[0]];
  // Here the four tiles are compared with each other, not with the slots. Kinds 4 and 13 clash,
  // since both have face value 4.
  if (group.fType == tSpecialGroup::kFourTiles && group.fFaceRelation == tSpecialGroup::kRelDifferent) {
    for (uint8_t a = 0; a < candidate.fCount; ++a)
      for (uint8_t b = a + 1; b < candidate.fCount; ++b)
        if (gFaceValue(tiles[candidate.fTiles[a]]->fKind) == gFaceValue(tiles[candidate.fTiles[b]]->fKind))
          return false;
  }
  // With a joker in first place there is no face or suit to read, so the set fits whatever is
  // bound and binds nothing itself.
  if (gIsJoker(first)) return true;
  // Separate slots must hold separate values: if slot 0 already has face 4, another slot cannot be
  // bound to 4 as well.
  const auto heldElsewhere = [](const std::array<int32_t, kSlots>& values, int32_t slot, int32_t value) {
    for (int32_t i = 0; i < kSlots; ++i)
      if (i != slot && values[static_cast<size_t>(i)] == value) return true;
    return false;
  };
  // The face.
  const int32_t face = gFaceValue(first->fKind);
  const int32_t faceSlot = group.fFaceSlot;
  if (group.fFaceRelation == tSpecialGroup::kRelSame) {
    int32_t& bound = slots.fFace[0];
    if (bound == kUnsetFace)
      bound = group.fTileCodes[0];
    else if (bound != group.fTileCodes[0])
      return false;
  } else if (group.fFaceRelation == tSpecialGroup::kRelConsec) {
    // The first such group may have any face; each later one in pattern order must be exactly one
    // higher, as in 2, 3, 4. A step down fails, so the order of the groups matters.
    if (slots.fLastConsec >= 0 && face != slots.fLastConsec + 1) return false;
    slots.fLastConsec = face;
  } else if (group.fFaceRelation >= 0 && group.fFaceRelation < tSpecialGroup::kNoSlot &&
             group.fType != tSpecialGroup::kFourTiles) {
    int32_t& bound = slots.fFace[static_cast<size_t>(faceSlot)];
    if (bound == kUnsetFace) {
      if (heldElsewhere(slots.fFace, faceSlot, face)) return false;
      bound = face;
    } else if (bound != face) {
      return false;
    }
  }
  // The suit.
  const int32_t suitSlot = group.fSuitSlot;
  if (suitSlot == tSpecialGroup::kNoSlot) return true;
  const auto bindSuit = [&](int32_t slot, int32_t value) {
    int32_t& bound = slots.fSuit[static_cast<size_t>(slot)];
    if (bound == 0) {
      if (group.fSuitRelation != tSpecialGroup::kRelSame && heldElsewhere(slots.fSuit, slot, value)) return false;
      bound = value;
      return true;
    }
    return bound == value;
  };
  if (group.fType == tSpecialGroup::kPair && group.fSuitCode == kCross &&
      group.fSuitRelation != tSpecialGroup::kRelSame && suitSlot + 1 < kSlots) {
    // A crossed pair takes its two suits from its slot and the next.
    for (uint8_t i = 0; i < candidate.fCount; ++i) {
      const int32_t value = gSuitValue(tiles[candidate.fTiles[i]]->fKind);
      // A suit that one of the two slots already holds needs no binding. With both slots empty, a
      // crak and then a bam put 2 in the first slot and 1 in the next; with both taken, a third
      // suit fails.
      if (slots.fSuit[static_cast<size_t>(suitSlot)] == value ||
          slots.fSuit[static_cast<size_t>(suitSlot + 1)] == value)
        continue;
      if (!(slots.fSuit[static_cast<size_t>(suitSlot)] == 0 ? bindSuit(suitSlot, value)
                                                            : bindSuit(suitSlot + 1, value)))
        return false;
    }
    return true;
  }
  return bindSuit(suitSlot, gSuitValue(first->fKind));
}

// Checks a rule over all collected tiles, exposed ones included, without using any up. The counted
// rules forgive one offending tile while waiting; the joker and all-paired rules make no such
// allowance.
bool tSpecialHands::mConstraintHolds(const tSpecialGroup& group, bool waiting) const {
  int32_t offending = 0;
  const auto count = [&](bool (*bad)(int32_t kind)) {
    for (const tMJLogicTile* tile : fTiles)
      if (bad(tile->fKind)) ++offending;
    return offending <= (waiting ? 1 : 0);
  };
  switch (group.fType) {
    case tSpecialGroup::kAllHonours: return count([](int32_t k) { return k != kMJJoker && !gIsHonourKind(k); });
    case tSpecialGroup::kNoHonours: return count([](int32_t k) { return gIsHonourKind(k); });
    case tSpecialGroup::kAllTerminalsHonours:
      return count([](int32_t k) { return k != kMJJoker && !gIsHonourKind(k) && !gIsTerminalKind(k); });
    case tSpecialGroup::kNoTerminalsHonours:
      return count([](int32_t k) { return gIsHonourKind(k) || gIsTerminalKind(k); });
    case tSpecialGroup::kNoWind: return count([](int32_t k) { return gIsWindKind(k); });
    case tSpecialGroup::kNoDragon: return count([](int32_t k) { return gIsDragonKind(k); });
    case tSpecialGroup::kNoJoker:
      return std::none_of(fTiles.begin(), fTiles.end(), [](const tMJLogicTile* t) { return gIsJoker(t); });
    case tSpecialGroup::kAllPaired:
      return std::all_of(fTiles.begin(), fTiles.end(), [this](const tMJLogicTile* t) {
        return gIsJoker(t) || fKindCounts[static_cast<size_t>(t->fKind)] >= 2;
      });
    default: return true;
  }
}

// What one mTest call shares across all levels of the recursion. Used tiles and slots are passed
// by value instead, so they undo themselves on backtracking.
struct tSpecialHands::tSearch {
  tSpecialHand* fHand = nullptr;
  tHand* fPlayerHand = nullptr;
  std::vector<int32_t> fLevels;  // the group of each level (a group of count n has n levels)
  std::vector<int32_t> fChosen;  // the candidate of each level, -1 left open
  bool fWaiting = false;
  int32_t fWaits = 0;
};

// Depth-first search with one set per level. A result of true ends the whole search, either
// because every level is filled or because the limit of waits is reached; a recorded wait below
// the limit returns false so that further waits are found.
bool tSpecialHands::mRecurse(tSearch& search, size_t level, uint32_t used, tSlots slots, int32_t skipped) {
  if (level == search.fLevels.size()) {
    if (skipped >= 0) {
      mRecordWait(search, used, slots, skipped);
      return search.fWaits >= kMaxWaits;
    }
    tSpecialMatchState& match = search.fHand->fMatch;
    // Assigning a fresh state also drops the skipped group and unused tiles that an earlier wait
    // in this search may have left.
    match = tSpecialMatchState();
    for (size_t i = 0; i < search.fLevels.size(); ++i) {
      const tCandidate& chosen =
          fGroups[static_cast<size_t>(search.fLevels[i])].fCandidates[static_cast<size_t>(search.fChosen[i])];
      auto& set = match.fMatchedSets.emplace_back();
      for (uint8_t t = 0; t < chosen.fCount; ++t) set.push_back(fTiles[chosen.fTiles[t]]);
    }
    return true;
  }
  const int32_t g = search.fLevels[level];
  const tSpecialGroup& group = fGroups[static_cast<size_t>(g)];
  // Sets of one group are taken in candidate order, so that no order of them is tried twice.
  size_t from = 0;
  // With count 2 and candidates 0 to 2, this tries 0-1, 0-2 and 1-2 only. After a level left open
  // there is no position to go on from, so the scan starts at 0.
  if (level > 0 && search.fLevels[level - 1] == g && search.fChosen[level - 1] >= 0)
    from = static_cast<size_t>(search.fChosen[level - 1]) + 1;
  for (size_t c = from; c < group.fCandidates.size(); ++c) {
    const tCandidate& candidate = group.fCandidates[c];
    if ((candidate.fMask & used) != 0) continue;
    tSlots bound = slots;
    if (!mBind(group, fTiles, candidate, bound)) continue;
    search.fChosen[level] = static_cast<int32_t>(c);
    if (mRecurse(search, level + 1, used | candidate.fMask, bound, skipped)) return true;
  }
  // At most one level may be left open, and only after all its candidates have been tried. The
  // level number is passed down so mRecordWait knows which group the drawn tile has to complete.
  if (search.fWaiting && skipped < 0) {
    search.fChosen[level] = -1;
    if (mRecurse(search, level + 1, used, slots, static_cast<int32_t>(level))) return true;
  }
  return false;
}

// Tries each kind as the drawn tile and keeps those that complete the open group with the leftover
// tiles. With 3 and 4 of one suit left for a run of three, 2 and 5 can complete it, if the group's
// codes and the bound slots agree.
void tSpecialHands::mRecordWait(tSearch& search, uint32_t used, const tSlots& slots, int32_t skipped) {
  // A copy is needed because its candidates are rebuilt for every kind, while the callers up the
  // recursion are still walking the list of the real group.
  tSpecialGroup open = fGroups[static_cast<size_t>(search.fLevels[static_cast<size_t>(skipped)])];
  tTileList unused;
  for (size_t i = 0; i < fTiles.size(); ++i)
    if ((used & (1u << i)) == 0) unused.push_back(fTiles[i]);
  // The leftovers must be exactly one short of the open group: two tiles for a set of three, one
  // for a pair. Any other number means no single draw completes the hand.
  if (static_cast<int32_t>(unused.size()) + 1 != open.mSize()) return;
  tMJWaitEntry entry;
  entry.fOrder = search.fHand->fIndex;
  for (const tMJLogicTile* tile : unused) entry.fFirstKinds.push_back(tile->fKind);
  std::sort(entry.fFirstKinds.begin(), entry.fFirstKinds.end());
  for (int32_t kind = 0; kind <= kMJRed; ++kind) {
    // With four copies already held, there is none left to draw.
    if (fKindCounts[static_cast<size_t>(kind)] >= 4) continue;
    const tMJLogicTile drawn(kind);
    tTileList mini = unused;
    mini.push_back(&drawn);
    // The drawn tile counts among the held ones ("anyInHand").
    ++fKindCounts[static_cast<size_t>(kind)];
    mBuildCandidates(open, mini, mini.size(), nullptr);
    // The count must be restored before the next kind, as fKindCounts is shared with the other
    // groups and hands of this check.
    --fKindCounts[static_cast<size_t>(kind)];
    for (const tCandidate& candidate : open.fCandidates) {
      tSlots bound = slots;
      // The candidate must use the drawn tile and every leftover, and also agree with the slots
      // bound by the sets already chosen.
      if (candidate.fCount == mini.size() && mBind(open, mini, candidate, bound)) {
        entry.fWinningKinds.push_back(kind);
        break;
      }
    }
  }
  if (entry.fWinningKinds.empty()) return;
  // Only the first wait found is kept in the hand's match; later ones go to the player's wait
  // table alone.
  if (search.fHand->fMatch.fSkippedGroup < 0) {
    search.fHand->fMatch.fSkippedGroup = skipped;
    search.fHand->fMatch.fUnused = unused;
  }
  ++search.fWaits;
  search.fPlayerHand->fWaitTable.insert(entry);
  search.fPlayerHand->fTenpai = 1;
}

// Runs the cheap tests first and then the search. While waiting, true still means a full match: a
// hand that lacks a tile returns false and shows up only through the wait table and fTenpai.
bool tSpecialHands::mTest(tSpecialHand& hand, tPlayer& player, bool waiting) {
  hand.mClearMatch();
  if (hand.fConcealedOnly && !fConcealed) return false;
  for (const int32_t c : hand.fConstraints)
    if (!mConstraintHolds(fGroups[static_cast<size_t>(c)], waiting)) return false;
  tSearch search;
  search.fHand = &hand;
  search.fPlayerHand = player.fHand;
  search.fWaiting = waiting;
  for (const int32_t g : hand.fGroups) {
    tSpecialGroup& group = fGroups[static_cast<size_t>(g)];
    // Candidates do not depend on the hand under test, so hands that share a group build them
    // once. mCollect clears the flag when the tiles change.
    if (!group.fBuilt) mBuildCandidates(group, fTiles, fConcealedCount, &fExposed);
    for (int32_t i = 0; i < group.fCount; ++i) search.fLevels.push_back(g);
  }
  search.fChosen.assign(search.fLevels.size(), -1);
  hand.fWaitingPass = waiting ? 1 : 0;
  const bool matched = mRecurse(search, 0, 0, fSlots, -1) && search.fWaits < kMaxWaits;
  hand.fWaitingPass = 0;
  return matched;
}

// Lays out the tiles as mBuildCandidates expects them: concealed first, then three per exposed
// set. A kong's fourth tile is left out, so it counts as three in fKindCounts too.
void tSpecialHands::mCollect(tPlayer& player) {
  const tHand& hand = *player.fHand;
  fTiles.clear();
  fExposed.clear();
  for (tMJLogicTile* tile : hand.fConcealed)
    if (fTiles.size() < kMaxTiles) fTiles.push_back(tile);
  fConcealedCount = fTiles.size();
  for (const tTileSet& set : hand.fSets) {
    // A set that is too short or does not fit is skipped as a whole, which keeps the positions of
    // the other sets in step with fExposed.
    if (set.fTiles.size() < 3 || fTiles.size() + 3 > kMaxTiles) continue;
    fExposed.push_back(set);
    for (size_t i = 0; i < 3; ++i) fTiles.push_back(set.fTiles[i]);
  }
  fSorted = fTiles;
  std::stable_sort(fSorted.begin(), fSorted.end(),
                   [](const tMJLogicTile* a, const tMJLogicTile* b) { return a->fKind < b->fKind; });
  fKindCounts.fill(0);
  for (const tMJLogicTile* tile : fTiles)
    if (tile->fKind >= 0 && tile->fKind < static_cast<int32_t>(fKindCounts.size()))
      ++fKindCounts[static_cast<size_t>(tile->fKind)];
  fConcealed = hand.mIsConcealed() ? 1 : 0;
  for (tSpecialGroup& group : fGroups) {
    // Old candidates hold positions in the previous tile list, so they have to go whenever fTiles
    // is refilled.
    group.fCandidates.clear();
    group.fBuilt = 0;
    group.fUsed = 0;
  }
}

void tSpecialHands::mResetForPlayer(tPlayer& player, bool rebuild) {
  for (tSpecialHand& hand : fHands) hand.mClearMatch();
  for (tSpecialHand& hand : fBuiltIns) hand.mClearMatch();
  fSlots.fFace.fill(kUnsetFace);
  fSlots.fSuit.fill(0);
  fSlots.fLastConsec = -1;
  if (rebuild) mCollect(player);
}

// One cursor runs over both lists: with 20 loaded hands, cursor 19 is the last loaded one and 20
// the first built-in.
tSpecialHand& tSpecialHands::mHandAt(int32_t cursor) {
  const auto loaded = static_cast<int32_t>(fHands.size());
  return cursor < loaded ? fHands[static_cast<size_t>(cursor)] : fBuiltIns[static_cast<size_t>(cursor - loaded)];
}

// Tests one hand per call and returns true when the last is done, so the caller must repeat it
// until then. Cursor, tiles and slots live in this object between calls, so one player's check
// must finish before another's begins.
bool tSpecialHands::mCheckHand(tPlayer& player, bool waiting) {
  tHand& hand = *player.fHand;
  const auto loaded = static_cast<int32_t>(fHands.size());
  const int32_t total = loaded + static_cast<int32_t>(fBuiltIns.size());
  if (fCursor < 0) {
    // The mode is fixed on the first call; a different value passed on later calls of the same
    // check has no effect.
    fWaiting = waiting ? 1 : 0;
    // The recorded matches of the last check stay for the re-check until this one credits a hand.
    std::vector<tSpecialMatchState> recorded;
    for (const tSpecialHand& special : fHands) recorded.push_back(special.fMatch);
    mResetForPlayer(player, true);
    for (size_t i = 0; i < recorded.size(); ++i) fHands[i].fMatch = recorded[i];
    fCursor = 0;
    fCreditedThisCheck = 0;
    hand.fSpecialFlags[0] = hand.fSpecialFlags[1] = 0;
  }
  if (fCursor < loaded) {
    tSpecialHand& special = mHandAt(fCursor);
    const bool japanese = fRuleSet == kMJJapanese;
    bool excluded = false;
    if (japanese) {
      // Comparison is by name, so a hand listed twice under one name is credited once.
      for (const int32_t credited : player.fSpecialHands) excluded = excluded || mGetName(credited) == special.fName;
      if (!fFourConcealedName.mIsEmpty() && special.fName == fFourConcealedName) {
        const tMJLogicTile* latest = hand.mGetLatestTile();
        int32_t held = 0;
        // Three or more of the latest tile's kind rule this hand out.
        if (latest != nullptr && hand.mHasTile(latest->fKind, held) && held >= 3) excluded = true;
      }
      // Seven pairs (the last hand) stands alone: not beside a hand credited already, and not
      // with four tiles of one kind among the pairs.
      if (fCursor == loaded - 1) {
        bool fourOfAKind = false;
        for (const int32_t n : fKindCounts) fourOfAKind = fourOfAKind || n >= 4;
        excluded = excluded || !player.fSpecialHands.empty() || fourOfAKind;
      }
    }
    if (!excluded && mTest(special, player, fWaiting)) {
      player.fSpecialHands.push_back(fCursor);
      player.fCanWinSpecial = 1;
      hand.fSpecialFlags[0] = 1;
      fCreditedThisCheck = 1;
      // Outside the Japanese rules one credit is enough. The increment below then moves the cursor
      // to the first built-in, skipping the remaining loaded hands; Japanese rules go on and may
      // credit several.
      if (!japanese) fCursor = loaded - 1;
    }
  } else if (fCursor < total) {
    // A built-in hand only raises its flag; it is not added to the player's special hands.
    if (mTest(mHandAt(fCursor), player, fWaiting)) hand.fSpecialFlags[1] = 1;
  }
  ++fCursor;
  if (fCursor < total) return false;
  fCursor = -1;
  if (fWaiting && !fCreditedThisCheck) hand.fSpecialFlags[2] = mMatchRecursive(player) ? 1 : 0;
  return true;
}

// Searches nothing anew: it asks whether all tiles of a recorded match are still in the player's
// hand, concealed or exposed. The first match that still stands is enough.
bool tSpecialHands::mMatchRecursive(tPlayer& player) {
  const tHand& hand = *player.fHand;
  const auto held = [&hand](const tMJLogicTile* tile) {
    if (std::find(hand.fConcealed.begin(), hand.fConcealed.end(), tile) != hand.fConcealed.end()) return true;
    return std::any_of(hand.fSets.begin(), hand.fSets.end(),
                       [tile](const tTileSet& set) { return set.mContains(tile); });
  };
  for (const tSpecialHand& special : fHands) {
    const tSpecialMatchState& match = special.fMatch;
    if (match.fMatchedSets.empty()) continue;
    if (match.fMatchedSets.size() > special.fGroups.size() * 14 ||
        match.fSkippedGroup >= static_cast<int32_t>(special.fGroups.size())) {
      if (!gDebugQuiet) gDebugReport("EXTREME WARNING.  %s %d\n", __FILE_NAME__, __LINE__);
      return false;
    }
    bool stands = true;
    for (const auto& set : match.fMatchedSets)
      for (const tMJLogicTile* tile : set) stands = stands && held(tile);
    if (stands) {
      player.fCanWinSpecial = 1;
      return true;
    }
  }
  return false;
}

namespace {

class tGameSpecialHands : public tMJSpecialHandsMatcher {
 public:
  bool mCheckHand(tHand& hand, bool waiting) override {
    // True means the check is finished, so a caller that repeats until then does not loop forever
    // on a hand without owner or game.
    if (hand.fOwner == nullptr || hand.fGame == nullptr) return true;
    return hand.fGame->fSpecialHands.mCheckHand(*hand.fOwner, waiting);
  }
};

}  // namespace

tMJSpecialHandsMatcher& gMJGameSpecialHands() {
  // The matcher keeps no state of its own, so one object serves all games; the progress of a check
  // is kept in each game's fSpecialHands.
  static tGameSpecialHands matcher;
  return matcher;
}
