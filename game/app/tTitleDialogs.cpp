/*
 * Carries the player from a pointer resting on a title button to the request that starts a game.
 * tIntroDialog turns pointer moves into two deadlines on the frame clock, one to open a popup and
 * one to close it, and mThink carries them out through the intro. A click in a popup picks a row
 * of that popup's table, and gRunChoice sends the row either to a tile-game start or to
 * gStartMenuGame. gIntroPopupFlag holds popups back from the moment mah-jongg is chosen until the
 * title dialog loads again.
 */
#include "game/modes/tTwoPlayerSetupDialogs.h"
#include "game/app/tTitleDialogs.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tOkDialog.h"
#include "game/app/tIntroObj.h"
#include "game/app/tLobbyDialogs.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tRaceDialogs.h"
#include "game/app/tStageObjects.h"
#include "game/common/tSoundIds.h"
#include "game/net/tGameEvents.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tSceneState.h"
#include "platform/tKeys.h"

// Set by gStartMenuGame, read by mThink and cleared by mAfterLoad. It does not stop the timers,
// only the opening when one runs out.
uint8_t gIntroPopupFlag = 0;

namespace {

// The fKind values of the tables below. The last two store a preference from fA before they start
// their game.
enum : int32_t { kChoiceTileGame = 0, kChoiceMenu = 1, kChoiceMahJongg = 2, kChoiceKidsSet = 3 };
// The menu commands of the games the title does not start itself.
constexpr int32_t kMenuRavelstone = 38, kMenuTwoPlayer = 41, kMenuCorvane = 42, kMenuDuvizevozir = 43,
                  kMenuMahJongg = 44, kMenuMultiPlay = 45;

// Indexed by eTitleFamily, so the order must stay that of the enum's values 0 to 3.
constexpr const char* kButtonNames[] = {"bTitlePairlock", "bTitleKids", "bTitleMahJongg", "bTitleMulti"};

// Null when there is no intro or the current one is of another class, so callers test the result.
tIntroObj* gTitleIntro() { return dynamic_cast<tIntroObj*>(gIntro); }

// Posts the game's menu command. Mah-jongg holds the popups back while its dialog is up. The races start from their
// set-ups.
void gStartMenuGame(int32_t command) {
  // The races open their dialogs and network play enters the lobby directly; these branches return
  // early, so no menu command is posted for them.
  if (command == kMenuTwoPlayer) {
    gOpenRaceDialog(new tNew2PlayerSetupDialog());
    return;
  }
  if (command == kMenuCorvane || command == kMenuDuvizevozir) {
    if (command == kMenuCorvane)
      gOpenRaceDialog(new tCorvaneDialog());
    else
      gOpenRaceDialog(new tDuvizevozirDialog());
    return;
  }
  if (command == kMenuMultiPlay) {
    gEnterLobby();
    return;
  }
  // The flag goes up before the command is posted, so a popup timer that runs out in between opens
  // nothing.
  if (command == kMenuMahJongg) gIntroPopupFlag = 1;
  gTitlePostMenuCommand(command);
}

void gRunChoice(const tTitleChoice& choice, intptr_t b) {
  gPlaySound(kSoundTitlePopup, 1);
  // A dialog opened from a popup covers the title, which then sees no pointer move that would
  // close the popup: it would stay half hidden behind the dialog.
  if (tIntroObj* intro = gTitleIntro()) intro->gClosePopup();
  switch (choice.fKind) {
    // For a tile game fB is the kids word and fC the windstorm word. A second word above 1 turns
    // only the classic row into windstorm: mPairlock with b = 2 starts (0, 1), while mKids with b
    // = 2 still starts (1, 0).
    case kChoiceTileGame: gIntroStartTileGame(choice.fB, choice.fC != 0 || (choice.fB == 0 && b > 1) ? 1 : 0); break;
    case kChoiceKidsSet:
      // The picture set is the kids' tile set of the game that starts.
      if (gMainPrefs.mIsOpen()) gSetPref(kPrefLastKidsTileset, choice.fA);
      gIntroStartTileGame(1, 0);
      break;
    case kChoiceMahJongg:
      // The version is stored before the command goes out; with the preferences closed the game is
      // still asked for, under whatever version is in force.
      if (gMainPrefs.mIsOpen()) gSetPref(kPrefMahJonggVersion, choice.fA);
      gStartMenuGame(kMenuMahJongg);
      break;
    default: gStartMenuGame(choice.fA); break;
  }
}

}  // namespace

