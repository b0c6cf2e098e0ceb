// The boxes of the modes: the arcade's score and helps, the two-player games' names, clocks and
// counts (the most-tiles box also ends the turns), and the kids' panels with their buttons.
#include <gtest/gtest.h>

#include <string>

#include "game/common/tSoundIds.h"
#include "game/net/tGameEvents.h"
#include "game/play/tKidsInfoBoxes.h"
#include "game/play/tModeInfoBoxes.h"
#include "game/play/tPlayManager.h"
#include "game/play/tTwoPlayerInfoBoxes.h"
#include "tPlayTestSupport.h"

namespace {

// Checks the info boxes by building a play screen for one game type, setting values on the stage,
// the board or the manager by hand, refreshing, and reading back the texts the boxes show. Clock
// times are microseconds taken from the stage's fNow, so a test lets time pass by changing that
// number. A changed value needs mRefreshPlayScreen before the texts are read. The kids' panels are
// tested by mouse instead: a click goes through the main stage to a button found by name, and the
// voices, messages and events recorded by the test stage are compared afterwards.
std::string gShown(const tStaticText& text) { return text.mGetShownText().mToUTF8(); }
std::string gTag(const char* tag) { return tInfoBox::mText(tag).mToUTF8(); }

// Holds a dealt board but no finished play screen; a test gets one by calling mBuild with the game
// type it needs. The manager is not added to the main stage here, so tests call the box or the
// manager directly.
class tModeBoxes : public testing::Test {
 protected:
  void SetUp() override {
    fScreen.mLoadTexts();
    fStage.fCurrent = &fManager;
    tSceneState& scene = fStage.mSceneState();
    // The size variant of the scene is settled before the manager computes its metrics, and the
    // board is dealt last.
    scene.mResolveSizeVariant(scene.fSceneId, true);
    fManager.mComputeMetrics();
    gDealBuiltInBoard(fManager.mGetBoard2(), 3);
  }
  // Sets the game type first, since the build that follows makes the boxes for it, then returns
  // box i as the type the test expects. The checks are EXPECT because ASSERT needs a function that
  // returns void. Fetch the box again after another mBuild rather than keeping the old reference.
  template <typename T>
  T& mBuild(int32_t type, int32_t i) {
    fManager.mGetBoard2().mSetGameType(type);
    fManager.mBuildPlayScreen();
    EXPECT_GT(fManager.mInfoBoxes().size(), size_t(i));
    auto* box = dynamic_cast<T*>(fManager.mInfoBoxes().at(size_t(i)).get());
    EXPECT_NE(box, nullptr);
    return *box;
  }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
  tPlayManager fManager;
};

TEST_F(tModeBoxes, TheArcadeBoxShowsItsFourValuesStackedFromTheBottom) {
  tArcadeBox& box = mBuild<tArcadeBox>(kGameArcade, 1);
  // The score is padded to nine digits even before the first refresh.
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kScore)), "000000000");
  fStage.fArcade[0] = 12340;
  fStage.fArcade[1] = 3;
  fStage.fArcade[2] = 2;
  fStage.fArcade[3] = 1;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kScore)), "000012340");
  // The stage number has a space before it and is padded to two digits, so 3 gives " 03"; the
  // helps and backs follow their prefixes directly and are not padded.
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kStage)), gTag("tArcadeStagePrefix") + " 03");
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kHelps)), gTag("tArcadeHelpPrefix") + "2");
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kBacks)), gTag("tArcadeBackPrefix") + "1");
  // Still fits an int32_t, but is one digit longer than the padding, so it shows that nine is a
  // minimum width and cuts nothing off.
  fStage.fArcade[0] = 1234567890;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kScore)), "1234567890") << "ten digits show whole";
  // Bottom up, centred, inside the box; the score is the largest line.
  const tRect& b = box.mGetBounds();
  for (int32_t i = tArcadeBox::kScore; i < tArcadeBox::kLines; ++i) {
    const tRect& t = box.mLineAt(i).mGetBounds();
    // Integer halving, as in the box itself: an odd remainder leaves the spare pixel on the right.
    EXPECT_EQ(t.fLeft, b.fLeft + (b.mWidth() - t.mWidth()) / 2) << i;
    EXPECT_TRUE(b.mContainsRect(t)) << i;
    // The first line has no line before it to compare with. Tops grow with the index, so the score
    // is the highest line and the backs the lowest.
    if (i > 0) {
      EXPECT_LT(box.mLineAt(i - 1).mGetBounds().fTop, t.fTop) << i;
    }
  }
  EXPECT_EQ(box.mLineAt(tArcadeBox::kBacks).mGetBounds().fBottom, b.fBottom - 5);
  EXPECT_GT(box.mLineAt(tArcadeBox::kScore).mGetBounds().mHeight(),
            box.mLineAt(tArcadeBox::kBacks).mGetBounds().mHeight());
  tEvtRecord press = tMouseEvent{kEvtLeftDown, b.fLeft + 5, b.fTop + 5, 0}.mRecord();
  EXPECT_TRUE(box.mHandleEvent(press));
  // The whole list is compared, so the press on the box must be the one thing in this test that
  // made a sound.
  EXPECT_EQ(fStage.fSounds, std::vector<int32_t>{kSoundRefused});
}

