/*
 * Fills text boxes from the state of the current board. In the score and timer boxes, mPlace
 * creates the texts, mLayout positions them, and mUpdate reads the board through fManager and
 * rewrites them. The hint box works from events: a press or a click result sets its flags,
 * mChooseHint turns flags and board state into a text tag and a voice, and mSetHint shows the
 * result. Its mUpdate compares the board with the last snapshot and drops flags that no longer
 * apply. fManager may be null, so the refresh and layout paths test it before reaching the board.
 */
#include "game/play/tScoreInfoBoxes.h"

#include <algorithm>

#include "game/common/tSoundIds.h"
#include "game/board/tPairlockBase.h"
#include "game/net/tPairlockNetworkObj.h"
#include "engine/text/tTextStyle.h"
#include "game/play/tFitText.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

// With no network object the count is 0, and tScoreBox::mPlace then adds no rows.
int32_t gCountHumans() {
  const tPairlockNetworkObj* net = gPlayStage().mNetwork();
  return net != nullptr ? net->mCountHumans() : 0;
}

}  // namespace

// --- The race's scores

void tScoreBox::mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) {
  tInfoBox::mPlace(manager, area, modeFlag);
  tInfoBox::mLayout();
  const int32_t n = gCountHumans();
  const int32_t size = mIsLarge() ? 12 : 10;
  // A count outside 1 to 5 adds no texts, which also keeps the loop inside the arrays.
  if (n >= 1 && n <= kSeats) {
    for (int32_t i = 0; i < n; ++i) {
      mAddText(fNameShown[size_t(i)], fNames[size_t(i)], mFontWord(size, kPlain));
      mAddText(fScoreShown[size_t(i)], fScores[size_t(i)], mFontWord(size, kPlain, 3));
    }
  }
  mLayout();
}

void tScoreBox::mLayout() {
  tInfoBox::mLayout();
  if (fManager == nullptr) return;
  const int32_t x = mGetX() + 4, c = mColumn();
  // The first row stands inside the frame.
  int32_t y = mInnerRect().fTop;
  for (int32_t i = 0; i < kSeats; ++i) {
    tStaticText& name = fNameShown[size_t(i)];
    tStaticText& score = fScoreShown[size_t(i)];
    // mPlace adds the rows from seat 0 upwards, so the first name that is not a child of this box
    // ends the list.
    if (name.mGetParent() != this) break;
    name.mMoveTo(x, y);
    // Wide scores reach left of the name column rather than past the frame.
    score.mMoveTo(std::min(x + c, mGetBounds().fRight - 4 - score.mGetBounds().mWidth()), y);
    // The next row starts one pixel above the bottom of this one, so the row pitch follows the
    // font's height.
    y = name.mGetBounds().fBottom - 1;
  }
}

void tScoreBox::mUpdate() {
  tTileGameManager* board = fManager != nullptr ? fManager->mGetBoard() : nullptr;
  const int32_t n = gCountHumans();
  for (int32_t i = 0; board != nullptr && i < kSeats; ++i) {
    const tString player = tInfoBox::mSeatName(i);
    // Seat 0 passes whatever the human count is; a later seat needs both a name and an index below
    // the count.
    if (player.mIsEmpty() || (i != 0 && n <= i)) continue;
    tStaticText& name = fNameShown[size_t(i)];
    tStaticText& score = fScoreShown[size_t(i)];
    // The score takes the room its digits need at the right edge; the name what is left of the
    // name column before it.
    fScores[size_t(i)] = tString::mFormatNumber(board->mGetPlayerValue(i), 1);
    score.mSetText(fScores[size_t(i)]);
    const int32_t right = mGetBounds().fRight - 4;
    // The width is measured from the new digits, because the score's bounds may still be those of
    // the previous value. With the box's left edge at 0, a right limit of 96 and the 55 pixel
    // column, a 50 pixel score starts at min(59, 46) = 46.
    const int32_t left =
        std::min(mGetX() + 4 + mColumn(), right - gMeasureTextWidth(fScores[size_t(i)], score.mGetStyle().fStyleWord));
    // Its place first, so that the layout's moves start from the bounds' corner.
    score.mMoveTo(left, score.mGetY());
    const tRect& at = score.mGetBounds();
    score.mSetBounds(left, at.fTop, right, at.fBottom);
    fNames[size_t(i)] = tString::mFormatNumber(i + 1, 1);
    fNames[size_t(i)] += " ";
    fNames[size_t(i)] += player;
    // The name ends 4 pixels before the score or the column's end, whichever comes first. For a
    // score starting at 46 in a box at 0, that is min(55, 42) - 4 = 38 pixels.
    const int32_t room = std::min(mColumn(), left - (mGetX() + 4)) - 4;
    // The clamp comes before the cast: a negative room would become a huge unsigned width and the
    // name would not be shortened.
    gFitTextToWidth(fNames[size_t(i)], name.mGetStyle().fStyleWord, uint32_t(std::max(room, 0)));
    mSetFitted(name, fNames[size_t(i)]);
  }
  tInfoBox::mUpdate();
}

