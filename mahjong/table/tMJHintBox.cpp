/*
 * Runs a small text panel that tells the user what is happening in the game. A hint is a number
 * into kHintTags; mShowHint composes its text from the names and tile held in the box, and mPutUp
 * records text, index and time. mThink reads that index and time to move on to a follow-up hint,
 * while a left click steps through longer explanations. For claims, gMJPickClaimNotice turns four
 * codes into a hint number and two player roles, which mShowClaimNotice resolves into players.
 */
#include "mahjong/table/tMJHintBox.h"

#include <cstring>

#include "engine/foundation/tFormatStr.h"
#include "engine/gfx/tSurface.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJTableDisplay.h"

namespace {

// The position in this table is the hint number used below, so inserting or moving an entry would
// shift the ranges in gPromptGated and gPauses and the cases in mThink. Entry 82, for example,
// must stay tMJHelpBlank to match kBlank.
constexpr const char* kHintTags[kMJHintCount] = {
    "tMJHelpStartingGame",
    "tMJHelpDistWall",
    "tMJHelpArrangingFlowers",
    "tMJHelpUserBouquetFlowers",
    "tMJHelpUserBouquetSeasons",
    "tMJHelpOtherBouquetFlowers",
    "tMJHelpOtherBouquetSeasons",
    "tMJHelpDiscard1",
    "tMJHelpDiscard2",
    "tMJHelpDiscard3",
    "tMJHelpDiscard4",
    "tMJHelpThink",
    "tMJHelpTooLong",
    "tMJHelpSelectSet",
    "tMJHelpCantTakeTile",
    "tMJHelpPlayerDiscarded",
    "tMJHelpUserDiscarded",
    "tMJHelpUserWon",
    "tMJHelpPlayerWon",
    "tMJHelpDefault",
    "tMJHelpNotYourTurn",
    "tMJHelpExplainClaim",
    "tMJHelpExplainClaimAmerican",
    "tMJHelpExplainChow",
    "tMJHelpWin",
    "tMJHelpSelectChow",
    "tMJHelpSelectQuint",
    "tMJHelpDraw1",
    "tMJHelpDraw2",
    "tMJHelpPlayerDrewTile",
    "tMJHelpUserDrewTile",
    "tMJHelpUserChow",
    "tMJHelpUserQuint",
    "tMJHelpUserSelectChow",
    "tMJHelpUserSelectQuint",
    "tMJHelpUserSelectKong",
    "tMJHelpUserPong",
    "tMJHelpUserKong",
    "tMJHelpPenalty",
    "tMJHelpPongButton",
    "tMJHelpPassButton",
    "tMJHelpExplainPenalty",
    "tMJHelpPlayerFalseWin",
    "tMJHelpWallGame",
    "tMJHelpNumSeconds",
    "tMJHelpAITakeOver",
    "tMJHelpAIControlling",
    "tMJHelpAIResume",
    "tMJHelpLoseClaim",
    "tMJHelpPayPenalty",
    "tMJHelpFalseEnd",
    "tMJHelpOtherPong",
    "tMJHelpOtherKong",
    "tMJHelpOtherChow",
    "tMJHelpOtherQuint",
    "tMJHelpConcealed",
    "tMJHelpNotConcealed",
    "tMJHelpSelfPickWin",
    "tMJHelpDiscardWin",
    "tMJHelpConflict",
    "tMJHelpWarning",
    "tMJHelpOM19",
    "tMJHelpOM20",
    "tMJHelpOM21",
    "tMJHelpOM22",
    "tMJHelpOM23",
    "tMJHelpOM24",
    "tMJHelpOM25",
    "tMJHelpOM26",
    "tMJHelpOM27",
    "tMJHelpOM28",
    "tMJHelpOM29",
    "tMJHelpOM30",
    "tMJHelpOM31",
    "tMJHelpCharleston1",
    "tMJHelpCharleston2",
    "tMJHelpSecondCharleston1",
    "tMJHelpSecondCharleston2",
    "tMJHelpSecondCharleston3",
    "tMJHelpOptionalCharleston",
    "tMJHelpMish",
    "tMJHelpFrish",
    "tMJHelpBlank",
    "tMJHelpFuriten",
    "tMJHelpHaitei",
    "tMJHelpBelowMin",
    "tMJHelpKuikae",
    "tMJHelpReach",
    "tMJHelpReachRedeal",
    "tMJHelp4KongRedeal",
    "tMJHelpClaimRedeal",
    "tMJHelp9_9Redeal",
    "tMJHelpSameWindRedeal",
    "tMJHelp1_4_7",
    "tMJHelpUserNotGoodIdeaToPass",
    "tMJHelpPivot",
    "tMJHelpUserDeadHand",
    "tMJHelpOtherDeadHand",
    "tMJHelpAllDead",
    "tMJHelpSweep",
    "tMJHelpWaiting",
    "tMJHelpRedeem",
};

constexpr uint32_t kTextColour = 0x4000000b, kTextStyle = 0x1010a;
constexpr uint8_t kFill = 10, kFrame = 11;
constexpr int32_t kBlank = 82;

bool gPromptGated(int32_t i) { return (i >= 7 && i <= 22) || (i >= 24 && i <= 34) || i == 36 || (i >= 38 && i <= 42); }
// These hints ask the manager for a pause in mShowHint and expire in mThink after four seconds.
bool gPauses(int32_t i) { return i == 59 || (i >= 61 && i <= 73); }

}  // namespace

