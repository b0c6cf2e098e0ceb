// The modes' dialogs without their dialog objects, on a stage whose preferences and wall-of-fame
// files the test holds: the wall of fame's new entry with its typed name written back to the
// file, a result that does not enter, a page switch that pauses once, and a dialog resource that
// lacks a row; the check and the dialog rank by the same page table; the two-player set-ups'
// stored names, layout and kids flag; the result, half-time and pause dialogs' ways out; the kids'
// no-more-moves dialog; the fortune cookie's names, fortunes and its dialog's exit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/gfx/tVisObject.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/board/tPairlockBase.h"
#include "game/common/tSoundIds.h"
#include "game/modes/tKidsNoMoreMovesDialog.h"
#include "game/modes/tRewardObj.h"
#include "game/modes/tTwoPlayerDialogs.h"
#include "game/modes/tTwoPlayerSetupDialogs.h"
#include "game/modes/tWallOfFameDialog.h"
#include "game/net/tGameEvents.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "game/play/tWallOfFameCheck.h"
#include "testsupport/tPrefsFixture.h"
#include "tModesTestSupport.h"

namespace {

// A play manager that counts the pauses and resumes the dialogs ask of it.
struct tCountingManager : tPlayManager {
  // Each call is counted before it is passed on, so the count includes a pause asked of a game
  // that is already paused, while the base class still does the real work.
  void mPauseGame(bool relayout) override {
    ++fPauses;
    tPlayManager::mPauseGame(relayout);
  }
  void mResumeGame(bool relayout) override {
    ++fResumes;
    tPlayManager::mResumeGame(relayout);
  }
  int32_t fPauses = 0;
  int32_t fResumes = 0;
};

// Queued events and voices are only recorded here and not passed to the base class. A test
// therefore reads a dialog's outcome from fQueued and fVoices, and nothing acts on a queued start
// event.
class tDialogStage : public modes_test::tModesStage {
 public:
  // The stage does not own the manager. It outlives the local manager of a test, which is why the
  // tests set fManager back to null before they end.
  tPlayManager* mCurrentPlayManager() override { return fManager; }
  void mQueueNextFrameEvent(const tEvtRecord& event) override { fQueued.push_back(event); }
  void mPlayVoice(int32_t id) override { fVoices.push_back(id); }
  // A file that is not open is reported as null, so callers have to test the pointer.
  tPreferences* mWallOfFameFile(bool mahJongg) override {
    tPreferences& file = mahJongg ? fMJFile : fTileFile;
    return file.mIsOpen() ? &file : nullptr;
  }
  // This lookup reads the tile file alone, and gives an empty string when that file is closed.
  tString mGetWallOfFameString(const char* key) override {
    return fTileFile.mIsOpen() ? fTileFile.mGetStringItem(tString(key), tString()) : tString();
  }
  tPlayManager* fManager = nullptr;
  std::vector<tEvtRecord> fQueued;
  std::vector<int32_t> fVoices;
  tPreferences fTileFile, fMJFile;
};

tEvtRecord gKey(int32_t key) { return tKeyEvent{key}.mRecord(); }
// Every mouse event lands at the same point, 10,10, so the tests tell clicks apart by type and not
// by position.
tEvtRecord gMouse(int32_t type) { return tMouseEvent{type, 10, 10, 0}.mRecord(); }

class tModesDialogsTest : public tPrefsPartTest {
 protected:
  // The base set-up and mStart() come first because mOpenWall() goes through mPart() and
  // mHomePath(), which belong to the started fixture.
  void SetUp() override {
    tPrefsPartTest::SetUp();
    mStart();
    fStage.fTileFile = mOpenWall("Corvane2 Pk WOF Preferences");
    fStage.fMJFile = mOpenWall("Corvane2 MJ WOF Preferences");
  }
  // googletest runs TearDown even when SetUp failed, so each file is tested for being open before
  // it is saved. Both are closed before the base class takes down the preferences part they go
  // through.
  void TearDown() override {
    if (fStage.fTileFile.mIsOpen()) mPart().mSaveAndClosePrefs(fStage.fTileFile);
    if (fStage.fMJFile.mIsOpen()) mPart().mSaveAndClosePrefs(fStage.fMJFile);
    tPrefsPartTest::TearDown();
  }
  tPreferences mOpenWall(const char* name) { return mPart().mOpenPrefs(mHomePath(name)); }
  // The "-" passed here differs from the empty string that several tests expect, so an expected ""
  // cannot have come from this argument.
  std::string mKey(const char* key) { return fStage.fTileFile.mGetStringItem(tString(key), tString("-")).mToUTF8(); }

