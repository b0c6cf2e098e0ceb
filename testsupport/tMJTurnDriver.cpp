/*
 * Plays hands of the engine without a user interface, by scripted random choices or by the
 * engine's own computer players, and checks the game's invariants after each step. The driver's
 * mFrame enters a requested state, lets the game think, puts the table's questions to the computer
 * players, and then applies the actions and moves waiting in the table's queues. The first fault
 * is kept in fFault and ends the run. gPlayComputerGames builds on this to play many hands and to
 * total their results by skill.
 */
#include "testsupport/tMJTurnDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tTurnHelpers.h"
#include "testsupport/tMJScoringTexts.h"

// The scripted computer players.

namespace {

tMJMove gMoveOf(int32_t kind, int32_t player) {
  tMJMove move;
  move.fKind = kind;
  move.fPlayer = player;
  return move;
}

}  // namespace

// Draws from fChoices, which the driver seeds apart from gRandomSeed.
int32_t tScriptedTable::mRandom(int32_t range) { return gRandomModulo(fChoices, range); }

void tScriptedTable::mSendNagareChoice(int32_t player, int32_t choice) {
  tMJMove move = gMoveOf(tMJMove::kNagareChoice, player);
  move.fCode = choice;
  mSend(move);
}

// Weighs each concealed tile by its neighbours in the hand and returns the lightest one outside
// except; the lower serial wins a tie, so the order of the tiles does not matter. Excepted tiles
// still count as neighbours. Null when the hand is empty or every tile is excepted.
tMJLogicTile* tScriptedTable::mLeastUseful(tPlayer* player, const std::vector<tMJLogicTile*>& except) const {
  const std::vector<tMJLogicTile*>& tiles = player->fHand->fConcealed;
  const auto worth = [&](const tMJLogicTile* t) {
    // Thirteen neighbours add at most 6 each, 78 in all, so a joker is chosen only when nothing
    // else can be.
    if (t->fKind == kMJJoker) return 1000;
    int32_t w = 0;
    for (const tMJLogicTile* u : tiles) {
      if (u == t) continue;
      // In 3b 3b 4b 5b a 3b is worth 6 for its twin, 3 for the 4b and 1 for the 5b, 10 in all.
      // Suits are compared first because 9k and 1b have adjacent kind numbers.
      if (u->fKind == t->fKind) w += 6;
      if (gIsSuitKind(t->fKind) && gSuitOf(u->fKind) == gSuitOf(t->fKind)) {
        const int32_t d = std::abs(u->fKind - t->fKind);
        w += d == 1 ? 3 : d == 2 ? 1 : 0;
      }
    }
    return w;
  };
  tMJLogicTile* best = nullptr;
  int32_t bestWorth = 0;
  for (tMJLogicTile* t : tiles) {
    if (std::find(except.begin(), except.end(), t) != except.end()) continue;
    const int32_t w = worth(t);
    if (best == nullptr || w < bestWorth || (w == bestWorth && t->fSerial < best->fSerial)) {
      best = t;
      bestWorth = w;
    }
  }
  return best;
}

void tScriptedTable::mTakeTurn(tPlayer* player) {
  // A test's own handler may take the turn over; true means that nothing more is to be sent here.
  if (fOnTurn && fOnTurn(player)) return;
  tMJMove move;
  move.fPlayer = mNumber(player);
  if (player->fCanWin) {
    move.fKind = tMJMove::kWin;
    mSend(move);
    return;
  }
  if (fGame->mGetRuleSet() != kMJAmerican && mRandom(2) == 0) {
    for (const tMJLogicTile* tile : player->fHand->fConcealed) {
      int32_t count = 0;
      // The move names no tile: one kind counted four times is enough to ask for a kong.
      if (tile->fKind != kMJJoker && player->fHand->mHasTile(tile->fKind, count) && count == 4) {
        move.fKind = tMJMove::kKong;
        mSend(move);
        return;
      }
    }
  }
  // Right after a chow the swap-call kind stays in the hand (kuikae).
  std::vector<tMJLogicTile*> barred;
  if (fGame->mUsesKuikae())
    for (tMJLogicTile* tile : player->fHand->fConcealed)
      if (tile->fKind == player->fHand->fKuikaeKind) barred.push_back(tile);
  tMJLogicTile* discard = mLeastUseful(player, barred);
  // Nothing can be discarded, the hand being empty or every tile barred. No move is sent; each
  // seat is printed as concealed/pass list/sets.
  if (discard == nullptr) {
    std::fprintf(stderr, "EMPTY hand state %d seat sizes", fGame->fState);
    for (tPlayer* p : fGame->fPlayers)
      std::fprintf(stderr, " %zu/%zu/%zu", p->fHand->fConcealed.size(), p->fHand->fPassList.size(),
                   p->fHand->fSets.size());
    std::fprintf(stderr, "\n");
    return;
  }
  move.fKind = tMJMove::kDiscard;
  move.fTile = static_cast<int32_t>(discard->fSerial);
  // Code 1 declares riichi with this discard. It takes the fRiichi switch, the Japanese rules, a
  // score of at least 1000 and a discard the engine accepts for it.
  if (fRiichi && fGame->mGetRuleSet() == kMJJapanese && player->fScore >= 1000 &&
      fGame->mCanDeclareRiichi(*player, discard))
    move.fCode = 1;
  mSend(move);
}

