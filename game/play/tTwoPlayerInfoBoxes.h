// The info boxes of the two-player tile games: both players' names, a clock for each and, in the
// most-tiles and competition games, the tiles each has taken. The most-tiles box also ends a turn
// whose time has run out (never while the game is paused): without its update no turn of that
// game ends on time. In a game started from the kids' two-player setup the box stands at the first
// layout record and shows a two-line title above the rows. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/foundation/tString.h"
#include "engine/ui/tStaticText.h"
#include "game/play/tInfoBox.h"

class tPairlockBase;

class tTwoPlayerBox : public tInfoBox {
 public:
  enum eText : int32_t { kTitle1, kTitle2, kName1, kClock1, kName2, kClock2, kCount1, kCount2, kTexts };

  // "  M: SS" of a time in seconds, each part truncated towards zero.
  static tString mFormatTime(double seconds);

  void mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) override;
  void mUpdate() override;
  void mLayout() override;

  const tStaticText& mTextAt(int32_t i) const { return fShown[size_t(i)]; }

 protected:
  // The title's tag and whether the rows have counts.
  virtual const char* mTitleTag() const = 0;
  virtual bool mHasCounts() const { return true; }
  // The two clocks for the board at time `now` (microseconds).
  virtual void mUpdateClocks(tPairlockBase& board, double now) = 0;
  // Right edge of the second title (its left + this).
  virtual int32_t mSecondTitleWidth() const { return mColumn() + 10; }
  int32_t mColumn() const { return mIsLarge() ? 100 : 55; }
  bool mShowsTitles() const;
  void mSetClock(int32_t player, const tString& text) { fTexts[size_t(player == 0 ? kClock1 : kClock2)] = text; }

  std::array<tString, kTexts> fTexts;
  std::array<tStaticText, kTexts> fShown;
};

class t2PlayerMostTilesBox : public tTwoPlayerBox {
 protected:
  const char* mTitleTag() const override { return "t2PlayerKidsTitleForMostTiles"; }
  void mUpdateClocks(tPairlockBase& board, double now) override;
};

class t2PlayerBestTimeBox : public tTwoPlayerBox {
 protected:
  const char* mTitleTag() const override { return "t2PlayerKidsTitleForBestTime"; }
  bool mHasCounts() const override { return false; }
  void mUpdateClocks(tPairlockBase& board, double now) override;
};

class t2PlayerCompetitionBox : public tTwoPlayerBox {
 public:
  void mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) override;

 protected:
  const char* mTitleTag() const override { return "t2PlayerKidsTitleForCompetition"; }
  int32_t mSecondTitleWidth() const override { return mColumn() + 20; }
  void mUpdateClocks(tPairlockBase& board, double now) override;

 private:
  // Per player: the time taken as now at its last clock update, and the turn start kept once the
  // board is empty (0 while not kept), so that the clock stands still at the end.
  std::array<double, 2> fLastTime{};
  std::array<double, 2> fFrozenStart{};
};
