/*
 * Plays a list of swaps one after another, each with an equal share of the total time. mSetRow and
 * mSetSwaps must run before mStartSwaps, which starts the first swap; mUpdateSwaps then moves the
 * two sprites each frame until the swap's end has passed, lets mFinishSwap exchange the faces and
 * starts the next. fAnimating gates the updates and stays 0 after the last swap.
 */
#include "game/board/tBonusRoundSwaps.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "game/common/tSoundIds.h"
#include "game/board/tTileGameManager.h"

namespace {

// Built once, on the first call. Rounding makes the half turn at k = 100 exactly 0 instead of a
// tiny remainder.
const std::array<double, 201>& gSineTable() {
  static const std::array<double, 201> table = [] {
    std::array<double, 201> values{};
    for (int32_t k = 0; k <= 200; ++k)
      values[static_cast<size_t>(k)] = std::round(std::sin(2 * std::numbers::pi * k / 200) * 1e6) / 1e6;
    return values;
  }();
  return table;
}

}  // namespace

double tBonusRoundSwaps::mSine(int32_t k) { return gSineTable()[static_cast<size_t>(k)]; }

void tBonusRoundSwaps::mSetRow(int16_t rowY, const int16_t placeX[kTiles], uint32_t followed) {
  fRowY = rowY;
  for (uint32_t i = 0; i < kTiles; ++i) fPlaceX[i] = placeX[i];
  fFollowed = followed;
}

bool tBonusRoundSwaps::mSetSwaps(uint32_t count, const uint32_t* first, const uint32_t* second) {
  if (count > kMaxSwaps) return false;
  // The whole list is checked before anything is stored, so a refusal cannot leave it half
  // replaced.
  for (uint32_t i = 0; i < count; ++i)
    if (first[i] >= kTiles || second[i] >= kTiles) {
      gDebugReport("bonus swaps refused: swap %u names tile %u and %u\n", i, first[i], second[i]);
      return false;
    }
  fSwapCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    fFirst[i] = first[i];
    fSecond[i] = second[i];
  }
  return true;
}

void tBonusRoundSwaps::mStartSwaps(double total) {
  fSwapIndex = 0;
  if (fSwapCount == 0) return;  // nothing to swap, and no step to divide by
  mStartSwap(fFirst[0], fSecond[0], total);
}

void tBonusRoundSwaps::mStartSwap(uint32_t a, uint32_t b, double total) {
  if (a >= kTiles || b >= kTiles || fSwapCount == 0) return;
  fLo = a < b ? a : b;
  fHi = a < b ? b : a;
  fTotal = total;
  fStep = total / fSwapCount;
  fBaseY = fRowY;
  fCentreX = static_cast<int16_t>((fPlaceX[fLo] + fPlaceX[fHi]) / 2);
  fHalf = static_cast<int16_t>((fPlaceX[fHi] - fPlaceX[fLo]) / 2);
  fSpriteLo = fScreen.mCheckPlayTile(static_cast<int32_t>(fLo));
  fSpriteHi = fScreen.mCheckPlayTile(static_cast<int32_t>(fHi));
  fSwapStart = fScreen.mFrameTime();
  // Compared with the `now` given to mUpdateSwaps, so it counts from 0 at the first swap, while
  // fSwapStart is read from the frame clock. A total of 4000000 over four swaps ends them at
  // 1000000, 2000000, 3000000 and 4000000.
  fSwapEnd = (fSwapIndex + 1) * fStep;
  fFlip = static_cast<uint8_t>(gRandomNext() % 2);
  fAnimating = 1;
}

void tBonusRoundSwaps::mAnimateSwap() {
  // One step runs k from 0 to 100, half a turn: the low sprite starts at centre - half, is 160 off
  // the row at k = 50 and reaches centre + half at k = 100.
  auto k = static_cast<int64_t>(std::trunc((fScreen.mFrameTime() - fSwapStart) * 200 / (2 * fStep)));
  if (k < 0 || k > 200) k = 200;
  // The cosine is the sine 50 entries, a quarter turn, further on; the remainder keeps the index
  // inside the table.
  const double c = mSine(static_cast<int32_t>((k + 50) % 200));
  const double s = mSine(static_cast<int32_t>(k % 200));
  const auto dx = static_cast<int32_t>(std::trunc(fHalf * c));
  int32_t dy = static_cast<int32_t>(std::trunc(160 * s));
  if (fFlip != 0) dy = -dy;
  if (fSpriteLo != nullptr) fSpriteLo->mMoveTo(fCentreX - dx, fBaseY + dy);
  if (fSpriteHi != nullptr) fSpriteHi->mMoveTo(fCentreX + dx, fBaseY - dy);
}

void tBonusRoundSwaps::mFinishSwap() {
  fAnimating = 0;
  // The sprites return to their own places and the tiles trade faces instead, so fPlaceX stays
  // valid for the next swap.
  if (fSpriteLo != nullptr) fSpriteLo->mMoveTo(fPlaceX[fLo], fRowY);
  if (fSpriteHi != nullptr) fSpriteHi->mMoveTo(fPlaceX[fHi], fRowY);
  tTileGameManager* board = fScreen.mGetBoard2();
  tTileObj* lo = board != nullptr ? board->mGetTile(static_cast<int32_t>(fLo)) : nullptr;
  tTileObj* hi = board != nullptr ? board->mGetTile(static_cast<int32_t>(fHi)) : nullptr;
  if (lo != nullptr && hi != nullptr) {
    const int32_t face = lo->fTileface;
    lo->fTileface = hi->fTileface;
    hi->fTileface = face;
  }
  if (fFollowed == fLo) {
    fFollowed = fHi;
  } else if (fFollowed == fHi) {
    fFollowed = fLo;
  }
}

void tBonusRoundSwaps::mUpdateSwaps(double now, double total) {
  if (fAnimating == 0) return;
  if (now > fSwapEnd) {
    mFinishSwap();
    ++fSwapIndex;
    if (fSwapIndex < fSwapCount) {
      mStartSwap(fFirst[fSwapIndex], fSecond[fSwapIndex], total);
      fScreen.mPlaySound(kSoundTakeBack);
    }
    return;
  }
  mAnimateSwap();
}
