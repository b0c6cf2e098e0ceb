/*
 * Applies the rules of the tile-matching games to the board of tTileGameManager. On the host,
 * mHostProcessClicks judges the queued clicks once they are due and sends the answers;
 * mOnTileClick turns a click into a selection or a queued pair, mHostRemovePair confirms or
 * refuses the due pairs, and mRemovePair takes the tiles off, scores by game type and records the
 * undo entry. The steps share fSelected and fPending, one tile pointer per player, and the tiles'
 * states. Turn changes and the won and stuck tests build on the same board.
 */
#include "game/board/tPairlockBase.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "game/common/tSoundIds.h"
#include "game/board/tBoardNetwork.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBoardStage.h"

namespace {

// The host works the player out from a tile's state, which gives a number outside 0 to 4 when the
// tile is not selected; each such number is sent as 5.
int32_t gAckPlayer(int32_t player) { return player >= 0 && player <= 4 ? player : 5; }

bool gInBonusRoundOne(tBoardPlayScreen& screen) {
  const int32_t round = screen.mGetBonusRound();
  return round == 1 || round == 3;
}

}  // namespace

tPairlockBase::tPairlockBase() : tPairlockBase(nullptr) {}

tPairlockBase::tPairlockBase(void* owner) : tTileGameManager(owner) {
  fGameType = kGameClassic;
  mScreen().mRenameGamesMenu();
  // Both are set to the list's size, one past the last move, so neither stands on a real move.
  fHintCursor = fShownHint = fMoveList.size();
  mReplayWind();
  fMovesStale = 0;
  fPowerKind = 35;
}

tPairlockBase::~tPairlockBase() {
  fMoveList.clear();
  fBuildList.clear();
  fUndoList.clear();
}

void* tPairlockBase::mAttachManager(void* manager) { return tTileGameManager::mAttachManager(manager); }

void tPairlockBase::mAttachGlobalManager() { fOwner = mScreens().fPlay; }

int32_t tPairlockBase::mNumTiles() {
  int32_t count = 0;
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
    const tTilePos* position = fLayout.mPositionAt(i);
    if (position->fRemoved == 0 && !position->mIsEmpty()) ++count;
  }
  return count;
}

// In the Corvane game each seated player starts with the number of positions times the number of
// other players: 72 positions and three seats give 144 each. Seats are counted up to the first
// without a player id, so they must be filled from 0 without gaps.
void tPairlockBase::mClearPlayerValues() {
  if (fGameType != kGameCorvane) {
    tTileGameManager::mClearPlayerValues();
    return;
  }
  int32_t seats = 0;
  while (seats < kMaxPlayers && mNetwork().mGetPlayerId(seats) != -1) ++seats;
  const auto value = static_cast<int16_t>(fLayout.mNumPositions() * (seats - 1));
  for (int32_t k = 0; k < seats; ++k) fPlayerValue[k] = value;
}

void tPairlockBase::mSetGameType(int32_t type) {
  fGameType = type;
  mScreen().mRenameGamesMenu();
}

bool tPairlockBase::mSelectTile(int32_t player, int32_t tile) { return mSelectTileWithForce(player, tile, false); }

bool tPairlockBase::mSelectTileWithForce(int32_t player, int32_t tile, bool force) {
  if (!mValidPlayer(player) || !mValidTile(tile)) {
    mRefuse("mSelectTileWithForce", player, tile);
    return false;
  }
  return fTiles[static_cast<size_t>(tile)].mSelectForPlayer(mScreens(), player, force);
}

void tPairlockBase::mRestartGame() {
  mScreen().mSetPauseFlag(false);
  mNewGame();
}

// The stage returns nothing, so true means that the request was passed on, not that a save was
// written.
bool tPairlockBase::mSave(int32_t argument) {
  mStage().mSaveTileGame(argument);
  return true;
}

bool tPairlockBase::mLoad(int32_t /*argument*/) {
  mStage().mLoadTileGame();
  return true;
}

// Turns the network clock's microseconds into milliseconds, the unit of the click times: 5000000
// gives 5000. Without player names the largest 32-bit value stands in for the time, which makes
// the queued entries due. The step through 64 bits lets a long-running clock wrap instead of
// overflowing the conversion.
uint32_t tPairlockBase::mAnswerNow() {
  if (!mNetwork().mHasPlayerNames()) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(static_cast<uint64_t>(mNetwork().mGetNetTime() * 0.001));
}

