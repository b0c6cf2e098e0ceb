/*
 * Runs a tile race over the network: it gives each player's seat a board, watches for a winner or
 * a deadlock, applies power tiles and opens the round's results. Starting a game builds the boards
 * and sends the first deal; the two think functions then examine the boards in gSeatPlayManagers
 * on each call. The local board's flags carry the state of the round: B goes up once a board has
 * tiles, A once the round has ended, which keeps a round from ending twice. Scores and changed
 * boards leave as packets.
 */
#include "game/app/tCorvaneRace.h"

#include <memory>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tRaceDialogs.h"
#include "game/app/tStageGameEvents.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageRaces.h"
#include "game/app/tStageTeardown.h"
#include "game/app/tTilePlayMode.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileGameTypes.h"
#include "game/modes/tDuvizevozirAI.h"
#include "game/modes/tRoundWinnerScore.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "game/play/tPowerTiles.h"
#include "game/play/tSceneState.h"

namespace {

constexpr uint8_t kScoresCorvane = 0;
constexpr uint8_t kNoWinner = 0xFF;

// Visits the seats in rising order and skips those without a board. The winner check below depends
// on that order.
template <typename tWork>
void gForEachBoard(tWork&& work) {
  for (int32_t seat = 0; seat < kStageSeats; ++seat)
    if (tPlayManager* board = gSeatPlayManagers[seat]) work(seat, *board);
}

// The series' rounds so far and the one just ended, to every machine.
void gSendRoundScores(int32_t player, int32_t score) {
  uint8_t players[tPairlockScoresPacket::kMaxEntries] = {};
  uint16_t scores[tPairlockScoresPacket::kMaxEntries] = {};
  int32_t count = 0;
  // The packet holds the last rounds when a series outgrows it.
  if (const tRoundWinnerScore* record = gRoundWinnerScore) {
    // One place is kept free for the round just ended. If kMaxEntries were 8 and 10 rounds were on
    // record, first would be 10 - 7 = 3: rounds 3 to 9 are copied and the new one takes the eighth
    // place.
    const int32_t first = std::max(0, record->mRounds() - (tPairlockScoresPacket::kMaxEntries - 1));
    for (int32_t i = first; i < record->mRounds(); ++i, ++count) {
      const tRoundWinnerScore::tRound& round = record->mRound(i);
      // A recorded round without a winner has a negative seat and travels as 0xFF.
      players[count] = round.fSeat < 0 ? kNoWinner : uint8_t(round.fSeat);
      scores[count] = uint16_t(round.fScore);
    }
  }
  players[count] = uint8_t(player);
  scores[count] = uint16_t(score);
  ++count;
  tPairlockScoresPacket packet(kScoresCorvane, uint8_t(count), players, scores);
  gSendPacket(*gPairlockNet, packet);
}

// The opponent of a seat drops its pair so that it chooses again on the changed board; the pair
// it had begun goes back to the board's build list.
enum class eAIReset : int32_t { kNone, kSimple, kIfFree, kHelp };

// Does nothing for a seat without a computer player. kSimple gives the pair back if its first
// position is not yet removed, kIfFree does so only while the pair is free, and kHelp also
// completes a removal that has already begun.
void gResetOpponent(int32_t seat, tPlayManager& board, eAIReset reset) {
  tDuvizevozirAI* ai = gSeatAIs[seat];
  if (ai == nullptr || reset == eAIReset::kNone) return;
  tPairlockBase& tiles = board.mGetBoard2();
  const tPositionPair target = ai->mTargetPair();
  // A pair that is no longer free stays the target, and the pending click is kept too.
  if (reset == eAIReset::kIfFree && !ai->mIsPairFree(target)) return;
  if (reset == eAIReset::kHelp && target.fFirst != nullptr) {
    const tTileObj* tile = target.fFirst->mGetTileObj();
    const bool removing = tile != nullptr && (tile->fState == tTileObj::kStateRemovingFirst ||
                                              tile->fState == tTileObj::kStateRemovingSecond);
    // The removal is under way, so the pair does not return to the build list; its tiles are reset
    // and both positions count as removed at once.
    if (removing) {
      for (tTilePos* position : {target.fFirst, target.fSecond}) {
        if (position == nullptr) continue;
        if (const tTileObj* t = position->mGetTileObj()) tiles.mResetTile(t->fTileIndex);
        position->fRemoved = 1;
      }
    } else if (target.fFirst->fRemoved == 0) {
      tiles.mPushBuildPair(target);
    }
  } else if (reset != eAIReset::kHelp && target.fFirst != nullptr && target.fFirst->fRemoved == 0) {
    tiles.mPushBuildPair(target);
  }
  tiles.mClearPendingClick(seat);
  ai->mClearTarget(true);
  // The help rule has fFinish off, so a computer's board settles its removals here.
  if (reset == eAIReset::kHelp) tiles.mFinishRemovals();
}

// Who a power tile acts on, and how.
enum class eTakers : int32_t { kOthers, kOthersNotAI, kOwnNotAI, kRemove };
// kFull sends the board with its undo pairs, kBoardOnly sends it with an empty undo block, and
// kNone sends nothing.
enum class eSend : int32_t { kNone, kFull, kBoardOnly };

// How gApplyCorvanePower treats one power tile. fReset reaches the computer player of each local
// board, even one that does not take the effect. fTakers then picks the boards, fFinish settles
// running removals before fEffect, and fSend tells how much of the result goes out.
struct tPowerRule {
  int32_t fSound;
  eAIReset fReset;
  eTakers fTakers;
  bool fFinish;
  void (tPlayManager::*fEffect)();
  eSend fSend;
};

// One row per power tile, in the order of their ids.
const tPowerRule kPowerRules[] = {
    {0x143, eAIReset::kSimple, eTakers::kOthers, true, &tPlayManager::mPowerShuffle, eSend::kFull},
    {0x144, eAIReset::kIfFree, eTakers::kOthers, true, &tPlayManager::mPowerBackup, eSend::kFull},
    {0x145, eAIReset::kSimple, eTakers::kRemove, true, &tPlayManager::mPowerRemove, eSend::kFull},
    {0x146, eAIReset::kNone, eTakers::kOthers, false, &tPlayManager::mPowerRestore, eSend::kFull},
    {0x147, eAIReset::kSimple, eTakers::kOthers, true, &tPlayManager::mPowerScramble, eSend::kBoardOnly},
    {0x148, eAIReset::kHelp, eTakers::kOwnNotAI, false, &tPlayManager::mPowerHelp, eSend::kNone},
    {0x149, eAIReset::kSimple, eTakers::kOthersNotAI, false, &tPlayManager::mPowerFacedown, eSend::kNone},
    {0x14a, eAIReset::kSimple, eTakers::kOthers, false, &tPlayManager::mPowerReverse, eSend::kNone},
};

// Each slot is written, with null for a seat of kind 0, so the pointer alone tells whether a seat
// has a board.
void gMakeBoards(const int32_t (&kinds)[kStageSeats], tPlayManager* (&boards)[kStageSeats]) {
  for (int32_t seat = 0; seat < kStageSeats; ++seat)
    boards[seat] = kinds[seat] != 0 ? new tPlayManager(kinds[seat], seat) : nullptr;
}

}  // namespace

