/*
 * Tracks who has claimed a tile on the board and decides whether a player's click may claim it. A
 * click goes through mClickResult, which asks the const mClickVerdict and records a request;
 * mSelectForPlayer later turns that request into a selection. The player number is added to the
 * base state, so fState holds both the stage and the claimant. Tile and position point at each
 * other, and the copy and set methods redirect the position's pointer to the tile being written.
 */
#include "engine/foundation/tJ8EngineErr.h"
#include "game/board/tTileObj.h"

#include "engine/foundation/tDebug.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBoardRavelstone.h"
#include "game/board/tTileGameManager.h"
#include "game/board/tTilePos.h"

namespace {

int32_t gWindOf(tTileGameManager* board) { return board != nullptr ? board->mGetWind() : 0; }

bool gRVHasSelection(tTileGameManager* game, int32_t player) {
  return game != nullptr && game->mGetSelectedTile(player) != nullptr;
}

}  // namespace

// The position has a single back pointer, so the newest copy takes it over. The source keeps its
// fPos, but mIsOnItsPosition then returns false for it.
tTileObj::tTileObj(const tTileObj& other)
    : fPos(other.fPos),
      fTileface(other.fTileface),
      fState(other.fState),
      fClickTime(other.fClickTime),
      fTileIndex(other.fTileIndex),
      fFaceHidden(other.fFaceHidden) {
  if (fPos != nullptr) fPos->fTileObj = this;
}

tTileObj& tTileObj::operator=(const tTileObj& other) {
  if (this == &other) return *this;
  fPos = other.fPos;
  fTileface = other.fTileface;
  fState = other.fState;
  fClickTime = other.fClickTime;
  fTileIndex = other.fTileIndex;
  fFaceHidden = other.fFaceHidden;
  if (fPos != nullptr) fPos->fTileObj = this;
  return *this;
}

// Requires a non-null position; mSetTilePosChecked also accepts null, which leaves the tile
// without one.
void tTileObj::mSetTilePos(tTilePos* position) {
  fPos = position;
  position->fTileObj = this;
}

void tTileObj::mSetTilePosChecked(tTilePos* position) {
  fPos = position;
  if (position != nullptr) position->fTileObj = this;
}

void tTileObj::mResetState() {
  fState = kStateIdle;
  fClickTime = kNoTime;
}

void tTileObj::mMarkRemoving(bool second) {
  fClickTime = kNoTime;
  fState = second ? kStateRemovingSecond : kStateRemovingFirst;
}

bool tTileObj::mIsOnItsPosition() const { return fPos != nullptr && fPos->fTileObj == this; }

// Returns a reference into the position, so writing through it changes the flag that mClickVerdict
// tests.
uint8_t& tTileObj::mGetRemovedFlag() {
  J8_ASSERT(fPos != nullptr, "We're not initialized with a tilepos yet!");
  return fPos->fRemoved;
}

int32_t tTileObj::mClickVerdict(const tBoardScreens& screens, int32_t player, uint32_t clickTime) const {
  tBoardPlayScreen* screen = screens.fPlay;
  // The play screen takes precedence; the other manager is consulted only when there is none.
  tBoardRVManager* ravelstone = screen == nullptr ? screens.fRavelstone : nullptr;
  if (screen != nullptr && screen->mGetFlagA()) return kNotAllowed;
  if (ravelstone != nullptr && ravelstone->mGetFlagA() && player != ravelstone->mGetLocalPlayer()) return kNotAllowed;
  J8_ASSERT(fPos != nullptr, "We're not initialized with a tilepos yet!");
  if (fPos->fRemoved != 0) return kPositionRemoved;
  if (screen != nullptr) {
    if (!fPos->mIsFree(gWindOf(screen->mGetBoard()))) return kNotAllowed;
  } else if (ravelstone != nullptr) {
    tTileGameManager* game = ravelstone->mGetGame2();
    // A player who already has a selected tile may click one that is not free.
    if (!gRVHasSelection(game, player) && !fPos->mIsFree(gWindOf(game))) return kNotAllowed;
    const int32_t current = game != nullptr ? game->mGetCurrentPlayer() : 0;
    if (ravelstone->mIsOpponentTile(current, fTileIndex)) return kNotAllowed;
  }
  // A selection by another player is final here: even an earlier click time cannot take it.
  if (fState >= kStateSelected && fState - kStateSelected != player) return kHeldByOther;
  // The earlier click wins a contested request. If player 1 requested at 500, player 0 wins with
  // 480 but gets kHeldByOther with 520; an equal time also loses.
  const bool wins = clickTime < fClickTime || fState == kStateRequested + player || fState == kStateSelected + player ||
                    fState < kStateRequested;
  return wins ? kRequested : kHeldByOther;
}

