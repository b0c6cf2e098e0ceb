// The power tiles: a removed pair of two power faces draws one of six powers. The host draws it
// when it applies the removal, applies it and sends its record; every other machine applies the
// record from the packet, so a random choice is made once.
#include <algorithm>

#include "game/ravelstone/tRVGame.h"
#include "game/ravelstone/tRVGroups.h"
#include "game/ravelstone/tRVManager.h"

namespace {

// A remove-four record uses all eight bytes, as four pairs of tile and wall index; an add-four
// record uses the first four for positions. The turn powers send eight bytes that carry nothing.
constexpr int32_t kRecordSize = 8;
constexpr int32_t kScrambleSize = 100;
// Each scrambled tile takes two bytes, its index and its new face, so 100 bytes hold 50 tiles.
constexpr int32_t kScramblePairs = kScrambleSize / 2;

}  // namespace

// Fills the record with 0xFF, which mPowerRecordProblem reads as an unused entry. The length must
// match what that check expects for the type, also for powers that write nothing into it.
void tRVGame::mAllocPowerData(int32_t type) {
  fPowerData.assign(type == kRVScramble ? kScrambleSize : kRecordSize, 0xFF);
}

// Runs on the host when it draws the power and on the other machines when they apply the record,
// so the announcement is the same on each.
void tRVGame::mDeclarePower(int32_t type) {
  if (fManager != nullptr) fManager->mStartPowerText(type);
  if (mStage().mGetPref(kRVKeyVoices, 1) != 0) mUI().mPlaySound(8, 1);
  fPowerType = type;
}

// End turn, Extra Slayer turn and Two Master turns change only the turn's flags.
bool tRVGame::mApplyTurnPower(int32_t type) {
  // The extra turns are counted, so two of these powers add up to two turns, and false lets the
  // present turn go on.
  if (type == kRVExtraSlayerTurn) {
    ++fExtraSlayerTurns;
    mUI().mQueueSound(343);
    return false;
  }
  // A flag and not a count: drawing this power again while it is set adds nothing. Like End turn,
  // it ends the present turn.
  if (type == kRVTwoMasterTurns) fTwoMasterTurns = 1;
  mUI().mQueueSound(type == kRVEndTurn ? 344 : 342);
  return true;
}

// Returns true when the drawn power ends the turn. A machine that is not the host draws nothing
// here and learns the power from mApplyPower.
bool tRVGame::mTriggerPowerTile(int32_t /*firstPlayer*/, int32_t /*secondPlayer*/) {
  if (!mNet().mIsHost()) return false;
  const int32_t type = mRandomBelow(6);
  mDeclarePower(type);
  bool endsTurn = false;
  mAllocPowerData(type);
  switch (type) {
    case kRVRemoveFour: mPowerRemoveFour(); break;
    case kRVAddFour: mPowerAddFour(); break;
    case kRVScramble: mPowerScramble(); break;
    default: endsTurn = mApplyTurnPower(type); break;
  }
  // Sent after the power has been applied, because the board powers write their choices into
  // fPowerData as they make them. The manager's guard takes the packet only if the player named
  // here is the Slayer.
  mNet().mSend(tRVPowerCommand{mGetCurrentPlayer(), type, fPowerData});
  fPowerData.clear();
  return endsTurn;
}

// Returns true only if the power ends the turn and no removal is waiting for it; the manager then
// ends the turn itself.
bool tRVGame::mApplyPower(int32_t /*player*/, int32_t type, const uint8_t* data, size_t size) {
  if (mNet().mIsHost()) return false;  // the host applied it as it drew it
  if (type < 0 || type > 5) return false;
  mDeclarePower(type);
  bool endsTurn = false;
  switch (type) {
    case kRVRemoveFour:
      // mApplyRemoveFour reads eight bytes without knowing the size, so the length is tested
      // before the call.
      if (size >= kRecordSize) mApplyRemoveFour(data);
      break;
    case kRVAddFour:
      if (size >= kRecordSize) mApplyAddFour(data);
      break;
    case kRVScramble: mApplyScramble(data, size); break;
    default: endsTurn = mApplyTurnPower(type); break;
  }
  // The removal that drew the power ends here, as it ended on the host.
  if (fPowerPending != 0) {
    // Cleared before mFinishRemoval, so that whatever it runs no longer finds a power outstanding.
    fPowerPending = 0;
    mFinishRemoval(endsTurn);
    // mFinishRemoval has already been told whether the turn ends; returning true as well would
    // make the manager end it a second time.
    return false;
  }
  return endsTurn;
}

