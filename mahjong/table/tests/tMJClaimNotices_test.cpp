// The claim notices' penalties, keys and self-close; the joker dialog's choice and packet; the
// dialog tile's images and grid.
#include <gtest/gtest.h>

#include "tMJPersonSeat.h"

namespace {

// One expected outcome: the packet type that OK on a notice of this kind sends under this rule
// set.
struct tNoticeRow {
  int32_t fRuleSet;
  int32_t fKind;
  int32_t fType;  // 0: nothing sent
};

TEST(MJClaimNotices, OkSendsTheRuleSetsPenaltyOnceByButtonOrKey) {
  const tNoticeRow rows[] = {
      {kMJChinese, tMJClaimNotice::kInvalidClaim, 34},
      {kMJAmerican, tMJClaimNotice::kInvalidClaim, 0},
      {kMJChinese, tMJClaimNotice::kDeadHand, 37},
      {kMJAmerican, tMJClaimNotice::kMajInError, 37},
  };
  for (const tNoticeRow& row : rows) {
    // Key 0 stands for the button and calls mOk directly; 13 (Enter) and 27 (Escape) must reach
    // the same result through mHandleKey.
    for (const int32_t key : {0, 13, 27}) {
      SCOPED_TRACE(std::to_string(row.fRuleSet) + " kind " + std::to_string(row.fKind) + " key " + std::to_string(key));
      tPersonSeat seat(row.fRuleSet, 99);
      // The result is dropped on purpose: packets left from setting up the seat must not be
      // counted as the notice's own.
      seat.mSent();
      tMJClaimNotice notice(seat.mManager(), row.fKind, tString("why"));
      EXPECT_TRUE(notice.mHandleKey('a'));  // used, and nothing else
      EXPECT_FALSE(notice.mIsClosed());
      if (key == 0) {
        notice.mOk();
      } else {
        EXPECT_TRUE(notice.mHandleKey(key));
      }
      notice.mOk();  // a second OK does nothing more
      EXPECT_TRUE(notice.mIsClosed());
      seat.mExpectSent(row.fType);
    }
  }
}

TEST(MJClaimNotices, TheDeadHandNoticesCloseThemselvesAfterEightSecondsOnlyInANetworkGame) {
  for (const int32_t kind : {tMJClaimNotice::kInvalidClaim, tMJClaimNotice::kDeadHand, tMJClaimNotice::kMajInError}) {
    SCOPED_TRACE(kind);
    tPersonSeat seat(kMJChinese, 99);
    seat.mSent();
    tMJClaimNotice network(seat.mManager(), kind, tString("why"));
    tMJClaimNotice alone(seat.mManager(), kind, tString("why"));
    const double opened = 5000000;
    // The notice learns its opening time from this first look, so the limit is measured from
    // `opened` and not from its construction.
    network.mThink(opened, true);
    alone.mThink(opened, false);
    network.mThink(opened + tMJClaimNotice::kSelfClose, true);  // exactly 8 seconds: still up
    EXPECT_FALSE(network.mIsClosed());
    network.mThink(opened + tMJClaimNotice::kSelfClose + 1, true);
    alone.mThink(opened + 10 * tMJClaimNotice::kSelfClose, false);
    EXPECT_EQ(network.mIsClosed(), kind != tMJClaimNotice::kInvalidClaim);
    EXPECT_FALSE(alone.mIsClosed());
    const std::vector<tMJPacketCopy> sent = seat.mSent();
    // Closing by itself sends the same packet 37 as OK does. Both notices share one seat, so a
    // count of 1 also shows that the one outside a network game sent nothing.
    EXPECT_EQ(sent.size(), kind != tMJClaimNotice::kInvalidClaim ? 1u : 0u);
    if (!sent.empty()) {
      EXPECT_EQ(sent[0].fType, 37);
    }
  }
}

// A chow of 3 and 4 of characters with a joker: 2 and 5 complete it.
class tJokerFixture {
 public:
  tJokerFixture() : fSeat(kMJWestern, 5) {
    fSeat.mSent();
    // The wall holds four tiles of each kind in a row, so index 2 * 4 = 8 is the first tile of
    // kind 2, the 3 of characters; kinds count from 0.
    fThree = fSeat.mGame().fWall->mGetTile(2 * 4);
    fFour = fSeat.mGame().fWall->mGetTile(3 * 4);
    fJoker = &fJokerTile;
    fJokerTile.fSerial = 140;
    fSet.fKind = tTileSet::kChow;
    fSet.fTiles.push_back(fThree);
    fSet.fTiles.push_back(fFour);
    fSet.fTiles.push_back(fJoker);
    fDialog = std::make_unique<tMJJokerDialog>(fSeat.mManager(), tString("which"));
    fDialog->mSetSetAndJoker(&fSet, fJoker);
    fDialog->mSetup(80, 60, 560, 420, true);
  }
  // Members are destroyed in reverse order, so fDialog, declared last, goes first, while the seat,
  // tiles and set it was given still exist.
  tPersonSeat fSeat;
  tMJLogicTile fJokerTile{kMJJoker};
  tMJLogicTile* fThree;
  tMJLogicTile* fFour;
  tMJLogicTile* fJoker;
  tTileSet fSet;
  std::unique_ptr<tMJJokerDialog> fDialog;
};

// The run holds kinds 2 and 3, so the joker can only be kind 1 or kind 4. The other 32 kinds must
// play the refusal and leave the proposal as it was.
TEST(MJJokerDialog, OnlyTheTwoEndsOfTheRunAreAcceptedAndTheLowerIsProposed) {
  tJokerFixture f;
  ASSERT_EQ(f.fThree->fKind, 2);
  EXPECT_EQ(f.fDialog->mChoice(), 1);  // the 2 of characters
  // The set's three tiles plus one candidate for each of the 34 kinds.
  EXPECT_EQ(f.fDialog->mTiles().size(), 3u + 34u);
  for (int32_t kind = 0; kind < 34; ++kind) {
    if (kind == 1 || kind == 4) continue;
    EXPECT_FALSE(f.fDialog->mClickCandidate(kind)) << kind;
    EXPECT_EQ(f.fSeat.fTable.fStage.fSounds.back(), tMJJokerDialog::kSoundRefused);
  }
  EXPECT_EQ(f.fDialog->mChoice(), 1);
  EXPECT_TRUE(f.fDialog->mClickCandidate(4));
  EXPECT_EQ(f.fSeat.fTable.fStage.fSounds.back(), tMJJokerDialog::kSoundAccepted);
  EXPECT_EQ(f.fDialog->mChoice(), 4);
  // Choosing a candidate sends nothing; the packet waits for the confirmation.
  EXPECT_TRUE(f.fSeat.mSent().empty());
  // The raised candidate is the choice.
  for (const tMJDialogTile& tile : f.fDialog->mTiles())
    if (tile.fCandidate) {
      EXPECT_EQ(tile.fHilite, tile.fKind == 4);
    }
  // A second click on it confirms.
  EXPECT_TRUE(f.fDialog->mClickCandidate(4));
  EXPECT_TRUE(f.fDialog->mIsClosed());
  const std::vector<tMJPacketCopy> sent = f.fSeat.mSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fType, 23);
  // The packet names the joker by its serial, then the kind chosen for it.
  EXPECT_EQ(sent[0].fArgs[0], 140);
  EXPECT_EQ(sent[0].fArgs[1], 4);
  EXPECT_EQ(f.fSeat.mManager().fAwaitingPacket, 1);
}

