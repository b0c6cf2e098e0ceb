/*
 * Chooses the cast picture name of each table marker and die, works out its top-left corner from
 * the stage size and relative seat, and reads picture files into 8-bit pixels for the background.
 * The free functions hold only naming and geometry; the mUpdateFor methods read the game and pass
 * their results to mLoad and mPlaceAt. Where a place depends on the marker's own width or height,
 * the picture must be loaded first, since both are read from the object's bounds. The background
 * holds either a cast sprite or its own bitmap, and loading one drops the other.
 */
#include "mahjong/table/tMJMarkers.h"

#include <algorithm>
#include <array>

#include "engine/castformat/tTexBmp.h"
#include "engine/foundation/tFileNamePair.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJTableDisplay.h"

namespace {

// The product is cut toward zero, not rounded: 4.75 times 50 is 237.5 and gives 237.
int32_t gTimes(double f, int32_t n) { return static_cast<int32_t>(f * n); }

}  // namespace

// Outside the American rules, round wind 1, a 640 stage, no Japanese art and dealer seat 2 give
// "MJGWSSN" plus "C", so "MJGWSSNC".
tString gMJWindMarkerName(int32_t ruleSet, int32_t roundWind, int32_t stageWidth, bool japaneseArt,
                          int32_t dealerSeat) {
  const char size = stageWidth == 640 ? 'S' : 'L';
  const char seat[2] = {static_cast<char>('A' + (dealerSeat & 3)), 0};
  if (ruleSet == kMJAmerican) return tString(size == 'S' ? "MJGPS" : "MJGPL") + seat;
  // With Japanese art the seventh character is a terminator, so the stem ends after the size
  // letter.
  const char stem[8] = {'M', 'J', 'G', 'W', "ESWN"[roundWind & 3], size, japaneseArt ? '\0' : 'N', 0};
  return tString(stem) + seat;
}

tString gMJBoneMarkerName(int32_t stageWidth, int32_t relativeSeat) {
  return tString(stageWidth == 640 ? "MJGGB" : "MJGBL") + (relativeSeat % 2 == 0 ? "H" : "V");
}

tString gMJDieName(int32_t value) {
  tString name("VARD0");
  // A value outside 1 to 6 is shown as 1, so the name always belongs to a real die face.
  name.mAppendNumber(value < 1 || value > 6 ? 1 : value, 1);
  return name;
}

tMJPoint gMJWindMarkerPosition(int32_t ruleSet, int32_t r, int32_t W, int32_t H) {
  const tMJPoint size = gMJTileSize(W);
  const int32_t tw = size.fX, th = size.fY;
  // The mask keeps r a valid index into the four-entry tables below, even for a negative seat: -1
  // becomes 3.
  r &= 3;
  // Only two places exist here: seats 0 and 1 share the lower right, seats 2 and 3 the upper left.
  if (ruleSet == kMJJapanese)
    return r < 2 ? tMJPoint{W - 4 * tw, H - gTimes(4.75, th)} : tMJPoint{2 * th, gTimes(2.5, th)};
  if (ruleSet == kMJAmerican) {
    const tMJPoint at[4] = {{W - gTimes(3.5, tw), H - gTimes(2.75, th)},
                            {W - gTimes(3.5, tw), th},
                            {gTimes(1.5, th), th},
                            {gTimes(1.5, th), H - gTimes(2.75, th)}};
    return at[r];
  }
  if (W == 640) {
    const tMJPoint at[4] = {{W - 4 * tw - th, H - gTimes(4.75, th)},
                            {W - 4 * tw - th, 3 * th + 3},
                            {gTimes(2.5, th), 3 * th + 3},
                            {gTimes(2.5, th), H - gTimes(4.75, th)}};
    return at[r];
  }
  const tMJPoint at[4] = {{W - gTimes(2.5, th), H - gTimes(3.5, th)},
                          {W - gTimes(2.5, th), gTimes(2.5, th)},
                          {gTimes(2.5, th), gTimes(2.5, th)},
                          {gTimes(2.5, th), H - gTimes(3.5, th)}};
  return at[r];
}

tMJPoint gMJYakitoriPosition(int32_t r, int32_t W, int32_t stageHeight) {
  const tMJPoint small[4] = {{92, 462}, {622, 15}, {252, 15}, {15, 15}};
  // Only seat 0 on the larger stage follows the height: 768 puts it at y 732. The other places are
  // fixed.
  const tMJPoint large[4] = {{240, stageHeight - 36}, {942, 15}, {412, 15}, {15, 15}};
  return W == 640 ? small[r & 3] : large[r & 3];
}

