// tTestSceneStage: the engine's own stage until the game's stage exists.
//
// It reads the game's texts, installs the UI toolkit with a dialog layer in front of everything,
// sets the cast's palette (asset 1), shows a backdrop and a sprite from the cast, and after
// kFadeFrame frames dissolves them into a second backdrop and sprite (mode 7, a fixed number of
// pixels a draw, so that every run shows the same frames). The frame after the dissolve ends, a
// welcome message opens on the dialog layer. With J8_TEST_SCENE=board it shows the built-in board
// of the play screen instead (tPlayShowcase.h). A close request quits at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/shell/tMainStage.h"

class tPairlockDialogObj;
class tPlayManager;

class tTestSceneStage : public tMainStage {
 public:
  static constexpr int32_t kFadeFrame = 30;
  static constexpr int32_t kFadeMode = 7;
  static constexpr int32_t kPixelsPerDraw = 7500;
  enum : int32_t { kSpriteA = 101, kBackA = 102, kSpriteB = 201, kBackB = 202 };

  tTestSceneStage();
  ~tTestSceneStage() override;

  bool mStartUp() override;
  void mInitBackground() override;
  bool mCreateContents() override;
  void mFrame() override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mShutDown() override;

  int32_t mGetFrameCount() const { return fFrames; }
  bool mFadeEnded() const { return fFadeEnded; }
  bool mWelcomeShown() const { return fWelcomed; }
  // The layer the scene's dialogs open on; null before the contents are made.
  tPairlockDialogObj* mGetDialogLayer() const { return fDialogLayer; }

 private:
  // A picture object of the named cast sprite at (x, y), at depth `zKey` (lower is nearer).
  tObjBase* mAddPicture(const char* name, int32_t x, int32_t y, int32_t id, int32_t zKey);
  void mRelease();
  static void mOnFadeDone(int32_t result, intptr_t argument);

  std::unique_ptr<tPlayManager> fBoard;  // the board scene's play screen
  std::vector<uint32_t> fTaken;          // sprites taken from the cast, released at shut-down
  int32_t fFrames = 0;
  bool fFadeEnded = false;
  bool fWelcomed = false;
  tPairlockDialogObj* fDialogLayer = nullptr;
};
