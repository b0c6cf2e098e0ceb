// The Ravelstone numbers: roles, outcomes, powers, click results and the opponent's states. They
// travel in packets and saved games, so they never change.
#pragma once

#include <cstdint>

enum eRVRole : int32_t { kRVSlayer = 0, kRVMaster = 1 };

enum eRVOutcome : uint8_t {
  kRVPlayOn = 0,
  kRVSlayerBigWin = 1,
  kRVMasterBigWin = 2,
  kRVSlayerPointWin = 3,
  kRVMasterPointWin = 4,
  kRVTie = 5,
};

enum eRVPower : int32_t {
  kRVRemoveFour = 0,
  kRVAddFour = 1,
  kRVEndTurn = 2,
  kRVScramble = 3,
  kRVExtraSlayerTurn = 4,
  kRVTwoMasterTurns = 5,
  kRVNoPower = 6,
};

// What an accepted tile click or space click gave.
enum eRVClickResult : int32_t {
  kRVPairRequested = 0,
  kRVSelected = 1,  // also: a move onto a tile requested
  kRVSelectionMoved = 2,
  kRVRefused = 3,
  kRVDeselected = 4,
  kRVNotPlayable = 5,  // Match or Wall
  kRVMoveRequested = 6,
  kRVSpaceTaken = 7,
  kRVHeartFirst = 8,
  kRVLimbFirst = 9,
  kRVOpponentTile = 11,
  kRVNotInHand = 12,
  kRVNoSelection = 14,
  kRVHandTileUsed = 15,
  kRVHandOverPending = 16,
};

enum eRVAIState : uint32_t {
  kRVAINotStarted = 0,
  kRVAIReadyForFirstClick = 1,
  kRVAIReadyForSecondClick = 2,
  kRVAITurnFinished = 3,
};

// The local player number when both players sit at this machine.
inline constexpr int32_t kRVBothLocal = 5;
// The tile set: 144 ordinary faces, and the eight power faces 144 to 151 when power tiles are on.
inline constexpr int32_t kRVPlainTiles = 144;
inline constexpr int32_t kRVPowerTiles = 152;
inline constexpr int32_t kRVFirstPowerFace = 144;
// The opponent's counters hold six hand slots: a layout with more hand positions on a side is refused.
inline constexpr int32_t kRVMaxHand = 6;

constexpr bool gIsPowerFace(int32_t face) { return face >= kRVFirstPowerFace && face < kRVPowerTiles; }
