// tRVActionsDialog: the action panel beside the Ravelstone board ("dRVDialog", "dRVDialogL" on a
// large stage; scope "tRVAction"): the wall line, the Master's and the Slayer's lines with their
// scores and names, the announcement of drawn power tiles, and the Flip, Draw and Done buttons.
// It does not hold the game: the board stays playable beside it. The play screen opens it in its
// own window (gRVActionsWindow) and keeps it in gRVActionsDialog; the game model refreshes it
// through the screen. In a network game only the Master's machine presses Draw and Done; the
// Slayer's machine runs the same handler when the host's record of the press arrives.
#pragma once

#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/ravelstone/tRVPanelRules.h"

class tRVPlayScreen;

class tRVActionsDialog : public tDialogHandlerBase {
 public:
  explicit tRVActionsDialog(tRVPlayScreen& screen) : fScreen(screen) {}

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override;
  void mAfterLoad(tVisObject* group) override;

  void mLoadRoleNames();
  void mSetRoleName(bool master, const tString& name) { (master ? fMasterName : fSlayerName) = name; }
  const tString& mGetPlayerName(int32_t role) const { return role == 0 ? fSlayerName : fMasterName; }
  void mShowTurnTexts(bool initial);
  // Button states, then the hand pictures and the three lines.
  void mUpdateButtons(bool disableOnly);
  void mShowHandPictures();
  void mOnFlip();
  void mOnDraw();
  void mOnDone();

  tRVPowerTexts& mPowerTexts() { return fPowerTexts; }
  void mShowPower(int32_t type);
  // The text of the power shown now, empty when none.
  tString mCurrentPowerText();

  tString mWallText() const { return fWallText.mGet(); }
  tString mSlayerText() const { return fSlayerText.mGet(); }
  tString mMasterText() const { return fMasterText.mGet(); }
  tRVPanelButtons mButtons() const { return fButtons; }

 private:
  static uint32_t mFlipAction(tRVActionsDialog* d, intptr_t, intptr_t) {
    d->mOnFlip();
    return 0;
  }
  static uint32_t mDrawAction(tRVActionsDialog* d, intptr_t, intptr_t) {
    d->mOnDraw();
    return 0;
  }
  static uint32_t mDoneAction(tRVActionsDialog* d, intptr_t, intptr_t) {
    d->mOnDone();
    return 0;
  }
  tRVPanelState mState();
  tString mRoleLine(bool master, bool initial);
  void mEnableButton(const char* name, bool on);
  tString mPartName(const char* name);

  tRVPlayScreen& fScreen;
  tAction<tRVActionsDialog> fFlipAction, fDrawAction, fDoneAction;
  tValueI<tString> fWallText, fSlayerText, fMasterText;
  tString fSlayerName, fMasterName;
  tRVPowerTexts fPowerTexts;
  tRVPanelButtons fButtons;
};
