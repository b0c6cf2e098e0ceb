// The stage's frame: the frame time, the guarded think, event and draw slots, the think with its
// timed and flow steps.
#include <exception>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tClock.h"
#include "engine/shell/tAppShell.h"
#include "engine/sound/tCDControl.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTilePlayMode.h"
#include "game/board/tTileGameTypes.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"

namespace {

// The guard of the three slots the engine enters the game through: the failure is logged with the
// slot's name and goes on to the frame boundary, which shows it and ends the program; no report
// of it leaves the machine.
template <typename tWork>
auto gGuarded(const char* slot, tWork&& work) {
  try {
    return work();
  } catch (...) {
    gDebugReport("The stage's %s stopped on a failure\n", slot);
    throw;
  }
}

// Built from the globals on each call, so a time stamped earlier in the same think already counts
// in the next due test.
tThinkTimers gTimers() { return {gLastDiscPollTime, gLastFlowCheckTime, gLastPointerPacketTime}; }

}  // namespace

// The time is stamped before the engine's frame runs, so whatever reads gFrameTime during that
// frame gets one and the same value.
void tMyStage::mDoFrame() {
  gFrameTime = gGetClockPart()->mNow();
  mRunFrame();
}

void tMyStage::mDraw(const tRect* clip) {
  gGuarded("drawing", [&] { mDrawStage(clip); });
}

void tMyStage::mIdle() {
  gGuarded("think", [&] { mThinkStage(); });
}

bool tMyStage::mHandleEvent(tEvtRecord& event) {
  // The answer is kept until the session has been ended. When the dispatch throws, the lines below
  // are skipped and the flag stays set.
  const bool handled = gGuarded("event handling", [&] { return mDispatchInput(event); });
  if (fEndSessionDue) {
    // Cleared before the call, so an event handled while the session is being torn down can't end
    // it a second time.
    fEndSessionDue = false;
    gEndNetSession(*this);
  }
  return handled;
}

// The qualified call matters: a plain mDraw would go back through this class's override and
// recurse without end. The think calls tObjBase::mIdle for the same reason.
void tMyStage::mDrawStage(const tRect* clip) { tObjBase::mDraw(clip); }

// --- The think -----------------------------------------------------------------------------------

tThinkView tMyStage::mReadThinkView() const {
  // Takes a snapshot of the globals for the due tests. Fields of a missing object keep the
  // defaults of tThinkView, and fMaxLatency is left for the caller to fill. The snapshot doesn't
  // follow later changes, so the think reads a new one after steps that may create or delete game
  // objects.
  tStageLinks& links = gStageLinks();
  tThinkView view;
  view.fFrameTime = gFrameTime;
  view.fPlayManager = gPlayManager != nullptr;
  view.fRVManager = gRVManager != nullptr;
  view.fCursors = gPlayerCursors != nullptr;
  view.fNetwork = gPairlockNet != nullptr;
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  view.fGameLayer = layer != nullptr;
  view.fDialogUp = layer != nullptr && layer->mIsOpen();
  if (gPairlockNet != nullptr) {
    view.fAllCaughtUp = gPairlockNet->mAllCaughtUp();
    view.fPlayerNames = gPairlockNet->mHasPlayerNames();
    view.fNetworkGame = gPairlockNet->mIsStarting();
    view.fTakenSeats = gPairlockNet->mCountSeatedPlayers();
  }
  if (gPlayManager != nullptr) {
    view.fPlayerKind = gPlayManager->mGetPlayerKind();
    view.fGameType = gTileGameType(*gPlayManager);
    view.fBonusRound = links.mBonusRound(*gPlayManager);
    view.fTileAnimating = gPlayManager->mAnyTileAnimating();
    view.fLargeScreen = gPlayManager->mIsLargeScreen();
  }
  if (gRVManager != nullptr) view.fRVTileAnimating = links.mAnyTileAnimating(*gRVManager);
  return view;
}

