// The person's seat drawn headless with the generated art, the built cast, strings and fonts: a
// Chinese table with the person at seat 0, its actions bar laid out on the hint box, at 960 x 720
// and at 640 x 480, pinned at the first discard the person can claim (the claim lit on the bar);
// and the joker dialog's tiles on the screen, each where the dialog's model places it. Each run
// leaves its pictures in the test's build folder (mjperson-<width>.png); copy one over
// tests/data/mjperson_<width>.png when a change to the look is meant.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/tTextButton.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tToolkit.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tTileSet.h"
#include "mahjong/engine/tWall.h"
#include "mahjong/table/tMJActionsBar.h"
#include "mahjong/table/tMJActionsBarDialog.h"
#include "mahjong/table/tMJActionsBarScreen.h"
#include "mahjong/table/tMJHintBox.h"
#include "mahjong/table/tMJJokerDialog.h"
#include "mahjong/table/tMJTableDisplay.h"
#include "testsupport/tMJTableScreen.h"
#include "mahjong/table/tests/tMJPersonSeat.h"
#include "tools/framecmp/tBmpPicture.h"

namespace {

// A table of the rule set with a person at seat 0, its bar on the stage, played to the first
// discard the person could claim (`toClaim`, else a few frames in); `check` then looks at it.
template <typename tCheck>
void gWithPerson(int32_t ruleSet, int32_t width, bool toClaim, tCheck&& check) {
  tMJScreen screen(width, true);  // the sets' removal sequences run on this clock
  gInstallToolkit();              // the bar's buttons
  auto display = std::make_unique<tMJTableDisplay>();
  tTableHarness table(ruleSet, 58, 2, nullptr, display.get());
  tMJManager& manager = *table.fTable;
  table.fStage.fTexts = gLoadShippedTexts({"ustrings.txt", "uscoring.txt", "uspecial.txt"});
  if (ruleSet == kMJAmerican) {
    table.fStage.fFiles["melds.cd"] = gReadBytes(J8_MELD_FILE);
    table.fStage.fFiles["Cards/2000.crd"] = gReadBytes(J8_CARD_FILE);
    table.fStage.fFiles["2000.crd"] = gReadBytes(J8_CARD_FILE);
    gInstallCardEngine(*manager.mGetGame());
    manager.mStartGame();
  }
  manager.fServices.fStageWidth = width;
  manager.mGetGame()->mGetPlayer(0)->fKind = tPlayer::kHuman;
  tMJActionsBar& bar = manager.mCreateActionsBar();
  screen.mStage().mAddChild(&manager);
  manager.mSetBounds(0, 0, width, width * 3 / 4);
  display->mAttach(manager, width);
  manager.mAddChild(display.get());
  tMJActionsBarScreen person(manager);
  screen.mStage().mAddChild(&person);
  display->mBuildTable();
  tGame& game = *manager.mGetGame();
  tPlayer& user = *game.mGetPlayer(0);
  bool reached = false;
  for (int32_t i = 0; i < 40000 && !reached; ++i) {
    screen.mAdvance(static_cast<uint32_t>(tTableHarness::kStep / 1000));
    ASSERT_TRUE(table.mFrame()) << table.fFault;
    if (!toClaim) {
      reached = i == 20;
      continue;
    }
    if (game.fState != game.fRequestedState || manager.fAwaitingPacket) continue;
    reached = bar.mIsEnabled(tMJActionsBar::kPong) || bar.mIsEnabled(tMJActionsBar::kChow) ||
              bar.mIsEnabled(tMJActionsBar::kKong);
    if (reached) break;
    // The person throws its last tile and passes every other discard.
    if (game.fState == tGame::kPlayerTurn && game.fCurrentPlayer == &user && !manager.fUserActed) {
      game.mSelectTile(user.fHand->fConcealed.back());
      bar.mUpdateButtons(false);
      bar.mPress(tMJActionsBar::kDiscard);
    } else if (bar.mIsEnabled(tMJActionsBar::kPass)) {
      bar.mPress(tMJActionsBar::kPass);
    }
  }
  ASSERT_TRUE(reached);
  // The bar's dialog opens on the first frame and takes its buttons on the next.
  for (int32_t frame = 0; frame < 3; ++frame) {
    person.mIdle();
    display->mIdle();
    screen.mStage().mRunFrame();
  }
  check(screen, manager, *display, person);
  screen.mStage().mRemoveChild(&person, false);
  manager.mRemoveChild(display.get(), false);
  screen.mStage().mRemoveChild(&manager, false);
  gRemoveToolkit();
}

// Every shown button stands above the hint box, left of the tiles-left text and clear of the user's
// name plates, in one row, under every rule set at both sizes.
void gExpectRowClear(tMJTableDisplay& display, tMJActionsBarScreen& person) {
  const tRect hint = display.mHintBox()->mGetBounds();
  const tRect wall = display.mWallCountText().mGetBounds();
  int32_t shown = 0;
  for (int32_t b = 0; b < tMJActionsBar::kButtonCount; ++b) {
    auto* button = dynamic_cast<tTextButton*>(person.mFindChildByName(tString(tMJActionsBar::mButtonName(b))));
    ASSERT_NE(button, nullptr) << tMJActionsBar::mButtonName(b);
    if (!button->mIsShown()) continue;
    ++shown;
    const tRect r = button->mGetBounds();
    EXPECT_LE(r.fBottom, hint.fTop) << tMJActionsBar::mButtonName(b);
    EXPECT_LE(r.fRight, wall.fLeft) << tMJActionsBar::mButtonName(b);
    for (int32_t plate = 0; plate < 5; ++plate) EXPECT_FALSE(r.mOverlaps(display.mPlate(plate).mGetBounds())) << plate;
    EXPECT_GE(r.fLeft, 0);
  }
  EXPECT_EQ(shown, tMJActionsBar::kButtonCount - 1);  // Urge only in a network game
}

TEST(tMJPersonPictures, TheBarsRowStandsClearOnTheHintBoxUnderEveryRuleSet) {
  for (const int32_t ruleSet : {kMJAmerican, kMJChinese, kMJJapanese, kMJWestern})
    for (const int32_t width : {640, 960}) {
      SCOPED_TRACE("rule set " + std::to_string(ruleSet) + " width " + std::to_string(width));
      gWithPerson(ruleSet, width, false,
                  [&](tMJScreen&, tMJManager&, tMJTableDisplay& display, tMJActionsBarScreen& person) {
                    gExpectRowClear(display, person);
                  });
    }
}

void gExpectPersonPinned(int32_t width) {
  gWithPerson(
      kMJChinese, width, true, [&](tMJScreen&, tMJManager&, tMJTableDisplay& display, tMJActionsBarScreen& person) {
        gExpectRowClear(display, person);
        tBmpPicture frame;
        std::string error;
        ASSERT_TRUE(gDecodeBmp(gHeadlessDisplay().mEncodeBMP(), frame, error)) << error;
        const std::string actual = "mjperson-" + std::to_string(width) + ".png";
        ASSERT_TRUE(gWritePng24(actual, frame));
        const std::string golden = std::string(J8_TEST_DATA_DIR) + "/mjperson_" + std::to_string(width) + ".png";
        tBmpPicture expected;
        ASSERT_TRUE(gReadPicture(golden, expected, error)) << error << " (the new picture is " << actual << ")";
        const tPictureDifference difference = gComparePictures(expected, frame, 0);
        EXPECT_EQ(difference.fPixels, 0) << "differs from " << golden << " first at (" << difference.fFirstX << ", "
                                         << difference.fFirstY << "); the new picture is " << actual;
      });
}

TEST(tMJPersonPictures, TheLargeTableWithTheBarOnTheHintBoxIsAsPinned) { gExpectPersonPinned(960); }
TEST(tMJPersonPictures, TheSmallTableWithTheBarOnTheHintBoxIsAsPinned) { gExpectPersonPinned(640); }

}  // namespace