tMJPoint gMJBoneMarkerPosition(int32_t r, int32_t W, int32_t H, int32_t w, int32_t h) {
  const int32_t tw = gMJTileSize(W).fX, th = gMJTileSize(W).fY;
  switch (r & 3) {
    case 0: return {W / 2 - w / 2, (H - 80) / 2 - h + th + 27 - (W > 640 ? 3 : 0)};
    // Seats 1 and 3 mirror each other about the centre: this marker's right edge lies four tile
    // widths right of it, seat 3's left edge four tile widths left.
    case 1: return {W / 2 + 4 * tw - w, H / 2 - h / 2};
    case 2: return {W / 2 - w / 2, (H - 80) / 2 - (3 * th) / 2 + (W > 640 ? 41 : 34)};
    default: return {W / 2 - 4 * tw, H / 2 - h / 2};
  }
}

tMJPoint gMJTenpaiMarkerPosition(int32_t r, int32_t R, int32_t B, int32_t w, int32_t h) {
  switch (r & 3) {
    // The 80 is left free below the marker: a bottom of 600 and a height of 40 give y 480.
    case 0: return {R / 2 - w / 2, B - h - 80};
    case 1: return {R - w - 3, B / 2 - h / 2};
    case 2: return {R / 2 - w / 2, 50};
    default: return {3, B / 2 - h / 2};
  }
}

tMJPoint gMJDiePosition(int32_t r, int32_t i, int32_t w, const tRect& plate, int32_t W) {
  switch (r & 3) {
    case 0: return {i * w + (W == 640 ? 110 : 260), plate.fTop - 5};
    // The dice run leftward from the plate here. With its left edge at 700 and dice 30 wide, die 0
    // is at 665 and die 1 at 635; for seats 2 and 3 they run rightward from the right edge.
    case 1: return {plate.fLeft - (i + 1) * w - 5, 5};
    default: return {i * w + 5 + plate.fRight, 5};
  }
}

void tMJMarker::mLoad(const tString& name) {
  // The name alone is not enough to skip the work: a name whose picture could not be taken is
  // tried again on the next call.
  if (name == fName && fImage.mImage() != nullptr) return;
  fName = name;
  fImage.mReset();
  if (!name.mIsEmpty()) fImage.mTakeNamed(name);
  mSetSprite(fImage.mImage(), true);
}

void tMJWindMarker::mUpdateFor(tMJTableDisplay& table) {
  tGame* game = table.mGetGame();
  if (game == nullptr || game->fSeatOrder.empty()) return;
  // The first player in the seat order is taken as the dealer; with no game or an empty order the
  // marker stays as it was.
  const int32_t dealer = game->mGetRelativeSeat(game->fSeatOrder.front());
  const bool japaneseArt = table.mStage().mGetPref("JapaneseMJArt", 0) != 0;
  mLoad(gMJWindMarkerName(game->mGetRuleSet(), game->fRoundWind, table.mStageWidth(), japaneseArt, dealer));
  mShow();
  mPlaceAt(gMJWindMarkerPosition(game->mGetRuleSet(), dealer, table.mStageWidth(), table.mStageHeight()));
}

void tYakitoriMarker::mShowAtSeat(tMJTableDisplay& table, int32_t relativeSeat) {
  mLoad(tString(fFront != 0 ? "MJGYFS" : "MJGYBS"));
  fSeat = relativeSeat;
  mShow();
  mPlaceAt(gMJYakitoriPosition(relativeSeat, table.mStageWidth(), table.mStageHeight()));
}

void tMJBoneMarker::mUpdateFor(tMJTableDisplay& table) {
  tGame* game = table.mGetGame();
  tPlayer* player = game != nullptr ? game->mGetPlayer(fPlayer) : nullptr;
  if (player == nullptr) return;
  const int32_t r = game->mGetRelativeSeat(player);
  mLoad(gMJBoneMarkerName(table.mStageWidth(), r));
  // The marker is named and placed even while hidden, so a change of fRiichiMark only has to
  // switch the flag.
  mSetFlag(kObjShown, player->fRiichiMark != 0);
  mPlaceAt(gMJBoneMarkerPosition(r, table.mStageWidth(), table.mStageHeight(), mWidth(), mHeight()));
}

void tMJTenpaiMarker::mUpdateFor(tMJTableDisplay& table) {
  tGame* game = table.mGetGame();
  tPlayer* player = game != nullptr ? game->mGetPlayer(fPlayer) : nullptr;
  if (player == nullptr || player->fHand == nullptr) return;
  // Being tenpai is not enough by itself: unless the game uses keishiki, the player must also meet
  // the minimum.
  const bool tenpai = player->fHand->fTenpai != 0 && (game->mUsesKeishiki() || player->fMeetsMinimum != 0);
  mLoad(tString(tenpai ? "MJGGJT" : "MJGGJN"));
  mSetFlag(kObjShown, game->mGetState() == 28 && game->fHandResult == tGame::kWallExhausted);
  mPlaceAt(gMJTenpaiMarkerPosition(game->mGetRelativeSeat(player), table.mTableRight(), table.mTableBottom(), mWidth(),
                                   mHeight()));
}