  tDialogStage fStage;
};

// --- The wall of fame -------------------------------------------------------------------------------

TEST_F(tModesDialogsTest, ATimedWinEntersItsPlaceAndTheTypedNameIsWrittenWithEveryKey) {
  tCountingManager manager;
  fStage.fManager = &manager;
  // A key is the page's prefix, then N for a name or S for a score, then the row in two digits.
  // PkTN00 and PkTS00 are thus the first row of page 0.
  fStage.fTileFile.mSetString(tString("PkTN00"), tString("Ann"));
  fStage.fTileFile.mSetString(tString("PkTS00"), tString("100"));
  fStage.fTileFile.mSetString(tString("PkTN01"), tString("Bo"));
  fStage.fTileFile.mSetString(tString("PkTS01"), tString("300"));
  // The result is 125 seconds on page 0, where lower is better: it loses to 100 and beats 300, so
  // it takes row 1 and pushes Bo to row 2.
  tWallOfFameDialog dialog(125, 0, true);
  dialog.mAttach(nullptr);
  dialog.mAfterLoad(nullptr);
  EXPECT_EQ(manager.fPauses, 1) << "the game behind is held";
  ASSERT_EQ(dialog.mNewRow(), 1) << "between 100 and 300 seconds, lower first";
  // 125 seconds is 2 minutes and 5 seconds. The file keeps the plain number, as PkTS01 shows
  // below, and only the display is split up.
  EXPECT_EQ(dialog.mScore(1).mGet().mToUTF8(), " 00: 02: 05");
  EXPECT_EQ(dialog.mName(2).mGet().mToUTF8(), "Bo") << "the rows below move down";
  EXPECT_EQ(dialog.mTitle().mGet().mToUTF8(), "tWallTitlePk");
  // The equals sign and the line ends have to go before the name is stored, which leaves "Cy".
  dialog.mSetName(1, tString("Cy=\r\n"));
  // Escape does not cancel the entry: closing by this key still writes the typed name.
  tEvtRecord escape = gKey(27);
  EXPECT_TRUE(dialog.mHandleEvent(escape));
  EXPECT_TRUE(dialog.mIsClosed());
  EXPECT_EQ(manager.fResumes, 1);
  EXPECT_EQ(mKey("PkTN01"), "Cy") << "stripped of what a preference cannot hold";
  EXPECT_EQ(mKey("PkTS01"), "125");
  EXPECT_EQ(mKey("PkTN02"), "Bo");
  EXPECT_EQ(mKey("PkTS02"), "300");
  EXPECT_EQ(mKey("PkTN09"), "") << "the empty rows are written too";
  EXPECT_EQ(mKey("PkTS09"), "");
  // The dialog is still alive at this point, so its destructor runs with no current manager on the
  // stage.
  fStage.fManager = nullptr;
}

TEST_F(tModesDialogsTest, AResultThatDoesNotEnterClosesAtOnceAndLeavesThePageAsItWas) {
  // The ten scores run from 1000 in row 0 down to 991 in row 9, so the page is full and in order,
  // highest first.
  for (int32_t n = 0; n < kWallOfFameRows; ++n)
    fStage.fTileFile.mSetString(gWallOfFameKey(6, 'S', n), tString(std::to_string(1000 - n).c_str()));
  // A result of 991 only ties with the last row, and a tie does not enter. mCurrentPlayManager()
  // returns null throughout this test, so the dialog also has to open and close without a manager.
  tWallOfFameDialog dialog(991, 6, true);
  dialog.mAttach(nullptr);
  dialog.mAfterLoad(nullptr);
  EXPECT_EQ(dialog.mNewRow(), -1) << "equal to the tenth, higher first";
  // No event has been sent: the dialog closed itself while loading, since there is no name to
  // type.
  EXPECT_TRUE(dialog.mIsClosed());
  EXPECT_EQ(mKey("ArcS09"), "991");
  EXPECT_EQ(mKey("ArcN00"), "");
}

TEST_F(tModesDialogsTest, APageSwitchWritesThePageAndKeepsTheOnePause) {
  tCountingManager manager;
  fStage.fManager = &manager;
  // A result of 0 opens the page for browsing only, so no row is open for a name.
  tWallOfFameDialog dialog(0, 3, true);
  dialog.mAttach(nullptr);
  dialog.mAfterLoad(nullptr);
  EXPECT_EQ(dialog.mNewRow(), -1) << "browsing places nothing";
  dialog.mOnPageButton(6);
  EXPECT_TRUE(dialog.mIsClosed());
  EXPECT_EQ(mKey("2PDN00"), "") << "written back on the switch";
  // A next page that paused for itself would make this count 2.
  EXPECT_EQ(manager.fPauses, 1) << "the next page takes the hold";
  EXPECT_EQ(manager.fResumes, 1) << "and lets it go when it goes";
  fStage.fManager = nullptr;
}

TEST_F(tModesDialogsTest, AResourceWithoutItsRowsIsLoggedAndClosesAndTheGameGoesOn) {
  tCountingManager manager;
  fStage.fManager = &manager;
  fStage.fTileFile.mSetString(tString("PkTS00"), tString("77"));
  // The other tests pass null, and the dialog then runs without its objects. A group that exists
  // but holds nothing is a resource lacking its rows, and that closes the dialog.
  tVisObject emptyGroup;
  // 50 beats the stored 77 on this lower-first page, so it would take row 0 if the page were
  // handled as shown.
  tWallOfFameDialog dialog(50, 0, true);
  dialog.mAttach(nullptr);
  dialog.mAfterLoad(&emptyGroup);
  EXPECT_TRUE(dialog.mIsClosed());
  EXPECT_EQ(dialog.mNewRow(), -1);
  EXPECT_EQ(manager.fPauses, manager.fResumes) << "resumed";
  // The exit is run by hand after the dialog has closed, since this path must not write the page
  // either.
  dialog.mOnExit();
  EXPECT_EQ(mKey("PkTS00"), "77") << "nothing placed or written for a page never shown";
  EXPECT_EQ(mKey("PkTS01"), "");
  fStage.fManager = nullptr;
}

TEST_F(tModesDialogsTest, TheCheckAndTheDialogRankByTheSamePageTable) {
  // Every tile category's tenth entry is 100; what the check lets in the dialog places.
  for (uint32_t category = 0; category <= 6; ++category) {
    // If the prefixes differed, the check and the dialog would read different keys, and comparing
    // their ranks would mean nothing. The test therefore stops here on a mismatch.
    ASSERT_STREQ(gWallOfFamePrefix(category), gWallPrefixes[category]);
    for (int32_t n = 0; n < kWallOfFameRows; ++n)
      fStage.fTileFile.mSetString(gWallOfFameKey(category, 'S', n), tString("100"));
    // The two values lie on either side of the stored 100, so both ranking directions are tried on
    // either side of the limit. The test asks only that check and table agree, not which value
    // enters.
    for (const double seconds : {50.0, 150.0}) {
      // For categories 0 and 1 the check takes millionths of a second while the table takes
      // seconds: 50 seconds goes in as 50000000 to the one and as 50 to the other.
      const double value = category <= 1 ? seconds * 1e6 : seconds;
      const bool enters = gIsWallOfFameResult(value, category);
      // The table is read anew from the file for each value, so what placing 50 does to one table
      // cannot carry over to 150.
      tWallOfFameTable table(category);
      table.mRead(fStage.fTileFile);
      EXPECT_EQ(enters, table.mPlaceNewScore(seconds) >= 0) << "category " << category << " value " << seconds;
    }
  }
  EXPECT_STREQ(gWallOfFamePrefix(6), "Arc") << "the arcade's page";
}

// --- The two-player set-ups -------------------------------------------------------------------------

TEST_F(tModesDialogsTest, TheSetUpsStoreTheirChoicesByTable) {
  // Each row gives the stored names and the choices to make, then whether the second player's list
  // must open on its last entry.
  struct tRow {
    const char* fWhat;
    bool fKids;
    int32_t fStoredOne, fStoredTwo;  // "CurrentPlayerName", "CurrentPlayer2Name"
    uint32_t fLayoutEntry;           // full set-up only
    int32_t fKind;                   // full: the radio's kind; kids: 1 fastest, 2 most tiles
    bool fSecondOnDefault;
  };
  // Equal stored indices, as in 0 and 0 or 1 and 1, would give both players one name, so the
  // second falls back to the last entry of the list. Different indices are kept as stored.
  const tRow rows[] = {
      {"the same stored name for both", false, 0, 0, 71, 2, true},
      {"two different names", false, 1, 0, 22, 3, false},
      {"kids, fastest time", true, 1, 1, 0, 1, true},
      {"kids, most tiles", true, 0, 1, 0, 2, false},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fWhat);
    // The stage lives through all the rows. Without clearing, a value or start event left by one
    // row could satisfy the checks of the next.
    fStage.fInts.clear();
    fStage.fTexts.clear();
    fStage.fQueued.clear();
    fStage.fInts["NumPlayerNames"] = 2;
    fStage.fTexts["PlayerName000"] = tString("Ann");
    fStage.fTexts["PlayerName001"] = tString("Bo");
    fStage.fInts["CurrentPlayerName"] = row.fStoredOne;
    fStage.fInts["CurrentPlayer2Name"] = row.fStoredTwo;
    std::unique_ptr<tTwoPlayerSetupBase> setup;
    if (row.fKids)
      setup = std::make_unique<tKids2PlayerSetupDialog>();
    else
      setup = std::make_unique<tNew2PlayerSetupDialog>();
    setup->mAttach(nullptr);
    setup->mAfterLoad(nullptr);
    // The default is the last entry of the second player's list, so its index follows from the
    // length of the list.
    const size_t secondDefault = setup->mNames(1).size() - 1;
    EXPECT_EQ(setup->fPlayerTwoNameList.mGet().fSelection == secondDefault, row.fSecondOnDefault);
    EXPECT_NE(setup->fPlayerOneName.mGet().mToUTF8(), setup->fPlayerTwoName.mGet().mToUTF8());
    // Entry 3 is chosen in the second player's time list only. It is stored as 4 below, while the
    // first player's untouched list stores 1.
    tEvtRecord time =
        tAppEvent{kToolkitEventListChosen, 3,
                  intptr_t(row.fKids ? tKids2PlayerSetupDialog::kTimeListId2 : tNew2PlayerSetupDialog::kTimeListId2)}
            .mRecord();
    EXPECT_TRUE(setup->mHandleEvent(time));
    if (row.fKids) {
      // The downcast relies on row.fKids, which also chose the class built above. The two tests of
      // the flag must stay in step.
      auto& kids = static_cast<tKids2PlayerSetupDialog&>(*setup);
      kids.mStartTwoPlayerGame(uint32_t(row.fKind), true);
    } else {
      auto& full = static_cast<tNew2PlayerSetupDialog&>(*setup);
      full.fGameTypeRadio.mSet(row.fKind);
      // A layout is chosen by its place in the list and stored as 120 plus that place: entry 71
      // becomes 191 and entry 22 becomes 142.
      tEvtRecord layout = tAppEvent{kToolkitEventListChosen, intptr_t(row.fLayoutEntry),
                                    intptr_t(tNew2PlayerSetupDialog::kLayoutListId)}
                              .mRecord();
      EXPECT_TRUE(full.mHandleEvent(layout));
      full.mOnOk();
      EXPECT_EQ(fStage.fInts["CurrentLayoutID"], int32_t(120 + row.fLayoutEntry));
    }
    EXPECT_EQ(fStage.fInts["2GameTypePlayer"], row.fKind);
    EXPECT_EQ(fStage.fInts["2PlayerKidsGame"], row.fKids ? 1 : 0);
    EXPECT_EQ(fStage.fInts["2PlayerDifficultyForPlayerOne"], 1) << "the time lists open on 60 seconds";
    EXPECT_EQ(fStage.fInts["2PlayerDifficultyForPlayerTwo"], 4) << "15 seconds";
    // Exactly one start may be queued. The check is fatal because the next line reads the first
    // element.
    ASSERT_EQ(fStage.fQueued.size(), 1u);
    EXPECT_TRUE(tAppEvent::mIs(fStage.fQueued[0], tTwoPlayerSetupBase::kStartTwoPlayerEvent));
  }
}

