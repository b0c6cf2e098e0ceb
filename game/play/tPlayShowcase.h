// A board to look at while the game's screens do not exist yet: the built-in layout of 144
// positions dealt from a fixed seed, in the classic tile set with its first background, at the
// stage's size and in a view direction. The test scene of the program and the picture tests draw
// it; the game's own start of a tile game takes its place.
#pragma once

#include <cstdint>

class tObjBase;
class tPairlockBase;
class tPlayManager;

constexpr uint32_t kShowcaseSeed = 1;

// The built-in layout of 144 positions on the board, dealt from `seed`.
void gDealBuiltInBoard(tPairlockBase& board, uint32_t seed);

// Adds the manager under `parent` (the stage), deals, loads the art and sets up the screen; false
// when the tile set or the background could not be loaded (the board is drawn all the same).
bool gBuildShowcase(tObjBase& parent, tPlayManager& manager, int32_t direction);