int32_t tTileObj::mClickResult(const tBoardScreens& screens, int32_t player, uint32_t clickTime) {
  const int32_t verdict = mClickVerdict(screens, player, clickTime);
  if (verdict != kRequested) return verdict;
  fState = kStateRequested + player;
  // The time only ever moves down, so a repeat click by the holder cannot weaken the claim.
  if (clickTime < fClickTime) fClickTime = clickTime;
  return kRequested;
}

bool tTileObj::mSelectForPlayer(const tBoardScreens& screens, int32_t player, bool force) {
  tBoardPlayScreen* screen = screens.fPlay;
  tBoardRVManager* ravelstone = screen == nullptr ? screens.fRavelstone : nullptr;
  if (fPos == nullptr) return false;
  if (screen != nullptr) {
    if (!fPos->mIsFree(gWindOf(screen->mGetBoard()))) return false;
  } else if (ravelstone != nullptr) {
    tTileGameManager* game = ravelstone->mGetGame2();
    if (!fPos->mIsFree(gWindOf(game)) && !gRVHasSelection(game, player)) return false;
  } else {
    return false;
  }

  // Only the player's own pending request is confirmed, so mClickResult must have succeeded first.
  if (fState == kStateRequested + player) {
    fState = kStateSelected + player;
    if (ravelstone != nullptr) {
      const int32_t local = ravelstone->mGetLocalPlayer();
      tTileGameManager* game = ravelstone->mGetGame2();
      const int32_t current = game != nullptr ? game->mGetCurrentPlayer() : 0;
      if (player == 1 && screens.fOpponentOne != nullptr) screens.fOpponentOne->fSelectionSeen = 1;
      // With local 5, only player 0's selection is flagged here; otherwise it depends on the
      // current player differing from the local one, so local 0 with current 1 sets it.
      const bool tellSecond = (player == 0 && local == 5) || (current != local && local != 5);
      if (tellSecond && screens.fOpponentTwo != nullptr) screens.fOpponentTwo->fSelectionSeen = 1;
    }
    return true;
  }

  if (screen == nullptr) return false;
  // Any request still pending here belongs to someone else, and force overrides it. Without force
  // the state stays unchanged.
  if (mIsRequestedState(fState)) {
    if (force) {
      gDebugReport("BUGFIX forcing selection of player %d but requested by player %d %s %d\n", player,
                   fState - kStateRequested, "TileObj", __LINE__);
      fState = kStateSelected + player;
      return true;
    }
    gDebugReport("NOT forcing selection of player %d but requested by player %d %s %d\n", player,
                 fState - kStateRequested, "TileObj", __LINE__);
  }
  return false;
}

// Faces come in groups of four, and two different members match: 36 and 39 share group 9, while 39
// and 40 do not. Equal face numbers never match. With powerFaces, 144 to 151 act as one group, so
// 144 and 151 match despite falling in groups 36 and 37.
bool gTilesMatch(const tTileObj& a, const tTileObj& b, bool powerFaces) {
  const int32_t fa = a.fTileface;
  const int32_t fb = b.fTileface;
  if (powerFaces && fa >= 144 && fa <= 151 && fb >= 144 && fb <= 151 && fa != fb) return true;
  return fa / 4 == fb / 4 && fa != fb;
}
