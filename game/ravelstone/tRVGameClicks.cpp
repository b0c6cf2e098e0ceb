// The model's side of the click road: the results of answered clicks, the requests queued for the
// host, the host's passes with their wait, and the application of answered removals and moves.
#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "game/ravelstone/tRVAI.h"
#include "game/ravelstone/tRVGame.h"
#include "game/ravelstone/tRVManager.h"

namespace {

// Pulls a player number worked out from a tile's state into range: 0 to 4 pass through, and
// whatever else the subtraction gave, negative or large, becomes 5.
int32_t gAckPlayer(int32_t player) { return player >= 0 && player <= 4 ? player : 5; }

// A pair is as old as its later click, so clicks at 1000 and 1400 wait from 1400. A missing tile
// gives the largest value, which sorts the pair behind those with real times.
uint32_t gPairTime(const tTilePair& pair) {
  if (pair.fFirst == nullptr || pair.fSecond == nullptr) return 0xFFFFFFFFu;
  return std::max(pair.fFirst->fClickTime, pair.fSecond->fClickTime);
}

bool gPending(const tTileObj& tile) { return tTileObj::mIsSelectedState(tile.fState); }

}  // namespace

// The network clock in milliseconds. Without player names it stands at the largest value, so
// ordinary stamps count as due at once. Going through 64 bits makes a clock past 32 bits wrap,
// where a direct conversion from floating point would be undefined.
uint32_t tRVGame::mNowMs() {
  if (!mNet().mHasPlayerNames()) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(static_cast<uint64_t>(mNet().mGetNetTime() * 0.001));
}

// The wait lets earlier clicks from slower machines arrive before a record is handled, so the
// queue can still be put in time order. With a latency of 250, a stamp of 1000 is due from 1351;
// at 1350 it still waits.
bool tRVGame::mIsDue(uint32_t time) { return mNowMs() > time + 100u + mNet().mGetMaxLatency(); }

// ---------------------------------------------------------------------------------------------
// Answered clicks.

