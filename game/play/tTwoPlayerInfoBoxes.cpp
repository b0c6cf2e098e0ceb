/*
 * Fills, fits and positions the text rows of the two-player boxes, leaving the clocks and counts
 * to three subclasses. mPlace sets provisional texts; after that mUpdate rewrites the names,
 * chooses the time to measure against and calls mUpdateClocks, which writes strings into fTexts.
 * Those strings are copied into the drawn fShown texts only afterwards, so the hook must have
 * finished by then. Both paths then reposition the rows through mLayout. Board times are
 * microseconds and are divided down to seconds before mFormatTime turns them into text.
 */
#include "game/play/tTwoPlayerInfoBoxes.h"

#include <algorithm>
#include <string>

#include "game/board/tPairlockBase.h"
#include "game/play/tFitText.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

constexpr double kMicroseconds = 1000000.0;

// The turn time a most-tiles player has, by its difficulty preference.
double gTurnLimit(int32_t player) {
  const char* key = player == 0 ? "2PlayerDifficultyForPlayerOne" : "2PlayerDifficultyForPlayerTwo";
  return tPairlockBase::mTurnAllowance(gPlayStage().mGetPref(key, 1));
}

}  // namespace

// Minutes are not split into hours: 125.9 is cut to 125 and reads "  2: 05", while 3600 reads "
// 60: 00".
tString tTwoPlayerBox::mFormatTime(double seconds) {
  // A clock that has not started yet (the grace before the first turn) or has run out reads 0.
  const auto t = std::max<int64_t>(int64_t(seconds), 0);
  tString text("  ");
  text.mAppendNumber(t / 60, 1);
  text += ": ";
  text.mAppendNumber(t % 60, 2);
  return text;
}

bool tTwoPlayerBox::mShowsTitles() const {
  const tPlayManager* play = fManager != nullptr ? fManager->mAsPlayManager() : nullptr;
  return play != nullptr && play->fKidsTwoPlayer != 0;
}

void tTwoPlayerBox::mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) {
  tInfoBox::mPlace(manager, area, modeFlag);
  tInfoBox::mLayout();
  const std::string tag = mTitleTag();
  fTexts[kTitle1] = mText(tag.c_str());
  fTexts[kTitle2] = mText((tag + "Pt2").c_str());
  // Provisional rows until the first update.
  const tString seat = mSeatName(0);
  fTexts[kName1] =
      seat + " " + mText("t2PTimer") + " " + tString::mFormatNumber(manager.mGetBoard2().mGetPlayerValue(0), 1);
  fTexts[kClock1] = seat + " " + mText("t2PScore") + " ";
  const int32_t size = mIsLarge() ? 12 : 10;
  if (mShowsTitles()) {
    const uint32_t title = mFontWord(mIsLarge() ? 10 : 8, kBold);
    // Only the right edge changes, relative to the left one. The first title is 65 wide, or 110 in
    // the large box; the competition box widens its second title to 75 or 120.
    for (const int32_t i : {int32_t(kTitle1), int32_t(kTitle2)}) {
      tStaticText& text = fShown[size_t(i)];
      mAddText(text, fTexts[size_t(i)], title);
      const tRect& at = text.mGetBounds();
      const int32_t width = i == kTitle1 ? mColumn() + 10 : mSecondTitleWidth();
      text.mSetBounds(at.fLeft, at.fTop, at.fLeft + width, at.fBottom);
    }
  }
  // The counts come last in eText, so ending the loop at kClock2 leaves out both of them for a box
  // without counts.
  const int32_t last = mHasCounts() ? kCount2 : kClock2;
  for (int32_t i = kName1; i <= last; ++i)
    mAddText(fShown[size_t(i)], fTexts[size_t(i)], mFontWord(size, kPlain, i >= kCount1 ? 3 : 0));
  mLayout();
}

