/*
 * Keeps the panel's three text lines, three buttons and two hand pictures in step with the game.
 * mUpdateButtons is the common refresh: it takes a snapshot of the game from mState, lets the
 * panel rules pick the buttons, then redraws pictures and lines. Presses end in the same refresh,
 * except a refused draw. Draw and Done change nothing in the game themselves but send a command,
 * while Flip clears its flag directly. Role names are loaded once after the dialog loads and
 * reused in each line built later.
 */
#include "game/app/tRVActionsDialog.h"

#include "engine/foundation/tMessageBox.h"
#include "engine/text/tStringTags.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tRVPlayScreen.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayStage.h"
#include "game/ravelstone/tRVTypes.h"

namespace {

constexpr const char* kSeparator = "   ";

// A saved player's name by its entry number, or the default text when the number is not listed.
tString gPlayerName(const char* currentKey, const char* defaultTag) {
  tPlayStage& stage = gPlayStage();
  const int32_t count = stage.mGetPref("NumPlayerNames", 0);
  const int32_t entry = stage.mGetPref(currentKey, 0);
  // Valid entries run from 0 to count - 1, so with no saved names even entry 0 gives the default
  // text. A listed but empty name gives it too.
  if (entry < 0 || entry >= count) return gTextForTag(defaultTag);
  tString key("PlayerName");
  key.mAppendNumber(entry, 3);
  tString name = stage.mGetPrefString(key.mToUTF8().c_str(), tString());
  return name.mIsEmpty() ? gTextForTag(defaultTag) : name;
}

}  // namespace

void tRVActionsDialog::mAttach(tDialogObj* dialog) {
  tDialogHandlerBase::mAttach(dialog);
  fFlipAction.mSet(&tRVActionsDialog::mFlipAction, this);
  fDrawAction.mSet(&tRVActionsDialog::mDrawAction, this);
  fDoneAction.mSet(&tRVActionsDialog::mDoneAction, this);
  mPublishScope("tRVAction");
  mPublish(fFlipAction, "mFlip");
  mPublish(fDrawAction, "mDraw");
  mPublish(fDoneAction, "mDone");
  mPublish(fWallText, "fWallText");
  mPublish(fSlayerText, "fSlayerText");
  mPublish(fMasterText, "fMasterText");
}

const tString& tRVActionsDialog::mGetGroupName() {
  // A width of exactly 640 still takes the small group. mPartName uses the same test, and the two
  // must agree or parts would be looked up under the other group's names.
  return mNameGroup(gPlayStage().mStageWidth() > 640 ? "dRVDialogL" : "dRVDialog");
}

tString tRVActionsDialog::mPartName(const char* name) {
  tString full(name);
  if (gPlayStage().mStageWidth() > 640) full += "L";
  return full;
}

void tRVActionsDialog::mAfterLoad(tVisObject* group) {
  fPowerTexts = tRVPowerTexts();
  // The names come first because the lines built next contain them.
  mLoadRoleNames();
  mShowTurnTexts(true);
  (void)group;  // the screen places the panel beside the board
  mUpdateButtons(false);
}

void tRVActionsDialog::mLoadRoleNames() {
  tRVGame& game = fScreen.mGame();
  tPairlockNetworkObj* net = fScreen.mNetwork();
  if (net != nullptr && net->mIsStarting()) {
    // The players of a network game are named by its start-up record: the Slayer at the seat the
    // host's deal gave the role (a player's number is its seat), so every machine names alike.
    const int32_t slayerSeat = game.fSlayerPlayer == 0 ? 0 : 1;
    // Player number 0 as Slayer reads seat 0 and any other number reads seat 1; the Master takes
    // the remaining seat.
    fSlayerName = net->mGetStartupInfo().mSeat(slayerSeat).fName;
    fMasterName = net->mGetStartupInfo().mSeat(1 - slayerSeat).fName;
    return;
  }
  const tString slayer = gPlayerName("CurrentPlayerName", "tSoloMultiplayerDefaultName");
  const tString master = gPlayerName("CurrentPlayer2Name", "tSoloMultiplayerDefaultName2");
  // The first stored name belongs to the Slayer and the second to the Master, whoever is human.
  // With fSlayerPlayer 1 against the computer, the Slayer shows the tRVAI text and the Master
  // keeps the second stored name.
  if (game.fBothHuman != 0) {
    fSlayerName = slayer;
    fMasterName = master;
  } else if (game.fSlayerPlayer == 1) {
    fSlayerName = gTextForTag("tRVAI");
    fMasterName = master;
  } else {
    fSlayerName = slayer;
    fMasterName = gTextForTag("tRVAI");
  }
}

tString tRVActionsDialog::mCurrentPowerText() {
  const tRVPowerText* record = fPowerTexts.mCurrent();
  if (record == nullptr) return tString();
  tString text = gTextForTag(gRVPowerTag(record->fType));
  // The count appears from the second repeat on: fRepeat 2 adds " (2)", fRepeat 1 adds nothing.
  if (record->fRepeat > 1) {
    text += " (";
    text.mAppendNumber(record->fRepeat, 1);
    text += ")";
  }
  return text;
}

