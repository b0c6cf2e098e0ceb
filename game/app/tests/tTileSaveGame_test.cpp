// Saving and loading a tile game on a stage with its preference files and file system: the
// chooser's folder and remembered file, the options and clocks that come back, the undo list that
// Back One Move still takes, the temporary file in the writable folder, a full disk or read-only
// folder that keeps the previous save, and damaged or foreign files that change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/tByteOrder.h"
#include "engine/foundation/tFile.h"
#include "engine/foundation/tFileInit.h"
#include "game/app/tLoadSavedGame.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTileSaveGame.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileGameTypes.h"
#include "game/modes/tArcadeStatus.h"
#include "game/play/tSceneState.h"
#include "game/play/tPlayManager.h"
#include "platform/headless/tHeadlessFileDialogs.h"
#include "tFaultyFiles.h"
#include "tStageFixture.h"

namespace {

// Both overrides do nothing but report success, so a manager can deal, save and load here without
// background pictures or a drawn screen.
struct tSavePlayManager : tPlayManager {
  void mLoadBackgroundPictures(uint8_t, int32_t) override {}
  bool mSetUpScreen(int32_t) override { return true; }
};

// Stands in for the stage's links and keeps what the save and load code asks of them, so the tests
// can check the last message tag, the last tune, and the count of fades and scene changes. The
// arcade fields come from fArcade, which a test fills before saving.
struct tSaveLinks : tStageLinks {
  void mPlayMusic(int32_t tune) override { fTunes.push_back(tune); }
  void mShowMessage(const char* tag) override { fMessages.push_back(tag); }
  void mFadeToBlack(int32_t) override { ++fFades; }
  void mShowBusyCursor() override {}
  void mRestoreCursor() override {}
  // Returns a new heap object on each call and keeps no pointer to it, so the receiver has to
  // destroy it; the test that restores a game from a file ends with gTearDownGame for this.
  tPlayManager* mMakePlayManager() override { return new tSavePlayManager(); }
  void mSetScenePalette() override {}
  void mSetScene(int32_t scene) override { fScenes.push_back(scene); }
  void mGetArcadeSave(tArcadeSaveFields& fields) override { fields = fArcade; }
  bool mArcadeIsPlaying() override { return false; }
  tArcadeSaveFields fArcade;
  std::vector<int32_t> fScenes;
  std::vector<int32_t> fTunes;
  std::vector<std::string> fMessages;
  int32_t fFades = 0;
};

class tTileSaveGameTest : public tStageTest {
 protected:
  // The links and the chooser are put in place before the manager exists, so nothing it does
  // reaches a missing backend. The frame clock starts at 9000 seconds in microseconds, which
  // leaves room for a start time 5000 seconds earlier that is still positive.
  void SetUp() override {
    tStageTest::SetUp();
    ASSERT_TRUE(mStartStage());
    gSetStageLinks(&fLinks);
    gSetFileDialogBackend(&fChooser);
    gLastTileSaveFile = tPath();
    fManager = std::make_unique<tSavePlayManager>();
    fManager->mAttachScreenToBoard();
    fManager->mInitFromPattern();
    mBoard().mSetGameType(kGameClassic);
    mBoard().mNewGame();
    gFrameTime = 9000.0 * 1e6;
  }
  // The manager goes first, while the stage, links and chooser it may use still stand. The globals
  // are then cleared because they point at members of this fixture, which die with it.
  void TearDown() override {
    fManager.reset();
    gLastTileSaveFile = tPath();
    gSetFileDialogBackend(nullptr);
    gSetStageLinks(nullptr);
    tStageTest::TearDown();
  }

  tPairlockBase& mBoard() { return fManager->mGetBoard2(); }

  // Takes the first matching free pair, as the host's removal records it.
  void mTakePair() {
    tPairlockBase& board = mBoard();
    board.mUpdateMoveList();
    ASSERT_FALSE(board.mMoveList().empty());
    const tPositionPair pair = board.mMoveList().front();
    tUndoEntry entry;
    entry.fKind = tUndoEntry::kPairRemoval;
    entry.fFirst = pair.fFirst;
    entry.fSecond = pair.fSecond;
    pair.fFirst->fRemoved = pair.fSecond->fRemoved = 1;
    board.mPushUndo(entry);
  }