// --- The game's time

tString tTimerBox::mFormatElapsed(int64_t t) {
  // Whole seconds are split by integer division: 3725 gives 1 hour, 62 - 60 = 2 minutes and 5
  // seconds, shown as " 01: 02: 05".
  tString text(" ");
  text.mAppendNumber(t / 3600, 2);
  text += ": ";
  text.mAppendNumber(t / 60 - 60 * (t / 3600), 2);
  text += ": ";
  text.mAppendNumber(t % 60, 2);
  return text;
}

tString tTimerBox::mPlayerValueText(const char* separator) const {
  tString text = tInfoBox::mSeatName(0);
  text += separator;
  tTileGameManager* board = fManager != nullptr ? fManager->mGetBoard() : nullptr;
  text.mAppendNumber(board != nullptr ? board->mGetPlayerValue(0) : 0, 1);
  return text;
}

void tTimerBox::mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) {
  tInfoBox::mPlace(manager, area, modeFlag);
  tInfoBox::mLayout();
  // This first text shows the player's value; mUpdate replaces it with the time or with
  // mPlayerValueText.
  fText = tInfoBox::mSeatName(0);
  fText += " ";
  fText += mText("t2PTimer");
  fText += " ";
  fText.mAppendNumber(manager.mGetBoard2().mGetPlayerValue(0), 1);
  const int32_t size = mIsNotJapanese() ? (mIsLarge() ? 12 : 10) : (mIsLarge() ? 14 : 12);
  mAddText(fShown, fText, mFontWord(size, kPlain));
  mLayout();
}

void tTimerBox::mLayout() {
  tInfoBox::mLayout();
  if (fManager != nullptr) fShown.mMoveTo(mGetX() + 4, mGetY() + 24);
}

void tTimerBox::mUpdate() {
  tTileGameManager* board = fManager != nullptr ? fManager->mGetBoard() : nullptr;
  if (board != nullptr) {
    tPlayStage& stage = gPlayStage();
    tPlayManager* current = stage.mCurrentPlayManager();
    // The current play manager's board decides the game type; this box's own board is asked when
    // there is no current manager.
    const int32_t type = current != nullptr ? current->mGetBoard2().mGetGameType() : board->mGetGameType();
    // Tournament and arcade games show the time whatever the timer option says. Other types need
    // the option on and this box's manager to be the whole-board kind.
    const bool timed = (current != nullptr && current->mGetOption(tTileGameUIManager::kOptionTimer) &&
                        fManager->mGetPlayerKind() == tTileGameUIManager::kWholeBoard) ||
                       type == kGameTournament || type == kGameArcade;
    if (timed) {
      // The board's clock is set to the frame time before it is read below, so the text shows this
      // frame's time.
      board->mSetCurrentTime(stage.mFrameTime());
      tPlayManager* play = fManager->mAsPlayManager();
      // While paused, the end point is the pause time instead of the clock just set, so the paused
      // stretch is not counted on screen.
      const double end = play != nullptr && play->fPaused != 0 ? board->mGetPauseTime() : board->mGetCurrentTime();
      // Board times are in microseconds: a difference of 90500000 becomes 90 whole seconds, shown
      // as " 00: 01: 30".
      fText = mFormatElapsed(int64_t((end - board->mGetStartTime()) / 1000000.0));
    } else {
      fText = mPlayerValueText(": ");
    }
    mSetFont(fShown, mFontWord(mIsLarge() ? 14 : 12, kPlain));
    mSetFitted(fShown, fText);
  }
  tInfoBox::mUpdate();
}

// --- The hint

void tHelpfulBox::mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) {
  tInfoBox::mPlace(manager, area, modeFlag);
  fHint = mText("tHelpfulTempString");
  mLayout();
  const int32_t size = mIsNotJapanese() ? (mIsLarge() ? 12 : 9) : (mIsLarge() ? 12 : 10);
  mSetFont(fShown, mFontWord(size, kPlain));
  fShown.mSetText(fHint);
  // Placing the box again must not add the text as a child a second time.
  if (fShown.mGetParent() == nullptr) mAddChild(&fShown);
  // The sentence wraps inside the frame's bands, 2 pixels clear of them.
  const tRect inner = mInnerRect();
  fShown.mSetBounds(inner.fLeft + 2, inner.fTop + 2, inner.fRight - 2, inner.fBottom - 2);
}

