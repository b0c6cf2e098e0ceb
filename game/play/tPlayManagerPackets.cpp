// The play manager's half of the click protocol: packets become moves (tPairlockBoardLink.h), the
// board runs them (tTileGameManager::mExecute), and the screen shows what they gave. Wire forms
// (tPairlockGamePackets.h):
//   3  tile clicked: u8 player, u8 tile (the time stamp is the click time); every machine queues it
//   4  acknowledgement: u8 player (5: none), u8 tile, u8 accepted, var-u32 click time; host only
//   10 arrangement: u8 tag (0xFF every board), var-u16 length, the board encoding; from the host,
//      or for a seat's own board from the machine that plays the seat (a power it took changes it)
//   15 pair removal: u8 first tile's player, u8 second tile's player, u8 tile A, u8 tile B; host only
//   41 wind change: u8 player, var-u32 wind (0, 1, 2); host only
// A click counts only from the machine that plays its seat. Players above 4 (5 where it means no
// player), tiles not on the board, and packets for another board of a multi-board game are
// dropped and change nothing.
#include "engine/foundation/tDebug.h"
#include "game/common/tSoundIds.h"
#include "game/net/tPairlockBoardLink.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

constexpr uint8_t kEveryBoard = 0xFF;

void gDropped(const char* what, int32_t player, int32_t tile) {
  gDebugReport("Play manager: dropped a %s packet (player %d, tile %d)\n", what, player, tile);
}

}  // namespace

void tPlayManager::mLinkBoardToNetwork() {
  tPairlockNetworkObj* net = gPlayStage().mNetwork();
  if (net == fLinkedNet) return;
  fLinkedNet = net;
  fNetLink.reset();
  if (net != nullptr) fNetLink = std::make_unique<tPairlockBoardLink>(*net);
  fBoard2.mAttachNetwork(fNetLink.get());
}

bool tPlayManager::mTakesPlayer(int32_t player) const {
  if (fBoardKind >= kLeftHalf && fBoardKind <= kSmallBottomRight) return player == fPlayerIndex;
  return true;
}

bool tPlayManager::mHandlePacket(const tEvtRecord& event) {
  if (!tPacketEvent::mIs(event) || gPlayStage().mNetwork() == nullptr) return false;
  mLinkBoardToNetwork();
  tBoardCommand command;
  if (tPacketEvent::mFrom(event).fPacketType == tPairlockArrangementPacket::kType) {
    mOnArrangement(event);
  } else if (gCommandOfEvent(*gPlayStage().mNetwork(), event, command)) {
    mOnCommand(event, command);
  }
  return false;
}

// The board runs the move; the screen then shows what it gave.
void tPlayManager::mOnCommand(const tEvtRecord& event, const tBoardCommand& command) {
  tPlayStage& stage = gPlayStage();
  const auto* wind = std::get_if<tWindChangeCommand>(&command);
  if (wind == nullptr && (fBoardKind == kEditorBoard || !mTakesPlayer(gCommandPlayer(command)))) return;
  if (!gSenderMaySend(*stage.mNetwork(), event, command)) {
    gDropped("move from a machine that may not send it", gCommandPlayer(command), -1);
    return;
  }
  if (wind != nullptr) stage.mPlaySound(kSoundWindChange);
  const tBoardOutcome outcome = fBoard2.mExecute(command);
  if (!outcome.fExecuted) return;
  if (std::holds_alternative<tClickCommand>(command)) {
    mRefreshPlayScreen();
  } else if (const auto* ack = std::get_if<tClickAckCommand>(&command)) {
    if (ack->fAccepted) mShowClickAnswer(outcome.fClickResult);
  } else if (wind != nullptr) {
    mShowWindChange(*wind);
  } else if (std::holds_alternative<tPairRemovalCommand>(command) && stage.mCurrentPlayManager() == this) {
    // A move to take back now, or no pair left to find: the menus follow the board.
    mUpdateMenus(0);
  }
}

