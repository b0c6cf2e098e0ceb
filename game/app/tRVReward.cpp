/*
 * Plays the ending of a Ravelstone game as a chain of states moved on by events. mStart loads the
 * art, opens the dialog hidden and starts the wipe; after that, events reaching
 * tRVRewardObj::mHandleEvent start the reward animation and finally call mEndShow, which reveals
 * the dialog. Byte flags hold the state, and the dialog reads two of them through gRVRewardObj to
 * ignore input while the show runs. A tie and the dialog's exit both arrive at gRVAfterReward,
 * which picks what opens next.
 */
#include "game/app/tRVReward.h"

#include <algorithm>
#include <string>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "game/app/tMyStage.h"
#include "game/app/tRVDialogs.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTitleMenu.h"
#include "game/net/tGameEvents.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayStage.h"
#include "game/play/tSceneState.h"
#include "game/ravelstone/tRVTypes.h"

namespace {

constexpr uint8_t kRVGroundColour = 11;  // the fixed game colours' near black

}  // namespace

tRVRewardObj* gRVRewardObj = nullptr;

namespace {

constexpr int32_t kRewardMusic = 3;
constexpr int32_t kSmallArtWidth = 640, kSmallArtHeight = 480;
constexpr int32_t kLargeRewardX = 282, kLargeRewardY = 124;

bool gIsEndKey(const tEvtRecord& event) {
  if (event.fType != kEvtKey) return false;
  const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
  return key == kKeyEnter || key == kKeyEscape || key == kKeySpace;
}

// An id of 0 means no asset has that name, and the sequence stays unloaded. mStart ignores the
// result for the wipe, since the reward also starts by time, but keeps it for the reward in
// fHasReward.
bool gLoadNamed(tSndSeq& sequence, const tString& name) {
  const uint32_t id = gFindAssetIdByName(name.mToUTF8().c_str());
  return id != 0 && sequence.mLoad(int32_t(id), 3, nullptr);
}

bool gLargeStage() { return gPlayStage().mStageWidth() > tSceneState::kSmallStageWidth; }

tString gNamed(const char* prefix, int32_t variant) { return tString((prefix + std::to_string(variant)).c_str()); }

// The stage as it stands after the show: its dirty parts drawn again under the busy pointer.
void gRedrawUnderBusyPointer() {
  // The busy pointer is still up on return: both callers restore the cursor once gRVAfterReward
  // has run.
  tStageLinks& links = gStageLinks();
  links.mShowBusyCursor();
  gPlayStage().mRedraw();
}

}  // namespace

tRVRewardObj::tRVRewardObj(int32_t outcome, int32_t) : fOutcome(outcome) {}

// The children are members, so those still attached leave the tree before they are destroyed. The
// parent test skips what mEndShow has removed or a tie never added. The global is cleared only
// while it points here, so a newer reward keeps its place.
tRVRewardObj::~tRVRewardObj() {
  if (gRVRewardObj == this) gRVRewardObj = nullptr;
  for (tObjBase* child :
       {static_cast<tObjBase*>(&fWipeSeq), static_cast<tObjBase*>(&fRewardSeq), static_cast<tObjBase*>(&fDialogWindow)})
    if (child->mGetParent() == this) mRemoveChild(child, false);
}

// Slayer wins take the even variants and master wins the odd ones.
int32_t tRVRewardObj::mVariant(int32_t outcome) {
  switch (outcome) {
    case kRVSlayerBigWin: return 2;
    case kRVMasterBigWin: return 1;
    case kRVSlayerPointWin: return 4;
    case kRVMasterPointWin: return 3;
    default: return 1;
  }
}

// Variant 2 gives "RVWIPEL02" on a large stage and "RVWIPE02" on a small one.
tString tRVRewardObj::mWipeName(int32_t variant, bool large) { return gNamed(large ? "RVWIPEL0" : "RVWIPE0", variant); }
tString tRVRewardObj::mRewardName(int32_t variant) { return gNamed("RVrwd0", variant); }
tString tRVRewardObj::mDialogName(int32_t variant, bool large) {
  return gNamed(large ? "RVrwdDLGL0" : "RVrwdDLG0", variant);
}

