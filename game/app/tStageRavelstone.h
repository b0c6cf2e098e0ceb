// The stage's Ravelstone roads: the set-up dialog from a start request, the start of a local game
// (a new play screen in the Ravelstone mode, the deal sent through the network object's loopback),
// the flow that follows a finished game (result, wall of fame) and the end of the game that runs
// the reward. Main thread only.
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
// Once the game has ended and no removal is still shown: the result, then the wall of fame when
// the score enters it, then the end of the game (application event 19), each once.
void gThinkRavelstoneFlow(tRVPlayScreen& screen);
// The end of the game: the set-up again (a custom tile set, a scene without pictures), or the
// reward show in place of the game. 1 when the set-up came at once.
int32_t gRavelstoneGameOver(tMyStage& stage);