// Escape does not cancel: like Enter it sends the proposed kind 1. Other keys are taken but leave
// the dialog open.
TEST(MJJokerDialog, EnterAndEscapeConfirmTheCurrentChoice) {
  for (const int32_t key : {13, 27}) {
    tJokerFixture f;
    EXPECT_TRUE(f.fDialog->mHandleKey('x'));
    EXPECT_FALSE(f.fDialog->mIsClosed());
    f.fDialog->mHandleKey(key);
    const std::vector<tMJPacketCopy> sent = f.fSeat.mSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fArgs[1], 1);
  }
}

TEST(MJDialogTile, ImagesGridAndContextTags) {
  tHarnessStage stage;
  // The face number is the kind plus one, so kind 4 gives 05; the stage width selects the large or
  // the small art.
  EXPECT_EQ(gMJDialogTileImages(4, stage, 960).fFace, "MJATLN05A");
  EXPECT_EQ(gMJDialogTileImages(45, stage, 640).fFace, "MJATSN43A");  // the blank face
  stage.fPrefs["ChineseStyleMJArt"] = 1;
  stage.fPrefs["JapaneseMJArt"] = 1;
  const tMJDialogTileImages chinese = gMJDialogTileImages(0, stage, 640);
  EXPECT_EQ(chinese.fFace, "MJCTSJ01A");
  EXPECT_EQ(chinese.fEdge, "MJGES02A");
  EXPECT_EQ(chinese.fShadow, "MJGSHS02A");
  EXPECT_EQ(chinese.fHilite, "MJGHS01");
  stage.fPrefs["BlackStyleMJArt"] = 1;  // tested first
  EXPECT_EQ(gMJDialogTileImages(0, stage, 960).fEdge, "MJBEL02A");
  EXPECT_EQ(gMJDialogTileContextTag(0), "tMJG0101");
  EXPECT_EQ(gMJDialogTileContextTag(7), "tMJG0203");
  // East (27) sits in row 4, column 0; the choice is raised 10 pixels.
  tMJDialogTile east;
  east.fKind = 27;
  // No candidate here matches choice 45, so East stays level and only the row height counts: 54
  // pixels large, 36 small.
  gMJPlaceJokerCandidate(east, 45, true);
  EXPECT_EQ(east.fX, 0);
  EXPECT_EQ(east.fY, 4 * 54);
  gMJPlaceJokerCandidate(east, 27, false);
  EXPECT_EQ(east.fY, 4 * 36 - 10);
  EXPECT_TRUE(east.fHilite);
  tMJDialogTile five;
  // Kind 13 is 9 + 4, so it takes column 4 of row 2. fHomeX shifts the whole grid: x is 7 + 4 * 26
  // = 111 and y is 2 * 36 = 72.
  five.fKind = 13;
  five.fHomeX = 7;
  gMJPlaceJokerCandidate(five, 45, false);
  EXPECT_EQ(five.fX, 7 + 4 * 26);
  EXPECT_EQ(five.fY, 2 * 36);
}

}  // namespace
