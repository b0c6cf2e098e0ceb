/*
 * Runs the reward as a small state machine over events. mStart picks the art names, loads what the
 * cast has and starts the first part; mHandleEvent moves from wipe to reward to dialog as
 * sequences finish, time passes or the player presses something, and mEnd makes the last step. The
 * playing, done and shown flags hold the state, and the dialog reads the two playing flags through
 * gCurrentReward to tell whether a press is its own. Leaving the dialog queues the event that
 * starts the next game.
 */
#include "game/modes/tRewardObj.h"

#include <algorithm>
#include <string>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tRandom.h"
#include "engine/gfx/tSurface.h"
#include "game/common/tSoundIds.h"
#include "game/net/tGameEvents.h"
#include "game/play/tPlayStage.h"

tRewardObj* gCurrentReward = nullptr;

namespace {

bool gIsEndKey(const tEvtRecord& event) {
  if (event.fType != kEvtKey) return false;
  // Compares the low byte alone, so bits above it do not hide the key.
  const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
  return key == kKeyEnter || key == kKeyEscape || key == kKeySpace;
}

tString gNamed(const tString& prefix, const char* middle, int32_t variant) {
  return prefix + tString((std::string(middle) + std::to_string(variant)).c_str());
}

bool gLoadNamed(tSndSeq& sequence, const tString& name) {
  if (name.mIsEmpty()) return false;
  const uint32_t id = gFindAssetIdByName(name.mToUTF8().c_str());
  return id != 0 && sequence.mLoad(int32_t(id), 3, nullptr);
}

}  // namespace

tRewardObj::tRewardObj(uint8_t kids, uint8_t tournament, uint8_t arcade, uint8_t modeFlag)
    : fKids(kids), fTournament(tournament), fArcade(arcade), fModeFlag(modeFlag) {}

tRewardObj::~tRewardObj() {
  // A newer reward may already be the current one, so the pointer is cleared just when it is this
  // object. The parts are members and are destroyed before the tObjBase base, so they are taken
  // out of the tree while they still exist.
  if (gCurrentReward == this) gCurrentReward = nullptr;
  if (fIntro.mGetParent() == this) mRemoveChild(&fIntro, false);
  if (fReward.mGetParent() == this) mRemoveChild(&fReward, false);
  if (fDialogObj.mGetParent() == this) mRemoveChild(&fDialogObj, false);
}

void tRewardObj::mChooseNames(bool tournament, bool arcade, int32_t sceneId, const tString& prefix, int32_t variant,
                              bool wide, tString& intro, tString& reward, tString& dialog) {
  if (tournament) {
    intro = tString("TP01");
    reward = tString("TP02");
    dialog = tString(wide ? "RWRDLGL02" : "RWRDLG01");
    return;
  }
  if (arcade) {
    intro = tString(wide ? "APL01" : "AP01");
    reward = tString(wide ? "APL02" : "AP02");
    dialog = tString(wide ? "RWRDLGL02" : "RWRDLG02");
    return;
  }
  // Scenes 9 to 13 share one dialog prefix but keep their own animation art. With prefix XX and
  // variant 2 the small stage gives XXWIPE02, XXR02 and XXRDLG02, the wide one XXWIPEL02, XXR02
  // and XXRDLGL02.
  const tString dialogPrefix = sceneId >= 9 && sceneId <= 13 ? tString("MJ") : prefix;
  intro = gNamed(prefix, wide ? "WIPEL0" : "WIPE0", variant);
  reward = gNamed(prefix, "R0", variant);
  dialog = gNamed(dialogPrefix, wide ? "RDLGL0" : "RDLG0", variant);
}

