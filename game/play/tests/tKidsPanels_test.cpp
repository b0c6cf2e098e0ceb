// The kids' panels in their info boxes: each opens its dialog in its place, in the stage's size,
// and its button acts unless the game is over.
#include <gtest/gtest.h>

#include <string>

#include "game/common/tSoundIds.h"
#include "game/net/tGameEvents.h"
#include "game/play/tKidsInfoBoxes.h"
#include "game/play/tPlayManager.h"
#include "tPlayTestSupport.h"

namespace {

// The kids' panels, on the play screen of the stage, with the toolkit that makes their controls.
class tKidsPanels : public testing::Test {
 protected:
  void SetUp() override {
    fScreen.mLoadTexts();
    gShowBuiltInBoard(fStage, fScreen, fManager);
  }
  void TearDown() override { fScreen.mStage().mRemoveChild(&fManager, false); }
  void mShowKids() {
    tTileLayout& layout = fManager.mGetBoard2().mGetLayout();
    layout.mAddBox(0, 10, 0);
    layout.mAddBox(25, 10, 0);
    fManager.fKidsGame = 1;
    fManager.mBuildPlayScreen();
    fManager.mRefreshPlayScreen();
  }
  tKidsPanelBox& mBox(int32_t i) { return dynamic_cast<tKidsPanelBox&>(*fManager.mInfoBoxes().at(size_t(i))); }
  // The panel's button, by its name.
  tObjBase* mButton(tKidsPanelBox& box, const char* name) {
    tDialogHandlerBase* handler = box.mPanel().mGetHandler();
    tObjBase* button = handler != nullptr ? handler->mFindPart(tString(name)) : nullptr;
    EXPECT_NE(button, nullptr) << name;
    return button;
  }
  bool mPressButton(tKidsPanelBox& box, const char* name) {
    tObjBase* button = mButton(box, name);
    if (button == nullptr) return false;
    const tRect& b = button->mGetBounds();
    tEvtRecord down = tMouseEvent{kEvtLeftDown, (b.fLeft + b.fRight) / 2, (b.fTop + b.fBottom) / 2, 0}.mRecord();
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
  EXPECT_EQ(fStage.fVoices, std::vector<int32_t>{kVoiceKidsTwoPlayer});
  EXPECT_EQ(fStage.fShownMessages, std::vector<std::string>{"tNotBuiltTwoPlayer"});
  // The layout button opens the guide to layouts itself, as the menu does: no message.
  const size_t messages = fStage.fShownMessages.size();
  EXPECT_TRUE(mPressButton(mBox(2), "bKidsLayoutL"));
  EXPECT_EQ(fStage.fShownMessages.size(), messages);
  // Hidden with the boxes while what is left shows.
  fManager.fShowWhatsLeft = 1;
  fManager.mRefreshPlayScreen();
  EXPECT_FALSE(mBox(2).mIsShown());
}

TEST_F(tKidsPanels, TheOnePlayerButtonStartsTheKidsGameUnlessTheGameIsOver) {
  tTileLayout& layout = fManager.mGetBoard2().mGetLayout();
  layout.mAddBox(0, 10, 0);
  fManager.fKidsTwoPlayer = 1;
  fManager.mGetBoard2().mSetGameType(kGameTwoPlayerTime);
  fManager.mBuildPlayScreen();
  fManager.mRefreshPlayScreen();
  auto* box = dynamic_cast<tKids1PGameBox*>(fManager.mInfoBoxes().at(1).get());
  ASSERT_NE(box, nullptr);
  fStage.fQueued.clear();
  EXPECT_TRUE(mPressButton(*box, "bKids1PL"));
  ASSERT_EQ(fStage.fQueued.size(), 1u);
  ASSERT_TRUE(tTileStartEvent::mIs(fStage.fQueued[0]));
  EXPECT_EQ(tTileStartEvent::mFrom(fStage.fQueued[0]).fKids, 1);
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) layout.mPositionAt(i)->fRemoved = 1;
  fManager.mGetBoard2().mUpdateMoveList();
  fStage.fQueued.clear();
  mPressButton(*box, "bKids1PL");
  EXPECT_TRUE(fStage.fQueued.empty()) << "the game is over";
}

TEST_F(tKidsPanels, OnTheSmallStageThePanelsAreTheSmallOnes) {
  fStage.fWidth = 640;
  tKids2PlayerDialog two;
  tKidsLayoutDialog layouts;
  EXPECT_EQ(two.mGetGroupName().mToUTF8(), "dKids2PGameDialog");
  EXPECT_EQ(layouts.mGetGroupName().mToUTF8(), "dKidsLayoutDialog");
  EXPECT_NE(gFindAssetIdByName("dKidsTileDialog"), 0u);
  EXPECT_NE(gFindAssetIdByName("dKids1PGameDialog"), 0u);
}

}  // namespace