  // What a save carries of the board: removed flags, faces and the undo list.
  std::vector<uint8_t> mBoardBytes() { return mBoardBytes(mBoard()); }
  // Writes two bytes for each layout position, with 255 as the face where no tile object stands,
  // then the undo list. Equal vectors therefore mean the same tiles, the same removals and the
  // same undo history. It is static with the board passed in, so it also works when fManager is
  // empty.
  static std::vector<uint8_t> mBoardBytes(tPairlockBase& board) {
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < board.mGetLayout().mNumPositions(); ++i) {
      const tTilePos* position = board.mGetLayout().mPositionAt(i);
      bytes.push_back(uint8_t(position->fRemoved));
      bytes.push_back(uint8_t(position->fTileObj != nullptr ? position->fTileObj->fTileface : 255));
    }
    std::vector<uint8_t> undo(board.mUndoBlockSize());
    // The list is written into the full-sized block before resize runs, since the argument is
    // evaluated first; resize then cuts the block to the bytes really used.
    undo.resize(board.mWriteUndoList(undo.data()));
    bytes.insert(bytes.end(), undo.begin(), undo.end());
    return bytes;
  }

  std::string mSavePath(const char* name) { return (fHome / "Saved Games" / name).string(); }
  // A file that cannot be opened gives an empty vector, not an error.
  std::vector<uint8_t> mFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  tSaveLinks fLinks;
  tHeadlessFileDialogs fChooser;
  std::unique_ptr<tSavePlayManager> fManager;
};

}  // namespace

TEST_F(tTileSaveGameTest, ASaveLoadsBackWithItsBoardItsOptionsAndItsUndoList) {
  gSetPref(kPrefTune, -2);
  mBoard().mSetGameType(kGameTimer);
  // The game has been running for 5000 seconds at the save: the clock reads 9000 and the start
  // time is set to 4000.
  mBoard().mSetStartTime(gFrameTime - 5000.0 * 1e6);
  for (int32_t i = 0; i < 3; ++i) mTakePair();
  const std::vector<uint8_t> saved = mBoardBytes();
  const int32_t tilesLeft = mBoard().mNumTiles();

  // Each chooser opening needs its own answer, so one is pushed before the save and another before
  // the load.
  fChooser.mPushAnswer(mSavePath("Mine.sav"));
  ASSERT_TRUE(gSaveTileGame(*fManager, false));
  EXPECT_TRUE(std::filesystem::exists(mSavePath("Mine.sav")));
  EXPECT_FALSE(std::filesystem::exists(mSavePath("Mine.sav.tmp")));
  EXPECT_EQ(gSuggestedSaveName(gLastTileSaveFile), tString("Mine"));

  // Another game and other options, then the load.
  gSetPref(kPrefTune, 3);
  mBoard().mSetGameType(kGameClassic);
  mBoard().mNewGame();
  // The clock moves to 9060 seconds between save and load. The check below still wants 5000
  // seconds elapsed, so the load has to put the start time at 4060 and not bring back the old
  // 4000.
  gFrameTime += 60.0 * 1e6;
  fChooser.mPushAnswer(mSavePath("Mine.sav"));
  ASSERT_TRUE(gLoadTileGame(*fManager, false));
  EXPECT_TRUE(fLinks.fMessages.empty());
  EXPECT_EQ(mBoardBytes(), saved);
  EXPECT_EQ(mBoard().mNumTiles(), tilesLeft);
  EXPECT_EQ(mBoard().mGetGameType(), kGameTimer);
  EXPECT_EQ(gGetPref(kPrefTune), -2);
  EXPECT_EQ(fLinks.fTunes.back(), -2);
  EXPECT_DOUBLE_EQ(gFrameTime - mBoard().mGetStartTime(), 5000.0 * 1e6);
  // Back One Move takes back the pairs taken before the save, one by one.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(mBoard().mUndo(), 1);
  // Three pairs taken back are six tiles; a fourth undo finds the list empty and returns 0.
  EXPECT_EQ(mBoard().mNumTiles(), tilesLeft + 6);
  EXPECT_EQ(mBoard().mUndo(), 0);
}

