/*
 * Runs a timed sequence of full-screen pictures that ends on a title screen with a looping
 * animation and dialogs. mIdle compares gFrameTime with fNextStepTime and hands the next number to
 * gRunLogoSequence, whose steps change the picture and palette and set the time of the following
 * step. Input handled in mHandleEvent, or a nonzero gBackToTitle, cuts the sequence short by way
 * of step 13. Step 0 has to run first, because it attaches the child objects and loads the
 * animation that the later steps use.
 */
#include "game/app/tIntroObj.h"

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tMainStage.h"
#include "game/app/tLobbyDialogs.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTitleDialogs.h"
#include "game/app/tTitleMenu.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tSceneState.h"

uint8_t gTitleMusicStarted = 0;

namespace {

constexpr int32_t kTitleMusic = 2;
// The pictures keep behind the dialog layers (which stay at the front's key, -1, since a dialog
// hands its key to its group, which must stay in front of its handler): the popup over the title
// dialog over the title animation over the logo.
constexpr int32_t kAnimationDepth = 30, kLogoDepth = 40;

tSurface* gStageSurface() {
  tMainStage* stage = gGetMainStage();
  return stage != nullptr ? stage->mGetBackBuffer() : nullptr;
}

// A stage exactly kSmallStageWidth wide still takes the small art, and so does a missing stage or
// back buffer.
bool gLargeArt() {
  const tSurface* surface = gStageSurface();
  return surface != nullptr && surface->mGetClip().mWidth() > tSceneState::kSmallStageWidth;
}

void gShowBusyCursors() {
  if (tPairlockCursor* cursors = gCurrentCursor()) cursors->mShowBusyCursor();
}

}  // namespace

// --- The logo ------------------------------------------------------------------------------------

tIntroLogo::~tIntroLogo() {
  if (fAsset != 0) gGetCastMgr().mReleaseSprite(fAsset);
  gStageLinks().mStopMusic();
}

void tIntroLogo::mSetImage(const tString& name) {
  if (fAsset != 0) {
    // The sprite is detached before its asset is released, so the logo never points at data the
    // cast may drop.
    mSetSprite(nullptr, false);
    gGetCastMgr().mReleaseSprite(fAsset);
    fAsset = 0;
  }
  const uint32_t asset = name.mIsEmpty() ? 0 : gFindAssetIdByName(name.mGetCString());
  const uint8_t* data = asset != 0 ? gGetCastMgr().mGetSprite(asset) : nullptr;
  if (data != nullptr) {
    // Recorded only when the cast returned data, so that each later release matches a successful
    // mGetSprite.
    fAsset = asset;
    mSetSprite(reinterpret_cast<const tImageHeader*>(data), true);
  }
  if (const tSurface* surface = gStageSurface())
    mMoveTo(surface->mGetClip().mWidth() / 2, surface->mGetClip().mHeight() / 2);
}

// --- The intro -----------------------------------------------------------------------------------

tIntroObj::tIntroObj() { mSetWantsIdle(true); }

// Only members whose parent is this object are detached, since an intro deleted before step 0 has
// attached none. The members are destroyed after this body, fLogo last because it is declared
// first, and its destructor stops the music.
tIntroObj::~tIntroObj() {
  // The dialog layers delete their dialogs and handlers with themselves, at once: a dialog closed
  // here would wait in the trash, which may be emptied only after the cast is gone.
  fTitleAnimation.mStop();
  // The members are children only by the intro's own steps; they are not the tree's to delete.
  for (tObjBase* child : {static_cast<tObjBase*>(&fPopupLayer), static_cast<tObjBase*>(&fTitleAnimation),
                          static_cast<tObjBase*>(&fTitleLayer), static_cast<tObjBase*>(&fLogo)})
    if (child->mGetParent() == this) mRemoveChild(child, true);
}

tString tIntroObj::mLogoName(const char* name) {
  tString out(name);
  return gLargeArt() ? out + "L" : out;
}

tString tIntroObj::mAnimationName() { return tString(gLargeArt() ? "AMBANIL01" : "AMBANI01"); }

tIntroDialog* tIntroObj::mTitleDialog() const { return dynamic_cast<tIntroDialog*>(fTitleLayer.mGetHandler()); }

// The frame clock counts in millionths of a second: a hold of 1.15 sets the next step 1,150,000
// after the current frame time.
void tIntroObj::mHold(double seconds) { fNextStepTime = gFrameTime + seconds * 1e6; }

// A negative scene keeps the palette in force and swaps the picture without a fade, which is how
// steps 3 and 4 follow step 2.
void tIntroObj::mShowLogo(int32_t scene, const char* logo, double hold) {
  if (scene >= 0) gScene.mSetScene(scene);
  fLogo.mSetImage(mLogoName(logo));
  if (scene >= 0) gScene.mFadeIn(kFadeMilliseconds, 0);
  mHold(hold);
}

