// Tile objects: one tile of the board, its face code, its click state and the match rule.
//
// Faces 0..143 (face / 4 is the kind), 144 no face, 144..151 the Ravelstone power faces.
// States: 0 idle, 2 + p requested by player p, 7 + p selected by player p, 12 and 13 the two
// tiles of a pair being removed, 14 removed, 15 pair confirmed by the host.
// Tiles live by value in the board's array; copying one carries its position's link to the copy.
// The click and selection rules consult the screens their board is attached to, handed in.
#pragma once

#include <cstdint>

#include "game/board/tBoardScreens.h"

class tTilePos;

class tTileObj {
 public:
  static constexpr int32_t kNoFace = 144;
  static constexpr uint32_t kNoTime = 0xFFFFFFFFu;
  enum eClickResult : int32_t { kRequested = 1, kNotAllowed = 3, kHeldByOther = 4, kPositionRemoved = 5 };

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
  int32_t fState = 0;
  uint32_t fClickTime = kNoTime;
  int32_t fTileIndex = -1;
  uint8_t fFaceHidden = 0;
};

// The match rule; `powerFaces` while the Ravelstone screen is attached to the tiles' board.
bool gTilesMatch(const tTileObj& a, const tTileObj& b, bool powerFaces = false);