void tScriptedTable::mConsiderClaim(tPlayer* player) {
  if (fOnClaim && fOnClaim(player)) return;
  tMJMove move = gMoveOf(tMJMove::kClaim, mNumber(player));
  // Starting from a pass means that an answer goes out whichever branch is taken. The branches
  // give the precedence: a possible win is always claimed, then kong, pung and chow are left to
  // chance. With all three allowed, the odds are about 1/2 kong, 1/4 pung, 1/12 chow and 1/6 pass.
  move.fCode = tGame::kPass;
  if (player->fCanWin && fGame->mCanClaim(player, tGame::kWinClaim)) {
    move.fCode = tGame::kWinClaim;
  } else if (player->fHand->mGetConcealedCount() < 5) {
    // Keeps tiles to discard (an American kong draws no replacement).
  } else if (fGame->mCanClaim(player, tGame::kKongClaim) && mRandom(2) == 0) {
    move.fCode = tGame::kKongClaim;
  } else if (fGame->mCanClaim(player, tGame::kPung) && mRandom(2) == 0) {
    move.fCode = tGame::kPung;
  } else if (fGame->mGetRuleSet() != kMJAmerican && fGame->mCanClaim(player, tGame::kChow) && mRandom(3) == 0) {
    move.fCode = tGame::kChow;
  }
  mSend(move);
}

// Does not look at fCanWin itself; mFrame does so before it asks.
void tScriptedTable::mClaimWin(tPlayer* player) {
  tMJMove move = gMoveOf(tMJMove::kClaim, mNumber(player));
  move.fCode = tGame::kWinClaim;
  mSend(move);
}

void tScriptedTable::mDecideSet(tPlayer* player) {
  tMJMove move = gMoveOf(tMJMove::kSetDecision, mNumber(player));
  // The choice is sent as the serials of the set's tiles. fSetList must not be empty, as an
  // element is taken from it unchecked.
  const tTileSet& chosen = fGame->fSetList[static_cast<size_t>(mRandom(static_cast<int32_t>(fGame->fSetList.size())))];
  for (const tMJLogicTile* tile : chosen.fTiles) move.fSerials.push_back(static_cast<int32_t>(tile->fSerial));
  mSend(move);
}

void tScriptedTable::mAssignJokerValues(tPlayer* player, tTileSet* set) {
  for (const tMJLogicTile* tile : set->fTiles) {
    // Settles one joker a call, the first without a kind, so a set with two such jokers needs a
    // second call. With no kind open the move carries kMJNoKind.
    if (tile->fKind != kMJJoker || tile->fJokerKind != kMJNoKind) continue;
    const std::vector<int32_t> kinds = gOpenJokerKinds(*set);
    tMJMove move = gMoveOf(tMJMove::kJokerResolve, mNumber(player));
    move.fTile = static_cast<int32_t>(tile->fSerial);
    move.fCode = kinds.empty() ? kMJNoKind : kinds[static_cast<size_t>(mRandom(static_cast<int32_t>(kinds.size())))];
    mSend(move);
    return;
  }
}

// Picks the least useful tile up to n times, excepting those already picked. Jokers are never
// passed: one comes up only when no other tile is left, and the move then carries fewer than n
// serials.
void tScriptedTable::mPassTiles(tPlayer* player, int32_t n) {
  tMJMove move = gMoveOf(tMJMove::kPass, mNumber(player));
  std::vector<tMJLogicTile*> chosen;
  for (int32_t i = 0; i < n; ++i) {
    tMJLogicTile* tile = mLeastUseful(player, chosen);
    if (tile == nullptr || tile->fKind == kMJJoker) break;
    chosen.push_back(tile);
    move.fSerials.push_back(static_cast<int32_t>(tile->fSerial));
  }
  mSend(move);
}