// Fractions are dropped, not rounded: 60.999999 gives 1 minute and 0 seconds, not 1. Minutes are
// not padded, so 600 gives "10" after the same two leading spaces.
TEST(tTwoPlayerBox, ATimeIsWholeMinutesAndTwoDigitSeconds) {
  const std::pair<double, const char*> cases[] = {
      {75.4, "  1: 15"}, {0, "  0: 00"}, {15.999999, "  0: 15"}, {60.999999, "  1: 00"}, {600, "  10: 00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(tTwoPlayerBox::mFormatTime(seconds).mToUTF8(), text) << seconds;
}

TEST_F(tModeBoxes, TheMostTilesTurnEndsWhenItsTimeRunsOutAndNeverWhilePaused) {
  // Difficulty 4 gives a turn of 15.999999 s. The 9 falls back to 1, which gives 60.999999 s, seen
  // below as "  1: 00" when player two's turn starts.
  fStage.fPrefs["2PlayerDifficultyForPlayerOne"] = 4;
  fStage.fPrefs["2PlayerDifficultyForPlayerTwo"] = 9;  // outside 1 to 4: taken as 1
  tPairlockBase& board = fManager.mGetBoard2();
  auto& box = mBuild<t2PlayerMostTilesBox>(kGameTwoPlayerTiles, 1);
  board.mGetCurrentPlayer() = 0;
  // Starting the clock at the present moment leaves the full limit, and the dropped fraction makes
  // it read 15.
  board.mGetPlayerClock(0) = fStage.fNow;
  board.mGetPlayerValue(0) = 6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mTextAt(tTwoPlayerBox::kClock1)), "  0: 15");
  EXPECT_EQ(gShown(box.mTextAt(tTwoPlayerBox::kClock2)), "  : 00");
  EXPECT_EQ(gShown(box.mTextAt(tTwoPlayerBox::kCount1)), "6");
  EXPECT_EQ(box.mTextAt(tTwoPlayerBox::kCount1).mGetBounds().fRight, box.mGetBounds().fRight - 4);
  const double start = fStage.fNow;
  // 15999998 of 15999999 microseconds are used, so the turn must still stand; the step to 15999999
  // below must end it. Together they pin the limit to the microsecond.
  fStage.fNow = start + 15999998;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(board.mGetCurrentPlayer(), 0) << "a microsecond is left";
  // Paused past the limit: the turn stays.
  board.mGetPauseTime() = start + 20e6;
  // Both the pause time, 20 s after the start, and the present, 30 s after it, lie past the limit,
  // so the turn can stay only because of the paused flag.
  fManager.fPaused = 1;
  fStage.fNow = start + 30e6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(board.mGetCurrentPlayer(), 0);
  fManager.fPaused = 0;
  // The time is set back from 30 s so that the resumed turn is tried at exactly its limit.
  fStage.fNow = start + 15999999;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(board.mGetCurrentPlayer(), 1) << "15.999999 s at difficulty 4";
  // Player two's turn, at the default difficulty; player one's clock is blank.
  board.mGetPlayerClock(1) = fStage.fNow;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mTextAt(tTwoPlayerBox::kClock2)), "  1: 00");
  EXPECT_EQ(gShown(box.mTextAt(tTwoPlayerBox::kClock1)), "  : 00");
}

