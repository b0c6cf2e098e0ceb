// The modal text dialog: the text's rewriting, the lines of its pane (centred, headings bold,
// short texts still, long ones climbing and starting again), and its own message loop over a
// stage: what closes it, what it ignores, the stopped clock, and the message box without it.
#include <gtest/gtest.h>

#include <csignal>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/tClock.h"
#include "engine/foundation/tPart.h"
#include "engine/gfx/twBlt.h"
#include "engine/shell/tAppShell.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tScrollTextDialog.h"
#include "engine/ui/tests/tToolkitFixture.h"
#include "platform/tTerminationSignals.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tDisplayBackend.h"
#include "platform/tMessageBoxBackend.h"

namespace {

TEST(tScrollText, TheTextIsRewrittenAndLongTextsAreTold) {
  // "\t" and "\b" become a tab and a backspace; the second of two line feeds goes.
  const tScrollText rewritten = gPrepareScrollText(u"\\tTitle\n\nbody\\b\n\n\nend");
  EXPECT_EQ(tString(u"\tTitle\nbody\b\n\nend"), rewritten.fText);
  EXPECT_EQ(3, rewritten.fLineFeeds);
  // More than 15 line feeds make a long text.
  std::u16string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += u"line\n";
  EXPECT_FALSE(gPrepareScrollText(fifteen.c_str()).fLong);
  EXPECT_TRUE(gPrepareScrollText((fifteen + u"line\n").c_str()).fLong);
  EXPECT_EQ(tString("Heading\nText\b"), gScrollTextForDisplay(gPrepareScrollText(u"\\tHeading\n\n\\b\\bText\\b")));
  EXPECT_EQ(tString("ERROR: No text"), gScrollTextForDisplay(gPrepareScrollText(u"")));
}

class tScrollTextViewTest : public tToolkitFontTest {};

TEST_F(tScrollTextViewTest, LinesAreCentredWrappedAndHeadingsBold) {
  tScrollTextView view(gPrepareScrollText(u"\\tCredits\n\\bMade by a few people who like tiles a lot\n\n\nend"));
  view.mSetBounds(0, 0, 120, 100);
  const int32_t height = gMeasureTextHeight(tString(" "), tScrollTextView::kTextStyle);
  const std::vector<tScrollTextView::tLine>& lines = view.mGetLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0].fText, "Credits");
  EXPECT_TRUE(lines[0].fHeading);
  EXPECT_EQ(lines[0].fWidth, gMeasureTextWidth(tString("Credits"), tScrollTextView::kHeadingStyle));
  // The long line wraps inside the margins, its leading backspace skipped.
  EXPECT_EQ(lines[1].fText.mGetCString()[0], 'M');
  EXPECT_FALSE(lines[1].fHeading);
  for (const tScrollTextView::tLine& line : lines) EXPECT_LE(line.fWidth, 120 - 2 * tScrollTextView::kMargin);
  // An empty line keeps its height; every line stands below the one before.
  EXPECT_EQ(lines[lines.size() - 2].fText, "");
  EXPECT_EQ(lines.back().fText, "end");
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].fTop, lines[i - 1].fTop + height);
  EXPECT_EQ(view.mGetTextHeight(), int32_t(lines.size()) * height);
  // A short text stands still 20 pixels down.
  EXPECT_EQ(view.mGetOffset(), tScrollTextView::kShortTop);
  view.mStep();
  EXPECT_EQ(view.mGetOffset(), tScrollTextView::kShortTop);
  // Without text it says so.
  tScrollTextView empty(gPrepareScrollText(u""));
  empty.mSetBounds(0, 0, 200, 50);
  ASSERT_EQ(empty.mGetLines().size(), 1u);
  EXPECT_EQ(empty.mGetLines()[0].fText, "ERROR: No text");
}