void tRewardObj::mStart() {
  J8_ASSERT(mGetParent() != nullptr, "Call mStart AFTER adding this object to the display chain!");
  tPlayStage& stage = gPlayStage();
  gCurrentReward = this;
  stage.mStopMusic();
  mSetWantsIdle(true);
  mSetBounds(0, 0, stage.mStageWidth(), stage.mStageHeight());
  tSceneState& scene = stage.mSceneState();
  const bool wide = stage.mStageWidth() > tSceneState::kSmallStageWidth;
  int32_t variant = scene.mBackgroundVariant(stage.mGetPref("GameIndex", 0));
  if (variant < 1) variant = 1;
  mChooseNames(fTournament != 0, fArcade != 0, scene.mGetSceneId(), scene.mArtPrefix(), variant, wide, fIntroName,
               fRewardName, fDialogName);
  mAddChild(&fDialogObj);
  fDialogObj.mResetBounds();
  fHasIntro = gLoadNamed(fIntro, fIntroName);
  fHasReward = gLoadNamed(fReward, fRewardName);
  if (fHasIntro) mAddChild(&fIntro);
  if (fHasReward) mAddChild(&fReward);
  // The art is laid out for 640 by 480, centred on the stage; the reward waits for the wipe.
  const int32_t left = std::max(0, (stage.mStageWidth() - 640) / 2),
                top = std::max(0, (stage.mStageHeight() - 480) / 2);
  if (fHasIntro) fIntro.mMoveTo(left, top);
  if (fHasReward) {
    fReward.mMoveTo(left, top);
    if (fHasIntro) fReward.mHide();
  }
  if (fKids != 0 && stage.mGetPref("KidsVoices", 1) != 0) stage.mPlayVoice(kVoiceKidsReward);
  if (fTournament == 0 && fArcade == 0) scene.mRestorePaletteNow();
  // Opened here, then hidden below while a part plays; mEnd shows it.
  fDialogObj.mOpen(new tRewardDialog(fDialogName, fKids), false);
  const bool sound = stage.mGetPref(fKids != 0 ? "KidsSounds" : "Sounds", 1) != 0;
  if (!fHasIntro && !fHasReward) {
    // The scene has no animation: the dialog at once.
    mEnd();
    return;
  }
  fDialogObj.mHide();
  if (fHasIntro) {
    mPlayIntro(sound);
  } else {
    fReward.mPlayOnce(sound ? 0 : 1, 0);
    // Marks the reward as started, or the handler would start it again at its next event.
    fRewardPlaying = 1;
    fRewardStart = stage.mFrameTime();
  }
}

void tRewardObj::mDraw(const tRect* clip) {
  if (tSurface* surface = mGetSurface()) {
    const tRect bounds = mGetBounds();
    surface->mFillRectClipped(kSkyColour, &bounds, clip, false, 0, 0);
  }
  tObjBase::mDraw(clip);
}

void tRewardObj::mPlayIntro(bool sound) {
  fIntro.mPlayOnce(sound ? 0 : 1, 0);
  fIntroPlaying = 1;
  fRewardPlaying = 0;
  fDialogShown = 0;
  fIntroDone = 0;
  // A wipe begun at 10 s lets the reward start from 13.55 s even if the wipe's end has not been
  // reported.
  fRewardStart = gPlayStage().mFrameTime() + kRewardDelay;
}

void tRewardObj::mEnd() {
  if (fHasIntro) {
    fIntro.mStop();
    fIntro.mHide();
    if (fIntro.mGetParent() == this) mRemoveChild(&fIntro, false);
  }
  if (fHasReward) {
    fReward.mStop();
    fReward.mHide();
    if (fReward.mGetParent() == this) mRemoveChild(&fReward, false);
  }
  fIntroPlaying = 0;
  fRewardPlaying = 0;
  // From here the handler starts nothing more and does not run mEnd again.
  fDialogShown = 1;
  fDialogObj.mShow();
  gPlayStage().mStartMusic();
}

bool tRewardObj::mHandleEvent(tEvtRecord& event) {
  tObjBase::mHandleEvent(event);
  tPlayStage& stage = gPlayStage();
  bool end = false, introFinished = false;
  if (event.fType == kEvtSequenceDone) {
    if (fHasIntro && tSenderEvent::mIsFrom(event, kEvtSequenceDone, &fIntro)) introFinished = true;
    if (fHasReward && tSenderEvent::mIsFrom(event, kEvtSequenceDone, &fReward)) {
      // With both parts present, the arcade prize goes back to its wipe. mPlayIntro clears
      // fIntroDone and sets a start time ahead, so the test below does not restart the reward in
      // the same call.
      if (fArcade != 0 && fHasIntro && fRewardPlaying != 0) {
        fReward.mStop();
        fReward.mHide();
        mPlayIntro(stage.mGetPref("Sounds", 1) != 0);
      } else {
        end = true;
      }
    }
  }
  if (event.fType == kEvtLeftDown || event.fType == kEvtRightDown || gIsEndKey(event)) end = true;
  if (introFinished && fIntroPlaying != 0) {
    fIntroPlaying = 0;
    fIntroDone = 1;
  }
  if (end && fDialogShown == 0) {
    mEnd();
    return false;
  }
  // No timer drives this: the time is compared when an event arrives, and fRewardPlaying keeps the
  // start to one per round.
  if (fDialogShown == 0 && fRewardPlaying == 0 && fHasReward &&
      (fIntroDone != 0 || stage.mFrameTime() >= fRewardStart)) {
    fReward.mShow();
    fReward.mPlayOnce(1, 0);
    fRewardPlaying = 1;
  }
  if (fDialogShown == 0 && fRewardPlaying == 0 && !fHasReward && fIntroDone != 0) mEnd();
  return false;
}