void gTitleStartTileGame(int32_t a, int32_t b, int32_t c) {
  // Without a next-frame queue the request is dropped silently.
  if (gNextFrameEvent != nullptr) gNextFrameEvent->mPostAppEvent(kGameEventStartRequest, a, b, c, 0);
}

void gTitlePostMenuCommand(int32_t id) { gPostEvent(tMenuEvent{id}.mRecord()); }

void gIntroStartTileGame(int32_t kids, int32_t windstorm) {
  tPairlockCursor* cursors = gCurrentCursor();
  if (cursors != nullptr) cursors->mShowBusyCursor();
  gScene.mFadeToBlack(tIntroObj::kFadeMilliseconds, 0);
  // The popup is closed before the title layer, and both before the redraw, so that the stage is
  // drawn without them.
  if (tIntroObj* intro = gTitleIntro()) {
    intro->gClosePopup();
    intro->mTitleLayer().mClose();
    intro->mTitleLayer().mRemoveHandler();
  }
  if (tMainStage* stage = gGetMainStage()) stage->mRedraw(false);
  // The first word is always 0 here; kids and windstorm become the second and third, so (0, 1) is
  // sent as (0, 0, 1).
  gTitleStartTileGame(0, kids, windstorm);
  if (cursors != nullptr) cursors->mRestoreCursor();
}

// --- The title dialog ----------------------------------------------------------------------------

const char* tIntroDialog::mButtonName(int32_t family) {
  return family >= kFamilyPairlock && family <= kFamilyMulti ? kButtonNames[family] : "";
}

void tIntroDialog::mAfterLoad(tVisObject* group) {
  gIntroPopupFlag = 0;
  mCentreOnStage(group);
}

bool tIntroDialog::mHandleEvent(tEvtRecord& event) {
  // The base class sees the event first; only what it leaves unhandled counts as a shortcut or the
  // enable event.
  if (tObjBase::mHandleEvent(event)) return true;
  if (event.fType == kEvtKey) {
    const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
    if (key != kKeyEnter && key != kKeyEscape && key != kKeySpace) return false;  // the menus' keys
    // This goes through mChooseFamily, so on a disabled title the key starts nothing yet still
    // counts as handled.
    mChooseFamily(kFamilyPairlock);
    return true;
  }
  if (tAppEvent::mIs(event, kGameEventTitleEnable)) {
    fEnabled = tAppEvent::mFrom(event).fA != 0 ? 1 : 0;
    if (fEnabled == 0) {
      // Disabling forgets the pending popup, the open one and the close deadline together, so no
      // old timer fires once the title is enabled again.
      fPendingFamily = fOpenFamily = kFamilyNone;
      fCloseDue = 0;
      if (tIntroObj* intro = gTitleIntro()) intro->gClosePopup();
    }
    return true;
  }
  return false;
}

void tIntroDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  // Each handler has its family fixed as a template argument, so one mChooseFamily and one
  // mStartPopupTimer serve all four buttons.
  fPairlock.mSet(&tIntroDialog::mOnFamily<kFamilyPairlock>, this);
  fKids.mSet(&tIntroDialog::mOnFamily<kFamilyKids>, this);
  fMahJongg.mSet(&tIntroDialog::mOnFamily<kFamilyMahJongg>, this);
  fMulti.mSet(&tIntroDialog::mOnFamily<kFamilyMulti>, this);
  fStartMultiPopupTimer.mSet(&tIntroDialog::mOnStart<kFamilyMulti>, this);
  fStartMahJonggPopupTimer.mSet(&tIntroDialog::mOnStart<kFamilyMahJongg>, this);
  fStartPairlockPopupTimer.mSet(&tIntroDialog::mOnStart<kFamilyPairlock>, this);
  fStartKidsPopupTimer.mSet(&tIntroDialog::mOnStart<kFamilyKids>, this);
  fStopPopupAndTimer.mSet(&tIntroDialog::mOnStop, this);
  mPublishScope("tIntroDialog");
  mPublish(fPairlock, "mPairlock");
  mPublish(fKids, "mKids");
  mPublish(fMahJongg, "mMahJongg");
  mPublish(fMulti, "mMulti");
  mPublish(fStartMultiPopupTimer, "mStartMultiPopupTimer");
  mPublish(fStartMahJonggPopupTimer, "mStartMahJonggPopupTimer");
  mPublish(fStartPairlockPopupTimer, "mStartPairlockPopupTimer");
  mPublish(fStartKidsPopupTimer, "mStartKidsPopupTimer");
  mPublish(fStopPopupAndTimer, "mStopPopupAndTimer");
}