TEST_F(tScrollTextViewTest, ALongTextClimbsAndStartsAgainFromBelow) {
  std::u16string text;
  for (int i = 0; i < 20; ++i) text += u"line\n";
  tScrollTextView view(gPrepareScrollText(text.c_str()));
  view.mSetBounds(0, 0, 100, 50);
  EXPECT_EQ(view.mGetOffset(), 50);  // below the pane
  view.mStep();
  view.mStep();
  EXPECT_EQ(view.mGetOffset(), 48);
  const int32_t total = view.mGetTextHeight();
  for (int32_t i = 0; i < 48 + total; ++i) view.mStep();
  EXPECT_EQ(view.mGetOffset(), -total);  // its last line just gone
  view.mStep();
  EXPECT_EQ(view.mGetOffset(), 50);
}

constexpr const char* kScrollCast = R"(
file ui
palette gamePalette cube
sprite panel rect 300 200 12 13
statictext cScrollTextArea 260 150
group dScrollTextDialog panel@170,140 cScrollTextArea@190,170
)";

// The headless window whose next messages the test scripts, each with a check that runs when the
// loop takes it.
class tScriptedWindow : public tHeadlessWindow {
 public:
  struct tStep {
    tWindowMessage fMessage;
    std::function<void()> fCheck;
  };
  bool mPeekMessage(tWindowMessage& out) override {
    if (fSteps.empty()) return tHeadlessWindow::mPeekMessage(out);
    tStep step = fSteps.front();
    fSteps.erase(fSteps.begin());
    if (step.fCheck) step.fCheck();
    out = step.fMessage;
    return true;
  }
  std::vector<tStep> fSteps;
};

tWindowMessage gMessage(eWindowMessage type, intptr_t word = 0, int32_t x = 0, int32_t y = 0, intptr_t lng = 0) {
  tWindowMessage message;
  message.fMessage = type;
  message.fWord = word;
  message.fLong = lng;
  message.fX = x;
  message.fY = y;
  return message;
}

class tRecordedBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string& title, const std::string& text, int) override {
    fShown.push_back(title + ": " + text);
    return kAnswerOk;
  }
  std::vector<std::string> fShown;
};

class tScrollTextLoopTest : public tToolkitFontTest {
 protected:
  void SetUp() override {
    gSetSystemClock(&fClock);  // no timer comes due by itself
    tPartRegistry::mGet().mResetForTests();
    gResetAppShellForTests();
    fWindow.mReset(2000);  // a loop that never closes ends the test with a close request
    gSetWindowBackend(&fWindow);
    fWindow.mCreateWindow("test", kStageWidth, kStageHeight, false);
    gHeadlessDisplay().mReset();
    gSetDisplayBackend(nullptr);
    gSetMessageBoxBackend(&fBoxes);
    fBlt = std::make_unique<twBlt>();
    gPartsCheckAvailable();
    gPartsInit();
    fBlt->mCreate(0, 0, kStageWidth, kStageHeight);
    tToolkitFontTest::SetUp();
    ASSERT_TRUE(fStage.mSetup());
    mLoad(kScrollCast);
  }
  void TearDown() override {
    fStage.mEmptyTrash();
    tToolkitFontTest::TearDown();
    gSetMessageBoxBackend(nullptr);
    gSetWindowBackend(nullptr);
    gPartsShutdown();
    fBlt.reset();
    tPartRegistry::mGet().mResetForTests();
    gResetAppShellForTests();
    gSetSystemClock(nullptr);
  }
  // The view of the open (or just closed) dialog.
  tScrollTextView* mView() {
    std::function<tScrollTextView*(tObjBase*)> find = [&](tObjBase* object) -> tScrollTextView* {
      if (auto* view = dynamic_cast<tScrollTextView*>(object)) return view;
      for (tObjBase* child = object->mGetFirstChild(); child != nullptr; child = child->mGetNext())
        if (tScrollTextView* found = find(child)) return found;
      return nullptr;
    };
    return find(&fStage);
  }

  tFakeSystemClock fClock;
  tScriptedWindow fWindow;
  tRecordedBoxes fBoxes;
  std::unique_ptr<twBlt> fBlt;
};

