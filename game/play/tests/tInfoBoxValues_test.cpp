// What the info boxes show as a game goes on: the tiles left and the game's name, the elapsed
// time, the race's scores, the windstorm's wind, the hint sentences with their voices, the
// arcade's score and helps, and the two-player games' names, clocks and counts (the most-tiles box
// also ends the turns).
#include <gtest/gtest.h>

#include <string>

#include "engine/text/tTextStyle.h"
#include "game/common/tSoundIds.h"
#include "game/play/tModeInfoBoxes.h"
#include "game/play/tTwoPlayerInfoBoxes.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "game/play/tScoreInfoBoxes.h"
#include "tPlayTestSupport.h"

namespace {

// Reads the text as it is drawn, so a name cut to its column comes back shorter than the string
// that was set.
std::string gShown(const tStaticText& text) { return text.mGetShownText().mToUTF8(); }
// Looks a text up by its tag, so the expectations hold whatever wording or language the loaded
// texts carry.
std::string gTag(const char* tag) { return tInfoBox::mText(tag).mToUTF8(); }

// A whole-screen board of the built-in layout (box records at (0, 2, 0) and (25, 2, 0)) as the
// current manager, on the headless screen with the game's texts and fonts.
class tInfoBoxValues : public testing::Test {
 protected:
  // The texts are loaded and the size variant and metrics settled before any box is built, because
  // the tests compare positions and text widths in pixels. The deal comes last and leaves a full
  // board of 144 tiles.
  void SetUp() override {
    fScreen.mLoadTexts();
    fStage.fCurrent = &fManager;
    // The tiles of the large screen, as the screen set-up gives them.
    tSceneState& scene = fStage.mSceneState();
    scene.mResolveSizeVariant(scene.fSceneId, true);
    fManager.mComputeMetrics();
    gDealBuiltInBoard(fManager.mGetBoard2(), 3);
  }
  // The screen of a game of that type; the box at record `i` as a `T`.
  template <typename T>
  T& mBuild(int32_t type, int32_t i) {
    // The game type must be set before the screen is built: it decides which kind of box stands at
    // a record. A mode flag, preference or kids' setting that affects this choice has to be in
    // place before the call as well. The screen is built anew each time, so take the returned
    // reference afresh and do not go on using one from an earlier call.
    fManager.mGetBoard2().mSetGameType(type);
    fManager.mBuildPlayScreen();
    EXPECT_GT(fManager.mInfoBoxes().size(), size_t(i));
    // The cast checks that the record really got a box of type `T`. The expectation after it does
    // not stop the function, which has to return a reference, so a test asking for the wrong type
    // fails there and then has no valid box to work with.
    auto* box = dynamic_cast<T*>(fManager.mInfoBoxes().at(size_t(i)).get());
    EXPECT_NE(box, nullptr);
    return *box;
  }
  // Marks the first `count` positions as removed, starting from position 0 each time. The counts
  // of successive calls therefore do not add up: 72 followed by 74 leaves 74 tiles removed, not
  // 146. The flags are written directly, so the move list has to be updated here before mHasMoves
  // can be asked. The boxes learn of it at their next refresh or event.
  void mRemoveTiles(int32_t count) {
    tTileLayout& layout = fManager.mGetBoard2().mGetLayout();
    for (int32_t i = 0; i < count; ++i) layout.mPositionAt(i)->fRemoved = 1;
    fManager.mGetBoard2().mUpdateMoveList();
  }
  // Five pixels in from the top left corner lies inside a box of the sizes used here. The point is
  // taken from the current bounds, so the box must be laid out first.
  static tEvtRecord mPressIn(const tObjBase& box) {
    tEvtRecord press = tMouseEvent{kEvtLeftDown, box.mGetBounds().fLeft + 5, box.mGetBounds().fTop + 5, 0}.mRecord();
    return press;
  }

