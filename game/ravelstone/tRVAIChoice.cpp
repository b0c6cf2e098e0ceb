// The opponent's choices: the memory of the Slayer's placements, the board scan and match
// counters, the four tiers of Slayer pairs with its placement, the Master's tile and positions,
// and the position choice that makes the second click.
#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "game/ravelstone/tRVAI.h"
#include "game/ravelstone/tRVGame.h"
#include "game/ravelstone/tRVGroups.h"

namespace {

// Accepts null, so neighbour and layout lookups can be passed in without a separate check.
bool gPlayable(const tTilePos* p) { return p != nullptr && p->fRemoved == 0; }

// Counts positions, not tiles: an empty position on row y adds as much as an occupied one.
int32_t gCountOnRow(tTileLayout& layout, int32_t group, int32_t y) {
  int32_t n = 0;
  gRVForGroup(layout, group, [&](tTilePos& p) { n += p.y == y ? 1 : 0; });
  return n;
}

}  // namespace

bool tRVAI::mLiveOn(const tTilePos* position) const { return position != nullptr && !position->mIsEmpty(); }

// An id out of range gives -1, so an empty hand slot can be passed in directly.
int32_t tRVAI::mFace(int32_t tile) {
  const tTileObj* t = tile >= 0 && tile < fGame->mTileCount() ? fGame->mGetTile(tile) : nullptr;
  return t != nullptr ? t->fTileface : -1;
}

// Ids outside the tile range, -1 included, match nothing. The counters and pair builders rely on
// this when a list holds an empty entry.
bool tRVAI::mMatch(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= fGame->mTileCount() || b >= fGame->mTileCount()) return false;
  return fGame->mTilesMatch(*fGame->mGetTile(a), *fGame->mGetTile(b));
}

// Null comes back both for an id out of range and for a tile that has no position, so callers must
// test the result before using it.
tTilePos* tRVAI::mPositionOf(int32_t tile) {
  return tile >= 0 && tile < fGame->mTileCount() ? fGame->mGetTile(tile)->fPos : nullptr;
}

bool tRVAI::mOpen(const tTilePos& position) { return position.mCountFreeSides(0) >= 2 || position.mHasFreeSide(0); }

// ---------------------------------------------------------------------------------------------
// Memory.

bool tRVAI::mIsStale(int32_t tile) {
  // A remembered id is stale once its tile no longer lies on the board proper: the id is invalid,
  // the tile is off its position, or it sits on the match, on the wall or in either hand.
  if (tile == -1 || tile < 0 || tile >= fGame->mTileCount()) return true;
  const tTileObj* t = fGame->mGetTile(tile);
  if (!t->mIsOnItsPosition()) return true;
  tTileLayout& layout = fGame->mGetLayout();
  if (t->fPos == layout.mMatchPosition() || t->fPos == layout.mWallPosition()) return true;
  bool inHand = false;
  // Hand membership is decided by comparing coordinates, not position pointers.
  for (int32_t group : {tTileLayout::kSlayer, tTileLayout::kMaster})
    gRVForGroup(layout, group, [&](tTilePos& p) { inHand = inHand || gCoordsEqual(p, *t->fPos); });
  return inHand;
}

// Keeps up to five ids, oldest first. Stale entries in slots 1 to 4 are cleared, the later live
// ones move down to close the gap, and the new id goes behind them. For example {7, 9, -1, 12, -1}
// with 7, 9 and 12 live becomes {7, 9, 12, id, -1}. While slot 0 is empty, the id goes straight
// there.
void tRVAI::mRememberTile(int32_t id) {
  if (id == -1) return;
  int32_t first = 0, last = 0;
  for (int32_t i = 1; i <= 4 && fRemembered[0] != -1; ++i) {
    if (mIsStale(fRemembered[i])) {
      fRemembered[i] = -1;
      if (first == 0) first = i;
    } else {
      last = i;
    }
  }
  // With no stale slot found, first is still 0, so this drops the oldest entry: {1, 2, 3, 4, 5}
  // plus 6 becomes {2, 3, 4, 5, 6}. Otherwise slot first is already -1 and nothing changes.
  if (fRemembered[0] != -1) fRemembered[first] = -1;
  int32_t w = first;
  for (int32_t i = first + 1; i <= last; ++i) {
    if (fRemembered[i] == -1) continue;
    // The source slot is cleared before the write, and w never passes i, so no live id is
    // overwritten or left twice.
    const int32_t moved = fRemembered[i];
    fRemembered[i] = -1;
    fRemembered[w++] = moved;
  }
  fRemembered[w] = id;
}

