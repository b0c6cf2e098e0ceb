// The file chooser as the data tree ships it, over a folder of the test's own: the file
// manager's order, choosing by click, double click and keys, Cancel and Escape, the name checks
// and the question before replacing a file (also one whose name differs only by case), the
// dialog's own loop fed with window messages, and its picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/foundation/tClock.h"
#include "engine/ui/tSlider.h"
#include "engine/ui/tTextListBox.h"
#include "engine/ui/tFileChooser.h"
#include "testsupport/tDataDialogFixture.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessMessageBoxes.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tKeys.h"
#include "platform/tSystemClock.h"

namespace {

class tFileChooserTest : public tDataDialogTest {
 protected:
  void SetUp() override {
    tDataDialogTest::SetUp();
    gSetSystemClock(&fClock);
    gHeadlessMessageBoxes().mSetLogging(false);
    gHeadlessMessageBoxes().mSetAnswers("");
    // The folder carries the running test's name, so tests running side by side do not share
    // files. What a broken run left there is removed first.
    fRoot = std::filesystem::temp_directory_path() /
            ("j8_chooser_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(fRoot);
    fFolder = (fRoot / "Saved Games").string();
    // This also creates Saved Games itself. It has to come before the files, because std::ofstream
    // does not create missing folders.
    for (const char* folder : {"Old games", "backup"})
      std::filesystem::create_directories(fRoot / "Saved Games" / folder);
    // The names mix upper and lower case, numbers of different length, a foreign extension and a
    // leading dot, so that order and filter both have something to decide.
    for (const char* file :
         {"Game 10.sav", "Game 2.sav", "arcade.sav", "Zen.SAV", "notes.txt", ".hidden.sav", "backup/inner.sav"})
      std::ofstream(fRoot / "Saved Games" / file) << "x";
  }
  void TearDown() override {
    gHeadlessMessageBoxes().mSetAnswers("");
    gHeadlessMessageBoxes().mSetLogging(true);
    // The clock in use is a member of this fixture and goes away with it, so the global pointer
    // must not keep its address.
    gSetSystemClock(nullptr);
    std::filesystem::remove_all(fRoot);
    tDataDialogTest::TearDown();
  }
  // The layer takes the new dialog and the tests keep a plain pointer to it. They read the result
  // of a finished dialog before calling fStage.mEmptyTrash and do not use the pointer after that.
  tFileChooserDialog* mOpen(bool forSaving, const std::string& name = "") {
    auto* dialog = new tFileChooserDialog(forSaving, name, "sav", fFolder);
    EXPECT_NE(fLayer->mOpen(dialog, false), nullptr);
    return dialog;
  }
  // The centre of the list's row with that label.
  std::pair<int32_t, int32_t> mRow(const std::string& label) {
    auto* box = dynamic_cast<tTextListScrollBox*>(fLayer->mFindChildByName(tString("cFileList")));
    EXPECT_NE(box, nullptr);
    for (tObjBase* child = box != nullptr ? box->mGetFirstChild() : nullptr; child != nullptr;
         child = child->mGetNext())
      if (auto* row = dynamic_cast<tTextToggleButton*>(child); row != nullptr && !row->mIsDisposed())
        if (row->mGetLabel().mToUTF8() == label) {
          const tRect& b = row->mGetBounds();
          return {b.fLeft + 20, (b.fTop + b.fBottom) / 2};
        }
    ADD_FAILURE() << "no row " << label;
    return {-1, -1};
  }
  void mClickRow(const std::string& label) {
    const auto [x, y] = mRow(label);
    mClick(x, y);
  }
  void mClickButton(const char* name) {
    const auto [x, y] = mCentreOf(name);
    mClick(x, y);
  }
  void mType(const std::string& text) {
    // Plain char may be signed, and the cast keeps bytes above 127 from turning into negative key
    // codes.
    for (char c : text) mKey(uint8_t(c));
  }
  static std::string mResult(const tFileChooserDialog& dialog) {
    std::string path;
    return dialog.mGetResult(path) ? path : std::string("(none)");
  }
  static std::string mText(const char* tag, const std::string& name = "") {
    // The expected wording comes from the same string table the dialog uses, with the name put in
    // place of the first ^1. A text without that mark is returned as it is.
    std::string text = gTextForStringId(gGetStringId(tag)).mToUTF8();
    const size_t at = text.find("^1");
    return at == std::string::npos ? text : text.substr(0, at) + name + text.substr(at + 2);
  }
  std::string mIn(const std::string& name) const { return fFolder + "/" + name; }
  // A message to the headless window, as the system would send it.
  static void mPost(eWindowMessage type, intptr_t word, intptr_t engineKey = 0) {
    tWindowMessage message;
    message.fMessage = type;
    message.fWord = word;
    message.fLong = engineKey;
    gHeadlessWindow().mPostMessage(message);
  }

  tFakeSystemClock fClock;
  std::filesystem::path fRoot;
  std::string fFolder;
};

TEST_F(tFileChooserTest, FoldersComeFirstThenTheMatchingFilesInAFileManagersOrder) {
  std::vector<std::string> names;
  // A slash is added to folders here, so the expected list checks the kind of each entry as well
  // as its place.
  for (const tChooserEntry& entry : gListChooserFolder(fFolder, "sav"))
    names.push_back(entry.fName + (entry.fFolder ? "/" : ""));
  EXPECT_EQ(names,
            (std::vector<std::string>{"backup/", "Old games/", "arcade.sav", "Game 2.sav", "Game 10.sav", "Zen.SAV"}));
  // Without an extension to filter by, there are two folders and five files.
  EXPECT_EQ(gListChooserFolder(fFolder, "").size(), 7u);  // notes.txt too, never the hidden one
  EXPECT_TRUE(gListChooserFolder(fFolder + "/missing", "sav").empty());
  // Runs of digits compare as numbers, so 9 comes before 10, leading zeros do not count, and a
  // later number decides when the earlier ones are equal. Case matters only as a last resort,
  // which puts B before b. Each pair is tried both ways round, so two different names never count
  // as equal here.
  const std::vector<std::pair<std::string, std::string>> ordered = {
      {"a", "B"}, {"file9", "file10"}, {"file009", "file10"}, {"x1y2", "x1y10"}, {"B", "b"}, {"ab", "abc"}};
  for (const auto& [less, more] : ordered) {
    EXPECT_TRUE(gChooserNameLess(less, more)) << less << " < " << more;
    EXPECT_FALSE(gChooserNameLess(more, less)) << more << " < " << less;
  }
}

TEST_F(tFileChooserTest, AClickNamesAFileOkChoosesItAndADoubleClickOpensFoldersAndFiles) {
  tFileChooserDialog* dialog = mOpen(false);
  mClickRow("Game 2.sav");
  EXPECT_EQ(dialog->mGetName().mToUTF8(), "Game 2.sav");
  // Folders count as rows: backup 0, Old games 1, arcade.sav 2, Game 2.sav 3.
  EXPECT_EQ(dialog->mGetSelection(), 3);
  mClickButton("bFileOk");
  EXPECT_TRUE(dialog->mIsDone());
  EXPECT_EQ(mResult(*dialog), mIn("Game 2.sav"));
  // The finished dialog is cleared away before another one with the same control names is opened.
  fStage.mEmptyTrash();

  dialog = mOpen(false);
  mClickRow("backup/");
  fClock.mAdvanceMilliseconds(600);  // too slow for a double click
  mClickRow("backup/");
  EXPECT_EQ(dialog->mGetFolder(), fFolder);
  // The time runs from the second click. That one came too late to complete a pair but starts a
  // new one, so the third click, 200 ms later, opens the folder.
  fClock.mAdvanceMilliseconds(200);
  mClickRow("backup/");
  EXPECT_EQ(dialog->mGetFolder(), mIn("backup"));
  ASSERT_EQ(dialog->mGetEntries().size(), 1u);
  mClickButton("bFileUp");
  EXPECT_EQ(dialog->mGetFolder(), fFolder);
  // The button is not held to the folder the dialog was opened on and goes on to that folder's
  // parent.
  mClickButton("bFileUp");
  EXPECT_EQ(dialog->mGetFolder(), fRoot.string());
  dialog->mEnterFolder(fFolder);
  mClickRow("Zen.SAV");
  // The fake clock has not been advanced between these clicks, so they make a double click, which
  // on a file does the same as OK.
  mClickRow("Zen.SAV");
  EXPECT_TRUE(dialog->mIsDone());
  EXPECT_EQ(mResult(*dialog), mIn("Zen.SAV"));
}

TEST_F(tFileChooserTest, KeysMoveTheSelectionEnterOpensAndEscapeOrCancelAnswerNothing) {
  tFileChooserDialog* dialog = mOpen(false);
  mKey(kKeyDown);
  EXPECT_EQ(dialog->mGetSelection(), 0);
  mKey(kKeyEnter);  // the selected folder, with no name typed
  EXPECT_EQ(dialog->mGetFolder(), mIn("backup"));
  // Entering the folder dropped the old selection, so Down starts again at the first row, here the
  // only file.
  mKey(kKeyDown);
  EXPECT_EQ(dialog->mGetName().mToUTF8(), "inner.sav");
  mKey(kKeyEscape);
  EXPECT_TRUE(dialog->mIsDone());
  EXPECT_EQ(mResult(*dialog), "(none)");
  fStage.mEmptyTrash();

  // A folder that is not there yet: its parent.
  fFolder += "/not made/either";
  dialog = mOpen(false);
  EXPECT_EQ(dialog->mGetFolder(), fRoot.string() + "/Saved Games");
  fFolder = dialog->mGetFolder();
  // Six rows end at index 5, and the remaining presses change nothing.
  for (int i = 0; i < 9; ++i) mKey(kKeyDown);  // stops at the last row
  EXPECT_EQ(dialog->mGetSelection(), 5);
  mKey(kKeyUp);
  EXPECT_EQ(dialog->mGetName().mToUTF8(), "Game 10.sav");
  // A file is selected and its name filled in at this point, and Cancel still has to return no
  // path.
  mClickButton("bFileCancel");
  EXPECT_TRUE(dialog->mIsDone());
  EXPECT_EQ(mResult(*dialog), "(none)");
}

TEST_F(tFileChooserTest, ALongListScrollsToTheSelectionAndTheBarFollows) {
  std::filesystem::create_directories(fRoot / "many");
  // Numbers are compared by value, so save 30.sav is the last row; in plain text order it would be
  // save 9.sav.
  for (int i = 1; i <= 30; ++i) std::ofstream(fRoot / "many" / ("save " + std::to_string(i) + ".sav")) << "x";
  fFolder = (fRoot / "many").string();
  tFileChooserDialog* dialog = mOpen(false);
  auto* box = dynamic_cast<tTextListScrollBox*>(fLayer->mFindChildByName(tString("cFileList")));
  auto* bar = dynamic_cast<tSlider*>(fLayer->mFindChildByName(tString("cFileScroll")));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(bar, nullptr);
  const int32_t hidden = box->mGetRowsBounds().mHeight() - box->mGetBounds().mHeight();  // rows below the pane
  EXPECT_GT(hidden, 0);
  EXPECT_EQ(bar->mGetMaximum(), hidden);
  // Forty presses are more than the 30 rows, so the selection surely reaches the end.
  for (int i = 0; i < 40; ++i) mKey(kKeyDown);
  EXPECT_EQ(dialog->mGetName().mToUTF8(), "save 30.sav");
  const auto [x, y] = mRow("save 30.sav");
  EXPECT_GT(y, box->mGetBounds().fTop);
  EXPECT_LT(y, box->mGetBounds().fBottom);
  EXPECT_EQ(bar->mGetValue(), hidden);
  for (int i = 0; i < 40; ++i) mKey(kKeyUp);
  EXPECT_EQ(bar->mGetValue(), 0);
  bar->mSetValue(hidden / 2);  // the bar scrolls the list
  // The rows move up as the bar goes down, so the offset is the negative of the bar's value.
  EXPECT_EQ(-box->mGetScroll().fOffsetY, hidden / 2);
}

TEST_F(tFileChooserTest, NamesAreCheckedAndAFileIsReplacedOnlyAfterAYes) {
  struct tCase {
    bool saving;
    const char* typed;
    const char* answers;  // for the question, when one comes
    bool done;
    std::string result;   // of the folder, when done
    std::string message;  // when not done
  };
  // A name without an extension gets sav before the folder is searched: arcade becomes arcade.sav,
  // which exists, so the question comes. Names match without regard to case, and the result has
  // the spelling found on disk. Spaces around the name are dropped. After a no the dialog stays
  // open and its message is empty.
  const tCase cases[] = {
      {true, "", "", false, "", mText("tFileNoName")},
      {true, "a/b", "", false, "", mText("tFileBadName")},
      {true, "c\\d", "", false, "", mText("tFileBadName")},
      {true, "new", "", true, "new.sav", ""},  // the extension is added
      {true, "new.game", "", true, "new.game", ""},
      {true, "arcade", "no", false, "", ""},
      {true, "arcade", "yes", true, "arcade.sav", ""},
      {true, "ARCADE.sav", "yes", true, "arcade.sav", ""},  // the file on disk, not a second one
      {true, "ARCADE.sav", "no", false, "", ""},
      {false, "GAME 2.SAV", "", true, "Game 2.sav", ""},
      {false, "nothing.sav", "", false, "", mText("tFileMissing", "nothing.sav")},
      {false, "  arcade.sav ", "", true, "arcade.sav", ""},
  };
  for (const tCase& c : cases) {
    gHeadlessMessageBoxes().mSetAnswers(c.answers);
    tFileChooserDialog* dialog = mOpen(c.saving);
    mType(c.typed);
    mKey(kKeyEnter);
    EXPECT_EQ(dialog->mIsDone(), c.done) << c.typed;
    if (c.done) {
      EXPECT_EQ(mResult(*dialog), mIn(c.result)) << c.typed;
    } else {
      EXPECT_EQ(dialog->mGetMessage().mToUTF8(), c.message) << c.typed;
      // A dialog that refused the name is still open and has to be closed before the next case
      // opens its own.
      mKey(kKeyEscape);
    }
    fStage.mEmptyTrash();
  }
  // A folder's name enters the folder, in either dialog.
  tFileChooserDialog* dialog = mOpen(true, "old games");
  mKey(kKeyEnter);
  EXPECT_FALSE(dialog->mIsDone());
  EXPECT_EQ(dialog->mGetFolder(), mIn("Old games"));
  // The typed name stays in the field after the folder is entered, unlike an ordinary choice that
  // would end the dialog.
  EXPECT_EQ(dialog->mGetName().mToUTF8(), "old games");
}

TEST_F(tFileChooserTest, TheLoopTakesTheWindowsInputAndHandsACloseOn) {
  tFileChooser chooser(nullptr);
  tHeadlessWindow& window = gHeadlessWindow();
  // An event of the game's waits for the dialog to go.
  gGetEvtMgr().mPostEvent(tMenuEvent{77}.mRecord());
  // mChoose returns only when the dialog is over, so all its input is queued beforehand. Left
  // moves the caret between n and e, so the w typed next makes nwe, and Enter adds the extension.
  for (char c : std::string("ne")) mPost(kMsgChar, c);
  mPost(kMsgKeyDown, kVkLeft, kKeyLeft);
  mPost(kMsgChar, 'w');
  mPost(kMsgKeyDown, kVkEnter, kKeyEnter);
  std::string chosen;
  EXPECT_TRUE(chooser.mChoose(true, "", "sav", fFolder, chosen));
  EXPECT_EQ(chosen, mIn("nwe.sav"));
  EXPECT_FALSE(fLayer->mIsOpen());
  tEvtRecord record;
  // The game's event is still queued after the dialog's loop, and exactly once, as the empty queue
  // below confirms.
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(record));
  ASSERT_EQ(record.fType, kEvtMenu);
  EXPECT_EQ(tMenuEvent::mFrom(record).fCommand, 77);
  EXPECT_FALSE(gGetEvtMgr().mPopEvent(record));