void tScriptedTable::mPassCharleston(tPlayer* player) {
  // In kCharleston3 each player passes as many tiles as their number, from none for player 0 to
  // three for player 3. The other passes are of three.
  mPassTiles(player, fGame->fState == tGame::kCharleston3 ? mNumber(player) % 4 : 3);
}

void tScriptedTable::mPassFrish(tPlayer* player) {
  tMJMove move = gMoveOf(tMJMove::kFrishVote, mNumber(player));
  // The chosen voter sends code 1 once. Clearing fFrishVoter makes the later votes, also this
  // player's, go out with the default code.
  if (move.fPlayer == fFrishVoter) {
    move.fCode = 1;
    fFrishVoter = -1;
  }
  mSend(move);
}

void tScriptedTable::mVoteSecondCharleston(tPlayer* player) {
  // Unlike the frish voter, the decliner stays set and declines each time. The others answer by
  // passing three tiles.
  if (mNumber(player) == fSecondCharlestonDecliner) {
    tMJMove move = gMoveOf(tMJMove::kDecline, mNumber(player));
    mSend(move);
    return;
  }
  mPassTiles(player, 3);
}

// The table.

tTurnDriver::tTurnDriver(int32_t ruleSet, uint32_t seed, const std::function<void(tGame&)>& options)
    : tTurnDriver(ruleSet, seed, options, {2, 2, 2, 2}) {}

// The order matters: the seeds are set before the game exists, the options change the game before
// its players and wall are made, and the fakes are installed before the game starts.
tTurnDriver::tTurnDriver(int32_t ruleSet, uint32_t seed, const std::function<void(tGame&)>& options,
                         const std::array<int32_t, 4>& kinds) {
  static const std::map<std::string, tString> kShipped = gLoadShippedTexts();
  fTable.fTexts = kShipped;
  gRandomSeed = seed;
  // Seed 3 gives 22; large seeds wrap, the arithmetic being unsigned.
  fTable.fChoices = seed * 7 + 1;
  fGame = gMJNewGame(ruleSet);
  if (options) options(*fGame);
  fGame->mCreatePlayersAndWall(kinds);
  gInstallFakes(*fGame, fTable, &fCards);
  fTable.fGame = fGame.get();
  // The American start wants the card and meld files; the base start is the game's own part.
  fGame->tGame::mStartGame();
  fGame->mResetForNewGame();
  fGame->mNewHand();
  fGame->mSetState(tGame::kStartHand, "test", 0);
}

// Deletes the game while the table and card fakes its hooks point to still exist, whatever the
// order of the members.
tTurnDriver::~tTurnDriver() { fGame.reset(); }

// Only the first fault is kept: once fFault is set, this returns false without checking again, so
// later symptoms cannot hide the cause.
bool tTurnDriver::mCheck(const char* after) {
  if (!fFault.empty()) return false;
  const std::string faults = gCheckInvariants(*fGame);
  if (faults.empty()) return true;
  fFault = std::string("after ") + after + " in state " + std::to_string(fGame->fState) + ": " + faults;
  return false;
}

// Holds only as a turn begins, which is where mFrame calls it: after the discard the current
// player is down to thirteen too.
bool tTurnDriver::mCheckHandSizes() {
  // The player to act holds fourteen tiles, counting a kong as three (four under the American
  // rules, which draw no replacement), every other player thirteen.
  const bool american = fGame->mGetRuleSet() == kMJAmerican;
  for (const tPlayer* player : fGame->fPlayers) {
    int32_t held = player->fHand->mGetConcealedCount();
    // With one kong, 11 concealed tiles make 11 + 3 = 14, while under the American rules 10 make
    // 10 + 4 = 14.
    for (const tTileSet& set : player->fHand->fSets) held += american ? set.mGetCount() : std::min(set.mGetCount(), 3);
    const int32_t expected = player == fGame->fCurrentPlayer ? 14 : 13;
    if (held != expected) {
      fFault = "player " + std::to_string(fGame->mGetPlayerNumber(player)) + " holds " + std::to_string(held) +
               " tiles at a turn, not " + std::to_string(expected);
      return false;
    }
  }
  return true;
}