uint32_t tIntroDialog::mOnStop(tIntroDialog* dialog, intptr_t, intptr_t) {
  dialog->mStopPopupAndTimer();
  return 0;
}

// Starting a timer cancels the close, and mStopPopupAndTimer cancels the pending popup, so an open
// and a close are never due together. At frame time 5,000,000 the popup is due at 5,600,000, or at
// 5,010,000 when one is already shown.
void tIntroDialog::mStartPopupTimer(int32_t family) {
  fCloseDue = 0;
  // Back on the button whose popup is open: it stays, and a popup pending for another button is
  // dropped.
  if (family == fOpenFamily) {
    fPendingFamily = kFamilyNone;
    return;
  }
  fPendingFamily = family;
  tIntroObj* intro = gTitleIntro();
  const bool shown = intro != nullptr && intro->mPopupLayer().mIsOpen();
  fOpenDue = gFrameTime + (shown ? kQuickOpenDelay : kOpenDelay);
}

void tIntroDialog::mStopPopupAndTimer() {
  fPendingFamily = kFamilyNone;
  // A close already due keeps its deadline, so repeated calls cannot put it off.
  if (fOpenFamily != kFamilyNone && fCloseDue == 0) fCloseDue = gFrameTime + kCloseDelay;
}

void tIntroDialog::mTrackPointer(int32_t x, int32_t y, bool overPopup) {
  int32_t family = kFamilyNone;
  for (int32_t f = kFamilyPairlock; f <= kFamilyMulti; ++f) {
    tObjBase* button = mFindPart(tString(kButtonNames[f]));
    // No early exit: should two buttons overlap, the later family wins.
    if (button != nullptr && button->mIsShown() && button->mGetBounds().mContains(x, y)) family = f;
  }
  // An unchanged button must not restart its timer, or small movements would keep the popup from
  // ever opening. The exception is a pointer over the popup: crossing the gap from button to popup
  // has already set the hover to none and started the close, which must still be cancelled.
  if (family == fHoverFamily && (family != kFamilyNone || !overPopup)) return;
  fHoverFamily = family;
  if (family != kFamilyNone)
    mStartPopupTimer(family);
  else if (overPopup)
    fCloseDue = 0;  // the pointer went on into the popup
  else
    mStopPopupAndTimer();
}

void tIntroDialog::mThink(double now) {
  tIntroObj* intro = gTitleIntro();
  if (intro == nullptr) return;
  if (fPendingFamily != kFamilyNone && now >= fOpenDue) {
    const int32_t family = fPendingFamily;
    // Cleared before the checks below, so a popup that is held back is dropped and not tried again
    // on the next frame.
    fPendingFamily = kFamilyNone;
    if (gIntroPopupFlag != 0 || fEnabled == 0) return;
    gPlaySound(kSoundTitlePopup, 1);
    fOpenFamily = family;
    switch (family) {
      case kFamilyPairlock: intro->gOpenPairlockPopup(); break;
      case kFamilyKids: intro->gOpenKidsPopup(); break;
      case kFamilyMahJongg: intro->gOpenMahJonggPopup(); break;
      default: intro->gOpenMultiPopup(); break;
    }
  } else if (fCloseDue != 0 && now >= fCloseDue) {
    fCloseDue = 0;
    fOpenFamily = kFamilyNone;
    intro->gClosePopup();
  }
}

void tIntroDialog::mChooseFamily(int32_t family, intptr_t b) {
  // Covers the family buttons and the keys; choices made in a popup do not pass through here.
  if (fEnabled == 0) return;
  switch (family) {
    case kFamilyPairlock: gIntroStartTileGame(0, b > 1 ? 1 : 0); break;
    case kFamilyKids: gIntroStartTileGame(1, 0); break;
    // No version is stored, unlike the popup's first four mah-jongg rows, so the preference
    // stands.
    case kFamilyMahJongg: gStartMenuGame(kMenuMahJongg); break;
    default: gStartMenuGame(kMenuMultiPlay); break;
  }
}

// --- The popups ------------------------------------------------------------------------------------

