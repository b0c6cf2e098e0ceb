/*
 * Shows the status rows of one board in a multi-board game: player name, tiles left, a message and
 * a bar for a running timed effect. mInit stores the manager, fills the rows and places them
 * through mLayout; mUpdate then refreshes the texts and the bar from the board. The kind of board
 * decides whether there are rows at all and whether they use the big or the small style. mUpdate
 * also writes the manager's fNoMoreMoves, so more than the display depends on it.
 */
#include "game/play/tCorvaneStatus.h"

#include "engine/text/tStringTags.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tFitText.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

// Style words: (alignment << 24) | (style << 16) | (font << 8) | size; style 1 plain, 4 bold.
constexpr uint32_t kBigRowStyle = 0x4010E;
constexpr uint32_t kSmallRowStyle = 0x4010C;
constexpr uint32_t kPowerTileStyle[2] = {0x1010A, 0x1010E};  // small, big
constexpr uint32_t kNoMovesStyle[2] = {0x10109, 0x1010C};
constexpr uint32_t kTextColour = tTextStyle::kPaletteIndexBit;  // palette index 0

// The text of the power tile shown; empty for none (3 has no name of its own, 8 is none).
tString gPowerTileText(int32_t power) {
  switch (power) {
    case 0: return gTextForStringId(gGetStringId("tPowerTileShuffle"));
    case 1: return gTextForStringId(gGetStringId("tPowerTileBackup"));
    case 2: return gTextForStringId(gGetStringId("tPowerTileRemove"));
    case 4: return gTextForStringId(gGetStringId("tPowerTileScramble"));
    case 5: return gTextForStringId(gGetStringId("tPowerTileHelp"));
    case 6: return gTextForStringId(gGetStringId("tPowerTileFacedown"));
    case 7: return gTextForStringId(gGetStringId("tPowerTileReverse"));
    default: return tString();
  }
}

}  // namespace

// The gate for mLayout and mUpdate: once it returns true, fManager is set. mIsBig does not check
// the pointer, so it may only be called after that.
bool tCorvaneStatus::mHasRows() const {
  if (fManager == nullptr) return false;
  const int32_t kind = fManager->mGetPlayerKind();
  // Relies on the enum keeping the two halves and the small boards in one unbroken range.
  return kind >= tTileGameUIManager::kLeftHalf && kind <= tTileGameUIManager::kSmallBottomRight;
}

bool tCorvaneStatus::mIsBig() const {
  const int32_t kind = fManager->mGetPlayerKind();
  return kind == tTileGameUIManager::kLeftHalf || kind == tTileGameUIManager::kRightHalf;
}

void tCorvaneStatus::mSetRow(tStaticText& row, const tString& text, uint32_t styleWord) {
  tTextStyle style;
  style.fStyleWord = styleWord;
  style.fColours[0] = style.fColours[1] = kTextColour;
  // The font and the text both have to be set before the fit, which measures one with the other.
  row.mSetFontFromRecord(style);
  row.mSetText(text);
  row.mFitBoundsToText();
}

tString tCorvaneStatus::mTileCountText() {
  tPlayManager* current = gPlayStage().mCurrentPlayManager();
  // The setting comes from the current play manager, so one switch governs the boards, while the
  // number below comes from this row's own board.
  tTileGameUIManager& options = current != nullptr ? static_cast<tTileGameUIManager&>(*current) : *fManager;
  if (!options.mGetOption(tTileGameUIManager::kOptionTileCount)) return tString();
  tString text;
  text.mAppendNumber(fManager->mGetBoard2().mNumTiles(), 1);
  return text;
}

void tCorvaneStatus::mInit(tPlayManager& manager) {
  fManager = &manager;
  // The manager is replaced on each call, but the rows are built once. A board kind without rows
  // returns before fInitialised is set, so a later call with another kind can still build them.
  if (fInitialised != 0) return;
  tPlayStage& stage = gPlayStage();
  mSetBounds(0, 0, stage.mStageWidth(), stage.mStageHeight());
  mShow();
  if (!mHasRows()) return;
  const int32_t kind = manager.mGetPlayerKind();
  const bool large = manager.mIsLargeScreen();
  const uint32_t style = mIsBig() ? kBigRowStyle : kSmallRowStyle;
  const uint32_t width = kind == tTileGameUIManager::kLeftHalf    ? (large ? 392 : 252)
                         : kind == tTileGameUIManager::kRightHalf ? (large ? 424 : 264)
                                                                  : (large ? 202 : 132);
  const int32_t seat = manager.mGetPlayerIndex();
  tString tag("tP");
  // Seat 0 looks up "tP1", since the ids count from one.
  tag.mAppendNumber(seat + 1, 1);
  tString name = gTextForStringId(gGetStringId(tag));
  name += " ";
  if (tPairlockNetworkObj* net = stage.mNetwork()) name += net->mGetPlayerName(seat);
  // Cuts to the width only after the player's name is joined on, so the whole row fits.
  gFitTextToWidth(name, style, width);
  for (tObjBase* row :
       {static_cast<tObjBase*>(&fNameRow), static_cast<tObjBase*>(&fTileCountRow), static_cast<tObjBase*>(&fMessageRow),
        static_cast<tObjBase*>(&fSpacer), static_cast<tObjBase*>(&fTimeBar)})
    if (row->mGetParent() == nullptr) mAddChild(row);
  mSetRow(fNameRow, name, style);
  mSetRow(fTileCountRow, mTileCountText(), style);
  mSetRow(fMessageRow, tString(), style);
  // Runs after the texts are set, because the tile count is placed by its own width.
  mLayout();
  fInitialised = 1;
}