TEST_F(tModesDialogsTest, TheLastLayoutIsStoredAsIdOneNinetyOneAndTheKidsCancelSpeaks) {
  tNew2PlayerSetupDialog full;
  full.mAttach(nullptr);
  full.mAfterLoad(nullptr);
  // 72 entries cover ids 120 to 191, so the default id 142 sits at entry 22.
  EXPECT_EQ(full.mLayouts().size(), 72u);
  EXPECT_EQ(full.mLayouts().back().mToUTF8(), "tMenuLayoutYinYang");
  EXPECT_EQ(full.fLayout.mGet().fSelection, 22u) << "layout 142 by default";
  tEvtRecord last = tAppEvent{kToolkitEventListChosen, 71, intptr_t(tNew2PlayerSetupDialog::kLayoutListId)}.mRecord();
  full.mHandleEvent(last);
  tEvtRecord enter = gKey(13);
  EXPECT_TRUE(full.mHandleEvent(enter)) << "the key that closes the set-up is used";
  EXPECT_EQ(fStage.fInts["CurrentLayoutID"], 191);
  // The pattern file is numbered from a different base than the list: id 191 is entry 71 but
  // pattern 90.
  EXPECT_EQ(fStage.fTexts["CurrentLayout"].mToUTF8(), gMakePatternFileName(191 - 101));

  tKids2PlayerSetupDialog kids;
  kids.mAttach(nullptr);
  kids.mAfterLoad(nullptr);
  tEvtRecord enterKids = gKey(13);
  EXPECT_FALSE(kids.mHandleEvent(enterKids));
  // The one event in the queue is the start that Enter caused in the full set-up above, so the
  // kids' set-up has added none.
  EXPECT_EQ(fStage.fQueued.size(), 1u) << "Enter starts nothing in the kids' set-up";
  tEvtRecord escape = gKey(27);
  EXPECT_TRUE(kids.mHandleEvent(escape)) << "the key that closes the set-up is used";
  EXPECT_EQ(fStage.fVoices, std::vector<int32_t>{kVoiceKidsCancel});
}

