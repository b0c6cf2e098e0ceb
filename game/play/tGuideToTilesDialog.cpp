/*
 * Lets the player swap the tile set behind a fade. Attaching binds the buttons and darkens the
 * stage; setup notes the current scene, shows the guide's own and pauses the game. Leaving and
 * choosing share one sequence: fade out, close, apply a set, bring the stage back and restore the
 * cursor. Scene ids and tile-set ids are used as one range here, which is why the scene noted at
 * opening can be applied as a set.
 */
#include "game/play/tGuideToTilesDialog.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/ui/tDialogObj.h"
#include "game/common/tSoundIds.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

// The play screen's scene change (the tile set's) fades back in; without a play screen the
// scene comes back here.
void gComeBackIn() {
  tPlayStage& stage = gPlayStage();
  stage.mRedraw();
  if (stage.mCurrentPlayManager() == nullptr) stage.mFadeIn();
}

void gBusy() {
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mShowBusyCursor();
}
void gRestore() {
  if (tPairlockCursor* cursor = gCurrentCursor()) cursor->mRestoreCursor();
}

}  // namespace

// The position is what a button carries and the id is what gets applied; the two differ. Entry 0
// gives id 13 and entry 12 gives 15. The twenty ids cover 9 to 28 once each.
const std::array<tGuideToTilesDialog::tEntry, tGuideToTilesDialog::kTileSets> tGuideToTilesDialog::kEntries{
    {{"mMJAmerican", 13}, {"mMJBlack", 11},   {"mMJChinese", 9},   {"mMJCorvane", 10},   {"mMJJapanese", 12},
     {"mAstrology", 14},  {"mEgypt", 18},     {"mIndia", 19},      {"mTarot", 20},       {"mFantasy", 25},
     {"mSoccer", 26},     {"mMonster", 21},   {"mOuterSpace", 15}, {"mPrehistoric", 22}, {"mMJSmall", 23},
     {"mAlphabet", 28},   {"mHousehold", 24}, {"mMath", 16},       {"mPets", 17},        {"mSpelling", 27}}};

// Leaves the busy cursor showing; mExit and mChoose restore it once the stage is back.
void gApplyTileSet(int32_t id) {
  tPlayStage& stage = gPlayStage();
  gBusy();
  if (tPlayManager* manager = stage.mCurrentPlayManager()) {
    manager->mChooseTileSet(id);
  } else {
    stage.mSetPref("LastTileset", id);
  }
}

// Covers a handler destroyed without going through mClose, so the game does not stay paused. After
// mClose the flag is false and nothing is resumed twice.
tGuideToTilesDialog::~tGuideToTilesDialog() {
  if (fPaused)
    if (tPlayManager* manager = gPlayStage().mCurrentPlayManager()) manager->mResumeGame(true);
}

const tString& tGuideToTilesDialog::mGetGroupName() {
  return mNameGroup(gPlayStage().mStageWidth() > 640 ? "dTileGuideL" : "dTileGuide");
}

void tGuideToTilesDialog::mAttach(tDialogObj* dialog) {
  tCorvaneDialogHandler::mAttach(dialog);
  mPublishScope("tGuideToTiles");
  fExit.mSet(&tGuideToTilesDialog::mOnExit, this);
  mPublish(fExit, "mExit");
  for (int32_t i = 0; i < kTileSets; ++i) {
    fSets[size_t(i)].fDialog = this;
    fSets[size_t(i)].fEntry = i;
    mPublish(fSets[size_t(i)], kEntries[size_t(i)].fAction);
  }
  // The cursor and the black stage set here last until mSetup has the guide's scene ready.
  gBusy();
  gPlayStage().mFadeToBlack();
}

void tGuideToTilesDialog::mSetup(tVisObject* group) {
  tPlayStage& stage = gPlayStage();
  if (tDialogObj* dialog = mGetDialog()) {
    dialog->mMoveTo(0, 0);
    if (group != nullptr) dialog->mSetBoundsFromRect(group->mGetBounds());
  }
  // Must be read before the next line replaces the scene, or Close would apply the guide's own id
  // 6 as a tile set.
  fSceneAtOpening = stage.mSceneState().mGetSceneId();
  stage.mSceneState().mSetScene(kGuideScene, stage.mStageWidth() > tSceneState::kSmallStageWidth);
  stage.mFadeIn();
  gRestore();
  if (tPlayManager* manager = stage.mCurrentPlayManager()) {
    if (manager->fKidsGame != 0 && manager->mGetOption(tTileGameUIManager::kOptionVoices))
      stage.mPlayVoice(kVoiceKidsGuideToTiles);
    manager->mPauseGame(true);
    // Stays false when there is no play screen, so closing then resumes nothing.
    fPaused = true;
  }
  stage.mRedraw();
}

bool tGuideToTilesDialog::mHandleEvent(tEvtRecord& event) {
  if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
  if (event.fType != kEvtKey) return false;
  // Esc is matched on the low byte of the key word; every other key is swallowed while the guide
  // is up.
  if ((tKeyEvent::mFrom(event).fKey & 0xFF) == kKeyEscape) mExit();
  return true;
}

void tGuideToTilesDialog::mClose() {
  tDialogObj* dialog = mGetDialog();
  // Does nothing once the dialog has gone or has another handler.
  if (dialog == nullptr || dialog->mGetHandler() != this) return;
  if (fPaused)
    if (tPlayManager* manager = gPlayStage().mCurrentPlayManager()) manager->mResumeGame(true);
  // Cleared before the release, since that may run the destructor, which would otherwise resume
  // the game again.
  fPaused = false;
  mCloseAndRelease();
}

void tGuideToTilesDialog::mExit() {
  // Kept in a local because mClose may end this object's life; no member is touched after it.
  const int32_t scene = fSceneAtOpening;
  tPlayStage& fades = gPlayStage();
  fades.mFadeToBlack();
  mClose();
  gApplyTileSet(scene);
  gComeBackIn();
  gRestore();
}

void tGuideToTilesDialog::mChoose(int32_t entry) {
  // An entry out of range leaves the guide open and the stage unfaded.
  if (entry < 0 || entry >= kTileSets) return;
  const int32_t id = kEntries[size_t(entry)].fId;
  tPlayStage& fades = gPlayStage();
  fades.mFadeToBlack();
  // The pause ends here, before the set is applied to the manager.
  mClose();
  gApplyTileSet(id);
  gComeBackIn();
  gRestore();
}

uint32_t tGuideToTilesDialog::mOnExit(tGuideToTilesDialog* dialog, intptr_t, intptr_t) {
  dialog->mExit();
  return 0;
}