void tMJDie::mShowValue(tMJTableDisplay& table, int32_t index) {
  // mUpdateFor uses this index and the width of the picture loaded here, so this call has to come
  // before it.
  fIndex = index;
  tGame* game = table.mGetGame();
  mLoad(gMJDieName(game != nullptr ? game->fDice[static_cast<size_t>(index & 1)] : 1));
  fShadow.mLoad(tString("VARDSH"));
}

void tMJDie::mUpdateFor(tMJTableDisplay& table) {
  tGame* game = table.mGetGame();
  if (game == nullptr || game->fSeatOrder.empty()) return;
  tPlayer* thrower = game->fSeatOrder.front();
  const int32_t r = game->mGetRelativeSeat(thrower);
  const tMJPoint at = gMJDiePosition(r, fIndex, mWidth(), table.mPlateBoundsOf(thrower), table.mStageWidth());
  mShow();
  mPlaceAt(at);
  fShadow.mShow();
  // The shadow lies 3 pixels right of and below the die, so it must be moved each time the die is.
  fShadow.mMoveTo(at.fX + 3, at.fY + 3);
}

// The region must lie inside the picture, as nothing is clipped here. rowStep is signed, so a
// destination stored bottom row first can be filled with a negative step.
void tMJBitmapImage::mCopyRegion(const tRect& region, uint8_t* firstRow, intptr_t rowStep) const {
  for (int32_t y = region.fTop; y < region.fBottom; ++y) {
    const uint8_t* from = fPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(fWidth) + region.fLeft;
    std::copy(from, from + region.mWidth(), firstRow + (y - region.fTop) * rowStep);
  }
}

void tMJBackground::mLoadCastImage(const tString& name) {
  fBitmap = tMJBitmapImage();
  fFileName = tString();
  mLoad(name);
  mMoveTo(0, 0);
}

bool tMJBackground::mLoadBitmapFile(const tString& name, const tPaletteEntry* palette, std::string& why) {
  // The palette is not compared: to match the same file to a new palette, call mFreeImage first.
  if (name == fFileName && mHasBitmap()) return true;
  // The old picture goes before the new file is tried, so a failure leaves the background empty.
  // Each failure also clears fFileName.
  mLoad(tString());
  fBitmap = tMJBitmapImage();
  fFileName = name;
  tTexBmp file;
  if (name.mIsEmpty() || !gIsPlainFileName(name) || !file.mLoadFile(name.mToUTF8()) || !file.mLoad()) {
    // A name refused by gIsPlainFileName never reaches the reader, so with no reader error it is
    // reported as "not found".
    why = name.mIsEmpty() ? "no file named" : file.mGetError().empty() ? "not found" : file.mGetError();
    fFileName = tString();
    return false;
  }
  const int32_t w = static_cast<int32_t>(file.mWidth()), h = static_cast<int32_t>(file.mHeight());
  const std::vector<uint8_t>& pixels = file.mPixels();
  if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(file.mRowBytes()) * static_cast<size_t>(h)) {
    why = "no pixels";
    fFileName = tString();
    return false;
  }
  // Each colour of the picture takes the nearest colour of the palette in force.
  std::array<uint8_t, 256> match{};
  const std::vector<tPaletteEntry>& colours = file.mPalette();
  // Pixel values beyond the file's own palette keep the table's initial 0.
  for (size_t c = 0; c < colours.size() && c < match.size(); ++c) {
    int32_t best = 0, bestDistance = 1 << 30;
    for (int32_t i = 0; palette != nullptr && i < 256; ++i) {
      const int32_t dr = colours[c].fRed - palette[i].fRed, dg = colours[c].fGreen - palette[i].fGreen,
                    db = colours[c].fBlue - palette[i].fBlue;
      // Green differences weigh most and blue least: a gap of 10 costs 400 in green, 300 in red
      // and 200 in blue. On a tie the lower palette index stays.
      const int32_t distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (distance < bestDistance) best = i, bestDistance = distance;
    }
    // Without a palette the file's own indices are kept.
    match[c] = static_cast<uint8_t>(palette != nullptr ? best : c);
  }
  fBitmap.fWidth = w;
  fBitmap.fHeight = h;
  fBitmap.fPixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y) {
    // Rows are stored top first: in a bottom-up file 3 rows high, y 0 reads row 2. The source
    // advances by mRowBytes and the copy by w, which drops any row padding.
    const int32_t row = file.mBottomUp() ? h - 1 - y : y;
    const uint8_t* from = pixels.data() + static_cast<size_t>(row) * file.mRowBytes();
    uint8_t* to = fBitmap.fPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int32_t x = 0; x < w; ++x) to[x] = match[from[x]];
  }
  return true;
}

void tMJBackground::mFreeImage() {
  fBitmap = tMJBitmapImage();
  fFileName = tString();
  mLoad(tString());
}