int32_t tRVGame::mOnTileClick(int32_t p, int32_t t, uint32_t /*time*/) {
  // The indices come from an answer and are used as array subscripts below, so they are tested
  // first.
  if (!mValidPlayer(p) || !mValidTile(t)) {
    mReportStrange("tile click answer out of range", p, t);
    return kRVRefused;
  }
  tTileObj& tile = fTiles[static_cast<size_t>(t)];
  // A reference to the slot itself: the lambdas and branches below change the player's selection
  // through it.
  tTileObj*& selected = fSelected[p];
  // The clicking player p owns the selection, but the rules and hands are judged by the player on
  // turn, who need not be p.
  const int32_t current = mGetCurrentPlayer();
  const bool masterTurn = current == fMasterPlayer;
  // Clears the click mark of a tile that was not accepted; the selection the player already had
  // stays.
  auto finish = [&](int32_t result) {
    if (result == kRVRefused || result == kRVNotPlayable || result == kRVOpponentTile || result == kRVHandTileUsed ||
        result == kRVHandOverPending)
      mResetTile(t);
    return result;
  };
  // A second click on the selected tile takes the selection back. This comes before the rule
  // tests, so it works even where selecting would now be refused.
  if (selected == &tile) {
    fPending[p] = nullptr;
    mResetTile(t);
    selected = nullptr;
    return kRVDeselected;
  }
  // Removed pairs lie on the Match position, so an answer that arrives after its tile was removed
  // ends here.
  if (tile.fPos == nullptr || tile.fPos == fLayout.mMatchPosition() || tile.fPos == fLayout.mWallPosition()) {
    fPending[p] = nullptr;
    return finish(kRVNotPlayable);
  }
  const int32_t other = current == fMasterPlayer ? fSlayerPlayer : fMasterPlayer;
  if (mHandHoldsTile(other, t)) {
    fPending[p] = nullptr;
    return finish(kRVOpponentTile);
  }
  // The answer concerns another tile than the one the player was waiting for, so the old one loses
  // its mark.
  if (fPending[p] != nullptr && fPending[p] != &tile) {
    fPending[p]->mResetState();
    fPending[p] = nullptr;
  }
  // With both players at one machine nothing can be selected until the hand-over is finished, or
  // one would play from the other's hand.
  if (fHandOverPending != 0 && fLocalPlayer == kRVBothLocal) {
    fPending[p] = nullptr;
    return finish(kRVHandOverPending);
  }
  // Several players may be waiting for the same tile; the answer settles it for each of them.
  for (tTileObj*& pending : fPending)
    if (pending == &tile) pending = nullptr;
  // Keeps one selected tile per player. The owner is coded in the state as kStateSelected + p, so
  // stray tiles with this player's value are found by state and reset before the new selection.
  auto takeAlone = [&](bool report) {
    for (tTileObj& each : fTiles) {
      if (&each == &tile || each.fState != tTileObj::kStateSelected + p) continue;
      if (report) gDebugReport("Deselecting a problematic tile\n");
      each.mResetState();
    }
    selected = &tile;
    mSelectTile(p, t);
  };
  auto moveSelection = [&]() {
    selected->mResetState();
    selected = &tile;
    mSelectTile(p, t);
    return kRVSelectionMoved;
  };
  // The request keeps the tile under the destination, not the destination itself;
  // mHostProcessMoves works out the position when the wait has passed, as the board may change
  // until then.
  auto queueMoveOnto = [&](tTileObj& target) {
    tRVMoveRequest request;
    request.fTile = selected;
    request.fOntoTile = 1;
    request.fTargetTile = &target;
    request.fTime = mNowMs();
    fMoveQueue.push_back(request);
  };
  // Looks at the last covering entry because mHostProcessMoves takes that same entry as the
  // destination. A tile with nothing above it gives false, which also keeps back() off an empty
  // list.
  auto lastAboveEmpty = [&]() {
    const auto& above = tile.fPos->fCovering.fEntries;
    return !above.empty() && above.back()->fTileObj == nullptr;
  };
  if (!masterTurn) {
    if (selected == nullptr) {
      takeAlone(true);
      return kRVSelected;
    }
    // Asks the board's own freedom test, not this class's override.
    if (tTileGameManager::mIsTileFree(t)) {
      // Only the player's own selection pairs, and never a tile of the Master's hand.
      const int32_t selectedId = selected->fTileIndex;
      // A hand tile may pair with a board tile, but two tiles of the Slayer's own hand may not;
      // such a click just moves the selection.
      if (mTilesMatch(*selected, tile) && !mHandHoldsTile(fMasterPlayer, selectedId) &&
          !(mHandHoldsTile(current, selectedId) && mHandHoldsTile(current, t))) {
        mSelectTile(p, t);
        fPairQueue.push_back({selected, &tile});
        return kRVPairRequested;
      }
      return moveSelection();
    }
    // The clicked tile is not free, so the one thing left is to put a hand tile on top of it,
    // which needs a hand tile as the selection.
    if (!mHandHoldsTile(current, selected->fTileIndex)) return finish(kRVRefused);
    // mRemovePair sets this flag too, so a hand tile spent in a pair also rules out placing one.
    if (fSlayerUsedHandTile != 0) return finish(kRVHandTileUsed);
    if (lastAboveEmpty()) {
      queueMoveOnto(tile);
      return kRVSelected;
    }
    return finish(kRVRefused);
  }
  // The Master starts from a tile of the own hand; board tiles can be clicked only as places to
  // put it.
  if (selected == nullptr) {
    if (!mHandHoldsTile(current, t)) return finish(kRVRefused);
    takeAlone(false);
    return kRVSelected;
  }
  if (mHandHoldsTile(current, t)) return moveSelection();
  // Stacking on a target opens only once each Heart and Limb position is filled; until then the
  // Master must fill the empty ones through mOnSpaceClick.
  if (!mAnyHeartEmpty() && !mAnyLimbEmpty() && mTileOnTarget(t) && !tTileGameManager::mIsTileFree(t) &&
      lastAboveEmpty()) {
    queueMoveOnto(tile);
    return kRVSelected;
  }
  return finish(kRVRefused);
}

