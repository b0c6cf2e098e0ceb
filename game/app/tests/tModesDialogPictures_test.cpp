// The modes' dialogs over the generated data tree, each pinned as a picture: the wall of fame with a
// new entry and its typed name, the two-player set-up, the kids' two-player set-up, the kids'
// no-more-moves question and the fortune cookie of a scene's reward.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "game/modes/tKidsNoMoreMovesDialog.h"
#include "game/modes/tRewardObj.h"
#include "game/modes/tTwoPlayerSetupDialogs.h"
#include "game/modes/tWallOfFameDialog.h"
#include "game/play/tPlayManager.h"
#include "platform/tUserFolders.h"
#include "testsupport/tDataDialogFixture.h"

namespace {

class tModesDialogPictures : public tDataDialogTest {
 protected:
  void SetUp() override {
    tDataDialogTest::SetUp();
    // The fortunes' tables beside the dialogs' own.
    for (const char* table : {"Strings/ufortune.txt", "Strings/ukidsfort.txt"}) {
      std::ifstream in(gProgramFolder() + "/" + table, std::ios::binary);
      ASSERT_TRUE(in) << table;
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      fStage.mGetStringTags().mLoadFromBytes(bytes.data(), bytes.size());
    }
  }
};

TEST_F(tModesDialogPictures, TheWallOfFameWithANewEntry) {
  auto* wall = new tWallOfFameDialog(3725, 0, true);
  ASSERT_NE(fLayer->mOpen(wall, false), nullptr);
  ASSERT_FALSE(wall->mIsClosed()) << "every row and the title are in the resource";
  EXPECT_EQ(wall->mNewRow(), 0);
  EXPECT_EQ(wall->mScore(0).mGet().mToUTF8(), " 01: 02: 05");
  for (const char c : std::string("Kim")) mKey(c);
  EXPECT_EQ(wall->mName(0).mGet().mToUTF8(), "Kim") << "the caret stands in the new row";
  mExpectPicture("wall_of_fame.png", 22);
}

TEST_F(tModesDialogPictures, TheTwoPlayerSetUps) {
  auto* full = new tNew2PlayerSetupDialog();
  ASSERT_NE(fLayer->mOpen(full, false), nullptr);
  // The time spinners follow the kind at the next frame: on for most tiles only.
  for (const int32_t kind : {2, 3, 1}) {
    full->fGameTypeRadio.mSet(kind);
    full->mIdle();
    for (const char* name : {"b2PlayerOneSpinner", "b2PlayerTwoSpinner"}) {
      tObjBase* spinner = full->mFindPart(tString(name));
      ASSERT_NE(spinner, nullptr) << name;
      EXPECT_EQ(spinner->mIsDisabled(), kind != 2) << name << " with kind " << kind;
    }
  }
  mExpectPicture("two_player_setup.png", 22);
  fLayer->mClose();
  fLayer->mRemoveHandler();
  fStage.mEmptyTrash();
  auto* kids = new tKids2PlayerSetupDialog();
  ASSERT_NE(fLayer->mOpen(kids, false), nullptr);
  mExpectPicture("kids_two_player_setup.png", 22);
}

TEST_F(tModesDialogPictures, TheKidsNoMoreMovesQuestion) {
  tPlayManager manager;
  ASSERT_NE(fLayer->mOpen(new tKidsNoMoreMovesDialog(manager), false), nullptr);
  mExpectPicture("kids_no_more_moves.png", 22);
}

TEST_F(tModesDialogPictures, TheFortuneCookie) {
  gRandomSeed = 7;
  auto* cookie = new tRewardDialog(tString("ASTRDLG01"), 0);
  ASSERT_NE(fLayer->mOpen(cookie, false), nullptr);
  for (int32_t line = 0; line < 3; ++line) {
    EXPECT_FALSE(cookie->mCookie(line).mGet().mIsEmpty());
    EXPECT_NE(cookie->mCookie(line).mGet().mFind("tCookie"), 0) << "a fortune's text, not its tag";
  }
  mExpectPicture("fortune_cookie.png", 22);
}

}  // namespace
