/*
 * Runs the computer opponents and the end of a race on the stage. gStartRaceOpponents and
 * gTakeOverLostSeats fill gSeatAIs, and the opponents look at the game through the one gRaceView.
 * gThinkDuvizevozirRace waits for a finished, settled board and sends the scores as a packet; the
 * records that the results need are built from such packets in gHandleScores, not by the sending
 * step. Packets enter at gHandleRacePacket, which has gCheckRacePacket judge the sender before
 * anything acts on them. One seat number indexes the boards, the opponents and the cursors alike.
 */
#include "game/app/tStageRaces.h"

#include <memory>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tCorvaneRace.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tMyStage.h"
#include "game/app/tRaceDialogs.h"
#include "game/app/tStageLinks.h"
#include "game/app/tTilePlayMode.h"
#include "game/modes/tDuvizevozirAI.h"
#include "game/modes/tDuvizevozirScore.h"
#include "game/modes/tRoundWinnerScore.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tWinnerGraphics.h"
#include "game/play/tPowerTiles.h"

// Indexed by seat; null means that the seat has no computer opponent on this machine.
tDuvizevozirAI* gSeatAIs[kStageSeats] = {};
tDuvizevozirScore* gDuvizevozirScore = nullptr;
uint8_t gDuvizevozirTieShown = 0;
uint8_t gDuvizevozirResultPending = 0;
tRoundWinnerScore* gRoundWinnerScore = nullptr;
uint8_t gRoundScoreShown = 0;
uint8_t gCorvaneResultPending = 0;