TEST_F(tModeBoxes, TheBestTimeAndCompetitionClocksCountTheTimeUsed) {
  tPairlockBase& board = fManager.mGetBoard2();
  fManager.mSetPlayerOneName(tString("Ann"));
  fManager.mSetPlayerTwoName(tString("Bob"));
  auto& best = mBuild<t2PlayerBestTimeBox>(kGameTwoPlayerTime, 1);
  // A text without a parent was never added to the box, so it is not drawn.
  EXPECT_EQ(best.mTextAt(tTwoPlayerBox::kCount1).mGetParent(), nullptr) << "no counts";
  board.mGetCurrentPlayer() = 1;
  board.mGetTurnTime(0) = 75.4e6;
  board.mGetTurnTime(1) = 10e6;
  // Player two is on turn, so the running 5 s are added to the stored 10 s and the clock reads 15.
  // Player one is waiting and shows just the stored 75.4 s, as 1: 15.
  board.mGetPlayerClock(1) = fStage.fNow - 5e6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(best.mTextAt(tTwoPlayerBox::kName1)), gTag("tP1") + " Ann");
  EXPECT_EQ(gShown(best.mTextAt(tTwoPlayerBox::kClock1)), "  1: 15");
  EXPECT_EQ(gShown(best.mTextAt(tTwoPlayerBox::kClock2)), "  0: 15");

  auto& race = mBuild<t2PlayerCompetitionBox>(kGameTwoPlayerCompetition, 1);
  // The count is set through the manager and appears with an "X" before it.
  fManager.mSetTwoPlayerCount(7, 0);
  board.mGetCurrentPlayer() = 0;
  board.mGetPlayerClock(0) = fStage.fNow - 3e6;
  board.mGetTurnTime(0) = 0;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(race.mTextAt(tTwoPlayerBox::kCount1)), "X7");
  EXPECT_EQ(gShown(race.mTextAt(tTwoPlayerBox::kClock1)), "  0: 03");
  // The last pair gone: the clock stands at its last value.
  tTileLayout& layout = board.mGetLayout();
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) layout.mPositionAt(i)->fRemoved = 1;
  // Marking the tiles removed is not enough on its own; the move list is brought up to date so
  // that the board knows no pair is left.
  board.mUpdateMoveList();
  // Had the clock gone on running, it would read 1: 03 after these 60 s.
  fStage.fNow += 60e6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(race.mTextAt(tTwoPlayerBox::kClock1)), "  0: 03");
}

TEST_F(tModeBoxes, ALongNameIsCutAndTheKidsTitlesShowOnlyFromTheKidsSetup) {
  fManager.mSetPlayerOneName(tString("Maximiliana Wolfeschlegelsteinhausen"));
  auto& plain = mBuild<t2PlayerBestTimeBox>(kGameTwoPlayerTime, 1);
  fManager.mRefreshPlayScreen();
  // The limit holds for the whole text in pixels, not for a number of letters.
  EXPECT_LE(plain.mTextAt(tTwoPlayerBox::kName1).mGetBounds().mWidth(), 110);
  EXPECT_LT(gShown(plain.mTextAt(tTwoPlayerBox::kName1)).size(), size_t(40));
  EXPECT_EQ(plain.mTextAt(tTwoPlayerBox::kTitle1).mGetParent(), nullptr);
  // Set before the build, because the titles are added while the box is made. In this setup the
  // two-player box comes first, at index 0 instead of 1.
  fManager.fKidsTwoPlayer = 1;
  auto& titled = mBuild<t2PlayerMostTilesBox>(kGameTwoPlayerTiles, 0);
  EXPECT_EQ(gShown(titled.mTextAt(tTwoPlayerBox::kTitle1)), gTag("t2PlayerKidsTitleForMostTiles"));
  EXPECT_EQ(gShown(titled.mTextAt(tTwoPlayerBox::kTitle2)), gTag("t2PlayerKidsTitleForMostTilesPt2"));
  EXPECT_EQ(titled.mTextAt(tTwoPlayerBox::kTitle1).mGetParent(), &titled);
  EXPECT_LT(titled.mTextAt(tTwoPlayerBox::kTitle2).mGetBounds().fTop,
            titled.mTextAt(tTwoPlayerBox::kName1).mGetBounds().fTop);
}