// --- Results, half-time, pause ----------------------------------------------------------------------

TEST_F(tModesDialogsTest, TheResultsCloseOnAClickOrAnyKeyTheHalfTimeOnlyOnEnterOrEscape) {
  tCountingManager manager;
  fStage.fManager = &manager;
  struct tRow {
    // Mouse types and keys share one field, so a mouse type must not exceed 100. The letter x,
    // code 120, is held as 220 and turned back by taking off 100.
    int32_t fEvent;  // a mouse type, or a key when above 100 (key = value - 100)
    bool fResultCloses;
    bool fHalfTimeCloses;
  };
  const tRow rows[] = {{kEvtLeftDown, true, false}, {kEvtRightDown, false, false}, {kEvtMouseMove, false, false},
                       {100 + 'x', true, false},    {100 + 13, true, true},        {100 + 27, true, true}};
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fEvent);
    for (int32_t outcome = 0; outcome <= 2; ++outcome) {
      // The factory hands over a raw pointer, and the test takes ownership of it. Outcomes 0 to 2
      // give a dialog, and 3 gives null, as checked after the loop.
      std::unique_ptr<tTwoPlayerResultDialog> result(gMakeTwoPlayerResultDialog(manager, outcome));
      ASSERT_NE(result, nullptr);
      result->mAttach(nullptr);
      result->mAfterLoad(nullptr);
      tEvtRecord event = row.fEvent > 100 ? gKey(row.fEvent - 100) : gMouse(row.fEvent);
      result->mHandleEvent(event);
      EXPECT_EQ(result->mIsDismissed(), row.fResultCloses);
    }
    tOntoPlayer2Dialog half(manager);
    half.mAttach(nullptr);
    half.mAfterLoad(nullptr);
    EXPECT_EQ(half.mText().mGet().mToUTF8(), "tOntoPlayer2");
    tEvtRecord event = row.fEvent > 100 ? gKey(row.fEvent - 100) : gMouse(row.fEvent);
    // Being used and closing the dialog are separate: a left click is taken here but does not
    // dismiss the half-time dialog.
    EXPECT_TRUE(half.mHandleEvent(event)) << "every mouse event and key is the dialog's";
    EXPECT_EQ(half.mIsDismissed(), row.fHalfTimeCloses);
  }
  EXPECT_EQ(gMakeTwoPlayerResultDialog(manager, 3), nullptr);
  // Some rows leave their dialogs undismissed, such as a mouse move. Those dialogs are destroyed
  // by now, and whatever they paused must have been resumed by then.
  EXPECT_EQ(manager.fPauses, manager.fResumes) << "every dialog resumed what it paused";
  fStage.fManager = nullptr;
}

