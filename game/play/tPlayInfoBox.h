// tPlayInfoBox: what a play manager needs of a framed info box that stands at one of its layout's
// box areas (the tile count, the timer, the helpful hints, the kids' and two-player panels). The
// manager chooses a kind for each area (gChooseInfoBox), makes the box (tPlayManager::
// mMakeInfoBox), owns it, enters it in its part list, places it and then lays it out (slot 38) and
// updates it (slot 37) with the screen.
#pragma once

#include <cstdint>

#include "game/board/tTileGameTypes.h"
#include "game/play/tPlayObj.h"

class tPlayManager;

enum class eInfoBoxKind : int32_t {
  kNone,
  kTileBox,
  kTimerBox,
  kHelpfulBox,
  kWindBox,
  kScoreBox,
  kArcadeBox,
  kKids1PGameBox,
  kKids2PGameBox,
  kKidsBox,
  kKidsTileSetBox,
  kTwoPlayerMostTilesBox,
  kTwoPlayerBestTimeBox,
  kTwoPlayerCompetitionBox,
  kEditorBox,
};

class tPlayInfoBox : public tPlayObj {
 public:
  // Stands the box at box area `area` of the manager's layout; `windstorm` is the board's mode byte.
  virtual void mPlace(tPlayManager& manager, int32_t area, uint8_t windstorm) = 0;
};

// What decides the box of an area on a whole-screen board.
struct tInfoBoxChoice {
  int32_t fGameType = kGameClassic;
  bool fKids = false;           // the kids' game
  bool fKidsTwoPlayer = false;  // the kids' two-player game
  bool fTileCount = false;      // option "TileCount" of the current manager
  bool fTimer = false;          // option "Timer" of the current manager
  bool fPrompts = true;         // "Prompts" ("KidsPrompts" in the kids' game) is 1
  bool fWindstorm = false;      // the board's mode byte
};

// The box of area `area` (0 to 3; none from 4 on).
eInfoBoxKind gChooseInfoBox(int32_t area, const tInfoBoxChoice& choice);
