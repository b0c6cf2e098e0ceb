// The moves of a tile game as records: a click on a tile, the host's answer to a click, the host's
// confirmation of a pair and the host's wind change.
//
// A move travels as its packet, also alone (the network object loops it back), and every machine's
// model runs the record it decodes through one function (tTileGameManager::mExecute), after the
// same checks; the network object only carries them (tBoardNetwork::mSend, and its decoder).
// Records are plain values: equal records make equal boards.
#pragma once

#include <cstdint>
#include <variant>

// A player's click on a tile (packet 3).
struct tClickCommand {
  int32_t fPlayer = 0;
  int32_t fTile = 0;
  uint32_t fTime = 0;  // the click time: milliseconds of the network clock, the packet's time stamp
  bool operator==(const tClickCommand&) const = default;
};

// The host's answer to a click (packet 4). A refusal for player 5 (no player) releases the tile.
struct tClickAckCommand {
  int32_t fPlayer = 0;
  int32_t fTile = 0;
  bool fAccepted = false;
  uint32_t fTime = 0;  // the click time answered; 0 in the refusal of a pair
  bool operator==(const tClickAckCommand&) const = default;
};

// The host's confirmation of a pair (packet 15): each tile with the player who selected it.
struct tPairRemovalCommand {
  int32_t fFirstPlayer = 0;
  int32_t fSecondPlayer = 0;
  int32_t fFirstTile = 0;
  int32_t fSecondTile = 0;
  bool operator==(const tPairRemovalCommand&) const = default;
};

// The wind after a removal (packet 41): 0, 1 or 2. Every machine turns its own wind as it removes
// the pair; the host's record only lets the screens show the change.
struct tWindChangeCommand {
  int32_t fPlayer = 0;
  uint32_t fWind = 0;
  bool operator==(const tWindChangeCommand&) const = default;
};

using tBoardCommand = std::variant<tClickCommand, tClickAckCommand, tPairRemovalCommand, tWindChangeCommand>;

// The visitor of a record's alternatives: one callable for each (std::visit(tOverloads{...}, record)).
template <typename... F>
struct tOverloads : F... {
  using F::operator()...;
};
template <typename... F>
tOverloads(F...) -> tOverloads<F...>;

// The player a record acts for (a pair's first player).
int32_t gCommandPlayer(const tBoardCommand& command);

// What running a record gave.
struct tBoardOutcome {
  bool fExecuted = false;     // false: dropped with a debug line, and nothing changed
  int32_t fClickResult = -1;  // an accepted answer: the board's click code (tPairlockBase::eClickOutcome)
};