namespace {

// The kinds a scores packet can carry here. Sender and receiver must agree on these numbers, so
// they cannot be changed on one side alone.
constexpr uint8_t kScoresCorvane = 0;
constexpr uint8_t kScoresDuvizevozir = 2;
constexpr int32_t kMaxSeat = kStageSeats - 1;

// The seat's play manager: its own in a game on several boards, else the one board's.
tPlayManager* gSeatManager(int32_t seat) {
  // A seat out of range or without its own board falls through to gPlayManager, which may itself
  // be null, so callers still test the result.
  if (seat >= 0 && seat < kStageSeats && gSeatPlayManagers[seat] != nullptr) return gSeatPlayManagers[seat];
  return gPlayManager;
}

// What an opponent sees of the stage.
class tStageRaceView : public tRaceOpponentView {
 public:
  double mFrameTime() override { return gFrameTime; }
  tPairlockBase* mBoard(int32_t seat) override {
    tPlayManager* manager = gSeatManager(seat);
    return manager != nullptr ? &manager->mGetBoard2() : nullptr;
  }
  bool mSharedBoard() override { return gLocalBoardSeat < 0; }
  bool mTilePoint(int32_t seat, int32_t tile, double& x, double& y) override {
    tPlayManager* manager = gSeatManager(seat);
    int32_t sx = 0, sy = 0;
    if (manager == nullptr || !manager->mBoardScreen().mGetTileSpritePosition(tile, sx, sy)) return false;
    // Half a tile is added each way to the sprite's position: a sprite at 100, 40 with half sizes
    // 20 and 26 gives the point 120, 66. On false, x and y are left as they were.
    x = sx + manager->mHalfTileWidth();
    y = sy + manager->mHalfTileHeight();
    return true;
  }
  double mGridStep(int32_t seat) override {
    tPlayManager* manager = gSeatManager(seat);
    return manager != nullptr ? manager->mHalfTileHeight() : 0;
  }
  tArea mBoardArea(int32_t seat) override {
    tPlayManager* manager = gSeatManager(seat);
    if (manager == nullptr) return {};
    return {double(manager->mAreaLeft()), double(manager->mAreaTop()), double(manager->mAreaWidth()),
            double(manager->mAreaHeight())};
  }
  bool mHasCursors() override { return gPlayerCursors != nullptr; }
  void mCursorPoint(int32_t seat, double& x, double& y) override {
    // The cursor call fills 16-bit values, so these stand between it and the caller's doubles;
    // without cursors the point is 0, 0.
    int16_t cx = 0, cy = 0;
    if (gPlayerCursors != nullptr) gPlayerCursors->mGetCursorPosition(cx, cy, seat);
    x = cx;
    y = cy;
  }
  void mMoveCursor(int32_t seat, int32_t x, int32_t y) override {
    if (gPlayerCursors != nullptr) gPlayerCursors->mSetPosition(seat, x, y);
  }
  void mShowCursor(int32_t seat, bool shown) override {
    if (gPlayerCursors == nullptr) return;
    if (shown)
      gPlayerCursors->mShow(seat);
    else
      gPlayerCursors->mHide(seat);
  }
  bool mDialogOpen() override {
    tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
    return layer != nullptr && layer->mIsOpen();
  }
  bool mPaused(int32_t seat) override {
    tPlayManager* manager = gSeatManager(seat);
    return manager != nullptr && manager->fPaused != 0;
  }
  // Without a network there is nobody to wait for, so the answer is true, and mNetTime falls back
  // to the frame time.
  bool mCaughtUp() override { return gPairlockNet == nullptr || gPairlockNet->mAllCaughtUp(); }
  double mNetTime() override { return gPairlockNet != nullptr ? gPairlockNet->mGetNetTime() : gFrameTime; }
  uint32_t mEffects(int32_t seat) override {
    tPlayManager* manager = gSeatManager(seat);
    if (manager == nullptr) return 0;
    const tPowerTiles& powers = manager->mPowerTiles();
    uint32_t effects = 0;
    if (powers.mIsActive(tPowerTiles::kEffectReverse)) effects |= kReverse;
    if (powers.mIsActive(tPowerTiles::kEffectFacedown)) effects |= kFacedown;
    if (powers.mIsActive(tPowerTiles::kEffectHelp)) effects |= kHelp;
    return effects;
  }
  int32_t mPowerTileTaker(const tEvtRecord& event) override {
    const auto* packet =
        gPairlockNet != nullptr ? gPairlockNet->mGetPacket<tCorvanePowerTileClickedPacket>(event) : nullptr;
    return packet != nullptr ? int32_t(packet->mGetPlayer()) : -1;
  }
};

// The view adds no fields and looks up the globals at each call, so one object serves all the
// opponents and follows a change of boards by itself.
tStageRaceView gRaceView;

bool gIsRace(tPlayManager& manager) {
  const int32_t type = manager.mGetBoard2().mGetGameType();
  return type == kGameDuvizevozir || type == kGameCorvane;
}

// The pause packet's step, and the scores packet's after it: every local seat's own board.
void gPauseSeatBoards(bool pause) {
  tPairlockNetworkObj* net = gPairlockNet;
  for (int32_t seat = 0; seat < kStageSeats; ++seat) {
    tPlayManager* board = gSeatPlayManagers[seat];
    // Only boards in gSeatPlayManagers are reached. A game that has just gPlayManager is neither
    // paused nor resumed by this loop.
    if (board == nullptr || net == nullptr || !net->mIsLocalPlayer(seat)) continue;
    if (pause) {
      if (tDuvizevozirAI* ai = gSeatAIs[seat]) {
        const tPositionPair& target = ai->mTargetPair();
        // A target that is still free and whose first tile is not yet removed is handed to the
        // board before the opponent drops it. mClearTarget must come last, since the pair is read
        // from the opponent. Resuming does not choose a new target here.
        if (ai->mIsPairFree(target) && target.fFirst != nullptr && target.fFirst->fRemoved == 0)
          board->mGetBoard2().mPushBuildPair(target);
        board->mGetBoard2().mClearPendingClick(seat);
        ai->mClearTarget(true);
      }
      board->mPauseGame(true);
    } else {
      board->mResumeGame(true);
    }
  }
}

void gHandleScores(const tPairlockScoresPacket& packet) {
  tPlayManager* manager = gPlayManager;
  tPairlockNetworkObj* net = gPairlockNet;
  if (manager == nullptr || net == nullptr) return;
  // Never more entries than seats; a packet without entries says nothing.
  const int32_t count = std::min<int32_t>(packet.mGetCount(), kStageSeats);
  if (count == 0) {
    gDebugReport("A scores packet without entries, ignored\n");
    return;
  }
  const tPairlockStartupInfo& seats = net->mGetStartupInfo();
  if (packet.mGetKind() == kScoresDuvizevozir) {
    // A repeated packet stops here, before it could replace the record or show the result a second
    // time.
    if (*manager->mGetEndHandled() != 0) return;
    std::vector<tString> names;
    std::vector<uint32_t> scores;
    for (int32_t i = 0; i < count; ++i) {
      // Entry i is taken as seat i, without looking at the packet's player numbers;
      // gThinkDuvizevozirRace fills them in that same order.
      names.push_back(seats.mSeat(i).fName);
      scores.push_back(packet.mGetScore(i));
    }
    delete gDuvizevozirScore;
    gDuvizevozirTieShown = 0;
    const uint32_t players = uint32_t(std::min<int32_t>(net->mCountHumans(), count));
    gDuvizevozirScore = new tDuvizevozirScore(players, names, scores);
    manager->mSetEndHandled(1);
    if (gDuvizevozirScore->mIsTie()) {
      gDuvizevozirTieShown = 1;
      gShowDuvizevozirResult(*manager);
    } else {
      gShowDuvizevozirWinner(*manager, int32_t(gDuvizevozirScore->fWinner));
    }
  } else if (packet.mGetKind() == kScoresCorvane) {
    delete gRoundWinnerScore;
    gRoundScoreShown = 0;
    gRoundWinnerScore = new tRoundWinnerScore();
    for (int32_t i = 0; i < count; ++i) {
      const int32_t player = packet.mGetPlayer(i);
      const bool seated = player >= 0 && player <= kMaxSeat;
      // A player number outside the seats must not index the startup info. Its score is still
      // added, with an empty name and seat -1, so the rounds keep the packet's count and order.
      gRoundWinnerScore->mAddRound(seated ? seats.mSeat(player).fName : tString(), packet.mGetScore(i),
                                   seated ? player : -1);
    }
    // The round is over: no board plays on reversed.
    for (tPlayManager* board : gSeatPlayManagers)
      if (board != nullptr) board->mPowerTiles().mDropEffect(tPowerTiles::kEffectReverse);
    manager->mPowerTiles().mDropEffect(tPowerTiles::kEffectReverse);
    // The last entry names the round's winner: with three entries, it is the player of entry 2. A
    // number above the last seat is passed on as -1.
    const int32_t last = packet.mGetPlayer(count - 1);
    gShowCorvaneRoundWinner(*manager, last <= kMaxSeat ? last : -1);
  }
  // Reached for other kinds of scores packet too; only the early returns above leave the boards
  // running.
  gPauseSeatBoards(true);
}

void gHandlePower(const tCorvanePowerTileClickedPacket& packet) {
  if (gPlayManager == nullptr) return;
  gApplyCorvanePower(packet.mGetPlayer(), packet.mGetPower());
}

}  // namespace

