// The chat overlay of a network game: lines stacked from the top-left corner, at most 20 (the
// oldest goes first), gone after ten seconds, drawn in the sender's colour over an outline; the
// space bar opens the entry only in a network game; Enter sends "name: text" from the local seat
// through the network object and the line comes back to the overlay; Escape sends nothing.
#include "game/play/tChatManager.h"

#include <gtest/gtest.h>

#include "engine/gfx/tSurface.h"
#include "engine/ui/tControl.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tToolkit.h"
#include "game/play/tests/tPlayTestSupport.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "tools/framecmp/tBmpPicture.h"

namespace {

class tChatManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    fScreen.mLoadTexts();
    gInstallToolkit();

    fScreen.mStage().mAddChild(&fChat);
    fChat.mSetArea();
  }
  void TearDown() override { fScreen.mStage().mRemoveChild(&fChat, false); }
  bool mKey(int32_t key) {
    tEvtRecord event = tKeyEvent{key}.mRecord();
    return fChat.mHandleEvent(event);
  }
  std::vector<std::string> mTexts() const {
    std::vector<std::string> texts;
    for (const tChatText& line : fChat.mGetLines()) texts.push_back(line.mGetLineText().mToUTF8());
    return texts;
  }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen{true};
  tChatManager fChat;
};

TEST_F(tChatManagerTest, TwentyLinesStackFromTheCornerAndTheTwentyFirstPushesTheOldestOut) {
  for (int32_t i = 0; i < 21; ++i) {
    fStage.fNow += 1000;
    fChat.mAddLine(uint32_t(i % 5), tString::mFromUTF8("line " + std::to_string(i)));
  }
  ASSERT_EQ(fChat.mGetLines().size(), tChatManager::kMaxLines);
  EXPECT_EQ(mTexts().front(), "line 1");
  EXPECT_EQ(mTexts().back(), "line 20");
  int32_t index = 0;
  for (const tChatText& line : fChat.mGetLines()) {
    EXPECT_EQ(line.mGetX(), 10);
    EXPECT_EQ(line.mGetY(), 10 + index * (line.mGetBounds().mHeight() - 1)) << index;
    ++index;
  }
  EXPECT_EQ(fStage.fSounds, std::vector<int32_t>(21, tChatManager::kLineSound));
  // A sender that is no seat picks no colour: the line is dropped.
  fChat.mAddLine(5, tString("nobody"));
  EXPECT_EQ(mTexts().back(), "line 20");
}

TEST_F(tChatManagerTest, ALineStaysTenSecondsAndGoesAtTheNextIdleStepAfter) {
  fChat.mAddLine(0, tString("first"));
  fStage.fNow += 4000000;
  fChat.mAddLine(1, tString("second"));
  fStage.fNow += 6000000;  // the first is exactly 10,000 ms old
  fChat.mIdle();
  EXPECT_EQ(mTexts(), (std::vector<std::string>{"first", "second"}));
  fStage.fNow += 1000;
  fChat.mIdle();
  ASSERT_EQ(mTexts(), std::vector<std::string>{"second"});
  EXPECT_EQ(fChat.mGetLines().front().mGetY(), 10) << "the rest moves up";
}

TEST_F(tChatManagerTest, ALineIsDrawnInItsSendersColourOverTheOutline) {
  fChat.mAddLine(2, tString("Hello"));
  const tChatText& line = fChat.mGetLines().front();
  tSurface surface(0, 0, 200, 60, 200, false, false);
  surface.mFillRect(0, nullptr, false, 0, 0);
  const_cast<tChatText&>(line).mSetSurface(&surface);
  const tRect clip(0, 0, 200, 60);
  const_cast<tChatText&>(line).mDraw(&clip);
  int32_t sender = 0, outline = 0, other = 0;
  for (int32_t i = 0; i < 200 * 60; ++i) {
    const uint8_t pixel = surface.mGetPixels()[i];
    if (pixel == 47) ++sender;
    if (pixel == tChatText::kOutlineColour) ++outline;
    if (pixel != 0 && pixel != 47 && pixel != tChatText::kOutlineColour) ++other;
  }
  EXPECT_GT(sender, 10);
  EXPECT_GT(outline, sender) << "the outline surrounds every stroke";
  EXPECT_EQ(other, 0);
}

