// The actions bar: the button-state matrix (rule set x state x flags -> enabled set, labels, the
// automatic pass and riichi discard) and the packet each handler sends.
#include <gtest/gtest.h>

#include <string>

#include "tMJPersonSeat.h"

namespace {

using tBar = tMJActionsBar;

// The enabled buttons as letters in bar order: P D U p k < c > x W.
std::string gEnabled(const tBar& bar) {
  static const char kLetters[] = "PDUpk<c>xW";
  std::string out;
  for (int32_t b = 0; b < tBar::kButtonCount; ++b)
    if (bar.mIsEnabled(b)) out += kLetters[b];
  return out;
}

// A dealt hand with the person to play: the first turn of the hand is reached.
class tDealt {
 public:
  tDealt(int32_t ruleSet, uint32_t seed = 4242) : fSeat(ruleSet, seed) {
    // The person passes whatever is asked until the first turn of play.
    const auto person = [this] {
      tMJActionsBar& bar = fSeat.mBar();
      const int32_t s = fSeat.mGame().fState;
      if (s >= tGame::kCharleston1 && s <= tGame::kFrish && !bar.mIsEnabled(tBar::kPass) && !fSeat.mUser().fPassed) {
        int32_t n = 3;
        for (tMJLogicTile* tile : fSeat.mUser().fHand->fConcealed) tile->fMarked = tile->fKind != kMJJoker && n-- > 0;
        bar.mUpdateButtons(false);
      }
      if (bar.mIsEnabled(tBar::kPass)) bar.mOnPass();
    };
    const bool dealt = fSeat.mPlay(
        [&] {
          return fSeat.mGame().fState == tGame::kPlayerTurn && fSeat.mGame().fRequestedState == tGame::kPlayerTurn;
        },
        person, 6000);
    EXPECT_TRUE(dealt) << fSeat.fTable.fFault << " state " << fSeat.mGame().fState;
    fSeat.mSent();
    fSeat.mUser().fHand->fSortMode = tHand::kSortByKind;
  }
  tPersonSeat fSeat;
};

struct tMatrixRow {
  const char* fName;
  int32_t fRuleSet;
  int32_t fState;
  bool fUserCurrent;
  std::function<void(tPersonSeat&)> fSetup;
  const char* fEnabled;
  int32_t fLabelButton;
  const char* fLabel;
  bool fAutoPass;
};

void gMarkTiles(tPersonSeat& seat, int32_t n) {
  for (tMJLogicTile* tile : seat.mUser().fHand->fConcealed) tile->fMarked = n-- > 0 ? 1 : 0;
}

// A discard of a kind the user holds `count` of, by the player before the user (a chow may be
// possible) or by the player across (never a chow).
void gDiscardFrom(tPersonSeat& seat, int32_t count, bool left) {
  tMJLogicTile* tile = seat.mTileMatching(count);
  ASSERT_NE(tile, nullptr);
  tile->fOwner = left ? seat.mUser().mGetPreviousSeatPlayer() : seat.mUser().mGetOppositePlayer();
  seat.mGame().fCurrentDiscard = tile;
  seat.mGame().fCurrentPlayer = tile->fOwner;
}
void gDiscardFromLeft(tPersonSeat& seat, int32_t count) { gDiscardFrom(seat, count, true); }
void gDiscardAcross(tPersonSeat& seat, int32_t count) { gDiscardFrom(seat, count, false); }

TEST(MJActionsBar, TheButtonStateMatrix) {
  const std::vector<tMatrixRow> rows = {
      {"own turn, a tile chosen", kMJChinese, tGame::kPlayerTurn, true, [](tPersonSeat& s) { gMarkTiles(s, 1); }, "D<>",
       tBar::kDiscard, "tMJDiscard", false},
      {"own turn, nothing chosen", kMJChinese, tGame::kPlayerTurn, true, [](tPersonSeat& s) { gMarkTiles(s, 0); }, "",
       tBar::kPass, "tMJPass", false},
      {"own turn, a winning hand", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         gMarkTiles(s, 0);
         s.mUser().fCanWin = 1;
       },
       "DW", tBar::kWin, "tMJWin", false},
      {"own turn, a special hand alone does not win", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         gMarkTiles(s, 0);
         s.mUser().fCanWinSpecial = 1;
       },
       "", tBar::kWin, "tMJWin", false},
      {"own turn, false wins penalised", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         gMarkTiles(s, 0);
         dynamic_cast<tChineseGame&>(s.mGame()).fRules.MJPenalty = 1;
       },
       "W", tBar::kWin, "tMJWin", false},
      {"someone else's turn", kMJChinese, tGame::kPlayerTurn, false, [](tPersonSeat& s) { gMarkTiles(s, 1); }, "",
       tBar::kWin, "tMJWin", false},
      {"nothing to claim from the left, manual passing", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         s.fTable.fStage.fPrefs["PassingPref"] = 1;
         gDiscardFromLeft(s, 0);
       },
       "P", tBar::kPass, "tMJDraw", false},
      {"a pair and a discard, automatic passing", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) { gDiscardAcross(s, 2); }, "Pp", tBar::kPong, "tMJPong", false},
      {"three held: pung and kong", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) { gDiscardAcross(s, 3); }, "Ppk", tBar::kKong, "tMJKong", false},
      {"nothing to claim, automatic passing", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) { gDiscardFromLeft(s, 0); }, "", tBar::kPass, "tMJDraw", true},
      {"a dead hand passes at once", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         s.fTable.fStage.fPrefs["PassingPref"] = 1;
         gDiscardAcross(s, 2);
         s.mUser().fDeadHand = 1;
       },
       "", tBar::kPass, "tMJPass", true},
      {"English labels", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         s.fTable.fStage.fPrefs["MJButtonLabels"] = tBar::kEnglishLabels;
         gDiscardAcross(s, 2);
         s.mBar().mSetButtonLabels();
       },
       "Pp", tBar::kPong, "tMJTriple", false},
      {"a packet in flight", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         gMarkTiles(s, 1);
         s.mManager().fAwaitingPacket = 1;
       },
       "", tBar::kDiscard, "tMJDiscard", false},
      {"the hold", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         gMarkTiles(s, 1);
         s.mManager().fHoldUntil = s.fTable.fStage.fNow + 1;
       },
       "", tBar::kDiscard, "tMJDiscard", false},
      {"an unsorted hand", kMJChinese, tGame::kPlayerTurn, false,
       [](tPersonSeat& s) { s.mUser().fHand->fSortMode = tHand::kSortAsArranged; }, "x", tBar::kXRay, "tMJSort", false},
      {"take-back window, alone, preference on", kMJChinese, tGame::kClaimWindow, true,
       [](tPersonSeat& s) { s.fTable.fStage.fPrefs["TakeBackPref"] = 1; }, "P", tBar::kPass, "tMJPass", false},
      {"take-back window, preference off", kMJChinese, tGame::kClaimWindow, true, [](tPersonSeat&) {}, "", tBar::kPass,
       "tMJPass", false},
      {"take-back window, Japanese rules", kMJJapanese, tGame::kClaimWindow, true,
       [](tPersonSeat& s) { s.fTable.fStage.fPrefs["TakeBackPref"] = 1; }, "", tBar::kPass, "tMJPass", false},
      {"Japanese own turn", kMJJapanese, tGame::kPlayerTurn, true, [](tPersonSeat& s) { gMarkTiles(s, 1); }, "D<>",
       tBar::kWin, "tMJTsumo", false},
      {"American: three marked in a pass", kMJAmerican, tGame::kCharleston1, false,
       [](tPersonSeat& s) { gMarkTiles(s, 3); }, "P", tBar::kWin, "tMJWin", false},
      {"American: two marked in a pass", kMJAmerican, tGame::kCharleston1, false,
       [](tPersonSeat& s) { gMarkTiles(s, 2); }, "", tBar::kPass, "tMJPass", false},
      {"American: the second Charleston vote", kMJAmerican, tGame::kSecondCharleston1, false,
       [](tPersonSeat& s) { gMarkTiles(s, 0); }, "W", tBar::kWin, "tMJDeclineSecondCharleston", false},
      {"American: the optional pass", kMJAmerican, tGame::kOptionalCharleston, false,
       [](tPersonSeat& s) { gMarkTiles(s, 0); }, "PW", tBar::kWin, "tMJDeclineSecondCharleston", false},
      {"American: the redeal vote", kMJAmerican, tGame::kFrish, false, [](tPersonSeat& s) { gMarkTiles(s, 0); }, "PW",
       tBar::kPass, "tMJFrishAccept", false},
      {"American: the redeal vote's Win", kMJAmerican, tGame::kFrish, false, [](tPersonSeat& s) { gMarkTiles(s, 0); },
       "PW", tBar::kWin, "tMJFrishRedealString", false},
      {"American: a pass already made", kMJAmerican, tGame::kCharleston1, false,
       [](tPersonSeat& s) {
         gMarkTiles(s, 3);
         s.mUser().fPassed = 1;
       },
       "", tBar::kPass, "tMJPass", false},
      {"American: quint label, false wins allowed", kMJAmerican, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         gMarkTiles(s, 0);
         dynamic_cast<tAmericanGame&>(s.mGame()).fRules.MJMajInError = 1;
       },
       "W", tBar::kChow, "tMJQuint", false},
  };
  for (const tMatrixRow& row : rows) {
    SCOPED_TRACE(row.fName);
    tDealt dealt(row.fRuleSet);
    tPersonSeat& seat = dealt.fSeat;
    seat.mPut(row.fState, row.fUserCurrent ? &seat.mUser() : &seat.mOther(1));
    seat.mBar().mUpdateButtons(true);  // from all off: the arrows keep their state on others' turns
    row.fSetup(seat);
    seat.mBar().mUpdateButtons(false);
    EXPECT_EQ(gEnabled(seat.mBar()), row.fEnabled);
    EXPECT_STREQ(seat.mBar().mLabel(row.fLabelButton), row.fLabel);
    EXPECT_FALSE(seat.mBar().mButton(tBar::kUrge).fVisible);  // alone
    const std::vector<tMJPacketCopy> sent = seat.mSent();
    if (row.fAutoPass) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].fType, 21);
      EXPECT_EQ(sent[0].fArgs[1], tGame::kPass);
      EXPECT_EQ(seat.mManager().fUserActed, 1);
      EXPECT_EQ(seat.mManager().fAwaitingPacket, 1);
      // Once answered, the round is not answered twice.
      seat.mBar().mUpdateButtons(false);
      EXPECT_TRUE(seat.mSent().empty());
    } else {
      EXPECT_TRUE(sent.empty()) << sent.size() << " packets, the first of type " << sent[0].fType;
    }
  }
}

