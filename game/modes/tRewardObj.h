// The fortune-cookie reward after a won tile game: tRewardObj plays the scene's short animation
// (a wipe, then the reward; the arcade's and the tournament's prizes have two parts of their own)
// with its sound, then shows tRewardDialog: three fortune lines from the string tables (the kids'
// fortunes in the kids' game) and a button that starts the next game of the same kind. Any click,
// Enter, Escape or space jumps from the animation to the dialog; the reward part starts after the
// wipe or after 3.55 seconds, whichever comes first, at the first event after its time. The arcade
// prize loops until the player ends it.
//
// The art is named by the scene (Part of the cast): a scene whose sequences the cast does not hold
// goes straight to its dialog. The stage adds the reward to its tree before mStart, which throws
// otherwise, and deletes it with the other game objects when the next game starts; gCurrentReward
// is the reward of the moment (null once the stage has cleared it). Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/sound/tSndSeq.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogObj.h"

class tRewardObj : public tObjBase {
 public:
  static constexpr double kRewardDelay = 3550000.0;  // microseconds after the intro starts

  tRewardObj(uint8_t kids, uint8_t tournament, uint8_t arcade, uint8_t modeFlag);
  ~tRewardObj() override;

  void mStart();
  bool mHandleEvent(tEvtRecord& event) override;
  // A night sky of a fixed game colour behind the fireworks and the cookie, the same under every
  // scene's palette.
  void mDraw(const tRect* clip) override;
  static constexpr uint8_t kSkyColour = 11;  // the near-black of the fixed colours

  // The art names of the reward as chosen by mStart (empty for a part that is not used).
  const tString& mIntroName() const { return fIntroName; }
  const tString& mRewardName() const { return fRewardName; }
  const tString& mDialogName() const { return fDialogName; }
  bool mIntroPlaying() const { return fIntroPlaying != 0; }
  bool mRewardPlaying() const { return fRewardPlaying != 0; }
  bool mDialogShown() const { return fDialogShown != 0; }
  uint8_t mKids() const { return fKids; }
  uint8_t mModeFlag() const { return fModeFlag; }
  bool mIsArcadePrize() const { return fArcade != 0; }
  tDialogObj& mDialogObj() { return fDialogObj; }

  // The names for a scene: its id, its art prefix, the background picture (1..n), the stage size.
  static void mChooseNames(bool tournament, bool arcade, int32_t sceneId, const tString& prefix, int32_t variant,
                           bool wide, tString& intro, tString& reward, tString& dialog);

 private:
  void mEnd();
  void mPlayIntro(bool sound);

  tSndSeq fIntro;
  tSndSeq fReward;
  uint8_t fIntroPlaying = 0;
  uint8_t fRewardPlaying = 0;
  uint8_t fDialogShown = 0;
  uint8_t fIntroDone = 0;
  double fRewardStart = 0.0;
  uint8_t fKids;
  uint8_t fTournament;
  uint8_t fArcade;
  uint8_t fModeFlag;
  tDialogObj fDialogObj;
  bool fHasIntro = false;
  bool fHasReward = false;
  tString fIntroName, fRewardName, fDialogName;
};

extern tRewardObj* gCurrentReward;

class tRewardDialog : public tCorvaneDialogHandler {
 public:
  static constexpr int32_t kStartGameEvent = 9;

  tRewardDialog(const tString& dialogName, uint8_t kids);
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup(fDialogName.mToUTF8().c_str()); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mOnExit();

  // The fortune's base tag ("tCookie001", "tKidsCookie017").
  const tString& mFortuneTag() const { return fFortuneTag; }
  const tValueI<tString>& mCookie(int32_t line) const { return fCookies[size_t(line)]; }
  bool mHasExited() const { return fExited; }

 private:
  static uint32_t mExitAction(tRewardDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnExit();
    return 0;
  }
  tAction<tRewardDialog> fExit;
  tString fDialogName;
  uint8_t fKids;
  std::array<tValueI<tString>, 3> fCookies;
  tString fFortuneTag;
  bool fExited = false;
};

// The fortune number for a draw of the game's generator and the count of fortunes (at least 1).
int32_t gFortuneNumber(uint32_t draw, int32_t count);