void tPlayManager::mShowClickAnswer(int32_t result) {
  tPlayStage& stage = gPlayStage();
  tPlayManager* current = stage.mCurrentPlayManager();
  tTileGameUIManager& options = current != nullptr ? static_cast<tTileGameUIManager&>(*current) : *this;
  const bool voices = fKidsGame != 0 && options.mGetOption(kOptionVoices);
  const int32_t positions = fBoard2.mGetLayout().mNumPositions();
  switch (result) {
    case tPairlockBase::kPairFormed:
      mRefreshPlayScreen();
      stage.mPlaySound(kSoundTileClick);
      if (!options.mGetOption(kOptionAnimations) || stage.mSceneState().mIsCustomScene())
        stage.mPlaySound(kSoundPairRemoved);
      if (voices) {
        const int32_t left = fBoard2.mNumTiles();
        if (left == positions) {
          stage.mPlayVoice(kVoiceKidsGoodStart);
        } else if (left >= positions - 2) {
          stage.mPlayVoice(kVoiceKidsAttaBoy);
        }
      }
      break;
    case tPairlockBase::kSelected:
    case tPairlockBase::kDropped:
      mRefreshPlayScreen();
      stage.mPlaySound(kSoundTileClick);
      if (voices && fBoard2.mNumTiles() >= positions - 2) stage.mPlayVoice(kVoiceKidsFirstTile);
      break;
    case tPairlockBase::kSelectionMoved:
      mRefreshPlayScreen();
      stage.mPlaySound(kSoundTileClick);
      break;
    case tPairlockBase::kGone:
      stage.mPlaySound(kSoundRefused);
      gDebugReport("HEY!  Got bad info on a tile click!  What's up with that?!@?!\n");
      break;
    default: break;
  }
  gPostEvent(tClickResultEvent{result}.mRecord());
}

void tPlayManager::mOnArrangement(const tEvtRecord& event) {
  tPlayStage& stage = gPlayStage();
  tPairlockNetworkObj& net = *stage.mNetwork();
  const auto* packet = net.mGetPacket<tPairlockArrangementPacket>(event);
  if (packet == nullptr) return;
  const uint8_t tag = packet->mGetTag();
  gDebugReport("GOT arrangement packet gFrameTime=%f %s %d\n", stage.mFrameTime(), "tag", int32_t(tag));
  // The machine that plays a seat changes that seat's own board when a power tile acts on it, and
  // sends it out so that every copy of the board stays the same.
  const bool seatBoard = fBoardKind >= kLeftHalf && fBoardKind <= kSmallBottomRight;
  const bool fromSeat = seatBoard && int32_t(tag) == fPlayerIndex && net.mSenderPlaysSeat(event, tag);
  // Another seat's board is that board's business, whoever sent it.
  const bool forThisBoard = tag == kEveryBoard || int32_t(tag) == fPlayerIndex;
  if (!net.mIsFromHost(event) && !fromSeat) {
    if (forThisBoard) gDropped("arrangement", -1, -1);
    return;
  }
  if (forThisBoard) {
    fBoard2.mFinishRemovals();
    if (!fBoard2.mDecodeBoard(packet->mGetData(), packet->mGetLength())) {
      gDropped("damaged arrangement", -1, -1);
      return;
    }
    mBuildPlayScreen();
    mRefreshPlayScreen();
    mLayOutTiles(false);
    if (fBoard2.mGetGameType() != kGameDuvizevozir || fBoard2.mNumTiles() >= fBoard2.mGetLayout().mNumPositions())
      fBoard2.mClearPlayerValues();
    mStartComputerOpponents();
    if (tag == kEveryBoard) {
      if (fBoard2.mGetGameType() == kGameDuvizevozir && !net.mIsIdle() && net.mAllCaughtUp()) net.mNextFrame();
      if (net.mIsStarting() && net.mIsBehind()) net.mNextFrame();
      net.mSendReady();
    }
    stage.mRedraw();
  }
  mUnpauseIfPaused();
}

void tPlayManager::mShowWindChange(const tWindChangeCommand& wind) {
  if (fBoard2.mGetModeFlag() == 0) return;
  static constexpr int32_t kDirections[3] = {1, 0, 2};  // the animation's direction for each wind
  mSetWindDirection(kDirections[wind.fWind]);
  mStepWindAnimation();
}

void tPlayManager::mArbitrate() {
  tPlayStage& stage = gPlayStage();
  for (int32_t seat = 0; seat < tPlayStage::kManagers; ++seat) {
    tTileGameUIManager* other = stage.mBoardManager(seat);
    tTileGameManager* board = other != nullptr ? other->mGetBoard() : nullptr;
    if (board != nullptr && board->mNumTiles() == 0) return;
  }
  mLinkBoardToNetwork();
  fBoard2.mHostRemovePair();
  fBoard2.mHostProcessClicks();
}
