// The info boxes' common part: which box stands at which layout record, where a box stands and
// how large it is in each view direction, its draw order, its frame, the show-what's-left mode and
// the layout editor's box.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/gfx/tSurface.h"
#include "game/play/tInfoBox.h"
#include "game/play/tModeInfoBoxes.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "game/play/tScoreInfoBoxes.h"
#include "tPlayTestSupport.h"

namespace {

using enum eInfoBoxKind;

// One row of the choice table: the record's number, the state of the game and the box expected
// there. fWhat names the row in a failure message.
struct tChoiceCase {
  const char* fWhat;
  int32_t fArea;
  tInfoBoxChoice fChoice;
  eInfoBoxKind fExpected;
};

// Starts from prompts and tile count on and the special settings left at their defaults, so each
// row of the table spells out just what makes it different.
tInfoBoxChoice gChoice(int32_t type, bool prompts = true, bool windstorm = false) {
  tInfoBoxChoice c;
  c.fGameType = type;
  c.fPrompts = prompts;
  c.fWindstorm = windstorm;
  c.fTileCount = true;
  return c;
}

// The two kids' flags are separate because they lead to different boxes at record 1 and because
// fKidsTwoPlayer alone moves the two-player box to record 0.
tInfoBoxChoice gKids(int32_t type, bool kids, bool kidsTwoPlayer) {
  tInfoBoxChoice c = gChoice(type);
  c.fKids = kids;
  c.fKidsTwoPlayer = kidsTwoPlayer;
  return c;
}

tInfoBoxChoice gTimer(int32_t type, bool timer, bool prompts) {
  tInfoBoxChoice c = gChoice(type, prompts);
  c.fTimer = timer;
  return c;
}

TEST(tInfoBoxChoice, EachRecordGetsTheBoxOfItsGame) {
  // The tile count has no parameter in the helpers, so the one case without it is prepared by
  // hand.
  tInfoBoxChoice noTileCount = gChoice(0);
  noTileCount.fTileCount = false;
  const tChoiceCase cases[] = {
      {"classic tile count", 0, gChoice(0), kTileBox},
      {"tile count off", 0, noTileCount, kNone},
      {"classic hint", 1, gChoice(0), kHelpfulBox},
      {"windstorm", 1, gChoice(0, true, true), kWindBox},
      {"classic without prompts", 1, gChoice(0, false), kNone},
      {"windstorm without prompts", 1, gChoice(0, false, true), kNone},
      {"two players, not from the kids' setup: tile count", 0, gChoice(7), kTileBox},
      {"two players, not from the kids' setup: panel", 1, gChoice(7), kTwoPlayerMostTilesBox},
      {"kids' two players at record 0", 0, gKids(6, false, true), kTwoPlayerBestTimeBox},
      {"kids' two players competition", 0, gKids(8, false, true), kTwoPlayerCompetitionBox},
      {"kids' game", 1, gKids(3, true, false), kKids2PGameBox},
      {"kids' two players at record 1", 1, gKids(7, false, true), kKids1PGameBox},
      {"kids' panel", 2, gKids(3, true, false), kKidsBox},
      {"kids' tile sets", 3, gKids(7, false, true), kKidsTileSetBox},
      {"no kids' panel in a classic game", 2, gChoice(0), kNone},
      {"race scores", 1, gChoice(10), kScoreBox},
      {"tournament timer", 1, gTimer(4, false, true), kTimerBox},
      {"arcade", 1, gChoice(5), kArcadeBox},
      {"timer game with the timer on", 1, gTimer(1, true, true), kTimerBox},
      {"timer game with the timer off", 1, gTimer(1, false, true), kHelpfulBox},
      {"timer game, timer and prompts off", 1, gTimer(1, false, false), kNone},
      {"record 4", 4, gKids(3, true, true), kNone},
      {"record 5", 5, gChoice(0), kNone},
  };
  // The rows share no state, and a failing one does not stop the rest. Some pairs show which
  // setting wins: with prompts off even a windstorm gets no box, a tournament has its timer with
  // the option off, and a type 1 game without the timer falls back to the hint box and, without
  // prompts too, to none.
  for (const tChoiceCase& c : cases) EXPECT_EQ(gChooseInfoBox(c.fArea, c.fChoice), c.fExpected) << c.fWhat;
}

// A whole-screen board of the built-in layout (records at (0, 2, 0) and (25, 2, 0)) as the
// current manager, with tiles of 60 by 76 pixels.
class tInfoBoxTest : public testing::Test {
 protected:
  // No texts or fonts are loaded here, since these tests look at positions, drawing order and
  // pixels and not at wording.
  void SetUp() override {
    fStage.fCurrent = &fManager;
    gDealBuiltInBoard(fManager.mGetBoard2(), 3);
  }