  // Members are destroyed in reverse order, so the manager goes before the stage that holds a
  // pointer to it in fCurrent.
  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
  tPlayManager fManager;
};

TEST_F(tInfoBoxValues, TheTileBoxCountsTheTilesLeftUnderTheGamesName) {
  tTileBox& box = mBuild<tTileBox>(0, 0);
  EXPECT_EQ(gShown(box.mNameLine1()), gTag("tClassicPairlock"));
  EXPECT_EQ(gShown(box.mNameLine2()), gTag("tClassicPairlockPt2"));
  EXPECT_EQ(gShown(box.mLabel()), gTag("tTiles"));
  EXPECT_EQ(gShown(box.mCount()), "144");
  mRemoveTiles(2);
  // The count is read again after a refresh, the step that carries a changed board into the box's
  // text.
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mCount()), "142");
  // Centred, the count under the label, the name above it.
  const tRect& b = box.mGetBounds();
  const tRect& count = box.mCount().mGetBounds();
  // Integer division leaves an odd spare pixel on the right: a text 40 wide in a box 129 wide
  // starts 44 pixels in and has 45 after it.
  EXPECT_EQ(count.fLeft, b.fLeft + (b.mWidth() - count.mWidth()) / 2);
  // A rectangle's bottom lies one past its last row, so equal values mean that the two lines touch
  // without overlapping.
  EXPECT_EQ(count.fTop, box.mLabel().mGetBounds().fBottom);
  EXPECT_LT(box.mNameLine2().mGetBounds().fBottom, box.mLabel().mGetBounds().fTop);
  EXPECT_GE(box.mNameLine1().mGetBounds().fTop, b.fTop + 1) << "inside the frame";

  // A press inside is the box's own, with the click sound.
  tEvtRecord press = mPressIn(box);
  EXPECT_TRUE(box.mHandleEvent(press));
  EXPECT_EQ(fStage.fSounds, std::vector<int32_t>{1});
  tMouseEvent outside = tMouseEvent::mFrom(press);
  // The same press moved three pixels past the right edge, so that the position alone makes the
  // box refuse it.
  outside.fX = b.fRight + 3;
  press = outside.mRecord();
  EXPECT_FALSE(box.mHandleEvent(press));

  struct tCase {
    int32_t fType;
    uint8_t fWindstorm;
    const char* fLine1;
  };
  // The first row is game type 0 again, now with the mode flag set, and shows that the flag and
  // not the type alone picks the title. The flag is written before each build and goes back to 0
  // for the later rows.
  for (const tCase& c : {tCase{0, 1, "tWindstorm"}, tCase{1, 0, "tClassicTimer"}, tCase{10, 0, "tDuvizevozir"}}) {
    fManager.mGetBoard2().mSetModeFlag(c.fWindstorm);
    EXPECT_EQ(gShown(mBuild<tTileBox>(c.fType, 0).mNameLine1()), gTag(c.fLine1)) << c.fLine1;
  }
}

TEST_F(tInfoBoxValues, InJapaneseTheTileBoxShowsOnlyItsLabelAndCountInLargerType) {
  fStage.fJapanese = 1;
  tTileBox& box = mBuild<tTileBox>(0, 0);
  // The name lines still exist as objects but are not attached to the box, so they have no parent
  // and are not among its two children.
  EXPECT_EQ(box.mGetChildCount(), 2);
  EXPECT_EQ(box.mLabel().mGetParent(), &box);
  EXPECT_EQ(box.mNameLine1().mGetParent(), nullptr);
  // The low byte of the style word is compared on its own, which leaves the other style bits free
  // to change.
  EXPECT_EQ(box.mLabel().mGetStyle().fStyleWord & 0xFF, 24u);
  EXPECT_EQ(box.mCount().mGetStyle().fStyleWord & 0xFF, 16u);
  EXPECT_EQ(box.mCount().mGetBounds().fTop, box.mLabel().mGetBounds().fBottom);
}