// The local seat gets the left half. With two players the other gets the right half; with more,
// the others get kRightHalf + 1 and up in seat order. For four players and local seat 1, seats 0,
// 2 and 3 get kRightHalf + 1, + 2 and + 3, and any later seat gets 0.
void gCorvaneBoardKinds(int32_t players, int32_t localSeat, int32_t (&kinds)[kStageSeats]) {
  int32_t k = 1;
  for (int32_t seat = 0; seat < kStageSeats; ++seat) {
    kinds[seat] = 0;
    if (seat >= players) continue;
    if (seat == localSeat) {
      kinds[seat] = tTileGameUIManager::kLeftHalf;
    } else if (players == 2) {
      // Four such kinds exist at most; an opponent beyond them keeps kind 0 and has no board.
      kinds[seat] = tTileGameUIManager::kRightHalf;
    } else if (k <= 4) {
      kinds[seat] = tTileGameUIManager::kRightHalf + k;
      ++k;
    }
  }
}

// Answers -1 without a network object and 1 otherwise, even when the local seat has no board; in
// that case a leave-game event is queued.
int32_t gStartCorvaneNetGame(tMyStage& stage) {
  tPairlockNetworkObj* net = gPairlockNet;
  if (net == nullptr) return -1;
  tStageLinks& links = gStageLinks();
  gTournamentRunning = 0;
  links.mShowBusyCursor();
  gTearDownGame(stage);
  const int32_t tileSet = gValidSceneId(gGetPref(kPrefLastTileset));
  // Ids below 8 are replaced by 9: a valid id of 5 loads scene 9, while 10 is loaded as it is.
  if (links.mSceneId() != tileSet) links.mSetScene(tileSet < 8 ? 9 : tileSet);

  const int32_t local = int32_t(net->mGetLocalPlayer());
  int32_t kinds[kStageSeats] = {};
  gCorvaneBoardKinds(net->mGetStartupInfo().mCountPlayers(), local, kinds);
  // Has to come before boards[local] is dereferenced below, which needs a seat in range with a
  // board.
  if (local < 0 || local >= kStageSeats || kinds[local] == 0) {
    gDebugReport("A Corvane race without a board for the local seat %d, left\n", local);
    gQueueGameEvent(kGameEventLeaveGame);
    return 1;
  }
  tPlayManager* boards[kStageSeats] = {};
  gMakeBoards(kinds, boards);
  tPlayManager& manager = *boards[local];
  auto mode = std::make_unique<tTilePlayMode>(manager);
  // The mode receives the boards before it moves into the stage, since the local pointer is empty
  // afterwards.
  mode->mAdoptSeatBoards(boards, local);
  stage.mEnterMode(std::move(mode));
  // The local board first: its pictures set the scene's palette.
  stage.mAddChild(&manager);
  manager.mAttachScreenToBoard();
  gLoadTileBackground(manager, 0, 0);
  links.mRestorePalette();
  links.mNextBackgroundVariant();
  links.mPlayMusic(-1);
  gForEachBoard([&](int32_t seat, tPlayManager& board) {
    if (seat == local) return;
    stage.mAddChild(&board);
    board.mAttachScreenToBoard();
    board.mLoadBackgroundPictures(0, 0);
  });
  gSetTilePaused(manager, false);
  // With both flags down, a board that is still empty cannot be taken for a cleared one.
  manager.mSetFlagA(0);
  manager.mSetFlagB(0);
  // Every board deals to have tiles to show; the host's arrangement replaces them all.
  gForEachBoard([](int32_t, tPlayManager& board) {
    board.mInitFromPattern();
    tPairlockBase& tiles = board.mGetBoard2();
    tiles.mSetGameType(kGameCorvane);
    tiles.mNewGame();
    tiles.mSetFlag(1);
    gBuildTilePlayScreen(board);
    board.mRefreshPlayScreen();
    tiles.mSetFlag(0);
  });
  stage.mAddPlayFurniture();
  gStartRaceOpponents(manager);
  gSendFirstDeal(manager);
  net->mNextFrame();
  links.mSetStateBytes(manager, 0, 1);
  manager.mBuildMenuBar();
  manager.mUpdateMenus(0);
  manager.mGetBoard2().mSetGameType(kGameCorvane);
  manager.mGetBoard2().mClearPlayerValues();
  return 1;
}

