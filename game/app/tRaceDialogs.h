// The dialogs of the races against the computer: the Corvane and Duvizevozir set-ups
// ("dCorvaneSetup", "dDuvizevozirSetup") and the Duvizevozir result ("dDuvizWinScore").
//
// A set-up shows the player's name (a saved-name drop list and the field), the four opponents in
// seat order (a check box and a level list each; an opponent takes part only when the one before
// does, and Corvane always has the first), the layout and, in Corvane, the power tiles. OK stores
// every choice in the main preferences; Duvizevozir then starts the race on the network object
// (the person in seat 0, the opponents in seats 1 to 4). Cancel closes it, and returns to the race's
// result when it was opened from there.
//
// The results (the Duvizevozir race's, "dDuvizWinScore"; a Corvane round's, "dRoundWinnerScore",
// and the Corvane series' end, "dCorvaneGameWinnerScore") show seven rows, and three buttons: go on
// (the network object's Ready, for the next game or round), leave (back to the title) and the
// set-up. Enter goes on, Escape leaves; every key is used. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/modes/tRaceSeats.h"
#include "game/modes/tSeatSetupDialog.h"
#include "game/net/tPairlockStartupInfo.h"

class tPlayManager;

class tRaceSetupDialog : public tSeatSetupDialog {
 public:
  static constexpr int32_t kOpponents = 4;

  explicit tRaceSetupDialog(eRace race);

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override;
  void mAfterLoad(tVisObject* group) override;

  // Shows the record in the controls, with the chain of opponents applied.
  void mUpdateControls(tPairlockStartupInfo& seats) override;
  void mReadControls() override;
  void mOnOk() override;
  void mOnCancel() override;
  // The custom entry of the layouts: a pattern file from the file chooser, remembered at once.
  void mChooseCustomLayout();

  eRace mRace() const { return fRace; }
  tValue<int32_t>& mTakesPart(int32_t opponent) { return fTakesPart[opponent]; }
  tDropListData& mLayoutList() { return fLayout; }
  tValue<int32_t>& mPowerTiles() { return fPowerTiles; }
  const std::vector<tString>& mLayouts() const { return fLayouts; }

  // The list ids of the choice events.
  uint32_t mLevelListId(int32_t opponent) const override;
  static constexpr uint32_t kNameListId = 23005;
  static constexpr uint32_t kLayoutListId = 23006;

 protected:
  void mTakeListChoice(uint32_t listId, uint32_t index) override;

 private:
  static uint32_t mOk(tRaceSetupDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnOk();
    return 0;
  }
  static uint32_t mCancel(tRaceSetupDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnCancel();
    return 0;
  }
  void mClose();
  void mPause(bool paused);

  eRace fRace;
  tAction<tRaceSetupDialog> fOk, fCancel;
  tValue<int32_t> fTakesPart[kOpponents];
  tValue<int32_t> fPowerTiles;
  tDropListData fLayout;
  std::vector<tString> fLayouts;
  bool fPaused = false;
};

class tCorvaneDialog : public tRaceSetupDialog {
 public:
  tCorvaneDialog() : tRaceSetupDialog(eRace::kCorvane) {}
};

class tDuvizevozirDialog : public tRaceSetupDialog {
 public:
  tDuvizevozirDialog() : tRaceSetupDialog(eRace::kDuvizevozir) {}
};

// The rows, buttons and keys both race results share: seven rows of number, name and score,
// go on, leave and the set-up; the game paused while it shows; every key used.
class tRaceResultDialog : public tCorvaneDialogHandler {
 public:
  static constexpr int32_t kRows = 7;

  explicit tRaceResultDialog(tPlayManager* manager);
  ~tRaceResultDialog() override;

  void mAttach(tDialogObj* dialog) override;
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  virtual void mOnGoOn() = 0;
  virtual void mOnLeave() = 0;
  virtual void mOnOptions() = 0;

  const tString& mCell(int32_t row, int32_t column) const;  // row 1 to 7, column 0 number, 1 name, 2 score

 protected:
  // The rows, and the two buttons' labels.
  virtual void mFillRows() = 0;
  void mSetCell(int32_t row, int32_t column, const tString& text);
  void mLabelButtons(const char* goOn, const char* leave);
  // Closes the dialog and asks for the handler's removal; false when it was closed already.
  bool mClose();

  tPlayManager* fPlayManager;

 private:
  template <int32_t kButton>
  static uint32_t mOnButton(tRaceResultDialog* dialog, intptr_t, intptr_t) {
    if (kButton == 0) dialog->mOnGoOn();
    if (kButton == 1) dialog->mOnLeave();
    if (kButton == 2) dialog->mOnOptions();
    return 0;
  }

  tAction<tRaceResultDialog> fButton1, fButton2, fOptions;
  tValueI<tString> fCells[kRows][3];
  tString fText[kRows][3];
  double fShownSince = 0;
  bool fPaused = false;
  bool fClosed = false;
};

class tDuvizevozirScoreDialog : public tRaceResultDialog {
 public:
  explicit tDuvizevozirScoreDialog(tPlayManager* manager) : tRaceResultDialog(manager) {}

  const tString& mGetGroupName() override { return mNameGroup("dDuvizWinScore"); }
  void mOnGoOn() override;
  void mOnLeave() override;
  void mOnOptions() override;

 protected:
  void mFillRows() override;
};

// The rounds of a Corvane series (gRoundWinnerScore): one row per round with a winner, and under
// them how the series goes on; once a player has won two rounds, that player and the sum of the
// two rounds in the last row.
class tRoundWinnerScoreDialog : public tRaceResultDialog {
 public:
  explicit tRoundWinnerScoreDialog(tPlayManager* manager) : tRaceResultDialog(manager) {}

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override;
  void mOnGoOn() override;
  void mOnLeave() override;
  void mOnOptions() override;

  const tString& mWinnerText(int32_t line) const { return fWinnerText[line == 1 ? 0 : 1]; }

 protected:
  void mFillRows() override;

 private:
  tValueI<tString> fWinnerValues[2];
  tString fWinnerText[2];
};

// Opens a handler on the game's dialog layer (deleted when there is none).
void gOpenRaceDialog(tDialogHandlerBase* handler);