void gStartRaceOpponents(tPlayManager& manager) {
  tPairlockNetworkObj* net = gPairlockNet;
  tMyStage* stage = gGetMyStage();
  if (net == nullptr || stage == nullptr || !gIsRace(manager)) return;
  const tPairlockStartupInfo& seats = net->mGetStartupInfo();
  // Seat 0 is left out here, while gTakeOverLostSeats starts at 0 and can give that seat an
  // opponent.
  for (int32_t seat = 1; seat < kStageSeats; ++seat) {
    const tPairlockStartupInfo::tSeat& s = seats.mSeat(seat);
    if (s.fKind == 0 || s.fFlag == tPairlockStartupInfo::kPersonFlag || !net->mIsLocalPlayer(seat)) continue;
    if (gSeatAIs[seat] == nullptr) {
      gSeatAIs[seat] = new tDuvizevozirAI(uint32_t(seat), gRaceView, int32_t(s.fFlag));
      stage->mAddChild(gSeatAIs[seat]);
      if (gPlayerCursors != nullptr) gPlayerCursors->mShow(seat);
    }
    // Done for an opponent that already existed as well, so a target from the previous arrangement
    // is not carried into the new one.
    gSeatAIs[seat]->mClearTarget(true);
    gSeatAIs[seat]->mChooseTarget();
  }
}