TEST_F(tTileSaveGameTest, TheChooserOpensInSavedGamesThenBesideTheRememberedFile) {
  // Notes what the chooser was opened with and then cancels, so the folder and suggested name can
  // be checked without any file being touched.
  struct tSeen : tFileDialogBackend {
    bool mChoose(bool, const std::string& name, const std::string& extension, const std::string& folder,
                 std::string&) override {
      fSeen.push_back(folder + "|" + name + "|" + extension);
      return false;
    }
    std::vector<std::string> fSeen;
  } seen;
  gSetFileDialogBackend(&seen);
  EXPECT_FALSE(gSaveTileGame(*fManager, false));  // cancelled: nothing saved, nothing remembered
  EXPECT_FALSE(gLastTileSaveFile.mIsValid());
  gSetFileDialogBackend(&fChooser);
  std::filesystem::create_directories(fHome / "elsewhere");
  fChooser.mPushAnswer((fHome / "elsewhere" / "Week.sav").string());
  ASSERT_TRUE(gSaveTileGame(*fManager, false));
  gSetFileDialogBackend(&seen);
  EXPECT_FALSE(gLoadTileGame(*fManager, false));
  // Two entries, since the save between them went through fChooser. With no remembered file the
  // name falls back to Pairlock.sav; afterwards it is the remembered file's own name and folder.
  ASSERT_EQ(seen.fSeen.size(), 2u);
  EXPECT_EQ(seen.fSeen[0], (fHome / "Saved Games").string() + "|Pairlock.sav|sav");
  EXPECT_EQ(seen.fSeen[1], (fHome / "elsewhere").string() + "|Week.sav|sav");
  EXPECT_TRUE(fLinks.fMessages.empty());
}

TEST_F(tTileSaveGameTest, AFullDiskOrAReadOnlyFolderKeepsThePreviousSaveByteForByte) {
  fChooser.mPushAnswer(mSavePath("Keep.sav"));
  ASSERT_TRUE(gSaveTileGame(*fManager, false));
  const std::vector<uint8_t> previous = mFileBytes(mSavePath("Keep.sav"));
  // Changes the board after the good save, so a write that got through would no longer match the
  // previous bytes.
  mTakePair();
  tFaultyFiles faults(fProgram / "pairlock", fHome);
  for (int32_t fault = 0; fault < 2; ++fault) {
    SCOPED_TRACE(fault == 0 ? "full disk" : "read-only folder");
    // One fault is on at a time, so each failure is seen by itself.
    faults.fDiskFull = fault == 0;
    faults.fReadOnly = fault == 1;
    fChooser.mPushAnswer(mSavePath("Keep.sav"));
    EXPECT_FALSE(gSaveTileGame(*fManager, false));
    EXPECT_EQ(mFileBytes(mSavePath("Keep.sav")), previous);
    EXPECT_FALSE(std::filesystem::exists(mSavePath("Keep.sav.tmp")));
    ASSERT_FALSE(fLinks.fMessages.empty());
    EXPECT_EQ(fLinks.fMessages.back(), "tSaveGameFailed");
  }
}