const char* gMJHintTag(int32_t index) { return index >= 0 && index < kMJHintCount ? kHintTags[index] : nullptr; }

int32_t gMJHintIndex(const char* tag) {
  if (tag == nullptr) return -1;
  for (int32_t i = 0; i < kMJHintCount; ++i)
    if (std::strcmp(kHintTags[i], tag) == 0) return i;
  return -1;
}

// Ranks the claim codes and chooses a notice. Higher codes win, and the strict comparison keeps
// the lower seat first on a tie. With codes 1, 3, 2, 1 and the user at seat 2, seat 1 is first and
// seat 2 second, which gives hint 61. Combinations without a branch, such as 4 with 3, leave the
// hint at its default.
tMJClaimHint gMJPickClaimNotice(const int32_t codes[4], int32_t userSeat, int32_t ruleSet) {
  tMJClaimHint n;
  int32_t c = 0, h1 = 1, h2 = 1;
  for (int32_t seat = 0; seat < 4; ++seat) {
    const int32_t code = codes[seat];
    // c counts codes other than 1, while the ranking takes codes above 1, so a 0 raises c without
    // naming a seat.
    if (code != 1) ++c;
    if (code <= 1) continue;
    if (code > h1) {
      h2 = h1, n.fSecondSeat = n.fFirstSeat;
      h1 = code, n.fFirstSeat = seat;
    } else if (code > h2) {
      h2 = code, n.fSecondSeat = seat;
    }
  }
  const bool firstIsUser = n.fFirstSeat >= 0 && n.fFirstSeat == userSeat;
  const bool secondIsUser = n.fSecondSeat >= 0 && n.fSecondSeat == userSeat;
  const auto first = n.fFirstSeat >= 0 ? eMJNoticePlayer::kFirst : eMJNoticePlayer::kKeep;
  const auto second = n.fSecondSeat >= 0 ? eMJNoticePlayer::kSecond : eMJNoticePlayer::kKeep;
  if (c == 1) {
    // When the user is the lone claimant, player1 is the discarder and player2 the user; for
    // another claimant the roles swap.
    n.fPlayer1 = firstIsUser ? eMJNoticePlayer::kDiscarder : first;
    n.fPlayer2 = firstIsUser ? first : eMJNoticePlayer::kDiscarder;
    switch (h1) {
      case 6: n.fHint = firstIsUser ? -1 : 58; break;
      case 4: n.fHint = firstIsUser ? 37 : 52; break;
      case 3: n.fHint = firstIsUser ? 36 : 51; break;
      case 2:
        if (ruleSet == kMJAmerican)
          n.fHint = firstIsUser ? 32 : 54;
        else
          n.fHint = firstIsUser ? 31 : 53;
        break;
      default: break;
    }
  } else if (c == 2) {
    n.fPlayer1 = first, n.fPlayer2 = second;
    if (h1 == 6 && firstIsUser) {
      n.fHint = h2 == 6 ? 71 : -1;
    } else if (h1 == 6) {
      if (h2 == 3) n.fHint = secondIsUser ? 65 : 68;
      if (h2 == 4) n.fHint = secondIsUser ? 65 : -1;
      if (h2 == 2) n.fHint = secondIsUser ? 65 : 70;
      if (h2 == 6) n.fHint = secondIsUser ? 72 : 73;
    } else if (h1 == 4 && h2 == 2) {
      // When the user leads, player1 names the rival instead, so both roles point to the second
      // seat.
      if (firstIsUser) n.fPlayer1 = second;
      n.fHint = firstIsUser ? 64 : (secondIsUser ? 62 : 67);
    } else if (h1 == 3 && h2 == 2) {
      if (firstIsUser) n.fPlayer1 = second;
      n.fHint = firstIsUser ? 63 : (secondIsUser ? 61 : 66);
    }
  } else if (c == 3) {
    n.fPlayer1 = first, n.fPlayer2 = second;
    n.fHint = 59;
  }
  return n;
}

