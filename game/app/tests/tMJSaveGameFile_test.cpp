// The mah-jongg saved game on a started stage: a game saved mid-hand through the chooser, loaded
// back through the table's Load a Game and through the title's, comes back as it was saved and
// saves again to the same bytes; a damaged or foreign file is told and leaves the running game
// and the preferences as they were; a failed write keeps the old save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tRandom.h"
#include "game/app/tLoadSavedGame.h"
#include "game/app/tMJSaveGameFile.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJSaveGame.h"
#include "platform/headless/tHeadlessFileDialogs.h"
#include "tFaultyFiles.h"
#include "tStageFixture.h"

namespace {

struct tMJSaveLinks : tStageLinks {
  void mShowMessage(const char* tag) override { fMessages.push_back(tag); }
  void mPlayMusic(int32_t) override {}
  void mShowBusyCursor() override {}
  void mRestoreCursor() override {}
  std::vector<std::string> fMessages;
};

class tMJSaveGameFileTest : public tStageTest {
 protected:
  void SetUp() override {
    tStageTest::SetUp();
    ASSERT_TRUE(mStartStage());
    gSetStageLinks(&fLinks);
    gSetFileDialogBackend(&fChooser);
    gLastMJSaveFile = tPath();
    if (gPairlockNet == nullptr) {
      gPairlockNet = new tPairlockNetworkObj(*fStage);
      fStage->mAddChild(gPairlockNet);
    }
  }
  void TearDown() override {
    if (fStage) fStage->mDeleteGameObjects();
    gTakePendingMahJonggRecord();
    gLastMJSaveFile = tPath();
    gSetFileDialogBackend(nullptr);
    gSetStageLinks(nullptr);
    tStageTest::TearDown();
  }
  void mFrame() {
    gFrameTime += 600000;
    fStage->mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) fStage->mHandleEvent(event);
  }
  // Frames until the table's game is in the state (past the move), or false.
  bool mRunTo(int32_t state, int32_t move) {
    for (int32_t frame = 0; frame < 6000; ++frame) {
      if (gMJManager != nullptr && gMJManager->mGetGame() != nullptr && gMJManager->mGetGame()->fState == state &&
          gMJManager->mGetGame()->fMoveNumber > move)
        return true;
      mFrame();
    }
    return false;
  }
  // Frames until the loaded game stands on its new table.
  bool mRunToRestoredTable() {
    for (int32_t frame = 0; frame < 50; ++frame) {
      if (!gHasPendingMahJonggRecord() && gMJManager != nullptr && gMJManager->mGetGame() != nullptr) return true;
      mFrame();
    }
    return false;
  }
  std::vector<uint8_t> mRecord() {
    std::vector<uint8_t> out;
    gMJManager->mGetGame()->mWriteState(out);
    return out;
  }
  std::string mSavePath(const char* name) { return (fHome / "Saved Games" / name).string(); }
  static std::vector<uint8_t> mFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static void mWriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A fixed deal: the stage seeds the generator from the clock, and some deals bring the person's
  // own turn (which waits for a click) before the moves a test runs to.
  void mStartChinese() {
    gRandomSeed = 4711;
    gSetPref(kPrefMahJonggVersion, kMJChinese);
    // The set-up's Start: the user and three computer players.
    tPairlockStartupInfo seats;
    for (int32_t seat = 0; seat < 4; ++seat) {
      seats.mGetKind(seat) = 1;
      seats.mGetFlag(seat) = seat == 0 ? tPairlockStartupInfo::kPersonFlag : 2;
      seats.mGetName(seat) = tString(seat == 0 ? "Ann" : "Ada");
    }
    gPairlockNet->mStartGame(3, seats);
  }

  tMJSaveLinks fLinks;
  tHeadlessFileDialogs fChooser;
};

TEST_F(tMJSaveGameFileTest, AGameSavedMidHandLoadsBackAndSavesAgainToTheSameBytes) {
  mStartChinese();
  ASSERT_TRUE(mRunTo(tGame::kPlayerTurn, 10));
  gSetPref(kPrefPassingPref, 2);
  fChooser.mPushAnswer(mSavePath("Mid.mjs"));
  ASSERT_TRUE(gSaveMahJonggGame());
  const std::vector<uint8_t> saved = mFileBytes(mSavePath("Mid.mjs"));
  ASSERT_GT(saved.size(), 100u);
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 4), (std::vector<uint8_t>{0xD1, 0xBA, 0x1B, 0xDA}));
  const std::vector<uint8_t> record = mRecord();
  EXPECT_TRUE(std::equal(record.begin(), record.end(), saved.end() - long(record.size())));

  // The game plays on and the options change; loading brings both back.
  ASSERT_TRUE(mRunTo(tGame::kPlayerTurn, gMJManager->mGetGame()->fMoveNumber + 6));
  gSetPref(kPrefPassingPref, 0);
  fChooser.mPushAnswer(mSavePath("Mid.mjs"));
  ASSERT_TRUE(gLoadMahJonggGame());
  ASSERT_TRUE(mRunToRestoredTable());
  EXPECT_EQ(gGetPref(kPrefPassingPref), 2);
  EXPECT_EQ(gMJManager->mGetRuleSet(), kMJChinese);
  EXPECT_EQ(mRecord(), record);
  fChooser.mPushAnswer(mSavePath("Again.mjs"));
  ASSERT_TRUE(gSaveMahJonggGame());
  EXPECT_EQ(mFileBytes(mSavePath("Again.mjs")), saved);
  // A copy for a look at the real program's loading (J8_MJ_SAVE_COPY names where).
  if (const char* copy = std::getenv("J8_MJ_SAVE_COPY")) mWriteBytes(copy, saved);
  EXPECT_TRUE(fLinks.fMessages.empty());
}

