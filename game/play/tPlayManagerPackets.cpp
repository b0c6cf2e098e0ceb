// The play manager's half of the click protocol. Wire forms (tPairlockGamePackets.h):
//   3  tile clicked: u8 player, u8 tile (the time stamp is the click time); every machine queues it
//   4  acknowledgement: u8 player (5: none), u8 tile, u8 accepted, var-u32 click time; host only
//   10 arrangement: u8 tag (0xFF every board), var-u16 length, the board encoding; host only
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
  switch (tPacketEvent::mFrom(event).fPacketType) {
    case tPairlockTileClickedPacket::kType: mOnTileClicked(event); break;
    case tPairlockTileClickedAckPacket::kType: mOnClickAck(event); break;
    case tPairlockArrangementPacket::kType: mOnArrangement(event); break;
    case tPairlockPairRemovalPacket::kType: mOnPairRemoval(event); break;
    case tWindChangePacket::kType: mOnWindChange(event); break;
    default: break;
  }
  return false;
}

void tPlayManager::mOnTileClicked(const tEvtRecord& event) {
  tPairlockNetworkObj& net = *gPlayStage().mNetwork();
  const auto* packet = net.mGetPacket<tPairlockTileClickedPacket>(event);
  if (packet == nullptr || fBoardKind == kEditorBoard) return;
  const int32_t player = packet->mGetPlayer(), tile = packet->mGetTile();
  if (!mTakesPlayer(player)) return;
  if (player >= tTileGameManager::kMaxPlayers || tile >= fBoard2.mTileCount() || !net.mSenderPlaysSeat(event, player)) {
    gDropped("tile-clicked", player, tile);
    return;
  }
  if (fBoard2.mNumTiles() > 0) {
    const uint32_t time = packet->mGetTimeStamp();
    fBoard2.mRequestClick(player, tile, time);
    fBoard2.mQueueClick({player, tile, time});
  }
  mRefreshPlayScreen();
}

void tPlayManager::mOnClickAck(const tEvtRecord& event) {
  tPlayStage& stage = gPlayStage();
  tPairlockNetworkObj& net = *stage.mNetwork();
  const auto* packet = net.mGetPacket<tPairlockTileClickedAckPacket>(event);
  if (packet == nullptr || fBoardKind == kEditorBoard) return;
  const int32_t player = packet->mGetPlayer(), tile = packet->mGetTile();
  if (!mTakesPlayer(player)) return;
  const bool accepted = packet->mGetAccepted() != 0;
  // Player 5 (no player) only releases a refused tile.
  const bool playerOk = player < tTileGameManager::kMaxPlayers || (!accepted && player == tTileGameManager::kNoPlayer);
  if (!playerOk || tile >= fBoard2.mTileCount() || !net.mIsFromHost(event)) {
    gDropped("acknowledgement", player, tile);
    return;
  }
  if (!accepted) {
    fBoard2.mRefuseClick(player, tile);
    return;
  }
  const int32_t result = fBoard2.mOnTileClick(player, tile, packet->mGetTime());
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
  if (!net.mIsFromHost(event)) {
    gDropped("arrangement", -1, -1);
    return;
  }
  if (tag == kEveryBoard || int32_t(tag) == fPlayerIndex) {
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

void tPlayManager::mOnPairRemoval(const tEvtRecord& event) {
  tPairlockNetworkObj& net = *gPlayStage().mNetwork();
  const auto* packet = net.mGetPacket<tPairlockPairRemovalPacket>(event);
  if (packet == nullptr || fBoardKind == kEditorBoard) return;
  const int32_t player = packet->mGetPlayer(), kind = packet->mGetKind();
  const int32_t a = packet->mGetTileA(), b = packet->mGetTileB();
  if (!mTakesPlayer(player)) return;
  const int32_t count = fBoard2.mTileCount();
  if (player >= tTileGameManager::kMaxPlayers || kind >= tTileGameManager::kMaxPlayers || a >= count || b >= count ||
      !net.mIsFromHost(event)) {
    gDropped("pair-removal", player, a);
    return;
  }
  tTileObj* tileA = fBoard2.mGetTile(a);
  tTileObj* tileB = fBoard2.mGetTile(b);
  if (tileA != nullptr && tileB != nullptr && gTilesMatch(*tileB, *tileA)) fBoard2.mRemovePair(player, kind, a, b);
}

void tPlayManager::mOnWindChange(const tEvtRecord& event) {
  tPlayStage& stage = gPlayStage();
  tPairlockNetworkObj& net = *stage.mNetwork();
  const auto* packet = net.mGetPacket<tWindChangePacket>(event);
  if (packet == nullptr) return;
  if (!net.mIsFromHost(event)) {
    gDropped("wind-change", packet->mGetPlayer(), -1);
    return;
  }
  stage.mPlaySound(kSoundWindChange);
  if (fBoard2.mGetModeFlag() == 0) return;
  switch (packet->mGetValue()) {
    case 0: mSetWindDirection(1); break;
    case 1: mSetWindDirection(0); break;
    case 2: mSetWindDirection(2); break;
    default: return;
  }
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