void tIntroObj::mFadeOutUnlessBack(bool white) {
  if (gBackToTitle == 0) {
    if (white)
      gScene.mFadeToWhite(kFadeMilliseconds, 0);
    else
      gScene.mFadeToBlack(kFadeMilliseconds, 0);
  }
  // Zero makes the next mIdle go on at once, since the frame time is then already past it.
  fNextStepTime = 0;
}

// Step 6, the title and a key or click can each get here first; the flag lies outside the object,
// so only the first call of the run plays the tune.
void tIntroObj::mStartTitleMusicOnce() {
  if (gTitleMusicStarted != 0) return;
  gTitleMusicStarted = 1;
  gStageLinks().mPlayMusic(kTitleMusic);
}

void tIntroObj::gRunLogoSequence(uint32_t step) {
  if (step > kTitleStep) return;
  // Step 0 only prepares, and the title sets its own cursors in mShowTitle.
  if (step != 0 && step != kTitleStep) gShowBusyCursors();
  switch (step) {
    case 0: {
      if (tMainStage* stage = gGetMainStage()) {
        const tRect screen = stage->mGetDirtyList().mGetClip();
        mSetBounds(screen.fLeft, screen.fTop, screen.fRight, screen.fBottom);
      }
      // Guards against attaching the children twice if step 0 is run again; the bounds and the
      // animation are still taken anew each time.
      if (!fBuilt) {
        fBuilt = true;
        fLogo.mSetZKey(kLogoDepth);
        fTitleAnimation.mSetZKey(kAnimationDepth);
        mAddChild(&fLogo);
        mAddChild(&fTitleLayer);
        mAddChild(&fTitleAnimation);
        mAddChild(&fPopupLayer);
        fTitleLayer.mResetBounds();
        fPopupLayer.mResetBounds();
      }
      const uint32_t animation = gFindAssetIdByName(mAnimationName().mGetCString());
      fAnimationLoaded = animation != 0 && fTitleAnimation.mLoad(int32_t(animation), 3, nullptr);
      fTitleAnimation.mHide();
      fLogo.mSetImage(tString());
      gBuildTitleMenuBar();
      fNextStepTime = 0;
      break;
    }
    case 1:
      fLogo.mSetImage(tString());
      gScene.mSetBlack();
      fNextStepTime = 0;
      break;
    case 2: mShowLogo(0, "ALOGO", 1.15); break;
    case 3: mShowLogo(-1, "ALOGO2", 1.15); break;
    case 4: mShowLogo(-1, "ALOGO3", 1.15); break;
    case 5:
      gScene.mFadeToBlack(kFadeMilliseconds, 0);
      fNextStepTime = 0;
      break;
    case 6:
      mShowLogo(1, "MWLLOGO", 2.5);
      mStartTitleMusicOnce();
      break;
    case 7: mFadeOutUnlessBack(true); break;
    case 8: mShowLogo(2, "CLOGO", 2.5); break;
    case 9: mFadeOutUnlessBack(true); break;
    case 10: mShowLogo(3, "DLOGO", 2.25); break;
    case 11:
      gScene.mFadeToBlack(kFadeMilliseconds, 0);
      fNextStepTime = 0;
      break;
    case 12: mShowLogo(4, "ELOGO", 2.25); break;
    case 13: mFadeOutUnlessBack(true); break;
    default: mShowTitle(); break;
  }
  // Recorded after the step's work, so while a step runs fStep still holds the previous number.
  fStep = step;
  gEnableTitleMenu(int32_t(step));
}

// Opens the title dialog, places and starts the animation, and only then brings up the palette. It
// also ends a return from a game: gBackToTitle has to stay set until here, because both step 13's
// fade and the choice of palette change below read it.
void tIntroObj::mShowTitle() {
  gScene.mSetScene(tSceneState::kTitleScene);
  fLogo.mSetImage(tString());
  fTitleLayer.mOpen(new tIntroDialog(), false);
  // A title reached without the logos (straight from the start-up) still has its tune.
  mStartTitleMusicOnce();
  // The backdrop is in place before the fade, so that the screen fades in whole.
  if (fAnimationLoaded) {
    // The animation's frames are laid out, like the dialog, for a 640 by 480 screen.
    const tRect screen = gGetStageScreenRect();
    // Centres the layout on the stage: with a layout width of 640, a screen 800 wide gives an
    // offset of 80 from its left edge.
    fTitleAnimation.mMoveTo(screen.fLeft + (screen.mWidth() - tDialogHandlerBase::kLayoutWidth) / 2,
                            screen.fTop + (screen.mHeight() - tDialogHandlerBase::kLayoutHeight) / 2);
    fTitleAnimation.mShow();
    mPlayTitleAnimation();
  }
  if (gBackToTitle == 0) {
    gScene.mFadeIn(kFadeMilliseconds, 0);
  } else {
    gScene.mRestorePalette(0);
    gBackToTitle = 0;
  }
  if (tPairlockCursor* cursors = gCurrentCursor()) {
    cursors->mShowBusyCursor();
    cursors->mShow(0);
  }
  gStageLinks().mShowArrowPointer();
  fNextStepTime = 0;
  gLobbyProgress("title");
  // The mark the start-up figure is timed by (bench/startup_idle_memory.sh).
  gDebugReport("The title is shown\n");
}