TEST(MJActionsBar, InRiichiWithoutWinOrKongTheDrawnTileGoesAtOnce) {
  tDealt dealt(kMJJapanese);
  tPersonSeat& seat = dealt.fSeat;
  seat.mPut(tGame::kPlayerTurn, &seat.mUser());
  tPlayer& user = seat.mUser();
  user.fJapaneseDiscards = user.fRiichiMark + 1;
  tMJLogicTile* drawn = user.fHand->fConcealed.back();
  user.fHand->fLastDrawn = drawn;
  gMarkTiles(seat, 0);
  seat.mBar().mUpdateButtons(false);
  const std::vector<tMJPacketCopy> sent = seat.mSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fType, 20);
  EXPECT_EQ(sent[0].fArgs[1], static_cast<int32_t>(drawn->fSerial));
  EXPECT_EQ(sent[0].fFlag, 0);
  EXPECT_EQ(seat.mGame().fSelectedTile, drawn);
  EXPECT_EQ(seat.mGame().fRequestedState, tGame::kLimbo);
  EXPECT_EQ(seat.mManager().fAwaitingPacket, 1);
}

// Each handler's packet: type, player, and the fields the handler fills.
struct tPacketRow {
  const char* fName;
  int32_t fRuleSet;
  int32_t fState;
  bool fUserCurrent;
  std::function<void(tPersonSeat&)> fSetup;
  int32_t fButton;
  int32_t fType;    // 0: nothing sent
  int32_t fSecond;  // the second word (claim code, vote via the flag below), -2 unchecked
  int32_t fFlag;    // -1 unchecked
  bool fAwaiting;
  int32_t fNotice;  // -1 none opened
};