bool tRVGame::mTrySelectSpace(int32_t p, int32_t s, uint32_t time) {
  if (!mValidPlayer(p) || s < 0 || s >= mSpaceCount()) return false;
  // Against the computer a click out of turn is dropped here, before it can be marked as waiting.
  if (fBothHuman == 0 && p != mGetCurrentPlayer()) return false;
  tSpaceObj& space = fSpaces[static_cast<size_t>(s)];
  // Hand positions of both sides are no destinations, even when empty.
  for (int32_t group : {tTileLayout::kMaster, tTileLayout::kSlayer}) {
    const int32_t count = group == tTileLayout::kMaster ? fLayout.mMasterCount() : fLayout.mSlayerCount();
    for (int32_t i = 0; i < count; ++i) {
      const tTilePos* hand = group == tTileLayout::kMaster ? fLayout.mMasterPosition(i) : fLayout.mSlayerPosition(i);
      if (hand != nullptr && hand == space.fPos) return false;
    }
  }
  // One space click per player may be waiting. The mark set below blocks further ones until
  // mOnSpaceClick or mClearSelections puts it back to -1.
  if (fPendingSpace[p] != -1 || !mPositionIsPlayable(space.fPos)) return false;
  if (mQuerySpace(p, &space, time) != kRVSelected) return false;
  fPendingSpace[p] = s;
  return true;
}

void tRVGame::mQueueSpaceClick(const tRVSpaceClick& record) {
  // mHostProcessSpaceClicks uses the queued numbers without testing them again, so bad ones must
  // stop here.
  if (!mValidPlayer(record.fPlayer) || record.fSpace < 0 || record.fSpace >= mSpaceCount()) {
    mReportStrange("space click out of range", record.fPlayer, record.fSpace);
    return;
  }
  fSpaceClickQueue.push_back(record);
}

int32_t tRVGame::mOnSpaceClick(int32_t p, int32_t s) {
  tSpaceObj* space = mSpaceAt(s);
  if (!mValidPlayer(p) || space == nullptr) {
    mReportStrange("space click answer out of range", p, s);
    return kRVRefused;
  }
  if (space->fPos == nullptr || space->fPos == fLayout.mMatchPosition() || space->fPos == fLayout.mWallPosition()) {
    fPendingSpace[p] = -1;
    space->mReset();
    return kRVNotPlayable;
  }
  // The answer names another space than the one waited for; that one is reset so it does not stay
  // marked.
  if (fPendingSpace[p] != -1 && fPendingSpace[p] != s) {
    if (tSpaceObj* other = mSpaceAt(fPendingSpace[p])) other->mReset();
    fPendingSpace[p] = -1;
  }
  for (int32_t& pending : fPendingSpace)
    if (pending == s) pending = -1;
  const int32_t current = mGetCurrentPlayer();
  tTileObj* selected = fSelected[p];
  auto refuse = [&](int32_t result) {
    space->mReset();
    return result;
  };
  // A space is a destination, so a tile must have been selected before it, and from the hand of
  // the player on turn.
  if (selected == nullptr) return refuse(kRVNoSelection);
  if (!mHandHoldsTile(current, selected->fTileIndex)) return refuse(kRVNotInHand);
  if (!space->fPos->mIsEmpty()) return refuse(kRVSpaceTaken);
  if (current == fMasterPlayer) {
    // The Master fills in a fixed order: Hearts, then Limbs, then the rest. With one Heart still
    // empty, a click on a Limb position gives kRVHeartFirst.
    if (mAnyHeartEmpty() && !fLayout.mIsHeartPosition(*space->fPos)) return refuse(kRVHeartFirst);
    if (!mAnyHeartEmpty() && mAnyLimbEmpty() && !fLayout.mIsLimbPosition(*space->fPos)) return refuse(kRVLimbFirst);
  } else if (fSlayerUsedHandTile != 0) {
    return refuse(kRVHandTileUsed);
  }
  // The tile does not move yet: the request waits for the host, and mOnTileMoved places the tile
  // when the move command comes back.
  mSelectSpace(p, space);
  tRVMoveRequest request;
  request.fTile = selected;
  request.fTargetSpace = s;
  request.fTime = mNowMs();
  fMoveQueue.push_back(request);
  return kRVMoveRequested;
}

void tRVGame::mClearSelections(int32_t p, int32_t s) {
  // Without a player the call frees the single space s, whoever had marked it; with a player it
  // frees that player's spaces and ignores s.
  if (p == kNoPlayer) {
    tSpaceObj* space = mSpaceAt(s);
    if (space == nullptr) return;
    if (space->fState >= 2 && space->fState <= 7) space->fState = 0;
    for (int32_t& pending : fPendingSpace)
      if (pending == s) pending = -1;
    return;
  }
  if (!mValidPlayer(p)) return;
  // Two state ranges carry the player number: for player 2 these are states 4 and 9.
  for (tSpaceObj& space : fSpaces)
    if (space.fState == 2 + p || space.fState == 7 + p) space.mReset();
  fPendingSpace[p] = -1;
}