TEST_F(tModesDialogsTest, LeavingThePauseByEscapeResumesAsTheResumeButtonDoes) {
  tPlayManager manager;
  fStage.fManager = &manager;
  for (const bool byKey : {true, false}) {
    // The flag is cleared first so that the toggle pauses the game in both rounds, whatever the
    // round before left behind.
    manager.mSetPauseFlag(0);
    manager.mTogglePause();
    ASSERT_NE(manager.fPaused, 0);
    tPausedGameDialog pause;
    pause.mAttach(nullptr);
    pause.mAfterLoad(nullptr);
    EXPECT_NE(manager.fPaused, 0) << "the notice does not pause again";
    // Both ways out must end in the same state: the game running and the dialog marked as left.
    if (byKey) {
      tEvtRecord escape = gKey(27);
      pause.mHandleEvent(escape);
    } else {
      pause.mLeavePause();
    }
    EXPECT_EQ(manager.fPaused, 0);
    EXPECT_TRUE(pause.mHasLeft());
  }
  fStage.fManager = nullptr;
}

// --- The kids' game ---------------------------------------------------------------------------------

TEST_F(tModesDialogsTest, BackspaceRestoresTheDealAndEnterDealsAnew) {
  tPlayManager manager;
  manager.fKidsGame = 1;
  fStage.fManager = &manager;
  tPairlockBase& board = manager.mGetBoard2();
  // A fixed seed gives the same deal on each run, so the pair taken below does not vary.
  gDealBuiltInBoard(board, kShowcaseSeed);
  manager.mAttachScreenToBoard();
  const int32_t tiles = board.mNumTiles();
  // The move list has to be brought up to date before front() is read. The deal must offer at
  // least one move, since front() on an empty list is undefined.
  board.mUpdateMoveList();
  const tPositionPair pair = board.mMoveList().front();
  ASSERT_TRUE(board.mRemovePair(0, 0, pair.fFirst->mGetTileObj()->fTileIndex, pair.fSecond->mGetTileObj()->fTileIndex));
  board.mFinishRemovals();
  // This proves that the board is two tiles short. Otherwise the full count expected after
  // Backspace would show nothing.
  ASSERT_EQ(board.mNumTiles(), tiles - 2);
  {
    tKidsNoMoreMovesDialog dialog(manager);
    dialog.mAttach(nullptr);
    dialog.mAfterLoad(nullptr);
    EXPECT_EQ(fStage.fVoices, std::vector<int32_t>{kVoiceKidsNoMoreMoves}) << "voices are on";
    tEvtRecord backspace = gKey(8);
    EXPECT_TRUE(dialog.mHandleEvent(backspace));
    EXPECT_EQ(board.mNumTiles(), tiles) << "the deal's starting position";
    EXPECT_EQ(fStage.fSounds.back(), kSoundTakeBack);
  }
  {
    tKidsNoMoreMovesDialog dialog(manager);
    dialog.mAttach(nullptr);
    dialog.mAfterLoad(nullptr);
    tEvtRecord enter = gKey(13);
    EXPECT_TRUE(dialog.mHandleEvent(enter));
    // Backspace has already filled the board, so the tile count cannot tell a new deal from a
    // restored one. The sound checked next tells them apart.
    EXPECT_EQ(board.mNumTiles(), tiles);
    EXPECT_EQ(fStage.fSounds.back(), kSoundNewGame);
  }
  fStage.fManager = nullptr;
}