TEST(MJActionsBar, ThePacketOfEachHandler) {
  const auto winning = [](tPersonSeat& s) { s.mUser().fCanWin = 1; };
  const std::vector<tPacketRow> rows = {
      {"discard the chosen tile", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) { s.mGame().mSelectTile(s.mUser().fHand->fConcealed.front()); }, tBar::kDiscard, 20, -2, 0,
       true, -1},
      {"own kong", kMJChinese, tGame::kPlayerTurn, true, [](tPersonSeat&) {}, tBar::kKong, 25, -2, -1, true, -1},
      {"self-drawn win", kMJChinese, tGame::kPlayerTurn, true, winning, tBar::kWin, 26, -2, -1, true, -1},
      {"false win, Chinese", kMJChinese, tGame::kPlayerTurn, true, [](tPersonSeat&) {}, tBar::kWin, 0, -2, -1, false,
       tMJClaimNotice::kInvalidClaim},
      {"false win, American", kMJAmerican, tGame::kPlayerTurn, true, [](tPersonSeat&) {}, tBar::kWin, 34, -2, -1, false,
       tMJClaimNotice::kMajInError},
      {"win on the discard", kMJChinese, tGame::kCollectClaims, false,
       [&](tPersonSeat& s) {
         gDiscardFromLeft(s, 1);
         s.mUser().fCanWin = 1;
       },
       tBar::kWin, 21, tGame::kWinClaim, -1, true, -1},
      {"false win on the discard, American", kMJAmerican, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         dynamic_cast<tAmericanGame&>(s.mGame()).fRules.MJMajInError = 1;
         gDiscardFromLeft(s, 1);
       },
       tBar::kWin, 34, -2, -1, false, tMJClaimNotice::kMajInError},
      {"pung", kMJChinese, tGame::kCollectClaims, false, [](tPersonSeat& s) { gDiscardAcross(s, 2); }, tBar::kPong, 21,
       tGame::kPung, -1, true, -1},
      {"kong claim", kMJChinese, tGame::kCollectClaims, false, [](tPersonSeat& s) { gDiscardAcross(s, 3); },
       tBar::kKong, 21, tGame::kKongClaim, -1, true, -1},
      {"invalid pung", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         s.fTable.fStage.fPrefs["PassingPref"] = 1;
         gDiscardFromLeft(s, 0);
       },
       tBar::kPong, 0, -2, -1, false, tMJClaimNotice::kInvalidClaim},
      {"invalid chow: the dead-hand notice", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         s.fTable.fStage.fPrefs["PassingPref"] = 1;
         gDiscardFromLeft(s, 0);
       },
       tBar::kChow, 0, -2, -1, false, tMJClaimNotice::kDeadHand},
      {"invalid quint", kMJAmerican, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         s.fTable.fStage.fPrefs["PassingPref"] = 1;
         gDiscardFromLeft(s, 0);
       },
       tBar::kChow, 0, -2, -1, false, tMJClaimNotice::kInvalidClaim},
      {"pass a discard", kMJChinese, tGame::kCollectClaims, false, [](tPersonSeat& s) { gDiscardFromLeft(s, 0); },
       tBar::kPass, 21, tGame::kPass, -1, true, -1},
      {"pass as the discarder sends nothing", kMJChinese, tGame::kCollectClaims, true, [](tPersonSeat&) {}, tBar::kPass,
       0, -2, -1, false, -1},
      {"Charleston pass of three", kMJAmerican, tGame::kCharleston1, false, [](tPersonSeat& s) { gMarkTiles(s, 3); },
       tBar::kPass, 27, -2, -1, true, -1},
      {"redeal vote: accept", kMJAmerican, tGame::kFrish, false, [](tPersonSeat&) {}, tBar::kPass, 28, -2, 0, true, -1},
      {"redeal vote: redeal", kMJAmerican, tGame::kFrish, false, [](tPersonSeat&) {}, tBar::kWin, 28, -2, 1, true, -1},
      {"decline the second Charleston", kMJAmerican, tGame::kSecondCharleston1, false, [](tPersonSeat&) {}, tBar::kWin,
       29, -2, -1, true, -1},
      {"the optional pass of nothing", kMJAmerican, tGame::kMish, false, [](tPersonSeat&) {}, tBar::kWin, 27, -2, -1,
       true, -1},
      {"urge", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) { s.fTable.fStage.fPrefs["PassingPref"] = 1; }, tBar::kUrge, 32, -2, -1, false, -1},
  };
  for (const tPacketRow& row : rows) {
    SCOPED_TRACE(row.fName);
    tDealt dealt(row.fRuleSet);
    tPersonSeat& seat = dealt.fSeat;
    seat.mPut(row.fState, row.fUserCurrent ? &seat.mUser() : &seat.mOther(1));
    row.fSetup(seat);
    seat.mBar().mPress(row.fButton);
    const std::vector<tMJPacketCopy> sent = seat.mExpectSent(row.fType);
    if (!sent.empty() && row.fSecond != -2) {
      EXPECT_EQ(sent[0].fArgs[1], row.fSecond);
    }
    if (!sent.empty() && row.fFlag >= 0) {
      EXPECT_EQ(sent[0].fFlag, row.fFlag);
    }
    EXPECT_EQ(seat.mManager().fAwaitingPacket != 0, row.fAwaiting);
    tMJClaimNotice* notice = seat.mManager().mGetOpenNotice();
    if (row.fNotice < 0) {
      EXPECT_EQ(notice, nullptr);
    } else {
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->mKind(), row.fNotice);
    }
  }
}