TEST_F(tInfoBoxValues, TheWindBoxExplainsTheWindInForce) {
  // Without this flag, record 1 of a type 0 game gets the hint box, and the cast in mBuild would
  // fail.
  fManager.mGetBoard2().mSetModeFlag(1);
  tWindBox& box = mBuild<tWindBox>(0, 1);
  // Texts 0 and 1 are the captions and 2 to 5 the messages, so message n stands at index n + 1:
  // message 4 at 5, message 1 at 2.
  EXPECT_EQ(gShown(box.mTextAt(0)), gTag("tEastWestWindCaption1"));
  EXPECT_EQ(gShown(box.mTextAt(5)), gTag("tEastWestWindMessage4"));
  fManager.mGetBoard2().mSetWind(1);
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mTextAt(0)), gTag("tNorthSouthWindCaption1"));
  EXPECT_EQ(gShown(box.mTextAt(2)), gTag("tNorthSouthWindMessage1"));
  // The captions at the top, the messages stacked from the bottom, each line centred and inside
  // the frame.
  const tRect& b = box.mGetBounds();
  EXPECT_LT(box.mTextAt(1).mGetBounds().fBottom, box.mTextAt(2).mGetBounds().fTop);
  // Centring and containment are checked for each text, but stacking from index 3 on: text 2 has a
  // caption above it, and that gap was checked just before. Neighbouring messages may overlap by
  // one pixel, hence the - 1.
  for (int32_t i = 0; i < tWindBox::kTexts; ++i) {
    const tRect& t = box.mTextAt(i).mGetBounds();
    EXPECT_EQ(t.fLeft, b.fLeft + (b.mWidth() - t.mWidth()) / 2) << i;
    EXPECT_TRUE(b.mContainsRect(t)) << i;
    if (i >= 3) {
      EXPECT_GE(t.fTop, box.mTextAt(i - 1).mGetBounds().fBottom - 1) << i;
    }
  }
  fManager.mGetBoard2().mSetWind(7);  // no such wind: the texts stay
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mTextAt(0)), gTag("tNorthSouthWindCaption1"));
}

TEST(tTimerBox, TheElapsedTimeIsHoursMinutesAndSeconds) {
  // Each field has at least two digits, with a space before it. 3725 seconds are 1 * 3600 + 2 * 60
  // + 5, shown as 01, 02 and 05, and 3599 is the last value before the hour turns over.
  const std::pair<int64_t, const char*> cases[] = {
      {0, " 00: 00: 00"}, {3599, " 00: 59: 59"}, {3600, " 01: 00: 00"}, {3725, " 01: 02: 05"}, {36000, " 10: 00: 00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(tTimerBox::mFormatElapsed(seconds).mToUTF8(), text) << seconds;
}

TEST_F(tInfoBoxValues, TheTimerBoxRunsWithTheGameStopsInAPauseAndShowsAValueWithoutTheTimer) {
  tLoneNetwork net(fStage);
  // The option must be on before the build: with it off, a type 1 game has the hint box at record
  // 1 instead of the timer.
  fStage.fPrefs["Timer"] = 1;
  tTimerBox& box = mBuild<tTimerBox>(1, 1);
  // Times are in microseconds. The half second shows that the clock cuts fractions off: 3599.5 s
  // still reads 59: 59, and one second later 3600.5 s reads 01: 00: 00.
  fManager.mGetBoard2().mSetStartTime(fStage.fNow - 3599.5e6);
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mShown()), " 00: 59: 59");
  fStage.fNow += 1e6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mShown()), " 01: 00: 00");
  EXPECT_EQ(box.mShown().mGetBounds().fLeft, box.mGetBounds().fLeft + 4);
  EXPECT_EQ(box.mShown().mGetBounds().fTop, box.mGetBounds().fTop + 24);

  fManager.mPauseGame(false);
  fStage.fNow += 20e6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mShown()), " 01: 00: 00") << "the pause stops the clock";
  // After resuming, two more seconds give 3602.5 s of play. The 20 s of the pause are left out,
  // since otherwise the clock would read 01: 00: 22.
  fManager.mResumeGame(false);
  fStage.fNow += 2e6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mShown()), " 01: 00: 02");

  // Switched off during play: the first player's name and value from the next refresh on.
  fStage.fPrefs["Timer"] = 0;
  fManager.mGetBoard2().mGetPlayerValue(0) = 7;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mShown()), "Ann: 7");

  // A tournament keeps time whatever the option says.
  tTimerBox& tournament = mBuild<tTimerBox>(4, 1);
  fManager.mGetBoard2().mSetStartTime(fStage.fNow - 61e6);
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(tournament.mShown()), " 00: 01: 01");
}