// --- The fortune cookie -----------------------------------------------------------------------------

TEST(tRewardTest, TheArtIsNamedByTheSceneAndThePrize) {
  struct tRow {
    bool fTournament, fArcade;
    int32_t fScene;
    const char* fPrefix;
    int32_t fVariant;
    bool fWide;
    const char *fIntro, *fReward, *fDialog;
  };
  // In the last two rows the variant ends all three names, and a wide screen adds an L before the
  // number of the intro and the dialog but not of the reward. The tournament and arcade rows
  // ignore the scene's prefix, and the arcade dialog ends in 02 although the variant is 1.
  const tRow rows[] = {
      {true, false, 14, "AST", 1, false, "TP01", "TP02", "RWRDLG01"},
      {false, true, 14, "AST", 1, true, "APL01", "APL02", "RWRDLGL02"},
      {false, false, 14, "AST", 2, false, "ASTWIPE02", "ASTR02", "ASTRDLG02"},
      {false, false, 10, "MJ", 3, true, "MJWIPEL03", "MJR03", "MJRDLGL03"},
  };
  for (const tRow& row : rows) {
    tString intro, reward, dialog;
    tRewardObj::mChooseNames(row.fTournament, row.fArcade, row.fScene, tString(row.fPrefix), row.fVariant, row.fWide,
                             intro, reward, dialog);
    EXPECT_EQ(intro.mToUTF8(), row.fIntro);
    EXPECT_EQ(reward.mToUTF8(), row.fReward);
    EXPECT_EQ(dialog.mToUTF8(), row.fDialog);
  }
}

