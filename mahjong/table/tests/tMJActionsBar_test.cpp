// The actions bar: the button-state matrix (rule set x state x flags -> enabled set, labels, the
// automatic pass and riichi discard) and the packet each handler sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mahjong/table/tMJPersonClicks.h"
#include "mahjong/table/tMJTableDisplay.h"
#include "testsupport/tMJLooseTile.h"
#include "tMJPersonSeat.h"

namespace {

using tBar = tMJActionsBar;

// The enabled buttons as letters in bar order: P D U p k < c > x W.
std::string gEnabled(const tBar& bar) {
  // The string is indexed by button number, so it must keep the order of the bar's button
  // constants and have a letter for every index below kButtonCount. Reordering the buttons changes
  // what the expected strings of the matrix mean.
  static const char kLetters[] = "PDUpk<c>xW";
  std::string out;
  for (int32_t b = 0; b < tBar::kButtonCount; ++b)
    if (bar.mIsEnabled(b)) out += kLetters[b];
  return out;
}

// A dealt hand with the person to play: the first turn of the hand is reached.
class tDealt {
 public:
  // `view` (none: nothing shown) is bound by `attach` before the first frame.
  tDealt(int32_t ruleSet, uint32_t seed = 4242, tMJTableView* view = nullptr,
         const std::function<void(tPersonSeat&)>& attach = {})
      : fSeat(ruleSet, seed, view) {
    // The hook runs once the seat exists, since a view such as the table display needs the seat's
    // manager to attach to. The default, an empty function, tests false and is skipped.
    if (attach) attach(fSeat);
    // The person passes whatever is asked until the first turn of play.
    const auto person = [this] {
      tMJActionsBar& bar = fSeat.mBar();
      const int32_t s = fSeat.mGame().fState;
      // In the passing states Pass stays off until three tiles are marked, so the person marks
      // them here and refreshes the bar. Without this the deal would wait for a pass under
      // American rules.
      if (s >= tGame::kCharleston1 && s <= tGame::kFrish && !bar.mIsEnabled(tBar::kPass) && !fSeat.mUser().fPassed) {
        int32_t n = 3;
        // The joker test comes first, so a joker does not use up the count. A hand of joker, a, b,
        // c, d gets the marks 0, 1, 1, 1, 0, and older marks are cleared on the way.
        for (tMJLogicTile* tile : fSeat.mUser().fHand->fConcealed) tile->fMarked = tile->fKind != kMJJoker && n-- > 0;
        bar.mUpdateButtons(false);
      }
      // Tested after the marking, so one call can both mark the tiles and pass them. It also
      // answers the discards that come up before the first turn.
      if (bar.mIsEnabled(tBar::kPass)) bar.mOnPass();
    };
    // Both the state and the requested state must be the player's turn, so the deal does not stop
    // while a change to another state is still pending. The condition does not look at whose turn
    // it is; tests that care set the player with mPut.
    const bool dealt = fSeat.mPlay(
        [&] {
          return fSeat.mGame().fState == tGame::kPlayerTurn && fSeat.mGame().fRequestedState == tGame::kPlayerTurn;
        },
        person, 6000);
    // A constructor cannot use the ASSERT macros, which return from the function. A failed deal is
    // reported here and the test body still runs.
    EXPECT_TRUE(dealt) << fSeat.fTable.fFault << " state " << fSeat.mGame().fState;
    // mSent hands over the packets gathered so far and empties the list. Calling it here drops
    // those of the deal, so a test sees what it caused itself.
    fSeat.mSent();
    // A hand left as arranged lights the sort button, which would add an "x" to the expected
    // strings.
    fSeat.mUser().fHand->fSortMode = tHand::kSortByKind;
  }
  tPersonSeat fSeat;
};

// One case of the matrix: the rules and state to put the table in, a setup that adds the special
// condition, and what the bar must show after its next update.
struct tMatrixRow {
  const char* fName;
  int32_t fRuleSet;
  int32_t fState;
  bool fUserCurrent;
  std::function<void(tPersonSeat&)> fSetup;
  const char* fEnabled;
  // The button whose label is checked need not be enabled: with nothing chosen on the user's own
  // turn no button is on, yet Pass must still read "tMJPass".
  int32_t fLabelButton;
  const char* fLabel;
  // True when the update itself must answer the discard with a pass; otherwise the update must
  // send nothing.
  bool fAutoPass;
};

// Marks the first n tiles in hand order and clears the rest, so n = 0 leaves nothing chosen.
// Unlike the marking during the deal it does not skip jokers.
void gMarkTiles(tPersonSeat& seat, int32_t n) {
  for (tMJLogicTile* tile : seat.mUser().fHand->fConcealed) tile->fMarked = n-- > 0 ? 1 : 0;
}

// A discard of a kind the user holds `count` of, by the player before the user (a chow may be
// possible) or by the player across (never a chow).
void gDiscardFrom(tPersonSeat& seat, int32_t count, bool left) {
  // A failed ASSERT in a helper leaves the helper, not the test that called it, so the test would
  // go on without a discard.
  tMJLogicTile* tile = seat.mTileMatching(count);
  ASSERT_NE(tile, nullptr);
  // The tile's owner, the current discard and the current player have to agree, as if that player
  // had just thrown the tile. The last line replaces the current player that mPut set before the
  // setup.
  tile->fOwner = left ? seat.mUser().mGetPreviousSeatPlayer() : seat.mUser().mGetOppositePlayer();
  seat.mGame().fCurrentDiscard = tile;
  seat.mGame().fCurrentPlayer = tile->fOwner;
}
void gDiscardFromLeft(tPersonSeat& seat, int32_t count) { gDiscardFrom(seat, count, true); }
void gDiscardAcross(tPersonSeat& seat, int32_t count) { gDiscardFrom(seat, count, false); }

// Each row gets its own deal, is put in its state, refreshed once from all off, set up and
// refreshed again. The second refresh is the one that is checked, for buttons, one label and
// packets.
TEST(MJActionsBar, TheButtonStateMatrix) {
  const std::vector<tMatrixRow> rows = {
      {"own turn, a tile chosen", kMJChinese, tGame::kPlayerTurn, true, [](tPersonSeat& s) { gMarkTiles(s, 1); }, "D<>",
       tBar::kDiscard, "tMJDiscard", false},
      {"own turn, nothing chosen", kMJChinese, tGame::kPlayerTurn, true, [](tPersonSeat& s) { gMarkTiles(s, 0); }, "",
       tBar::kPass, "tMJPass", false},
      {"own turn, a winning hand", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         // Nothing is marked, so the "D" expected here comes with the winning hand and not with a
         // chosen tile. The row before this one has the same marks and no win, and expects no
         // button at all.
         gMarkTiles(s, 0);
         s.mUser().fCanWin = 1;
       },
       "DW", tBar::kWin, "tMJWin", false},
      {"own turn, a special hand alone does not win", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         // Differs from the winning row in the flag alone: fCanWinSpecial without fCanWin must
         // light neither Win nor Discard.
         gMarkTiles(s, 0);
         s.mUser().fCanWinSpecial = 1;
       },
       "", tBar::kWin, "tMJWin", false},
      {"own turn, false wins penalised", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         // With the penalty rule on, Win is offered although no winning flag is set, and Discard
         // stays off, unlike with a real win. The reference cast throws if the row's rule set is
         // not the Chinese one.
         gMarkTiles(s, 0);
         dynamic_cast<tChineseGame&>(s.mGame()).fRules.MJPenalty = 1;
       },
       "W", tBar::kWin, "tMJWin", false},
      {"someone else's turn", kMJChinese, tGame::kPlayerTurn, false, [](tPersonSeat& s) { gMarkTiles(s, 1); }, "",
       tBar::kWin, "tMJWin", false},
      {"nothing to claim from the left, manual passing", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         // This value means the user passes by hand, so Pass lights up and waits. With the
         // preference left alone, the same discard is passed by the update itself, as a later row
         // expects.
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
         // Manual passing and a held pair would normally give "Pp". The dead hand overrides both:
         // no button lights and the pass goes out at once.
         s.fTable.fStage.fPrefs["PassingPref"] = 1;
         gDiscardAcross(s, 2);
         s.mUser().fDeadHand = 1;
       },
       "", tBar::kPass, "tMJPass", true},
      {"English labels", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         // Changes the wording only: Pong reads "tMJTriple" instead of "tMJPong", while the
         // enabled set stays "Pp" as with the default labels.
         s.fTable.fStage.fPrefs["MJButtonLabels"] = tBar::kEnglishLabels;
         gDiscardAcross(s, 2);
         s.mBar().mSetButtonLabels();
       },
       "Pp", tBar::kPong, "tMJTriple", false},
      {"a packet in flight", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         // One chosen tile would give "D<>" as in the first row. The awaited packet turns
         // everything off, but the Discard label stays.
         gMarkTiles(s, 1);
         s.mManager().fAwaitingPacket = 1;
       },
       "", tBar::kDiscard, "tMJDiscard", false},
      {"the hold", kMJChinese, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         // The same chosen tile again, now with the hold ending just after the stage's current
         // time. As long as that moment lies ahead no button may be on.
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
         // Three marks enable Pass in an earlier row; having passed already must turn it off
         // again, so the same three tiles cannot be sent twice.
         gMarkTiles(s, 3);
         s.mUser().fPassed = 1;
       },
       "", tBar::kPass, "tMJPass", false},
      {"American: quint label, false wins allowed", kMJAmerican, tGame::kPlayerTurn, true,
       [](tPersonSeat& s) {
         // The rule lights Win without a winning hand. The label checked belongs to the Chow
         // button, which reads as quint under American rules even while it is off.
         gMarkTiles(s, 0);
         dynamic_cast<tAmericanGame&>(s.mGame()).fRules.MJMajInError = 1;
       },
       "W", tBar::kChow, "tMJQuint", false},
  };
  for (const tMatrixRow& row : rows) {
    SCOPED_TRACE(row.fName);
    // A new table with the same seed for each row, so preferences, flags and marks set by one row
    // cannot reach the next.
    tDealt dealt(row.fRuleSet);
    tPersonSeat& seat = dealt.fSeat;
    seat.mPut(row.fState, row.fUserCurrent ? &seat.mUser() : &seat.mOther(1));
    seat.mBar().mUpdateButtons(true);  // from all off: the arrows keep their state on others' turns
    row.fSetup(seat);
    // The checked update. In the automatic cases it also sends the pass, so the packets are read
    // after it.
    seat.mBar().mUpdateButtons(false);
    EXPECT_EQ(gEnabled(seat.mBar()), row.fEnabled);
    EXPECT_STREQ(seat.mBar().mLabel(row.fLabelButton), row.fLabel);
    EXPECT_FALSE(seat.mBar().mButton(tBar::kUrge).fVisible);  // alone
    // Kept in a variable because a second call to mSent would return an empty list.
    const std::vector<tMJPacketCopy> sent = seat.mSent();
    if (row.fAutoPass) {
      // The lines below index the first packet, so the count must stop the test when it is wrong.
      // The return leaves the whole test, and later rows are then not run.
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].fType, 21);
      EXPECT_EQ(sent[0].fArgs[1], tGame::kPass);
      // The two flags record the answer: the user has acted, and the packet is awaited. They are
      // what keeps the next update from passing again.
      EXPECT_EQ(seat.mManager().fUserActed, 1);
      EXPECT_EQ(seat.mManager().fAwaitingPacket, 1);
      // Once answered, the round is not answered twice.
      seat.mBar().mUpdateButtons(false);
      EXPECT_TRUE(seat.mSent().empty());
    } else {
      // The message is built only when the check fails, which means the list is not empty, so
      // reading its first packet here is valid.
      EXPECT_TRUE(sent.empty()) << sent.size() << " packets, the first of type " << sent[0].fType;
    }
  }
}

