// The Corvane race on the stage: one board per seat, the person's on the left half, the
// opponents' beside it (one large one with a single opponent, else up to four small ones in seat
// order). The network object starts it (a local session, or one from the lobby) on every machine;
// the host deals and every machine's boards take its arrangement.
//
// The race's steps: while every board has tiles, each seat's value is the tiles left on the other
// boards; the first seat to clear its board wins the round with that value, and the dealing
// machine sends the series' rounds so far and the new one (a scores packet of kind 0). When every
// board is out of moves the dealing machine reshuffles each and sends it to its seat's board; when
// the local board is down to one stack the round ends without a winner. A power tile acts on the
// boards this machine plays, each board changed by it going out again as its seat's arrangement.
// Main thread only.
#pragma once

#include <cstdint>

class tMyStage;
class tPlayManager;

// The board kind of each seat (0 for none) of a race of `players` seats with the person in
// `localSeat`: the local board kind 4; a single opponent kind 5; else kinds 6 to 9 in seat order.
void gCorvaneBoardKinds(int32_t players, int32_t localSeat, int32_t (&kinds)[5]);
// The start on this machine once the network object has every player; 1 when it started.
int32_t gStartCorvaneNetGame(tMyStage& stage);
// The 250 ms race step: the seats' values, the round's end, the reshuffle of stuck boards.
void gThinkCorvaneRace();
// The local board's step of every frame: the reshuffle or the round without a winner.
void gThinkCorvaneBoards();
// The power tile `power` (0 to 7) that seat `player` took, on the boards of this machine.
void gApplyCorvanePower(int32_t player, int32_t power);
// Sends a seat's board to that seat's board on every machine: the undo pairs too, or the board only.
void gSendSeatArrangement(tPlayManager& board, bool withUndoPairs);
// The round's winner shown, then the round's scores: the play screen's winner picture.
void gShowCorvaneRoundWinner(tPlayManager& manager, int32_t player);
// The round's scores dialog for gRoundWinnerScore (nothing without one).
void gOpenCorvaneRoundScores(tPlayManager& manager);
