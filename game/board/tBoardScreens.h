// The screens a tile game model is attached to: the tile play screen, the Ravelstone screen and
// the Ravelstone screen's two computer opponents.
//
// The play manager that owns a model attaches them (tTileGameManager::mAttachScreen and its
// neighbours), as it attaches the network link; nothing else reaches a screen from the model.
// Each is null while not attached, and the model then answers as a board no screen shows.
#pragma once

class tBoardPlayScreen;
class tBoardRVManager;
class tBoardRVOpponent;

struct tBoardScreens {
  tBoardPlayScreen* fPlay = nullptr;
  tBoardRVManager* fRavelstone = nullptr;  // while set, any two different power faces match
  tBoardRVOpponent* fOpponentOne = nullptr;
  tBoardRVOpponent* fOpponentTwo = nullptr;
};
