// The two-player set-ups. tNew2PlayerSetupDialog ("dNew2PlayerDialog", scope "tNew2PlayerSetup"):
// both players' names (typed, or picked from the saved names), the kind of game (1 best time, 2
// most tiles, 3 competition, a radio group), each player's time per turn (60, 45, 30 or 15
// seconds, stored 1 to 4; the spinners are on for most tiles only) and the layout (menu ids 120 to
// 191). OK (or Enter) stores everything ("2GameTypePlayer", the two names and times,
// "2PlayerKidsGame" 0, "CurrentLayout" and "CurrentLayoutID", the saved names) and asks the stage
// for a two-player game at the next frame (application event kind 6); Cancel or Escape close it.
// The key that closes a set-up is used, so the title behind it never takes it as well.
//
// tKids2PlayerSetupDialog ("dKids2PlayerDialog", scope "tKids2PSetup") has the names and times but
// no kind or layout: its two big buttons start a best-time or a most-tiles game with
// "2PlayerKidsGame" 1; Cancel and Escape close it with the kids' cancel voice.
//
// When both players were last stored with the same saved name, the second list opens on its
// default entry, so the two never start with one name. The game behind is held while either is
// open. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/modes/tHeldGame.h"
#include "game/modes/tPlayerNameStore.h"

// What both set-ups share: the two name lists and fields, the two time lists, the start.
class tTwoPlayerSetupBase : public tCorvaneDialogHandler {
 public:
  static constexpr int32_t kStartTwoPlayerEvent = 6;
  static constexpr int32_t kTimeChoices = 4;

  void mIdle() override;
  // The fields into the name lists, the time lists into the times.
  void mReadControls();
  // Stores the names, the kind and the times (and the kids flag), closes and asks for the game.
  void mStartTwoPlayerGame(uint32_t gameType, bool kids);
  void mCloseAndRemove();

  uint32_t mGameType() const { return fGameType; }
  uint32_t mPlayerOneTime() const { return fPlayerOneTime; }
  uint32_t mPlayerTwoTime() const { return fPlayerTwoTime; }
  const tNameList& mNames(int32_t player) const { return player == 0 ? fList1 : fList2; }

  tDropListData fPlayerOneNameList, fPlayerTwoNameList, fPlayerOneTimeList, fPlayerTwoTimeList;
  tValueI<tString> fPlayerOneName, fPlayerTwoName;

 protected:
  tTwoPlayerSetupBase(uint32_t nameId1, uint32_t nameId2, uint32_t timeId1, uint32_t timeId2);
  void mBindShared();
  // The stored selections and the name fields, as the dialog opens.
  void mSelectStoredNames();
  // A list choice event of one of the four shared lists: true when it was one.
  bool mTakeListChoice(const tEvtRecord& event);

  uint32_t fGameType = 1;
  uint32_t fPlayerOneTime = 1, fPlayerTwoTime = 1;
  tNameList fList1, fList2, fTimes;
  tHeldGame fHeld;

 private:
  uint32_t fNameId1, fNameId2, fTimeId1, fTimeId2;
};

class tNew2PlayerSetupDialog : public tTwoPlayerSetupBase {
 public:
  static constexpr uint32_t kNameListId1 = 23031, kNameListId2 = 23032, kLayoutListId = 23033;
  static constexpr uint32_t kTimeListId1 = 23034, kTimeListId2 = 23035;

  tNew2PlayerSetupDialog();
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dNew2PlayerDialog"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mIdle() override;
  void mOnOk();

  const tNameList& mLayouts() const { return fLayouts; }
  tDropListData fLayout;
  tValueI<tString> fBestTimeText, fMostTilesText, fCompetitionText;
  // The radio group "gNew2PlayerTypeRadio" (game kind 1 to 3).
  tValue<int32_t> fGameTypeRadio;

 private:
  static uint32_t mOk(tNew2PlayerSetupDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnOk();
    return 0;
  }
  static uint32_t mClose(tNew2PlayerSetupDialog* dialog, intptr_t, intptr_t) {
    dialog->mCloseAndRemove();
    return 0;
  }
  tAction<tNew2PlayerSetupDialog> fOk, fCancel, fExit;
  tNameList fLayouts;
};

class tKids2PlayerSetupDialog : public tTwoPlayerSetupBase {
 public:
  static constexpr uint32_t kNameListId1 = 23041, kNameListId2 = 23042;
  static constexpr uint32_t kTimeListId1 = 23044, kTimeListId2 = 23045;

  tKids2PlayerSetupDialog();
  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dKids2PlayerDialog"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;
  void mOnCancel();

 private:
  template <uint32_t kType>
  static uint32_t mStartKind(tKids2PlayerSetupDialog* dialog, intptr_t, intptr_t) {
    dialog->mStartTwoPlayerGame(kType, true);
    return 0;
  }
  static uint32_t mCancelAction(tKids2PlayerSetupDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnCancel();
    return 0;
  }
  static uint32_t mExitAction(tKids2PlayerSetupDialog* dialog, intptr_t, intptr_t) {
    dialog->mCloseAndRemove();
    return 0;
  }
  tAction<tKids2PlayerSetupDialog> fFastestTime, fMostTiles, fCancel, fExit;
};
