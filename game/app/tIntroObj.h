// tIntroObj: the intro (gIntro): the full-screen logos, each faded in and out through the scene
// palettes, then the title screen with its animated background and the title dialog, from which
// the four mode popups open.
//
// The stage's contents make it and run step 0 at once; the steps then follow by the frame clock
// (gFrameTime) from the stage's think, up to the title (step 14), where the intro stays. A click or
// a key before the title fades to black and shows the title at the next think; on the title
// itself they are passed on. With gBackToTitle set (a game has ended and the title is rebuilt),
// the logos are skipped and the title's palette is set at once. A logo or animation the cast
// does not hold shows nothing for its step; the timing stays. Deleting the intro stops the title
// animation, closes both dialog layers and, through the logo, stops the music. Main thread only.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"
#include "engine/sound/tSndSeq.h"
#include "engine/ui/tDialogObj.h"

class tIntroDialog;

// The title music was started once in this run. (gBackToTitle, which sends the intro straight to
// the title after a game, is the game-event handler's: tStageObjects.h.)
extern uint8_t gTitleMusicStarted;

// One full-screen logo picture, centred on the stage.
class tIntroLogo : public tObjBase {
 public:
  ~tIntroLogo() override;
  // Releases the current picture; takes the named one from the cast (none for an empty or
  // unknown name) and centres itself on the stage.
  void mSetImage(const tString& name);
  uint32_t mGetAsset() const { return fAsset; }

 private:
  uint32_t fAsset = 0;
};

class tIntroObj : public tObjBase {
 public:
  static constexpr uint32_t kTitleStep = 14;
  static constexpr int32_t kFadeMilliseconds = 750;

  tIntroObj();
  ~tIntroObj() override;

  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  // Performs step 0 to 14 (a larger number does nothing), records it and tells the title menu.
  void gRunLogoSequence(uint32_t step);
  // Closes the popup layer's dialog and opens the family's popup there.
  void gOpenPairlockPopup();
  void gOpenKidsPopup();
  void gOpenMahJonggPopup();
  void gOpenMultiPopup();
  void gClosePopup();

  uint32_t mGetStep() const { return fStep; }
  double mGetNextStepTime() const { return fNextStepTime; }
  const tIntroLogo& mGetLogo() const { return fLogo; }
  tDialogObj& mTitleLayer() { return fTitleLayer; }
  tDialogObj& mPopupLayer() { return fPopupLayer; }
  const tSndSeq& mTitleAnimation() const { return fTitleAnimation; }
  // The title dialog while the title shows, else null.
  tIntroDialog* mTitleDialog() const;

  // The names the current stage width gives a logo and the title animation.
  static tString mLogoName(const char* name);
  static tString mAnimationName();

 private:
  void mHold(double seconds);
  void mShowLogo(int32_t scene, const char* logo, double hold);
  void mFadeOutUnlessBack(bool white);
  void mShowTitle();
  void mPlayTitleAnimation();
  void mStartTitleMusicOnce();
  void mOpenPopup(tDialogHandlerBase* popup);

  tIntroLogo fLogo;
  uint32_t fStep = 0;
  tDialogObj fTitleLayer;
  tDialogObj fPopupLayer;
  tSndSeq fTitleAnimation;
  double fNextStepTime = 0;
  bool fAnimationLoaded = false;
  bool fBuilt = false;
};