TEST_F(tChatManagerTest, TheSpaceBarOpensTheEntryOnlyInANetworkGameAndEnterSendsTheLine) {
  EXPECT_FALSE(mKey(' '));
  EXPECT_FALSE(fChat.mGetDialogHost()->mIsOpen()) << "no network game";

  tLoneNetwork network(fStage, {"Ann"});
  ASSERT_TRUE(network.fNet.mHasPlayerNames());
  EXPECT_FALSE(mKey(' ')) << "the space goes on to the others";
  ASSERT_TRUE(fChat.mGetDialogHost()->mIsOpen());
  tObjBase* found = fChat.mGetDialogHost()->mFindChildByName(tString("tChatText"));
  ASSERT_NE(found, nullptr);
  auto* entry = dynamic_cast<tControl*>(found);
  ASSERT_NE(entry, nullptr) << typeid(*found).name();
  EXPECT_TRUE(entry->mHasFocus());
  for (char c : std::string("hi")) mKey(c);
  EXPECT_EQ(entry->mGetText().mToUTF8(), "hi");
  EXPECT_TRUE(mKey(kKeyEnter));
  EXPECT_FALSE(fChat.mGetDialogHost()->mIsOpen());
  fScreen.mStage().mEmptyTrash();
  for (int32_t frame = 0; frame < 3; ++frame) network.mRunFrame(&fChat);
  ASSERT_EQ(mTexts(), std::vector<std::string>{"Ann: hi"});
  EXPECT_EQ(fChat.mGetLines().front().mGetSender(), 0u);

  // Escape closes the entry without a word sent.
  mKey(' ');
  ASSERT_TRUE(fChat.mGetDialogHost()->mIsOpen());
  mKey('x');
  EXPECT_TRUE(mKey(kKeyEscape));
  EXPECT_FALSE(fChat.mGetDialogHost()->mIsOpen());
  fScreen.mStage().mEmptyTrash();
  for (int32_t frame = 0; frame < 3; ++frame) network.mRunFrame(&fChat);
  EXPECT_EQ(mTexts(), std::vector<std::string>{"Ann: hi"});
  fStage.fNet = nullptr;
}

// Three lines and the open entry over the default scene, drawn headless; the run leaves its picture
// in the test's build folder (chat-overlay.png) to copy over the golden one when a change is meant.
TEST_F(tChatManagerTest, TheLinesAndTheEntryDrawAsPinned) {
  tLoneNetwork network(fStage, {"Ann"});
  fScreen.mStage().mInitBackground();
  fStage.mSceneState().mSetScene(tSceneState::kDefaultScene, true);
  ASSERT_TRUE(fScreen.mUsePalette("MJPAL01"));
  fChat.mAddLine(0, tString("Ann: Good luck, everyone!"));
  fChat.mAddLine(2, tString("Cleo: Thanks, you too."));
  fChat.mAddLine(4, tString("Ann left the game."));
  mKey(' ');
  ASSERT_TRUE(fChat.mGetDialogHost()->mIsOpen());
  for (char c : std::string("See you")) mKey(c);
  fScreen.mStage().mRedraw(true);
  fScreen.mStage().mRunFrame();
  tBmpPicture frame;
  std::string error;
  ASSERT_TRUE(gDecodeBmp(gHeadlessDisplay().mEncodeBMP(), frame, error)) << error;
  ASSERT_TRUE(gWritePng24("chat-overlay.png", frame));
  tBmpPicture expected;
  ASSERT_TRUE(gReadPicture(std::string(J8_TEST_DATA_DIR) + "/chat_overlay.png", expected, error)) << error;
  const tPictureDifference difference = gComparePictures(expected, frame, 0);
  EXPECT_EQ(difference.fPixels, 0) << "first at (" << difference.fFirstX << ", " << difference.fFirstY << ")";
  mKey(kKeyEscape);
  fStage.fNet = nullptr;
}

}  // namespace