// Takes elapsed microseconds and counts down from 30 seconds. The cast drops fractions, so after
// 12.5 seconds 17 remain, and overtime gives 0.
int32_t gMJHintSecondsLeft(double elapsed) {
  const int32_t left = static_cast<int32_t>((30000000.0 - elapsed) * 0.000001);
  return left < 0 ? 0 : left;
}

// --- The panel.

void tMJInfoBox::mInit(int32_t x, int32_t y) { fOriginX = x, fOriginY = y; }

void tMJInfoBox::mPlace() {
  if (fTable == nullptr) return;
  mMoveTo(fOriginX, fOriginY);
  mSetBounds(fOriginX, fOriginY, fOriginX + kWidth, fOriginY + 20);
}

void tMJInfoBox::mDraw(const tRect* clip) {
  tSurface* surface = mGetSurface();
  if (fTable == nullptr || surface == nullptr || !mIsShown()) return;
  const tRect bounds = mGetBounds();
  surface->mFillRectClipped(kFill, &bounds, clip, true, 2, kFrame);
  tObjBase::mDraw(clip);
}

int32_t tMJInfoBox::mGetDrawOrder() { return fTable != nullptr ? 0 : static_cast<int32_t>(0x80000000u); }

// --- The hint box.

tMJHelpfulBox::tMJHelpfulBox(tMJTableDisplay* table) : tMJInfoBox(table) {
  fText.mSetFlag(kObjOwned, true);
  mSetWantsIdle(true);
  mSetFlag(kObjTakesMouse, true);
}

tMJHelpfulBox::~tMJHelpfulBox() = default;

tString tMJHelpfulBox::mText(const char* tag) { return fTable != nullptr ? fTable->mText(tag) : tString(); }

tString tMJHelpfulBox::mNameOf(const tPlayer* player) { return player != nullptr ? player->mGetName() : tString(); }

// Puts up the opening text without touching fHintIndex or fShownAt. Both names start as the user,
// so mCompose has a player before the first notice. The parent test keeps a repeated mInit from
// adding fText twice.
void tMJHelpfulBox::mInit(int32_t x, int32_t y) {
  tMJInfoBox::mInit(x, y);
  fShownText = mText("tMJHelpStartingGame");
  fPlayer1 = fPlayer2 = fTable != nullptr ? fTable->mGetUserPlayer() : nullptr;
  if (fText.mGetParent() == nullptr) mAddChild(&fText);
  tTextStyle style = fText.mGetStyle();
  style.fStyleWord = kTextStyle;
  style.fColours[0] = style.fColours[1] = kTextColour;
  fText.mSetFontFromRecord(style);
  fText.mSetText(fShownText);
  mPlace();
}

void tMJHelpfulBox::mPlace() {
  tMJInfoBox::mPlace();
  if (fTable == nullptr) return;
  fText.mMoveTo(fOriginX + 4, fOriginY + 2);
  // The text has to be fitted before its height is read. The box then adds 2 pixels above and
  // below: a text 16 high gives a box 20 high.
  fText.mFitBoundsToText();
  const int32_t height = std::max(0, fText.mGetBounds().mHeight());
  mSetBounds(fOriginX, fOriginY, fOriginX + kWidth, fOriginY + height + 4);
  fText.mSetBounds(fOriginX + 4, fOriginY + 2, fOriginX + kWidth - 4, fOriginY + height + 2);
}

