// tConfirmExitButtonDialog: "leave the arcade?" asked from the bonus round's result
// ("dConfirmExitButton", scope "tConfirmExitButton"). Exit (or Enter, Escape) goes back to the
// title and ends the bonus round without going on; Cancel opens the bonus round's result again
// with the same award. The warning that the game was not saved hides once it was. Main thread only.
#pragma once

#include "game/modes/tArcadeDialogs.h"

class tConfirmExitButtonDialog : public tTileEndDialog {
 public:
  // origin 0: asked from the bonus round's result, which Cancel opens again.
  tConfirmExitButtonDialog(tPlayManager& manager, bool saved, uint32_t origin, const tBonusAward& award, bool timeUp)
      : tTileEndDialog(manager, "tConfirmExitButton", "dConfirmExitButton", false),
        fSaved(saved),
        fOrigin(origin),
        fAward(award),
        fTimeUp(timeUp) {}
  void mAfterLoad(tVisObject* group) override;
  bool mPausesGame() const override { return false; }  // the round's clock is frozen already

 protected:
  std::array<const char*, kMaxButtons> mButtonNames() const override { return {"mExit", "mCancel"}; }
  void mRun(int32_t button) override;
  int32_t mKeyButton(intptr_t key) override { return key == 13 || key == 27 ? 0 : -1; }

 private:
  bool fSaved;
  uint32_t fOrigin;
  tBonusAward fAward;
  bool fTimeUp;
};