// On the user's turn in riichi, with no win or kong to choose, the bar's update throws the drawn
// tile without a click. The packet is the same type 20 that the Discard button sends.
TEST(MJActionsBar, InRiichiWithoutWinOrKongTheDrawnTileGoesAtOnce) {
  tDealt dealt(kMJJapanese);
  tPersonSeat& seat = dealt.fSeat;
  seat.mPut(tGame::kPlayerTurn, &seat.mUser());
  tPlayer& user = seat.mUser();
  // A discard count one above the riichi mark puts the user past the declaration, which is the
  // condition the automatic discard needs.
  user.fJapaneseDiscards = user.fRiichiMark + 1;
  tMJLogicTile* drawn = user.fHand->fConcealed.back();
  // The tile to throw is taken from fLastDrawn, so it is set by hand; nobody has really drawn
  // since mPut changed the state.
  user.fHand->fLastDrawn = drawn;
  // No tile is marked, which shows that the discard does not depend on a choice of the user.
  gMarkTiles(seat, 0);
  seat.mBar().mUpdateButtons(false);
  const std::vector<tMJPacketCopy> sent = seat.mSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fType, 20);
  EXPECT_EQ(sent[0].fArgs[1], static_cast<int32_t>(drawn->fSerial));
  EXPECT_EQ(sent[0].fFlag, 0);
  // The automatic discard leaves the same traces as a chosen one: the tile is selected, the game
  // is asked to go to limbo, and the packet is awaited so no second discard follows.
  EXPECT_EQ(seat.mGame().fSelectedTile, drawn);
  EXPECT_EQ(seat.mGame().fRequestedState, tGame::kLimbo);
  EXPECT_EQ(seat.mManager().fAwaitingPacket, 1);
}

