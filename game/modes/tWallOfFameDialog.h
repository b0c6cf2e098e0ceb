// tWallOfFameDialog: the wall of fame ("dJapWallOfFame", scope "tWallOfFameDialog"), one page at a
// time. Browse mode (score 0) shows a page; new-entry mode places the score on its page by the
// page's order (tWallOfFame.h), makes that row's name editable with the caret in it, and leaves
// at once, writing the page back unchanged, when the score does not enter. Leaving (Exit, Escape)
// or switching pages (the eleven page buttons; page 10 has none) writes the page's twenty keys
// back to its preference file, also the empty rows. The game behind is held while the dialog is
// open; a page switch hands the hold to the next page's dialog, so the game is paused once and
// resumed once, when the wall of fame is left.
//
// A row field or the title missing from the dialog resource is logged and the dialog closes,
// writing nothing; the game goes on. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/modes/tHeldGame.h"
#include "game/modes/tWallOfFame.h"

class tWallOfFameDialog : public tCorvaneDialogHandler {
 public:
  static constexpr int32_t kPageButtons = 11;
  // The page of each page button, in the order of kPageButtonNames.
  static const std::array<uint32_t, kPageButtons> kButtonPages;
  static const std::array<const char*, kPageButtons> kPageActionNames;
  static const std::array<const char*, kPageButtons> kPageButtonNames;
  static const std::array<const char*, kPageButtons> kPageButtonTags;

  tWallOfFameDialog(double score, uint32_t page, bool layOutOnPause);
  ~tWallOfFameDialog() override;

  void mAttach(tDialogObj* dialog) override;
  const tString& mGetGroupName() override { return mNameGroup("dJapWallOfFame"); }
  void mAfterLoad(tVisObject* group) override;
  bool mHandleEvent(tEvtRecord& event) override;

  void mOnExit();
  void mOnPageButton(uint32_t page);

  // The prefix of the page (the last one kept for a page outside 0 to 11).
  const tString& mGetPrefix();
  uint32_t mGetPage() const { return fPage; }
  // The row the new score took, -1 when none (or in browse mode).
  int32_t mNewRow() const { return fNewRow; }
  bool mIsClosed() const { return fClosed; }
  const tWallOfFameTable& mTable() const { return fTable; }
  const tValueI<tString>& mName(int32_t row) const { return fNames[size_t(row)]; }
  const tValueI<tString>& mScore(int32_t row) const { return fScores[size_t(row)]; }
  const tValueI<tString>& mTitle() const { return fText; }
  // The name typed into a row, as the row's field pushes it.
  void mSetName(int32_t row, const tString& name) { fNames[size_t(row)].mSet(name); }

 private:
  template <int32_t kIndex>
  static uint32_t mOnPage(tWallOfFameDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnPageButton(kButtonPages[size_t(kIndex)]);
    return 0;
  }
  static uint32_t mExitAction(tWallOfFameDialog* dialog, intptr_t, intptr_t) {
    dialog->mOnExit();
    return 0;
  }
  void mReadPage();
  void mStoreEntries();
  void mShowRows();
  // Logs what is missing and closes without writing; the game goes on.
  void mGiveUp(const char* what, int32_t index);
  void mCloseDialog();

  tAction<tWallOfFameDialog> fExit;
  std::array<tAction<tWallOfFameDialog>, kPageButtons> fPageActions;
  std::array<tValueI<tString>, kWallOfFameRows> fNames;
  std::array<tValueI<tString>, kWallOfFameRows> fScores;
  tWallOfFameTable fTable;
  tString fPrefix;
  tValueI<tString> fText;
  uint32_t fPage;
  double fNewScore;
  bool fLayOutOnPause;
  int32_t fNewRow = -1;
  bool fClosed = false;
  bool fPageRead = false;
  tHeldGame fHeld;

 public:
  // A page switch: the new page's dialog takes the hold of this one instead of pausing again.
  tHeldGame& mHeld() { return fHeld; }
};
