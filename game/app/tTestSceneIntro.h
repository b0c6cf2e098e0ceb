// tTestSceneIntro: what the stage shows in place of its intro until the intro exists: the test
// scene of the generated cast, or with J8_TEST_SCENE=board the play screen's built-in board, or
// with J8_TEST_SCENE=help the manual in the help dialog over the first backdrop.
//
// Once it is a child of the stage, its first think sets the cast's shared palette ("CUSTOMPAL")
// and shows a backdrop; at its kFadeThink-th think it dissolves it into a second backdrop (mode 7, a fixed number of
// pixels a draw, so that every run shows the same frames); the think after the dissolve ends, a welcome message opens
// on the game's dialog layer. The board scene instead builds the showcase board (tPlayShowcase.h) on the first think;
// the controls scene (J8_TEST_SCENE=controls) opens the dialog with every control over the first backdrop.
// What it shows is its own: it deletes its pictures and the board, and gives the sprites back to the cast, when it is
// deleted, which the stage's shut-down does while the cast is loaded. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/tObjBase.h"

class tPlayManager;

class tTestSceneIntro : public tObjBase {
 public:
  static constexpr int32_t kFadeThink = 30;
  static constexpr int32_t kOpenDialogThink = 3;
  static constexpr int32_t kFadeMode = 7;
  static constexpr int32_t kPixelsPerDraw = 7500;
  enum : int32_t { kBackA = 102, kBackB = 202 };

  tTestSceneIntro();
  ~tTestSceneIntro() override;

  void mIdle() override;

  int32_t mGetThinks() const { return fThinks; }
  bool mFadeEnded() const { return fFadeEnded; }
  bool mWelcomed() const { return fWelcomed; }

 private:
  void mStartScene();
  // The rows of a lobby scene, once its screen has loaded.
  void mFillLobbyScene();
  // A picture of the named cast sprite at (x, y), at depth `zKey` (lower is nearer).
  void mAddPicture(const char* name, int32_t x, int32_t y, int32_t id, int32_t zKey);
  static void mOnFadeDone(int32_t result, intptr_t argument);

  std::vector<uint32_t> fTaken;          // sprites taken from the cast
  std::unique_ptr<tPlayManager> fBoard;  // the board scene's play screen
  int32_t fThinks = 0;
  bool fFadeEnded = false;
  bool fWelcomed = false;
  bool fControls = false;
  bool fOwnScene = false;  // the scene stands in place of the dissolve and the welcome
};