namespace {

// The joker dialog on the screen over a chow of 3 and 4 of characters with a joker: every tile of
// the model stands as a dialog tile where the model places it, centred with the dialog; a click on
// the 5 takes it (raised and lit), one on a refused kind only plays the refusal, and a second
// click on the raised 5 sends the choice. The dialog is pinned at 960 x 720.
TEST(tMJPersonPictures, TheJokerDialogsTilesStandWhereItsModelPlacesThemAndTakeClicks) {
  gWithPerson(
      kMJChinese, 960, false,
      [&](tMJScreen& screen, tMJManager& manager, tMJTableDisplay&, tMJActionsBarScreen& person) {
        tMJLogicTile joker(kMJJoker);
        joker.fSerial = 140;
        tTileSet set;
        set.fKind = tTileSet::kChow;
        for (tMJLogicTile* tile :
             {manager.mGetGame()->fWall->mGetTile(2 * 4), manager.mGetGame()->fWall->mGetTile(3 * 4), &joker})
          set.fTiles.push_back(tile);
        manager.mOpenJokerDialog(&set, &joker);
        tMJJokerDialog* model = manager.mGetJokerDialog();
        ASSERT_NE(model, nullptr);
        const auto frame = [&] {
          person.mIdle();
          screen.mStage().mRunFrame();
        };
        for (int32_t i = 0; i < 3; ++i) frame();
        auto* layer = dynamic_cast<tDialogObj*>(person.mGetFirstChild());
        ASSERT_NE(layer, nullptr);
        auto* dialog = dynamic_cast<tMJJokerChoiceDialog*>(layer->mGetHandler());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->mTiles().size(), 3u + 34u);
        const auto expectPlaced = [&] {
          for (size_t i = 0; i < model->mTiles().size(); ++i) {
            const tMJDialogTile& at = model->mTiles()[i];
            const tMJJokerTile& tile = *dialog->mTiles()[i];
            EXPECT_EQ(tile.mGetX(), at.fX + 160) << i;
            EXPECT_EQ(tile.mGetY(), at.fY + 120) << i;
            EXPECT_EQ(tile.fHiliteShown, at.fHilite) << i;
            EXPECT_EQ(tile.fFaceKind, at.fKind) << i;
            EXPECT_NE(tile.mGetSprite(), nullptr) << i;
          }
        };
        expectPlaced();
        const auto click = [&](int32_t kind) {
          const tMJJokerTile& tile = *dialog->mTiles()[static_cast<size_t>(3 + kind)];
          const tRect& b = tile.mGetBounds();
          tEvtRecord down = tMouseEvent{kEvtLeftDown, (b.fLeft + b.fRight) / 2, (b.fTop + b.fBottom) / 2, 0}.mRecord();
          screen.mStage().mHandleEvent(down);
          frame();
        };
        tHarnessStage& stage = dynamic_cast<tHarnessStage&>(manager.fStage);
        click(9);  // a bamboo: refused
        EXPECT_EQ(stage.fSounds.back(), tMJJokerDialog::kSoundRefused);
        EXPECT_EQ(model->mChoice(), 1);
        click(4);
        EXPECT_EQ(stage.fSounds.back(), tMJJokerDialog::kSoundAccepted);
        EXPECT_EQ(model->mChoice(), 4);
        expectPlaced();
        tBmpPicture picture;
        std::string error;
        ASSERT_TRUE(gDecodeBmp(gHeadlessDisplay().mEncodeBMP(), picture, error)) << error;
        ASSERT_TRUE(gWritePng24("mjjoker-960.png", picture));
        const std::string golden = std::string(J8_TEST_DATA_DIR) + "/mjjoker_960.png";
        tBmpPicture expected;
        ASSERT_TRUE(gReadPicture(golden, expected, error)) << error << " (the new picture is mjjoker-960.png)";
        EXPECT_EQ(gComparePictures(expected, picture, 0).fPixels, 0) << "the new picture is mjjoker-960.png";
        click(4);  // the raised one again: taken (the table lets the closed model go in its step)
        EXPECT_TRUE(manager.mGetJokerDialog() == nullptr || manager.mGetJokerDialog()->mIsClosed());
        EXPECT_EQ(manager.fAwaitingPacket, 1);
        for (int32_t i = 0; i < 3; ++i) {
          manager.mThink();
          frame();
        }
        EXPECT_EQ(manager.mGetJokerDialog(), nullptr);
      });
}

}  // namespace