void gTakeOverLostSeats() {
  tPairlockNetworkObj* net = gPairlockNet;
  tMyStage* stage = gGetMyStage();
  if (net == nullptr || stage == nullptr || gPlayManager == nullptr) return;
  const bool seatBoards = gLocalBoardSeat >= 0;
  const tPairlockStartupInfo& seats = net->mGetStartupInfo();
  for (int32_t seat = 0; seat < kStageSeats; ++seat) {
    tPlayManager* board = seatBoards ? gSeatPlayManagers[seat] : gPlayManager;
    if (board == nullptr) continue;
    // Stands before the test of who plays the seat, so that removals are finished on the boards of
    // other machines' seats too.
    board->mGetBoard2().mFinishRemovals();
    // Relies on the network object already counting the lost seat as local. This machine's own
    // player is left alone, and a seat that has an opponent keeps it, so a second call adds
    // nothing.
    if (!net->mIsLocalPlayer(seat) || seat == int32_t(net->mGetLocalPlayer()) || gSeatAIs[seat] != nullptr) continue;
    gSeatAIs[seat] = new tDuvizevozirAI(uint32_t(seat), gRaceView, int32_t(seats.mSeat(seat).fFlag));
    stage->mAddChild(gSeatAIs[seat]);
    if (gPlayerCursors != nullptr) gPlayerCursors->mShow(seat);
    gSeatAIs[seat]->mChooseTarget();
  }
}

void gDeleteRaceOpponents() {
  for (int32_t seat = 0; seat < kStageSeats; ++seat) {
    tDuvizevozirAI*& ai = gSeatAIs[seat];
    if (ai == nullptr) continue;
    if (gPlayerCursors != nullptr) gPlayerCursors->mHide(seat);
    gDeleteStageObject(ai);
  }
}

// The pointers are set to null after the delete, so a second call, or the delete in gHandleScores,
// does no harm. The two pending flags are not touched.
void gClearRaceResults() {
  delete gDuvizevozirScore;
  gDuvizevozirScore = nullptr;
  gDuvizevozirTieShown = 0;
  delete gRoundWinnerScore;
  gRoundWinnerScore = nullptr;
  gRoundScoreShown = 0;
}

void gThinkDuvizevozirRace(tPlayManager& manager) {
  tPairlockNetworkObj* net = gPairlockNet;
  tPairlockBase& board = manager.mGetBoard2();
  if (net == nullptr || board.mGetGameType() != kGameDuvizevozir || manager.mGetFlagA() != 0) return;
  // While a removal is under way the tile count and the stuck test could still change, so the end
  // is not judged yet.
  if (board.mAnyTileBeingRemoved()) return;
  const bool over = board.mNumTiles() == 0 || board.mIsStuck();
  // The scores are read only when the network is idle, nothing is waiting and all players have
  // caught up; until then each call returns and a later one tries again.
  if (!over || !net->mIsIdle() || net->mGetWaitingFlag() != 0 || !net->mAllCaughtUp()) return;
  // The flag is set before sending and tested at the top, so later calls do not send the result
  // again.
  manager.mSetFlagA(1);
  tDuvizevozirScore score;
  score.mCollectScores(net->mCountHumans(), net->mGetStartupInfo(), board);
  // The cap keeps the loop inside the two arrays, which hold kMaxEntries each.
  const int32_t players = std::min<int32_t>(int32_t(score.fPlayers), tPairlockScoresPacket::kMaxEntries);
  uint8_t ids[tPairlockScoresPacket::kMaxEntries] = {};
  uint16_t points[tPairlockScoresPacket::kMaxEntries] = {};
  for (int32_t i = 0; i < players; ++i) {
    ids[i] = uint8_t(i);
    points[i] = uint16_t(score.fScores[size_t(i)]);
  }
  tPairlockScoresPacket packet(kScoresDuvizevozir, uint8_t(players), ids, points);
  gSendPacket(*net, packet);
}

