// What the save/load tests of the real program share. Each is one program run twice by
// SaveLoadXvfb.cmake over one writable folder: "save HOME" writes a game, "load HOME EXPECTED.png
// ACTUAL.png" brings it back and pins its window's picture.
//   gArgs: the run's arguments, read by gMain;
//   gRunPhase: the run in HOME (J8_HOME) on a fake clock;
//   tLoadFromTitleStage: the load run's road: at the title, Control+O (Load a Game of the title's
//     menu) opens the file chooser in "Saved Games", where Down and Enter choose the one save; the
//     solver plays nothing. Each frame after the one that asked goes to mAfterAsking.
// Test code only; main thread.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "game/app/tests/tRoadSolver.h"
#include "game/app/tests/tWindowPicture.h"
#include "game/app/tests/tXvfbSupport.h"

namespace saveload {

struct tArgs {
  std::string fPhase, fHome, fExpectedPicture, fActualPicture;
};
inline tArgs gArgs;

// The phase's body runs with HOME made and named the writable folder, on a fake system clock.
template <typename F>
void gRunPhase(const char* usage, F&& body) {
  ASSERT_FALSE(gArgs.fHome.empty()) << usage;
  road::gUseHome(gArgs.fHome);
  road::gOnFakeClock(body);
}

inline int gMain(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc >= 3) {
    gArgs.fPhase = argv[1];
    gArgs.fHome = argv[2];
  }
  if (argc >= 5) {
    gArgs.fExpectedPicture = argv[3];
    gArgs.fActualPicture = argv[4];
  }
  return RUN_ALL_TESTS();
}

class tLoadFromTitleStage : public road::tSolverStage {
 public:
  using road::tSolverStage::tSolverStage;
  // The chooser runs its own loop, which draws the stage without a frame: there the keys that
  // choose the file go in, once.
  void mRedraw(bool blitAll) override {
    road::tSolverStage::mRedraw(blitAll);
    if (!fAsked || fChose || !road::gFileChooserOpen(*this)) return;
    fChose = true;
    xvfb::gPushKeyPress(SDLK_DOWN);  // the one save of the folder
    xvfb::gPushKeyPress(SDLK_RETURN);
  }
  void mFrame() override {
    fStep = kQuitting;  // the solver plays nothing in this run
    road::tSolverStage::mFrame();
    if (fAsked) {
      mAfterAsking();
    } else if (mTitleShown() && fFrames > 50) {
      fAsked = true;
      fStepFrame = fFrames;
      xvfb::gPushKeyPress(SDLK_o, KMOD_LCTRL);
    }
  }
  virtual void mAfterAsking() = 0;

  bool fAsked = false, fChose = false;
};

}  // namespace saveload
