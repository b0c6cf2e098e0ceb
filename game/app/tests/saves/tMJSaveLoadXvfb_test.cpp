// A mah-jongg game saved and loaded again by the real program in a virtual X server, in two runs
// of the program over one writable folder, on a fake clock and a fixed seed.
//   save: the road of tMJRoadStage.h starts a Chinese game from the title; in the first turn of
//         the user's seat Control+S (the table's Save a Game) opens the file chooser, where "mine"
//         and Enter save the game; the game's state record is written beside it; the program
//         quits.
//   load: at the title, Control+O (Load a Game of the title's menu) opens the file chooser in
//         "Saved Games", where Down and Enter choose the save; the table comes back with the
//         same state record, and its window's picture is pinned once the table has faded in.
// Arguments: save|load HOME [EXPECTED.png ACTUAL.png]. Run by SaveLoadXvfb.cmake under xvfb-run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ui/tDialogObj.h"
#include "engine/ui/tFileChooser.h"
#include "game/app/tMJSaveGameFile.h"
#include "game/app/tests/saves/tSaveLoadRun.h"
#include "game/app/tests/tMJRoadStage.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/app/tests/tXvfbSupport.h"
#include "mahjong/engine/tPlayer.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

using saveload::gArgs;
constexpr uint32_t kSeed = 20261227;
constexpr int32_t kSettleFrames = 60;

std::filesystem::path gSaved() { return std::filesystem::path(gArgs.fHome) / "Saved Games" / "mine.mjs"; }
std::filesystem::path gRecordFile() { return std::filesystem::path(gArgs.fHome) / "record.bin"; }

std::vector<uint8_t> gGameRecord() {
  std::vector<uint8_t> out;
  gMJManager->mGetGame()->mWriteState(out);
  return out;
}

std::vector<uint8_t> gReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The chooser runs its own loop, which draws the stage without a frame: there its keys go in, once.
void gTypeMine() {
  xvfb::gPushText("mine");
  xvfb::gPushKeyPress(SDLK_RETURN);
}

// The first run: the road to the user's first turn, the save, the quit.
class tMJSavingStage : public road::tMJRoadStage {
 public:
  tMJSavingStage(tFakeSystemClock& clock) : road::tMJRoadStage(clock, kSeed, kMJChinese, false) {}
  void mRedraw(bool blitAll) override {
    road::tMJRoadStage::mRedraw(blitAll);
    if (fAsked && !fTyped && road::gFileChooserOpen(*this)) {
      fTyped = true;
      gTypeMine();
    }
  }
  void mFrame() override {
    road::tMJRoadStage::mFrame();
    const tGame* game = mGame();
    if (fRoad != kHand || game == nullptr) return;
    if (!fAsked && game->fState == tGame::kPlayerTurn && game->fCurrentPlayer == gMJManager->mGetUserPlayer() &&
        !road::gDialogOpen()) {
      fAsked = true;
      xvfb::gPushKeyPress(SDLK_s, KMOD_LCTRL);
    }
    if (fAsked && !fSaved && std::filesystem::exists(gSaved())) {
      // The save was written in this frame's events, after the game's step.
      fSaved = true;
      const std::vector<uint8_t> record = gGameRecord();
      std::ofstream(gRecordFile(), std::ios::binary)
          .write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
      mEnd(0);
    }
  }
  bool fAsked = false, fTyped = false, fSaved = false;
};

// The second run: Load a Game from the title through the chooser.
class tMJLoadingStage : public saveload::tLoadFromTitleStage {
 public:
  using saveload::tLoadFromTitleStage::tLoadFromTitleStage;
  void mAfterAsking() override {
    if (fShot) return;
    const bool restored = gMJManager != nullptr && gMJManager->mGetGame() != nullptr && !gHasPendingMahJonggRecord();
    if (restored && fRecord.empty()) {
      fRecord = gGameRecord();
      fRestoredFrame = fFrames;
    }
    if (restored && fFrames - fRestoredFrame == kSettleFrames) {
      fShot = road::gSdl().mGetDisplay().mScreenshot(gArgs.fActualPicture + ".bmp");
      fRuleSet = gMJManager->mGetRuleSet();
      gGetEvtMgr().mRequestQuit(0, false);
    } else if (fFrames - fStepFrame > 3000) {
      mFail("no table came back from the save");
      fShot = true;
    }
  }
  bool fShot = false;
  int32_t fRestoredFrame = 0, fRuleSet = 0;
  std::vector<uint8_t> fRecord;
};

TEST(tMJSaveLoadXvfb, AMahJonggGameSavedComesBackFromTheTitlesLoadAGame) {
  saveload::gRunPhase("usage: tMJSaveLoadXvfb_test save|load HOME [EXPECTED.png ACTUAL.png]",
                      [](tFakeSystemClock& clock) {
                        if (gArgs.fPhase == "save") {
                          tMJSavingStage stage(clock);
                          road::gRunOnSdl();
                          EXPECT_EQ(stage.fProblems, "");
                          EXPECT_TRUE(stage.fTyped);
                          EXPECT_TRUE(stage.fSaved);
                          EXPECT_GT(gReadBytes(gRecordFile()).size(), 100u);
                        } else {
                          tMJLoadingStage stage(clock, kSeed);
                          road::gRunOnSdl();
                          EXPECT_EQ(stage.fProblems, "");
                          EXPECT_TRUE(stage.fChose);
                          EXPECT_EQ(stage.fRuleSet, kMJChinese);
                          // The same game, byte for byte.
                          EXPECT_EQ(stage.fRecord, gReadBytes(gRecordFile()));
                          ASSERT_TRUE(stage.fShot) << "the window's picture could not be written";
                          road::gExpectPinnedWindow(gArgs.fExpectedPicture, gArgs.fActualPicture);
                        }
                      });
}

}  // namespace

int main(int argc, char** argv) { return saveload::gMain(argc, argv); }
