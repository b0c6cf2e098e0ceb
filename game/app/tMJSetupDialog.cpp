/*
 * Loads the stored rule set and the options of all four rule sets, lets the player change rule
 * set, name and opponent levels, and passes the result to an options dialog. The seats in fSeats
 * are the working record: mUpdateControls writes them to the controls and mReadControls reads the
 * controls back. Seat 0 is the user and seats 1 to 3 are the opponents, so list i belongs to seat
 * i + 1. Next and Cancel both set fClosed, and whichever comes second does nothing.
 */
#include "game/app/tMJSetupDialog.h"

#include "engine/foundation/tMessageBox.h"
#include "game/app/tMJDialogSupport.h"
#include "game/app/tMJRuleOptionDialogs.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"
#include "game/modes/tPlayerNameStore.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"

uint8_t gSetupDialogOpen = 0;

namespace {

constexpr const char* kAIControls[3] = {"bMJSetupAI1DropBox", "bMJSetupAI2DropBox", "bMJSetupAI3DropBox"};
constexpr const char* kAIMembers[3] = {"mAI1DropBox", "mAI2DropBox", "mAI3DropBox"};

// Replaces an outlying value with the fallback instead of moving it to the nearest end: 7 held to
// 1..4 with fallback 1 gives 1, not 4.
int32_t gHeldTo(int32_t value, int32_t first, int32_t last, int32_t fallback) {
  return value < first || value > last ? fallback : value;
}

}  // namespace

void gOpenMahJonggSetup() {
  gSetupDialogOpen = 1;
  gOpenMJDialog(new tMahJonggDialog());
}

tMahJonggDialog::tMahJonggDialog() : tSeatSetupDialog(3, kNameListId) {
  tMJMainPrefs prefs;
  fRuleSet = uint32_t(gHeldTo(prefs.mGetPref("MahJonggVersion", 1), 1, 4, 1));
  mLoadPrefs();
}

// The current fRuleSet is the fallback, so a missing or outlying stored number keeps what the
// caller set: with fRuleSet 2, a stored 9 leaves 2.
void tMahJonggDialog::mLoadPrefs() {
  tMJMainPrefs prefs;
  fRuleSet = uint32_t(gHeldTo(prefs.mGetPref("MahJonggVersion", int32_t(fRuleSet)), 1, 4, int32_t(fRuleSet)));
  fChinese.mLoad(prefs);
  fJapanese.mLoad(prefs);
  fWestern.mLoad(prefs);
  fAmerican.mLoad(prefs);
}

void tMahJonggDialog::mSavePrefs() {
  tMJMainPrefs prefs;
  prefs.mSetInt("MahJonggVersion", int32_t(fRuleSet));
  fChinese.mSave(prefs);
  fJapanese.mSave(prefs);
  fWestern.mSave(prefs);
  fAmerican.mSave(prefs);
}

void tMahJonggDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fOk.mSet(&tMahJonggDialog::mOk, this);
  fCancelAction.mSet(&tMahJonggDialog::mCancel, this);
  mFillLists();
  mPublishScope("tMahJonggSetup");
  mPublish(fOk, "mOk");
  mPublish(fCancelAction, "mCancel");
  mPublish(fPlayerName, "fPlayerName");
  for (int32_t i = 0; i < 3; ++i) mPublish(fLevel[i], kAIMembers[i]);
  mPublish(fName, "mNameDropBox");
}

void tMahJonggDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  if (fFreshStart != 0) {
    tMJMainPrefs prefs;
    // The stored choice indexes the saved names only once it is held to them.
    const int32_t chosen = gClampSelection(prefs.mGetPref("CurrentPlayerName", 0), fNames.size());
    fName.mSetSelection(uint32_t(chosen));
    fSeats.mGetName(0) = fNames.empty() ? tString() : fNames[size_t(chosen)];
    fSeats.mGetFlag(0) = tPairlockStartupInfo::kPersonFlag;
    fSeats.mGetKind(0) = 1;
    static constexpr const char* kNames[3] = {"tSoloMultiplayerAI1DefaultName", "tSoloMultiplayerAI2DefaultName",
                                              "tSoloMultiplayerAI3DefaultName"};
    for (int32_t seat = 1; seat < 4; ++seat) {
      tString key("MahJonggAI");
      key.mAppendNumber(seat, 1);
      fSeats.mGetName(seat) = gTextForTag(kNames[seat - 1]);
      fSeats.mGetFlag(seat) = uint32_t(gHeldTo(prefs.mGetPref(key.mGetCString(), 1), 1, kLevels, 1));
      fSeats.mGetKind(seat) = 1;
    }
    // Acts as the fallback of the mLoadPrefs call that follows, so a fresh dialog without a stored
    // rule set opens on 2, although the constructor had fallen back to 1.
    fRuleSet = 2;
    mLoadPrefs();
  }
  mUpdateControls(fSeats);
}

// A flag of 0 is raised to 1 first, because list entries count from 0 and levels from 1; flag 0
// would stand for entry -1.
void tMahJonggDialog::mUpdateControls(tPairlockStartupInfo& seats) {
  mShowChosenName();
  for (int32_t seat = 0; seat < 4; ++seat)
    if (seats.mGetFlag(seat) == 0) seats.mGetFlag(seat) = 1;
  mShowLevels(seats);
  const tString none;
  for (int32_t i = 0; i < 3; ++i)
    mEnable(tString(kAIControls[i]), none, seats.mGetFlag(i + 1) != tPairlockStartupInfo::kPersonFlag);
  mSetRadioValue(tString("gMJJVersion"), int32_t(fRuleSet));
  mReadControls();
}

void tMahJonggDialog::mReadControls() {
  mReadName();
  // Entry 0 is level 1, so the selection gains 1. A seat held by a person keeps its flag, which is
  // no level and would be overwritten by the disabled list.
  for (int32_t i = 0; i < 3; ++i)
    if (fSeats.mGetFlag(i + 1) != tPairlockStartupInfo::kPersonFlag)
      fSeats.mGetFlag(i + 1) = fLevel[i].mGet().fSelection + 1;
  const int32_t version = mGetRadioValue(tString("gMJJVersion"));
  if (version >= 1 && version <= 4) fRuleSet = uint32_t(version);
}

void tMahJonggDialog::mOnOk() {
  if (fClosed) return;
  const tString& name = mStorableName();
  if (gMainPrefs.mIsOpen()) {
    gSetPrefString(kPrefMahJonggPlayerName, name);
    for (int32_t i = 0; i < 3; ++i) gSetPref(kPrefMahJonggAI[i], int32_t(fSeats.mSeat(i + 1).fFlag));
    gStorePlayerName(fNames, int32_t(fName.mGet().fSelection));
  }
  mSavePrefs();
  fClosed = true;
  gCloseMJDialog(*this);
  const tPairlockStartupInfo seats = fSeats;
  switch (fRuleSet) {
    case kMJChinese: gOpenMJDialog(new tMJChineseOptionsDialog(seats, fChinese, false, false)); break;
    case kMJWestern: gOpenMJDialog(new tMJWesternOptionsDialog(seats, fWestern, false, false)); break;
    case kMJJapanese: gOpenMJDialog(new tMJJapaneseOptionsDialog(seats, fJapanese, false, false)); break;
    case kMJAmerican: gOpenMJDialog(new tMJAmericanOptionsDialog(seats, fAmerican, false, false)); break;
    default: break;
  }
}

// The running game's rule set goes back into the preferences because gStartMahJonggTable continues
// on the standing table only while the stored number equals the table's.
void tMahJonggDialog::mOnCancel() {
  if (fClosed) return;
  gSetupDialogOpen = 0;
  if (gMJManager != nullptr && gMJManager->mGetGame() != nullptr) {
    fRuleSet = uint32_t(gMJManager->mGetRuleSet());
    mSavePrefs();
  }
  fClosed = true;
  gCloseMJDialog(*this);
}