void tRVAI::mForgetStaleTiles() {
  for (int32_t i = 0; i < 5; ++i)
    if (fRemembered[0] != -1 && mIsStale(fRemembered[i])) fRemembered[i] = -1;
}

// Judges freedom as if the remembered tiles were not there: nothing else may cover the position,
// and at least one of its two sides must be clear. mScanBoard compares this with the real freedom
// to tell which positions are shut in by remembered tiles alone.
bool tRVAI::mIsFreeIgnoringRemembered(const tTilePos& position) {
  auto remembered = [&](const tTilePos* p) {
    const int32_t id = p->fTileObj != nullptr ? p->fTileObj->fTileIndex : -1;
    // Unused memory slots hold -1, so without the first test a position with no tile would count
    // as remembered.
    return id != -1 && std::find(std::begin(fRemembered), std::end(fRemembered), id) != std::end(fRemembered);
  };
  auto clear = [&](const tNeighbourList& list) {
    for (const tTilePos* p : list.fEntries)
      if (gPlayable(p) && mLiveOn(p) && !remembered(p)) return false;
    return true;
  };
  return clear(position.fCovering) && (clear(position.fLeft) || clear(position.fRight));
}

// ---------------------------------------------------------------------------------------------
// Scans and counters.

void tRVAI::mCollectOpenTargetTiles() {
  // The order of the groups matters: limb and heart tiles come first and kGroup3 tiles last, and
  // the pair builders tell them apart by index alone.
  fOpenTargetTiles.clear();
  tTileLayout& layout = fGame->mGetLayout();
  auto add = [&](tTilePos& p) {
    if (mLiveOn(&p) && fGame->mIsTileFree(p.fTileObj->fTileIndex)) fOpenTargetTiles.push_back(p.fTileObj->fTileIndex);
  };
  gRVForGroup(layout, tTileLayout::kLimb, add);
  gRVForGroup(layout, tTileLayout::kHeart, add);
  // Taken between the groups, this marks the border in the list. With 3 free limb and heart tiles
  // and 4 free kGroup3 tiles it is 3, and indices 3 to 6 are kGroup3 tiles.
  fPriorityCount = static_cast<uint8_t>(fOpenTargetTiles.size());
  gRVForGroup(layout, tTileLayout::kGroup3, add);
}

// Rebuilds the lists that mCountMatches reads. For the Slayer, fOpenTargetTiles is left as
// mCollectOpenTargetTiles filled it; for the Master it is rebuilt here with remembered tiles
// treated as absent, and empty positions are also sorted into the two blocked lists.
void tRVAI::mScanBoard(bool master) {
  if (master) {
    fOpenTargetTiles.clear();
    fBlockedTargets.clear();
    fRememberBlockedTargets.clear();
  }
  fTargetTiles.clear();
  fKnownTiles.clear();
  tTileLayout& layout = fGame->mGetLayout();
  bool emptyHeart = false, emptyLimb = false;
  auto scan = [&](int32_t group, bool classifyEmpty, bool& noteEmpty) {
    gRVForGroup(layout, group, [&](tTilePos& p) {
      if (mLiveOn(&p)) {
        const int32_t id = p.fTileObj->fTileIndex;
        fTargetTiles.push_back(id);
        fKnownTiles.push_back(id);
        if (master && mIsFreeIgnoringRemembered(p)) fOpenTargetTiles.push_back(id);
        return;
      }
      if (!classifyEmpty) return;
      noteEmpty = true;
      if (!master) return;
      // An empty position that stays shut in even without the remembered tiles goes to the first
      // list; one that only the remembered tiles shut in goes to the second. A position that is
      // free already goes to neither.
      if (!mIsFreeIgnoringRemembered(p))
        fBlockedTargets.push_back(p.fIndex);
      else if (!p.mIsFree(0))
        fRememberBlockedTargets.push_back(p.fIndex);
    });
  };
  bool boardEmpty = false;
  scan(tTileLayout::kHeart, true, emptyHeart);
  // Each call reads flags set by the call before it, so the order must stay. Empty limbs are
  // classified only when no heart is empty, and empty kGroup3 positions only when hearts and limbs
  // are both full.
  scan(tTileLayout::kLimb, !emptyHeart, emptyLimb);
  scan(tTileLayout::kGroup3, !emptyHeart && !emptyLimb, boardEmpty);
  // Known tiles are those on the board plus both hands and the wall, so fKnownMatches measures how
  // many partners a tile still has anywhere in these places.
  for (int32_t i = 0; i < layout.mMasterCount(); ++i)
    if (fGame->mMasterHandTileAt(i) != -1) fKnownTiles.push_back(fGame->mMasterHandTileAt(i));
  for (int32_t i = 0; i < layout.mSlayerCount(); ++i)
    if (fGame->mSlayerHandTileAt(i) != -1) fKnownTiles.push_back(fGame->mSlayerHandTileAt(i));
  for (int32_t i = 0; i < fGame->mWallCount(); ++i) fKnownTiles.push_back(fGame->mWallTileAt(i));
}