void tCorvaneStatus::mLayout() {
  if (!mHasRows()) return;
  const int32_t kind = fManager->mGetPlayerKind();
  const int32_t A = fManager->mAreaLeft(), Wa = fManager->mAreaWidth();
  const int32_t T = fManager->mAreaTop(), Ha = fManager->mAreaHeight();
  // These offsets stay 0 on a small screen; a large one sets common values, which single board
  // kinds then override.
  int32_t a = 0, b = 0, c = 0, e = 0, g = 0, f = 0;
  if (fManager->mIsLargeScreen()) {
    a = 4, b = 4, g = 2, f = 2;
    switch (kind) {
      case tTileGameUIManager::kLeftHalf: f = 10; break;
      case tTileGameUIManager::kRightHalf: f = 10, c = 5, e = 2; break;
      case 6: b = 0; break;
      case 7: b = 0, c = 4, e = 2; break;
      case 9: c = 4, e = 2; break;
      default: break;
    }
  }
  int32_t y1 = 0, y2 = 0;
  if (mIsBig()) {
    // On a large left half with its bottom edge at 600, f is 10 and a and b are 4: the upper row
    // lands at 522, the lower at 557, and the bar ends at 590.
    y1 = T + Ha - 60 - (f + b + a);
    y2 = T + Ha - 35 - b - a;
    fTimeBar.mSetBounds(A + Wa / 2, y2, A + Wa - 4 - c, T + Ha - 6 - b);
  } else {
    y1 = T + Ha - 15 - (f + b + a);
    y2 = T + Ha + 3 - b - a;
    fTimeBar.mSetBounds(A + Wa / 2 + 13, y2, A + Wa - 3 - c, y2 + 16);
  }
  fNameRow.mMoveTo(A + g + 4, y1);
  // Subtracting the row's width makes the count end at the right edge, whatever its number of
  // digits.
  fTileCountRow.mMoveTo(A + Wa - 4 - fTileCountRow.mWidth() - e, y1);
  fMessageRow.mMoveTo(A + g + 4, y2);
}

void tCorvaneStatus::mUpdate() {
  if (!mHasRows()) return;
  const bool big = mIsBig();
  tPairlockBase& board = fManager->mGetBoard2();
  fTileCountRow.mSetText(mTileCountText());
  fTileCountRow.mFitBoundsToText();
  const tString power = gPowerTileText(fManager->mCurrentPowerTile());
  size_t pairs = board.mMoveList().size();
  // An empty list may only mean that it has not been worked out yet, so it is rebuilt once before
  // the board counts as stuck.
  if (pairs == 0) {
    board.mUpdateMoveList();
    pairs = board.mMoveList().size();
  }
  // Cleared on each update and set again only in the stuck branch, so it falls back as soon as a
  // pair is available.
  fManager->fNoMoreMoves = 0;
  if (pairs > 0) {
    // The row is restyled only when its text changes. The other branches store their text in
    // fLastMessage too, so their message is replaced here once pairs return, even by an empty one.
    if (!(power == fLastMessage)) {
      mSetRow(fMessageRow, power, kPowerTileStyle[big ? 1 : 0]);
      fLastMessage = power;
    }
  } else if (board.mNumTiles() == 0) {
    // No pairs and no tiles means the board is cleared; no pairs with tiles left means it is
    // stuck.
    fLastMessage = gTextForStringId(gGetStringId("tWinner"));
    mSetRow(fMessageRow, fLastMessage, big ? kBigRowStyle : kSmallRowStyle);
  } else {
    fLastMessage = gTextForStringId(gGetStringId("tMyNoMoreMoves"));
    mSetRow(fMessageRow, fLastMessage, kNoMovesStyle[big ? 1 : 0]);
    fManager->fNoMoreMoves = 1;
    fTimeBar.mHide();
  }
  // These values stand when the game is paused, because the effect is then not asked for.
  double value = 0.0, maximum = 1.0;
  // Shown only while an effect runs: an empty bar would say nothing.
  const bool running = fManager->fPaused == 0 && fManager->mTimedEffectBar(value, maximum);
  // Also needs a pair left, or the bar hidden by the stuck branch would come straight back.
  if (running && pairs > 0) {
    fTimeBar.mShow();
  } else if (fTimeBar.mIsShown()) {
    fTimeBar.mHide();
  }
  fTimeBar.fValue = value > fTimeBar.fMaximum ? fTimeBar.fMaximum : value;
  fTimeBar.mInvalidateBounds();
  fTimeBar.fMaximum = maximum;
  fTimeBar.mInvalidateBounds();
}
