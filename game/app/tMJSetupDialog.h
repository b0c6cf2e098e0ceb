// tMahJonggDialog, the first dialog of a solo mah-jongg game ("dMJJSetup", scope
// "tMahJonggSetup"): the rule set (radio group "gMJJVersion", 1 American to 4 Western), the
// player's name (a field and the saved names) and the level of each of the three computer
// players. Next stores the choices and opens the option dialog of the rule set; Cancel closes it
// (and, while a game runs, stores that game's rule set again). Built fresh by the title, or by an
// option dialog's Back with its seats and the options that were stored before. Every choice read
// back from the preferences is held to its list before it selects an entry. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tAction.h"
#include "game/modes/tSeatSetupDialog.h"
#include "mahjong/engine/tMJRules.h"

class tMahJonggDialog : public tSeatSetupDialog {
 public:
  static constexpr uint32_t kAIListIds[3] = {23021, 23022, 23023};
  static constexpr uint32_t kNameListId = 23025;

  tMahJonggDialog();
  // Back from an option dialog: its seats, and the record of its rule set as it was given.
  template <class tRecord>
  tMahJonggDialog(const tPairlockStartupInfo& seats, const tRecord& original)
      : tSeatSetupDialog(3, kNameListId), fFreshStart(0) {
    mLoadPrefs();
    fSeats = seats;
    mRecord<tRecord>() = original;
  }

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJJSetup"); }
  void mAfterLoad(tVisObject* group) override;

  void mLoadPrefs();
  void mSavePrefs();
  void mUpdateControls(tPairlockStartupInfo& seats) override;
  void mReadControls() override;
  // Next: the choices stored, and the option dialog of the rule set opened.
  void mOnOk() override;
  void mOnCancel() override;
  uint32_t mLevelListId(int32_t opponent) const override { return kAIListIds[opponent]; }

  tMJChineseRules fChinese;
  tMJJapaneseRules fJapanese;
  tMJWesternRules fWestern;
  tMJAmericanRules fAmerican;
  uint32_t fRuleSet = 1;
  uint8_t fFreshStart = 1;

 private:
  template <class tRecord>
  tRecord& mRecord();
  static uint32_t mOk(tMahJonggDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnOk();
    return 0;
  }
  static uint32_t mCancel(tMahJonggDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnCancel();
    return 0;
  }
  tAction<tMahJonggDialog> fOk, fCancelAction;
};

template <>
inline tMJChineseRules& tMahJonggDialog::mRecord<tMJChineseRules>() {
  return fChinese;
}
template <>
inline tMJJapaneseRules& tMahJonggDialog::mRecord<tMJJapaneseRules>() {
  return fJapanese;
}
template <>
inline tMJWesternRules& tMahJonggDialog::mRecord<tMJWesternRules>() {
  return fWestern;
}
template <>
inline tMJAmericanRules& tMahJonggDialog::mRecord<tMJAmericanRules>() {
  return fAmerican;
}

// Set while the title's set-up road is open (the setup or an option dialog).
extern uint8_t gSetupDialogOpen;

// The title's road into a mah-jongg game: marks the setup open and opens a fresh setup dialog.
void gOpenMahJonggSetup();
