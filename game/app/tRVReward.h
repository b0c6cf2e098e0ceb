// The show after a won Ravelstone game: tRVRewardObj runs a wipe that closes the stage, then the
// fireworks of the outcome, and keeps the reward dialog (tRVRewardDialog) hidden in its window
// until the show ends. The reward starts once the wipe reports its end or 3.55 seconds after the
// start, whichever comes first; a click, Enter, Escape or space, or the end of the fireworks, ends
// the show at once. A tie has no show: it goes straight to the next set-up. Leaving the dialog
// leads to the next set-up, or, for a game launched from the lobby, to the result.
//
// Art missing from the cast leaves an empty animation; the timing still moves the show on and an
// empty reward ends it. The stage adds the object to its tree before mStart (which throws
// otherwise), keeps it in gRVRewardObj and deletes it with the other game objects. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/sound/tSndSeq.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogObj.h"

class tRVRewardObj : public tObjBase {
 public:
  static constexpr double kRewardDelay = 3550000.0;  // microseconds after the wipe starts

  // The second value is the stage's and is not read.
  tRVRewardObj(int32_t outcome, int32_t unused);
  ~tRVRewardObj() override;

  void mStart();
  bool mHandleEvent(tEvtRecord& event) override;

  // The art variant of an outcome (1 to 4).
  static int32_t mVariant(int32_t outcome);
  // The art names of a variant on a small or a large stage.
  static tString mWipeName(int32_t variant, bool large);
  static tString mRewardName(int32_t variant);
  static tString mDialogName(int32_t variant, bool large);

  bool mWipePlaying() const { return fWipePlaying != 0; }
  bool mRewardPlaying() const { return fRewardPlaying != 0; }
  bool mShowDone() const { return fShowDone != 0; }
  bool mWipeFinished() const { return fWipeFinished != 0; }
  double mRewardStartTime() const { return fRewardStartTime; }
  int32_t mOutcome() const { return fOutcome; }
  tDialogObj& mDialogWindow() { return fDialogWindow; }
  const tSndSeq& mRewardSeq() const { return fRewardSeq; }
  const tSndSeq& mWipeSeq() const { return fWipeSeq; }

 private:
  void mEndShow();
  void mStartReward();

  tSndSeq fWipeSeq;
  tSndSeq fRewardSeq;
  uint8_t fWipePlaying = 0;
  uint8_t fRewardPlaying = 0;
  uint8_t fShowDone = 0;
  uint8_t fWipeFinished = 0;
  double fRewardStartTime = 0;
  int32_t fOutcome;
  tDialogObj fDialogWindow;
  bool fHasReward = false;
};

// The reward of the moment (null while none runs).
extern tRVRewardObj* gRVRewardObj;

class tRVRewardDialog : public tCorvaneDialogHandler {
 public:
  explicit tRVRewardDialog(const tString& dialogName) : fDialogName(dialogName) {}

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup(fDialogName.mToUTF8().c_str()); }
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mExit();

  bool mHasExited() const { return fExited; }
  double mFirstIdleTime() const { return fFirstIdle; }

 private:
  static uint32_t mExitAction(tRVRewardDialog* dialog, intptr_t, intptr_t) {
    dialog->mExit();
    return 0;
  }
  tAction<tRVRewardDialog> fExitAction;
  tString fDialogName;
  double fFirstIdle = 0;
  bool fExited = false;
};

// Where a finished show leads: the set-up on the game's dialog layer (the start request when there
// is no layer), or for a game launched from the lobby the result of the stored game.
void gRVAfterReward();