// Waiting for the worst latency and 100 ms more gives an earlier click from a slower machine time
// to arrive and be judged first. A click at 5000 with a latency of 80 is due from 5181 on.
bool tPairlockBase::mIsDue(uint32_t time, uint32_t now) { return time + mNetwork().mGetMaxLatency() + 100u < now; }

void tPairlockBase::mHostProcessClicks() {
  // mQueueClick keeps the queue in time order.
  while (!fClickQueue.empty()) {
    // Copied, because the erase below would leave a reference to the front entry invalid.
    const tClickRecord entry = fClickQueue.front();
    if (!mIsDue(entry.fTime, mAnswerNow())) break;
    fClickQueue.erase(fClickQueue.begin());
    if (!mValidPlayer(entry.fPlayer) || !mValidTile(entry.fTile)) {
      mRefuse("mHostProcessClicks", entry.fPlayer, entry.fTile);
      continue;
    }
    // A machine that is not the host still empties its queue, but neither judges nor answers the
    // clicks.
    if (!mNetwork().mIsIdle()) continue;
    const tTileObj& tile = fTiles[static_cast<size_t>(entry.fTile)];
    const bool accepted = tile.fPos != nullptr && tile.fPos->fRemoved == 0 && tile.fState < tTileObj::kStateSelected &&
                          mIsTileFree(entry.fTile);
    // Selecting before the next entry is read means that a second due click on the same tile is
    // judged against the state this one left.
    if (accepted) mSelectTileWithForce(entry.fPlayer, entry.fTile, true);
    mNetwork().mSend(tClickAckCommand{entry.fPlayer, entry.fTile, accepted, entry.fTime});
  }
}

void tPairlockBase::mHostRemovePair() {
  // A pair is as old as its later click: clicks at 400 and 900 give 900. The stable sort keeps
  // pairs with equal times in the order they were queued.
  auto key = [](const tTilePair& pair) { return std::max(pair.fFirst->fClickTime, pair.fSecond->fClickTime); };
  std::stable_sort(fPairQueue.begin(), fPairQueue.end(),
                   [&](const tTilePair& a, const tTilePair& b) { return key(a) < key(b); });
  while (!fPairQueue.empty()) {
    const tTilePair pair = fPairQueue.front();
    if (!mIsDue(key(pair), mAnswerNow())) break;
    fPairQueue.erase(fPairQueue.begin());
    if (!mNetwork().mIsIdle()) continue;
    tTileObj& first = *pair.fFirst;
    tTileObj& second = *pair.fSecond;
    // Taken before the states are overwritten below, since the selecting player is known here only
    // from the tile's state.
    const int32_t p1 = first.fState - tTileObj::kStateSelected;
    const int32_t p2 = second.fState - tTileObj::kStateSelected;
    // The pair is tested again because the board may have changed while it waited, and because
    // mOnTileClick can queue one clicked tile in several pairs.
    const bool good = mTilesMatch(first, second) && first.fPos != nullptr && second.fPos != nullptr &&
                      first.fPos->fRemoved == 0 && second.fPos->fRemoved == 0 &&
                      tTileObj::mIsSelectedState(first.fState) && tTileObj::mIsSelectedState(second.fState);
    if (good) {
      first.fState = tTileObj::kStatePairConfirmed;
      second.fState = tTileObj::kStatePairConfirmed;
      mNetwork().mSend(tPairRemovalCommand{p1, p2, first.fTileIndex, second.fTileIndex});
    } else {
      // A refused pair goes out as two refused clicks, one for each tile and its player.
      mNetwork().mSend(tClickAckCommand{gAckPlayer(p1), first.fTileIndex, false, 0});
      mNetwork().mSend(tClickAckCommand{gAckPlayer(p2), second.fTileIndex, false, 0});
    }
  }
}