// ---------------------------------------------------------------------------------------------
// Answered removals and moves.

bool tRVGame::mRemovePair(int32_t firstPlayer, int32_t secondPlayer, int32_t a, int32_t b) {
  if (!mValidTile(a) || !mValidTile(b) || a == b) {
    mReportStrange("pair removal out of range", firstPlayer, a);
    return false;
  }
  tTileObj& first = fTiles[static_cast<size_t>(a)];
  tTileObj& second = fTiles[static_cast<size_t>(b)];
  // Hand use and target points depend on where the tiles lie, so both are read before the removal
  // moves them. A Heart tile with a Limb tile gives 15 points, 17 with the pair's own 2.
  if (mHandHoldsTile(fSlayerPlayer, a) || mHandHoldsTile(fSlayerPlayer, b)) fSlayerUsedHandTile = 1;
  const int32_t targetPoints = (mTileIdOnLimb(a) ? 5 : 0) + (mTileIdOnLimb(b) ? 5 : 0) + (mTileIdOnHeart(a) ? 10 : 0) +
                               (mTileIdOnHeart(b) ? 10 : 0);
  mRemoveTile(a, false);
  mRemoveTile(b, true);
  for (int32_t player : {firstPlayer, secondPlayer})
    if (mValidPlayer(player)) fSelected[player] = nullptr;
  // Every machine takes the pair off the board at once, whatever its screen still shows.
  if (tTilePos* match = fLayout.mMatchPosition()) {
    // Waiting clicks on the pair are forgotten too; otherwise a later answer in mOnTileClick would
    // reset the state of a removed tile.
    for (tTileObj* tile : {&first, &second}) {
      mMoveTile(*tile, *match);
      tile->fState = tTileObj::kStateRemoved;
      tile->fClickTime = tTileObj::kNoTime;
      for (tTileObj*& pending : fPending)
        if (pending == tile) pending = nullptr;
    }
  }
  mUI().mShowRemoval(a, b);
  if (fOpponent != nullptr && mGetCurrentPlayer() == 1) fOpponent->mSetFlag(1);
  int32_t& slayer = *mScoreOf(kRVSlayer);
  slayer += 2;
  // Compares with the previous pair before the field is overwritten: a pair matching the one
  // before it earns 4 more.
  if (fLastRemovedTile != -1 && mTilesMatch(fTiles[static_cast<size_t>(fLastRemovedTile)], first)) slayer += 4;
  fLastRemovedTile = a;
  slayer += targetPoints;
  bool endsTurn = false;
  if (gIsPowerFace(first.fTileface) && gIsPowerFace(second.fTileface)) {
    if (!mNet().mIsHost()) {
      // The host draws the power as it applies the removal; here the rest of the removal waits
      // for the power's packet, so that both boards pass the same states.
      fPowerPending = 1;
      return true;
    }
    // Ends the wait that mHostRemovePair began when it sent this removal, so the host's queues can
    // run again.
    fPowerPending = 0;
    endsTurn = mTriggerPowerTile(firstPlayer, secondPlayer);
  }
  mFinishRemoval(endsTurn);
  return true;
}

void tRVGame::mFinishRemoval(bool endsTurn) {
  int32_t& slayer = *mScoreOf(kRVSlayer);
  // A plain removal leaves the turn with the Slayer. The end test runs after a big win or when the
  // power ended the turn, and the turn passes only if the game goes on.
  bool check = true;
  if (mIsSlayerBigWin()) {
    slayer += 100;
  } else if (mIsMasterBigWin()) {
    *mScoreOf(kRVMaster) += 100;
  } else {
    if (mCountEmptyTargets() >= fLayout.mHeartCount() + fLayout.mLimbCount() + fLayout.mGroup3Count() - 2 && mSounds())
      mUI().mPlaySound(346, 3);
    check = endsTurn;
  }
  if (check && mCheckGameOver() == kRVPlayOn) mEndTurn();
  if (mUI().mHasActionPanel()) mUI().mUpdateButtons();
  mUI().mLayOutTiles(false);
}

