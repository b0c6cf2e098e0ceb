// tArcadeDialog: the arcade's set-up ("dArcadeSetup", scope "tArcadeSetup"): the player's name
// (typed, or picked from the saved names), the timer (none or one to six minutes), the difficulty
// (Easy, Medium, Advanced, Master) and whether the Backs and Moves helps are on. The controls
// feed the setup every frame. OK (or Enter) stores the choices in the preferences ("PlayerName",
// "ArcadeTimer", "ArcadeDifficulty", "HelpAndBack" and the saved names), copies them into
// gArcadeSetup and queues the arcade start (application event kind 11) for the next frame;
// Cancel (or Escape) closes it. The game behind stays paused while it is open. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/modes/tArcadeStatus.h"

class tPlayManager;

class tArcadeDialog : public tCorvaneDialogHandler {
 public:
  static constexpr uint32_t kNameListId = 23021;
  static constexpr uint32_t kTimerListId = 23022;
  static constexpr uint32_t kDifficultyListId = 23023;
  static constexpr int32_t kArcadeStartEvent = 11;

  tArcadeDialog();
  ~tArcadeDialog() override;

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dArcadeSetup"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mIdle() override;

  void mOnOk();
  void mOnCancel();
  // The controls into the setup.
  void mReadControls();
  void mShowSetup();

  const tArcadeSetupInfo& mSetup() const { return fSetup; }
  const std::vector<tString>& mNames() const { return fNameEntries; }
  tValueI<tString> fPlayerName;
  tDropListData fNameList, fTimer, fDifficulty;
  tValue<int32_t> fHelps;

 private:
  static uint32_t mOk(tArcadeDialog* dialog, intptr_t, intptr_t);
  static uint32_t mCancel(tArcadeDialog* dialog, intptr_t, intptr_t);
  void mCloseAndRemove();

  tAction<tArcadeDialog> fOk, fCancel;
  std::vector<tString> fNameEntries, fTimerEntries, fDifficultyEntries;
  tArcadeSetupInfo fSetup;
  tPlayManager* fPaused = nullptr;  // the game behind, paused while the set-up is open
};
