// tArcadeChit: the arcade's score chit of a play tile: a small text over the removed pair that
// shows the match's points ("210"), or, with the four-of-a-kind bonus, the points without it and
// "+500" ("210+500"). The board's arcade scoring fills and shows the chit of a pair's second
// tile; the tile shows its chit while its removal runs in an arcade game and hides it otherwise.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/ui/tStaticText.h"
#include "game/play/tPlayObj.h"

class tPlayTile;
class tTileGameUIManager;

class tArcadeChit : public tPlayObj {
 public:
  static constexpr uint32_t kFontWord = 0x10116;
  static constexpr uint32_t kColourWord = 0x4000000A;
  static constexpr int32_t kFourOfAKindBonus = 500;

  tArcadeChit();

  // Right above everything of the tiles, like the removal sequence it goes with.
  int32_t mGetDrawOrder() override { return 0x7FFFFFFE; }
  // Moves the chit and its text.
  void mMoveTo(int32_t x, int32_t y) override;
  // The text when shown, on the owner's surface.
  void mDraw(const tRect* clip) override;

  // The points as text ("+500" split off for four of a kind), fitted and moved to (x, y); the
  // chit does not show itself.
  void mShowBonus(int32_t points, bool fourOfAKind, int16_t x, int16_t y);
  // A change shows or hides the chit and redraws it; the same value again changes nothing.
  void mSetShown(bool shown);
  bool mIsChitShown() const { return fShown != 0; }
  const tString& mGetChitText() const { return fText.mGetShownText(); }

  void mSetOwnerTile(tPlayTile* tile) { fOwner = tile; }
  tPlayTile* mGetOwnerTile() const { return fOwner; }
  void mSetManager(tTileGameUIManager* manager) { fManager = manager; }

  // The chit's text for a match's points.
  static tString mBonusText(int32_t points, bool fourOfAKind);

 private:
  void mStyleText();

  tStaticText fText;
  uint8_t fShown = 0;
  tPlayTile* fOwner = nullptr;
  tTileGameUIManager* fManager = nullptr;
};
