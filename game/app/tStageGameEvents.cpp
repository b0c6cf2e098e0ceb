// The stage's game-event handler: the order in which an application event nobody else took is
// tested against the handler's groups, and the packet rule (a packet event loses its packet here).
#include "game/app/tStageGameEvents.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tMyStage.h"
#include "game/app/tNextFrameEvent.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageRavelstone.h"
#include "game/net/tPairlockNetworkObj.h"

namespace {

// The kind word is shared with the toolkit's controls, and the handler hears what nobody took of
// both: no game kind may take one of theirs (a new kind joins the list here).
constexpr bool gGameEventKindsApart() {
  constexpr int32_t toolkit[] = {kToolkitEventToggleNotice, kToolkitEventListChosen, kToolkitEventSpinnerValue,
                                 kToolkitEventDragBarSet};
  constexpr int32_t game[] = {
      kGameEventPopup,         kGameEventSceneChange,    kGameEventClickResult,  kGameEventPacket,
      kGameEventNetStart,      kGameEventTwoPlayer,      kGameEventSecondHalf,   kGameEventStartRequest,
      kGameEventStartGame,     kGameEventArcadeStart,    kGameEventTileGameOver, kGameEventPlayerLeft,
      kGameEventPlayerDropped, kGameEventRVStartRequest, kGameEventRVStart,      kGameEventRVSceneChange,
      kGameEventRVGameOver,    kGameEventTitle,          kGameEventStageSize,    kGameEventLeaveGame};
  for (int32_t kind : game)
    for (int32_t taken : toolkit)
      if (kind == taken) return false;
  return true;
}
static_assert(gGameEventKindsApart(), "a game event kind is one of the toolkit's");

}  // namespace

tEvtRecord gAppEvent(int32_t kind, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  return tAppEvent{kind, a, b, c, d}.mRecord();
}

void gQueueGameEvent(int32_t kind, intptr_t a, intptr_t b, intptr_t c) {
  if (gNextFrameEvent != nullptr) gNextFrameEvent->mPostAppEvent(kind, a, b, c, 0);
}

void gResetNetwork() {
  if (gPairlockNet != nullptr) gPairlockNet->mReset(true);
}

int32_t tMyStage::mHandleGameEvent(const tEvtRecord& event, int32_t* pendingGameType) {
  switch (tAppEvent::mFrom(event).fKind) {
    case kGameEventPacket:
      // The stage's own packets (power tiles, scores, pause) are the current mode's; the packet goes
      // whatever its type.
      mModeGameEvent(event);
      if (gPairlockNet != nullptr) gPairlockNet->mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
      return -1;
    case kGameEventPopup: return mPopupMenu(event);
    case kGameEventTileGameOver: return mTileGameOver(event);
    case kGameEventSceneChange: return mSceneChange(event);
    case kGameEventStageSize: return mSwitchStageSize();
    case kGameEventTwoPlayer:
    case kGameEventStartRequest: return mStartRequest(event, pendingGameType);
    case kGameEventSecondHalf: return mModeGameEvent(event);
    case kGameEventTitle: return mBackToTitle();
    case kGameEventLeaveGame: return mLeaveGame();
    case kGameEventNetStart: return mStartNetGame(event);
    case kGameEventPlayerLeft: return mNetSeatTakenOver(event);
    case kGameEventStartGame:
      if (tTileStartEvent::mFrom(event).fA == 0) return mStartTileGame(event, pendingGameType);
      return -1;
    case kGameEventArcadeStart: return mStartArcadeGame();
    case kGameEventRVStartRequest: gOpenRVSetup(*this, gRVManager != nullptr); return -1;
    case kGameEventRVStart: return gStartRavelstoneGame(*this);
    case kGameEventRVGameOver: return gRavelstoneGameOver(*this);
    default: return -1;
  }
}
