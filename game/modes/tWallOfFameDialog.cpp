/*
 * Shows one page of the wall of fame and writes it back when the player leaves or changes page.
 * mAfterLoad takes the hold, reads the page into fTable, checks the controls, places a new score
 * if there is one and shows the rows through the bound values. Typed names then live in fNames
 * until mStoreEntries copies them into the table and stores it. A page change closes this handler
 * and opens a new one on the same dialog object. fClosed stops a second exit or page change, and
 * fPageRead keeps an unread page from being written.
 */
#include "game/modes/tWallOfFameDialog.h"

#include <string>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tgPrefs.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tTextButton.h"
#include "engine/ui/tTextEdit.h"
#include "game/play/tPlayStage.h"

namespace {

constexpr const char* kNameMembers[kWallOfFameRows] = {
    "mOnePlayerName", "mTwoPlayerName",   "mThreePlayerName", "mFourPlayerName", "mFivePlayerName",
    "mSixPlayerName", "mSevenPlayerName", "mEightPlayerName", "mNinePlayerName", "mTenPlayerName"};
constexpr const char* kScoreMembers[kWallOfFameRows] = {
    "mOnePlayerScore", "mTwoPlayerScore",   "mThreePlayerScore", "mFourPlayerScore", "mFivePlayerScore",
    "mSixPlayerScore", "mSevenPlayerScore", "mEightPlayerScore", "mNinePlayerScore", "mTenPlayerScore"};

// Control names count from 1: "PlayerName" with row 0 gives "PlayerName1".
tString gRowField(const char* stem, int32_t row) { return tString((stem + std::to_string(row + 1)).c_str()); }

}  // namespace

// The four tables here share one index, the button's, so a change of order in one needs the same
// change in the others. Buttons do not follow page order: index 6 opens page 7 and index 7 opens
// page 5.
const std::array<uint32_t, tWallOfFameDialog::kPageButtons> tWallOfFameDialog::kButtonPages = {11, 0, 1, 2, 3, 4,
                                                                                               7,  5, 6, 8, 9};
const std::array<const char*, tWallOfFameDialog::kPageButtons> tWallOfFameDialog::kPageActionNames = {
    "mRavelstoneWall",
    "mPairlockTimerWall",
    "mWindstormTimerWall",
    "mPairlock2PTimerUpWall",
    "mPairlock2PTimerDownWall",
    "mPairlock2PCompetitionWall",
    "mMahJonggCWall",
    "mDuvizWall",
    "mArcadeWall",
    "mMahJonggWWall",
    "mMahJonggJWall"};
const std::array<const char*, tWallOfFameDialog::kPageButtons> tWallOfFameDialog::kPageButtonNames = {
    "bRavelstoneWall",
    "bPairlockTimerWall",
    "bWindstormTimerWall",
    "bPairlock2PTimerUpWall",
    "bPairlock2PTimerDownWall",
    "bPairlock2PCompetitionWall",
    "bMahJonggCWall",
    "bDuvizWall",
    "bArcadeWall",
    "bMahJonggWWall",
    "bMahJonggJWall"};
const std::array<const char*, tWallOfFameDialog::kPageButtons> tWallOfFameDialog::kPageButtonTags = {
    "tRavelstoneWall",
    "tPairlockTimerWall",
    "tWindstormTimerWall",
    "tPairlock2PTimerUpWall",
    "tPairlock2PTimerDownWall",
    "tPairlock2PCompetitionWall",
    "tMahJonggC",
    "tDuvizWall",
    "tArcadeWall",
    "tMahJonggW",
    "tMahJonggJ"};

tWallOfFameDialog::tWallOfFameDialog(double score, uint32_t page, bool layOutOnPause)
    : fTable(page), fPage(page), fNewScore(score), fLayOutOnPause(layOutOnPause) {}

tWallOfFameDialog::~tWallOfFameDialog() = default;

const tString& tWallOfFameDialog::mGetPrefix() {
  if (fPage < kWallOfFamePages) fPrefix = tString(gWallPrefixes[fPage]);
  return fPrefix;
}

void tWallOfFameDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fExit.mSet(&tWallOfFameDialog::mExitAction, this);
  // The index is a template argument, so each button needs its own line; a loop variable could not
  // supply it.
  fPageActions[0].mSet(&tWallOfFameDialog::mOnPage<0>, this);
  fPageActions[1].mSet(&tWallOfFameDialog::mOnPage<1>, this);
  fPageActions[2].mSet(&tWallOfFameDialog::mOnPage<2>, this);
  fPageActions[3].mSet(&tWallOfFameDialog::mOnPage<3>, this);
  fPageActions[4].mSet(&tWallOfFameDialog::mOnPage<4>, this);
  fPageActions[5].mSet(&tWallOfFameDialog::mOnPage<5>, this);
  fPageActions[6].mSet(&tWallOfFameDialog::mOnPage<6>, this);
  fPageActions[7].mSet(&tWallOfFameDialog::mOnPage<7>, this);
  fPageActions[8].mSet(&tWallOfFameDialog::mOnPage<8>, this);
  fPageActions[9].mSet(&tWallOfFameDialog::mOnPage<9>, this);
  fPageActions[10].mSet(&tWallOfFameDialog::mOnPage<10>, this);
  mPublishScope("tWallOfFameDialog");
  mPublish(fExit, "mExit");
  for (size_t i = 0; i < fPageActions.size(); ++i) mPublish(fPageActions[i], kPageActionNames[i]);
  for (int32_t n = 0; n < kWallOfFameRows; ++n) mPublish(fNames[size_t(n)], kNameMembers[n]);
  for (int32_t n = 0; n < kWallOfFameRows; ++n) mPublish(fScores[size_t(n)], kScoreMembers[n]);
  mPublish(fText, "mText");
}

void tWallOfFameDialog::mReadPage() {
  mGetPrefix();
  const tWallOfFamePage* page = gWallOfFamePage(fPage);
  // Without an open file the table keeps its empty rows and fPageRead is still set; mStoreEntries
  // looks the file up again and stops there if it is missing.
  tPreferences* file = page != nullptr ? gPlayStage().mWallOfFameFile(page->fMahJonggFile) : nullptr;
  if (file != nullptr) fTable.mRead(*file);
  fPageRead = true;
}

void tWallOfFameDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  // Already held after a page change, because mOnPageButton hands the hold over before it opens
  // this dialog.
  if (!fHeld.mIsHeld()) fHeld.mHold(fLayOutOnPause);
  for (size_t i = 0; i < kPageButtonNames.size(); ++i)
    if (auto* button = dynamic_cast<tTextButton*>(mFindPart(tString(kPageButtonNames[i])))) button->mSetSize(150, 21);
  if (auto* exit = dynamic_cast<tTextButton*>(mFindPart(tString("bWallExit")))) exit->mSetSize(150, 21);
  mReadPage();
  // Every row's two fields must be there before anything is shown or written.
  std::array<tTextEdit*, kWallOfFameRows> nameFields{};
  for (int32_t n = 0; n < kWallOfFameRows; ++n) {
    nameFields[size_t(n)] = dynamic_cast<tTextEdit*>(mFindPart(gRowField("PlayerName", n)));
    auto* score = dynamic_cast<tTextEdit*>(mFindPart(gRowField("PlayerScore", n)));
    // With a null group missing controls are tolerated, and the rest works on the bound values
    // alone.
    if (group != nullptr && nameFields[size_t(n)] == nullptr) return mGiveUp("name", n);
    if (group != nullptr && score == nullptr) return mGiveUp("score", n);
    // Read-only rows show as text on the panel; only a new entry's name gets its box.
    for (tTextEdit* field : {nameFields[size_t(n)], score})
      if (field != nullptr) {
        field->mSetLocked(true);
        field->mSetDrawFrame(false);
      }
  }
  auto* title = dynamic_cast<tTextEdit*>(mFindPart(tString("TitleText")));
  if (group != nullptr && title == nullptr) return mGiveUp("title", 0);
  if (title != nullptr) {
    title->mSetLocked(true);
    title->mSetDrawFrame(false);
  }
  if (fNewScore != 0) {
    fNewRow = fTable.mPlaceNewScore(fNewScore);
    // The page is tested as well because mPlaceNewScore answers 0, not -1, for a page outside the
    // table.
    if (fNewRow < 0 || fPage >= kWallOfFamePages) {
      // The result does not enter: the page goes back as it was.
      fNewRow = -1;
      // mOnExit copies the names from the bound values into the table before storing. Without this
      // step those values would not yet hold the page's names, and the stored ones would be lost.
      mShowRows();
      mOnExit();
      return;
    }
    if (tTextEdit* field = nameFields[size_t(fNewRow)]) {
      field->mSetLocked(false);
      field->mSetDrawFrame(true);
      // A press and release just inside the field stands in for the player's click on it.
      field->mPress(field->mGetX() + 5, field->mGetY() + 5);
      field->mRelease(field->mGetX() + 5, field->mGetY() + 5);
    }
  }
  for (size_t i = 0; i < kPageButtonNames.size(); ++i)
    if (auto* button = dynamic_cast<tTextButton*>(mFindPart(tString(kPageButtonNames[i])))) {
      button->mSetTextAndFit(gTextForTag(kPageButtonTags[i]), true);
      button->mSetSize(150, 21);
    }
  if (auto* exit = dynamic_cast<tTextButton*>(mFindPart(tString("bWallExit")))) {
    exit->mSetTextAndFit(gTextForTag("tExitWall"), true);
    exit->mSetSize(150, 21);
  }
  const tWallOfFamePage* page = gWallOfFamePage(fPage);
  fText.mSet(page != nullptr ? gTextForTag(page->fTitleTag) : tString());
  mShowRows();
  gPlayStage().mRedraw();
}