// Each handler's packet: type, player, and the fields the handler fills.
struct tPacketRow {
  // One press of one button: the state and setup before it, then the packet, the waiting flag and
  // the notice expected after it.
  const char* fName;
  int32_t fRuleSet;
  int32_t fState;
  bool fUserCurrent;
  std::function<void(tPersonSeat&)> fSetup;
  // Pressed through mPress without first asking whether it is enabled. That lets rows reach the
  // handler's own refusals, such as a false win under Chinese rules.
  int32_t fButton;
  int32_t fType;    // 0: nothing sent
  int32_t fSecond;  // the second word (claim code, vote via the flag below), -2 unchecked
  int32_t fFlag;    // -1 unchecked
  // Whether the manager waits afterwards. Type 34 (a false win) and type 32 (an urge) are sent
  // without waiting, while discards, claims, passes and votes do wait.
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
         // While claims are collected a win travels as an ordinary claim, type 21 with the win
         // code; on the user's own turn the same button sends type 26.
         gDiscardFromLeft(s, 1);
         s.mUser().fCanWin = 1;
       },
       tBar::kWin, 21, tGame::kWinClaim, -1, true, -1},
      {"false win on the discard, American", kMJAmerican, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         // The win flag is not set, so the press is a false win: it sends type 34, opens the
         // notice and leaves the bar not waiting.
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
         // With automatic passing an update of the bar would answer this discard by itself with
         // type 21, and the row expects that nothing is sent.
         s.fTable.fStage.fPrefs["PassingPref"] = 1;
         gDiscardFromLeft(s, 0);
       },
       tBar::kPong, 0, -2, -1, false, tMJClaimNotice::kInvalidClaim},
      {"invalid chow: the dead-hand notice", kMJChinese, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         // The same position as in the pung row, but a wrong chow opens the dead-hand notice
         // instead of the invalid-claim one.
         s.fTable.fStage.fPrefs["PassingPref"] = 1;
         gDiscardFromLeft(s, 0);
       },
       tBar::kChow, 0, -2, -1, false, tMJClaimNotice::kDeadHand},
      {"invalid quint", kMJAmerican, tGame::kCollectClaims, false,
       [](tPersonSeat& s) {
         // The Chow button under American rules. A wrong quint is treated like a wrong pung, not
         // like a wrong chow.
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
    // The setup comes after mPut because the discard helpers replace the current player that mPut
    // has just set.
    row.fSetup(seat);
    seat.mBar().mPress(row.fButton);
    const std::vector<tMJPacketCopy> sent = seat.mExpectSent(row.fType);
    // The list is empty for rows of type 0 and when the expected packet did not come, so it is
    // tested before the first packet is read.
    if (!sent.empty() && row.fSecond != -2) {
      EXPECT_EQ(sent[0].fArgs[1], row.fSecond);
    }
    // The flag carries the redeal vote, 0 to accept the hand and 1 to redeal; for a chosen discard
    // it must be 0.
    if (!sent.empty() && row.fFlag >= 0) {
      EXPECT_EQ(sent[0].fFlag, row.fFlag);
    }
    EXPECT_EQ(seat.mManager().fAwaitingPacket != 0, row.fAwaiting);
    tMJClaimNotice* notice = seat.mManager().mGetOpenNotice();
    if (row.fNotice < 0) {
      EXPECT_EQ(notice, nullptr);
    } else {
      // Stops the test before a missing notice is dereferenced on the next line.
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->mKind(), row.fNotice);
    }
  }
}

