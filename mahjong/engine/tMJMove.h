// tMJMove: one move of a mah-jongg hand as every machine receives it: a claim, an own-turn
// action (discard, kong, win), a set decision, a joker's kind or its redemption, a Charleston pass
// or decline, a frish vote, a redeal choice, a withdrawn claim. The table turns each game packet
// into a move and hands it to tGame::mApplyMove, which checks it against the game before anything
// changes: a move that fails its checks is dropped with a debug line and changes nothing, and
// since every machine makes the same checks on the same moves, lock-step holds. The computer
// players answer with moves too, through the same road.
#pragma once

#include <cstdint>
#include <vector>

struct tMJMove {
  enum eKind : int32_t {
    kClaim = 0,          // fCode 1-6
    kDiscard = 1,        // fTile; fCode 1 declares riichi with it (Japanese)
    kKong = 2,           // own turn
    kWin = 3,            // own turn
    kSetDecision = 4,    // fSerials: the chosen candidate's tiles
    kJokerResolve = 5,   // fTile the joker, fCode the kind it stands for
    kJokerRedeem = 6,    // fTile the tile given, fTarget/fIndex the exposed set, fSerials[0] the joker
    kPass = 7,           // fSerials: the passed tiles, -1 for none
    kDecline = 8,        // a Charleston pass of nothing (states 9, 12, 13)
    kFrishVote = 9,      // fCode 0 or 1
    kNagareChoice = 10,  // fCode 2 redeal, 3 play on
    kCancelClaim = 11,
  };
  static constexpr int32_t kMaxPassTiles = 14;

  int32_t fKind = kClaim;
  int32_t fPlayer = -1;  // player number of the seat that moves
  int32_t fCode = 0;
  int32_t fTile = -1;    // a serial
  int32_t fTarget = -1;  // a player number
  int32_t fIndex = -1;   // a set index in that player's hand
  std::vector<int32_t> fSerials;
};
