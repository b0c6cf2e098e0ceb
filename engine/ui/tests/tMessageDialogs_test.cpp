// The game's dialogs as the data tree ships them: the OK dialog opens by name and shows its bound
// text, its button closes it from inside the action and it opens again, it drags; the yes/no
// answers; the test dialog's radio group, check box and counting button; the layouts on both
// stage sizes, pinned as pictures.
#include <gtest/gtest.h>

#include <vector>

#include "engine/bind/tAction.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogPause.h"
#include "engine/ui/tStaticText.h"
#include "engine/ui/tVisGroup.h"
#include "engine/ui/tOkDialog.h"
#include "engine/ui/tScrollTextDialog.h"
#include "engine/ui/tYesNoDialog.h"
#include "platform/headless/tFakeSystemClock.h"
#include "testsupport/tDataDialogFixture.h"

namespace {

// Answers "(none)" when there is no such child or it is not a static text, which keeps that case
// apart from a text that is shown but empty.
tString gShown(tDialogObj* layer, const char* name) {
  auto* text = dynamic_cast<tStaticText*>(layer->mFindChildByName(tString(name)));
  return text != nullptr ? text->mGetShownText() : tString("(none)");
}

TEST_F(tDataDialogTest, TheOkDialogShowsItsTextClosesFromItsButtonOpensAgainAndDrags) {
  // The flag tells how the text is read: false takes it as a tag looked up in the string table,
  // true as the words to show. The layer takes charge of the handler, so the test never deletes
  // it.
  tVisObject* group = fLayer->mOpen(new tOkDialog(tString("tTestSceneWelcome"), false), false);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->mGetObjectId(), int32_t(gFindAssetIdByName("dOkDialog")));
  EXPECT_EQ(gShown(fLayer, "fOkText"), gTextForStringId(gGetStringId("tTestSceneWelcome")));
  auto* button = dynamic_cast<tPushBtn*>(fLayer->mFindChildByName(tString("bOkButton")));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->mGetLabelText(), nullptr);
  EXPECT_EQ(button->mGetLabelText()->mGetShownText(), "OK");
  EXPECT_FALSE(button->mIsDisabled());
  // Laid out for 640 by 480 and centred on the 960 by 720 stage.
  EXPECT_EQ(fLayer->mFindChildByName(tString("pMessagePanel"))->mGetBounds(), tRect(300, 285, 665, 440));
  mExpectPicture("ok_dialog_960.png", 45);

  // The button's centre is kept as the starting point for the drag check further down.
  const auto [x, y] = mCentreOf("bOkButton");
  mClick(x, y);
  EXPECT_FALSE(fLayer->mIsOpen());
  EXPECT_EQ(fLayer->mGetHandler(), nullptr);
  // The closed group's objects go when the stage's trash is emptied, after the click has returned,
  // so the button is still there while its own action runs.
  fStage.mEmptyTrash();
  EXPECT_EQ(fLayer->mGetChildCount(), 0);

  // Again, with a text of its own; dragged by its panel; Escape closes it and is used up.
  ASSERT_NE(fLayer->mOpen(new tOkDialog(tString("A second message."), true), false), nullptr);
  EXPECT_EQ(gShown(fLayer, "fOkText"), "A second message.");
  EXPECT_TRUE(mKey('a'));
  EXPECT_TRUE(fLayer->mIsOpen());
  // The press lands 10 pixels inside the panel's corner at (300, 285). The move to (290, 330) is
  // 20 to the left and 35 down, so the panel goes to (280, 320) at the same size and the button
  // moves by the same amounts.
  EXPECT_TRUE(mMouse(kEvtLeftDown, 310, 295));
  EXPECT_TRUE(mMouse(kEvtMouseMove, 290, 330));
  EXPECT_TRUE(mMouse(kEvtLeftUp, 290, 330));
  EXPECT_EQ(fLayer->mFindChildByName(tString("pMessagePanel"))->mGetBounds(), tRect(280, 320, 645, 475));
  const auto [movedX, movedY] = mCentreOf("bOkButton");
  EXPECT_EQ(movedX, x - 20);
  EXPECT_EQ(movedY, y + 35);
  EXPECT_TRUE(mKey(kKeyEscape));
  EXPECT_FALSE(fLayer->mIsOpen());
  // A tag no table knows shows the table's text for an unknown id.
  fStage.mEmptyTrash();
  ASSERT_NE(fLayer->mOpen(new tOkDialog(tString("tNoSuchMessage"), false), false), nullptr);
  EXPECT_EQ(gShown(fLayer, "fOkText"), "???");
  EXPECT_TRUE(mKey(kKeyEnter));
  EXPECT_FALSE(fLayer->mIsOpen());
}

