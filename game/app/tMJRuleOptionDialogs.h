// The four rule option dialogs (tMJChineseOptionsDialog, tMJWesternOptionsDialog,
// tMJJapaneseOptionsDialog, tMJAmericanOptionsDialog): one design over the table of each rule
// set's controls (tMJOptionLayout). The check boxes ("bCheckbox" or "bJapCheckbox" in the group of
// each option) and the lists show the record being edited; every frame the controls are read
// back and shown again when they changed. Defaults resets the record (not the American card);
// Start stores it and starts a solo game through the network object; Back drops the edits and
// rebuilds the setup dialog with the options as they were given. From the lobby a guest's view is
// read-only (no Defaults, no Cancel) and follows the host's stored options every 2 seconds. The
// American dialog also chooses the card ("kCurrentAmericanCardID": the default card or a card
// file of the user's); a stored choice is held to the list before it selects an entry.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/app/tMJDialogSupport.h"
#include "game/net/tPairlockStartupInfo.h"
#include "mahjong/engine/tMJRules.h"
#include "mahjong/table/tMJOptionsModel.h"

struct tMJOptionCheck {
  const char* fItem;  // the option's group
  const char* fKey;   // the record's field
};
struct tMJOptionList {
  const char* fMember;
  uint32_t fListId;
  std::vector<const char*> fEntries;  // a string tag when it begins with t, else shown as written
  const char* fControl;
  const char* fKey;
  uint32_t fFirst;  // the value of the first entry (0 or 1)
};
struct tMJOptionLayout {
  const char* fGroup;
  const char* fScope;
  const char* fStyle;
  std::vector<tMJOptionCheck> fChecks;
  std::vector<tMJOptionList> fLists;
  const char* fDefaultsButton;
  const char* fCancelButton;
  // Reads Start on the setup road; from the lobby it only stores and closes, so it reads OK there.
  const char* fStartButton;
};

// The dialog that the lobby has open, and the lobby dialog under it (none until the lobby exists).
extern tDialogHandlerBase* gLobbyOptionsDialog;
extern tDialogHandlerBase* gLobbyMainDialog;

template <class tRecord>
class tMJOptionsDialog : public tCorvaneDialogHandler {
 public:
  tMJOptionsDialog(const tPairlockStartupInfo& seats, const tRecord& options, bool fromLobby, bool lobbyHost);
  ~tMJOptionsDialog() override;

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup(mLayout().fGroup); }
  void mAfterLoad(tVisObject* group) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  bool mIsPointInside(int32_t x, int32_t y);

  void mFillControls(const tRecord& record);
  void mReadControls();
  void mOnStart();
  void mOnBack();
  void mOnDefaults();

  static const tMJOptionLayout& mLayout();

  tMJMainPrefs fPrefs;
  tMJOptionsModel<tRecord> fModel;
  tPairlockStartupInfo fStartupInfo;
  std::vector<tDropListData> fLists;
  std::vector<std::vector<tString>> fListTexts;
  tDropListData fCard;  // American only
  std::vector<tString> fCardTexts;

 private:
  static uint32_t mStart(tMJOptionsDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnStart();
    return 0;
  }
  static uint32_t mBack(tMJOptionsDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnBack();
    return 0;
  }
  static uint32_t mDefaultsAction(tMJOptionsDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnDefaults();
    return 0;
  }
  void mChooseCard(uint32_t index);
  void mCheckCard();
  tAction<tMJOptionsDialog> fOk, fCancel, fDefaults;
  int32_t fHotWall = -1;
  bool fClosed = false;
};

using tMJChineseOptionsDialog = tMJOptionsDialog<tMJChineseRules>;
using tMJWesternOptionsDialog = tMJOptionsDialog<tMJWesternRules>;
using tMJJapaneseOptionsDialog = tMJOptionsDialog<tMJJapaneseRules>;
using tMJAmericanOptionsDialog = tMJOptionsDialog<tMJAmericanRules>;

template <>
const tMJOptionLayout& tMJOptionsDialog<tMJChineseRules>::mLayout();
template <>
const tMJOptionLayout& tMJOptionsDialog<tMJWesternRules>::mLayout();
template <>
const tMJOptionLayout& tMJOptionsDialog<tMJJapaneseRules>::mLayout();
template <>
const tMJOptionLayout& tMJOptionsDialog<tMJAmericanRules>::mLayout();

extern template class tMJOptionsDialog<tMJChineseRules>;
extern template class tMJOptionsDialog<tMJWesternRules>;
extern template class tMJOptionsDialog<tMJJapaneseRules>;
extern template class tMJOptionsDialog<tMJAmericanRules>;

// The index of the American card list's custom entry (the last).
constexpr int32_t kMJCustomCardEntry = 1;
