// The American card editor of the real program in a virtual X server: the parts, the data tree, the
// window shell and the SDL window run as in the game, on a fake clock and a fixed seed. From the
// title an American table starts; its Custom Card Editor opens the editor under the card-editor
// bar. Two hands are built group by group with the mouse (the group buttons, a blank place of the
// hand's tiles that makes a group reaching it, the lists' choices as their clicks post them, the
// name typed), then sorted, a value changed, undone and redone, the card saved and exported as a
// page through the file chooser, a new card made and the saved one opened again; leaving gives
// the game bar back, whose View Card opens the viewer on the card in play and View Close Hands the
// viewer on the hands the user's tiles come closest to. The window is pictured with the reopened
// card (pinned) and with both viewers beside it. Run by CTest under xvfb-run;
// argument 1 is the expected picture, argument 2 where the actual one goes ("card_viewer.png",
// "card_close_hands.png" and the saved "summer.crd" and "summer.html" go beside it to be looked at).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/ui/tFileChooser.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "mahjong/cardedit/tMJCardEditorDialog.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tKeys.h"
#include "platform/tSystemClock.h"

namespace {

std::string gExpected, gActual;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kMahJonggCommand = 44;
constexpr int32_t kFrameLimit = 12000;
constexpr int32_t kActionFrames = 12;  // frames between two of the player's actions

using road::gBeside;
using road::gSdl;

void gClickAt(int32_t x, int32_t y) {
  road::gPost(kMsgMouseMove, x, y);
  road::gPost(kMsgLeftDown, x, y);
  road::gPost(kMsgLeftUp, x, y);
}
void gType(const std::string& text) {
  for (const char c : text) road::gPost(kMsgChar, 0, 0, c);
}
void gKey(int32_t key) { road::gPost(kMsgKeyDown, 0, 0, key, key); }

class tEditorStage : public road::tSolverStage {
 public:
  using road::tSolverStage::tSolverStage;
  enum eEditorStep { kAtTitle, kStarting, kEditing, kDone };

  void mFrame() override {
    fStep = kQuitting;  // the solver plays no tiles in this run
    fClock.mAdvanceMilliseconds(road::kFrameMilliseconds);
    tMyStage::mFrame();
    if (++fFrames > kFrameLimit && fEditor != kDone) mEditorFail("the editor's road did not reach its end in time");
    mEditorStep();
  }
  void mEditorFail(const std::string& why) {
    fProblems += why + " (editor step " + std::to_string(fEditor) + ", action " + std::to_string(fAction) + ", frame " +
                 std::to_string(fFrames) + ")\n";
    mEndEditor();
  }
  void mEndEditor() {
    fEditor = kDone;
    gGetEvtMgr().mRequestQuit(0, false);
  }
  bool mShot(const std::string& path) { return gSdl().mGetDisplay().mScreenshot(path + ".bmp"); }

  // The file chooser runs a loop of its own, which draws the stage without a frame: there the
  // name of the file goes in, once for each chooser.
  void mRedraw(bool blitAll) override {
    road::tSolverStage::mRedraw(blitAll);
    if (fChooserName.empty() || !mChooserOpen()) return;
    if (fChooserName == "*") {
      gKey(kKeyDown);  // opening: the folder's first card
    } else {
      for (int32_t i = 0; i < 8; ++i) gKey(kKeyBackspace);
      gType(fChooserName);
    }
    gKey(kKeyEnter);
    fChooserName.clear();
  }
  bool mChooserOpen() const { return road::gFileChooserOpen(*this); }

