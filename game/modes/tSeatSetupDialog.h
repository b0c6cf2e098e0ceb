// tSeatSetupDialog, what the set-ups of a game against computer opponents share (the mah-jongg
// game's and the races'): a seat record (seat 0 the person, the opponents after it), the person's
// name (a saved-name drop list and its field) and a level list for each opponent. Every frame the
// record follows the controls, and the controls show it again when it changed; Enter is OK and
// Escape Cancel, every other key is taken too; a choice in a level or the name list picks its entry
// (one outside the list changes nothing), and a choice in another list goes to mTakeListChoice.
// Once closed, the dialog takes no event and reads no control. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/net/tPairlockStartupInfo.h"

class tSeatSetupDialog : public tCorvaneDialogHandler {
 public:
  static constexpr int32_t kMaxOpponents = 4;
  static constexpr int32_t kLevels = 3;  // easy, medium, hard

  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  // Shows the record in the controls; reads the controls into the dialog's record.
  virtual void mUpdateControls(tPairlockStartupInfo& seats) = 0;
  virtual void mReadControls() = 0;
  virtual void mOnOk() = 0;
  virtual void mOnCancel() = 0;
  // The list id of an opponent's level list (0 to the count of opponents less one).
  virtual uint32_t mLevelListId(int32_t opponent) const = 0;

  tPairlockStartupInfo& mSeats() { return fSeats; }
  tDropListData& mLevelList(int32_t opponent) { return fLevel[opponent]; }
  tDropListData& mNameList() { return fName; }
  tValueI<tString>& mPlayerName() { return fPlayerName; }
  const std::vector<tString>& mNames() const { return fNames; }

 protected:
  tSeatSetupDialog(int32_t opponents, uint32_t nameListId);

  // In mAttach: the level texts and the saved names, and their lists.
  void mFillLists();
  // The chosen saved name in the field.
  void mShowChosenName();
  // Each opponent's level (seat 1 on) in its list; a level outside the list shows the first.
  void mShowLevels(const tPairlockStartupInfo& seats);
  // The field's name into seat 0 and into the chosen saved name.
  void mReadName();
  // OK's first step: the controls read, and the person's name made one a preference can hold (a
  // blank name is one space).
  tString& mStorableName();
  // A choice in a list of the set-up's own (index 0 or more).
  virtual void mTakeListChoice(uint32_t listId, uint32_t index);

  tPairlockStartupInfo fSeats;
  tValueI<tString> fPlayerName;
  tDropListData fLevel[kMaxOpponents];
  tDropListData fName;
  std::vector<tString> fNames;
  bool fClosed = false;

 private:
  int32_t fOpponents;
  uint32_t fNameListId;
  std::vector<tString> fLevelTexts;
};
