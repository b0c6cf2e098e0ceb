// The stage's Ravelstone roads: the set-up dialog from a start request, the start of a local game
// (a new play screen in the Ravelstone mode, the deal sent through the network object's loopback),
// and the flow that opens the result once a game has ended. Main thread only.
#pragma once

class tMyStage;
class tRVPlayScreen;
struct tRVSaveData;

// The set-up dialog on the game's dialog layer; `inside` when a game runs behind it.
void gOpenRVSetup(tMyStage& stage, bool inside);
// A local game against the computer or between two people at this machine, by the preferences;
// for a saved game the screen without a deal (the save's board comes next).
int32_t gStartRavelstoneGame(tMyStage& stage, const tRVSaveData* restoring = nullptr);
// The network game of two people, once every machine has caught up: the host deals and sends its
// arrangement, every machine shows the board it receives. False without a network object.
bool gStartRavelstoneNetGame(tMyStage& stage);
// The result dialog once the game has ended and no removal is still shown (once per game).
void gThinkRavelstoneFlow(tRVPlayScreen& screen);
