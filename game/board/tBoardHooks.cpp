/*
 * Holds four global manager and opponent pointers that start out null.
 */
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBoardRavelstone.h"

tBoardPlayScreen* gCurrentPlayManager = nullptr;
tBoardRVManager* gCurrentRVManager = nullptr;
tBoardRVOpponent* gRVOpponentOne = nullptr;
tBoardRVOpponent* gRVOpponentTwo = nullptr;
