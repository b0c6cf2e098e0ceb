/*
 * Plays the local seat of a network game and logs the host's records. Work reaches the one player
 * object by two paths: the core calls a hook for an applied record, and the stage's idle call runs
 * each frame. Idle fills fPlan with clicks, sends one request and sets fWait; the hook writes the
 * log line and ends the wait when the record it needs comes in. Idle makes no move before an
 * arrangement has been heard, nor after the result line is written. When the time given in seconds
 * is over, the program is asked to quit.
 */
#include "game/app/tRVNetAutoPlay.h"

#include <cinttypes>
#include <cstdio>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "game/app/tMyStage.h"
#include "game/app/tRVActionsDialog.h"
#include "game/app/tRVPlayScreen.h"
#include "game/app/tSpaceUI.h"
#include "game/app/tStageObjects.h"
#include "game/net/tPairlockBoardLink.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/ravelstone/tRVAI.h"
#include "game/ravelstone/tRVGroups.h"
#include "platform/tDebugDevices.h"
#include "platform/tEnvironment.h"

namespace {

constexpr int32_t kTurnLimit = 8;
// This is no hard cap: a pair with a hand tile may exceed it while nothing has been drawn this
// turn and the hand still holds five or more tiles.
constexpr int32_t kPairsPerTurn = 2;
constexpr double kAnswerPatience = 8000000;  // microseconds of frame time before a request is given up

// One click of a plan: a tile, or a space.
struct tClick {
  bool fSpace = false;
  // A tile index or a space index, depending on fSpace; -1 stands for no target.
  int32_t fIndex = -1;
};

// What the last request waits for.
enum class eWait { kNone, kTileAnswer, kSpaceAnswer, kOutcome, kDraw, kDone };

class tRVNetAutoPlayer;
// The one of the run, while it lives.
tRVNetAutoPlayer* gRVAutoPlayer = nullptr;

class tRVNetAutoPlayer : public tObjBase {
 public:
  explicit tRVNetAutoPlayer(int32_t seconds) : fSeconds(seconds) {
    mSetWantsIdle(true);
    gRVAutoPlayer = this;
  }
  ~tRVNetAutoPlayer() override;

  // Hears the steps of the core's game from now on.
  void mAttach(tRVManager* core);
  void mIdle() override;

 private:
  void mOnRecord(const tRVCommand& command, const tRVSender& sender);
  void mWriteResult();
  // " roles <Slayer>/<Master>" as the action panel names them, or empty without a panel.
  std::string mRoleNames();
  void mPlay(tRVPlayScreen& screen);
  void mPlanSlayer(tRVPlayScreen& screen);
  void mPlanMaster(tRVGame& game);
  // A hand tile of the group (a power face first) and a place for it; false when there is none.
  bool mPlanPlacement(tRVGame& game, int32_t group, bool master);
  void mSendNext(tRVPlayScreen& screen);
  // Records what is expected and the frame time at which the waiting began, from which mPlay
  // measures its patience.
  void mWait(eWait wait, int32_t index) {
    fWait = wait;
    fWaitIndex = index;
    fWaitSince = gFrameTime;
  }

