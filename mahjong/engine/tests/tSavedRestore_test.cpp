// The restore roads of a saved game: the wall, a player and the score list constructed from their
// serial forms. A good form restores byte for byte; a damaged one throws the data error, and the
// game the record would belong to keeps what it had.
#include <functional>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tests/tMJScoreFixture.h"

namespace {

class tSavedRestoreTest : public tMJScoreTest {
 protected:
  // Three settled hands and a fourth under way: every record has something to carry.
  void mPlayUnderway() {
    mPlayThreeHands();
    mPlayer(3).fFalseDeclared = 0;
    fGame->fWall->mReset();
    gRandomSeed = 5;
    mWall().mShuffle();
    mWall().mDrawReplacement();
    gDeal(*fGame, mPlayer(3), "1k 9d E");
    mWall().fOrderReceived = 1;
    tPlayer& player = mPlayer(3);
    player.fScore = -4200;
    player.fDrawCount = 12;
    player.fChosenSet = 2;
    player.fName = tString::mFromUTF8("Sachiko");
    player.fSpecialHands = {3, 1};
  }
  static std::vector<uint8_t> mScoreBytes(const tScore& newest) {
    std::vector<uint8_t> bytes;
    newest.mWriteToBuffer(bytes);
    return bytes;
  }
  // The three records' forms as the game writes them, and what the game holds of each.
  struct tForms {
    std::vector<uint8_t> fWall, fPlayer, fScores;
  };
  tForms mForms() const {
    return {gRecordBytes(*fGame->fWall), gRecordBytes(*fGame->fPlayers[3]), mScoreBytes(*fGame->fScoreList)};
  }
  // Each restore road on its bytes; the restored record's form.
  std::vector<uint8_t> mRestoreWall(const std::vector<uint8_t>& bytes) {
    tVarReader in(bytes.data(), bytes.size());
    const tWall wall(fGame.get(), in);
    EXPECT_EQ(in.mRemaining(), 0u);
    return gRecordBytes(wall);
  }
  std::vector<uint8_t> mRestorePlayer(const std::vector<uint8_t>& bytes) {
    tVarReader in(bytes.data(), bytes.size());
    const tPlayer player(fGame.get(), in);
    EXPECT_EQ(in.mRemaining(), 0u);
    EXPECT_EQ(player.fHand->fOwner, &player);
    EXPECT_TRUE(player.fHand->fConcealed.empty());  // the hand is restored on its own
    return gRecordBytes(player);
  }
  std::vector<uint8_t> mRestoreScores(const std::vector<uint8_t>& bytes) {
    tVarReader in(bytes.data(), bytes.size());
    auto* newest = new tScore(*fGame, in);
    EXPECT_EQ(in.mRemaining(), 0u);
    std::vector<uint8_t> out = mScoreBytes(*newest);
    EXPECT_EQ(newest->fOlder->fNewer, newest);
    tScore::mDeleteChain(newest);
    return out;
  }
};

TEST_F(tSavedRestoreTest, EachRecordRestoresByteForByte) {
  mPlayUnderway();
  const tForms forms = mForms();
  EXPECT_EQ(mRestoreWall(forms.fWall), forms.fWall);
  EXPECT_EQ(mRestorePlayer(forms.fPlayer), forms.fPlayer);
  EXPECT_EQ(mRestoreScores(forms.fScores), forms.fScores);
}

TEST_F(tSavedRestoreTest, ADamagedRecordThrowsAndTheGameKeepsWhatItHad) {
  mPlayUnderway();
  const tForms forms = mForms();
  const tScore* list = fGame->fScoreList;
  const auto cut = [](const std::vector<uint8_t>& bytes, size_t keep) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
  };
  const auto spoilt = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  const struct {
    const char* fWhat;
    std::function<void()> fRestore;
  } cases[] = {
      {"an empty wall form", [&] { mRestoreWall({}); }},
      {"a wall cut in its tiles", [&] { mRestoreWall(cut(forms.fWall, forms.fWall.size() / 2)); }},
      {"a wall without its kind counts", [&] { mRestoreWall(cut(forms.fWall, forms.fWall.size() - 3)); }},
      {"a player cut short", [&] { mRestorePlayer(cut(forms.fPlayer, forms.fPlayer.size() - 1)); }},
      {"a player at seat 5",
       [&] {
         tPlayer& player = mPlayer(3);
         const int32_t seat = player.fSeat;
         player.fSeat = 5;
         const std::vector<uint8_t> bytes = gRecordBytes(player);
         player.fSeat = seat;
         mRestorePlayer(bytes);
       }},
      {"a score list cut in its older records", [&] { mRestoreScores(cut(forms.fScores, forms.fScores.size() - 4)); }},
      {"a score list whose last record says another follows",
       [&] { mRestoreScores(spoilt(forms.fScores, forms.fScores.size() - 1, 2)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fWhat);
    EXPECT_THROW(c.fRestore(), tDataError);
    EXPECT_EQ(mForms().fWall, forms.fWall);
    EXPECT_EQ(mForms().fPlayer, forms.fPlayer);
    EXPECT_EQ(mForms().fScores, forms.fScores);
    EXPECT_EQ(fGame->fScoreList, list);
  }
}

}  // namespace