TEST_F(tMJSaveGameFileTest, DamagedAndForeignFilesAreToldAndChangeNeitherTheGameNorThePreferences) {
  mStartChinese();
  ASSERT_TRUE(mRunTo(tGame::kPlayerTurn, 4));
  fChooser.mPushAnswer(mSavePath("Good.mjs"));
  ASSERT_TRUE(gSaveMahJonggGame());
  const std::vector<uint8_t> good = mFileBytes(mSavePath("Good.mjs"));
  gSetPref(kPrefPassingPref, 1);
  gSetPref(kPrefMahJonggVersion, kMJChinese);
  std::vector<uint8_t> cut(good.begin(), good.end() - 30);
  std::vector<uint8_t> tile = good, ravelstone = good;
  tile[0] = 0x13, tile[1] = 0xEA, tile[2] = 0xDB, tile[3] = 0xFA;
  ravelstone[0] = 0xE2, ravelstone[1] = 0xBE, ravelstone[2] = 0x02, ravelstone[3] = 0xC0;
  std::vector<uint8_t> huge(kMaxMJSaveBytes + 8, 0);
  huge[0] = 0xD1, huge[1] = 0xBA, huge[2] = 0x1B, huge[3] = 0xDA;
  const std::vector<std::pair<std::vector<uint8_t>, std::string>> table = {
      {cut, "tNotASaveGame"},  {tile, "tPairlockSaveGame"}, {ravelstone, "tRavelstoneSaveGame"},
      {huge, "tNotASaveGame"}, {{1, 2}, "tNotASaveGame"},
  };
  const tMJManager* running = gMJManager;
  const std::vector<uint8_t> record = mRecord();
  for (const auto& [bytes, tag] : table) {
    mWriteBytes(mSavePath("Bad.mjs"), bytes);
    fChooser.mPushAnswer(mSavePath("Bad.mjs"));
    EXPECT_FALSE(gLoadMahJonggGame()) << tag;
    ASSERT_FALSE(fLinks.fMessages.empty());
    EXPECT_EQ(fLinks.fMessages.back(), tag);
    for (int32_t i = 0; i < 3; ++i) fStage->mIdle();  // no restart was asked for
    EXPECT_EQ(gMJManager, running) << tag;
    EXPECT_EQ(mRecord(), record) << tag;
    EXPECT_EQ(gGetPref(kPrefPassingPref), 1) << tag;
    EXPECT_FALSE(gHasPendingMahJonggRecord()) << tag;
  }
}

TEST_F(tMJSaveGameFileTest, AFailedWriteIsToldAndKeepsTheOldSave) {
  mStartChinese();
  ASSERT_TRUE(mRunTo(tGame::kPlayerTurn, 4));
  fChooser.mPushAnswer(mSavePath("Keep.mjs"));
  ASSERT_TRUE(gSaveMahJonggGame());
  const std::vector<uint8_t> previous = mFileBytes(mSavePath("Keep.mjs"));
  ASSERT_TRUE(mRunTo(tGame::kPlayerTurn, gMJManager->mGetGame()->fMoveNumber + 4));
  {
    tFaultyFiles full(fProgram / "pairlock", fHome);
    full.fDiskFull = true;
    fChooser.mPushAnswer(mSavePath("Keep.mjs"));
    EXPECT_FALSE(gSaveMahJonggGame());
  }
  EXPECT_EQ(mFileBytes(mSavePath("Keep.mjs")), previous);
  EXPECT_FALSE(std::filesystem::exists(mSavePath("Keep.mjs.tmp")));
  ASSERT_FALSE(fLinks.fMessages.empty());
  EXPECT_EQ(fLinks.fMessages.back(), "tSaveGameFailed");
}

TEST_F(tMJSaveGameFileTest, TheTitlesLoadAGameRestoresAMahJonggSave) {
  mStartChinese();
  ASSERT_TRUE(mRunTo(tGame::kPlayerTurn, 8));
  fChooser.mPushAnswer(mSavePath("Title.mjs"));
  ASSERT_TRUE(gSaveMahJonggGame());
  const std::vector<uint8_t> record = mRecord();
  fStage->mDeleteGameObjects();
  ASSERT_EQ(gMJManager, nullptr);
  gSetPref(kPrefMahJonggVersion, kMJWestern);
  gLastMJSaveFile = tPath();
  fChooser.mPushAnswer(mSavePath("Title.mjs"));
  EXPECT_TRUE(gLoadGameFromTitle());
  ASSERT_TRUE(mRunToRestoredTable());
  EXPECT_EQ(gMJManager->mGetRuleSet(), kMJChinese);
  EXPECT_EQ(mRecord(), record);
  EXPECT_TRUE(gLastMJSaveFile.mIsValid());
  // The restored game plays on.
  const int32_t move = gMJManager->mGetGame()->fMoveNumber;
  const bool on = mRunTo(tGame::kPlayerTurn, move + 4);
  EXPECT_TRUE(on) << "state " << gMJManager->mGetGame()->fState << " requested "
                  << gMJManager->mGetGame()->fRequestedState << " move " << gMJManager->mGetGame()->fMoveNumber
                  << " from " << move << " awaiting " << int(gMJManager->fAwaitingPacket);
}

}  // namespace