// Builds role, score and name, for example "Slayer: 12   Ann", and adds the power text only to the
// line of the role to move, while fBlink is set. An initial line shows score 0 and no power.
tString tRVActionsDialog::mRoleLine(bool master, bool initial) {
  tRVGame& game = fScreen.mGame();
  tString line = gTextForTag(master ? "tRVMaster" : "tRVSlayer");
  line += ": ";
  line.mAppendNumber(initial ? 0 : *game.mScoreOf(master ? kRVMaster : kRVSlayer), 1);
  line += kSeparator;
  line += master ? fMasterName : fSlayerName;
  // The announcement goes with the role to move.
  const bool toMove = game.mIsSlayerTurn() != master;
  if (!initial && fPowerTexts.fBlink && toMove) {
    const tString power = mCurrentPowerText();
    if (!power.mIsEmpty()) {
      line += kSeparator;
      line += power;
    }
  }
  return line;
}

void tRVActionsDialog::mShowTurnTexts(bool initial) {
  tString wall = gTextForTag("tMJHelpWall");
  wall += " ";
  wall.mAppendNumber(fScreen.mGame().mWallCount(), 1);
  fWallText.mSet(wall);
  fMasterText.mSet(mRoleLine(true, initial));
  fSlayerText.mSet(mRoleLine(false, initial));
}

tRVPanelState tRVActionsDialog::mState() {
  tRVGame& game = fScreen.mGame();
  tRVPanelState s;
  tPairlockNetworkObj* net = fScreen.mNetwork();
  // Both conditions are needed: a network object alone does not make a network game when both
  // players are local.
  s.fNetworkGame = fScreen.mCore().mGetGame().fLocalPlayer != kRVBothLocal && net != nullptr;
  s.fComputerOpponent = game.mOpponent() != nullptr;
  s.fCurrentPlayer = game.mGetCurrentPlayer();
  s.fLocalPlayer = game.fLocalPlayer;
  s.fSlayerPlayer = game.fSlayerPlayer;
  s.fMasterPlayer = game.fMasterPlayer;
  s.fMoverFlag = fScreen.mCore().mGetFlagA();
  s.fHandOverPending = game.fHandOverPending != 0;
  s.fSlayerHandTiles = game.mCountSlayerHandTiles();
  s.fWallTiles = game.mWallCount();
  s.fSlayerUsedHandTile = game.fSlayerUsedHandTile != 0;
  return s;
}

void tRVActionsDialog::mEnableButton(const char* name, bool on) { mEnable(mPartName(name), tString(), on); }

void tRVActionsDialog::mUpdateButtons(bool disableOnly) {
  fButtons = disableOnly ? tRVPanelButtons{} : gRVPanelButtons(mState());
  // While a dialog holds the game nothing is pressed.
  if (fScreen.mCore().mDialogOpen()) fButtons = {};
  mEnableButton("bRVFlip", fButtons.fFlip);
  mEnableButton("bRVDraw", fButtons.fDraw);
  mEnableButton("bRVDone", fButtons.fDone);
  // Disabling leaves pictures and lines as they were; a later call with false brings everything up
  // to date.
  if (disableOnly) return;
  mShowHandPictures();
  mShowTurnTexts(false);
}

void tRVActionsDialog::mShowHandPictures() {
  const bool slayer = fScreen.mGame().mIsSlayerTurn();
  for (const auto& [name, shown] : {std::pair{"pSlayerHand", slayer}, std::pair{"pMasterHand", !slayer}}) {
    tObjBase* picture = mFindPart(mPartName(name));
    // A group without this picture is accepted, and the other picture is still handled.
    if (picture == nullptr) continue;
    if (shown && !picture->mIsShown()) picture->mShow();
    if (!shown && picture->mIsShown()) picture->mHide();
  }
}

void tRVActionsDialog::mOnFlip() {
  // Cleared before the refresh, because mState copies this flag into the snapshot that decides the
  // buttons.
  fScreen.mGame().fHandOverPending = 0;
  mUpdateButtons(false);
  fScreen.mLayOutTiles(false);
}

void tRVActionsDialog::mOnDraw() {
  tRVGame& game = fScreen.mGame();
  // The rule is asked again at the press, since the game may have moved on since the buttons were
  // last set. A refusal turns off Draw alone.
  if (!gRVMayDraw(mState())) {
    mEnableButton("bRVDraw", false);
    return;
  }
  // A request: the host applies it and every machine hears the host's record.
  game.mNet().mSend(tRVDrawCommand{game.mGetCurrentPlayer()});
  mUpdateButtons(false);
}

void tRVActionsDialog::mOnDone() {
  tRVGame& game = fScreen.mGame();
  // Done is sent only while play goes on; the refresh runs either way, so a finished game also
  // updates the panel.
  if (game.mCheckGameOver() == kRVPlayOn) game.mNet().mSend(tRVDoneCommand{game.mGetCurrentPlayer()});
  mUpdateButtons(false);
}

// Only records the power and its start time. The Slayer's or Master's line changes at the next
// mShowTurnTexts.
void tRVActionsDialog::mShowPower(int32_t type) { fPowerTexts.mShow(type, gPlayStage().mFrameTime()); }
