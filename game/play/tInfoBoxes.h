// The info boxes of a play screen: which box stands at which info-box record of the layout, and
// the manager's list of them (made and placed with the screen, laid out after every metrics
// change, updated on every refresh, deleted before the next screen is built).
//
// Only the first four records can hold a box. The layout editor gives every record an editor
// box; a whole-screen board chooses by the record, the game type, the kids' flags, the windstorm
// byte, the options "TileCount" and "Timer" and the prompts preference; other board kinds get
// none. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/play/tInfoBox.h"

class tPlayManager;

enum class eInfoBoxKind : int32_t {
  kNone,
  kEditor,
  kTile,
  kWind,
  kArcade,
  kHelpful,
  kTimer,
  kScore,
  kKids,
  kKidsTileSet,
  kKids1PGame,
  kKids2PGame,
  kTwoPlayerMostTiles,
  kTwoPlayerBestTime,
  kTwoPlayerCompetition,
};

// What the choice reads of the manager, its board and the preferences.
struct tInfoBoxSituation {
  int32_t fBoardKind = 2;
  int32_t fGameType = 0;
  bool fKids = false;
  bool fKidsTwoPlayer = false;
  bool fWindstorm = false;
  bool fTileCount = true;  // the current manager's option 9
  bool fTimer = false;     // the current manager's option 0
  int32_t fPrompts = 1;    // "Prompts", or "KidsPrompts" in the kids' game
};

eInfoBoxKind gChooseInfoBox(int32_t record, const tInfoBoxSituation& situation);
// The situation of a manager as its screen build sees it.
tInfoBoxSituation gInfoBoxSituation(tPlayManager& manager);
// A new box of that kind; null for kNone and for kinds this program does not show yet.
std::unique_ptr<tInfoBox> gMakeInfoBox(eInfoBoxKind kind);

class tInfoBoxes {
 public:
  tInfoBoxes() = default;
  tInfoBoxes(const tInfoBoxes&) = delete;
  tInfoBoxes& operator=(const tInfoBoxes&) = delete;

  // Makes the boxes of the manager's layout records, enters each in its part list (kind 10) and
  // places it with the board's windstorm byte (0 in the editor). The old boxes go first.
  void mBuild(tPlayManager& manager);
  // Deletes every box; the part list must have let go of them (the screen build empties it).
  void mClear() { fBoxes.clear(); }
  void mLayout();
  void mUpdate();
  // Grows the manager's layout bounds by the six points of every box's area.
  void mGrowLayoutBounds(tPlayManager& manager);

  int32_t mCount() const { return int32_t(fBoxes.size()); }
  tInfoBox& mAt(int32_t i) { return *fBoxes[size_t(i)]; }

 private:
  std::vector<std::unique_ptr<tInfoBox>> fBoxes;
};