// The kids' panels, on the play screen of the stage, with the toolkit that makes their controls.
class tKidsPanels : public testing::Test {
 protected:
  void SetUp() override {
    fScreen.mLoadTexts();
    gShowBuiltInBoard(fStage, fScreen, fManager);
  }
  // The manager is a member declared after the screen, so it is destroyed first; it must leave the
  // stage before that, or the stage would keep a pointer to a dead child.
  void TearDown() override { fScreen.mStage().mRemoveChild(&fManager, false); }
  // Adds two boxes to the two of the built-in layout, which makes room for three kids' panels at 1
  // to 3 behind the box at 0. The kids flag has to be set before the build, which chooses the
  // boxes.
  void mShowKids() {
    tTileLayout& layout = fManager.mGetBoard2().mGetLayout();
    layout.mAddBox(0, 10, 0);
    layout.mAddBox(25, 10, 0);
    fManager.fKidsGame = 1;
    fManager.mBuildPlayScreen();
    fManager.mRefreshPlayScreen();
  }
  // The cast is to a reference, so a box of another type throws and fails the test instead of
  // giving null.
  tKidsPanelBox& mBox(int32_t i) { return dynamic_cast<tKidsPanelBox&>(*fManager.mInfoBoxes().at(size_t(i))); }
  // The panel's button, by its name.
  tObjBase* mButton(tKidsPanelBox& box, const char* name) {
    tDialogHandlerBase* handler = box.mPanel().mGetHandler();
    // Also finds captions, as any named part will do. A missing part is recorded as a failure and
    // returned as null, so callers must still check before using it.
    tObjBase* button = handler != nullptr ? handler->mFindPart(tString(name)) : nullptr;
    EXPECT_NE(button, nullptr) << name;
    return button;
  }
  // Clicks the middle of the button and returns whether the press was taken; the release is not
  // reported. Events are dispatched before the return, so callers can look at the stage's records
  // at once.
  bool mPressButton(tKidsPanelBox& box, const char* name) {
    tObjBase* button = mButton(box, name);
    if (button == nullptr) return false;
    const tRect& b = button->mGetBounds();
    tEvtRecord down = tMouseEvent{kEvtLeftDown, (b.fLeft + b.fRight) / 2, (b.fTop + b.fBottom) / 2, 0}.mRecord();
    // Made before the press is handled, so the release lands on the same point even if the press
    // changes the button's bounds.
    tEvtRecord up = tMouseEvent{kEvtLeftUp, (b.fLeft + b.fRight) / 2, (b.fTop + b.fBottom) / 2, 0}.mRecord();
    tMainStage& stage = fScreen.mStage();
    const bool taken = stage.mHandleEvent(down);
    stage.mHandleEvent(up);
    stage.mDispatchEvents();
    return taken;
  }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen{true};
  tPlayManager fManager;
};