// The cases are tried in order, and the first that fits decides the result: the player's own
// selection is dropped, a tile no longer on the board is reported gone, a match with a selection
// queues a pair, and otherwise the tile becomes the player's selection. The pair case comes before
// the selection change, so a match does not disturb what was selected.
int32_t tPairlockBase::mOnTileClick(int32_t player, int32_t tile, uint32_t /*time*/) {
  if (!mValidPlayer(player) || !mValidTile(tile)) {
    mRefuse("mOnTileClick", player, tile);
    return kGone;
  }
  tTileObj& clicked = fTiles[static_cast<size_t>(tile)];
  if (fSelected[player] == &clicked) {
    fPending[player] = nullptr;
    fSelected[player] = nullptr;
    mResetTile(tile);
    return kDropped;
  }
  if (clicked.fPos == nullptr || clicked.fPos->fRemoved != 0) {
    fPending[player] = nullptr;
    return kGone;
  }
  if (fPending[player] != nullptr && fPending[player] != &clicked) {
    fPending[player]->mResetState();
    fPending[player] = nullptr;
    gDebugReport("Deselecting a problematic tile\n");
  }
  // The click has now been handled, so no player may keep waiting for this tile.
  for (tTileObj*& pending : fPending)
    if (pending == &clicked) pending = nullptr;

  bool queued = false;
  // Selections of all players are tried, not just the clicker's, so two players can form a pair
  // together. Each matching selection queues its own pair.
  for (int32_t q = 0; q < kMaxPlayers; ++q) {
    if (fSelected[q] == nullptr || !mTilesMatch(*fSelected[q], clicked)) continue;
    mSelectTile(player, tile);
    // The queue holds pointers into fTiles, which must therefore not be rebuilt or moved while a
    // pair waits.
    fPairQueue.push_back({fSelected[q], &clicked});
    queued = true;
  }
  if (queued) return kPairFormed;

  int32_t result = kSelected;
  if (fSelected[player] != nullptr) {
    fSelected[player]->mResetState();
    result = kSelectionMoved;
  } else {
    // With nothing selected, a click on either tile of the current hint takes both off at once.
    // This path bypasses the pair queue and the scoring in mRemovePair, but turns the wind and
    // records the undo entry in the same way.
    tPositionPair hint;
    mGetHint(hint);
    if (hint.fFirst != nullptr && (clicked.fPos == hint.fFirst || clicked.fPos == hint.fSecond)) {
      tTileObj* first = mTileOnPosition(hint.fFirst);
      tTileObj* second = mTileOnPosition(hint.fSecond);
      if (first != nullptr && second != nullptr) {
        mRemoveTile(first->fTileIndex, false);
        mRemoveTile(second->fTileIndex, true);
        tUndoEntry entry;
        entry.fKind = tUndoEntry::kPairRemoval;
        entry.fFirst = hint.fFirst;
        entry.fSecond = hint.fSecond;
        mSetWind(mWindForFace(first->fTileface, mGetWind()));
        mPushUndo(entry);
        fSelected[player] = nullptr;
        mResetMoveIterator();
        return kPairFormed;
      }
    }
    // Resets tiles that still carry this player's selected state although fSelected does not name
    // them, so that a player has one selected tile at most.
    for (tTileObj& other : fTiles) {
      if (&other == &clicked || other.fState != tTileObj::kStateSelected + player) continue;
      other.mResetState();
      gDebugReport("Deselecting a problematic tile\n");
    }
  }
  fSelected[player] = &clicked;
  mSelectTileWithForce(player, tile, true);
  mEndHint();
  return result;
}

// Compares position indices, not pointers. The search is linear and gives null when no tile holds
// the position.
tTileObj* tPairlockBase::mTileOnPosition(const tTilePos* position) {
  if (position == nullptr) return nullptr;
  for (tTileObj& tile : fTiles)
    if (tile.fPos != nullptr && tile.fPos->fIndex == position->fIndex) return &tile;
  return nullptr;
}

