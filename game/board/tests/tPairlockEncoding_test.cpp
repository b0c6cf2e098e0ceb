#include <gtest/gtest.h>

#include <vector>

#include "game/board/tBoardRavelstone.h"
#include "tBoardDealFixture.h"

namespace {

class tEncodingTest : public tDealTest {
 protected:
  void SetUp() override {
    tDealTest::SetUp();
    mUseLayout(kDefault);
    gRandomSeed = 21;
    fBoard.mNewGame();
  }
  static std::vector<uint8_t> mEncode(tPairlockBase& board) {
    std::vector<uint8_t> blob(board.mEncodedSize() + board.mUndoPairsSize() + 16, 0xEE);
    blob.resize(board.mEncodeBoard(blob.data(), blob.size()));
    return blob;
  }
  // Takes the newest build pair off as play does and finishes the removal.
  void mRemoveOnePair() {
    ASSERT_TRUE(fBoard.mRemoveNextBuildPair());
    fBoard.mFinishRemovals();
  }
  // Takes the first pair of the move list off, as a player's two clicks do: the build list keeps it.
  void mRemoveAsPlayed() {
    ASSERT_GT(fBoard.mUpdateMoveList(), 0);
    const tPositionPair pair = fBoard.mMoveList().front();
    ASSERT_TRUE(
        fBoard.mRemovePair(0, 0, pair.fFirst->mGetTileObj()->fTileIndex, pair.fSecond->mGetTileObj()->fTileIndex));
    fBoard.mFinishRemovals();
  }
  tPairlockBase fOther;
};

TEST_F(tEncodingTest, AFreshDealHasTheGoldenSizesAndRoundTrips) {
  // The golden sizes are those of the layout without its two info boxes.
  tTileLayout& layout = fBoard.mGetLayout();
  ASSERT_EQ(layout.mNumBoxes(), 2);
  EXPECT_EQ(fBoard.mEncodedSize(), 894u + 8);
  for (int32_t i = 0; i < layout.mNumBoxes(); ++i)
    layout.mSetBoxFlag(layout.mBoxAt(i).x, layout.mBoxAt(i).y, layout.mBoxAt(i).z);
  ASSERT_TRUE(layout.mDeleteMarked());
  ASSERT_EQ(layout.mNumBoxes(), 0);
  fBoard.mNewGame();
  EXPECT_EQ(fBoard.mArrangementSize(), 4u * 144 + 2 * 72 + 4);
  EXPECT_EQ(fBoard.mEncodedSize(), 894u);
  EXPECT_EQ(fBoard.mUndoPairsSize(), 2u);
  fBoard.mGetPlayerValue(0) = -2;
  fBoard.mGetPlayerValue(4) = 0x01020304;
  fBoard.mGetPowerKind() = 0xFFFF;
  mRemoveOnePair();
  mRemoveOnePair();
  const std::vector<uint8_t> blob = mEncode(fBoard);
  ASSERT_EQ(blob.size(), 894u - 4 + 2 + 4);  // two pairs fewer in the build list, two undo records
  EXPECT_EQ(blob[894 - 4], 4) << "the undo block opens with 4";
  EXPECT_EQ(blob[894 - 4 + 1], 2);
  EXPECT_EQ(blob[894 - 4 - 21 + 17], 0x04) << "player values are least significant byte first";

  ASSERT_TRUE(fOther.mDecodeBoard(blob.data(), blob.size()));
  tTileLayout& a = fBoard.mGetLayout();
  tTileLayout& b = fOther.mGetLayout();
  ASSERT_EQ(b.mNumPositions(), 144);
  for (int32_t i = 0; i < 144; ++i) {
    const tTilePos* p = a.mPositionAt(i);
    const tTilePos* q = b.mPositionAt(i);
    ASSERT_TRUE(p->x == q->x && p->y == q->y && p->z == q->z) << i;
    EXPECT_EQ(q->fTileObj->fTileface, p->fTileObj->fTileface) << i;
    EXPECT_EQ(q->fRemoved, p->fRemoved) << i;
    EXPECT_EQ(q->fTileObj->fTileIndex, i);
  }
  EXPECT_EQ(fOther.mGetPowerKind(), 255) << "no power tiles comes back as 255";
  EXPECT_EQ(fOther.mGetPlayerValue(0), -2);
  EXPECT_EQ(fOther.mGetPlayerValue(4), 0x01020304);
  ASSERT_EQ(fOther.mBuildList().size(), fBoard.mBuildList().size());
  for (size_t k = 0; k < fBoard.mBuildList().size(); ++k) {
    EXPECT_EQ(fOther.mBuildList()[k].fFirst->fIndex, fBoard.mBuildList()[k].fSecond->fIndex) << "swapped";
    EXPECT_EQ(fOther.mBuildList()[k].fSecond->fIndex, fBoard.mBuildList()[k].fFirst->fIndex);
  }
  ASSERT_EQ(fOther.mUndoList().size(), 2u);
  EXPECT_EQ(fOther.mUndoList().back().fFirst->fIndex, fBoard.mUndoList().back().fFirst->fIndex) << "newest at the back";
  EXPECT_EQ(fOther.mUndoList().front().fFirst->fIndex, fBoard.mUndoList().front().fFirst->fIndex);
  EXPECT_EQ(fOther.mUndo(), 1) << "a decoded removal can be taken back";
}

// A board a power tile changed goes out as its arrangement: the copy must take it whole. Pairs
// the player removed stay in the build list, so backing up over them once listed each twice (more
// than half the places), and a scramble leaves filler tiles on the empty places.
TEST_F(tEncodingTest, ABoardBackedUpOrScrambledAfterPlayTravelsWhole) {
  struct tCase {
    const char* fWhat;
    void (*fChange)(tPairlockBase&);
  };
  const tCase cases[] = {
      {"backed up", [](tPairlockBase& board) { board.mBackUpThree(); }},
      {"scrambled", [](tPairlockBase& board) { board.mScrambleRemaining(); }},
  };
  for (const tCase& c : cases) {
    fBoard.mNewGame();
    for (int32_t k = 0; k < 3; ++k) mRemoveAsPlayed();
    c.fChange(fBoard);
    const std::vector<uint8_t> blob = mEncode(fBoard);
    ASSERT_TRUE(fOther.mDecodeBoard(blob.data(), blob.size())) << c.fWhat;
    EXPECT_EQ(fOther.mNumTiles(), fBoard.mNumTiles()) << c.fWhat;
    EXPECT_EQ(fOther.mBuildList().size(), fBoard.mBuildList().size()) << c.fWhat;
    for (int32_t i = 0; i < 144; ++i) {
      const tTilePos* p = fBoard.mGetLayout().mPositionAt(i);
      const tTilePos* q = fOther.mGetLayout().mPositionAt(i);
      ASSERT_EQ(q->fRemoved, p->fRemoved) << c.fWhat << ", place " << i;
      ASSERT_EQ(q->fTileObj->fTileface, p->fTileObj->fTileface) << c.fWhat << ", place " << i;
    }
    EXPECT_EQ(fOther.mUpdateMoveList(), fBoard.mUpdateMoveList()) << c.fWhat;
  }
  // A pair taken back again is listed once: the list does not grow with every back-up.
  fBoard.mNewGame();
  mRemoveAsPlayed();
  fBoard.mBackUpThree();
  const size_t listed = fBoard.mBuildList().size();
  mRemoveAsPlayed();
  fBoard.mBackUpThree();
  EXPECT_EQ(fBoard.mBuildList().size(), listed);
  mRemoveAsPlayed();
  fBoard.mScrambleRemaining();
  // The scramble's filler stands only on a removed place.
  std::vector<uint8_t> blob = mEncode(fBoard);
  const std::vector<uint8_t> before = mEncode(fOther);
  const size_t removed = 5 + fBoard.mArrangementSize();
  int32_t filler = -1;
  for (int32_t i = 0; i < 144 && filler < 0; ++i)
    if (fBoard.mGetLayout().mPositionAt(i)->fTileObj->fTileface == tTileObj::kFillerFace) filler = i;
  ASSERT_GE(filler, 0);
  ASSERT_EQ(blob[removed + size_t(filler)], 1);
  blob[removed + size_t(filler)] = 0;
  EXPECT_FALSE(fOther.mDecodeBoard(blob.data(), blob.size()));
  EXPECT_EQ(mEncode(fOther), before);
}

TEST_F(tEncodingTest, TheUndoBlockHoldsOnlyTheRemovalsSinceTheShuffle) {
  mRemoveOnePair();
  fBoard.mShuffle();
  mRemoveOnePair();
  mRemoveOnePair();
  EXPECT_EQ(fBoard.mUndoList().size(), 4u);
  EXPECT_EQ(fBoard.mUndoPairsSize(), 6u);
  // Save format: a run of two (2 + 4), the snapshot (3 + 144 + 2 x 71), a run of one (2 + 2).
  EXPECT_EQ(fBoard.mUndoBlockSize(), 2u + 6 + 3 + 144 + 2 * 71 + 4);
  std::vector<uint8_t> blob = mEncode(fBoard);
  blob[blob.size() - 6] = 99;  // the tag is not checked
  ASSERT_TRUE(fOther.mDecodeBoard(blob.data(), blob.size()));
  EXPECT_EQ(fOther.mUndoList().size(), 2u);
}

TEST_F(tEncodingTest, TruncatedAndDamagedBlobsLeaveTheBoardAsItWas) {
  mRemoveOnePair();
  const std::vector<uint8_t> good = mEncode(fBoard);
  ASSERT_TRUE(fOther.mDecodeBoard(good.data(), good.size()));
  const std::vector<uint8_t> before = mEncode(fOther);

  for (size_t size = 0; size < good.size(); ++size)
    ASSERT_FALSE(fOther.mDecodeBoard(good.data(), size)) << "cut at " << size;

  const size_t n = 144, m = 71;
  const size_t pairs = 5 + 1 + 3 * n + 1, faces = pairs + 2 * m + 1, boxes = faces + n, undo = good.size() - 4;
  struct tDamage {
    const char* fWhat;
    size_t fAt;
    uint8_t fValue;
  };
  const tDamage damages[] = {
      {"145 positions", 5, 145},
      {"more pairs than the blob holds", pairs - 1, 73},
      {"a build pair off the layout", pairs, 144},
      {"the second count differs", faces - 1, 143},
      {"a face above 144", faces + 7, 145},
      {"boxes past the end", boxes, 200},
      {"more than 72 undo pairs", undo + 1, 73},
      {"an undo pair off the layout", undo + 2, 200},
  };
  for (const tDamage& damage : damages) {
    std::vector<uint8_t> bad = good;
    bad[damage.fAt] = damage.fValue;
    EXPECT_FALSE(fOther.mDecodeBoard(bad.data(), bad.size())) << damage.fWhat;
    EXPECT_EQ(mEncode(fOther), before) << damage.fWhat;
  }
  EXPECT_EQ(mEncode(fOther), before);
  EXPECT_FALSE(fOther.mDecodeBoard(nullptr, 900));
}

// Five positions, four of them stacked on one place left of the first: more left neighbours than
// a list holds. The decoder answers false and the board stays as it was.
TEST_F(tEncodingTest, StackedPositionsFailTheDecodeAndKeepTheBoard) {
  const std::vector<uint8_t> good = mEncode(fBoard);
  ASSERT_TRUE(fOther.mDecodeBoard(good.data(), good.size()));
  const std::vector<uint8_t> before = mEncode(fOther);
  std::vector<uint8_t> blob(5, 0);
  const uint8_t arrangement[] = {5, 4, 4, 0, 2, 4, 0, 2, 4, 0, 2, 4, 0, 2, 4, 0, 0, 5, 0, 1, 2, 3, 4, 0};
  blob.insert(blob.end(), std::begin(arrangement), std::end(arrangement));
  blob.insert(blob.end(), 5 + 21, 0);  // removed flags, player block
  blob.push_back(4);
  blob.push_back(0);
  EXPECT_FALSE(fOther.mDecodeBoard(blob.data(), blob.size()));
  EXPECT_EQ(mEncode(fOther), before);
  EXPECT_FALSE(fOther.mReadArrangement(blob.data() + 5, blob.size() - 5));
  EXPECT_EQ(mEncode(fOther), before);
}

TEST_F(tEncodingTest, ABoxTheLayoutRefusesFailsTheDecode) {
  std::vector<uint8_t> blob = mEncode(fBoard);
  // One box record standing on the first position's place.
  const size_t boxes = 5 + 1 + 3 * 144 + 1 + 2 * 72 + 1 + 144;
  ASSERT_EQ(blob[boxes], 2);
  blob[boxes] = 3;
  const uint8_t record[4] = {0, blob[6], blob[7], blob[8]};
  blob.insert(blob.begin() + static_cast<std::ptrdiff_t>(boxes) + 1, record, record + 4);
  EXPECT_FALSE(fOther.mDecodeBoard(blob.data(), blob.size()));
  EXPECT_EQ(fOther.mGetLayout().mNumPositions(), 0);
}

TEST_F(tEncodingTest, PowerFacesPassOnlyWhileRavelstoneRuns) {
  fBoard.mGetLayout().mPositionAt(3)->fTileObj->fTileface = 150;
  const std::vector<uint8_t> blob = mEncode(fBoard);
  EXPECT_FALSE(fOther.mDecodeBoard(blob.data(), blob.size()));
  tBoardRVManager manager;
  fOther.mAttachRavelstone(&manager);
  EXPECT_TRUE(fOther.mDecodeBoard(blob.data(), blob.size()));
  fOther.mAttachRavelstone(nullptr);
  EXPECT_EQ(fOther.mGetLayout().mPositionAt(3)->fTileObj->fTileface, 150);
}

}  // namespace
