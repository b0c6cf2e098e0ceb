// Buttons driven by window messages through the shell's real message loop: the messages become
// events, each frame drains them into the stage's tree, and the button's look and clicks follow.
#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/tPart.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tests/tToolkitFixture.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tWindowBackend.h"

namespace {

// Every control-clicked event that reaches the tree.
class tClickListener : public tObjBase {
 public:
  bool mHandleEvent(tEvtRecord& event) override {
    if (event.fType == kEvtControl) ++fClicks;
    return false;
  }
  int fClicks = 0;
};

struct tStep {
  eWindowMessage fMessage;
  int32_t fX, fY;
  const char* fSprite;  // what the button shows after the frame
  int fActions;         // the bound action's calls so far
  int fClicks;          // control-clicked events so far
};

// The window messages of one frame, posted after the frame before it ran.
struct tScript {
  const std::vector<tStep>* fSteps = nullptr;
  size_t fNext = 0;
  tPushBtn* fButton = nullptr;
  const tTestDialog* fDialog = nullptr;
  const tClickListener* fListener = nullptr;
  std::vector<std::string> fSeen;
};
tScript* gScript = nullptr;

std::string gSpriteName(uint32_t id) { return gGetAssetName(id).mToUTF8(); }

void gScriptedFrame() {
  gIdleCallback();
  tScript& script = *gScript;
  if (script.fNext > 0) {
    script.fSeen.push_back(gSpriteName(script.fButton->mGetSpriteAssetId()) + " " +
                           std::to_string(script.fDialog->fOk) + " " + std::to_string(script.fListener->fClicks));
  }
  tWindowMessage message;
  if (script.fNext == script.fSteps->size()) {
    message.fMessage = kMsgQuit;
  } else {
    const tStep& step = (*script.fSteps)[script.fNext++];
    message.fMessage = step.fMessage;
    message.fX = step.fX;
    message.fY = step.fY;
    message.fModifiers = step.fMessage == kMsgLeftDown ? uint32_t(kWinModLeft) : 0u;
  }
  gHeadlessWindow().mPostMessage(message);
}

class tMessageLoopTest : public tToolkitTest {
 protected:
  void SetUp() override {
    gSetSystemClock(&fClock);  // no timer comes due by itself
    tPartRegistry::mGet().mResetForTests();
    gResetAppShellForTests();
    gHeadlessWindow().mReset(-1);
    gSetWindowBackend(nullptr);
    gHeadlessWindow().mCreateWindow("test", kStageWidth, kStageHeight, false);
    tToolkitTest::SetUp();
  }
  void TearDown() override {
    tToolkitTest::TearDown();
    gResetAppShellForTests();
    gHeadlessWindow().mReset(-1);
    tPartRegistry::mGet().mResetForTests();
    gSetSystemClock(nullptr);
  }

  tFakeSystemClock fClock;
};

TEST_F(tMessageLoopTest, APressAndReleaseInsideGiveExactlyOneClickThatCallsTheBoundAction) {
  mLoad(kControlsCast);
  tClickListener* listener = new tClickListener;
  fStage.mAddChild(listener);
  tPushBtn* ok = mMake<tPushBtn>("ok", 100, 50);
  ASSERT_NE(ok, nullptr);
  const std::vector<tStep> steps = {
      {kMsgMouseMove, 105, 55, "hover", 0, 0},
      {kMsgLeftDown, 105, 55, "hoverDown", 0, 0},
      {kMsgMouseMove, 300, 300, "up", 0, 0},        // out while pressed: the leave step
      {kMsgMouseMove, 106, 56, "hoverDown", 0, 0},  // back in: pressed again
      {kMsgLeftUp, 106, 56, "hover", 1, 1},
      {kMsgMouseMove, 300, 300, "up", 1, 1},
      // Pressed outside, released inside: no click.
      {kMsgLeftDown, 300, 300, "up", 1, 1},
      {kMsgMouseMove, 105, 55, "hover", 1, 1},
      {kMsgLeftUp, 105, 55, "hover", 1, 1},
      // Pressed and released inside again: one more.
      {kMsgLeftDown, 104, 54, "hoverDown", 1, 1},
      {kMsgLeftUp, 104, 54, "hover", 2, 2},
  };
  tScript script;
  script.fSteps = &steps;
  script.fButton = ok;
  script.fDialog = &fDialog;
  script.fListener = listener;
  gScript = &script;
  gSetIdleCallback(gScriptedFrame);
  EXPECT_EQ(gMessageLoop(), 0);
  gScript = nullptr;

  std::vector<std::string> expected;
  for (const tStep& step : steps)
    expected.push_back(std::string(step.fSprite) + " " + std::to_string(step.fActions) + " " +
                       std::to_string(step.fClicks));
  EXPECT_EQ(script.fSeen, expected);
}

}  // namespace
