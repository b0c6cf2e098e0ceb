// Tile objects: one tile of the board, its face code, its click state and the match rule.
//
// Faces 0..143 (face / 4 is the kind), 144 no face, 144..151 the Ravelstone power faces.
// States (eState, the numbers saved games and peers carry): idle, requested by player p, selected
// by player p, the two tiles of a pair being removed, removed, pair confirmed by the host.
// Tiles live by value in the board's array; copying one carries its position's link to the copy.
// The click and selection rules consult the screens their board is attached to, handed in.
#pragma once

#include <cstdint>

#include "game/board/tBoardScreens.h"

class tTilePos;

class tTileObj {
 public:
  static constexpr int32_t kNoFace = 144;
  static constexpr int32_t kFillerFace = 145;  // a scramble's tile on a place that stays empty
  static constexpr uint32_t kNoTime = 0xFFFFFFFFu;
  enum eClickResult : int32_t { kRequested = 1, kNotAllowed = 3, kHeldByOther = 4, kPositionRemoved = 5 };
  enum eState : int32_t {
    kStateIdle = 0,
    kStateRequested = 2,  // + player, for players 0 to 4
    kStateSelected = 7,   // + player, for players 0 to 4
    kStateRemovingFirst = 12,
    kStateRemovingSecond = 13,
    kStateRemoved = 14,
    kStatePairConfirmed = 15,
  };
  static constexpr bool mIsRequestedState(int32_t state) { return state >= kStateRequested && state < kStateSelected; }
  static constexpr bool mIsSelectedState(int32_t state) {
    return state >= kStateSelected && state < kStateRemovingFirst;
  }
  static constexpr bool mIsRemovingState(int32_t state) {
    return state == kStateRemovingFirst || state == kStateRemovingSecond;
  }

  tTileObj() = default;
  tTileObj(const tTileObj& other);
  tTileObj& operator=(const tTileObj& other);
  virtual ~tTileObj() = default;

  void mSetTilePos(tTilePos* position);         // position must not be null
  void mSetTilePosChecked(tTilePos* position);  // null allowed
  void mResetState();
  void mMarkRemoving(bool second);
  bool mIsOnItsPosition() const;
  uint8_t& mGetRemovedFlag();  // throws when the tile has no position
  // What a click would give, changing nothing.
  int32_t mClickVerdict(const tBoardScreens& screens, int32_t player, uint32_t clickTime) const;
  // The click: a winning one takes the tile for the player's request.
  int32_t mClickResult(const tBoardScreens& screens, int32_t player, uint32_t clickTime);
  bool mSelectForPlayer(const tBoardScreens& screens, int32_t player, bool force);

  tTilePos* fPos = nullptr;
  int32_t fTileface = kNoFace;
  int32_t fState = kStateIdle;
  uint32_t fClickTime = kNoTime;
  int32_t fTileIndex = -1;
  uint8_t fFaceHidden = 0;
};

// The match rule; `powerFaces` while the Ravelstone screen is attached to the tiles' board.
bool gTilesMatch(const tTileObj& a, const tTileObj& b, bool powerFaces = false);
