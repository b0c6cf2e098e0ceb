// The self-play of a network Ravelstone game (J8_AUTOPLAY): the seat this machine plays takes its
// turns by itself through the requests a person's presses send (tile and space clicks, Draw and
// Done through the action panel), one request at a time, each after the host's answer to the last.
// Every record that comes from the host is a step, numbered alike on every machine; after each
// step a line on standard output names it with the turn, the scores and a digest of the board:
//
//   pairlock rv step N: <kind> player P turn T slayer S master M wall W digest D
//   pairlock rv step N: pair player P pending      (a pair of power tiles: its power follows)
//   pairlock rv result: outcome O turn T step N draws A dones B powers C digest D roles S/M
//
// The removal of a pair of power tiles is no agreed state yet (the host applies its power at once,
// the other machines with the power's own record), so its line carries neither turn nor digest. The result line
// comes once, at the game's end or after the step at which the game has shown a Draw, a Done and a
// power and run kTurnLimit turns; the playing stops there. Main thread only.
#pragma once

#include <cstdint>

class tMyStage;

// Adds the self-player to the stage when J8_AUTOPLAY asks for one and none runs yet.
void gStartRVNetAutoPlay(tMyStage& stage);