// Needs fHand and the scan lists filled first. Results are indexed by hand slot; an empty slot
// gets zeros, and slots past the hand's size keep their earlier values. A power tile starts with
// one open match even when no open tile pairs with it.
void tRVAI::mCountMatches() {
  const size_t slots = std::min<size_t>(fHand.size(), kRVMaxHand);
  for (size_t i = 0; i < slots; ++i) {
    fTargetMatches[i] = fOpenMatches[i] = fKnownMatches[i] = 0;
    const int32_t tile = fHand[i];
    if (tile == -1) continue;
    if (gIsPowerFace(mFace(tile))) ++fOpenMatches[i];  // known by its face, whatever its id
    for (int32_t other : fOpenTargetTiles) fOpenMatches[i] += mMatch(tile, other) ? 1 : 0;
    for (int32_t other : fKnownTiles) fKnownMatches[i] += mMatch(tile, other) ? 1 : 0;
    for (int32_t other : fTargetTiles) fTargetMatches[i] += mMatch(tile, other) ? 1 : 0;
  }
}

// Draws candidates at random and erases each rejected one, so the loop ends after at most as many
// draws as there were candidates. A raised position is reported through the tile beneath it, a
// ground position through its space. On failure target stays -1 and fTargetPositions is empty.
tTilePos* tRVAI::mChoosePosition(bool& isSpace, int32_t& target) {
  target = -1;
  isSpace = true;
  fRejectReasons.clear();
  tTileLayout& layout = fGame->mGetLayout();
  int32_t firstRejected = -1;
  bool firstHadSpace = false;
  while (!fTargetPositions.empty()) {
    const int32_t k = mDraw(static_cast<int32_t>(fTargetPositions.size()));
    const int32_t index = fTargetPositions[static_cast<size_t>(k)];
    tTilePos* p = index >= 0 && index < layout.mNumPositions() ? layout.mPositionAt(index) : nullptr;
    bool accepted = false;
    if (p != nullptr && p->z > 0) {
      accepted = !p->fSupporting.fEntries.empty();
      for (const tTilePos* below : p->fSupporting.fEntries) {
        // Every support must be playable, hold a tile and not be free. The codes are 4 for an
        // unplayable support, 3 for an empty one, 1 for a free tile and 2 for a support that
        // passes; 5 below marks a ground position without a space.
        const int32_t reason = !gPlayable(below) ? 4 : !mLiveOn(below) ? 3 : below->mIsFree(0) ? 1 : 0;
        if (reason != 0) {
          fRejectReasons.push_back(reason);
          accepted = false;
        } else {
          fRejectReasons.push_back(2);
        }
      }
      // A raised position may rest on several tiles; the last support is the one to be clicked.
      if (accepted && p->fSupporting.fEntries.back()->fTileObj != nullptr) {
        isSpace = false;
        target = p->fSupporting.fEntries.back()->fTileObj->fTileIndex;
      } else {
        accepted = false;
      }
    } else if (p != nullptr) {
      const tSpaceObj* space = fGame->mSpaceOfPosition(p);
      accepted = space != nullptr;
      if (accepted) {
        isSpace = true;
        target = space->fIndex;
      } else {
        fRejectReasons.push_back(5);
      }
    }
    if (accepted) return p;
    if (firstRejected == -1) {
      firstRejected = index;
      firstHadSpace = p != nullptr && fGame->mSpaceOfPosition(p) != nullptr;
    }
    fTargetPositions.erase(fTargetPositions.begin() + k);
  }
  ++fChoiceFailures;
  // Selects the wording of the log line only. The size test must stay ahead of the read of entry
  // 1.
  const bool really = firstRejected == 2 && !firstHadSpace && fRejectReasons.size() >= 2 && fRejectReasons[1] == 3;
  gDebugReport("%s\n",
               really ? "The AI did not find an open position.  Really." : "The AI did not find an open position.");
  return nullptr;
}