void tRVGame::mOnTileMoved(int32_t p, int32_t t, int32_t x, int32_t y, int32_t z) {
  if (!mValidPlayer(p) || !mValidTile(t)) {
    mReportStrange("tile move out of range", p, t);
    return;
  }
  tTileObj& tile = fTiles[static_cast<size_t>(t)];
  tTilePos* position = fLayout.mFindPosition(x, y, z);
  // An unknown or filled position leaves the tile where it is, and the height bonus below is not
  // given.
  const bool moved = position != nullptr && position->fTileObj == nullptr;
  if (moved) mMoveTile(tile, *position);
  int32_t& master = *mScoreOf(kRVMaster);
  // A tile placed by the Slayer scores for the Master: 1 point, or 11 when it lands above the
  // lowest level.
  if (mIsSlayerTurn()) {
    ++master;
    if (fOpponent != nullptr && mGetCurrentPlayer() == 0) fOpponent->mRememberTile(t);
  }
  if (moved && position->z > 0) master += 10;
  if (mIsMasterBigWin()) {
    master += 100;
  } else if (mCountEmptyTargets() <= 2 && mSounds()) {
    mUI().mPlaySound(346, 3);
  }
  // The mover's click marks go with the move: its tile and the tile it was put on.
  fSelected[p] = nullptr;
  fPending[p] = nullptr;
  tile.mResetState();
  // Searches by state, since tiles besides the recorded selection may carry the mover's mark, as
  // selected or as still requested.
  for (tTileObj& each : fTiles)
    if (each.fState == tTileObj::kStateSelected + p || each.fState == tTileObj::kStateRequested + p) each.mResetState();
  if (fOpponent != nullptr && mGetCurrentPlayer() == 1) fOpponent->mSetFlag(1);
  if (mCheckGameOver() == kRVPlayOn) mEndTurn();
  if (mUI().mHasActionPanel()) mUI().mUpdateButtons();
  mUI().mLayOutTiles(false);
}

// ---------------------------------------------------------------------------------------------
// The host's passes. Each sorts its queue by time and handles the records whose wait has passed;
// the other machines only drop them.

void tRVGame::mHostRemovePair() {
  // The stable sort keeps pairs with equal times in the order they were queued.
  std::stable_sort(fPairQueue.begin(), fPairQueue.end(),
                   [](const tTilePair& a, const tTilePair& b) { return gPairTime(a) < gPairTime(b); });
  // The power flag is tested on each round because sending a pair of power tiles sets it inside
  // the loop, which holds back the remaining pairs.
  while (!fPairQueue.empty() && fPowerPending == 0) {
    const tTilePair pair = fPairQueue.front();
    // The queue is in time order, so the later pairs can wait as well.
    if (!mIsDue(gPairTime(pair))) break;
    fPairQueue.erase(fPairQueue.begin());
    if (!mNet().mIsHost() || pair.fFirst == nullptr || pair.fSecond == nullptr) continue;
    tTileObj& first = *pair.fFirst;
    tTileObj& second = *pair.fSecond;
    // The players are read back from the tile states and must be taken before the states are
    // overwritten below. A tile deselected meanwhile gives no valid number, which gAckPlayer turns
    // into 5.
    const int32_t p1 = first.fState - tTileObj::kStateSelected;
    const int32_t p2 = second.fState - tTileObj::kStateSelected;
    // The pair was sound when queued, but the wait leaves time for a tile to be deselected or its
    // position removed, so it is tested again.
    const bool valid = mTilesMatch(first, second) && first.fPos != nullptr && second.fPos != nullptr &&
                       first.fPos->fRemoved == 0 && second.fPos->fRemoved == 0 && gPending(first) && gPending(second);
    if (!valid) {
      mNet().mSend(tClickAckCommand{gAckPlayer(p1), first.fTileIndex, false, 0});
      mNet().mSend(tClickAckCommand{gAckPlayer(p2), second.fTileIndex, false, 0});
      continue;
    }
    first.fState = tTileObj::kStatePairConfirmed;
    second.fState = tTileObj::kStatePairConfirmed;
    mNet().mSend(tPairRemovalCommand{p1, p2, first.fTileIndex, second.fTileIndex});
    // A power follows its removal with nothing of the host's between them.
    if (gIsPowerFace(first.fTileface) && gIsPowerFace(second.fTileface)) fPowerPending = 1;
  }
}