void tRVRewardObj::mStart() {
  J8_ASSERT(mGetParent() != nullptr, "Call mStart AFTER adding this object to the display chain!");
  tPlayStage& stage = gPlayStage();
  gRVRewardObj = this;
  stage.mStopMusic();
  mSetWantsIdle(true);
  const int32_t width = stage.mStageWidth(), height = stage.mStageHeight();
  mSetBounds(0, 0, width, height);
  // With fShowDone set and no flag playing, later events find nothing to start or end in
  // mHandleEvent.
  if (fOutcome == kRVTie) {
    // A tie has no show.
    fShowDone = 1;
    gRedrawUnderBusyPointer();
    gRVAfterReward();
    gStageLinks().mRestoreCursor();
    return;
  }
  const bool large = gLargeStage();
  const int32_t variant = mVariant(fOutcome);
  mAddChild(&fDialogWindow);
  fDialogWindow.mResetBounds();
  mAddChild(&fWipeSeq);
  mAddChild(&fRewardSeq);
  gLoadNamed(fWipeSeq, mWipeName(variant, large));
  fHasReward = gLoadNamed(fRewardSeq, mRewardName(variant));
  const tRect& wipe = fWipeSeq.mGetBounds();
  // Centres the wipe: 640 by 480 art on an 800 by 600 stage lands at 80, 60. Art larger than the
  // stage would give a negative offset, so it is held to 0.
  fWipeSeq.mMoveTo(std::max(0, (width - wipe.mWidth()) / 2), std::max(0, (height - wipe.mHeight()) / 2));
  if (large)
    fRewardSeq.mMoveTo(kLargeRewardX, kLargeRewardY);
  else
    fRewardSeq.mMoveTo(std::max(0, (width - kSmallArtWidth) / 2), std::max(0, (height - kSmallArtHeight) / 2));
  fRewardSeq.mHide();
  if (tMyStage* myStage = gGetMyStage()) {
    myStage->mSetPaletteFromAsset(gFindAssetIdByName("RVcolBG"));
    myStage->mGetDirtyList().mAdd(tRect(0, 0, 1, 1));
  }
  gBuildTitleMenuBar();
  // Opened before the animation starts, so that mEndShow only has to show it.
  fDialogWindow.mOpen(new tRVRewardDialog(mDialogName(variant, large)), false);
  fDialogWindow.mHide();
  const bool sound = stage.mGetPref("Sounds", 1) != 0;
  fWipeSeq.mPlay(sound ? 0 : 1, 0, stage.mGetPref("Sound Volume", 127));
  fWipePlaying = 1;
  fRewardPlaying = 0;
  fShowDone = 0;
  fWipeFinished = 0;
  // A wipe started at frame time 10,000,000 lets the reward begin at 13,550,000 at the latest,
  // even if the wipe never reports its end.
  fRewardStartTime = stage.mFrameTime() + kRewardDelay;
}

// Clearing both playing flags is also what lets the dialog accept input. fShowDone keeps later
// events from ending the show twice or starting the reward again.
void tRVRewardObj::mEndShow() {
  for (tSndSeq* sequence : {&fWipeSeq, &fRewardSeq}) {
    sequence->mStop();
    sequence->mHide();
    if (sequence->mGetParent() == this) mRemoveChild(sequence, false);
  }
  fWipePlaying = 0;
  fRewardPlaying = 0;
  fShowDone = 1;
  fDialogWindow.mShow();
  gStageLinks().mPlayMusic(kRewardMusic);
}

void tRVRewardObj::mStartReward() {
  fRewardSeq.mShow();
  fRewardSeq.mPlay(1, 0, gPlayStage().mGetPref("Sound Volume", 127));
  fRewardPlaying = 1;
}