  int32_t fSeconds;
  // Negative until the first idle call, so the time limit counts from the first frame and not from
  // construction.
  double fStarted = -1;
  tRVManager* fCore = nullptr;
  int32_t fStep = 0;
  bool fArranged = false;
  bool fStopped = false;
  int32_t fDraws = 0, fDones = 0, fPowers = 0;
  // Clicks not yet sent. A click leaves the list when it is sent, so an empty list while an answer
  // is pending means that the last click is under way.
  std::vector<tClick> fPlan;
  eWait fWait = eWait::kNone;
  // The tile or space whose answer is expected; -1 for the waits that name no target.
  int32_t fWaitIndex = -1;
  double fWaitSince = 0;
  // Starts at -1, which no count of ended turns equals, so the per-turn fields are reset before
  // the first move.
  int32_t fTurnSeen = -1;
  int32_t fPairsThisTurn = 0;
  bool fDrewThisTurn = false;
};

// The hook captures this object, so it has to come off the core before the object is gone. The
// core is touched only while it is still the current manager, because an older pointer may no
// longer be valid.
tRVNetAutoPlayer::~tRVNetAutoPlayer() {
  gRVAutoPlayer = nullptr;
  if (fCore != nullptr && fCore == gRVManager) {
    fCore->mSetAppliedHook(nullptr);
    if (!fStopped) mWriteResult();
  }
}

void tRVNetAutoPlayer::mAttach(tRVManager* core) {
  if (core == nullptr || core == fCore) return;
  fCore = core;
  core->mSetAppliedHook([this](const tRVCommand& command, const tRVSender& sender) { mOnRecord(command, sender); });
}

void tRVNetAutoPlayer::mOnRecord(const tRVCommand& command, const tRVSender& sender) {
  // A request from another machine lands among the host's records where it arrives; only what
  // the host sends comes in one order everywhere.
  if (!sender.fFromHost || fCore == nullptr) return;
  // The names are picked by the variant's index, so they must stand in the order of tRVCommand's
  // alternatives. The assertion checks only their number, not their order.
  static constexpr const char* kKinds[] = {"click", "click-answer", "space", "space-answer", "arrangement",
                                           "power", "pair",         "move",  "done",         "draw"};
  static_assert(std::size(kKinds) == std::variant_size_v<tRVCommand>);
  tRVGame& game = fCore->mGetGame();
  ++fStep;
  // An arrangement belongs to no player and logs -1; a pair removal is logged under its first
  // player.
  const int32_t player = std::visit(
      tOverloads{[](const tRVArrangementCommand&) { return -1; },
                 [](const tPairRemovalCommand& c) { return c.fFirstPlayer; }, [](const auto& c) { return c.fPlayer; }},
      command);
  std::string line = "pairlock rv step " + std::to_string(fStep) + ": " + kKinds[command.index()] + " player " +
                     std::to_string(player);
  if (std::holds_alternative<tRVArrangementCommand>(command)) fArranged = true;
  if (std::holds_alternative<tRVDrawCommand>(command)) ++fDraws;
  if (std::holds_alternative<tRVDoneCommand>(command)) ++fDones;
  if (std::holds_alternative<tRVPowerCommand>(command)) ++fPowers;
  const auto* pair = std::get_if<tPairRemovalCommand>(&command);
  // Returning here also leaves an outcome wait standing. The power record that follows ends it
  // further down, so the next move is not planned between the two.
  if (pair != nullptr && gIsPowerFace(game.mGetTile(pair->fFirstTile)->fTileface) &&
      gIsPowerFace(game.mGetTile(pair->fSecondTile)->fTileface)) {
    gDebugDevices().mWriteStandardOutput((line + " pending\n").c_str());
    return;
  }
  char digest[32];
  // The digest is padded to 16 hexadecimal digits, so lines from different machines can be
  // compared as text.
  std::snprintf(digest, sizeof digest, "%016" PRIx64, game.mDigest());
  line += " turn " + std::to_string(game.fTurnsEnded) + " slayer " + std::to_string(*game.mScoreOf(kRVSlayer)) +
          " master " + std::to_string(*game.mScoreOf(kRVMaster)) + " wall " + std::to_string(game.mWallCount()) +
          " digest " + digest + "\n";
  gDebugDevices().mWriteStandardOutput(line.c_str());
  // What the waiting request hears.
  const int32_t me = game.fLocalPlayer;
  const auto* tileAnswer = std::get_if<tClickAckCommand>(&command);
  const auto* spaceAnswer = std::get_if<tRVSpaceAckCommand>(&command);
  const bool refused =
      (tileAnswer != nullptr && tileAnswer->fPlayer == me && !tileAnswer->fAccepted) ||
      (spaceAnswer != nullptr && (spaceAnswer->fPlayer == me || spaceAnswer->fPlayer == 5) && !spaceAnswer->fAccepted);
  // Example: for the plan {tile 12, space 40}, tile 12 is sent and one click remains, so its
  // answer ends the wait and the next frame can send space 40. The answer to space 40 finds the
  // plan empty and turns the wait into one for the outcome. A refusal drops the rest of the plan,
  // since its second click makes no sense without the first.
  switch (fWait) {
    case eWait::kTileAnswer:
    case eWait::kSpaceAnswer:
      if (refused) {
        fPlan.clear();
        fWait = eWait::kNone;
      } else if ((fWait == eWait::kTileAnswer && tileAnswer != nullptr && tileAnswer->fTile == fWaitIndex) ||
                 (fWait == eWait::kSpaceAnswer && spaceAnswer != nullptr && spaceAnswer->fSpace == fWaitIndex)) {
        // The plan's last click answered: its removal or move comes next.
        if (fPlan.empty())
          mWait(eWait::kOutcome, -1);
        else
          fWait = eWait::kNone;
      }
      break;
    case eWait::kOutcome:
      if (refused || pair != nullptr || std::holds_alternative<tRVMoveCommand>(command)) fWait = eWait::kNone;
      break;
    case eWait::kDraw:
      if (std::holds_alternative<tRVDrawCommand>(command)) fWait = eWait::kNone;
      break;
    case eWait::kDone:
      if (std::holds_alternative<tRVDoneCommand>(command)) fWait = eWait::kNone;
      break;
    case eWait::kNone: break;
  }
  if (std::holds_alternative<tRVPowerCommand>(command) && fWait == eWait::kOutcome) fWait = eWait::kNone;
  if (fStopped) return;
  // Checked after the step's own line is written, so the result line follows the step that brought
  // it about.
  const bool over = fCore->mGetOutcome() != 0;
  if (over || (fDraws > 0 && fDones > 0 && fPowers > 0 && game.fTurnsEnded >= kTurnLimit)) mWriteResult();
}

void tRVNetAutoPlayer::mWriteResult() {
  // Set before anything else, so neither the time limit nor the destructor writes a second result.
  fStopped = true;
  if (fCore == nullptr) return;
  tRVGame& game = fCore->mGetGame();
  char digest[32];
  std::snprintf(digest, sizeof digest, "%016" PRIx64, game.mDigest());
  const std::string line = "pairlock rv result: outcome " + std::to_string(fCore->mGetOutcome()) + " turn " +
                           std::to_string(game.fTurnsEnded) + " step " + std::to_string(fStep) + " draws " +
                           std::to_string(fDraws) + " dones " + std::to_string(fDones) + " powers " +
                           std::to_string(fPowers) + " digest " + digest + mRoleNames() + "\n";
  gDebugDevices().mWriteStandardOutput(line.c_str());
}

std::string tRVNetAutoPlayer::mRoleNames() {
  if (gRVActionsDialog == nullptr) return std::string();
  return " roles " + gRVActionsDialog->mGetPlayerName(0).mToUTF8() + "/" +
         gRVActionsDialog->mGetPlayerName(1).mToUTF8();
}

void tRVNetAutoPlayer::mIdle() {
  tObjBase::mIdle();
  if (fStarted < 0) fStarted = gFrameTime;
  // Frame time is in microseconds: a limit of 60 seconds is 60000000. The quit is requested even
  // when the result was written earlier.
  if (gFrameTime - fStarted > fSeconds * 1000000.0) {
    if (!fStopped) mWriteResult();
    gGetEvtMgr().mRequestQuit(0, false);
    return;
  }
  tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager);
  tPairlockNetworkObj* net = gPairlockNet;
  // The screen must show the very core the hook listens to; otherwise the waits would never be
  // answered by the game being played.
  if (screen == nullptr || net == nullptr || &screen->mCore() != fCore || fStopped || !fArranged) return;
  mPlay(*screen);
}