void tTwoPlayerBox::mLayout() {
  tInfoBox::mLayout();
  if (fManager == nullptr) return;
  struct tAt {
    int32_t fX, fY;
  };
  // By the title flag and the language: titles, names and clocks from the box's corner.
  static constexpr tAt kPlainOther[kTexts] = {{4, 0}, {4, 12}, {4, 4}, {4, 24}, {4, 44}, {4, 64}};
  static constexpr tAt kPlainJapanese[kTexts] = {{-3, 0}, {-3, 12}, {-3, 0}, {2, 20}, {-3, 40}, {2, 60}};
  static constexpr tAt kTitledOther[kTexts] = {{4, 0}, {4, 12}, {4, 28}, {4, 40}, {4, 52}, {4, 64}};
  static constexpr tAt kTitledJapanese[kTexts] = {{-3, 0}, {-3, 12}, {-3, 24}, {2, 36}, {-3, 48}, {2, 60}};
  const bool other = mIsNotJapanese();
  // The tables are indexed by eText, so their entries must keep the order kTitle1 to kClock2. The
  // two count entries are zero-filled and not read, since the counts take their row from the
  // clocks: with titles and no Japanese, the second count goes to x + 44, y + 64.
  const tAt* table = mShowsTitles() ? (other ? kTitledOther : kTitledJapanese) : (other ? kPlainOther : kPlainJapanese);
  const int32_t x = mGetX(), y = mGetY();
  for (int32_t i = kTitle1; i <= kClock2; ++i) fShown[size_t(i)].mMoveTo(x + table[i].fX, y + table[i].fY);
  fShown[kCount1].mMoveTo(x + 44, y + table[kClock1].fY);
  fShown[kCount2].mMoveTo(x + 44, y + table[kClock2].fY);
}

void tTwoPlayerBox::mUpdate() {
  tPlayManager* play = fManager != nullptr ? fManager->mAsPlayManager() : nullptr;
  if (play != nullptr) {
    tPairlockBase& board = play->mGetBoard2();
    const int32_t size = mIsLarge() ? 12 : 10;
    const uint32_t plain = mFontWord(size, kPlain);
    // The fitting measures in the same plain font that the loop below sets; with a different font
    // there, the shortened name could miss its width.
    const auto line = [&](int32_t i, const char* tag, const tString& name) {
      fTexts[size_t(i)] = mText(tag) + " " + name;
      gFitTextToWidth(fTexts[size_t(i)], plain, uint32_t(mColumn() + 10));
    };
    line(kName1, "tP1", play->mGetPlayerOneName());
    line(kName2, "tP2", play->mGetPlayerTwoName());
    // While paused, the board's pause time stands in for the running clock, so the elapsed times
    // do not grow.
    const double now = play->fPaused != 0 ? board.mGetPauseTime() : gPlayStage().mClockNow();
    mUpdateClocks(board, now);
    for (int32_t i = kName1; i <= kClock2; ++i) {
      tStaticText& text = fShown[size_t(i)];
      mSetFont(text, plain);
      mSetFitted(text, fTexts[size_t(i)]);
      text.mInvalidateBounds();
    }
    if (mHasCounts()) {
      for (const int32_t i : {int32_t(kCount1), int32_t(kCount2)}) {
        tStaticText& text = fShown[size_t(i)];
        mSetFont(text, mFontWord(size, kPlain, 3));
        mSetFitted(text, fTexts[size_t(i)]);
        const tRect& at = text.mGetBounds();
        text.mSetBounds(at.fLeft, at.fTop, mGetBounds().fRight - 4, at.fBottom);
      }
    }
    // The turn may have changed hands: the clocks' places stay, their texts are the new ones.
    mLayout();
  }
  tInfoBox::mUpdate();
}

// --- Most tiles: the current player's turn counts down; the waiting player's clock is blank.