TEST(MJActionsBar, TheCharlestonPassCarriesTheMarkedTilesInHandOrder) {
  tDealt dealt(kMJAmerican);
  tPersonSeat& seat = dealt.fSeat;
  seat.mPut(tGame::kCharleston1, &seat.mOther(1));
  // Clears marks that the deal may have left, so that exactly the three tiles chosen below are
  // passed.
  gMarkTiles(seat, 0);
  std::vector<tMJLogicTile*>& hand = seat.mUser().fHand->fConcealed;
  // Places with gaps between them, so a pass that simply took the first three tiles, or sent them
  // in another order, would fail.
  for (const size_t i : {1u, 4u, 7u}) hand[i]->fMarked = 1;
  seat.mBar().mOnPass();
  const std::vector<tMJPacketCopy> sent = seat.mSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fTiles[0], static_cast<int32_t>(hand[1]->fSerial));
  EXPECT_EQ(sent[0].fTiles[1], static_cast<int32_t>(hand[4]->fSerial));
  EXPECT_EQ(sent[0].fTiles[2], static_cast<int32_t>(hand[7]->fSerial));
  // The remaining slots must hold -1 and not 0, because tile serials start at 0 and a zero would
  // name a real tile.
  for (size_t i = 3; i < 14; ++i) EXPECT_EQ(sent[0].fTiles[i], -1);
}

