// The tournament: forty layouts of the catalogue played one after the other on one board, against
// the clock of the whole run. Its menu command starts it; the game flow moves it on when a layout
// is cleared (a board out of moves is reshuffled), and the fortieth ends it with the run's time.
// Main thread only.
#pragma once

#include <cstdint>

class tMyStage;
class tPlayManager;

constexpr int32_t kTournamentLength = 40;
extern uint32_t gTournamentGame;  // the layout in play, 0 to 39
extern double gTournamentTime;    // the run's start (microseconds of frame time), at its end its length

// The menu command: the game in play torn down, a tournament board on the first layout.
void gStartTournament(tMyStage& stage);
// A cleared layout of a run: the next one, or after the last the run's time; false outside a run.
bool gAdvanceTournament(tPlayManager& manager);