// Fills the text from fPlayer1, fPlayer2 and fTile, so these must be set before a hint is
// requested; missing ones become empty text. The seconds are fixed at 30 here, and mThink does the
// counting down.
tString tMJHelpfulBox::mCompose(int32_t index) {
  tFormatStr format;
  format.mAddText("player1", mNameOf(fPlayer1));
  format.mAddText("player2", mNameOf(fPlayer2));
  format.mAddText("tile", fTile != nullptr ? fTile->mGetTileName(false) : tString());
  format.mAddText("numSeconds", "30");
  tGame* game = fTable != nullptr ? fTable->mGetGame() : nullptr;
  if ((index == 17 || index == 18) && game != nullptr && game->mGetRuleSet() == kMJJapanese) {
    auto* japanese = dynamic_cast<tJapaneseGame*>(game);
    // With a win kind of 2 or more the other winner's name and a separator go in front, and the
    // player-won text is used even for hint 17. A seat outside fSeatOrder gives an empty name.
    if (japanese != nullptr && japanese->mGetWinKind() >= 2) {
      const int32_t other = japanese->mGetOtherWinner();
      const tPlayer* winner = other >= 0 && other < static_cast<int32_t>(game->fSeatOrder.size())
                                  ? game->fSeatOrder[static_cast<size_t>(other)]
                                  : nullptr;
      return mNameOf(winner) + mText("tMJHelpNameSeperator") + format.mFormat(mText("tMJHelpPlayerWon"));
    }
  }
  return format.mFormat(mText(gMJHintTag(index)));
}

// Changes the visible text but leaves fShownText, fHintIndex and fShownAt alone. The countdown
// depends on that: going through mPutUp would reset its start time whenever the number changed.
void tMJHelpfulBox::mSetShown(const tString& text) {
  tTextStyle style = fText.mGetStyle();
  style.fColours[0] = style.fColours[1] = kTextColour;
  fText.mSetFontFromRecord(style);
  fText.mSetText(text);
  mInvalidateBounds();
  if (fTable != nullptr) fTable->mNoteChanged();
}

void tMJHelpfulBox::mPutUp(const tString& text, int32_t index) {
  mSetShown(text);
  fShownText = text;
  fHintIndex = index;
  fShownAt = fTable != nullptr ? fTable->mStage().mGetFrameTime() : 0;
}

void tMJHelpfulBox::mShowHint(int32_t index) {
  if (index < 0 || index >= kMJHintCount) return;
  // The pause is requested before the comparison with the shown text, so a repeated notice still
  // restarts it.
  if (gPauses(index) && fTable != nullptr && fTable->mManager() != nullptr) {
    fTable->mManager()->fHintPause = 1;  // the game pauses five seconds from the next sequence end
    fTable->mManager()->fHintPauseStart = 0;
  }
  int32_t shown = index;
  // With prompts off the blank text is shown, but mPutUp still gets the real index, so mThink can
  // time the follow-up.
  if (gPromptGated(index) && fTable != nullptr && fTable->mStage().mGetPref("Prompts", 1) == 0) shown = kBlank;
  const tString text = mCompose(shown);
  // An unchanged text keeps the old index and time. Asking again for hint 44 with the same player1
  // does not restart its countdown, because fShownText still holds the 30-second text rather than
  // the current count.
  if (text == fShownText) return;
  mPutUp(text, index);
}

void tMJHelpfulBox::mShowClaimNotice(const int32_t codes[4]) {
  tGame* game = fTable != nullptr ? fTable->mGetGame() : nullptr;
  if (game == nullptr) return;
  tPlayer* user = fTable->mGetUserPlayer();
  const tMJClaimHint notice = gMJPickClaimNotice(codes, user != nullptr ? user->fSeat : -1, game->mGetRuleSet());
  // Turns a role into a player. A seat outside fSeatOrder or a missing discard falls back to the
  // player already held.
  const auto who = [&](eMJNoticePlayer p, tPlayer* keep) -> tPlayer* {
    const auto at = [&](int32_t seat) -> tPlayer* {
      return seat >= 0 && seat < static_cast<int32_t>(game->fSeatOrder.size())
                 ? game->fSeatOrder[static_cast<size_t>(seat)]
                 : keep;
    };
    switch (p) {
      case eMJNoticePlayer::kFirst: return at(notice.fFirstSeat);
      case eMJNoticePlayer::kSecond: return at(notice.fSecondSeat);
      case eMJNoticePlayer::kDiscarder: return game->fCurrentDiscard != nullptr ? game->fCurrentDiscard->fOwner : keep;
      default: return keep;
    }
  };
  tPlayer* player1 = who(notice.fPlayer1, fPlayer1);
  tPlayer* player2 = who(notice.fPlayer2, fPlayer2);
  // The players are stored before mShowHint because mCompose reads them, and they may change even
  // when no hint follows.
  fPlayer1 = player1, fPlayer2 = player2;
  if (notice.fHint >= 0) mShowHint(notice.fHint);
}