  // The centre of an editor's part by name.
  static std::pair<int32_t, int32_t> mCentre(const char* name) {
    tObjBase* part = gCardEditor != nullptr ? gCardEditor->mFindPart(tString(name)) : nullptr;
    if (part == nullptr) return {-1, -1};
    const tRect& b = part->mGetBounds();
    return {(b.fLeft + b.fRight) / 2, (b.fTop + b.fBottom) / 2};
  }
  static void mClickPart(const char* name) {
    const auto [x, y] = mCentre(name);
    gClickAt(x, y);
  }
  static void mClickPlace(int32_t place) {
    const tRect face = gCardEditor->mTileRow()->mFaceRect(place);
    gClickAt((face.fLeft + face.fRight) / 2, (face.fTop + face.fBottom) / 2);
  }
  // The list's choice of a value of the current group, as a click on its row posts it.
  static void mChoose(uint32_t list, int32_t value) {
    const tMJCardEditorCard& card = gCardEditor->mCard();
    const std::vector<int32_t>& offered = list == tMJCardEditorDialog::kTypeListId   ? card.mOfferedTypes()
                                          : list == tMJCardEditorDialog::kSizeListId ? card.mOfferedSizes()
                                                                                     : card.mOfferedSuits();
    gPostEvent(tListChosenEvent{tMJCardEditorCard::mPositionOf(offered, value), list}.mRecord());
  }
  static void mGroup(std::vector<std::function<void()>>& out, int32_t button, int32_t type, int32_t size) {
    const std::string name = "bCEGroup" + std::to_string(button);
    out.push_back([name] { mClickPart(name.c_str()); });
    out.push_back([type] { mChoose(tMJCardEditorDialog::kTypeListId, type); });
    out.push_back([size] { mChoose(tMJCardEditorDialog::kSizeListId, size); });
  }
  static void mName(std::vector<std::function<void()>>& out, const std::string& name) {
    out.push_back([name] {
      mClickPart("bCEHandName");
      gKey(kKeyEnd);
      for (int32_t i = 0; i < 12; ++i) gKey(kKeyBackspace);
      gType(name);
    });
  }
  void mMenu(int32_t command) { gPostEvent(tMenuEvent{command}.mRecord()); }
  std::string mCheck(bool ok, const std::string& what) { return ok ? "" : what + "; "; }