// The result tells whether the invariants hold, not whether the engine took the move. A refused
// move is only logged as dropped, but it too must leave the game consistent.
bool tTurnDriver::mApply(const tMJMove& move) {
  const bool applied = fGame->mApplyMove(move);
  fLog.push_back("move " + std::to_string(move.fKind) + " p" + std::to_string(move.fPlayer) + " c" +
                 std::to_string(move.fCode) + " t" + std::to_string(move.fTile) + (applied ? "" : " dropped"));
  return mCheck("a move");
}

bool tTurnDriver::mFrame() {
  ++fFrames;
  // The clock is the fake's own, so a wait shorter than this step is over by the next frame.
  fTable.fFrameTime += 600000;
  tGame& game = *fGame;
  if (game.fRequestedState != game.fState) {
    ++fEntries;
    game.mEnterState(game.fRequestedState);
    fLog.push_back("state " + std::to_string(game.fState));
    if (!mCheck("an entry")) return false;
    if (game.fState == tGame::kPlayerTurn && !mCheckHandSizes()) return false;
  }
  game.mThink();
  if (!mCheck("a think")) return false;
  for (const std::vector<uint8_t>& order : fTable.fOrders) game.mApplyWallOrder(order);
  fTable.fOrders.clear();
  for (const auto& dice : fTable.fDiceSent) game.mApplyDice(dice[0], dice[1]);
  fTable.fDiceSent.clear();
  // The table's own questions, once per entry of their state.
  if (fAskedAt != fEntries && game.fRequestedState == game.fState) {
    tPlayer* current = game.fCurrentPlayer;
    if (game.fState == tGame::kPlayerTurn && current->fPendingAction == tPlayer::kNoAction) {
      fAskedAt = fEntries;
      game.fAI->mTakeTurn(current);
    } else if (game.fState == tGame::kClaimAll && game.fKongChecksDone) {
      fAskedAt = fEntries;
      for (tPlayer* player : game.fPlayers) {
        // Fills in only the seats that have not answered. The current player passes even with
        // fCanWin set.
        if (game.fClaims[static_cast<size_t>(game.mSeatOf(player))] != tGame::kNoAnswer) continue;
        if (player != current && player->fCanWin) {
          game.fAI->mClaimWin(player);
        } else {
          tMJMove pass;
          pass.fPlayer = game.mGetPlayerNumber(player);
          pass.fCode = tGame::kPass;
          fTable.mSend(pass);
        }
      }
    } else if (game.fState == tGame::kSetDecision && current->fChosenSet < 0) {
      fAskedAt = fEntries;
      game.fAI->mDecideSet(current);
    }
  }
  // Each action is copied and popped before it is applied, so one that queues another is followed
  // by it in the same frame. The moves below work the same way.
  while (!fTable.fActions.empty()) {
    const tMJAction action = fTable.fActions.front();
    fTable.fActions.pop_front();
    const bool applied = game.mApplyAction(action);
    fLog.push_back("action " + std::to_string(action.fType) + " p" + std::to_string(action.fSeat) +
                   (applied ? "" : " dropped"));
    // A redeemed joker leaves the turn to be played on: the table asks again.
    if (applied && action.fType == tMJAction::kJokerRedeem) fAskedAt = -1;
    if (!mCheck("an action")) return false;
  }
  while (!fTable.fMoves.empty()) {
    const tMJMove move = fTable.fMoves.front();
    fTable.fMoves.pop_front();
    if (!mApply(move)) return false;
  }
  return true;
}

// Tests done before each frame and once after the last. False means either a fault, with fFault
// set, or that the frames ran out, with fFault empty; gPlayComputerGames reports the second as a
// stall.
bool tTurnDriver::mRunUntil(const std::function<bool()>& done, int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) {
    if (done()) return true;
    if (!mFrame()) return false;
  }
  return done();
}

bool tTurnDriver::mPlayHand() {
  return mRunUntil([&] {
    // Reaching kScoring is not enough: the settlement must be done as well.
    return (fGame->fState == tGame::kScoring && fGame->fSettlementDone) || fGame->fState == tGame::kGameOver;
  });
}

void tTurnDriver::mNextHand() {
  fGame->mResetForNewGame();
  fGame->mNewHand();
  fGame->mSetState(tGame::kStartHand, "test", 0);
}