// Takes the first placement that fits, in a fixed group order and without scoring. A false result
// leaves isSpace and target as the caller set them.
bool tRVAI::mFallbackPlacement(bool master, bool& isSpace, int32_t& target) {
  tTileLayout& layout = fGame->mGetLayout();
  auto space = [&](tTilePos& p) -> bool {
    const tSpaceObj* s = fGame->mSpaceOfPosition(&p);
    if (s == nullptr || !gPlayable(&p) || !p.mIsEmpty() || p.fTileObj != nullptr) return false;
    isSpace = true;
    target = s->fIndex;
    return true;
  };
  auto onto = [&](tTilePos& p) -> bool {  // a blocked tile whose upper position is empty
    if (!mLiveOn(&p) || p.fCovering.fEntries.empty() || p.fCovering.fEntries.back()->fTileObj != nullptr) return false;
    // The qualified name runs tTileGameManager's own version of the test, even where the game's
    // class overrides it.
    if (fGame->tTileGameManager::mIsTileFree(p.fTileObj->fTileIndex)) return false;
    isSpace = false;
    target = p.fTileObj->fTileIndex;
    return true;
  };
  bool found = false;
  auto first = [&](int32_t group, auto&& test) {
    // Once found is set, test is no longer called, so later positions in the group cannot
    // overwrite target.
    gRVForGroup(layout, group, [&](tTilePos& p) { found = found || test(p); });
    return found;
  };
  if (master) {
    // The Master must fill hearts before limbs and limbs before anything else, so the search stays
    // inside the group that is due and does not fall through to the next. The Slayer may use any
    // group, and only his order of preference is fixed.
    if (fGame->mAnyHeartEmpty()) return first(tTileLayout::kHeart, space);
    if (fGame->mAnyLimbEmpty()) return first(tTileLayout::kLimb, space);
    return first(tTileLayout::kGroup3, space) || first(tTileLayout::kHeart, onto) || first(tTileLayout::kLimb, onto);
  }
  return first(tTileLayout::kHeart, space) || first(tTileLayout::kLimb, space) || first(tTileLayout::kGroup3, space) ||
         first(tTileLayout::kHeart, onto) || first(tTileLayout::kLimb, onto) || first(tTileLayout::kGroup3, onto);
}

// ---------------------------------------------------------------------------------------------
// Slayer moves.

void tRVAI::mPairHandWithTargets() {
  // Pairs a hand tile with a limb or heart tile, or with a kGroup3 tile that mOpen rejects; the
  // open kGroup3 tiles are left to mPairHandWithOpenBoard. The hand tile is always first in the
  // pair.
  fCandidatePairs.clear();
  for (size_t i = 0; i < fOpenTargetTiles.size(); ++i) {
    const int32_t target = fOpenTargetTiles[i];
    const tTilePos* at = mPositionOf(target);
    const bool counts = i < fPriorityCount || (at != nullptr && !mOpen(*at));
    if (!counts) continue;
    for (int32_t hand : fHand)
      if (hand != -1 && mMatch(hand, target))
        fCandidatePairs.push_back({fGame->mGetTile(hand), fGame->mGetTile(target)});
  }
}

// Pairs two board tiles of which at least one is not an open kGroup3 tile. Starting j after i
// yields each pair once and keeps a tile from being paired with itself.
void tRVAI::mPairTargetTiles() {
  fCandidatePairs.clear();
  for (size_t i = 0; i < fOpenTargetTiles.size(); ++i)
    for (size_t j = i + 1; j < fOpenTargetTiles.size(); ++j) {
      const int32_t a = fOpenTargetTiles[i], b = fOpenTargetTiles[j];
      const bool openBoardA = i >= fPriorityCount && mPositionOf(a) != nullptr && mOpen(*mPositionOf(a));
      const bool openBoardB = j >= fPriorityCount && mPositionOf(b) != nullptr && mOpen(*mPositionOf(b));
      if (openBoardA && openBoardB) continue;
      if (mMatch(a, b)) fCandidatePairs.push_back({fGame->mGetTile(a), fGame->mGetTile(b)});
    }
}

// Starting at fPriorityCount skips limb and heart tiles, so this depends on the list order made by
// mCollectOpenTargetTiles.
void tRVAI::mPairHandWithOpenBoard() {
  fCandidatePairs.clear();
  for (size_t i = fPriorityCount; i < fOpenTargetTiles.size(); ++i) {
    const int32_t board = fOpenTargetTiles[i];
    if (mPositionOf(board) == nullptr || !mOpen(*mPositionOf(board))) continue;
    for (int32_t hand : fHand)
      if (hand != -1 && mMatch(hand, board)) fCandidatePairs.push_back({fGame->mGetTile(hand), fGame->mGetTile(board)});
  }
}