TEST_F(tScrollTextLoopTest, TheDialogRunsItsOwnLoopUntilAClickInsideItOrAKeyClosesIt) {
  std::u16string text = u"\\tCredits\n";
  for (int i = 0; i < 20; ++i) text += u"A line of the credits\n";
  int32_t seenHeight = 0;
  bool frozen = true;
  const uint32_t before = gGetTicks();
  fWindow.fSteps = {
      {gMessage(kMsgTimer, kScrollTextTimerId),
       [&] {
         ASSERT_NE(mView(), nullptr);
         seenHeight = mView()->mHeight();
         frozen = frozen && gTicksFrozen();
         fClock.mAdvanceMilliseconds(5000);  // the tick clock does not follow while the dialog is up
       }},
      {gMessage(kMsgTimer, kScrollTextTimerId), nullptr},
      {gMessage(kMsgLeftDown, 0, 10, 10), nullptr},                 // outside: nothing
      {gMessage(kMsgKeyDown, kVkSpace, 0, 0, kKeySpace), nullptr},  // another key: nothing
      {gMessage(kMsgMenuCommand, 5), nullptr},                      // the game behind hears nothing
      {gMessage(kMsgTimer, kScrollTextTimerId), [&] { frozen = frozen && gTicksFrozen(); }},
      {gMessage(kMsgLeftDown, 0, 340, 270), nullptr},  // on the panel, centred on the stage
  };
  gShowScrollTextDialog(tString(text.c_str()), true);
  EXPECT_TRUE(fWindow.fSteps.empty());
  EXPECT_TRUE(frozen);
  EXPECT_FALSE(gTicksFrozen());
  EXPECT_EQ(gGetTicks(), before);
  ASSERT_NE(mView(), nullptr);  // disposed, until the frame's end
  EXPECT_EQ(seenHeight, 150);
  EXPECT_EQ(mView()->mGetOffset(), 150 - 3);
  EXPECT_FALSE(mView()->mIsShown());
  const std::vector<tEvtRecord> events = mDrain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].fType, kEvtTextDialogClosed);
  fStage.mEmptyTrash();
  EXPECT_EQ(fStage.mGetChildCount(), 0);
  EXPECT_TRUE(fBoxes.fShown.empty());

  // Enter and Escape close it; a request to close the window closes it and goes on to the game.
  for (const tWindowMessage& closing : {gMessage(kMsgKeyDown, kVkEnter, 0, 0, kKeyEnter),
                                        gMessage(kMsgKeyDown, kVkEscape, 0, 0, kKeyEscape), gMessage(kMsgClose)}) {
    fWindow.fSteps = {{closing, nullptr}};
    gShowScrollTextDialog(tString("A short text"), false);
    EXPECT_TRUE(fWindow.fSteps.empty());
    fStage.mEmptyTrash();
    EXPECT_EQ(fStage.mGetChildCount(), 0);
  }
  tWindowMessage handedOn;
  ASSERT_TRUE(fWindow.mPeekMessage(handedOn));
  EXPECT_EQ(handedOn.fMessage, kMsgClose);
  EXPECT_TRUE(mDrain().empty());
}

// SIGTERM or SIGINT while the credits are up closes them and leaves the request to the window's
// own loop, which ends the program in order.
TEST_F(tScrollTextLoopTest, ATerminationRequestClosesTheDialog) {
  fWindow.fSteps = {{gMessage(kMsgTimer, kScrollTextTimerId), nullptr}};
  gCatchTerminationSignals();
  raise(SIGTERM);
  gShowScrollTextDialog(tString("A short text"), false);
  fStage.mEmptyTrash();
  EXPECT_EQ(fStage.mGetChildCount(), 0);
  EXPECT_TRUE(gTakeTerminationRequest());
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
}

TEST_F(tScrollTextLoopTest, WithoutTheDialogInTheCastTheTextGoesToAMessageBox) {
  gGetCastMgr().mRelease();
  gShowScrollTextDialog(u"\\tHeading\n\n\\b\\bText", false);
  ASSERT_EQ(fBoxes.fShown.size(), 1u);
  EXPECT_EQ(fBoxes.fShown[0], gGetWindowTitle().mToUTF8() + ": Heading\nText");
  EXPECT_TRUE(mDrain().empty());
}

}  // namespace