void tRVGame::mHostProcessMoves() {
  std::stable_sort(fMoveQueue.begin(), fMoveQueue.end(),
                   [](const tRVMoveRequest& a, const tRVMoveRequest& b) { return a.fTime < b.fTime; });
  while (!fMoveQueue.empty() && fPowerPending == 0) {
    const tRVMoveRequest request = fMoveQueue.front();
    if (!mIsDue(request.fTime)) break;
    fMoveQueue.erase(fMoveQueue.begin());
    if (!mNet().mIsHost() || request.fTile == nullptr) continue;
    tTileObj& tile = *request.fTile;
    const int32_t player = tile.fState - tTileObj::kStateSelected;
    tTilePos* destination = nullptr;
    int32_t noted = -1;
    if (request.fOntoTile == 0) {
      if (tSpaceObj* space = mSpaceAt(request.fTargetSpace)) {
        noted = space->fIndex;
        // The space must still be the one registered for its position, or the move has no
        // destination and is refused.
        if (mSpaceOfPosition(space->fPos) == space) destination = space->fPos;
        space->mReset();
      }
    } else if (request.fTargetTile != nullptr) {
      tTileObj& target = *request.fTargetTile;
      noted = target.fTileIndex;
      // A target that has left its position since the click gives no destination.
      if (target.mIsOnItsPosition() && !target.fPos->fCovering.fEntries.empty())
        destination = target.fPos->fCovering.fEntries.back();
      target.mResetState();
    }
    const bool valid = destination != nullptr && destination->fTileObj == nullptr && destination->fRemoved == 0 &&
                       tile.fPos != nullptr && tile.fPos->fRemoved == 0 && gPending(tile);
    if (valid) {
      // The position travels as coordinates, and mOnTileMoved looks it up again on the receiving
      // board.
      mNet().mSend(tRVMoveCommand{player, tile.fTileIndex, destination->x, destination->y, destination->z});
      continue;
    }
    // A refused move touched two things, the hand tile and its destination, so each gets its own
    // negative answer.
    mNet().mSend(tClickAckCommand{gAckPlayer(player), tile.fTileIndex, false, 0});
    if (noted != -1) {
      if (request.fOntoTile == 0)
        mNet().mSend(tRVSpaceAckCommand{gAckPlayer(player), noted, false, 0});
      else
        mNet().mSend(tClickAckCommand{gAckPlayer(player), noted, false, 0});
    }
  }
}

void tRVGame::mHostProcessClicks() {
  while (!fClickQueue.empty() && fPowerPending == 0) {
    const tClickRecord entry = fClickQueue.front();
    if (!mIsDue(entry.fTime)) break;
    fClickQueue.erase(fClickQueue.begin());
    if (!mNet().mIsHost() || !mValidPlayer(entry.fPlayer) || !mValidTile(entry.fTile)) continue;
    const tTileObj& tile = fTiles[static_cast<size_t>(entry.fTile)];
    // With a tile already selected, the clicked one need not be free: a hand tile can be put on a
    // covered tile. mOnTileClick decides what the click means.
    const bool accepted = mPositionIsPlayable(tile.fPos) && tile.fState < tTileObj::kStateSelected &&
                          (fSelected[entry.fPlayer] != nullptr || tTileGameManager::mIsTileFree(entry.fTile));
    if (accepted) mSelectTile(entry.fPlayer, entry.fTile);
    mNet().mSend(tClickAckCommand{entry.fPlayer, entry.fTile, accepted, entry.fTime});
  }
}

void tRVGame::mHostProcessSpaceClicks() {
  std::stable_sort(fSpaceClickQueue.begin(), fSpaceClickQueue.end(),
                   [](const tRVSpaceClick& a, const tRVSpaceClick& b) { return a.fTime < b.fTime; });
  while (!fSpaceClickQueue.empty() && fPowerPending == 0) {
    const tRVSpaceClick entry = fSpaceClickQueue.front();
    if (!mIsDue(entry.fTime)) break;
    fSpaceClickQueue.erase(fSpaceClickQueue.begin());
    if (!mNet().mIsHost()) continue;
    // The answer is positive in each case; whether the space may be used is decided in
    // mOnSpaceClick when the answer is applied.
    mSelectSpace(entry.fPlayer, mSpaceAt(entry.fSpace));
    mNet().mSend(tRVSpaceAckCommand{entry.fPlayer, entry.fSpace, true, entry.fTime});
  }
}