TEST(tRewardTest, AFortuneIsOneOfTheCountedOnesAndNumberOneWithoutACount) {
  // The four results fit the remainder of the first number by the count, plus one: 29 of 30 gives
  // 30, and 30 of 30 wraps to 1. A count of zero needs its own answer, as no remainder exists.
  EXPECT_EQ(gFortuneNumber(12345, 0), 1);
  EXPECT_EQ(gFortuneNumber(12345, 1), 1);
  EXPECT_EQ(gFortuneNumber(29, 30), 30);
  EXPECT_EQ(gFortuneNumber(30, 30), 1);
  // The tags read as themselves here: no count, so fortune 001 of the kids' set.
  modes_test::tModesStage stage;
  tRewardDialog kids(tString("ASTRDLG01"), 1);
  kids.mAttach(nullptr);
  EXPECT_EQ(kids.mFortuneTag().mToUTF8(), "tKidsCookie001");
  EXPECT_EQ(kids.mCookie(0).mGet().mToUTF8(), "tKidsCookie001a");
  EXPECT_EQ(kids.mCookie(2).mGet().mToUTF8(), "tKidsCookie001c");
}

TEST(tRewardTest, ARewardOffTheTreeRefusesToStartAndAClearedOneIsNotRunning) {
  tDialogStage stage;
  // This reward has no parent, and starting it must fail by assertion.
  tRewardObj loose(0, 0, 0, 0);
  EXPECT_THROW(loose.mStart(), tAssertFailure);

  // A scene without sequences shows its dialog at once.
  tObjBase tree;
  auto* reward = new tRewardObj(1, 0, 0, 1);
  tree.mAddChild(reward);
  reward->mStart();
  EXPECT_EQ(gCurrentReward, reward);
  EXPECT_TRUE(reward->mDialogShown());
  EXPECT_FALSE(reward->mIntroPlaying());
  EXPECT_FALSE(reward->mRewardPlaying());
  // The reward is taken off the tree before it is deleted, so the tree keeps no pointer to it. The
  // false leaves the deleting to the test.
  tree.mRemoveChild(reward, false);
  delete reward;
  EXPECT_EQ(gCurrentReward, nullptr) << "the stage cleared it";

  // The dialog of a cleared reward takes a click as its exit: the next game, with the kids' flag.
  tRewardDialog dialog(tString("ASTRDLG01"), 1);
  dialog.mAttach(nullptr);
  tEvtRecord click = gMouse(kEvtLeftDown);
  EXPECT_TRUE(dialog.mHandleEvent(click));
  EXPECT_TRUE(dialog.mHasExited());
  // The check is fatal because the start event is read from the first element next.
  ASSERT_EQ(stage.fQueued.size(), 1u);
  const tTileStartEvent start = tTileStartEvent::mFrom(stage.fQueued[0]);
  EXPECT_EQ(start.fKind, kGameEventStartRequest);
  EXPECT_EQ(start.fKids, 1);
}

}  // namespace