TEST(MJActionsBar, PassInTheTakeBackWindowEndsItAndSortLeavesTheHandSorted) {
  tDealt dealt(kMJChinese);
  tPersonSeat& seat = dealt.fSeat;
  seat.mPut(tGame::kClaimWindow, &seat.mUser());
  // Both clocks start now, so the window has just opened and cannot have run out on its own before
  // the pass.
  seat.mManager().fWaitStart = seat.fTable.fStage.fNow;
  seat.mGame().fEnteredAt = seat.fTable.fStage.fNow;
  seat.mBar().mOnPass();
  // Pass ends the window by moving the state's entry time back by at least the window's length, so
  // it counts as expired. No packet is needed for that, as the next line checks.
  EXPECT_LE(seat.mGame().fEnteredAt, seat.fTable.fStage.fNow - tBar::kTakeBackWindow);
  EXPECT_TRUE(seat.mSent().empty());

  seat.mUser().fHand->fSortMode = tHand::kSortAsArranged;
  // The sort mode was changed behind the bar's back, so it needs a refresh before the sort button
  // can light. The sort handler itself must turn the button off again, without another update.
  seat.mBar().mUpdateButtons(false);
  EXPECT_TRUE(seat.mBar().mIsEnabled(tBar::kXRay));
  seat.mBar().mOnSort();
  EXPECT_EQ(seat.mUser().fHand->fSortMode, tHand::kSortByKind);
  EXPECT_FALSE(seat.mBar().mIsEnabled(tBar::kXRay));
  EXPECT_EQ(seat.fTable.fStage.fSounds.back(), 366);
}

// The hints the table shows, by tag.
class tHintLog : public tMJTableView {
 public:
  // The tag is copied into a string, so the log does not depend on how long the caller keeps the
  // pointer. The player is ignored.
  void mShowHint(const char* tag, tPlayer*) override { fHints.emplace_back(tag); }
  std::vector<std::string> fHints;
};

