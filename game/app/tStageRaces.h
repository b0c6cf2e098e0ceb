// The races against the computer on the stage: the computer opponents of the seats this machine
// plays for (made when an arrangement arrives, deleted with the tile-play mode), the end of a
// Duvizevozir race (the dealing machine sends every player's score), and the race packets the
// stage handles (scores, pause, the Corvane power tile), each only from the sender that may send it.
//
// The result records live here while a result dialog may show them: gDuvizevozirScore, and
// gRoundWinnerScore for the rounds of a Corvane series. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/tStageObjects.h"

class tDuvizevozirAI;
class tDuvizevozirScore;
class tPlayManager;
class tRoundWinnerScore;
struct tEvtRecord;

extern tDuvizevozirAI* gSeatAIs[kStageSeats];
extern tDuvizevozirScore* gDuvizevozirScore;
extern uint8_t gDuvizevozirTieShown;
extern uint8_t gDuvizevozirResultPending;
extern tRoundWinnerScore* gRoundWinnerScore;
extern uint8_t gRoundScoreShown;
extern uint8_t gCorvaneResultPending;

// Makes the opponents of the local computer seats of a race (once), and lets every one choose afresh.
void gStartRaceOpponents(tPlayManager& manager);
// A player left: every seat's removals are finished, and each seat this machine now plays for
// someone else and that has no opponent gets one, at the seat's level (its own board's in a
// Corvane race).
void gTakeOverLostSeats();
// Removes the opponents from the stage and deletes them.
void gDeleteRaceOpponents();
// The Duvizevozir step of the flow: a cleared board (or one stack left) on the dealing machine
// sends the result once.
void gThinkDuvizevozirRace(tPlayManager& manager);
// Whether a race packet's sender may send it: scores and pause only the host, a power tile only
// the machine that plays (or runs the computer of) the seat it names, which must be one of 0 to 4.
enum class eRacePacket : int32_t { kNone, kAccepted, kNotFromHost, kNoSuchSeat, kNotThatSeatsMachine };
eRacePacket gCheckRacePacket(const tEvtRecord& event);
// A race packet (scores 19, pause 38, Corvane power tile 14) run when its check passes, dropped
// with a debug line otherwise; false for any other event.
bool gHandleRacePacket(const tEvtRecord& event);
// The winner's picture of a race that has one winner, for two seconds or until a press, then its
// scores; without the picture the scores at once.
void gShowDuvizevozirWinner(tPlayManager& manager, int32_t player);
// The record of the result packet and the dialog that shows it.
void gShowDuvizevozirResult(tPlayManager& manager);
// Deletes the result records (a new race, the end of the session).
void gClearRaceResults();