// Called again each time the animation ends, so a changed sound preference or a newly opened
// dialog takes effect from the next pass. Sound counts as on while the preferences are not open,
// and the preference is then not read.
void tIntroObj::mPlayTitleAnimation() {
  const bool dialogUp = gDialogLayers[0] != nullptr && gDialogLayers[0]->mIsOpen();
  const bool soundsOn = !gMainPrefs.mIsOpen() || gGetPref(kPrefSounds) != 0;
  const bool sound = soundsOn && !dialogUp;
  fTitleAnimation.mPlayOnce(sound ? 0 : 1, 0);
}

void tIntroObj::mIdle() {
  tObjBase::mIdle();
  // Step 13 skips its fade while gBackToTitle is set and leaves the next time at zero, so the
  // title follows at the next think. Step 13 itself is outside this range, or it would repeat
  // forever.
  if (fStep >= 1 && fStep <= 12 && gBackToTitle != 0) {
    gRunLogoSequence(13);
  } else if (fStep == kTitleStep) {
    if (tIntroDialog* title = mTitleDialog()) title->mThink(gFrameTime);
  } else if (gFrameTime > fNextStepTime) {
    // The title step is caught above, so this never counts past it.
    gRunLogoSequence(fStep + 1);
  }
}

bool tIntroObj::mHandleEvent(tEvtRecord& event) {
  // The title's popups follow the pointer wherever the move goes on to.
  if (event.fType == kEvtMouseMove && fStep == kTitleStep) {
    if (tIntroDialog* title = mTitleDialog()) {
      const tMouseEvent mouse = tMouseEvent::mFrom(event);
      const int32_t x = mouse.fX, y = mouse.fY;
      // Bounds alone would not do: the pointer counts as over the popup only while its layer is
      // open.
      const bool overPopup = fPopupLayer.mIsOpen() && fPopupLayer.mGetBounds().mContains(x, y);
      title->mTrackPointer(x, y, overPopup);
    }
  }
  // The children come first; a click or key they take neither starts the music nor skips the
  // logos.
  if (tObjBase::mHandleEvent(event)) return true;
  switch (event.fType) {
    case kEvtLeftDown:
    case kEvtRightDown:
    case kEvtKey:
      mStartTitleMusicOnce();
      if (fStep == kTitleStep) return false;
      gShowBusyCursors();
      gScene.mFadeToBlack(kFadeMilliseconds, 0);
      // Step 13 is marked as done without being run, which avoids its white fade after the black
      // one; the next mIdle then runs step 14. If step 13 was already reached, its next time is
      // zero anyway.
      if (fStep != 13) {
        fStep = 13;
        fNextStepTime = 0;
      }
      return true;
    case kEvtSequenceDone:
      // The sender is checked before the event is read as a tSenderEvent, and the id must match
      // this animation, so the end of another sequence does not restart it. The event is still
      // passed on.
      if (fAnimationLoaded && tSenderEvent::mIsFrom(event, kEvtSequenceDone, &fTitleAnimation) &&
          tSenderEvent::mFrom(event).fSenderId == intptr_t(fTitleAnimation.mGetObjectId()))
        mPlayTitleAnimation();
      return false;
    default: return false;
  }
}

// One layer serves all four popups, so the previous dialog and its handler are removed before the
// new one goes in.
void tIntroObj::mOpenPopup(tDialogHandlerBase* popup) {
  gClosePopup();
  fPopupLayer.mOpen(popup, false);
}

void tIntroObj::gOpenPairlockPopup() { mOpenPopup(new tPairlockPopupDialog()); }
void tIntroObj::gOpenKidsPopup() { mOpenPopup(new tKidsPopupDialog()); }
void tIntroObj::gOpenMahJonggPopup() { mOpenPopup(new tMahJonggPopupDialog()); }
void tIntroObj::gOpenMultiPopup() { mOpenPopup(new tMultiPopupDialog()); }

void tIntroObj::gClosePopup() {
  fPopupLayer.mClose();
  fPopupLayer.mRemoveHandler();
}