TEST_F(tDataDialogTest, TheQuestionStoresItsAnswerOrLeavesItOpen) {
  // Starts at 7 so that the check below can see the constructor itself write kUnanswered, before
  // the dialog is opened.
  int32_t answer = 7;
  // The dialog keeps the address and writes the answer when a button is clicked, so the variable
  // has to outlive the dialog.
  tYesNoDialog* question = new tYesNoDialog(tString("Play again?"), &answer, true);
  EXPECT_EQ(answer, tYesNoDialog::kUnanswered);
  ASSERT_NE(fLayer->mOpen(question, false), nullptr);
  EXPECT_EQ(gShown(fLayer, "fYesNoText"), "Play again?");
  mExpectPicture("yes_no_dialog_960.png", 45);
  // Every key is swallowed; none answers.
  EXPECT_TRUE(mKey(kKeyEnter));
  EXPECT_TRUE(mKey(kKeyEscape));
  EXPECT_TRUE(fLayer->mIsOpen());
  EXPECT_EQ(answer, tYesNoDialog::kUnanswered);
  const auto [noX, noY] = mCentreOf("bNo");
  mClick(noX, noY);
  EXPECT_EQ(answer, tYesNoDialog::kNo);
  EXPECT_FALSE(fLayer->mIsOpen());
  fStage.mEmptyTrash();

  // The same variable serves again: each new question first sets it back to kUnanswered. Here the
  // text is a tag and shows the table's words for it.
  ASSERT_NE(fLayer->mOpen(new tYesNoDialog(tString("tTestDialogTitle"), &answer, false), false), nullptr);
  EXPECT_EQ(gShown(fLayer, "fYesNoText"), "Toolkit test");
  const auto [yesX, yesY] = mCentreOf("bYes");
  mClick(yesX, yesY);
  EXPECT_EQ(answer, tYesNoDialog::kYes);
  fStage.mEmptyTrash();
  // Closed by its owner without an answer.
  ASSERT_NE(fLayer->mOpen(new tYesNoDialog(tString("Quit?"), &answer, true), false), nullptr);
  fLayer->mClose();
  fLayer->mRemoveHandler();
  fStage.mEmptyTrash();
  EXPECT_EQ(answer, tYesNoDialog::kUnanswered);
}

// Closes the dialog once by Enter and once by its button, with a letter key in between that is
// used up but leaves it open.
TEST_F(tDataDialogTest, TheLargeMessageShowsSeveralLinesAndClosesAsTheSmallOneDoes) {
  // The line breaks belong to the text itself, and the comparison below expects it back unchanged.
  const tString text(
      "A windstorm blows across the tiles.\nWhile it blows, a tile is free only when the wind has "
      "cleared one of its sides.\nWatch the wind as you choose your pairs.");
  tVisObject* group = fLayer->mOpen(new tLargeOkDialog(text, true), false);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->mGetObjectId(), int32_t(gFindAssetIdByName("dLargeOkDialog")));
  EXPECT_EQ(gShown(fLayer, "fLargeOkText"), text);
  mExpectPicture("large_ok_dialog_960.png", 45);
  EXPECT_TRUE(mKey('a'));
  EXPECT_TRUE(fLayer->mIsOpen());
  EXPECT_TRUE(mKey(kKeyEnter));
  EXPECT_FALSE(fLayer->mIsOpen());
  fStage.mEmptyTrash();
  ASSERT_NE(fLayer->mOpen(new tLargeOkDialog(text, true), false), nullptr);
  const auto [x, y] = mCentreOf("bLargeOkButton");
  mClick(x, y);
  EXPECT_FALSE(fLayer->mIsOpen());
}

