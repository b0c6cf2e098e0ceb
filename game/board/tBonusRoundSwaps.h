// Arcade bonus round 2: five tiles in a row change places in pairs while the player follows one.
// Each swap exchanges the faces of two tiles as their sprites travel round each other on half an
// ellipse; the followed index moves with its face.
//
// The tile play screen embeds one sequence, prepares the swap list and the five places, and
// reaches it through mStartSwaps and, every frame, mUpdateSwaps; it supplies the frame time, the
// board, the tiles' sprites and the sound through tBonusSwapScreen. Main thread only.
#pragma once

#include <cstdint>

class tTileGameManager;

// A tile's sprite as the swaps move it.
class tBonusSwapSprite {
 public:
  virtual ~tBonusSwapSprite() = default;
  virtual void mMoveTo(int32_t x, int32_t y) = 0;
};

class tBonusSwapScreen {
 public:
  virtual ~tBonusSwapScreen() = default;
  virtual double mFrameTime() = 0;  // microseconds
  virtual tTileGameManager* mGetBoard2() = 0;
  // The play sprite of the tile with this fTileIndex, or null.
  virtual tBonusSwapSprite* mCheckPlayTile(int32_t tileIndex) = 0;
  virtual void mPlaySound(int32_t sound) = 0;
};

class tBonusRoundSwaps {
 public:
  static constexpr uint32_t kMaxSwaps = 16;
  static constexpr uint32_t kTiles = 5;

  explicit tBonusRoundSwaps(tBonusSwapScreen& screen) : fScreen(screen) {}

  // The row as the round set it up: the sprites' y and each tile's x, and the followed tile.
  void mSetRow(int16_t rowY, const int16_t placeX[kTiles], uint32_t followed);
  // Swap i exchanges first[i] and second[i]. More than 16 swaps or a tile index of 5 or more is
  // refused (false) and leaves the list as it was.
  bool mSetSwaps(uint32_t count, const uint32_t* first, const uint32_t* second);

  void mStartSwaps(double total);
  void mUpdateSwaps(double now, double total);
  void mStartSwap(uint32_t a, uint32_t b, double total);
  void mAnimateSwap();
  void mFinishSwap();

  uint32_t mFollowedIndex() const { return fFollowed; }
  uint32_t mSwapIndex() const { return fSwapIndex; }
  bool mIsAnimating() const { return fAnimating != 0; }
  double mStep() const { return fStep; }

  // sin(2 pi k / 200) rounded to six places, k = 0 .. 200.
  static double mSine(int32_t k);

 private:
  tBonusSwapScreen& fScreen;
  uint32_t fSwapCount = 0;
  uint32_t fSwapIndex = 0;
  uint32_t fFirst[kMaxSwaps] = {};
  uint32_t fSecond[kMaxSwaps] = {};
  uint32_t fFollowed = 0;
  uint8_t fAnimating = 0;
  double fSwapStart = 0;
  double fTotal = 0;
  double fStep = 0;
  double fSwapEnd = 0;
  int16_t fRowY = 0;
  int16_t fPlaceX[kTiles] = {};
  int16_t fCentreX = 0;
  int16_t fBaseY = 0;
  int16_t fHalf = 0;
  uint8_t fFlip = 0;
  uint32_t fLo = 0;
  uint32_t fHi = 0;
  tBonusSwapSprite* fSpriteLo = nullptr;
  tBonusSwapSprite* fSpriteHi = nullptr;
};