TEST_F(tInfoBoxValues, TheScoreBoxListsEverySeatWithItsScoreEndingInsideTheBox) {
  tLoneNetwork net(fStage, {"Ann", "Bob", "Cyrus Longname-Abercrombie"});
  ASSERT_EQ(net.fNet.mCountHumans(), 3);
  // The network with its three players is set up before the build. Each occupied seat adds two
  // children, a name and a score, which gives the six expected next.
  tScoreBox& box = mBuild<tScoreBox>(10, 1);
  EXPECT_EQ(box.mGetChildCount(), 6);
  fManager.mGetBoard2().mGetPlayerValue(1) = 12;
  fManager.mRefreshPlayScreen();
  const char* prefixes[] = {"1 Ann", "2 Bob", "3 Cy"};
  for (int32_t seat = 0; seat < 3; ++seat) {
    SCOPED_TRACE(seat);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. How many letters of the long name survive depends on the font, so no more than its
    // beginning is fixed.
    EXPECT_EQ(gShown(box.mNameText(seat)).rfind(prefixes[seat], 0), 0u) << gShown(box.mNameText(seat));
    EXPECT_LE(box.mNameText(seat).mGetBounds().mWidth(), 96) << "cut to the name column";
    EXPECT_EQ(box.mScoreText(seat).mGetBounds().fRight, box.mGetBounds().fRight - 4);
    if (seat > 0) {
      // A row starts on the last pixel row of the one above, so neighbouring rows share one pixel.
      EXPECT_EQ(box.mNameText(seat).mGetBounds().fTop, box.mNameText(seat - 1).mGetBounds().fBottom - 1);
    }
  }
  EXPECT_EQ(gShown(box.mScoreText(1)), "12");
  EXPECT_LT(gShown(box.mNameText(2)).size(), std::string("3 Cyrus Longname-Abercrombie").size());
  // The fourth seat has its text object, but with three players nothing is written into it.
  EXPECT_TRUE(box.mNameText(3).mGetShownText().mIsEmpty());
}

TEST_F(tInfoBoxValues, AScoreOfThreeDigitsIsShownWholeRightOfItsName) {
  tLoneNetwork net(fStage, {"Ann", "Bob", "Cyrus Longname-Abercrombie"});
  tScoreBox& box = mBuild<tScoreBox>(10, 1);
  const int32_t values[] = {134, 576, 7};
  // The values 134, 576 and 7 mix wide and narrow scores, so each row has to find its own border
  // between name and score.
  for (int32_t seat = 0; seat < 3; ++seat) fManager.mGetBoard2().mGetPlayerValue(seat) = values[seat];
  fManager.mRefreshPlayScreen();
  for (int32_t seat = 0; seat < 3; ++seat) {
    SCOPED_TRACE(seat);
    const tStaticText& score = box.mScoreText(seat);
    const tStaticText& name = box.mNameText(seat);
    EXPECT_EQ(gShown(score), std::to_string(values[seat]));
    // Measures the shown digits in the score's own style. A box narrower than that would cut the
    // number even though the text itself is right.
    EXPECT_GE(score.mGetBounds().mWidth(), gMeasureTextWidth(score.mGetShownText(), score.mGetStyle().fStyleWord))
        << "every digit fits";
    EXPECT_EQ(score.mGetBounds().fRight, box.mGetBounds().fRight - 4);
    EXPECT_LE(name.mGetBounds().fRight, score.mGetBounds().fLeft) << "the name stops before the score";
  }
  // A score that shrinks again gives its room back to the name column.
  fManager.mGetBoard2().mGetPlayerValue(0) = 3;
  fManager.mRefreshPlayScreen();
  // Seat 1 still shows 576, which makes it the measure for the single digit now shown at seat 0.
  EXPECT_LT(box.mScoreText(0).mGetBounds().mWidth(), box.mScoreText(1).mGetBounds().mWidth());
  EXPECT_EQ(gShown(box.mScoreText(0)), "3");
}