// A release on the tile, as the display reports it.
void gClickTile(tPersonSeat& seat, tMJLogicTile* tile) {
  // A bare sprite with no table, made just to carry the rules tile into the release function. The
  // false passed below says the tile was not dragged, so the release counts as a click.
  tMJTile sprite;
  sprite.fLogicTile = tile;
  gMJPersonTileRelease(seat.mManager(), sprite, false);
}

// A live tile that would complete a chow only, or a pung only, in the user's hand; thrown by the
// player on the user's left or across.
void gDiscardCompleting(tPersonSeat& seat, bool chow, bool left) {
  tGame& game = seat.mGame();
  tPlayer& user = seat.mUser();
  if (!chow) seat.mTileMatching(2);
  tMJLogicTile* found = nullptr;
  for (int32_t serial = 0; serial < game.fWall->mGetTileCount() && found == nullptr; ++serial) {
    tMJLogicTile* tile = game.fWall->mGetTile(static_cast<uint32_t>(serial));
    // Tiles already dealt or thrown are skipped, so the discard found is not also in somebody's
    // hand.
    if (tile->fState != tMJLogicTile::kInLiveWall || tile->fOwner != nullptr) continue;
    // mDiscardCompletes judges the game's current discard, so each candidate has to be put there
    // before it is asked about.
    game.fCurrentDiscard = tile;
    // Wanting a chow requires chow yes, pung no, kong no; wanting a pung requires chow no, pung
    // yes, kong no. A kind the user holds three of completes a kong as well and is rejected, so
    // one meld remains.
    if (game.mDiscardCompletes(&user, tGame::kChow) == chow && game.mDiscardCompletes(&user, tGame::kPung) == !chow &&
        !game.mDiscardCompletes(&user, tGame::kKongClaim))
      found = tile;
  }
  ASSERT_NE(found, nullptr);
  // The thrower is set after the search. That is how the "from across" row gets a tile whose kind
  // fits a chow but which comes from a seat that may not be chowed from.
  found->fOwner = left ? user.mGetPreviousSeatPlayer() : user.mGetOppositePlayer();
  game.fCurrentDiscard = found;
  game.fCurrentPlayer = found->fOwner;
}

// The claims the user sent (the bar's automatic pass aside): their codes.
std::vector<int32_t> gClaimsSent(tPersonSeat& seat) {
  // Keeps the claims of player 0, the user, and drops other players' packets and passes. Like
  // mSent it empties the list, so a second call after the same click finds nothing.
  std::vector<int32_t> codes;
  for (const tMJPacketCopy& packet : seat.mSent())
    if (packet.fType == 21 && packet.mPlayer() == 0 && packet.fArgs[1] != tGame::kPass)
      codes.push_back(packet.fArgs[1]);
  return codes;
}