// Plays game after game until enough hands are scored or a fault occurs. One tAI serves all the
// games, but its planners are made and deleted with each.
tComputerGames gPlayComputerGames(int32_t ruleSet, uint32_t seed, int32_t hands, const std::array<int32_t, 4>& skills,
                                  const std::function<void(tTurnDriver&)>& setup) {
  tComputerGames result;
  std::ostringstream out;
  tAI ai;
  const auto start = std::chrono::steady_clock::now();
  for (uint32_t game = 0; result.fHands < hands; ++game) {
    std::array<int32_t, 4> kinds{};
    // Moves the skills on by one seat a game: {1, 2, 3, 2} becomes {2, 3, 2, 1} in game 1, so four
    // games put each entry in each seat.
    for (size_t i = 0; i < 4; ++i) kinds[i] = skills[(i + game) % 4];
    tTurnDriver driver(ruleSet, seed + game * 7919, {}, kinds);
    tGame& g = *driver.fGame;
    // The shared computer players plan for this game's seats: planners left from the last game
    // would be bound to its freed players, and a reused address would bring them back.
    g.fAI = &ai;
    ai.mCreatePlanners(g);
    if (setup) setup(driver);
    while (result.fHands < hands) {
      std::array<int32_t, 4> before{};
      for (size_t i = 0; i < 4; ++i) before[i] = g.fPlayers[i]->fScore;
      driver.fLog.clear();
      if (!driver.mPlayHand()) {
        result.fFault = "game " + std::to_string(game) + " hand " + std::to_string(result.fHands) + ": " +
                        (driver.fFault.empty() ? "a stall in state " + std::to_string(g.fState) : driver.fFault);
        if (g.fCurrentPlayer != nullptr)
          result.fFault += " (player " + std::to_string(g.mGetPlayerNumber(g.fCurrentPlayer)) + " holds " +
                           std::to_string(g.fCurrentPlayer->fHand->mGetConcealedCount()) + " concealed, " +
                           std::to_string(g.fCurrentPlayer->fHand->mGetSetCount()) + " sets)";
        // The log was cleared before the hand, so these are its last twenty steps at most: 35
        // entries start at 15.
        for (size_t i = driver.fLog.size() > 20 ? driver.fLog.size() - 20 : 0; i < driver.fLog.size(); ++i)
          result.fFault += "\n  " + driver.fLog[i];
        break;
      }
      // A game that ends here adds no hand; the outer loop starts the next one.
      if (g.fState == tGame::kGameOver) break;
      // The table's score page: the hand's score record, settled into the players' scores.
      auto* score = new tScore(g);
      g.mLinkScore(score);
      score->mSettle();
      ++result.fHands;
      if (g.fHandResult >= 0 && g.fHandResult <= 3) ++result.fWins;
      if (g.fHandResult == tGame::kWallExhausted) ++result.fWallGames;
      out << "hand " << result.fHands << " result " << g.fHandResult << " moves " << g.fMoveNumber;
      for (size_t i = 0; i < 4; ++i) {
        const int32_t skill = kinds[i];
        // Measured from before the hand was played, so points moved during play count along with
        // the settlement.
        const int32_t change = g.fPlayers[i]->fScore - before[i];
        out << ' ' << change;
        // Other skills appear in the transcript but not in these totals. Two seats of one skill
        // add twice a hand, so fHandsBySkill counts seats played, not hands.
        if (skill >= 1 && skill <= 3) {
          const auto k = static_cast<size_t>(skill);
          result.fValueBySkill[k] += change;
          ++result.fHandsBySkill[k];
          result.fHandValueBySkill[k] += score->fHandValues[i];
          const uint32_t w = score->fWinnersIndex;
          if (w == i) {
            ++result.fWinsBySkill[k];
            result.fWinValueBySkill[k] += score->fHandValues[i];
            for (size_t j = 0; j < 4; ++j) result.fWinIncomeBySkill[k] += score->fPayMatrix[j][i];
          } else {
            // Seat i reads its own column, split by row. With winner 2 and seat 0, row 2 goes to
            // the winner's total and rows 0, 1 and 3 to the losers'. If fWinnersIndex is no seat,
            // all four rows go to the losers'.
            for (size_t j = 0; j < 4; ++j) {
              if (j == w)
                result.fPaidToWinnerBySkill[k] += score->fPayMatrix[j][i];
              else
                result.fLosersSettledBySkill[k] += score->fPayMatrix[j][i];
            }
          }
        }
      }
      out << '\n';
      // Comes last, as the lines above still read this hand's result, move number and score
      // record.
      driver.mNextHand();
    }
    ai.mDeletePlanners();
    // The planners are gone, so the game gets its scripted players back before the driver is
    // destroyed.
    driver.fGame->fAI = &driver.fTable;
    if (!result.fFault.empty()) break;
  }
  result.fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.fTranscript = out.str();
  return result;
}