// Counts the tiles on each board first, because a seat's value depends on all the others, then
// looks for a winner and last for a deadlock.
void gThinkCorvaneRace() {
  tPlayManager* manager = gPlayManager;
  tPairlockNetworkObj* net = gPairlockNet;
  if (manager == nullptr || net == nullptr || gLocalBoardSeat < 0) return;
  int32_t left[kStageSeats] = {};
  int32_t total = 0;
  gForEachBoard([&](int32_t seat, tPlayManager& board) {
    left[seat] = uint16_t(board.mGetBoard2().mNumTiles());
    total += left[seat];
  });
  tPairlockBase& values = manager->mGetBoard2();
  gForEachBoard([&](int32_t seat, tPlayManager&) {
    // The tiles left on all other boards, which is also the winner's score. With 20, 0 and 15
    // tiles left the total is 35: seat 0 shows 15, seat 2 shows 20, and seat 1 has won with 35.
    const int32_t others = total - left[seat];
    if (left[seat] != 0) {
      values.mGetPlayerValue(seat) = int32_t(uint16_t(others));
      manager->mSetFlagB(1);
      return;
    }
    // The first seat to clear its board wins the round, once.
    if (manager->mGetFlagB() == 0 || manager->mGetFlagA() != 0) return;
    manager->mSetFlagA(1);
    // Flag A goes up on each machine that sees the win, but only one whose network object is idle
    // sends the scores.
    if (!net->mIsIdle()) return;
    gSendRoundScores(seat, others);
    // The record is deleted after sending, because gSendRoundScores reads the earlier rounds from
    // it.
    delete gRoundWinnerScore;
    gRoundWinnerScore = nullptr;
    gRoundScoreShown = 0;
  });
  // Every board out of moves: the dealing machine reshuffles each for its seat.
  bool any = false, stuck = true;
  gForEachBoard([&](int32_t, tPlayManager& board) {
    // stuck starts out true and would stay so with no boards at all; any rules that case out.
    any = true;
    stuck = stuck && board.fNoMoreMoves != 0;
  });
  if (any && stuck && manager->mGetFlagA() == 0 && net->mIsIdle()) {
    gForEachBoard([](int32_t, tPlayManager& board) {
      // Running removals are settled first, so the shuffle and the arrangement sent after it hold
      // no half-removed tiles.
      board.mGetBoard2().mFinishRemovals();
      board.mGetBoard2().mShuffle();
      gSendSeatArrangement(board, true);
    });
  }
  manager->mRefreshPlayScreen();
}

