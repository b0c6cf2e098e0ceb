// The two dialogs around a Ravelstone game.
//
// tRVSetup ("dRVSetup", scope "tRVSetup"): who plays which role (at most one side the computer),
// the power tiles and the two names; Ok stores the choices and starts the game (application event 15
// then 16), Cancel goes back to the title unless it was opened inside a game. It holds the game
// behind it while open.
//
// tRVGameResult ("dRVGameResult", scope "tRVGameResult"): the outcome and both scores; in mode 1
// New Game and Exit, in mode 0 Ok alone. Opened by the Ravelstone flow when a game ends; it holds
// the game behind it while open.
#pragma once

#include <cstdint>

#include "game/ravelstone/tRVPanelRules.h"

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/modes/tPlayerNameStore.h"

// The wall-of-fame page of Ravelstone's best scores.
constexpr uint32_t kRVWallOfFamePage = 11;

// The result of the last game played at two machines, kept for the result dialog that a lobby
// game's reward opens once the game is gone.
struct tRVStoredResult {
  int32_t fOutcome = 5;
  int32_t fSlayerScore = 0;
  int32_t fMasterScore = 0;
  int32_t fViewer = kRVViewerShared;
};
extern tRVStoredResult gLastRVResult;

class tRVSetup : public tCorvaneDialogHandler {
 public:
  static constexpr uint32_t kSlayerListId = 23051, kMasterListId = 23052, kLayoutListId = 23053;
  static constexpr int32_t kLayouts = 4;
  static constexpr int32_t kFirstLayoutId = 197;

  // It thinks every frame: a box the person ticks changes the sides at once.
  explicit tRVSetup(bool openedInside) : fOpenedInside(openedInside) { mSetWantsIdle(true); }
  ~tRVSetup() override;

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dRVSetup"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mIdle() override;

  void mOnOk();
  void mOnDefaults();
  void mOnCancel();
  int32_t mMode() const { return fMode; }
  const tNameList& mNames(int32_t role) const { return role == 0 ? fSlayerNames : fMasterNames; }
  tDropListData& mList(int32_t role) { return role == 0 ? fSlayerList : fMasterList; }
  tDropListData& mLayoutList() { return fLayoutList; }
  tString mName(int32_t role) const { return (role == 0 ? fSlayerName : fMasterName).mGet(); }

 private:
  static uint32_t mOk(tRVSetup* d, intptr_t, intptr_t) {
    d->mOnOk();
    return 0;
  }
  static uint32_t mDefaults(tRVSetup* d, intptr_t, intptr_t) {
    d->mOnDefaults();
    return 0;
  }
  static uint32_t mCancel(tRVSetup* d, intptr_t, intptr_t) {
    d->mOnCancel();
    return 0;
  }
  // The computer-box rule on the boxes as they stand now.
  void mApplyBoxes();
  // The name fields and the drop boxes by the sides: a person's name from its list, the
  // computer's own name and no list for the computer.
  void mUpdateControls();
  // The stored selections, as the dialog opens.
  void mSelectStoredNames();
  // The name fields into the lists' chosen entries (a person's side only).
  void mReadNames();
  bool mTakeListChoice(const tEvtRecord& event);
  void mClose();

  tAction<tRVSetup> fOkAction, fDefaultsAction, fCancelAction;
  tValue<int32_t> fComputerSlayer, fComputerMaster, fPowerTiles;
  tValueI<tString> fSlayerName, fMasterName;
  tNameList fSlayerNames, fMasterNames, fLayouts;
  tDropListData fSlayerList, fMasterList, fLayoutList;
  int32_t fMode = 3;
  bool fOpenedInside;
  bool fHeld = false;
};

class tRVGameResult : public tCorvaneDialogHandler {
 public:
  explicit tRVGameResult(uint8_t mode) : fMode(mode) {}
  ~tRVGameResult() override;

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dRVGameResult"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mShowResult();

  tString mWinnerText() const { return fWinnerText.mGet(); }
  tString mSlayerScoreText() const { return fSlayerScoreText.mGet(); }
  tString mMasterScoreText() const { return fMasterScoreText.mGet(); }

 private:
  static uint32_t mDone(tRVGameResult* d, intptr_t, intptr_t) {
    d->mFinish(-1);
    return 0;
  }
  static uint32_t mNewGame(tRVGameResult* d, intptr_t, intptr_t);
  static uint32_t mExit(tRVGameResult* d, intptr_t, intptr_t);
  // Closes, then posts the game event (none for -1).
  void mFinish(int32_t gameEvent);

  tAction<tRVGameResult> fDoneAction, fNewGameAction, fExitAction;
  tValueI<tString> fWinnerText, fSlayerScoreText, fMasterScoreText;
  uint8_t fMode;
  bool fHeld = false;
};