TEST_F(tInfoBoxValues, TheHintFollowsTheClicksAndTheBoardAndIsSpokenOnceInTheKidsGame) {
  tHelpfulBox& box = mBuild<tHelpfulBox>(0, 1);
  tEvtRecord status = tClickResultEvent{3}.mRecord();  // blocked
  // The box takes no click result before its first update, so this has to come before the status
  // is handed over.
  fManager.mInfoBoxes()[1]->mUpdate();
  EXPECT_FALSE(box.mHandleEvent(status)) << "the other objects see the status too";
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulTileNotFreeString"));

  // Set after the build on purpose: a kids' game built from the start would put a different box at
  // record 1. The press then makes the box work out its sentence again from the same blocked
  // click, now in the kids' wording and with a voice.
  fManager.fKidsGame = 1;
  tEvtRecord press = mPressIn(box);
  ASSERT_TRUE(box.mHandleEvent(press));
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulBlockedString"));
  EXPECT_EQ(fStage.fVoices, std::vector<int32_t>{20});
  ASSERT_TRUE(box.mHandleEvent(press));
  EXPECT_EQ(fStage.fVoices, std::vector<int32_t>{20}) << "the same sentence is not spoken again";

  status = tClickResultEvent{2}.mRecord();  // no match
  box.mHandleEvent(status);
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulDoesntMatchString"));
  // Half of the 144 tiles are gone. The board has changed since the last click, so the sentence
  // about the mismatch gives way to the default one.
  mRemoveTiles(72);
  // Without a free pair the box would show its sentence for a blocked board, so the test stops
  // here if the deal leaves none.
  ASSERT_TRUE(fManager.mGetBoard2().mHasMoves());
  box.mHandleEvent(press);
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulDefaultString"));
  EXPECT_EQ(fStage.fVoices.back(), 25);
  // Two tiles more than before, not 74 more. With 70 left instead of 72, less than half of the
  // board remains, and the praise appears; exactly half is not yet enough.
  mRemoveTiles(74);
  ASSERT_TRUE(fManager.mGetBoard2().mHasMoves());
  box.mHandleEvent(press);
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulAttaBoyString"));
  EXPECT_EQ(fStage.fVoices.back(), 27);
  // The sentence wraps inside the frame.
  EXPECT_TRUE(box.mGetBounds().mContainsRect(box.mShown().mGetBounds()));
}

// A shuffle or a move taken back changes the board without a click: the next refresh makes the
// sentence speak of the board as it stands, not of the last click.
TEST_F(tInfoBoxValues, TheHintFollowsABoardChangedWithoutAClick) {
  tHelpfulBox& box = mBuild<tHelpfulBox>(0, 1);
  // This first refresh also gives the box the state of the full board, against which later changes
  // are noticed.
  fManager.mRefreshPlayScreen();
  tEvtRecord status = tClickResultEvent{2}.mRecord();  // no match
  box.mHandleEvent(status);
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulDoesntMatchString"));
  fManager.mRefreshPlayScreen();  // nothing changed on the board: the sentence stays
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulDoesntMatchString"));
  mRemoveTiles(2);
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulDefaultString"));
  // No pair left, then the pairs come back (as after a shuffle or a move taken back).
  tTileLayout& layout = fManager.mGetBoard2().mGetLayout();
  std::vector<uint8_t> kept;
  // The flags are kept as they stand after two removals, so the restored board is the one that
  // showed the default sentence.
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) kept.push_back(layout.mPositionAt(i)->fRemoved);
  // Takes tiles away one at a time and updates the move list after each, until no pair is free.
  // Stopping at the first such board matters, because an emptied board would also have no moves.
  for (int32_t i = 0; i < layout.mNumPositions() && fManager.mGetBoard2().mHasMoves(); ++i) {
    layout.mPositionAt(i)->fRemoved = 1;
    fManager.mGetBoard2().mUpdateMoveList();
  }
  // Makes sure that the board is blocked and not cleared.
  ASSERT_GT(fManager.mGetBoard2().mNumTiles(), 0);
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulUhohString"));
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) layout.mPositionAt(i)->fRemoved = kept[size_t(i)];
  fManager.mGetBoard2().mUpdateMoveList();
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulDefaultString"));
}

