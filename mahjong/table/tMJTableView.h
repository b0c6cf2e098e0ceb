// What the mah-jongg table shows and the dialogs it opens, as the table manager calls them. The
// table's visuals (the tile sprites, the hand displays, the hint box, the markers, the dice, the
// plates) and its dialogs (the actions bar, the score and results dialogs) implement these; the
// defaults stand in until they exist: nothing is shown, no dialog is ever open, and the score and
// results dialogs close at once, so a hand played without them goes on to the next as though the
// user had read the scores. Main thread only.
#pragma once

#include <cstdint>

class tHand;
class tMJLogicTile;
class tMJManager;
class tPlayer;
class tScore;

class tMJTableView {
 public:
  virtual ~tMJTableView() = default;
  // The hand of the player at the relative seat (0 the user, 1 right, 2 top, 3 left).
  virtual void mDisplayHand(int32_t /*relativeSeat*/, tHand& /*hand*/) {}
  virtual void mRedraw() {}
  // The background again, after its preference or the art changed.
  virtual void mLoadBackground() { mRedraw(); }
  // Every tile sprite follows the preferences again (faces, sizes).
  virtual void mUpdateTiles() {}
  // A hint of the hint box by its string tag, about a player (or none).
  virtual void mShowHint(const char* /*tag*/, tPlayer* /*player*/) {}
  virtual void mShowWallCount() {}
  virtual void mFillNamePlates() {}
  virtual void mHiliteCurrentPlayer() {}
  virtual void mDisplayDeadWall() {}
  // The wind marker and the two dice.
  virtual void mShowDice(int32_t /*first*/, int32_t /*second*/) {}
  // The tenpai and point-stick markers (Japanese rules).
  virtual void mUpdateMarkers() {}
  // The actions bar's buttons follow the game (0, or 1 after another player's joker redemption).
  virtual void mUpdateActionsBar(int32_t /*how*/) {}
  // A tile is held down or dragged by the mouse (the actions bar stays off until it is let go).
  virtual bool mIsTilePressed() const { return false; }
  // The claim notice of the four claim codes by seat index; without codes, the Charleston notice
  // of the code (76, 79 or 81).
  virtual void mShowClaimNotice(int32_t /*code*/, const int32_t* /*claims*/) {}
  // The extra winning tile shows the record (it takes it over), or, with none, nothing.
  virtual void mShowExtraWinningTile(tMJLogicTile* /*tile*/) {}
};

class tMJTableDialogs {
 public:
  virtual ~tMJTableDialogs() = default;
  // A dialog is open on the game's dialog layer: the table's step waits for it.
  virtual bool mIsDialogOpen() { return false; }
  // The score breakdown of the hand; closing the last dialog of its chain tells the table that the
  // user is ready (tMJManager::mReadyForNextHand).
  virtual void mOpenScore(tMJManager& table, tScore& score);
  // The final results of the game (its score records, newest first).
  virtual void mOpenResults(tMJManager& /*table*/, tScore* /*scores*/) {}
};