void gShowDuvizevozirWinner(tPlayManager& manager, int32_t player) {
  tWinnerGraphics& graphics = manager.mWinnerGraphics();
  graphics.mShow(tWinnerGraphics::kRace, player);
  // mShow may leave the picture unshown, so the state is asked for afterwards; starting the timer
  // without a picture would delay the scores for nothing.
  if (!graphics.mIsShown(tWinnerGraphics::kRace)) {
    // No picture for the winner: the scores at once.
    gShowDuvizevozirResult(manager);
    return;
  }
  graphics.mCreateTimer(tWinnerGraphics::kRace);
  graphics.mStartTimer(tWinnerGraphics::kRace);
}

void gShowDuvizevozirResult(tPlayManager& manager) {
  gDuvizevozirResultPending = 1;
  gOpenRaceDialog(new tDuvizevozirScoreDialog(&manager));
}

// kNone covers a missing network, an event that is not a packet and a packet of another type, so
// callers may pass any event. Scores and pause packets are judged by the host test alone.
eRacePacket gCheckRacePacket(const tEvtRecord& event) {
  tPairlockNetworkObj* net = gPairlockNet;
  if (net == nullptr || !tPacketEvent::mIs(event)) return eRacePacket::kNone;
  if (net->mGetPacket<tPairlockScoresPacket>(event) != nullptr ||
      net->mGetPacket<tPairlockTurnPauseOnPacket>(event) != nullptr)
    return net->mIsFromHost(event) ? eRacePacket::kAccepted : eRacePacket::kNotFromHost;
  const auto* power = net->mGetPacket<tCorvanePowerTileClickedPacket>(event);
  if (power == nullptr) return eRacePacket::kNone;
  const int32_t player = power->mGetPlayer();
  if (player > kMaxSeat) return eRacePacket::kNoSuchSeat;
  // This machine's own packets skip the sender test but not the seat test above: with seats 0 to
  // 4, a power tile for seat 5 is turned down whoever sent it.
  if (!tPacketEvent::mFrom(event).fFromSelf && !net->mSenderPlaysSeat(event, player))
    return eRacePacket::kNotThatSeatsMachine;
  return eRacePacket::kAccepted;
}

bool gHandleRacePacket(const tEvtRecord& event) {
  const eRacePacket verdict = gCheckRacePacket(event);
  if (verdict == eRacePacket::kNone) return false;
  // Dereferencing is sound here because a missing network gives kNone, which has already returned.
  tPairlockNetworkObj& net = *gPairlockNet;
  const tPacketEvent packet = tPacketEvent::mFrom(event);
  if (verdict != eRacePacket::kAccepted) {
    // Indexed by the value of eRacePacket, so the order must match the enum: kNotFromHost is 2 and
    // picks the third text. The first two entries only hold the places of kNone and kAccepted. A
    // new verdict needs its text here.
    static constexpr const char* kWhy[] = {"", "", "not from the host", "for a seat that does not exist",
                                           "not from the machine that plays its seat"};
    gDebugReport("A race packet of type %d from seat %d dropped: %s\n", packet.fPacketType, packet.fSender,
                 kWhy[int32_t(verdict)]);
    // A dropped packet also answers true, because it was a race packet and has been dealt with.
    return true;
  }
  // mGetPacket gives null for a packet of another type, so the accepted packet runs just the step
  // that fits it.
  if (const auto* scores = net.mGetPacket<tPairlockScoresPacket>(event)) gHandleScores(*scores);
  if (const auto* pause = net.mGetPacket<tPairlockTurnPauseOnPacket>(event)) gPauseSeatBoards(pause->mGetState() != 0);
  if (const auto* power = net.mGetPacket<tCorvanePowerTileClickedPacket>(event)) gHandlePower(*power);
  return true;
}