  std::vector<std::function<void()>> mActions() {
    std::vector<std::function<void()>> a;
    // The first hand: north and east kongs, west and south pungs; the east kong from the blank
    // place four on, the rest from the group buttons.
    mName(a, "Winds");
    mGroup(a, 1, kGroupNorth, 4);
    a.push_back([] { mClickPlace(7); });
    a.push_back([] { mChoose(tMJCardEditorDialog::kTypeListId, 18); });
    mGroup(a, 3, 19, 3);
    mGroup(a, 4, 20, 3);
    a.push_back([this] { fFirstValid = gCardEditor->mCard().mCurrentHand()->mIsValid(); });
    a.push_back([] { mClickPart("bCEAddHand"); });
    // The second hand: three dragon kongs and a pair of jokers.
    mName(a, "Dragons");
    mGroup(a, 1, kGroupRedDragon, 4);
    mGroup(a, 2, kGroupGreenDragon, 4);
    mGroup(a, 3, kGroupWhiteDragon, 4);
    mGroup(a, 4, kGroupJoker, 2);
    a.push_back([this] { mMenu(tMJCardEditorDialog::kCmdSort); });
    a.push_back([this] {
      const tMJCardEditorCard& card = gCardEditor->mCard();
      fSorted = card.mHandCount() == 2 && card.mHands()[0]->fName == u"Dragons" && card.mCurrent() == 0;
    });
    // A value of 50, undone and redone.
    a.push_back([] { gPostEvent(tListChosenEvent{9, tMJCardEditorDialog::kScoreListId}.mRecord()); });
    a.push_back([] { mClickPart("bCEUndoHand"); });
    a.push_back([this] { fUndone = gCardEditor->mCard().mCurrentHand()->fScore == 25; });
    a.push_back([] { mClickPart("bCEUndoHand"); });
    a.push_back([this] { fRedone = gCardEditor->mCard().mCurrentHand()->fScore == 50; });
    // Save As and Save HTML through the chooser, a new card, and the saved one opened again.
    a.push_back([this] {
      fChooserName = "summer";
      mMenu(tMJCardEditorDialog::kCmdSaveAs);
    });
    a.push_back([this] {
      fChooserName = "summer";
      mMenu(tMJCardEditorDialog::kCmdSaveHtml);
    });
    a.push_back([this] { mMenu(tMJCardEditorDialog::kCmdNew); });
    a.push_back([this] { fNewCard = gCardEditor->mCard().mHandCount() == 1; });
    a.push_back([this] {
      fChooserName = "*";
      mMenu(tMJCardEditorDialog::kCmdOpen);
    });
    a.push_back([this] {
      const tMJCardEditorCard& card = gCardEditor->mCard();
      fReopened = card.mHandCount() == 2 && card.mHands()[1]->fName == u"Winds" && card.mHands()[0]->fScore == 50 &&
                  gCardEditor->mCardName() == u"summer";
      fShots += mShot(gActual) ? 1 : 0;
    });
    // Leaving gives the game bar back; View Card opens the viewer on the card in play.
    fLeaveAt = a.size();
    a.push_back([this] { mMenu(tMJCardEditorDialog::kCmdLeave); });
    a.push_back([this] {
      fLeft = gCardEditor == nullptr && gMJManager->fCardEditorMode == 0;
      mMenu(163);
    });
    a.push_back([this] {
      fViewer = gCardEditor != nullptr && gCardEditor->mIsViewer() && gCardEditor->mCard().mHandCount() > 1;
      fShots += mShot(gBeside(gActual, "card_viewer.png")) ? 1 : 0;
      gKey(kKeyEnter);
    });
    a.push_back([this] {
      fViewerLeft = gCardEditor == nullptr;
      mMenu(164);
    });
    // View Close Hands: the viewer on the hands the user's tiles come closest to, the closest first.
    a.push_back([this] {
      if (gCardEditor == nullptr) return;  // a hand the card does not come close to says so instead
      const tMJCardEditorCard& card = gCardEditor->mCard();
      fCloseSorted = card.mCurrent() == 0;
      for (int32_t i = 1; i < card.mHandCount(); ++i)
        fCloseSorted = fCloseSorted && card.mHands()[size_t(i - 1)]->fCloseness >= card.mHands()[size_t(i)]->fCloseness;
      fCloseHands = card.mHandCount();
      fShots += mShot(gBeside(gActual, "card_close_hands.png")) ? 1 : 0;
      gKey(kKeyEnter);
    });
    a.push_back([] {});
    return a;
  }

  void mEditorStep() {
    tGame* game = gMJManager != nullptr ? gMJManager->mGetGame() : nullptr;
    switch (fEditor) {
      case kAtTitle:
        if (mTitleShown()) {
          gSetPref(kPrefMahJonggVersion, kMJAmerican);
          gRandomSeed = kSeed;
          gPostEvent(tMenuEvent{kMahJonggCommand}.mRecord());
          fEditor = kStarting;
          fStepFrame = fFrames;
        }
        break;
      case kStarting:
        if ((fFrames - fStepFrame) % 60 == 59 && road::gDialogOpen()) {
          gRandomSeed = kSeed;
          gKey(kKeyEnter);
        }
        if (game != nullptr && game->mGetState() >= tGame::kCharleston1 && game->mGetState() <= tGame::kNextDraw &&
            !road::gDialogOpen()) {
          mMenu(120);
          fActions = mActions();
          fEditor = kEditing;
          fStepFrame = fFrames;
        } else if (fFrames - fStepFrame > 3000) {
          mEditorFail("no American hand started from the title");
        }
        break;
      case kEditing: {
        const int32_t since = fFrames - fStepFrame;
        if (since < 30 || since % kActionFrames != 0) break;
        if (fAction == 0 && gCardEditor == nullptr) {
          mEditorFail("Custom Card Editor opened no editor");
          break;
        }
        if (fAction >= fActions.size()) {
          mEndEditor();
          break;
        }
        if (fAction <= fLeaveAt && gCardEditor == nullptr) {
          mEditorFail("the editor closed before its road's end");
          break;
        }
        fActions[fAction++]();
        break;
      }
      default: break;
    }
  }