template <typename T>
void tTitlePopup<T>::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  using tHandler = typename tAction<T>::tHandler;
  // The index is a template argument and must be known at compile time, so the loop picks its
  // handlers from this table.
  static constexpr tHandler kHandlers[kMaxChoices] = {&mOnChoice<0>, &mOnChoice<1>, &mOnChoice<2>, &mOnChoice<3>,
                                                      &mOnChoice<4>, &mOnChoice<5>, &mOnChoice<6>};
  mPublishScope(T::kScope);
  // Action i, handler i and row i of kChoices belong together; the second bound protects fActions
  // and kHandlers from a longer table.
  for (int32_t i = 0; i < T::kChoiceCount && i < kMaxChoices; ++i) {
    fActions[i].mSet(kHandlers[i], static_cast<T*>(this));
    mPublish(fActions[i], T::kChoices[i].fName);
  }
}

template <typename T>
bool tTitlePopup<T>::mHandleEvent(tEvtRecord& event) {
  if (tObjBase::mHandleEvent(event)) return true;
  switch (event.fType) {
    case kEvtLeftDown:
      gPlaySound(kSoundTitlePopup, 1);
      if (tIntroObj* intro = gTitleIntro()) intro->gClosePopup();
      // The press is passed on, so one click can close the popup and also press a family button
      // under it.
      return false;
    case kEvtRightDown:
    case kEvtKey: return true;
    // Every move also reaches the title, so that the button the pointer left goes dark.
    default: return false;
  }
}

template <typename T>
void tTitlePopup<T>::mChoose(int32_t index, intptr_t b) {
  if (index >= 0 && index < T::kChoiceCount) gRunChoice(T::kChoices[index], b);
}

const tTitleChoice tPairlockPopupDialog::kChoices[] = {
    {"mPairlock", kChoiceTileGame, 0, 0, 0},
    {"mWindstorm", kChoiceTileGame, 0, 0, 1},
    {"mRavelstone", kChoiceMenu, kMenuRavelstone, 0, 0},
    {"m2Player", kChoiceMenu, kMenuTwoPlayer, 0, 0},
    {"mCorvane", kChoiceMenu, kMenuCorvane, 0, 0},
    {"mDuvizevozir", kChoiceMenu, kMenuDuvizevozir, 0, 0},
    {"mArcade", kChoiceMenu, 40, 0, 0},  // the Arcade menu command: its set-up
};
// Must match the rows above and not exceed kMaxChoices, which this popup fills; a row beyond
// either would never be bound.
const int32_t tPairlockPopupDialog::kChoiceCount = 7;

// Each picture set starts the kids' game with its tile set (the occupations share the pets'); the
// last choice keeps the set played last.
const tTitleChoice tKidsPopupDialog::kChoices[] = {
    {"mKidsPets", kChoiceKidsSet, 17, 0, 0},     {"mKidsOccupations", kChoiceKidsSet, 17, 0, 0},
    {"mKidsSpelling", kChoiceKidsSet, 27, 0, 0}, {"mKidsAlphabet", kChoiceKidsSet, 28, 0, 0},
    {"mKidsMath", kChoiceKidsSet, 16, 0, 0},     {"mKidsHousehold", kChoiceKidsSet, 24, 0, 0},
    {"mKids", kChoiceTileGame, 0, 1, 0},
};
const int32_t tKidsPopupDialog::kChoiceCount = 7;

// The first four rows store fA, 1 to 4, as the version and then post the mah-jongg command; the
// last posts it alone.
const tTitleChoice tMahJonggPopupDialog::kChoices[] = {
    {"mAmericanMahJongg", kChoiceMahJongg, 1, 0, 0}, {"mChineseMahJongg", kChoiceMahJongg, 2, 0, 0},
    {"mJapaneseMahJongg", kChoiceMahJongg, 3, 0, 0}, {"mWesternMahJongg", kChoiceMahJongg, 4, 0, 0},
    {"mMahJongg", kChoiceMenu, kMenuMahJongg, 0, 0},
};
const int32_t tMahJonggPopupDialog::kChoiceCount = 5;

const tTitleChoice tMultiPopupDialog::kChoices[] = {{"mMulti", kChoiceMenu, kMenuMultiPlay, 0, 0}};
const int32_t tMultiPopupDialog::kChoiceCount = 1;

// The template's members are defined in this source file, so every popup class needs its
// instantiation here to link elsewhere.
template class tTitlePopup<tPairlockPopupDialog>;
template class tTitlePopup<tKidsPopupDialog>;
template class tTitlePopup<tMahJonggPopupDialog>;
template class tTitlePopup<tMultiPopupDialog>;