// Takes exactly the pairs that mPairTargetTiles skips: both tiles from kGroup3 and both open.
void tRVAI::mPairOpenBoardTiles() {
  fCandidatePairs.clear();
  for (size_t i = fPriorityCount; i < fOpenTargetTiles.size(); ++i) {
    const int32_t a = fOpenTargetTiles[i];
    if (mPositionOf(a) == nullptr || !mOpen(*mPositionOf(a))) continue;
    for (size_t j = i + 1; j < fOpenTargetTiles.size(); ++j) {
      const int32_t b = fOpenTargetTiles[j];
      if (mPositionOf(b) == nullptr || !mOpen(*mPositionOf(b))) continue;
      if (mMatch(a, b)) fCandidatePairs.push_back({fGame->mGetTile(a), fGame->mGetTile(b)});
    }
  }
}

// Returns a slot, not a tile id. A match within the hand sets paired and the highest such slot
// wins, since the loops run to the end. Otherwise the slot with the most known matches is taken,
// with ties drawn at random, so mCountMatches must have run before.
int32_t tRVAI::mChooseSlayerSlot(bool& paired) {
  paired = false;
  int32_t chosen = -1;
  const int32_t n = static_cast<int32_t>(fHand.size());
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i)
      if (fHand[static_cast<size_t>(j)] != -1 && fHand[static_cast<size_t>(i)] != -1 &&
          mMatch(fHand[static_cast<size_t>(j)], fHand[static_cast<size_t>(i)])) {
        paired = true;
        chosen = j;
      }
  if (paired) return chosen;
  std::vector<int32_t> best;
  // Starting below zero lets a tile with no known match still be chosen; best stays empty only
  // when no slot holds a tile.
  int32_t most = -1;
  for (int32_t i = 0; i < std::min(n, kRVMaxHand); ++i) {
    if (fHand[static_cast<size_t>(i)] == -1) continue;
    if (fKnownMatches[i] > most) {
      most = fKnownMatches[i];
      best.clear();
    }
    if (fKnownMatches[i] == most) best.push_back(i);
  }
  if (best.empty()) return -1;
  return best[static_cast<size_t>(mDraw(static_cast<int32_t>(best.size())))];
}

// Ranks empty positions for the Slayer's hand tile. Unpaired, all three groups compete on layer
// minus free sides, smallest first. Paired, positions with a free side come first, those with more
// neighbours ahead, then the number of free sides decides, and a good enough group ends the search
// early.
void tRVAI::mCollectSlayerPositions(bool paired) {
  fTargetPositions.clear();
  tTileLayout& layout = fGame->mGetLayout();
  const int32_t eH = fGame->mCountEmptyHearts();
  const int32_t eL = fGame->mCountEmptyLimbs();
  int32_t bestD = 1000, mostOpen = 0, leastOpen = 1000, mostNeighbours = 0, edgeLayer = 1000;
  bool edgeFound = false;
  // The threshold is the number of free sides that counts as good enough. With two or more empty
  // hearts one side will do; otherwise two are wanted.
  int32_t threshold = eH >= 2 ? 1 : 2;
  auto takeAlone = [&](const tTilePos& p) {
    fTargetPositions.clear();
    fTargetPositions.push_back(p.fIndex);
  };
  auto supported = [&](const tTilePos& p) {
    if (p.z == 0) return true;
    // Once a position with a free side has been taken, anything on a higher layer than that one is
    // out.
    if (edgeFound && p.z > edgeLayer) return false;
    return fGame->mCanCarry(p);
  };
  // A smaller d is better: layer 0 with 2 free sides gives -2 and beats layer 1 with 2 free sides,
  // which gives -1. Equal values are gathered for the random draw in mChoosePosition.
  auto differenceRule = [&](const tTilePos& p, int32_t o, int32_t d) {
    if (d < bestD)
      takeAlone(p);
    else if (d == bestD)
      fTargetPositions.push_back(p.fIndex);
    else
      return;
    mostOpen = std::max(mostOpen, o);
    leastOpen = std::min(leastOpen, o);
    bestD = d;
  };
  auto visit = [&](tTilePos& p, int32_t t) {
    if (!p.mIsEmpty() || !gPlayable(&p)) return;
    const bool sup = supported(p);
    bool evaluate = false;
    if (paired) {
      if (!sup) return;
      if (p.mHasFreeSide(0)) {
        const int32_t neighbours = p.mCountNeighbours(0);
        if (edgeFound && neighbours < mostNeighbours) return;
        if (edgeFound && neighbours == mostNeighbours) {
          evaluate = true;
        } else {
          takeAlone(p);
          edgeLayer = p.z;
          mostOpen = leastOpen = p.mCountFreeSides(0);
          bestD = p.z - p.mCountFreeSides(0);
          edgeFound = true;
          mostNeighbours = neighbours;
          return;
        }
      } else {
        if (edgeFound) return;
        evaluate = true;
      }
    } else {
      if (!sup) return;
      evaluate = true;
    }
    if (!evaluate) return;
    const int32_t o = p.mCountFreeSides(0);
    const int32_t d = p.z - o;
    // From the threshold upward only the number of free sides counts. The first position to reach
    // it displaces candidates below it, equals join, and a higher number starts the list anew.
    // Below the threshold, a position counts only while no good enough one is held.
    if (paired && o >= t) {
      if (leastOpen < t) {
        takeAlone(p);
        mostOpen = leastOpen = o;
        bestD = d;
      } else if (o == mostOpen) {
        fTargetPositions.push_back(p.fIndex);
      } else if (o > mostOpen) {
        takeAlone(p);
        mostOpen = leastOpen = o;
        bestD = d;
      }
    } else if (paired) {
      if (leastOpen >= t) return;
      differenceRule(p, o, d);
    } else {
      differenceRule(p, o, d);
    }
  };
  gRVForGroup(layout, tTileLayout::kHeart, [&](tTilePos& p) { visit(p, threshold); });
  // leastOpen starts at 1000, so the test for an empty list must come first, or a scan that found
  // nothing would pass as good enough.
  if (!fTargetPositions.empty() && leastOpen >= threshold && paired) return;
  // The threshold can only drop here. With one empty heart and one empty limb, hearts were judged
  // at 2 and limbs are judged at 1.
  if (eH + eL >= 2) threshold = 1;
  gRVForGroup(layout, tTileLayout::kLimb, [&](tTilePos& p) { visit(p, threshold); });
  if (!fTargetPositions.empty() && leastOpen >= threshold && paired) return;
  gRVForGroup(layout, tTileLayout::kGroup3, [&](tTilePos& p) { visit(p, 2); });
  if (!fTargetPositions.empty()) return;
  // Last resort without ranking: the first group in this reversed order that has a position able
  // to carry a tile supplies all candidates.
  for (int32_t group : {tTileLayout::kGroup3, tTileLayout::kLimb, tTileLayout::kHeart}) {
    if (!fTargetPositions.empty()) break;
    gRVForGroup(layout, group, [&](tTilePos& p) {
      if (p.mIsEmpty() && gPlayable(&p) && fGame->mCanCarry(p)) fTargetPositions.push_back(p.fIndex);
    });
  }
}