TEST_F(tInfoBoxValues, TheHintWaitsForTheFirstRefresh) {
  tHelpfulBox& box = mBuild<tHelpfulBox>(0, 1);
  // Laying the box out gives it a place and its temporary text but does not count as the first
  // refresh.
  fManager.mInfoBoxes()[1]->mLayout();
  EXPECT_EQ(gShown(box.mShown()), gTag("tHelpfulTempString"));
  // The screen built and laid out, but no refresh since the box was placed.
  tHelpfulBox fresh;
  fresh.mPlace(fManager, 1, 0);
  tEvtRecord status = tClickResultEvent{2}.mRecord();
  // The same status is sent twice. Before the update it leaves the temporary text alone, and after
  // it the sentence follows.
  fresh.mHandleEvent(status);
  EXPECT_EQ(gShown(fresh.mShown()), gTag("tHelpfulTempString"));
  fresh.mUpdate();
  fresh.mHandleEvent(status);
  EXPECT_EQ(gShown(fresh.mShown()), gTag("tHelpfulDoesntMatchString"));
}

TEST_F(tInfoBoxValues, TheArcadeBoxShowsItsFourValuesStackedFromTheBottom) {
  tArcadeBox& box = mBuild<tArcadeBox>(kGameArcade, 1);
  // Nine zeros stand for an empty score. The padding is a minimum width, so 12340 gets four
  // leading zeros while a ten-digit score is not cut.
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kScore)), "000000000");
  fStage.fArcade[0] = 12340;
  fStage.fArcade[1] = 3;
  fStage.fArcade[2] = 2;
  fStage.fArcade[3] = 1;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kScore)), "000012340");
  // The stage is padded to two digits and set apart from its prefix by a space. The helps and
  // backs follow their prefixes directly and without padding.
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kStage)), gTag("tArcadeStagePrefix") + " 03");
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kHelps)), gTag("tArcadeHelpPrefix") + "2");
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kBacks)), gTag("tArcadeBackPrefix") + "1");
  fStage.fArcade[0] = 1234567890;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mLineAt(tArcadeBox::kScore)), "1234567890") << "ten digits show whole";
  // Bottom up, centred, inside the box; the score is the largest line.
  const tRect& b = box.mGetBounds();
  for (int32_t i = tArcadeBox::kScore; i < tArcadeBox::kLines; ++i) {
    const tRect& t = box.mLineAt(i).mGetBounds();
    EXPECT_EQ(t.fLeft, b.fLeft + (b.mWidth() - t.mWidth()) / 2) << i;
    EXPECT_TRUE(b.mContainsRect(t)) << i;
    if (i > 0) {
      // Tops grow with the index, so the score is the highest line and the backs, the last one,
      // stand nearest the bottom edge.
      EXPECT_LT(box.mLineAt(i - 1).mGetBounds().fTop, t.fTop) << i;
    }
  }
  EXPECT_EQ(box.mLineAt(tArcadeBox::kBacks).mGetBounds().fBottom, b.fBottom - 5);
  EXPECT_GT(box.mLineAt(tArcadeBox::kScore).mGetBounds().mHeight(),
            box.mLineAt(tArcadeBox::kBacks).mGetBounds().mHeight());
  tEvtRecord press = tMouseEvent{kEvtLeftDown, b.fLeft + 5, b.fTop + 5, 0}.mRecord();
  EXPECT_TRUE(box.mHandleEvent(press));
  EXPECT_EQ(fStage.fSounds, std::vector<int32_t>{kSoundRefused});
}

