#include "game/play/tKidsInfoBoxes.h"

#include "game/board/tPairlockBase.h"
#include "game/common/tSoundIds.h"
#include "game/net/tGameEvents.h"
#include "game/play/tGuideToLayoutsDialog.h"
#include "game/play/tGuideToTilesDialog.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

// The screen another part of the game builds for a command, or a message saying it is not there.
void gOpenOrSay(int32_t command, const char* tag) {
  tPlayStage& stage = gPlayStage();
  tPlayManager* current = stage.mCurrentPlayManager();
  if (current == nullptr || !stage.mOpenGameDialog(command, *current)) stage.mShowMessage(tString(tag), false);
}

}  // namespace

// --- The panels' handlers

tKidsPanelDialog::tKidsPanelDialog(const char* scope, const char* group, const char* largeGroup)
    : fScope(scope), fGroup(group), fLargeGroup(largeGroup) {}

const tString& tKidsPanelDialog::mGetGroupName() {
  return mNameGroup(gPlayStage().mStageWidth() > tSceneState::kSmallStageWidth ? fLargeGroup : fGroup);
}

void tKidsPanelDialog::mAttach(tDialogObj* dialog) {
  tDialogHandlerBase::mAttach(dialog);
  fDoIt.mSet(&tKidsPanelDialog::mOnDoIt, this);
  mPublishScope(fScope);
  mPublish(fDoIt, "mDoIt");
}

uint32_t tKidsPanelDialog::mOnDoIt(tKidsPanelDialog* dialog, intptr_t, intptr_t) {
  if (!mGameIsOver()) dialog->mDoIt();
  return 0;
}

bool tKidsPanelDialog::mGameIsOver() {
  tPlayManager* current = gPlayStage().mCurrentPlayManager();
  if (current == nullptr) return true;
  tPairlockBase& board = current->mGetBoard2();
  const bool over = board.mNumTiles() == 0 || board.mIsWon() || board.mIsStuck();
  return over && !board.mAnyTileBeingRemoved();
}

// The guides the menu commands open: the layouts from the kids' page, in the scene of the moment.
void tKidsLayoutDialog::mDoIt() {
  tPlayStage& stage = gPlayStage();
  stage.mOpenDialog(new tGuideToLayoutsDialog(2, stage.mSceneState().mGetSceneId(), 1));
}
void tKidsTilesetDialog::mDoIt() { gPlayStage().mOpenDialog(new tGuideToTilesDialog()); }

void tKids1PlayerDialog::mDoIt() {
  gPlayStage().mQueueNextFrameEvent(tTileStartEvent{kGameEventStartRequest, 0, 1, 0}.mRecord());
}

void tKids2PlayerDialog::mDoIt() {
  gPlayStage().mPlayVoice(kVoiceKidsTwoPlayer);
  gOpenOrSay(kCmdTwoPlayer, "tNotBuiltTwoPlayer");
}

// --- The boxes

tKidsPanelBox::tKidsPanelBox() {
  // The panel opens once the play manager has put the box on the stage.
  mSetStage(nullptr);
}

tKidsPanelBox::~tKidsPanelBox() {
  // The panel is a member: it goes with the box, its group and handler with it.
  if (fPanel.mGetParent() == this) mRemoveChild(&fPanel, false);
}

void tKidsPanelBox::mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) {
  tInfoBox::mPlace(manager, area, modeFlag);
  tInfoBox::mLayout();
  fDrawFrame = 0;
  mLayout();
}

void tKidsPanelBox::mLayout() {
  tInfoBox::mLayout();
  if (fManager != nullptr && fOpened != 0) fPanel.mMoveTo(mGetX(), mGetY());
}

void tKidsPanelBox::mUpdate() {
  if (fOpened == 0 && mGetStage() != nullptr) {
    if (fPanel.mGetParent() == nullptr) mAddChild(&fPanel);
    fPanel.mResetBounds();
    fOpened = 1;
    fPanel.mOpen(mMakeHandler(), false);
  }
  tInfoBox::mUpdate();
}