// ---------------------------------------------------------------------------------------------
// Master moves.

int32_t tRVAI::mChooseMasterTile() {
  // Returns a tile id, not a slot, and -1 for an empty hand. The scan must precede the count,
  // which reads its lists. Slots are not tested for -1 here, so fHand must have no gaps. The
  // fChose flags are set but not cleared, and they later steer mCollectMasterPositions.
  mScanBoard(true);
  mCountMatches();
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(fHand.size()), kRVMaxHand);
  if (n == 0) return -1;
  auto pick = [&](std::vector<int32_t>& slots) {
    return fHand[static_cast<size_t>(slots[static_cast<size_t>(mDraw(static_cast<int32_t>(slots.size())))])];
  };
  // Keeps the slots with the best value of one counter (largest or smallest).
  auto keep = [&](std::vector<int32_t> slots, const int32_t* counter, bool largest) {
    std::vector<int32_t> kept;
    int32_t best = 0;
    for (int32_t s : slots) {
      const int32_t v = counter[s];
      if (kept.empty() || (largest ? v > best : v < best)) {
        best = v;
        kept.assign(1, s);
      } else if (v == best) {
        kept.push_back(s);
      }
    }
    return kept;
  };
  std::vector<int32_t> all;
  for (int32_t s = 0; s < n; ++s) all.push_back(s);
  if (!fBlockedTargets.empty()) {
    std::vector<int32_t> open;
    for (int32_t s : all)
      if (fOpenMatches[s] > 0) open.push_back(s);
    // With a blocked target to fill, the tile with the most open matches is the one to bury there,
    // so every counter is maximised. Slots without an open match were left out beforehand.
    std::vector<int32_t> kept = keep(keep(keep(open, fOpenMatches, true), fTargetMatches, true), fKnownMatches, true);
    if (!kept.empty()) {
      fChoseForBlocked = 1;
      return pick(kept);
    }
  }
  // Otherwise the aim is reversed: fewest open matches, then fewest target matches, then fewest
  // known ones. Open counts {2, 1, 1} leave slots 1 and 2, and target counts {0, 3, 1} then leave
  // slot 2.
  std::vector<int32_t> kept = keep(keep(keep(all, fOpenMatches, false), fTargetMatches, false), fKnownMatches, false);
  const int32_t smallestF = fOpenMatches[kept.front()];
  // The hand is not empty, so kept has at least one slot, and all its slots share this smallest
  // value. Zero means that no open tile pairs with the chosen one.
  if (smallestF == 0) return pick(kept);
  if (smallestF == 1 && fCoin == 0) {
    const int32_t blocking = mFindBlockingTile();
    if (blocking != -1) return blocking;
  }
  std::vector<int32_t> safest;
  int32_t bound = 10000;
  for (int32_t s = 0; s < n; ++s) {
    const int32_t score = mDangerScore(fHand[static_cast<size_t>(s)]);
    if (score < bound) {
      bound = score;
      safest.assign(1, s);
    } else if (score == bound) {
      safest.push_back(s);
    }
  }
  if (!fRememberBlockedTargets.empty()) fChoseForRememberBlocked = 1;
  // Every score at the bound or above: any slot will do, never a choice from nothing.
  if (safest.empty()) safest = all;
  return pick(safest);
}