TEST(MJActionsBar, TheCharlestonPassCarriesTheMarkedTilesInHandOrder) {
  tDealt dealt(kMJAmerican);
  tPersonSeat& seat = dealt.fSeat;
  seat.mPut(tGame::kCharleston1, &seat.mOther(1));
  gMarkTiles(seat, 0);
  std::vector<tMJLogicTile*>& hand = seat.mUser().fHand->fConcealed;
  for (const size_t i : {1u, 4u, 7u}) hand[i]->fMarked = 1;
  seat.mBar().mOnPass();
  const std::vector<tMJPacketCopy> sent = seat.mSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fTiles[0], static_cast<int32_t>(hand[1]->fSerial));
  EXPECT_EQ(sent[0].fTiles[1], static_cast<int32_t>(hand[4]->fSerial));
  EXPECT_EQ(sent[0].fTiles[2], static_cast<int32_t>(hand[7]->fSerial));
  for (size_t i = 3; i < 14; ++i) EXPECT_EQ(sent[0].fTiles[i], -1);
}

TEST(MJActionsBar, PassInTheTakeBackWindowEndsItAndSortLeavesTheHandSorted) {
  tDealt dealt(kMJChinese);
  tPersonSeat& seat = dealt.fSeat;
  seat.mPut(tGame::kClaimWindow, &seat.mUser());
  seat.mManager().fWaitStart = seat.fTable.fStage.fNow;
  seat.mGame().fEnteredAt = seat.fTable.fStage.fNow;
  seat.mBar().mOnPass();
  EXPECT_LE(seat.mGame().fEnteredAt, seat.fTable.fStage.fNow - tBar::kTakeBackWindow);
  EXPECT_TRUE(seat.mSent().empty());

  seat.mUser().fHand->fSortMode = tHand::kSortAsArranged;
  seat.mBar().mUpdateButtons(false);
  EXPECT_TRUE(seat.mBar().mIsEnabled(tBar::kXRay));
  seat.mBar().mOnSort();
  EXPECT_EQ(seat.mUser().fHand->fSortMode, tHand::kSortByKind);
  EXPECT_FALSE(seat.mBar().mIsEnabled(tBar::kXRay));
  EXPECT_EQ(seat.fTable.fStage.fSounds.back(), 366);
}

}  // namespace