namespace {

// The board powers reach Heart, Limb and board positions but not the two hands. The visiting order
// decides which tiles a scramble takes when there are more than 50.
template <typename F>
void gTargetsAndBoard(tTileLayout& layout, F visit) {
  gRVForGroups(layout, {tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kGroup3},
               [&](tTilePos& p, int32_t) { visit(p); });
}

}  // namespace

// A tile goes back into the wall at an index: off its place, unselected, the wall's top shown.
static void gPutIntoWall(tRVGame& game, tTileObj& tile, int32_t index, std::vector<uint32_t>& wall, tTileObj* pending[],
                         tTileObj* selected[]) {
  tTilePos* wallPosition = game.mGetLayout().mWallPosition();
  game.mMoveTile(tile, *wallPosition);
  tile.mResetState();
  // A tile in the wall must not stay in a player's pending or selected slot, or a later click
  // would still act on it.
  for (int32_t p = 0; p < tTileGameManager::kMaxPlayers; ++p) {
    if (pending[p] == &tile) pending[p] = nullptr;
    if (selected[p] == &tile) selected[p] = nullptr;
  }
  // The index must lie between 0 and the wall's size. Each insertion shifts the entries from there
  // on, so several tiles must go back in the same order on each machine to give equal walls.
  wall.insert(wall.begin() + index, static_cast<uint32_t>(tile.fTileIndex));
  // The wall's last entry is the tile shown at its position. After the insertion the wall has at
  // least one entry, so back() is valid.
  wallPosition->fTileObj = game.mGetTile(static_cast<int32_t>(wall.back()));
}

// Draws filled positions at random without repeating one, until four are dealt with or the
// candidates run out. Covered tiles are dropped without counting, so fewer than four may leave the
// board.
void tRVGame::mPowerRemoveFour() {
  std::vector<int32_t> candidates;
  gTargetsAndBoard(fLayout, [&](tTilePos& p) {
    if (!p.mIsEmpty()) candidates.push_back(p.fTileObj->fTileIndex);
  });
  const int32_t want = std::min<int32_t>(4, static_cast<int32_t>(candidates.size()));
  mAllocPowerData(kRVRemoveFour);
  int32_t done = 0;
  while (done < want && !candidates.empty()) {
    const int32_t r = mRandomBelow(static_cast<int32_t>(candidates.size()));
    tTileObj& tile = fTiles[static_cast<size_t>(candidates[static_cast<size_t>(r)])];
    candidates.erase(candidates.begin() + r);
    // Such a tile uses up one of the four but writes no entry; its two bytes stay 0xFF and are
    // skipped by the check.
    if (!tile.mIsOnItsPosition()) {
      ++done;
      continue;
    }
    // Tested at the moment of the draw, so a tile uncovered by an earlier removal in this loop can
    // still be taken.
    bool covered = false;
    for (const tTilePos* above : tile.fPos->fCovering.fEntries)
      covered = covered || (above->fRemoved == 0 && !above->mIsEmpty());
    if (covered) continue;
    const int32_t w = fWall.empty() ? 0 : mRandomBelow(mWallCount());
    gPutIntoWall(*this, tile, w, fWall, fPending, fSelected);
    // The third tile, with done at 2, fills bytes 4 and 5.
    fPowerData[static_cast<size_t>(2 * done)] = static_cast<uint8_t>(tile.fTileIndex);
    fPowerData[static_cast<size_t>(2 * done + 1)] = static_cast<uint8_t>(w);
    ++done;
  }
  mUpdateParts();
  mUI().mQueueSound(340);
}

// Repeats the host's insertions in record order, since each index refers to the wall as the
// earlier ones left it.
void tRVGame::mApplyRemoveFour(const uint8_t* record) {
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t tile = record[2 * i];
    const int32_t index = record[2 * i + 1];
    // An index equal to the wall's count is accepted and means insertion at the end: with 30
    // tiles, 30 passes and 31 does not.
    if (tile >= mTileCount() || index > mWallCount()) continue;
    gPutIntoWall(*this, fTiles[static_cast<size_t>(tile)], index, fWall, fPending, fSelected);
  }
  mUpdateParts();
  mUI().mQueueSound(340);
}