void tMyStage::mThinkStage() {
  if (gDiscPollDue(gFrameTime, gTimers())) {
    if (tCDControlPart* disc = tPart::mFindPart<tCDControlPart>()) disc->mThink();
    // Stamped even when no disc part is found, so the next poll is timed from here either way.
    gLastDiscPollTime = gFrameTime;
  }
  tObjBase::mIdle();

  tThinkView view = mReadThinkView();
  if (gBonusRoundEveryFrame(view)) mThinkBonusRoundB();
  if (gPlayManager != nullptr || gRVManager != nullptr) {
    view = mReadThinkView();
    if (gFlowCheckDue(view, gTimers())) {
      mModeThink(eModeThink::kRefreshPlayScreens);
      gLastFlowCheckTime = gFrameTime;
      // At most one timed flow runs per check. It is chosen from a fresh view because the refresh
      // above may have changed the game.
      switch (gChooseTimedFlow(mReadThinkView())) {
        case eTimedFlow::kCorvane: mThinkCorvane(); break;
        case eTimedFlow::kDuvizevozir: mThinkDuvizevozir(); break;
        case eTimedFlow::kBonusRoundA: mThinkBonusRoundA(); break;
        case eTimedFlow::kBonusRoundB: mThinkBonusRoundB(); break;
        case eTimedFlow::kArcade: mThinkArcade(); break;
        case eTimedFlow::kNone: break;
      }
    }
    view = mReadThinkView();
    if (gPointerPacketDue(view, gTimers())) {
      // The latency is asked for only once the packet is due without it; the second test then
      // decides with the latency filled in. gPairlockNet is used unchecked, so the first test must
      // fail when the view reports no network.
      view.fMaxLatency = gPairlockNet->mGetMaxLatency();
      if (gPointerPacketDue(view, gTimers())) mSendPointerPacket(view);
    }
  }
  // Set before the return below, so a stage without a network object counts as started too.
  fStarted = 1;
  if (gPairlockNet == nullptr) return;
  // Each flow step gets its own view, since the step before it may have ended or replaced the
  // game.
  if (gFrameFlowDue(mReadThinkView(), eFrameFlow::kRavelstone)) mThinkRavelstoneFlow();
  if (gFrameFlowDue(mReadThinkView(), eFrameFlow::kSingleBoard)) mThinkGameFlow();
  // The mah-jongg table's flow step: its menu bar follows the game.
  if (gMJManager != nullptr && gPlayManager == nullptr && gRVManager == nullptr) mThinkGameFlow();
  if (gFrameFlowDue(mReadThinkView(), eFrameFlow::kMultiBoard)) mThinkMultiBoardFlow();
}

void tMyStage::mSendPointerPacket(const tThinkView& view) {
  tPairlockMousePacket packet;
  for (int32_t seat = 0; seat < kStageSeats; ++seat) {
    // Seats that aren't played on this machine keep kNoPointer, yet still get an entry in the
    // packet.
    uint16_t x = kNoPointer, y = kNoPointer;
    if (gPairlockNet->mIsLocalPlayer(seat)) {
      int16_t h = 0, v = 0;
      gPlayerCursors->mGetCursorPosition(h, v, seat);
      // A seat with a board sends its pointer in units of that board's origin and step, so it
      // doesn't depend on where this machine draws the board. Without a board the raw position
      // goes out, and the cast wraps negatives: -1 becomes 65535.
      if (tPlayManager* board = gSeatPlayManagers[seat]) {
        const tBoardGeometry geometry = gTileBoardGeometry(*board);
        gToBoardUnits(h, v, geometry.fOriginX, geometry.fOriginY, geometry.fStepX, geometry.fStepY, x, y);
      } else {
        x = uint16_t(h);
        y = uint16_t(v);
      }
    }
    if (view.fNetworkGame && view.fPlayManager && view.fGameType == kGameDuvizevozir && view.fLargeScreen)
      gScaleToSmallScreen(x, y);
    packet.mSetPosition(seat, x, y);
  }
  // A Ravelstone game keeps the timer going but shows no remote pointers.
  if (gRVManager == nullptr) gSendPacket(*gPairlockNet, packet);
  gLastPointerPacketTime = gFrameTime;
}