void tRVNetAutoPlayer::mPlay(tRVPlayScreen& screen) {
  tRVManager& core = screen.mCore();
  tRVGame& game = core.mGetGame();
  if (fWait != eWait::kNone) {
    // Until the patience runs out the frame does nothing. Afterwards the plan goes together with
    // the wait, because its remaining click relied on the unanswered one.
    if (gFrameTime - fWaitSince < kAnswerPatience) return;
    gDebugDevices().mWriteStandardOutput("pairlock rv stall: a request went unanswered\n");
    fPlan.clear();
    fWait = eWait::kNone;
  }
  // An open dialog, a pending power or tiles being removed only pause the plan. It is dropped when
  // the turn has passed to the other player.
  if (core.mGetOutcome() != 0 || core.mDialogOpen() || game.mPowerDecisionPending() || core.mAnyGroupTileRemoving() ||
      !gPairlockNet->mAllCaughtUp() || game.mGetCurrentPlayer() != game.fLocalPlayer) {
    if (game.mGetCurrentPlayer() != game.fLocalPlayer) fPlan.clear();
    return;
  }
  if (fTurnSeen != game.fTurnsEnded) {
    fTurnSeen = game.fTurnsEnded;
    fPairsThisTurn = 0;
    fDrewThisTurn = false;
    fPlan.clear();
  }
  // Planning for the Slayer may send Draw or Done itself. The plan then stays empty and the wait
  // is set, which is why both are tested before a click is sent.
  if (fPlan.empty()) {
    if (game.mIsSlayerTurn())
      mPlanSlayer(screen);
    else
      mPlanMaster(game);
  }
  if (fWait == eWait::kNone && !fPlan.empty()) mSendNext(screen);
}