void t2PlayerMostTilesBox::mUpdateClocks(tPairlockBase& board, double now) {
  // Any player number other than 0 is treated as 1, which keeps both p and 1 - p valid as player
  // indexes.
  const int32_t p = board.mGetCurrentPlayer() == 0 ? 0 : 1;
  double elapsed = (now - board.mGetPlayerClock(p)) / kMicroseconds;
  // Player two's elapsed time is cut to whole seconds. With a limit of 30 s and 29.6 s elapsed,
  // player one has 0.4 left and reads 0: 00, player two has 1 left and reads 0: 01; both run out
  // at 30.
  if (p == 1) elapsed = double(int64_t(elapsed));
  const double left = gTurnLimit(p) / kMicroseconds - elapsed;
  mSetClock(p, mFormatTime(left));
  tString idle("  : ");
  idle.mAppendNumber(0, 2);
  mSetClock(1 - p, idle);
  fTexts[kCount1] = tString::mFormatNumber(board.mGetPlayerValue(0), 1);
  fTexts[kCount2] = tString::mFormatNumber(board.mGetPlayerValue(1), 1);
  tPlayManager* current = gPlayStage().mCurrentPlayManager();
  // The texts are set before the turn ends, so this pass still describes the player whose time ran
  // out.
  if (left <= 0 && current != nullptr && current->fPaused == 0) board.mEndTurn(1, 1);
}

// --- Best time: the time each player has used, the running turn counted while tiles remain.

void t2PlayerBestTimeBox::mUpdateClocks(tPairlockBase& board, double now) {
  const int32_t p = board.mGetCurrentPlayer() == 0 ? 0 : 1;
  // With 90 s stored and the current turn running for 5.5 s, the sum 95.5 reads "  1: 35".
  double t = board.mGetTurnTime(p) / kMicroseconds;
  if (board.mNumTiles() > 0) t += (now - board.mGetPlayerClock(p)) / kMicroseconds;
  mSetClock(p, mFormatTime(t));
  mSetClock(1 - p, mFormatTime(board.mGetTurnTime(1 - p) / kMicroseconds));
}

// --- Competition: the time used, standing still once the board is empty; the tiles taken.

void t2PlayerCompetitionBox::mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) {
  const double now = gPlayStage().mClockNow();
  // Seeded before the base places the box, so that an update finding the board already empty has a
  // last time to use instead of 0.
  fLastTime = {now, now};
  fFrozenStart = {0.0, 0.0};
  tTwoPlayerBox::mPlace(manager, area, modeFlag);
}

void t2PlayerCompetitionBox::mUpdateClocks(tPairlockBase& board, double now) {
  const int32_t p = board.mGetCurrentPlayer() == 0 ? 0 : 1;
  // The waiting player's kept start is dropped, so a later turn of that player starts from its own
  // clock.
  fFrozenStart[size_t(1 - p)] = 0.0;
  double start = board.mGetPlayerClock(p), n = now;
  // On an empty board both ends of the interval are held: the start is kept once and n repeats the
  // last update's time. A start at 100 s and a last update at 112 s keep adding 12 s to the stored
  // time, however late the next update comes.
  if (board.mNumTiles() == 0) {
    if (fFrozenStart[size_t(p)] == 0.0) fFrozenStart[size_t(p)] = board.mGetPlayerClock(p);
    start = fFrozenStart[size_t(p)];
    n = fLastTime[size_t(p)];
  }
  fLastTime[size_t(p)] = n;
  double t = board.mGetTurnTime(p) / kMicroseconds + (n - start) / kMicroseconds;
  if (t < 0) t = 0;
  mSetClock(p, mFormatTime(t));
  mSetClock(1 - p, mFormatTime(board.mGetTurnTime(1 - p) / kMicroseconds));
  // Not tested for null because mUpdate calls this hook only after the same lookup has succeeded.
  const tPlayManager* play = fManager->mAsPlayManager();
  fTexts[kCount1] = tString("X") + tString::mFormatNumber(play->mGetTwoPlayerCount(0), 1);
  fTexts[kCount2] = tString("X") + tString::mFormatNumber(play->mGetTwoPlayerCount(1), 1);
}
