// The info boxes of the players' standing: tScoreBox lists the seats of a race with their
// scores, tTimerBox shows the game's elapsed time (or the first player's value when no time is
// kept), and tHelpfulBox gives a hint sentence about the last click and the board, spoken in the
// kids' game. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/foundation/tString.h"
#include "engine/ui/tStaticText.h"
#include "game/play/tInfoBox.h"

class tScoreBox : public tInfoBox {
 public:
  static constexpr int32_t kSeats = 5;

  void mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) override;
  void mUpdate() override;
  void mLayout() override;

  const tStaticText& mNameText(int32_t seat) const { return fNameShown[size_t(seat)]; }
  const tStaticText& mScoreText(int32_t seat) const { return fScoreShown[size_t(seat)]; }

 private:
  // The width of the name column.
  int32_t mColumn() const { return mIsLarge() ? 100 : 55; }

  std::array<tString, kSeats> fNames;
  std::array<tStaticText, kSeats> fNameShown;
  std::array<tString, kSeats> fScores;
  std::array<tStaticText, kSeats> fScoreShown;
};

class tTimerBox : public tInfoBox {
 public:
  // " HH: MM: SS" of whole seconds.
  static tString mFormatElapsed(int64_t seconds);

  void mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) override;
  void mUpdate() override;
  void mLayout() override;

  const tStaticText& mShown() const { return fShown; }

 private:
  // The name of seat 0, `separator` and player 0's value.
  tString mPlayerValueText(const char* separator) const;

  tString fText;
  tStaticText fShown;
};

class tHelpfulBox : public tInfoBox {
 public:
  void mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) override;
  // Notes that a refresh came; the sentence changes on a click or a tile's status, and when the
  // board's state changed without a click (a shuffle, a move taken back, a new deal), so that it
  // always speaks of the board as it stands.
  void mUpdate() override;
  bool mHandleEvent(tEvtRecord& event) override;
  virtual void mSetHint();

  const tStaticText& mShown() const { return fShown; }

 private:
  // The sentence's tag and voice (-1 none) for the box's state.
  const char* mChooseHint(int32_t& voice);

  tString fHint;
  tStaticText fShown;
  uint8_t fClicked = 0;
  uint8_t fNotFree = 0;
  uint8_t fNoMatch = 0;
  uint8_t fUpdatePending = 0;
  uint8_t fInPress = 0;  // a press on the box is refreshing the screen
  // The board's state at the last refresh: tiles left, moves left, won (-1: no refresh yet).
  int32_t fSeenTiles = -1;
  int32_t fSeenMoves = -1;
  int32_t fSeenWon = -1;
};