// --- The dialog -----------------------------------------------------------------------------------

int32_t gFortuneNumber(uint32_t draw, int32_t count) {
  if (count < 1) count = 1;
  // Draw 7 of 5 fortunes gives 7 % 5 + 1 = 3; the floor of 1 above prevents a division by zero.
  return int32_t(draw % uint32_t(count)) + 1;
}

tRewardDialog::tRewardDialog(const tString& dialogName, uint8_t kids) : fDialogName(dialogName), fKids(kids) {}

void tRewardDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fExit.mSet(&tRewardDialog::mExitAction, this);
  mPublishScope("tRewardDialog");
  mPublish(fExit, "mExit");
  mPublish(fCookies[0], "mCookieA");
  mPublish(fCookies[1], "mCookieB");
  mPublish(fCookies[2], "mCookieC");
  const int32_t count = int32_t(gTextForTag(fKids != 0 ? "tNumKidsCookies" : "tNumCookies").mToLong());
  const int32_t k = gFortuneNumber(uint32_t(gRandomNext()), count);
  std::string tag = fKids != 0 ? "tKidsCookie" : "tCookie";
  std::string digits = std::to_string(k);
  while (digits.size() < 3) digits = "0" + digits;
  // Fortune 7 gives tCookie007, and its three lines are the texts of that tag with a, b and c
  // added.
  tag += digits;
  fFortuneTag = tString(tag.c_str());
  fCookies[0].mSet(gTextForTag((tag + "a").c_str()));
  fCookies[1].mSet(gTextForTag((tag + "b").c_str()));
  fCookies[2].mSet(gTextForTag((tag + "c").c_str()));
}

// The game it follows is gone by the time the reward shows: there is nothing behind to pause.
void tRewardDialog::mAfterLoad(tVisObject* group) { mCentreOnStage(group); }

bool tRewardDialog::mHandleEvent(tEvtRecord& event) {
  // A reward the stage has cleared runs no more. The press that leaves is taken before the base's
  // drag takes every press.
  const tRewardObj* reward = gCurrentReward;
  const bool running = reward != nullptr && (reward->mIntroPlaying() || reward->mRewardPlaying());
  // While a part plays, presses are left to the reward, which cuts to this dialog. An arcade prize
  // does not wait, so a press that arrives here leaves even during its loop.
  const bool waits = running && !reward->mIsArcadePrize();
  if (!waits && (event.fType == kEvtLeftDown || gIsEndKey(event))) {
    mOnExit();
    return true;
  }
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  return !waits && event.fType == kEvtKey;
}

void tRewardDialog::mOnExit() {
  // A second press or button would otherwise queue a second start event.
  if (fExited) return;
  fExited = true;
  tPlayStage& stage = gPlayStage();
  stage.mStopMusic();
  const uint8_t mode = gCurrentReward != nullptr ? gCurrentReward->mModeFlag() : 0;
  if (tDialogObj* dialog = mGetDialog()) dialog->mClose();
  stage.mShowSystemHourglass();
  stage.mRedraw();
  // Queued for the next frame, so this handler finishes before the next game starts and the stage
  // deletes the reward.
  stage.mQueueNextFrameEvent(tTileStartEvent{kStartGameEvent, 0, fKids, mode == 1 ? 1 : 0}.mRecord());
  stage.mShowSystemArrow();
  // Comes after the last use of this object's fields; keep it last.
  if (tDialogObj* dialog = mGetDialog()) dialog->mRemoveHandler();
}