bool tPairlockBase::mRemovePair(int32_t player1, int32_t player2, int32_t tile1, int32_t tile2) {
  if (!mValidPlayer(player1) || !mValidPlayer(player2) || !mValidTile(tile1) || !mValidTile(tile2) || tile1 == tile2) {
    mRefuse("mRemovePair", player1, tile1);
    return false;
  }
  tTileObj& first = fTiles[static_cast<size_t>(tile1)];
  tTileObj& second = fTiles[static_cast<size_t>(tile2)];
  auto gone = [](const tTileObj& tile) {
    return tile.fPos == nullptr || tile.fPos->fRemoved != 0 || tile.fPos->mIsEmpty();
  };
  if (!mTilesMatch(first, second) || gone(first) || gone(second)) {
    mRefuse("mRemovePair", player1, tile1);
    return false;
  }

  mRemoveTile(tile1, false);
  mRemoveTile(tile2, true);

  // The last undo entry is still the previous pair here, because this pair is pushed further down;
  // pushing it earlier would compare the pair with itself. The two pairs may match either way
  // round.
  bool fourOfAKind = false;
  if (!fUndoList.empty() && fUndoList.back().fKind == tUndoEntry::kPairRemoval) {
    const tTileObj* u1 = mTileOnPosition(fUndoList.back().fFirst);
    const tTileObj* u2 = mTileOnPosition(fUndoList.back().fSecond);
    if (u1 != nullptr && u2 != nullptr)
      fourOfAKind = (mTilesMatch(*u1, first) && mTilesMatch(*u2, second)) ||
                    (mTilesMatch(*u1, second) && mTilesMatch(*u2, first));
  }
  if (fourOfAKind) {
    mScreen().mSetTileLabel(tile1, "KONGGONGA");
    mScreen().mSetTileLabel(tile2, "KONGGONGA");
  }

  const int32_t current = mClampPlayer(mGetCurrentPlayer());
  switch (fGameType) {
    case kGameArcade: mScoreArcade(first, second, fourOfAKind); break;
    // The elapsed time is charged to the player whose turn ends, and the clock is then started for
    // whoever is current after mEndTurn. With startClock 0 mEndTurn leaves times and clocks alone.
    // While the game is suspended the turn stays, and the same player's clock restarts.
    case kGameTwoPlayerTime: {
      fPlayerValue[player1] += 2;
      const double now = mClockNow();
      fTurnTime[current] += std::max(0.0, now - fClock[current]);
      mEndTurn(0, 0);
      fClock[mClampPlayer(mGetCurrentPlayer())] = now;
      break;
    }
    case kGameTwoPlayerTiles:
      // The points go to the player whose turn it is, so they must be added before mEndTurn
      // changes that player.
      fPlayerValue[current] += 2;
      mEndTurn(1, 0);
      break;
    // Turns do not alternate here; restarting the clock at `now` keeps an interval from being
    // counted twice.
    case kGameTwoPlayerCompetition: {
      fPlayerValue[player1] += 2;
      const double now = mClockNow();
      fTurnTime[current] += now - fClock[current];
      fClock[current] = now;
      break;
    }
    case kGameCorvane: mPowerTile(player1, first); break;
    // Each of the two selecting players gets one point, so a player who chose both tiles gets two.
    case kGameDuvizevozir:
      fPlayerValue[player1] += 1;
      fPlayerValue[player2] += 1;
      break;
    default: break;
  }

  tUndoEntry entry;
  entry.fKind = tUndoEntry::kPairRemoval;
  entry.fFirst = first.fPos;
  entry.fSecond = second.fPos;
  mSetWind(mWindForFace(first.fTileface, mGetWind()));
  mPushUndo(entry);
  // The tiles may have been chosen by different players, so both selections are cleared.
  fSelected[player1] = nullptr;
  fSelected[player2] = nullptr;
  mResetMoveIterator();
  return true;
}

void tPairlockBase::mScoreArcade(tTileObj& first, tTileObj& second, bool fourOfAKind) {
  tBoardArcade* arcade = mScreen().mGetArcade();
  if (arcade == nullptr) return;
  arcade->mSetMatchTimerOn(1);
  const double since = arcade->mSinceLastMatch();
  const int32_t seconds = since <= 50000.0 ? 0 : static_cast<int32_t>((since - 50000.0) * 0.000001);
  const int32_t k = seconds < 10 ? 11 - seconds : 1;
  int32_t points = (5 * k + 50) * 2;
  if (first.fTileface >= 108) points += 100;
  if (fourOfAKind) points += 500;
  int32_t x = 0, y = 0;
  mScreen().mGetTileSpritePosition(second.fTileIndex, x, y);
  arcade->mShowBonusChit(second.fTileIndex, points, fourOfAKind, x - 20, y - 20);
  arcade->mAddScore(points);
  arcade->mAddTimerSeconds(arcade->mGetMatchBonusSeconds());
  arcade->mMarkMatchTime();
}