void tRVGame::mPowerAddFour() {
  std::vector<tTilePos*> candidates;
  gTargetsAndBoard(fLayout, [&](tTilePos& p) {
    if (p.mIsEmpty()) candidates.push_back(&p);
  });
  const int32_t want = std::min<int32_t>(4, static_cast<int32_t>(candidates.size()));
  mAllocPowerData(kRVAddFour);
  int32_t done = 0;
  while (done < want && !candidates.empty()) {
    const int32_t r = mRandomBelow(static_cast<int32_t>(candidates.size()));
    tTilePos& position = *candidates[static_cast<size_t>(r)];
    candidates.erase(candidates.begin() + r);
    // A position on the lowest level needs no support. A higher one needs at least one supporting
    // position, and all of them must hold tiles.
    bool usable = position.z == 0;
    if (!usable) {
      usable = !position.fSupporting.fEntries.empty();
      for (const tTilePos* below : position.fSupporting.fEntries)
        usable = usable && below->fRemoved == 0 && !below->mIsEmpty();
    }
    if (position.fTileObj != nullptr && position.mIsEmpty()) {
      if (fOverwrittenPosition1 == nullptr)
        fOverwrittenPosition1 = &position;
      else
        fOverwrittenPosition2 = &position;
    }
    if (!usable) continue;
    // An empty wall ends the power early, with the positions filled so far already recorded.
    tTileObj* tile = mDrawFromWall();
    if (tile == nullptr) break;
    mMoveTile(*tile, position);
    // Only the position is recorded. The other machines draw from their own walls, so those walls
    // must be in the same order as the host's.
    fPowerData[static_cast<size_t>(done)] = static_cast<uint8_t>(position.fIndex);
    ++done;
  }
  mUpdateParts();
  mUI().mQueueSound(341);
}

void tRVGame::mApplyAddFour(const uint8_t* record) {
  for (int32_t i = 0; i < 4; ++i) {
    if (record[i] >= fLayout.mNumPositions()) continue;
    tTilePos& position = *fLayout.mPositionAt(record[i]);
    tTileObj* tile = mDrawFromWall();
    if (tile == nullptr) break;
    mMoveTile(*tile, position);
  }
  mUpdateParts();
  mUI().mQueueSound(341);
}

void tRVGame::mPowerScramble() {
  std::vector<tTileObj*> candidates;
  gTargetsAndBoard(fLayout, [&](tTilePos& p) {
    // Tiles being removed keep their faces, and the list stops at 50, the most a record can hold.
    if (p.fTileObj != nullptr && !tTileObj::mIsRemovingState(p.fTileObj->fState) &&
        static_cast<int32_t>(candidates.size()) < kScramblePairs)
      candidates.push_back(p.fTileObj);
  });
  const int32_t n = static_cast<int32_t>(candidates.size());
  mAllocPowerData(kRVScramble);
  // Only faces are swapped; tiles stay where they are and the set of faces stays the same, which
  // mPowerRecordProblem relies on.
  for (int32_t pass = 0; pass < 3; ++pass)
    for (int32_t i = 0; i < n; ++i) {
      const int32_t r = mRandomBelow(n);
      if (r != i)
        std::swap(candidates[static_cast<size_t>(i)]->fTileface, candidates[static_cast<size_t>(r)]->fTileface);
    }
  // The record holds the final faces, not the swaps. Tile 12 ending with face 40 as the fourth
  // entry gives bytes 6 and 7 the values 12 and 40.
  for (int32_t i = 0; i < n; ++i) {
    fPowerData[static_cast<size_t>(2 * i)] = static_cast<uint8_t>(candidates[static_cast<size_t>(i)]->fTileIndex);
    fPowerData[static_cast<size_t>(2 * i + 1)] = static_cast<uint8_t>(candidates[static_cast<size_t>(i)]->fTileface);
  }
  mUI().mRefreshTileNumbers();
  mUpdateParts();
  mUI().mQueueSound(345);
}