// Looks for a hand tile with exactly one open match whose partner has a position beside it where
// the tile may go. On success the position index is left in fSecondTarget for
// mCollectMasterPositions, and the tile id is returned.
int32_t tRVAI::mFindBlockingTile() {
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(fHand.size()), kRVMaxHand);
  tTileLayout& layout = fGame->mGetLayout();
  for (int32_t k = 0; k < n; ++k) {
    if (fOpenMatches[k] != 1) continue;
    const int32_t tile = fHand[static_cast<size_t>(k)];
    for (int32_t c : fOpenTargetTiles) {
      if (!mMatch(tile, c) || mPositionOf(c) == nullptr) continue;
      tTilePos* b = mPositionOf(c)->mFreeSideNeighbour(0);
      if (b == nullptr) continue;
      const bool heart = layout.mIsHeartPosition(*b);
      const bool limb = layout.mIsLimbPosition(*b);
      // Keeps the Master's filling order: a heart is always allowed, a limb once no heart is
      // empty, and any other position once both groups are full.
      const bool groupOk =
          (!fGame->mAnyHeartEmpty() && !fGame->mAnyLimbEmpty()) || heart || (limb && !fGame->mAnyHeartEmpty());
      if (!groupOk || !fGame->mCanCarry(*b)) continue;
      fSecondTarget = b->fIndex;
      fChoseBlockingPosition = 1;
      return tile;
    }
  }
  return -1;
}

// Estimates what the Slayer gains by pairing hand tile t with the first open tile that matches it;
// lower is better for the Master, and 0 means no such tile. A support on a row with 3 limb and
// heart positions that would become free scores 1 + 3 + 4 = 8.
int32_t tRVAI::mDangerScore(int32_t t) {
  int32_t c = -1;
  for (int32_t entry : fOpenTargetTiles)
    if (mMatch(t, entry)) {
      c = entry;
      break;
    }
  if (c == -1) return 0;
  tTilePos* p = mPositionOf(c);
  if (p == nullptr) return 0;
  tTileLayout& layout = fGame->mGetLayout();
  tTileObj& tile = *fGame->mGetTile(c);
  tTilePos* match = layout.mMatchPosition();
  int32_t score = 0;
  auto row = [&](const tTilePos& n) {
    return gCountOnRow(layout, tTileLayout::kLimb, n.y) + gCountOnRow(layout, tTileLayout::kHeart, n.y);
  };
  for (tTilePos* n : p->fSupporting.fEntries) {
    if (!gPlayable(n) || !mLiveOn(n)) continue;
    score += 1 + row(*n);
    if (match != nullptr) {
      // Try the removal: the Match shows its old tile again afterwards.
      tTileObj* shown = match->fTileObj;
      // The partner is really moved to the match position so that the freedom test sees the board
      // without it. It must be moved back before the next support is looked at, and the match's
      // former tile restored last, because both moves touch that position.
      tTilePos* from = fGame->mPlaceTile(tile, *match);
      if (mIsFreeIgnoringRemembered(*n)) score += 4;
      if (from != nullptr) fGame->mPlaceTile(tile, *layout.mPositionAt(from->fIndex));
      match->fTileObj = shown;
    }
  }
  // The same walk runs to the left and to the right: the neighbour n would gain a clear side, and
  // m is the tile beyond it on that side.
  for (tNeighbourList tTilePos::*side : {&tTilePos::fLeft, &tTilePos::fRight}) {
    for (tTilePos* n : (p->*side).fEntries) {
      if (!gPlayable(n) || !mLiveOn(n)) continue;
      score += 1 + row(*n);
      for (tTilePos* m : (n->*side).fEntries) {
        if (!gPlayable(m) || !mLiveOn(m)) continue;
        score += 1;
        // Adds 4 for each open tile that could be paired with the neighbour once it is uncovered
        // from this side.
        for (int32_t entry : fOpenTargetTiles) score += mMatch(n->fTileObj->fTileIndex, entry) ? 4 : 0;
      }
    }
  }
  return score;
}