// Asks the boards directly for moves instead of reading fNoMoreMoves, and can also end the round
// without a winner. It does nothing once flag A is up.
void gThinkCorvaneBoards() {
  tPlayManager* manager = gPlayManager;
  tPairlockNetworkObj* net = gPairlockNet;
  if (manager == nullptr || net == nullptr || gLocalBoardSeat < 0 || manager->mGetFlagA() != 0) return;
  bool stuck = !manager->mGetBoard2().mIsWon();
  gForEachBoard([&](int32_t, tPlayManager& board) {
    tPairlockBase& tiles = board.mGetBoard2();
    // One empty board, or one with a move left, is enough to let the round go on.
    if (tiles.mNumTiles() == 0 || tiles.mHasMoves()) stuck = false;
  });
  if (!stuck || !net->mIsIdle()) return;
  // The local board alone decides here between a reshuffle of all boards and the end of the round.
  if (!manager->mGetBoard2().mIsStuck()) {
    gForEachBoard([](int32_t, tPlayManager& board) {
      board.mGetBoard2().mFinishRemovals();
      board.mGetBoard2().mShuffle();
      gSendSeatArrangement(board, true);
    });
    return;
  }
  // The local board is down to one stack: the round ends without a winner, once.
  manager->mSetFlagA(1);
  gSendRoundScores(kNoWinner, 0);
}