TEST(tTwoPlayerBox, ATimeIsWholeMinutesAndTwoDigitSecondsAndNeverBelowNothing) {
  // Seconds are cut off and not rounded: 75.4 gives 1: 15, and 60.999999 is still 1: 00. The
  // minutes have no fixed width, so 600 makes the text one character longer. Negative times count
  // as 0, which keeps a minus sign out of the clock.
  const std::pair<double, const char*> cases[] = {{75.4, "  1: 15"},      {0, "  0: 00"},    {15.999999, "  0: 15"},
                                                  {60.999999, "  1: 00"}, {600, "  10: 00"}, {-2.5, "  0: 00"},
                                                  {-61, "  0: 00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(tTwoPlayerBox::mFormatTime(seconds).mToUTF8(), text) << seconds;
}

TEST_F(tInfoBoxValues, TheMostTilesTurnEndsWhenItsTimeRunsOutAndNeverWhilePaused) {
  fStage.fPrefs["2PlayerDifficultyForPlayerOne"] = 4;
  fStage.fPrefs["2PlayerDifficultyForPlayerTwo"] = 9;  // outside 1 to 4: taken as 1
  tPairlockBase& board = fManager.mGetBoard2();
  auto& box = mBuild<t2PlayerMostTilesBox>(kGameTwoPlayerTiles, 1);
  // The turn's state is written directly: whose turn it is, and the moment in microseconds at
  // which it began. The box derives the time left from that and the stage's clock.
  board.mGetCurrentPlayer() = 0;
  board.mGetPlayerClock(0) = fStage.fNow;
  board.mGetPlayerValue(0) = 6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mTextAt(tTwoPlayerBox::kClock1)), "  0: 15");
  // The player who is not on turn has a clock without minutes, in contrast to 0: 00, which would
  // mean a time run out.
  EXPECT_EQ(gShown(box.mTextAt(tTwoPlayerBox::kClock2)), "  : 00");
  EXPECT_EQ(gShown(box.mTextAt(tTwoPlayerBox::kCount1)), "6");
  EXPECT_EQ(box.mTextAt(tTwoPlayerBox::kCount1).mGetBounds().fRight, box.mGetBounds().fRight - 4);
  const double start = fStage.fNow;
  // The limit at difficulty 4 is 15999999 microseconds, so this refresh falls one short of it.
  fStage.fNow = start + 15999998;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(board.mGetCurrentPlayer(), 0) << "a microsecond is left";
  // Paused past the limit: the turn stays.
  board.mGetPauseTime() = start + 20e6;
  fManager.fPaused = 1;
  fStage.fNow = start + 30e6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(board.mGetCurrentPlayer(), 0);
  fManager.fPaused = 0;
  // The stage's clock goes back to exactly the limit. With the pause lifted, a turn ends as soon
  // as its time is fully used, not one step later.
  fStage.fNow = start + 15999999;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(board.mGetCurrentPlayer(), 1) << "15.999999 s at difficulty 4";
  // Player two's turn, at the default difficulty; player one's clock is blank.
  board.mGetPlayerClock(1) = fStage.fNow;
  // Player two's preference of 9 counts as difficulty 1, so a turn that has just begun shows a
  // full minute.
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(box.mTextAt(tTwoPlayerBox::kClock2)), "  1: 00");
  EXPECT_EQ(gShown(box.mTextAt(tTwoPlayerBox::kClock1)), "  : 00");
}