TEST_F(tDataDialogTest, UnderFastPlayAnUnansweredQuestionSaysYesAfterFiftySeconds) {
  tFakeSystemClock clock;
  // The fake clock goes in before the ticks are reset, so the tick count starts from the fake
  // time.
  gSetSystemClock(&clock);
  gResetTicksForTests();
  // The second round, with the flag off, goes through the same waits and must get no answer, which
  // ties the automatic Yes to the flag.
  for (const uint8_t fast : {uint8_t(1), uint8_t(0)}) {
    gMJFastPlayFlag = fast;
    int32_t answer = -1;
    ASSERT_NE(fLayer->mOpen(new tYesNoDialog(tString("Next hand?"), &answer, true), false), nullptr);
    // This second passes before the first think and must not count towards the wait.
    clock.mAdvanceMilliseconds(1000);
    fStage.mIdle();  // the first think starts the wait
    // Reaching the limit exactly is not enough; the answer comes one millisecond later, once the
    // wait is longer than kFastPlayAnswerMilliseconds.
    clock.mAdvanceMilliseconds(tYesNoDialog::kFastPlayAnswerMilliseconds);
    fStage.mIdle();
    EXPECT_EQ(answer, tYesNoDialog::kUnanswered) << int(fast);
    clock.mAdvanceMilliseconds(1);
    fStage.mIdle();
    EXPECT_EQ(answer, fast != 0 ? tYesNoDialog::kYes : tYesNoDialog::kUnanswered) << int(fast);
    EXPECT_EQ(fLayer->mIsOpen(), fast == 0);
    // Without the flag the question is still open and has to be closed by hand before the test can
    // go on.
    if (fLayer->mIsOpen()) {
      fLayer->mClose();
      fLayer->mRemoveHandler();
    }
    fStage.mEmptyTrash();
  }
  gMJFastPlayFlag = 0;
  // The fake clock is a local of this test, so the global pointer to it must be cleared before the
  // test returns.
  gSetSystemClock(nullptr);
  gResetTicksForTests();
}

// The game's pause as the dialogs hold it: a count of holds and the tokens given back.
class tCountingPause : public tDialogPauseHook {
 public:
  // The token handed out here must come back through mResume, and the fixed 42 makes it easy to
  // recognise in fTokens.
  intptr_t mPause() override {
    ++fHeld;
    return 42;
  }
  void mResume(intptr_t token) override {
    --fHeld;
    fTokens.push_back(token);
  }
  // Is 1 while one dialog holds the pause and 0 when it has been given back; a second resume for
  // the same pause would take it below 0.
  int32_t fHeld = 0;
  std::vector<intptr_t> fTokens;
};

TEST_F(tDataDialogTest, TheQuitQuestionAnswersByEnterAndEscapeAndPausesWhileOpen) {
  tCountingPause pause;
  gSetDialogPauseHook(&pause);
  struct tCase {
    intptr_t fKey;
    int32_t fAnswer;
  };
  for (const tCase c : {tCase{kKeyEnter, tYesNoDialog::kYes}, tCase{kKeyEscape, tYesNoDialog::kNo}}) {
    // Static so that the answer callback can write to it without a capture, and set back to -1 for
    // each round.
    static int32_t heard = -1;
    heard = -1;
    // No answer variable is given here; a null pointer is accepted and the answer is heard through
    // the callback instead.
    auto* question = new tYesNoDialog(tString("tConfirmExit"), nullptr, false);
    // Enter and Escape answer only after this call; without it a question swallows them both.
    question->mSetKeysAnswer();
    // The 100 comes back as the callback's data and is added to the answer, so one number shows
    // that both arrived.
    question->mSetOnAnswer([](int32_t answer, intptr_t data) { heard = answer + int32_t(data); }, 100);
    ASSERT_NE(fLayer->mOpen(question, false), nullptr);
    EXPECT_EQ(pause.fHeld, 1) << "the game plays on under the question";
    EXPECT_TRUE(mKey('y'));  // other keys are swallowed
    EXPECT_TRUE(fLayer->mIsOpen());
    EXPECT_TRUE(mKey(c.fKey));
    EXPECT_FALSE(fLayer->mIsOpen());
    EXPECT_EQ(heard, c.fAnswer + 100);
    EXPECT_EQ(pause.fHeld, 0) << "the pause outlived the question";
    fStage.mEmptyTrash();
  }
  // Two rounds were played, so the token was given back twice, once for each question.
  EXPECT_EQ(pause.fTokens, (std::vector<intptr_t>{42, 42}));
  // The message and the help dialog hold the pause too, once each.
  ASSERT_NE(fLayer->mOpen(new tOkDialog(tString("Paused?"), true), false), nullptr);
  EXPECT_EQ(pause.fHeld, 1);
  EXPECT_TRUE(mKey(kKeyEnter));
  fStage.mEmptyTrash();
  EXPECT_EQ(pause.fHeld, 0);
  // The hook points at a local object and has to be taken out before that object goes.
  gSetDialogPauseHook(nullptr);
}