// Sends one seat's board as a block: the encoded board, then a tag byte, a count and the undo
// pairs.
void gSendSeatArrangement(tPlayManager& board, bool withUndoPairs) {
  if (gPairlockNet == nullptr) return;
  tPairlockBase& tiles = board.mGetBoard2();
  const size_t boardPart = tiles.mEncodedSize();
  std::vector<uint8_t> block(boardPart + 1 + tiles.mUndoPairsSize() + 1, 0);
  tiles.mEncodeBoard(block.data(), block.size());
  // The board only: its undo-pairs block goes as an empty one (its tag and a count of 0), which
  // the reader needs whole.
  if (!withUndoPairs) {
    // With a board part of 300 bytes the tag is at 300 and the count at 301, so the block is cut
    // to 302 bytes.
    block[boardPart + 1] = 0;
    block.resize(boardPart + 2);
  }
  // The size is passed in 16 bits, so a block has to stay below 65536 bytes.
  tPairlockArrangementPacket packet(uint8_t(board.mGetPlayerIndex()), block.data(), uint16_t(block.size()));
  gSendPacket(*gPairlockNet, packet);
}

void gApplyCorvanePower(int32_t player, int32_t power) {
  tPlayStage& stage = gPlayStage();
  stage.mQueueSound(0x13e + player);
  // The player's own sound is already queued by now; a power outside the table stops here, as it
  // is the index into kPowerRules.
  if (power < 0 || power > tPowerTiles::kReverse) return;
  const tPowerRule& rule = kPowerRules[power];
  stage.mQueueSound(rule.fSound);
  tPairlockNetworkObj* net = gPairlockNet;
  for (int32_t seat = 0; seat < kStageSeats; ++seat) {
    const bool local = net != nullptr && net->mIsLocalPlayer(seat);
    tPlayManager* board = gSeatPlayManagers[seat];
    // Only boards that this machine plays are changed here; where the rule says so, the result is
    // sent on as an arrangement.
    if (!local || board == nullptr) continue;
    gResetOpponent(seat, *board, rule.fReset);
    const bool computer = gSeatAIs[seat] != nullptr;
    bool takes = false;
    // If player 1 uses a kOthersNotAI power, a person on seat 0 takes it, while seat 1 and a
    // computer on seat 2 do not.
    switch (rule.fTakers) {
      case eTakers::kOthers: takes = seat != player; break;
      case eTakers::kOthersNotAI: takes = seat != player && !computer; break;
      case eTakers::kOwnNotAI: takes = seat == player && !computer; break;
      case eTakers::kRemove:
        // Only the taker's own board loses pairs; the others' removals are settled.
        if (computer) break;
        if (seat != player) {
          board->mGetBoard2().mFinishRemovals();
          break;
        }
        takes = true;
        break;
    }
    if (!takes) continue;
    // The effect then starts from a board without removals in progress.
    if (rule.fFinish) board->mGetBoard2().mFinishRemovals();
    (board->*rule.fEffect)();
    if (rule.fSend != eSend::kNone) gSendSeatArrangement(*board, rule.fSend == eSend::kFull);
  }
}

void gShowCorvaneRoundWinner(tPlayManager& manager, int32_t player) {
  tWinnerGraphics& graphics = manager.mWinnerGraphics();
  graphics.mShow(tWinnerGraphics::kRound, player);
  if (!graphics.mIsShown(tWinnerGraphics::kRound)) {
    // No picture for the winner (or no winner): the round's scores at once.
    gOpenCorvaneRoundScores(manager);
    return;
  }
  // The timer is created before it is started; in this case the scores are not opened here.
  graphics.mCreateTimer(tWinnerGraphics::kRound);
  graphics.mStartTimer(tWinnerGraphics::kRound);
}

void gOpenCorvaneRoundScores(tPlayManager& manager) {
  // Without a record there is nothing to show, and no result is marked as pending.
  if (gRoundWinnerScore == nullptr) return;
  gCorvaneResultPending = 1;
  gOpenRaceDialog(new tRoundWinnerScoreDialog(&manager));
}