// Each call settles on one action and returns: a power pair, a draw, a pair with a hand tile, a
// placed power tile, a board pair, another placed tile and at last Done. The next call starts the
// choice afresh on the changed board.
void tRVNetAutoPlayer::mPlanSlayer(tRVPlayScreen& screen) {
  tRVGame& game = screen.mGame();
  tTileLayout& layout = game.mGetLayout();
  const int32_t me = game.fLocalPlayer;
  // The free tiles in play, the Slayer's hand among them.
  std::vector<tTileObj*> free;
  gRVForGroups(layout, {tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kGroup3, tTileLayout::kSlayer},
               [&](tTilePos& p, int32_t) {
                 tTileObj* tile = p.fTileObj;
                 if (tile != nullptr && tile->mIsOnItsPosition() && !p.mIsEmpty() && p.fRemoved == 0 &&
                     tile->fState < tTileObj::kStateSelected && game.tTileGameManager::mIsTileFree(tile->fTileIndex))
                   free.push_back(tile);
               });
  // A pair of power faces first, then a pair with one hand tile, then any other.
  int32_t best = -1;
  tClick first, second;
  for (size_t i = 0; i < free.size(); ++i)
    for (size_t j = i + 1; j < free.size(); ++j) {
      tTileObj& a = *free[i];
      tTileObj& b = *free[j];
      const bool handA = game.mHandHoldsTile(me, a.fTileIndex);
      const bool handB = game.mHandHoldsTile(me, b.fTileIndex);
      if (!game.mTilesMatch(a, b) || (handA && handB)) continue;
      const int32_t rank = gIsPowerFace(a.fTileface) && gIsPowerFace(b.fTileface) ? 3 : handA || handB ? 2 : 1;
      // Among pairs of equal rank the first one found stays. Two tiles that are both in the hand
      // never make a pair here.
      if (rank <= best) continue;
      best = rank;
      first = {false, a.fTileIndex};
      second = {false, b.fTileIndex};
    }
  auto take = [&]() {
    ++fPairsThisTurn;
    fPlan = {first, second};
  };
  if (best == 3) return take();
  const int32_t hand = game.mCountSlayerHandTiles();
  if (!fDrewThisTurn && hand < 5 && game.mWallCount() > 0) {
    fDrewThisTurn = true;
    // The wait is set before the request goes out, so a record applied during the call already
    // finds it.
    mWait(eWait::kDraw, -1);
    // The press a person makes on the panel; without one, the request it sends.
    if (gRVActionsDialog != nullptr)
      gRVActionsDialog->mOnDraw();
    else
      game.mNet().mSend(tRVDrawCommand{me});
    return;
  }
  // Pairs with hand tiles until the hand is small enough to draw; a power tile in the hand with
  // nothing to pair goes onto the board, where a later turn can pair it.
  if (best == 2 && (fPairsThisTurn < kPairsPerTurn || (!fDrewThisTurn && hand >= 5))) return take();
  bool powerInHand = false;
  gRVForGroup(layout, tTileLayout::kSlayer, [&](tTilePos& p) {
    powerInHand =
        powerInHand || (p.fTileObj != nullptr && p.fTileObj->mIsOnItsPosition() && gIsPowerFace(p.fTileObj->fTileface));
  });
  if (powerInHand && fPairsThisTurn == 0 && game.fSlayerUsedHandTile == 0 &&
      mPlanPlacement(game, tTileLayout::kSlayer, false))
    return;
  if (best == 1 && fPairsThisTurn < kPairsPerTurn) return take();
  if (game.fSlayerUsedHandTile == 0 && mPlanPlacement(game, tTileLayout::kSlayer, false)) return;
  mWait(eWait::kDone, -1);
  if (gRVActionsDialog != nullptr)
    gRVActionsDialog->mOnDone();
  else
    game.mNet().mSend(tRVDoneCommand{me});
}