TEST_F(tDataDialogTest, TheFatalMessageQuitsOrGoesBackToTheTitleWithoutPausing) {
  tCountingPause pause;
  gSetDialogPauseHook(&pause);
  static int32_t backs = 0;
  backs = 0;
  tFatalOkDialog::gSetBackToTitle([] { ++backs; });
  // The last flag picks the ending: true calls the back-to-title function and leaves the event
  // manager running, false stops the manager and does not call the function.
  ASSERT_NE(fLayer->mOpen(new tFatalOkDialog(tString("The connection was lost."), true, true), false), nullptr);
  EXPECT_EQ(gShown(fLayer, "fOkText"), "The connection was lost.");
  EXPECT_EQ(pause.fHeld, 0) << "the game is not paused under a fatal message";
  EXPECT_TRUE(mKey(kKeyEnter));
  EXPECT_FALSE(fLayer->mIsOpen());
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(gGetEvtMgr().mIsRunning());
  fStage.mEmptyTrash();
  // Without the return flag the program ends without asking.
  ASSERT_NE(fLayer->mOpen(new tFatalOkDialog(tString("tTestDialogTitle"), false, false), false), nullptr);
  EXPECT_TRUE(mKey(kKeyEscape));
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(gGetEvtMgr().mIsRunning());
  // The second dialog stopped the event manager, so it is started afresh for whatever runs after
  // this.
  gGetEvtMgr().mInit();
  fStage.mEmptyTrash();
  tFatalOkDialog::gSetBackToTitle(nullptr);
  gSetDialogPauseHook(nullptr);
}

// The test dialog's handler: a level, a sound switch, a counted button and a message.
class tTestDialog : public tCorvaneDialogHandler {
 public:
  // The base class attaches first. The actions then get their functions, and values and actions
  // are published under the names the dialog's data binds to; those names need not match the
  // fields, as fMessage goes out as "mText".
  void mAttach(tDialogObj* dialog) override {
    tCorvaneDialogHandler::mAttach(dialog);
    fCount.mSet(&tTestDialog::mOnCount, this);
    fExit.mSet(&tTestDialog::mOnExit, this);
    mPublishScope("tTestDialog");
    mPublish(fLevel, "fLevel");
    mPublish(fSound, "fSound");
    mPublish(fClicks, "fClicks");
    mPublish(fMessage, "mText");
    mPublish(fCount, "mCount");
    mPublish(fExit, "mExit");
    // A value of 1 makes the sound check box start out checked.
    fSound.mSet(1);
    fMessage.mSet(tString("Choose a level, then count a few clicks."));
  }
  const tString& mGetGroupName() override { return mNameGroup("dTestDialog"); }
  void mAfterLoad(tVisObject* group) override {
    mCentreOnStage(group);
    // Choosing a radio button needs the buttons to exist, so it is done after the load and not in
    // mAttach.
    mSetRadioValue("gLevel", 2);
  }
  static uint32_t mOnCount(tTestDialog* dialog, intptr_t, intptr_t) {
    // Setting the value is enough to change the number on show, because the text is bound to
    // fClicks.
    dialog->fClicks.mSet(dialog->fClicks.mGet() + 1);
    return 0;
  }
  // Runs from the dialog's own button and is also called directly by the small-stage test; the two
  // extra arguments are unused. The dialog is closed first and its handler removed after that.
  static uint32_t mOnExit(tTestDialog* dialog, intptr_t, intptr_t) {
    dialog->mGetDialog()->mClose();
    dialog->mGetDialog()->mRemoveHandler();
    return 0;
  }

  // fLevel counts the group's buttons from 1, and fSound is 1 for checked and 0 for not.
  tValue<int32_t> fLevel, fSound, fClicks;
  tValueI<tString> fMessage;
  tAction<tTestDialog> fCount, fExit;
};