// Joins the names of the players concerned and adds a singular or plural ending. Code 81 names
// those with a non-zero fFrishVote, 76 and 79 those whose vote is zero; other codes change
// nothing. If nobody qualifies, an empty text goes up. The direct call to mPutUp bypasses the
// Prompts preference and the same-text test in mShowHint.
void tMJHelpfulBox::mShowCharlestonNotice(int32_t code) {
  const char* one = code == 76   ? "tMJHelp1DeclinesASecondCharleston"
                    : code == 79 ? "tMJHelp1DeclinesOptionalCharleston"
                    : code == 81 ? "tMJHelp1WantsAFrish"
                                 : nullptr;
  const char* more = code == 76   ? "tMJHelp2OrMoreDeclineASecondCharleston"
                     : code == 79 ? "tMJHelp2OrMoreDeclineOptionalCharleston"
                                  : "tMJHelp2OrMoreWantAFrish";
  tGame* game = fTable != nullptr ? fTable->mGetGame() : nullptr;
  if (one == nullptr || game == nullptr) return;
  tString text;
  int32_t named = 0;
  for (tPlayer* player : game->fPlayers) {
    const bool named81 = player->fFrishVote != 0;
    if ((code == 81) != named81) continue;
    if (named++ > 0) text = text + mText("tMJHelpNameSeperator");
    text = text + player->mGetName();
  }
  if (named > 0) text = text + mText(named == 1 ? one : more);
  mPutUp(text, code);
}

// Replaces a hint once it has stood long enough, in microseconds: two seconds for a drawn tile,
// four for a claim. The follow-up is 7 where the user is to act and 11 where another player is.
// Hints without a case here stay until something else replaces them.
void tMJHelpfulBox::mThink() {
  if (fTable == nullptr || fTable->mGetGame() == nullptr) return;
  const double t = fTable->mStage().mGetFrameTime() - fShownAt;
  tGame& game = *fTable->mGetGame();
  const bool userTurn = game.fCurrentPlayer != nullptr && game.fCurrentPlayer == fTable->mGetUserPlayer();
  switch (fHintIndex) {
    case 44: {
      tFormatStr format;
      format.mAddText("player1", mNameOf(fPlayer1));
      format.mAddInt("numSeconds", gMJHintSecondsLeft(t));
      const tString text = format.mFormat(mText("tMJHelpNumSeconds"));
      if (!(text == fText.mGetShownText())) mSetShown(text);
      break;
    }
    case 29:
      if (t > 2000000) mShowHint(11);
      break;
    case 30:
      if (t > 2000000) mShowHint(7);
      break;
    case 31:
    case 32:
    case 36:
    case 37:
      if (t > 4000000) mShowHint(7);
      break;
    case 51:
    case 52:
    case 53:
    case 54:
      if (t > 4000000) mShowHint(11);
      break;
    default:
      if ((fHintIndex == 48 || gPauses(fHintIndex)) && t > 4000000) mShowHint(userTurn ? 7 : 11);
      break;
  }
}

// A left press inside the visible box leads from 7 through 8 and 9 to 10, where it stops. Hint 29
// leads to 27 and 27 to 28, but just while the current player is at relative seat 3. The press
// counts as handled even when no step applies.
bool tMJHelpfulBox::mHandleEvent(tEvtRecord& event) {
  if (event.fType != kEvtLeftDown || !tMouseEvent::mIs(event)) return false;
  const tMouseEvent mouse = tMouseEvent::mFrom(event);
  if (!mIsShown() || !mHitTest(mouse.fX, mouse.fY)) return false;
  tGame* game = fTable != nullptr ? fTable->mGetGame() : nullptr;
  const bool leftPlays =
      game != nullptr && game->fCurrentPlayer != nullptr && game->mGetRelativeSeat(game->fCurrentPlayer) == 3;
  if (fHintIndex >= 7 && fHintIndex <= 9)
    mShowHint(fHintIndex + 1);
  else if (fHintIndex == 27 && leftPlays)
    mShowHint(28);
  else if (fHintIndex == 29 && leftPlays)
    mShowHint(27);
  return true;
}