TEST_F(tInfoBoxValues, TheBestTimeAndCompetitionClocksCountTheTimeUsed) {
  tPairlockBase& board = fManager.mGetBoard2();
  fManager.mSetPlayerOneName(tString("Ann"));
  fManager.mSetPlayerTwoName(tString("Bob"));
  auto& best = mBuild<t2PlayerBestTimeBox>(kGameTwoPlayerTime, 1);
  EXPECT_EQ(best.mTextAt(tTwoPlayerBox::kCount1).mGetParent(), nullptr) << "no counts";
  board.mGetCurrentPlayer() = 1;
  // Turn times hold what earlier turns used, in microseconds. Player one is waiting and shows 75.4
  // s as 1: 15, while player two adds the 5 s of the running turn to the stored 10 s and shows 0:
  // 15.
  board.mGetTurnTime(0) = 75.4e6;
  board.mGetTurnTime(1) = 10e6;
  board.mGetPlayerClock(1) = fStage.fNow - 5e6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(best.mTextAt(tTwoPlayerBox::kName1)), gTag("tP1") + " Ann");
  EXPECT_EQ(gShown(best.mTextAt(tTwoPlayerBox::kClock1)), "  1: 15");
  EXPECT_EQ(gShown(best.mTextAt(tTwoPlayerBox::kClock2)), "  0: 15");

  auto& race = mBuild<t2PlayerCompetitionBox>(kGameTwoPlayerCompetition, 1);
  fManager.mSetTwoPlayerCount(7, 0);
  board.mGetCurrentPlayer() = 0;
  board.mGetPlayerClock(0) = fStage.fNow - 3e6;
  // Clears the 75.4 s left from the first half of the test, which would otherwise be added to the
  // 3 s of this turn.
  board.mGetTurnTime(0) = 0;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(race.mTextAt(tTwoPlayerBox::kCount1)), "X7");
  EXPECT_EQ(gShown(race.mTextAt(tTwoPlayerBox::kClock1)), "  0: 03");
  // The last pair gone: the clock stands at its last value.
  tTileLayout& layout = board.mGetLayout();
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) layout.mPositionAt(i)->fRemoved = 1;
  board.mUpdateMoveList();
  // A minute passes with no tiles left. A clock still running would read 1: 03.
  fStage.fNow += 60e6;
  fManager.mRefreshPlayScreen();
  EXPECT_EQ(gShown(race.mTextAt(tTwoPlayerBox::kClock1)), "  0: 03");
}

TEST_F(tInfoBoxValues, ALongNameIsCutAndTheKidsTitlesShowOnlyFromTheKidsSetup) {
  fManager.mSetPlayerOneName(tString("Maximiliana Wolfeschlegelsteinhausen"));
  auto& plain = mBuild<t2PlayerBestTimeBox>(kGameTwoPlayerTime, 1);
  fManager.mRefreshPlayScreen();
  EXPECT_LE(plain.mTextAt(tTwoPlayerBox::kName1).mGetBounds().mWidth(), 110);
  EXPECT_LT(gShown(plain.mTextAt(tTwoPlayerBox::kName1)).size(), size_t(40));
  // The title texts exist in the box but stay without a parent outside the kids' setup.
  EXPECT_EQ(plain.mTextAt(tTwoPlayerBox::kTitle1).mGetParent(), nullptr);
  // Must be set before the build. It moves the two-player box from record 1 to record 0, which is
  // why the next line asks for record 0.
  fManager.fKidsTwoPlayer = 1;
  auto& titled = mBuild<t2PlayerMostTilesBox>(kGameTwoPlayerTiles, 0);
  EXPECT_EQ(gShown(titled.mTextAt(tTwoPlayerBox::kTitle1)), gTag("t2PlayerKidsTitleForMostTiles"));
  EXPECT_EQ(gShown(titled.mTextAt(tTwoPlayerBox::kTitle2)), gTag("t2PlayerKidsTitleForMostTilesPt2"));
  EXPECT_EQ(titled.mTextAt(tTwoPlayerBox::kTitle1).mGetParent(), &titled);
  EXPECT_LT(titled.mTextAt(tTwoPlayerBox::kTitle2).mGetBounds().fTop,
            titled.mTextAt(tTwoPlayerBox::kName1).mGetBounds().fTop);
}

}  // namespace