  int32_t fEditor = kAtTitle;
  std::vector<std::function<void()>> fActions;
  size_t fAction = 0;
  size_t fLeaveAt = 0;
  std::string fChooserName;
  int32_t fShots = 0;
  bool fFirstValid = false, fSorted = false, fUndone = false, fRedone = false, fNewCard = false, fReopened = false,
       fLeft = false, fViewer = false, fViewerLeft = false, fCloseSorted = false;
  int32_t fCloseHands = 0;
};

std::string gFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(tCardEditorXvfb, ACardBuiltSavedExportedAndReopenedWithTheMouse) {
  ASSERT_FALSE(gActual.empty()) << "usage: tCardEditorXvfb_test EXPECTED.png ACTUAL.png";
  const std::filesystem::path home = road::gUseHomeBeside(gActual, true);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  std::string problems;
  int32_t shots = 0;
  std::vector<std::pair<const char*, bool>> facts;
  int32_t closeHands = 0;
  {
    tEditorStage stage(clock, kSeed);
    road::gRunOnSdl();
    problems = stage.fProblems;
    shots = stage.fShots;
    facts = {{"the first hand complete and valid", stage.fFirstValid},
             {"sorted by name, the current hand kept", stage.fSorted},
             {"undone", stage.fUndone},
             {"redone", stage.fRedone},
             {"a new card of one hand", stage.fNewCard},
             {"the saved card reopened", stage.fReopened},
             {"the game bar back after leaving", stage.fLeft},
             {"the viewer on the card in play", stage.fViewer},
             {"the viewer left at once", stage.fViewerLeft},
             {"the close hands by closeness", stage.fCloseSorted}};
    closeHands = stage.fCloseHands;
  }
  gSetSystemClock(nullptr);
  EXPECT_EQ(problems, "");
  for (const auto& [what, held] : facts) EXPECT_TRUE(held) << what;
  EXPECT_GE(closeHands, 1);
  EXPECT_LE(closeHands, 41);  // fewer than the card's 42
  ASSERT_EQ(shots, 3) << "the window's pictures could not be written";
  // The saved files, copied beside the pictures to be looked at.
  std::filesystem::path card, page;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
    if (entry.path().filename() == "summer.crd") card = entry.path();
    if (entry.path().filename() == "summer.html") page = entry.path();
  }
  ASSERT_FALSE(card.empty()) << "no summer.crd under " << home;
  ASSERT_FALSE(page.empty()) << "no summer.html under " << home;
  const std::string text = gFileText(card), html = gFileText(page);
  EXPECT_EQ(text.rfind("Header\tVersion\t1\tBytesPerString\t2\tEncryption\t0\tCardName\t", 0), 0u);
  EXPECT_NE(text.find("\tm\tJ2CJ"), std::string::npos);
  EXPECT_EQ(html.rfind("<html>\r\n", 0), 0u);
  EXPECT_NE(html.find("</html>\r\n"), std::string::npos);
  std::filesystem::copy_file(card, gBeside(gActual, "summer.crd"), std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(page, gBeside(gActual, "summer.html"), std::filesystem::copy_options::overwrite_existing);
  road::gPngsBeside(gActual, {"card_viewer.png", "card_close_hands.png"});
  road::gExpectPinnedWindow(gExpected, gActual);
}

}  // namespace

int main(int argc, char** argv) {
  road::gTakePictureArgs(argc, argv, gExpected, gActual);
  return RUN_ALL_TESTS();
}