void tRVNetAutoPlayer::mPlanMaster(tRVGame& game) { mPlanPlacement(game, tTileLayout::kMaster, true); }

// Takes the first tile found in the group, but lets the first power tile displace a plain one: for
// plain 5, power 9 and power 11 it picks 9. The plan is changed only when a place is found as
// well.
bool tRVNetAutoPlayer::mPlanPlacement(tRVGame& game, int32_t group, bool master) {
  int32_t hand = -1;
  gRVForGroup(game.mGetLayout(), group, [&](tTilePos& p) {
    tTileObj* tile = p.fTileObj;
    if (tile == nullptr || !tile->mIsOnItsPosition()) return;
    if (hand < 0 || (gIsPowerFace(tile->fTileface) && !gIsPowerFace(game.mGetTile(hand)->fTileface)))
      hand = tile->fTileIndex;
  });
  if (hand < 0) return false;
  // The computer opponent's rule of a legal place for the role, as its last resort uses it.
  tRVAI rules;
  rules.fGame = &game;
  bool isSpace = true;
  int32_t target = -1;
  if (!rules.mFallbackPlacement(master, isSpace, target)) return false;
  fPlan = {{false, hand}, {isSpace, target}};
  return true;
}

void tRVNetAutoPlayer::mSendNext(tRVPlayScreen& screen) {
  const tClick click = fPlan.front();
  fPlan.erase(fPlan.begin());
  tPairlockNetworkObj& net = *screen.mNetwork();
  if (click.fSpace) {
    // The space's own press, as the mouse gives it.
    for (int32_t i = 0; i < screen.mSpaceSpriteCount(); ++i) {
      tSpaceUI& sprite = screen.mSpaceSprite(i);
      if (sprite.mSpace() == nullptr || sprite.mSpace()->fIndex != click.fIndex) continue;
      // A result of 0 counts as a press that was made. Any other result, or a space without a
      // sprite, drops the plan so that it is made anew.
      if (sprite.mClick() == 0) {
        mWait(eWait::kSpaceAnswer, click.fIndex);
        return;
      }
      break;
    }
    fPlan.clear();
    return;
  }
  // The request a press on the tile sends.
  tRVGame& game = screen.mGame();
  // The same press, time included, is first checked and then sent.
  const tClickCommand press{game.fLocalPlayer, click.fIndex, uint32_t(net.mGetNetTime() * 0.001)};
  if (!game.mCanRequestClick(press.fPlayer, press.fTile, press.fTime)) {
    fPlan.clear();
    return;
  }
  mWait(eWait::kTileAnswer, click.fIndex);
  gSendCommand(net, press);
}

}  // namespace

// A second call creates no second player but moves the running one to the current manager. The
// stage receives the new object as its child.
void gStartRVNetAutoPlay(tMyStage& stage) {
  const int32_t seconds = gAutoPlaySecondsFromEnvironment();
  if (seconds <= 0 || gRVManager == nullptr) return;
  if (gRVAutoPlayer == nullptr) stage.mAddChild(new tRVNetAutoPlayer(seconds));
  gRVAutoPlayer->mAttach(gRVManager);
}