// Faces are taken in groups of four, so the kind 35 set by the constructor covers faces 140 to
// 143. With at most two seated players powers 2 and 3 are drawn again; with more, everything up to
// 4 is, which leaves 5, 6 and 7.
void tPairlockBase::mPowerTile(int32_t player, const tTileObj& first) {
  if (static_cast<uint16_t>(first.fTileface / 4) != fPowerKind) return;
  const bool few = mNetwork().mCountSeatedPlayers() <= 2;
  int32_t power = gRandomModulo(8);
  while (few ? (power == 2 || power == 3) : power <= 4) power = gRandomModulo(8);
  // Sent just from the machine where the player sits, so that one removal does not send a tile
  // from every machine.
  if (mNetwork().mIsLocalPlayer(player))
    mNetwork().mSendPowerTile(static_cast<uint8_t>(player), static_cast<uint8_t>(power));
}

bool tPairlockBase::mIsWon() {
  if (gInBonusRoundOne(mScreen())) return false;
  return fMoveList.empty() && mNumTiles() == 0;
}

// Having no moves is not enough: the tiles left must also share one x and y, a single stack. Two
// tiles at (4, 6) on layers 0 and 1 are stuck, but one more at (8, 6) makes the answer false.
bool tPairlockBase::mIsStuck() {
  if (gInBonusRoundOne(mScreen()) || !fMoveList.empty() || mNumTiles() == 0) return false;
  const tTilePos* first = nullptr;
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
    const tTilePos* position = fLayout.mPositionAt(i);
    if (position->fRemoved != 0 || position->mIsEmpty()) continue;
    if (first == nullptr) first = position;
    if (position->x != first->x || position->y != first->y) return false;
  }
  return true;
}

// Cut to whole seconds, the allowances are 60, 45, 30 and 15. A difficulty outside 1 to 4 counts
// as 1, the longest.
double tPairlockBase::mTurnAllowance(int32_t difficulty) {
  static const double kAllowances[4] = {60999999.0, 45999999.0, 30999999.0, 15999999.0};
  if (difficulty < 1 || difficulty > 4) difficulty = 1;
  return kAllowances[difficulty - 1];
}

// Passes the turn between players 0 and 1, or does nothing while the game is suspended. The
// deselect flag has an effect only together with a non-zero startClock, and only startClock 1
// gives the new player a fresh allowance and starts the clock.
void tPairlockBase::mEndTurn(int32_t startClock, int32_t deselect) {
  if (fSuspended != 0) return;
  if (startClock != 0 && deselect != 0) mDeselect(0);
  int32_t cue;
  if (mGetCurrentPlayer() != 0) {
    mSetCurrentPlayer(0);
    cue = kVoicePlayerOneTurn;
  } else {
    mSetCurrentPlayer(1);
    cue = kVoicePlayerTwoTurn;
  }
  const int32_t player = mGetCurrentPlayer();
  mStage().mSetTurnCursorImage(player);
  const char* key = player == 0 ? "2PlayerDifficultyForPlayerOne" : "2PlayerDifficultyForPlayerTwo";
  const double allowance = mTurnAllowance(mStage().mGetPref(key, 1));
  // The turn is not announced when the game is already over, whether won, stuck or out of tiles.
  if (mStage().mGetPref("Voices", 1) != 0 && mNumTiles() != 0 && !mIsWon() && !mIsStuck()) mStage().mPlayVoice(cue, 1);
  if (startClock == 1) {
    fTurnTime[player] = allowance;
    fClock[player] = mClockNow();
  }
}

// Settles removals still under way at once. The position is marked before the reset, because the
// tile's state is what shows that it was being removed.
void tPairlockBase::mFinishRemovals() {
  for (tTileObj& tile : fTiles) {
    if (tTileObj::mIsRemovingState(tile.fState) && tile.fPos != nullptr) tile.fPos->fRemoved = 1;
    tile.mResetState();
  }
}

// A tile counts until its position is marked removed, even if its own state has already reached
// kStateRemoved.
bool tPairlockBase::mAnyTileBeingRemoved() {
  return std::any_of(fTiles.begin(), fTiles.end(), [](const tTileObj& tile) {
    return tile.fPos != nullptr && tile.fPos->fRemoved == 0 && tile.fState >= tTileObj::kStateRemovingFirst &&
           tile.fState <= tTileObj::kStateRemoved;
  });
}

void tPairlockBase::mClearPendingClick(int32_t player) {
  if (mValidPlayer(player)) fPending[player] = nullptr;
}