// Run this only after reading and placing. It overwrites names typed since then, because the table
// gets those only in mStoreEntries.
void tWallOfFameDialog::mShowRows() {
  fTable.mFormatScores();
  for (int32_t n = 0; n < kWallOfFameRows; ++n) {
    fNames[size_t(n)].mSet(fTable.fNames[size_t(n)]);
    fScores[size_t(n)].mSet(fTable.fShownScores[size_t(n)]);
  }
}

void tWallOfFameDialog::mGiveUp(const char* what, int32_t index) {
  if (gDebugQuiet == 0) gDebugReport("WALL OF FAME ERROR: Unable to find an object for %s %d\n", what, index);
  fPageRead = false;  // nothing was shown, so nothing is written back
  mCloseDialog();
  fHeld.mLetGo();
}

// The base handler goes first. Button presses, mouse moves and keys it leaves are reported as
// handled, though only Escape acts; other events return false.
bool tWallOfFameDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType == kEvtLeftDown || event.fType == kEvtRightDown || event.fType == kEvtMouseMove) return true;
  if (event.fType != kEvtKey) return false;
  if ((tKeyEvent::mFrom(event).fKey & 0xFF) == kKeyEscape) mOnExit();
  return true;
}

// Scores come from the table and not from the fields, because a field may show a time such as "
// 00: 02: 05" where the file holds 125.
void tWallOfFameDialog::mStoreEntries() {
  if (!fPageRead) return;
  // The names as the fields hold them; the raw scores as placed.
  for (int32_t n = 0; n < kWallOfFameRows; ++n) fTable.fNames[size_t(n)] = fNames[size_t(n)].mGet();
  const tWallOfFamePage* page = gWallOfFamePage(fPage);
  tPreferences* file = page != nullptr ? gPlayStage().mWallOfFameFile(page->fMahJonggFile) : nullptr;
  if (file == nullptr) {
    if (gDebugQuiet == 0) gDebugReport("Wall of fame: page %u has no open file and is not stored\n", fPage);
    return;
  }
  fTable.mStore(*file);
}

void tWallOfFameDialog::mCloseDialog() {
  // Set before the calls below, so an exit or page change that arrives during the close does
  // nothing.
  fClosed = true;
  tDialogObj* dialog = mGetDialog();
  // The dialog object may already carry another handler, which must not be closed from here.
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  dialog->mClose();
  dialog->mRemoveHandler();
}

void tWallOfFameDialog::mOnExit() {
  if (fClosed) return;
  mStoreEntries();
  mCloseDialog();
  fHeld.mLetGo();
}

// Stores before closing, so a name typed on this page is kept. The next page gets score 0 and so
// places nothing. The hold moves before mOpen because the new handler's mAfterLoad takes one of
// its own unless it already has it. Without a dialog object nothing takes the new handler, so it
// is deleted here.
void tWallOfFameDialog::mOnPageButton(uint32_t page) {
  if (fClosed) return;
  mStoreEntries();
  tDialogObj* dialog = mGetDialog();
  mCloseDialog();
  auto* next = new tWallOfFameDialog(0, page, false);
  fHeld.mHandOver(next->mHeld());
  if (dialog != nullptr)
    dialog->mOpen(next, false);
  else
    delete next;
}