TEST_F(tDataDialogTest, TheTestDialogsControlsFollowTheirValues) {
  auto* handler = new tTestDialog;
  ASSERT_NE(fLayer->mOpen(handler, false), nullptr);
  EXPECT_EQ(handler->mGetRadioValue("gLevel"), 2);
  EXPECT_EQ(handler->mGetButtonValue("bSound", ""), 1);
  EXPECT_EQ(gShown(fLayer, "fTestClicks"), "0");
  EXPECT_EQ(gShown(fLayer, "fTestTitle"), "Toolkit test");
  mExpectPicture("test_dialog_960.png", 45);

  // The first member is level 1.
  for (const auto& [member, level] :
       std::vector<std::pair<const char*, int32_t>>{{"bLevel1", 1}, {"bLevel3", 3}, {"bLevel2", 2}}) {
    // The group starts on 2 and the clicks go 1, 3, 2, so each click has to change the choice.
    // Both the bound value and the group's own answer must follow.
    const auto [x, y] = mCentreOf(member);
    mClick(x, y);
    EXPECT_EQ(handler->fLevel.mGet(), level) << member;
    EXPECT_EQ(handler->mGetRadioValue("gLevel"), level);
  }
  const auto [soundX, soundY] = mCentreOf("bSound");
  mClick(soundX, soundY);
  EXPECT_EQ(handler->fSound.mGet(), 0);
  // The binding works both ways: the click above changed the value, and setting the value here
  // must change the check box.
  handler->fSound.mSet(1);
  EXPECT_EQ(handler->mGetButtonValue("bSound", ""), 1);
  const auto [countX, countY] = mCentreOf("bCount");
  mClick(countX, countY);
  mClick(countX, countY);
  EXPECT_EQ(gShown(fLayer, "fTestClicks"), "2");
  // Disabled by name, a control takes no click.
  handler->mEnable("bCount", "", false);
  // The count must stay at the 2 reached before the button was disabled.
  mClick(countX, countY);
  EXPECT_EQ(handler->fClicks.mGet(), 2);
  const auto [okX, okY] = mCentreOf("bTestOk");
  mClick(okX, okY);
  EXPECT_FALSE(fLayer->mIsOpen());
}

TEST_F(tDataDialogTest, OnTheSmallStageTheDialogsStandWhereTheyAreLaidOut) {
  // The stage is made small before the layer takes its bounds from it, and both come before the
  // dialog opens, because the dialog is centred as soon as it is loaded.
  fStage.mGetDirtyList().mSetClip(tRect(0, 0, 640, 480));
  fLayer->mResetBounds();
  auto* handler = new tTestDialog;
  ASSERT_NE(fLayer->mOpen(handler, false), nullptr);
  // On a 640 by 480 stage centring shifts by (640 - 640) / 2 = 0 and (480 - 480) / 2 = 0, so these
  // are the numbers of the layout itself.
  EXPECT_EQ(fLayer->mFindChildByName(tString("pTestPanel"))->mGetBounds(), tRect(100, 90, 545, 395));
  mExpectPicture("test_dialog_640.png", 45);
  tTestDialog::mOnExit(handler, 0, 0);
}

}  // namespace

namespace {

// The credits as the About box would show them: headings and lines, long enough to scroll.
const char16_t* const kCredits =
    u"\\tPairlock\nTile matching and mah-jongg\n \n\\tProgramming\nThe engine and its toolkit\nThe tile games\n"
    u"The mah-jongg tables\n \n\\tArt\nTiles, frames and buttons painted by the game's own tools\n \n\\tFonts\n"
    u"DejaVu\nSymbola\n \n\\tThanks\nTo everyone who plays\n \nGood luck!\n";

TEST_F(tDataDialogTest, TheScrollingTextShowsTheTitleTheIconAndItsLinesInThePane) {
  // The first heading of the text becomes the dialog's title, and fLong tells that the text is
  // long enough to scroll.
  const tScrollText credits = gPrepareScrollText(kCredits);
  ASSERT_TRUE(credits.fLong);
  auto* handler = new tScrollTextDialog(credits);
  ASSERT_NE(fLayer->mOpen(handler, true), nullptr);
  EXPECT_EQ(gShown(fLayer, "fTextTitle"), "Pairlock");
  tScrollTextView* view = handler->mGetView();
  ASSERT_NE(view, nullptr);
  // The view is laid over the area that the dialog's data sets aside under the name
  // "cScrollTextArea".
  EXPECT_EQ(view->mGetBounds(), fLayer->mFindChildByName(tString("cScrollTextArea"))->mGetBounds());
  // The text starts at an offset of the view's full height, just below the pane, and each step
  // moves it up by one; after 180 steps the offset is the height less 180.
  for (int32_t i = 0; i < 180; ++i) view->mStep();
  EXPECT_EQ(view->mGetOffset(), view->mHeight() - 180);
  mExpectPicture("scroll_text_960.png", 45);
  fLayer->mClose();
  fLayer->mRemoveHandler();
  fStage.mEmptyTrash();
  // A short text stands still near the top.
  auto* still = new tScrollTextDialog(gPrepareScrollText(u"\\tPairlock\n\nVersion 1\n"));
  ASSERT_NE(fLayer->mOpen(still, true), nullptr);
  // A short text gets a fixed offset near the top, where the long one starts below the pane.
  EXPECT_EQ(still->mGetView()->mGetOffset(), tScrollTextView::kShortTop);
  mExpectPicture("scroll_text_short_960.png", 45);
}

}  // namespace