// Fills the candidates for mChoosePosition. The choices noted by mChooseMasterTile and
// mFindBlockingTile are followed only when hearts and limbs are full; if none of the noted blocked
// positions can carry a tile, the staged search below takes over.
void tRVAI::mCollectMasterPositions() {
  fTargetPositions.clear();
  tTileLayout& layout = fGame->mGetLayout();
  const bool targetsFull = !fGame->mAnyHeartEmpty() && !fGame->mAnyLimbEmpty();
  if (targetsFull) {
    if (fChoseBlockingPosition != 0) {
      fTargetPositions.push_back(fSecondTarget);
      return;
    }
    if (fChoseForBlocked != 0) {
      for (int32_t index : fBlockedTargets)
        if (fGame->mCanCarry(*layout.mPositionAt(index))) fTargetPositions.push_back(index);
      if (!fTargetPositions.empty()) return;
    } else if (fChoseForRememberBlocked != 0) {
      for (int32_t index : fRememberBlockedTargets)
        if (fGame->mCanCarry(*layout.mPositionAt(index))) fTargetPositions.push_back(index);
      if (!fTargetPositions.empty()) return;
    }
  }
  // True when each of the first three hand slots has an open match. The stages then look for the
  // lowest blocking count instead of the highest.
  const bool leastCrowded = fOpenMatches[0] > 0 && fOpenMatches[1] > 0 && fOpenMatches[2] > 0;
  auto hasSpace = [&](tTilePos& p) { return fGame->mSpaceOfPosition(&p) != nullptr; };
  // A stage does nothing once an earlier one has found a candidate, so the order of the calls is
  // the order of preference.
  auto stage = [&](int32_t group, auto&& admit, bool tieOnLayer) {
    if (!fTargetPositions.empty()) return;
    int32_t best = leastCrowded ? 1000 : 0;
    int32_t topLayer = 0;
    gRVForGroup(layout, group, [&](tTilePos& p) {
      if (!p.mIsEmpty() || !gPlayable(&p) || !admit(p)) return;
      const int32_t c = p.mBlockingCount(0);
      if (c < 0) return;
      if (leastCrowded) {
        if (c < best) {
          best = c;
          fTargetPositions.assign(1, p.fIndex);
        } else if (c == best) {
          fTargetPositions.push_back(p.fIndex);
        }
        return;
      }
      // best starts at 0 in this mode, so the second test is needed to let a first position with a
      // blocking count of 0 in.
      if (c > best || (fTargetPositions.empty() && c == best)) {
        best = c;
        topLayer = p.z;
        fTargetPositions.assign(1, p.fIndex);
      } else if (c == best) {
        if (tieOnLayer && p.z > topLayer) {
          topLayer = p.z;
          fTargetPositions.assign(1, p.fIndex);
        } else {
          fTargetPositions.push_back(p.fIndex);
        }
      }
    });
  };
  auto any = [](tTilePos&) { return true; };
  auto raised = [](tTilePos& p) { return p.z > 0; };
  // Leaves out ground positions without a space, which mChoosePosition would reject.
  auto raisedOrSpace = [&](tTilePos& p) { return p.z > 0 || hasSpace(p); };
  if (leastCrowded) {
    stage(tTileLayout::kHeart, any, false);
    stage(tTileLayout::kLimb, raisedOrSpace, false);
    // With the coin set, raised kGroup3 positions get a stage of their own; ground spaces are
    // considered only if that finds nothing.
    if (fCoin != 0) stage(tTileLayout::kGroup3, raised, false);
    stage(tTileLayout::kGroup3, raisedOrSpace, false);
    return;
  }
  stage(tTileLayout::kHeart, any, false);
  stage(tTileLayout::kLimb, any, false);
  const int32_t slayer = *fGame->mScoreOf(kRVSlayer);
  const int32_t master = *fGame->mScoreOf(kRVMaster);
  // Raised positions also go first late in the game or when the Slayer leads by more than 80: at
  // 150 to 60 the lead of 90 is enough, while a lead of exactly 80 is not.
  if (fCoin != 0 || fGame->mWallCount() < 20 || slayer - master > 80) stage(tTileLayout::kGroup3, raised, false);
  // Only this stage breaks ties by layer: an equal count on a higher layer replaces the candidates
  // gathered so far.
  stage(tTileLayout::kGroup3, raisedOrSpace, true);
}