TEST_F(tTileSaveGameTest, DamagedAndForeignFilesAreRefusedAndChangeNothing) {
  fChooser.mPushAnswer(mSavePath("Good.sav"));
  ASSERT_TRUE(gSaveTileGame(*fManager, false));
  std::vector<uint8_t> good = mFileBytes(mSavePath("Good.sav"));
  // The running game is made to differ from the good save in board and player name, so a refused
  // load that had already applied part of its data would show in the comparisons below.
  mTakePair();
  gSetPrefString(kPrefPlayerName, tString("Running"));
  const std::vector<uint8_t> running = mBoardBytes();

  std::vector<uint8_t> shortLength = good;
  // Overwrites the two bytes just after the four-byte magic, high byte first, and leaves the
  // file's real size alone, so the stored number no longer fits the data.
  gWriteBE16(&shortLength[4], 314);
  std::vector<uint8_t> badType = good;
  // Counts back from the end to the first byte of the last kOptionSnapshotSize bytes and puts 11
  // there, a value the load must refuse.
  badType[badType.size() - kOptionSnapshotSize] = 11;
  std::vector<uint8_t> ravelstone = good, mahJongg = good, other = good;
  // These three copies change nothing but the first four bytes, so the different messages can come
  // from the magic alone.
  gWriteLE32(ravelstone.data(), kRavelstoneSaveMagic);
  gWriteLE32(mahJongg.data(), kMahJonggSaveMagic);
  gWriteLE32(other.data(), 0x12345678u);
  // Pairs the bytes of a bad file with the message expected. The last row has two bytes, too few
  // for a magic, and counts here as a failed read; the title's loader answers a two-byte file with
  // tNotASaveGame instead.
  const std::vector<std::pair<std::vector<uint8_t>, std::string>> table = {
      {std::vector<uint8_t>(good.begin(), good.begin() + 400), "tNotASaveGame"},
      {shortLength, "tNotASaveGame"},
      {badType, "tNotASaveGame"},
      {ravelstone, "tRavelstoneSaveGame"},
      {mahJongg, "tMahJonggSaveGame"},
      {other, "tNotASaveGame"},
      {std::vector<uint8_t>{0x13, 0xEA}, "tLoadGameFailed"},
  };
  for (const auto& [bytes, tag] : table) {
    SCOPED_TRACE(tag);
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the load opens the file. Opening it also empties it, so no row inherits bytes from a
    // longer one before.
    std::ofstream(mSavePath("Bad.sav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    fChooser.mPushAnswer(mSavePath("Bad.sav"));
    EXPECT_FALSE(gLoadTileGame(*fManager, false));
    ASSERT_FALSE(fLinks.fMessages.empty());
    EXPECT_EQ(fLinks.fMessages.back(), tag);
    EXPECT_EQ(mBoardBytes(), running);
    EXPECT_EQ(gGetPrefString(kPrefPlayerName), tString("Running"));
  }
  // A file that cannot be opened is a failure the player is told of.
  fChooser.mPushAnswer(mSavePath("Gone.sav"));
  EXPECT_FALSE(gLoadTileGame(*fManager, false));
  EXPECT_EQ(fLinks.fMessages.back(), "tLoadGameFailed");
}

TEST_F(tTileSaveGameTest, TheTemporarySaveLivesInTheWritableFolderAndGoesWhenTakenBack) {
  mTakePair();
  const std::vector<uint8_t> saved = mBoardBytes();
  // With true, no chooser answer is needed and the remembered file stays unset, so a temporary
  // save does not change where the chooser opens next.
  ASSERT_TRUE(gSaveTileGame(*fManager, true));
  EXPECT_TRUE(std::filesystem::exists(fHome / kTempSaveName));
  EXPECT_FALSE(gLastTileSaveFile.mIsValid());
  mBoard().mNewGame();
  ASSERT_TRUE(gLoadTileGame(*fManager, true));
  EXPECT_EQ(mBoardBytes(), saved);
  EXPECT_FALSE(std::filesystem::exists(fHome / kTempSaveName));
  // The successful load removed the file, so a second one has nothing to open and reports a
  // failure.
  EXPECT_FALSE(gLoadTileGame(*fManager, true));
  EXPECT_EQ(fLinks.fMessages.back(), "tLoadGameFailed");
}

TEST_F(tTileSaveGameTest, AKidsSaveComesBackInTheKidsThemeWithOneSceneChange) {
  fManager->mSetKidsGame(1);
  // 30 lies outside the 8 to 28 accepted below, so the load has to turn it into a valid theme and
  // not copy it back.
  gSetPref(kPrefLastKidsTileset, 30);
  ASSERT_TRUE(gSaveTileGame(*fManager, true));
  // Leaves the kids game and sets an ordinary theme before loading, so the kids flag and theme
  // afterwards can come from nowhere but the save.
  fManager->mSetKidsGame(0);
  gSetPref(kPrefLastTileset, 9);
  ASSERT_TRUE(gLoadTileGame(*fManager, true));
  EXPECT_EQ(fManager->fKidsGame, 1);
  // The stored theme is the scene tables' own answer for 30, the one queued too.
  const int32_t expected = gGetPref(kPrefLastKidsTileset);
  EXPECT_GE(expected, 8);
  EXPECT_LE(expected, 28);
  EXPECT_EQ(fLinks.fFades, 1);
}

TEST_F(tTileSaveGameTest, TheTitlesLoaderOpensBesideTheRememberedSavesAndAnswersEachKind) {
  struct tSeen : tFileDialogBackend {
    bool mChoose(bool, const std::string&, const std::string&, const std::string& folder, std::string&) override {
      fFolders.push_back(folder);
      return false;
    }
    std::vector<std::string> fFolders;
  } seen;
  gSetFileDialogBackend(&seen);
  // Cancelled: true, nothing changes. Then the remembered saves' folders, mah-jongg first.
  EXPECT_TRUE(gLoadGameFromTitle());
  for (const char* folder : {"rv", "tile", "mj"}) std::filesystem::create_directories(fHome / folder);
  tFileSession& session = *gGetDefaultFileSession();
  const auto pathIn = [&](const char* folder) {
    return session.mGetOSDirectory(6).mGetChildDir(tString(folder)).mGetChildPath(tString("x.sav"));
  };
  // The three paths are set one after another without clearing the earlier ones, which shows the
  // precedence: the tile save wins over the Ravelstone one, and the mah-jongg save over both.
  gLastRVSaveFile = pathIn("rv");
  EXPECT_TRUE(gLoadGameFromTitle());
  gLastTileSaveFile = pathIn("tile");
  EXPECT_TRUE(gLoadGameFromTitle());
  gLastMJSaveFile = pathIn("mj");
  EXPECT_TRUE(gLoadGameFromTitle());
  EXPECT_EQ(seen.fFolders, (std::vector<std::string>{(fHome / "Saved Games").string(), (fHome / "rv").string(),
                                                     (fHome / "tile").string(), (fHome / "mj").string()}));
  // Cleared so that the validity checks at the end of this test prove the loads below set these
  // paths.
  gLastRVSaveFile = gLastMJSaveFile = gLastTileSaveFile = tPath();

  // Each kind by its magic number: a Ravelstone save and a mah-jongg save go to their readers,
  // which refuse these damaged ones; a file of no kind, or one too short to tell, is no saved game.
  gSetFileDialogBackend(&fChooser);
  // The columns are magic, file size, the loader's result and the message. The result is true once
  // a kind is recognised and handed to its reader, even if that reader refuses the file, and false
  // when no kind is found.
  const std::vector<std::tuple<uint32_t, size_t, bool, std::string>> table = {
      {kRavelstoneSaveMagic, 40, true, "tNotASaveGame"},
      {kMahJonggSaveMagic, 40, true, "tNotASaveGame"},
      {0x12345678u, 40, false, "tNotASaveGame"},
      {kTileSaveMagic, 2, false, "tNotASaveGame"},
  };
  for (const auto& [magic, size, result, tag] : table) {
    SCOPED_TRACE(tag);
    std::vector<uint8_t> bytes(size, 0);
    // The two-byte row has no room for a magic, so its bytes stay zero.
    if (size >= 4) gWriteLE32(bytes.data(), magic);
    std::ofstream(mSavePath("Other.sav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    fChooser.mPushAnswer(mSavePath("Other.sav"));
    EXPECT_EQ(gLoadGameFromTitle(), result);
    ASSERT_FALSE(fLinks.fMessages.empty());
    EXPECT_EQ(fLinks.fMessages.back(), tag);
  }
  // The path is remembered although the reader refused the file.
  EXPECT_TRUE(gLastRVSaveFile.mIsValid());
  EXPECT_TRUE(gLastMJSaveFile.mIsValid());
  gLastRVSaveFile = gLastMJSaveFile = tPath();
}

TEST_F(tTileSaveGameTest, TheBoardsSaveAndLoadSlotsReachTheSavedGamesThroughTheStage) {
  // The board's mSave and mLoad take no manager, so the stage has to find it through this global.
  // It borrows the fixture's object and is set back to null before TearDown destroys it.
  gPlayManager = fManager.get();
  mTakePair();
  const std::vector<uint8_t> saved = mBoardBytes();
  EXPECT_TRUE(mBoard().mSave(1));
  EXPECT_TRUE(std::filesystem::exists(fHome / kTempSaveName));
  mBoard().mNewGame();
  // mSave(1) wrote the temporary file without a chooser, while mLoad(0) asks for one; answering
  // with that same file shows both roads share one format.
  fChooser.mPushAnswer((fHome / kTempSaveName).string());
  EXPECT_TRUE(mBoard().mLoad(0));
  EXPECT_EQ(mBoardBytes(), saved);
  gPlayManager = nullptr;
}

TEST_F(tTileSaveGameTest, TheTitlesRoadRebuildsTheStageAroundTheSave) {
  // An arcade save of a stage-clear result at stage 9 (a bonus round follows), in a windstorm.
  mBoard().mSetGameType(kGameArcade);
  mBoard().mSetModeFlag(1);
  fLinks.fArcade.fStage = 9;
  fLinks.fArcade.fPhase = 1;
  mTakePair();
  const std::vector<uint8_t> saved = mBoardBytes();
  fChooser.mPushAnswer(mSavePath("Arcade.sav"));
  ASSERT_TRUE(gSaveTileGame(*fManager, false));
  // No manager is left, as on the title, so the restore has to make its own.
  fManager.reset();

  gBonusRoundPending = 0;
  fStage->mSetStage(fStage.get());  // as the start-up's later steps do
  tFile file;
  ASSERT_TRUE(file.mOpenPath(gLastTileSaveFile, 0));
  // gRestoreTileGame expects the file to stand just past the magic, because its caller has already
  // read those four bytes to tell the kind of save.
  uint8_t magic[4];
  ASSERT_EQ(file.mRead(magic, 4), 4);
  ASSERT_TRUE(gRestoreTileGame(file));
  ASSERT_NE(gPlayManager, nullptr);
  tPairlockBase& board = gPlayManager->mGetBoard2();
  EXPECT_EQ(board.mGetGameType(), kGameArcade);
  EXPECT_EQ(board.mGetModeFlag(), 1);
  EXPECT_EQ(gBonusRoundPending, 1);
  EXPECT_EQ(gPlayManager->fKidsGame, 0);
  EXPECT_EQ(fLinks.fFades, 1);
  // One scene change, to the stored theme through the scene tables' check.
  EXPECT_EQ(fLinks.fScenes, (std::vector<int32_t>{gValidSceneId(gGetPref(kPrefLastTileset))}));
  EXPECT_EQ(mBoardBytes(board), saved);
  gBonusRoundPending = 0;
  // The restored manager does not belong to fManager, so the fixture's TearDown would not destroy
  // it.
  gTearDownGame(*fStage);
}

TEST(tTileSaveArcade, TheArcadeStatusGoesIntoTheSnapshotAndComesBackOnTheFrameClock) {
  tArcadeStatus& a = gArcadeStatus;
  // The status is a global shared with other tests, so a copy is kept and put back at the end.
  const tArcadeStatus kept = a;
  gFrameTime = 50.0 * 1e6;
  a.mSetStage(9);
  a.mSetLevel(2);
  a.mSetHelpsOn(1);
  a.mSetMovesLeft(3);
  a.mSetBacksLeft(1);
  a.mSetScore(4321);
  a.mSetTries(2);
  a.mSetTimerSetting(300);
  a.mSetSecondsLeft(120);
  // The arcade clock stands at 40 seconds and the last match at 33, so the snapshot holds 7
  // seconds since the match; measured from the frame time of 50 it would be 17.
  a.mSetClock(40.0 * 1e6);
  a.mSetMatchTimerOn(1);
  a.mSetLastMatchTime(33.0 * 1e6);
  a.mSetPhase(1);
  a.mSetSavedScore(4000);
  tStageLinks links;
  tArcadeSaveFields fields;
  links.mGetArcadeSave(fields);
  EXPECT_EQ(fields.fStage, 9);
  EXPECT_EQ(fields.fSinceMatchSeconds, 7);
  // Wiped to defaults so that what is read back below must come from the fields.
  a = tArcadeStatus();
  links.mSetArcadeSave(fields);
  links.mSetArcadePlaying(true);
  EXPECT_TRUE(a.mIsPlaying());
  EXPECT_EQ(a.mGetStage(), 9);
  EXPECT_EQ(a.mGetLevel(), 2);
  EXPECT_EQ(a.mGetScore(), 4321);
  EXPECT_EQ(a.mGetSecondsLeft(), 120);
  EXPECT_EQ(a.mGetPhase(), 1);
  // The restored clock starts at the current frame time of 50 seconds, not the old 40. The 7
  // seconds since the last match are kept, which puts that match at 43.
  EXPECT_DOUBLE_EQ(a.mGetClock(), gFrameTime);
  EXPECT_DOUBLE_EQ(a.mSinceLastMatch(), 7.0 * 1e6);
  tArcadeSaveFields again;
  links.mGetArcadeSave(again);
  // A second snapshot equal to the first covers the fields not checked one by one above, such as
  // tries, helps and moves left, as far as the snapshot carries them.
  EXPECT_EQ(again, fields);
  a = kept;
  gFrameTime = 0;
}