TEST_F(tKidsPanels, EachKidsBoxOpensItsPanelInItsPlaceWithoutAFrame) {
  mShowKids();
  ASSERT_EQ(fManager.mInfoBoxes().size(), 4u);
  const char* groups[] = {"dKids2PGameLDialog", "dKidsLayoutLDialog", "dKidsTileLDialog"};
  for (int32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    tKidsPanelBox& box = mBox(i);
    ASSERT_TRUE(box.mIsOpened());
    // An ASSERT, because the next line goes through the handler.
    ASSERT_NE(box.mPanel().mGetHandler(), nullptr);
    EXPECT_EQ(box.mPanel().mGetHandler()->mGetGroupName().mToUTF8(), groups[i - 1]);
    ASSERT_NE(box.mPanel().mGetGroup(), nullptr);
    EXPECT_EQ(box.mPanel().mGetX(), box.mGetX());
    EXPECT_EQ(box.mPanel().mGetY(), box.mGetY());
    const char* buttons[] = {"bKids2PL", "bKidsLayoutL", "bKidsTileL"};
    const char* captions[] = {"fKids2PCaptionL", "fKidsLayoutCaptionL", "fKidsTileCaptionL"};
    for (const char* name : {buttons[i - 1], captions[i - 1]}) {
      if (tObjBase* part = mButton(box, name)) {
        EXPECT_TRUE(box.mGetBounds().mContainsRect(part->mGetBounds())) << name << " fits the box";
      }
    }
  }
  // The two-player button says so aloud, then opens the setup (a message while it is not built).
  EXPECT_TRUE(mPressButton(mBox(1), "bKids2PL"));
  // Comparing whole lists also proves that the voice and the message each came once.
  EXPECT_EQ(fStage.fVoices, std::vector<int32_t>{kVoiceKidsTwoPlayer});
  EXPECT_EQ(fStage.fShownMessages, std::vector<std::string>{"tNotBuiltTwoPlayer"});
  EXPECT_TRUE(mPressButton(mBox(2), "bKidsLayoutL"));
  // The two-player message is still in the list, so the last entry is the one to look at.
  EXPECT_EQ(fStage.fShownMessages.back(), "tMenuMsgGuideLayouts");
  // Hidden with the boxes while what is left shows.
  fManager.fShowWhatsLeft = 1;
  fManager.mRefreshPlayScreen();
  EXPECT_FALSE(mBox(2).mIsShown());
}

TEST_F(tKidsPanels, TheOnePlayerButtonStartsTheKidsGameUnlessTheGameIsOver) {
  tTileLayout& layout = fManager.mGetBoard2().mGetLayout();
  layout.mAddBox(0, 10, 0);
  // The flag and the game type are both set before the build; together they put the one-player
  // panel at index 1.
  fManager.fKidsTwoPlayer = 1;
  fManager.mGetBoard2().mSetGameType(kGameTwoPlayerTime);
  fManager.mBuildPlayScreen();
  fManager.mRefreshPlayScreen();
  auto* box = dynamic_cast<tKids1PGameBox*>(fManager.mInfoBoxes().at(1).get());
  ASSERT_NE(box, nullptr);
  // Drops what building the screen may have queued, so the count below is the button's own.
  fStage.fQueued.clear();
  EXPECT_TRUE(mPressButton(*box, "bKids1PL"));
  ASSERT_EQ(fStage.fQueued.size(), 1u);
  ASSERT_TRUE(tTileStartEvent::mIs(fStage.fQueued[0]));
  EXPECT_EQ(tTileStartEvent::mFrom(fStage.fQueued[0]).fKids, 1);
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) layout.mPositionAt(i)->fRemoved = 1;
  fManager.mGetBoard2().mUpdateMoveList();
  fStage.fQueued.clear();
  // The result is ignored on purpose: what matters is that no start event is queued, not whether
  // the press was taken.
  mPressButton(*box, "bKids1PL");
  EXPECT_TRUE(fStage.fQueued.empty()) << "the game is over";
}

TEST_F(tKidsPanels, OnTheSmallStageThePanelsAreTheSmallOnes) {
  // Set before the dialogs are made, since they take their group name from the stage's width; the
  // small names lack the "L".
  fStage.fWidth = 640;
  tKids2PlayerDialog two;
  tKidsLayoutDialog layouts;
  EXPECT_EQ(two.mGetGroupName().mToUTF8(), "dKids2PGameDialog");
  EXPECT_EQ(layouts.mGetGroupName().mToUTF8(), "dKidsLayoutDialog");
  // The other two small panels are not opened; a nonzero id shows that their assets exist.
  EXPECT_NE(gFindAssetIdByName("dKidsTileDialog"), 0u);
  EXPECT_NE(gFindAssetIdByName("dKids1PGameDialog"), 0u);
}

}  // namespace