// A click on another player's discard claims the one meld it completes through the bar's
// handler; where it completes none, several, or the hand may win, a hint says what to do.
TEST(MJPersonClicks, AClickOnTheDiscardClaimsTheOneMeldItCompletes) {
  struct tRow {
    const char* fName;
    int32_t fRuleSet;
    std::function<void(tPersonSeat&)> fSetup;
    int32_t fCode, fSound;  // the claim sent (-1 none), the first sound (-1 none)
    const char* fHint;      // the first hint
  };
  // Builds a row's setup. The two choices are captured by value because the returned function runs
  // long after this call has ended.
  const auto completing = [](bool chow, bool left) {
    return [chow, left](tPersonSeat& s) { gDiscardCompleting(s, chow, left); };
  };
  const std::vector<tRow> rows = {
      {"one pung", kMJChinese, completing(false, false), tGame::kPung, 0, nullptr},
      {"one pung, American", kMJAmerican, completing(false, false), tGame::kPung, 0, nullptr},
      {"a chow from the left", kMJChinese, completing(true, true), tGame::kChow, 0, nullptr},
      {"a chow from across", kMJChinese, completing(true, false), -1, 1, "tMJHelpExplainChow"},
      {"a pung or a kong", kMJChinese, [](tPersonSeat& s) { gDiscardAcross(s, 3); }, -1, 0, "tMJHelpSelectSet"},
      {"a winning tile", kMJChinese,
       [](tPersonSeat& s) {
         // The pair alone would make the click claim a pung. With a win possible as well the click
         // must not decide, so it sends nothing and gives the win hint.
         gDiscardAcross(s, 2);
         s.mUser().fCanWin = 1;
       },
       -1, 0, "tMJHelpWin"},
      {"nothing to claim", kMJChinese, [](tPersonSeat& s) { gDiscardAcross(s, 0); }, -1, 1, "tMJHelpExplainClaim"},
      {"nothing to claim, American", kMJAmerican, [](tPersonSeat& s) { gDiscardAcross(s, 0); }, -1, 1,
       "tMJHelpExplainClaimAmerican"},
      {"already answered", kMJChinese,
       [](tPersonSeat& s) {
         // The pair would again allow a pung, but the round is already answered: no claim, no
         // sound and no hint may follow.
         gDiscardAcross(s, 2);
         s.mManager().fUserActed = 1;
       },
       -1, -1, nullptr},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fName);
    // Declared before the deal, which keeps a pointer to it. Locals are destroyed in reverse
    // order, so the log outlives the table that writes to it.
    tHintLog hints;
    tDealt dealt(row.fRuleSet, 4242, &hints);
    tPersonSeat& seat = dealt.fSeat;
    seat.mPut(tGame::kCollectClaims, &seat.mOther(1));
    row.fSetup(seat);
    // The deal and the setup may have logged hints and sounds already; the checks below look at
    // the first entry, which must come from the click.
    hints.fHints.clear();
    seat.fTable.fStage.fSounds.clear();
    gClickTile(seat, seat.mGame().fCurrentDiscard);
    // Compares the whole list, so a claim sent twice fails just like a wrong one.
    EXPECT_EQ(gClaimsSent(seat), row.fCode < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{row.fCode});
    const std::vector<int32_t>& sounds = seat.fTable.fStage.fSounds;
    if (row.fSound < 0) {
      EXPECT_TRUE(sounds.empty());
    } else {
      ASSERT_FALSE(sounds.empty());
      // Sound 0 goes with a click that is accepted or leads to a choice, 1 with one on a tile that
      // cannot be claimed. Later sounds are not checked.
      EXPECT_EQ(sounds.front(), row.fSound);
    }
    if (row.fHint == nullptr) {
      EXPECT_TRUE(hints.fHints.empty()) << hints.fHints.front();
    } else {
      ASSERT_FALSE(hints.fHints.empty());
      EXPECT_EQ(hints.fHints.front(), row.fHint);
    }
  }
}

// A click on one's own discard takes it back only with "TakeBackPref" on and under rules that keep
// a take-back window (all but the Japanese); refused, the game is untouched.
TEST(MJPersonClicks, AClickOnOnesOwnDiscardTakesItBackWhereTheRulesAllow) {
  struct tRow {
    int32_t fRuleSet, fPref;
    bool fTaken;
  } rows[] = {{kMJChinese, 1, true}, {kMJChinese, 0, false}, {kMJAmerican, 1, true}, {kMJJapanese, 1, false}};
  for (const tRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "rules " << row.fRuleSet << " pref " << row.fPref);
    tDealt dealt(row.fRuleSet);
    tPersonSeat& seat = dealt.fSeat;
    tGame& game = seat.mGame();
    seat.mPut(tGame::kClaimWindow, &seat.mUser());
    // A real discard is made through the hand, so the tile has left the concealed tiles and a
    // take-back has something to restore.
    tMJLogicTile* mine = gMJLooseTile(*seat.mUser().fHand);
    seat.mUser().fHand->mDiscardTile(mine);
    ASSERT_EQ(game.fCurrentDiscard, mine);
    seat.fTable.fStage.fPrefs["TakeBackPref"] = row.fPref;
    // Starts the take-back window now, so a refusal comes from the preference or the rules and not
    // from lost time.
    game.fEnteredAt = seat.fTable.fStage.fNow;
    seat.fTable.fStage.fSounds.clear();
    gClickTile(seat, mine);
    EXPECT_EQ(seat.fTable.fStage.fSounds.front(), row.fTaken ? 0 : 1);
    // Taken back, the table has no discard, the tile is concealed again and the game is asked for
    // the state just after a draw. Refused, none of the three may change.
    EXPECT_EQ(game.fCurrentDiscard, row.fTaken ? nullptr : mine);
    EXPECT_EQ(seat.mUser().fHand->mContainsConcealed(mine), row.fTaken);
    EXPECT_EQ(game.fRequestedState == tGame::kPlayerJustDrew, row.fTaken);
    EXPECT_TRUE(seat.mSent().empty());
  }
}