  mPost(kMsgClose, 0);
  EXPECT_FALSE(chooser.mChoose(false, "", "sav", fFolder, chosen));
  tWindowMessage message;
  // The close ended the chooser without a file, yet it must still be in the window's queue for
  // whoever reads that next.
  ASSERT_TRUE(window.mPeekMessage(message));
  EXPECT_EQ(message.fMessage, kMsgClose);
}

TEST_F(tFileChooserTest, TheGivenNameStandsSelectedUpToItsExtensionSoTypingReplacesIt) {
  struct tCase {
    const char* given;
    const char* typed;
    const char* name;
  };
  // In Pairlock.sav only Pairlock is selected, so typing mine leaves .sav in place. The dot that
  // begins .hidden does not start an extension, so that name is replaced whole.
  for (const tCase c : {tCase{"Pairlock.sav", "mine", "mine.sav"}, tCase{"notes", "x", "x"}, tCase{".hidden", "y", "y"},
                        tCase{"", "z", "z"}}) {
    tFileChooserDialog* dialog = mOpen(true, c.given);
    mType(c.typed);
    EXPECT_EQ(dialog->mGetName().mToUTF8(), c.name) << c.given;
    mKey(kKeyEscape);
    fStage.mEmptyTrash();
  }
}

TEST_F(tFileChooserTest, InItsOwnLoopTheChooserAsksBeforeReplacingInTheWindow) {
  tFileChooser chooser(nullptr);
  tHeadlessWindow& window = gHeadlessWindow();
  // The system's box would say no: only the window's question hears the keys.
  gHeadlessMessageBoxes().mSetAnswers("no,no,no");
  for (char c : std::string("arcade")) mPost(kMsgChar, c);
  mPost(kMsgKeyDown, kVkEnter, kKeyEnter);    // the question comes
  mPost(kMsgChar, 'y');                       // swallowed
  mPost(kMsgKeyDown, kVkEscape, kKeyEscape);  // no: the chooser stays
  mPost(kMsgKeyDown, kVkEnter, kKeyEnter);    // the question again
  mPost(kMsgKeyDown, kVkEnter, kKeyEnter);    // yes
  std::string chosen;
  EXPECT_TRUE(chooser.mChoose(true, "", "sav", fFolder, chosen));
  EXPECT_EQ(chosen, mIn("arcade.sav"));
  tWindowMessage left;
  // Every queued message was used up, the swallowed y included. A leftover would reach the second
  // run below.
  EXPECT_FALSE(window.mPeekMessage(left));

  // Closing the window under the question says no and cancels the chooser; the close is handed on.
  for (char c : std::string("zen.sav")) mPost(kMsgChar, c);
  mPost(kMsgKeyDown, kVkEnter, kKeyEnter);
  mPost(kMsgClose, 0);
  EXPECT_FALSE(chooser.mChoose(true, "", "sav", fFolder, chosen));
  ASSERT_TRUE(window.mPeekMessage(left));
  EXPECT_EQ(left.fMessage, kMsgClose);
  fStage.mEmptyTrash();
  EXPECT_EQ(fStage.mGetChildCount(), 1) << "a layer of the question or the chooser stayed";
}

TEST_F(tFileChooserTest, TheOpenDialogLooksAsPinned) {
  tFileChooserDialog* dialog = mOpen(false);
  mClickRow("Game 10.sav");
  // Checked before the picture, so a click that missed its row shows up here and not as a
  // difference in the image.
  ASSERT_EQ(dialog->mGetName().mToUTF8(), "Game 10.sav");
  mExpectPicture("file_chooser_960.png", 45);
}

}  // namespace
