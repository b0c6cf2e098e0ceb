// The card editor's card: its hands, the current hand and group, the copied hand, the one-deep
// undo record (undo and redo alternate on it), the changed flag, the choices the size, type and
// suit lists offer for the current group, and the nine usability answers the buttons and the
// card-editor menu follow. Every editing operation of the editor and viewer dialogs is a member
// here, so the dialogs only mirror this model on their controls and the model runs headless.
//
// Operations that need a current hand or group do nothing without one. Choosing another hand
// goes through fPostChoice when it is set (the dialog posts the list's choice event, as a click
// on the list would), else it happens at once. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mahjong/cardedit/tMJCardEditorHand.h"

// The usability answers, in the order the buttons' states are cached.
enum eCardEditorQuery : int32_t {
  kCanSave,
  kCanSaveAs,
  kCanUndo,
  kCanPrevHand,
  kCanNextHand,
  kCanCutHand,
  kCanPasteHand,
  kCanCopyHand,
  kCanClearHand,
  kCardEditorQueries
};

class tMJCardEditorCard {
 public:
  tMJCardEditorCard() = default;
  tMJCardEditorCard(const tMJCardEditorCard&) = delete;
  tMJCardEditorCard& operator=(const tMJCardEditorCard&) = delete;

  // --- The card and its selection.
  int32_t mHandCount() const { return int32_t(fHands.size()); }
  tMJCardEditorHand* mCurrentHand();
  const tMJCardEditorHand* mCurrentHand() const;
  tMJCardEditorGroup* mCurrentGroupRecord();
  int32_t mCurrent() const { return fCurrent; }
  int32_t mCurrentGroup() const { return fCurrentGroup; }
  const std::vector<std::unique_ptr<tMJCardEditorHand>>& mHands() const { return fHands; }

  // --- Usability (each stores its answer; mButtonStatesChanged recomputes all nine).
  bool mCanSave();
  bool mCanSaveAs();
  bool mCanUndo();
  bool mCanPrevHand();
  bool mCanNextHand();
  bool mCanCutHand();
  bool mCanPasteHand();
  bool mCanCopyHand();
  bool mCanClearHand();
  bool mButtonStatesChanged();
  bool mButtonState(eCardEditorQuery q) const { return fButtonStates[size_t(q)]; }

  // --- Editing.
  void mNewCard();
  void mAddNewHand();
  void mCutHand(bool withPost);
  void mCopyHand();
  void mPasteHand();
  void mClearHand();
  void mSaveUndo(bool strong);
  void mUndo();
  void mPrevHand();
  void mNextHand();
  // The hand list's choice of hand k.
  void mChooseHand(int32_t k);
  void mSortHands();
  // Sorts by closeness, highest first (the viewer's close hands), and makes the first current.
  void mSortByCloseness();
  // True when a new group was made.
  bool mSelectGroup(int32_t i);
  void mDeleteGroup();
  // The lists' choices (a position among the offered values).
  void mChooseSize(int32_t position);
  void mChooseType(int32_t position);
  void mChooseSuit(int32_t position);
  // The concealed box, the name field and the score list read back into the current hand.
  void mReadBack(bool concealed, const std::u16string& name, int32_t scorePosition);
  // Replaces the card by `hands` (a read card): the selection, undo and group state reset, the
  // first hand current with its first group.
  void mReplaceHands(std::vector<std::unique_ptr<tMJCardEditorHand>> hands);

  // --- The lists of the current group (rebuilt by the operations; the dialog shows them).
  void mFillLists(bool forNewGroup);
  void mFillMeldSizeList();
  void mFillTileTypeList(bool forNewGroup);
  void mFillSuitTypeList();
  const std::vector<int32_t>& mOfferedSizes() const { return fOfferedSizes; }
  const std::vector<int32_t>& mOfferedTypes() const { return fOfferedTypes; }
  const std::vector<int32_t>& mOfferedSuits() const { return fOfferedSuits; }
  // The position of v among the offered values, -1 when it is not offered.
  static int32_t mPositionOf(const std::vector<int32_t>& offered, int32_t v);
  static int32_t mScorePosition(int32_t score);

  // The problems the closing checks find (shown kinds, flags, scores); empty when none.
  std::vector<const char*> mClosingChecks(const std::vector<int32_t>& shownKinds) const;

  // --- State the dialog reads and sets.
  bool fCardChanged = false;
  bool fUndoIsRedo = false;
  bool fHasFile = false;  // the card's file path is valid and the file exists
  std::u16string fNewHandExtra = u" 2";
  std::function<void(int32_t)> fPostChoice;
  bool mHasUndo() const { return fUndoHand != nullptr; }
  bool mHasCopy() const { return fCopiedHand != nullptr; }

 private:
  void mDropUndo();
  void mAfterHandChange();
  // Removes the current hand as Cut does without posting; true when it was removed.
  bool mRemoveCurrent();

  std::vector<std::unique_ptr<tMJCardEditorHand>> fHands;
  int32_t fCurrent = -1;
  int32_t fCurrentGroup = -1;
  std::unique_ptr<tMJCardEditorHand> fCopiedHand;
  std::unique_ptr<tMJCardEditorHand> fUndoHand;
  bool fUndoStrong = false;
  int32_t fUndoGroup = -1;
  std::vector<int32_t> fOfferedSizes, fOfferedTypes, fOfferedSuits;
  std::array<bool, kCardEditorQueries> fButtonStates{};
};