  tTestPlayStage fStage;
  tPlayManager fManager;
};

TEST_F(tInfoBoxTest, TheScreenMakesTheBoxesOfItsRecordsAndNoneWithoutRecords) {
  fManager.mBuildPlayScreen();
  ASSERT_EQ(fManager.mInfoBoxes().size(), 2u);
  EXPECT_NE(dynamic_cast<tTileBox*>(fManager.mInfoBoxes()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<tHelpfulBox*>(fManager.mInfoBoxes()[1].get()), nullptr);
  // Every box is a part of the screen.
  for (const auto& box : fManager.mInfoBoxes()) {
    size_t entries = 0;
    // Counts the entries by object address. Exactly one is wanted: a box missing from the parts or
    // listed twice would both fail.
    for (const tStatusWatch& part : fManager.mGetParts()) entries += part.fObject == box.get() ? 1 : 0;
    EXPECT_EQ(entries, 1u);
  }

  tTileLayout& layout = fManager.mGetBoard2().mGetLayout();
  // The braces copy both records before the loop starts, so the marks set on the layout do not
  // affect what is being walked through. mDeleteMarked then removes both at once.
  for (const tInfoBoxRecord& record : {layout.mBoxAt(0), layout.mBoxAt(1)})
    layout.mSetBoxFlag(record.x, record.y, record.z);
  ASSERT_TRUE(layout.mDeleteMarked());
  ASSERT_EQ(layout.mNumBoxes(), 0);
  // Building again must also drop the two boxes from before, not merely add none.
  fManager.mBuildPlayScreen();
  EXPECT_TRUE(fManager.mInfoBoxes().empty());
}

TEST_F(tInfoBoxTest, ABoxIsFiveHalfTilesByFourLessTheMarginsOnTheSidesTheLayersFace) {
  // Five half tiles of 30 by four of 38 make 150 by 152, and the record's y of 2 puts the top at
  // 50 + 2 * 38 = 126. In view 0 the layers face right and up, so left is 100 + 3, top 126 + 18,
  // right 250 - 18 and bottom 278 - 3. View 7 has the small margin on all four sides.
  struct tCase {
    int32_t fDirection;
    tRect fBounds;
  };
  // Half tiles of 30 by 38 and a quarter of 15: a facing side's margin is 18, any other 3.
  const tCase cases[] = {
      {0, tRect(103, 144, 232, 275)}, {1, tRect(118, 144, 247, 275)}, {2, tRect(118, 129, 247, 260)},
      {3, tRect(103, 129, 232, 260)}, {7, tRect(103, 129, 247, 275)},
  };
  tInfoBox box;
  EXPECT_EQ(box.mGetDrawOrder(), INT_MIN);  // no manager yet: sorts first
  // Without a manager and a record there is nothing to measure from, so the layout must leave
  // empty bounds.
  box.mLayout();
  EXPECT_TRUE(box.mGetBounds().mIsEmpty());
  fManager.mSetTileSize(60, 76);
  box.mPlace(fManager, 0, 0);  // record (0, 2, 0)
  for (const tCase& c : cases) {
    fManager.mSetViewDirection(c.fDirection, false);
    // Set after the direction in each pass, so that each row is measured from the same origin.
    fManager.mSetOrigin(100, 50);
    box.mLayout();
    EXPECT_EQ(box.mGetBounds(), c.fBounds) << "view " << c.fDirection;
    EXPECT_EQ(box.mGetX(), c.fBounds.fLeft);
    EXPECT_EQ(box.mGetY(), c.fBounds.fTop);
  }
  // It sorts among the tiles as a tile at its grid point: (y * factor y + x * factor x) * 2.
  fManager.mSetFactors(-2, 1, 2, -1);
  // The record has x 0 and y 2, so the x term drops out and the result is 8.
  EXPECT_EQ(box.mGetDrawOrder(), (2 * 2 + 0 * -2) * 2);
}

// The box drawn on its own surface: the palette entry at a point.
class tFrameTest : public tInfoBoxTest {
 protected:
  // Draws the box at bounds chosen by the test instead of those of its record, then reads one
  // pixel. The surface is not cleared first, so a test that changes the rectangle or expects
  // nothing to be drawn has to fill it beforehand. The box keeps the new bounds until its next
  // mLayout.
  uint8_t mDrawAndRead(tInfoBox& box, const tRect& bounds, int32_t x, int32_t y) {
    box.mSetSurface(&fSurface);
    box.mSetBounds(bounds.fLeft, bounds.fTop, bounds.fRight, bounds.fBottom);
    box.mDraw(nullptr);
    // A row of the surface is 200 bytes long, one byte for each pixel.
    return fSurface.mGetPixels()[y * 200 + x];
  }
  tSurface fSurface{0, 0, 200, 200, 200, false, false};
};

TEST_F(tFrameTest, TheFrameHasAnOutlineAndTwoBandsAsThickAsTheBoxIsLarge) {
  tInfoBox box;
  box.mPlace(fManager, 0, 0);
  struct tPoint {
    int32_t fX, fY;
    uint8_t fEntry;
  };
  // 120 by 100: bands 2 pixels thick, the middle one outside the inner one.
  const tRect wide(10, 10, 130, 110);
  // Going down from the top edge at row 10: the outline is one pixel, rows 11 and 12 are the
  // middle band, 13 and 14 the inner one, and 15 is already the inside. The right edge of 130 is
  // exclusive, so the outline there is at 129.
  const tPoint widePoints[] = {{50, 10, 0},  {50, 11, 13}, {50, 12, 13}, {50, 13, 19}, {50, 14, 19},
                               {50, 15, 12}, {10, 50, 0},  {11, 50, 13}, {13, 50, 19}, {129, 50, 0}};
  for (const tPoint& p : widePoints)
    EXPECT_EQ(mDrawAndRead(box, wide, p.fX, p.fY), p.fEntry) << "wide box at " << p.fX << ", " << p.fY;
  // 59 pixels wide: the outline, but no horizontal bands; the vertical ones fall together.
  fSurface.mFillRect(200, nullptr, false, 0, 0);
  const tRect narrow(10, 10, 69, 110);
  // Row 11 already shows the inside, as there is no horizontal band. At column 11 the entry is 19
  // and not 13: where the two vertical bands coincide, the inner one is seen.
  const tPoint narrowPoints[] = {{40, 10, 0}, {40, 11, 12}, {40, 12, 12}, {10, 50, 0}, {11, 50, 19}, {13, 50, 12}};
  for (const tPoint& p : narrowPoints)
    EXPECT_EQ(mDrawAndRead(box, narrow, p.fX, p.fY), p.fEntry) << "narrow box at " << p.fX << ", " << p.fY;
}

TEST_F(tFrameTest, ShowWhatsLeftHidesTheBoxesAtTheNextRefreshButAMarkedEditorBoxStillDraws) {
  fManager.mBuildPlayScreen();
  tInfoBox& tiles = static_cast<tInfoBox&>(*fManager.mInfoBoxes()[0]);
  // Setting the mode does not hide a box by itself; the refresh passes it on, and likewise when
  // the mode ends.
  fManager.fShowWhatsLeft = 1;
  fManager.mRefreshPlayScreen();
  EXPECT_FALSE(tiles.mIsShown());
  fSurface.mFillRect(200, nullptr, false, 0, 0);
  EXPECT_EQ(mDrawAndRead(tiles, tRect(10, 10, 130, 110), 50, 50), 200) << "nothing drawn";
  fManager.fShowWhatsLeft = 0;
  fManager.mRefreshPlayScreen();
  EXPECT_TRUE(tiles.mIsShown());

  tEditorBox editor;
  editor.mPlace(fManager, 0, 0);
  fManager.fShowWhatsLeft = 1;
  const tRect bounds(10, 10, 130, 110);
  EXPECT_EQ(mDrawAndRead(editor, bounds, 50, 50), 200) << "an unmarked box is not drawn";
  fManager.mSetEditorMode(tPlayManager::kEditorSelect);
  // The drawing helper moved the box to the test's rectangle. The layout puts it back at its
  // record before the press is aimed at it.
  editor.mLayout();
  tEvtRecord press = tMouseEvent{kEvtLeftDown, editor.mGetX() + 5, editor.mGetY() + 5, 0}.mRecord();
  ASSERT_TRUE(editor.mHandleEvent(press));
  EXPECT_EQ(mDrawAndRead(editor, bounds, 50, 10), tInfoBox::kMarked) << "the mark's outline";
  EXPECT_EQ(mDrawAndRead(editor, bounds, 50, 11), tInfoBox::kMarked) << "the mark's middle band";
  // The mark recolours the outline and the middle band, while the inner band keeps its usual
  // entry.
  EXPECT_EQ(mDrawAndRead(editor, bounds, 50, 13), tInfoBox::kInnerBand);
}

// A layout editor that records the boxes it is asked to add.
class tEditorManager : public tPlayManager {
 public:
  tEditorManager() : tPlayManager(kEditorBoard, 0) {}
  // Keeps the point instead of inserting anything, so the layout stays as it was and the test can
  // see exactly what was asked for.
  void mInsertEditorBox(const tGridPoint& point) override { fInserted.push_back(point); }
  std::vector<tGridPoint> fInserted;
};

TEST(tEditorBox, SelectModeMarksABoxAndItsRecordAndASecondClickClearsThem) {
  tTestPlayStage stage;
  tEditorManager editor;
  gDealBuiltInBoard(editor.mGetBoard2(), 3);
  editor.mBuildPlayScreen();
  ASSERT_EQ(editor.mInfoBoxes().size(), 2u);
  // A cast to a reference throws if the editor built another kind of box, so the test cannot go on
  // with a wrong one.
  auto& box = dynamic_cast<tEditorBox&>(*editor.mInfoBoxes()[1]);
  tTileLayout& layout = editor.mGetBoard2().mGetLayout();
  tEvtRecord press = tMouseEvent{kEvtLeftDown, box.mGetBounds().fLeft + 4, box.mGetBounds().fTop + 4, 0}.mRecord();

  editor.mSetEditorMode(tPlayManager::kEditorInsert);
  EXPECT_FALSE(box.mHandleEvent(press)) << "insert mode leaves the boxes alone";
  editor.mSetEditorMode(tPlayManager::kEditorSelect);
  // A copy with nothing but the event type changed: the point is still inside the box, so the
  // refusal is due to the type.
  tEvtRecord release = press;
  release.fType = kEvtLeftUp;
  EXPECT_FALSE(box.mHandleEvent(release));
  // The same press twice: the first marks the box and its record at (25, 2, 0), the second clears
  // both. The record at (0, 2, 0) is checked each time to show that the mark goes to the right
  // one.
  for (const uint8_t marked : {1, 0}) {
    ASSERT_TRUE(box.mHandleEvent(press));
    EXPECT_EQ(box.mIsMarked(), marked != 0);
    EXPECT_EQ(layout.mGetBoxFlag(25, 2, 0), marked);
    EXPECT_EQ(layout.mGetBoxFlag(0, 2, 0), 0);
  }
  tMouseEvent away = tMouseEvent::mFrom(press);
  away.fX = box.mGetBounds().fRight + 10;
  tEvtRecord outside = away.mRecord();
  EXPECT_FALSE(box.mHandleEvent(outside));

  // In box mode only the cursor box answers, with the editor adding a box at its point.
  editor.mSetEditorMode(tPlayManager::kEditorBoxes);
  EXPECT_FALSE(box.mHandleEvent(press));
  tEditorBox& cursor = editor.mGetEditorCursorBox();
  // The cursor box takes its place from a grid point given to it, and needs a layout afterwards
  // before its bounds can be aimed at.
  cursor.mSetLayoutPoint(tGridPoint{10, 4, 0});
  cursor.mLayout();
  press = tMouseEvent{kEvtLeftDown, cursor.mGetBounds().fLeft + 4, cursor.mGetBounds().fTop + 4, 0}.mRecord();
  ASSERT_TRUE(cursor.mHandleEvent(press));
  ASSERT_EQ(editor.fInserted.size(), 1u);
  EXPECT_EQ(editor.fInserted[0], (tGridPoint{10, 4, 0}));
  // In box mode a press asks for an insertion and does not toggle the mark as it does in select
  // mode.
  EXPECT_FALSE(cursor.mIsMarked());
}

}  // namespace