// While a tile is held down or dragged no button of the bar can be pressed, whatever updates the
// bar meanwhile; after the drop the buttons follow the game again.
TEST(MJPersonClicks, TheBarIsOffWhileATileIsInTheMouse) {
  // Declared before the deal for the same reason as the hint log: the table uses the display until
  // it is destroyed. It can be attached only once the seat has a manager, hence the function
  // passed in.
  tMJTableDisplay display;
  tDealt dealt(kMJChinese, 4242, &display, [&display](tPersonSeat& s) {
    display.mAttach(s.mManager(), 960);
    display.mBuildTable();
    display.mSetTilePressHook([&s](tMJTile& tile, bool dragged) { gMJPersonTileRelease(s.mManager(), tile, dragged); });
  });
  tPersonSeat& seat = dealt.fSeat;
  tGame& game = seat.mGame();
  tMJActionsBar& bar = seat.mBar();
  const std::vector<tMJLogicTile*>& hand = seat.mUser().fHand->fConcealed;
  // A chosen tile makes Discard available, so there is a button that the press must turn off. The
  // ASSERT below confirms it; otherwise an empty bar would prove nothing.
  game.mSelectTile(hand.front());
  seat.mManager().mDisplayHand(&seat.mUser());
  bar.mUpdateButtons(false);
  ASSERT_NE(gEnabled(bar).find('D'), std::string::npos) << gEnabled(bar);
  auto* sprite = dynamic_cast<tMJTile*>(hand.back()->fSprite);
  ASSERT_NE(sprite, nullptr);
  // Without the cast a sprite has no picture: it is given a place of its own.
  sprite->mSetBounds(700, 600, 739, 654);
  // The sprite must be marked as shown as well as placed, since the press has to find it under the
  // mouse.
  sprite->mSetFlag(kObjShown, true);
  const tRect at = sprite->mGetBounds();
  // The middle of the sprite: for the bounds given above, (700 + 739) / 2 = 719 and (600 + 654) /
  // 2 = 627, rounded down.
  const int32_t x = (at.fLeft + at.fRight) / 2, y = (at.fTop + at.fBottom) / 2;
  const auto mouse = [&](int32_t type, int32_t mx, int32_t my) {
    tEvtRecord event = tMouseEvent{type, mx, my, 0}.mRecord();
    return display.mHandleEvent(event);
  };
  ASSERT_TRUE(mouse(kEvtLeftDown, x, y));
  EXPECT_TRUE(display.mIsTilePressed());
  EXPECT_EQ(gEnabled(bar), "");
  // Three pixels to the right is still well inside the sprite, so the release further down can
  // count as a click.
  EXPECT_TRUE(mouse(kEvtMouseMove, x + 3, y));
  // Two ways the bar gets updated while the tile is held: directly, and by the table's frame.
  // Neither may turn a button back on.
  bar.mUpdateButtons(false);
  ASSERT_TRUE(seat.fTable.mFrame());  // the table's own update of the frame
  EXPECT_EQ(gEnabled(bar), "");
  // Let go within its place: a click that chooses the tile, and the bar is back.
  EXPECT_TRUE(mouse(kEvtLeftUp, x + 3, y));
  EXPECT_FALSE(display.mIsTilePressed());
  // The selection has moved from the first tile to the last one, so the release really reached the
  // hook and the "D" below belongs to the new choice.
  EXPECT_EQ(game.fSelectedTile, hand.back());
  EXPECT_NE(gEnabled(bar).find('D'), std::string::npos) << gEnabled(bar);
}

}  // namespace