// Each entry sets a face outright, so no earlier face is needed and the order of entries does not
// matter.
void tRVGame::mApplyScramble(const uint8_t* record, size_t size) {
  const int32_t n = mTileSetSize();
  for (size_t i = 0; i + 1 < size && i < kScrambleSize; i += 2) {
    if (record[i] >= n || record[i + 1] >= n || record[i] >= mTileCount()) continue;
    fTiles[record[i]].fTileface = record[i + 1];
  }
  mUI().mRefreshTileNumbers();
  mUpdateParts();
  mUI().mQueueSound(345);
}

// Returns null for a record that can be applied, otherwise the reason for the guard's report. It
// changes nothing, so a bad record is refused whole instead of being half applied.
const char* tRVGame::mPowerRecordProblem(int32_t type, const uint8_t* data, size_t size) {
  if (type < 0 || type > 5) return "power type out of range";
  if (size != static_cast<size_t>(type == kRVScramble ? kScrambleSize : kRecordSize))
    return "power record of the wrong size";
  if (type != kRVRemoveFour && type != kRVAddFour && type != kRVScramble) return nullptr;
  // Marks by position index the places a power may touch; hand and wall positions stay 0.
  std::vector<uint8_t> onBoard(static_cast<size_t>(fLayout.mNumPositions()), 0);
  gTargetsAndBoard(fLayout, [&](tTilePos& p) {
    if (p.fIndex >= 0 && p.fIndex < fLayout.mNumPositions()) onBoard[static_cast<size_t>(p.fIndex)] = 1;
  });
  auto boardTile = [&](int32_t tile) {
    if (tile < 0 || tile >= mTileCount()) return false;
    const tTileObj& t = fTiles[static_cast<size_t>(tile)];
    return t.fPos != nullptr && t.fPos->fIndex >= 0 && t.fPos->fIndex < fLayout.mNumPositions() &&
           onBoard[static_cast<size_t>(t.fPos->fIndex)] != 0 && t.fState != tTileObj::kStateRemoved;
  };
  // Counts tiles for a removal or a scramble and positions for an addition, hence the larger of
  // the two sizes.
  std::vector<uint8_t> named(static_cast<size_t>(std::max(mTileCount(), fLayout.mNumPositions())), 0);
  if (type == kRVRemoveFour) {
    // Follows the wall as it would grow: with 20 tiles the first index may be at most 20, the
    // second 21.
    int32_t wall = mWallCount();
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t tile = data[2 * i];
      const int32_t index = data[2 * i + 1];
      if (tile == 0xFF && index == 0xFF) continue;
      if (!boardTile(tile)) return "a removed tile not on the board";
      if (named[static_cast<size_t>(tile)]++ != 0) return "a tile removed twice";
      if (index > wall) return "a wall index out of range";
      ++wall;
    }
    return nullptr;
  }
  if (type == kRVAddFour) {
    int32_t added = 0;
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t position = data[i];
      if (position == 0xFF) continue;
      if (position >= fLayout.mNumPositions() || onBoard[static_cast<size_t>(position)] == 0)
        return "an added tile's position not on the board";
      if (!fLayout.mPositionAt(position)->mIsEmpty()) return "an added tile's position taken";
      if (named[static_cast<size_t>(position)]++ != 0) return "a position filled twice";
      ++added;
    }
    for (int32_t i = 4; i < kRecordSize; ++i)
      if (data[i] != 0xFF) return "bytes past the four positions";
    return added > mWallCount() ? "more tiles added than the wall holds" : nullptr;
  }
  // A scramble only exchanges faces among the tiles it names, wherever they lie.
  std::vector<int32_t> before, after;
  for (int32_t i = 0; i + 1 < kScrambleSize; i += 2) {
    const int32_t tile = data[i];
    const int32_t face = data[i + 1];
    if (tile == 0xFF && face == 0xFF) continue;
    if (tile >= mTileCount()) return "a scrambled tile out of range";
    if (face >= mTileSetSize()) return "a scrambled face out of range";
    if (named[static_cast<size_t>(tile)]++ != 0) return "a tile scrambled twice";
    before.push_back(fTiles[static_cast<size_t>(tile)].fTileface);
    after.push_back(face);
  }
  // Sorting compares the faces as sets with repeats: 3, 7, 7 turned into 7, 3, 7 passes, but 3, 3,
  // 7 is refused.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  return before == after ? nullptr : "a scramble that changes the faces on the board";
}