bool tRVRewardObj::mHandleEvent(tEvtRecord& event) {
  if (tObjBase::mHandleEvent(event)) return true;
  // The end of the reward counts like a click, but the end of the wipe does not: it only clears
  // the way for the reward.
  const bool skip = tSenderEvent::mIsFrom(event, kEvtSequenceDone, &fRewardSeq) || event.fType == kEvtLeftDown ||
                    event.fType == kEvtRightDown || gIsEndKey(event);
  if (fWipePlaying != 0 && tSenderEvent::mIsFrom(event, kEvtSequenceDone, &fWipeSeq)) {
    fWipePlaying = 0;
    fWipeFinished = 1;
  }
  if (skip && fShowDone == 0 && (fWipePlaying != 0 || fRewardPlaying != 0)) mEndShow();
  if (fShowDone == 0) gStageLinks().mShowWaitPointer();
  // Tested on each event that gets this far, so the timed start depends on events still arriving.
  // If the time runs out before the wipe ends, both animations play together and mEndShow stops
  // both.
  if (fRewardPlaying == 0 && !skip && fShowDone == 0 &&
      (fWipeFinished != 0 || gPlayStage().mFrameTime() >= fRewardStartTime)) {
    // An empty reward would never report its end: the dialog comes at once.
    if (fHasReward)
      mStartReward();
    else
      mEndShow();
  }
  return false;
}

// --- The dialog -----------------------------------------------------------------------------------

void tRVRewardDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  fExitAction.mSet(&tRVRewardDialog::mExitAction, this);
  mPublishScope("tRVRewardDialog");
  mPublish(fExitAction, "mExit");
  gStageLinks().mShowWaitPointer();
}

void tRVRewardDialog::mAfterLoad(tVisObject* group) {
  mCentreOnStage(group);
  if (tDialogObj* dialog = mGetDialog()) dialog->mSetWantsIdle(true);
}

void tRVRewardDialog::mIdle() {
  // Zero stands for "not idle yet", so only the first idle time is kept.
  if (fFirstIdle == 0) fFirstIdle = gPlayStage().mFrameTime();
  tCorvaneDialogHandler::mIdle();
}

bool tRVRewardDialog::mHandleEvent(tEvtRecord& event) {
  const tRVRewardObj* reward = gRVRewardObj;
  // While an animation plays the press is declined, leaving it to the reward object, which ends
  // the show with it. Leaving the dialog therefore takes a further press.
  if (reward != nullptr && (reward->mWipePlaying() || reward->mRewardPlaying())) return false;
  // The press that leaves is taken before the base's drag takes every press.
  if (event.fType == kEvtLeftDown || gIsEndKey(event)) {
    mExit();
    return true;
  }
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  // Keys that nobody used are swallowed here; other unused events pass on.
  return event.fType == kEvtKey;
}

// Reached from a press and from the published "mExit" action, so fExited makes a second call
// harmless. The dialog pointer is fetched before the close and used again at the end, where
// removing the handler comes last: no member is touched after it.
void tRVRewardDialog::mExit() {
  if (fExited) return;
  fExited = true;
  tStageLinks& links = gStageLinks();
  links.mStopMusic();
  tDialogObj* dialog = mGetDialog();
  if (dialog != nullptr) dialog->mClose();
  links.mSetScenePalette();
  // The stage's own fill colour is a free entry, which the scene's palette turns into one of its
  // pictures' colours: what follows stands on a ground of a fixed game colour.
  if (tMyStage* stage = gGetMyStage()) stage->mAddFill(kRVGroundColour);
  gRedrawUnderBusyPointer();
  gRVAfterReward();
  links.mRestoreCursor();
  if (dialog != nullptr) dialog->mRemoveHandler();
}

void gRVAfterReward() {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  // A layer already in use is treated like a missing one: the start request is queued instead of
  // opening over the current dialog.
  if (layer == nullptr || layer->mIsOpen()) {
    gQueueGameEvent(kGameEventRVStartRequest);
    return;
  }
  const bool lobby = gPairlockNet != nullptr && gPairlockNet->mIsFrozen();
  tDialogHandlerBase* next = lobby ? static_cast<tDialogHandlerBase*>(new tRVGameResult(1)) : new tRVSetup(false);
  // A null result means the layer did not take the handler, so it is still owned here and must be
  // deleted.
  if (layer->mOpen(next, false) == nullptr) delete next;
}
