// tMahJonggDialog, the first dialog of a solo mah-jongg game ("dMJJSetup", scope
// "tMahJonggSetup"): the rule set (radio group "gMJJVersion", 1 American to 4 Western), the
// player's name (a field and the saved names) and the level of each of the three computer
// players. Next stores the choices and opens the option dialog of the rule set; Cancel closes it
// (and, while a game runs, stores that game's rule set again). Built fresh by the title, or by an
// option dialog's Back with its seats and the options that were stored before. Every choice read
// back from the preferences is held to its list before it selects an entry. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/net/tPairlockStartupInfo.h"
#include "mahjong/engine/tMJRules.h"

class tMahJonggDialog : public tCorvaneDialogHandler {
 public:
  static constexpr uint32_t kAIListIds[3] = {23021, 23022, 23023};
  static constexpr uint32_t kNameListId = 23025;
  static constexpr uint32_t kLevels = 3;

  tMahJonggDialog();
  // Back from an option dialog: its seats, and the record of its rule set as it was given.
  template <class tRecord>
  tMahJonggDialog(const tPairlockStartupInfo& seats, const tRecord& original) : fFreshStart(0) {
    mSetWantsIdle(true);
    mLoadPrefs();
    fStartupInfo = seats;
    mRecord<tRecord>() = original;
  }

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dMJJSetup"); }
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  void mLoadPrefs();
  void mSavePrefs();
  void mFillControls(tPairlockStartupInfo& seats);
  void mReadControls();
  void mOnNext();
  void mOnCancel();

  tPairlockStartupInfo fStartupInfo;
  tMJChineseRules fChinese;
  tMJJapaneseRules fJapanese;
  tMJWesternRules fWestern;
  tMJAmericanRules fAmerican;
  tValueI<tString> fPlayerName;
  uint32_t fRuleSet = 1;
  uint8_t fFreshStart = 1;
  tDropListData fAI[3];
  tDropListData fName;
  std::vector<tString> fNames;

 private:
  template <class tRecord>
  tRecord& mRecord();
  static uint32_t mOk(tMahJonggDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnNext();
    return 0;
  }
  static uint32_t mCancel(tMahJonggDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnCancel();
    return 0;
  }
  tAction<tMahJonggDialog> fOk, fCancelAction;
  std::vector<tString> fLevelTexts;
  bool fClosed = false;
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