bool tHelpfulBox::mHandleEvent(tEvtRecord& event) {
  if (event.fType == kEvtLeftDown && mHitTest(tMouseEvent::mFrom(event).fX, tMouseEvent::mFrom(event).fY)) {
    // The refresh this press makes is the press's own: its sentence follows below.
    fClicked = 1;
    fInPress = 1;
    if (fManager != nullptr) fManager->mRefreshPlayScreen();
    fInPress = 0;
    mSetHint();
    return true;
  }
  // The refresh comes before the flags are set, because it can reach mUpdate, which clears them
  // when the board has changed. Result 2 means no match and 3 a tile that is not free; other
  // results clear both flags. Clearing fClicked moves mChooseHint to its silent branch.
  if (tClickResultEvent::mIs(event)) {
    const int32_t result = tClickResultEvent::mFrom(event).fResult;
    if (fManager != nullptr) fManager->mRefreshPlayScreen();
    fNoMatch = result == 2 ? 1 : 0;
    fNotFree = result == 3 ? 1 : 0;
    fClicked = 0;
    mSetHint();
  }
  return false;
}

// Needs a non-null fManager, which mSetHint checks. The tests run in order of priority and the
// first that holds wins. After a press on the box the answer carries a voice; otherwise voice
// stays -1 and the hint is silent.
const char* tHelpfulBox::mChooseHint(int32_t& voice) {
  voice = -1;
  tPlayManager* play = fManager->mAsPlayManager();
  auto* board = dynamic_cast<tPairlockBase*>(fManager->mGetBoard());
  if (board == nullptr) return "tHelpfulDefaultString";
  const int32_t player = play != nullptr ? play->mGetPlayerIndex() : 0;
  const int32_t left = board->mNumTiles(), all = board->mGetLayout().mNumPositions();
  if (fClicked != 0) {
    const bool selected = board->mAnySelected();
    const auto rule = [&voice](const char* tag, int32_t sound) {
      voice = sound;
      return tag;
    };
    if (selected && board->mSelectionHasMatch(player)) return rule("tHelpfulIsAMatchString", kVoiceKidsIsAMatch);
    if (selected) return rule("tHelpfulNoMatchString", kVoiceKidsNoMatch);
    if (fNotFree != 0) return rule("tHelpfulBlockedString", kVoiceKidsBlockedHint);
    // Both cases below 16 tiles show the same sentence and differ just in the voice.
    if (left < 16 && board->mFewMovesLeft()) return rule("tHelpfulNoGiveUpString", kVoiceKidsNoGiveUp);
    if (left < 16) return rule("tHelpfulNoGiveUpString", kVoiceKidsAttaBoy);
    const bool moves = board->mHasMoves();
    // With 144 positions, half is 72: 144 tiles left gives the welcome, 72 to 143 the good start,
    // and 16 to 71 the praise below, provided a move exists.
    if (left >= all / 2 && moves && left == all) return rule("tHelpfulDefaultString", kVoiceKidsWelcome);
    if (left >= all / 2 && moves) return rule("tHelpfulDefaultString", kVoiceKidsGoodStart);
    if (left < all / 2 && moves) return rule("tHelpfulAttaBoyString", kVoiceKidsAttaBoy);
    return rule("tHelpfulDefaultString", kVoiceKidsWelcome);
  }
  if (board->mIsWon()) return "tHelpfulUDidItString";
  // An empty board has no moves either, so the tile count keeps it from being taken for a lost
  // one.
  if (board->mIsStuck() || (left > 0 && !board->mHasMoves())) return "tHelpfulUhohString";
  if (fNotFree != 0) return "tHelpfulTileNotFreeString";
  if (fNoMatch != 0) return "tHelpfulDoesntMatchString";
  if (board->mAnySelected() && board->mSelectionHasMatch(player)) return "tHelpfulFindMatchingString";
  return "tHelpfulDefaultString";
}

void tHelpfulBox::mUpdate() {
  fUpdatePending = 1;
  auto* board = fManager != nullptr ? dynamic_cast<tPairlockBase*>(fManager->mGetBoard()) : nullptr;
  if (board == nullptr) return;
  const int32_t tiles = board->mNumTiles(), moves = board->mHasMoves() ? 1 : 0, won = board->mIsWon() ? 1 : 0;
  const bool first = fSeenTiles < 0;
  const bool changed = tiles != fSeenTiles || moves != fSeenMoves || won != fSeenWon;
  fSeenTiles = tiles, fSeenMoves = moves, fSeenWon = won;
  // The snapshot is stored before this return, so a refresh made during a press still counts as
  // seen and the next one does not clear the press's flags for the same change.
  if (first || !changed || fInPress != 0) return;
  // What the last click said no longer holds.
  fClicked = fNotFree = fNoMatch = 0;
  mSetHint();
}

void tHelpfulBox::mSetHint() {
  // No hint is chosen until mUpdate has run at least once.
  if (fUpdatePending == 0 || fManager == nullptr) return;
  tInfoBox::mUpdate();
  int32_t voice = -1;
  const tString text = mText(mChooseHint(voice));
  // An unchanged sentence ends here, so it is neither redrawn nor spoken again, even if
  // mChooseHint picked another voice for it.
  if (text == fHint) return;
  fShown.mSetText(text);
  mInvalidateBounds();
  fHint = text;
  tPlayManager* current = gPlayStage().mCurrentPlayManager();
  if (current != nullptr && current->fKidsGame != 0 && voice >= 0) gPlayStage().mPlayVoice(voice);
}
