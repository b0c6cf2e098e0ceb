// Game-event processing: one checked packet copy turned into the rules engine's move and the
// table's updates. Every player, tile, die and count a packet names is checked before anything
// changes; the engine's own checks of the move follow (tGame::mApplyMove), so a packet that fails
// either changes nothing on any machine.
#include "engine/foundation/tDebug.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJRuleBits.h"

namespace {

constexpr const char* kSource = "mj_ui3";
constexpr int32_t kSoundJokerRedeem = 8, kSoundSetChosen = 38, kSoundDice = 39;
int32_t gVoice(eMJCallout callout, const tGame& game, const tPlayer& player) {
  return gMJCalloutSound(callout, game.mGetVoiceStyle(), player.mGetTurnIndex());
}

// Any tile left in any player's lists, discards included, counts as in play; mCheckPacket then
// refuses new options or a new wall order.
bool gTilesInPlay(const tGame& game) {
  for (const tPlayer* player : game.fPlayers) {
    const tHand& hand = *player->fHand;
    if (!hand.fConcealed.empty() || !hand.fSets.empty() || !hand.fFlowers.empty() || !hand.fSeasons.empty() ||
        !hand.fDiscards.empty())
      return true;
  }
  return false;
}

}  // namespace

// Returns null when the packet may go on, else the reason for the debug log. It changes nothing
// and reads fGame unchecked, so the caller tests that first.
const char* tMJManager::mCheckPacket(const tMJPacketCopy& packet) const {
  const tGame& game = *fGame;
  // Without a wall the count is 0, so every serial tested below is refused.
  const int32_t tiles = game.fWall != nullptr ? game.fWall->mGetTileCount() : 0;
  const auto serialOk = [tiles](int32_t serial) { return serial >= 0 && serial < tiles; };
  // For the other types mPlayer need not name a seat, so it is tested only where the packet acts
  // for a player.
  if (tMJPacketCopy::mActsForPlayer(packet.fType) && (packet.mPlayer() < 0 || packet.mPlayer() > 3))
    return "a player outside 0-3";
  switch (packet.fType) {
    case 20:
      if (!serialOk(packet.fArgs[1])) return "a tile serial outside the wall";
      return nullptr;
    case 22:
      if (packet.fArgs[1] < 0 || packet.fArgs[1] > 3) return "a holder outside 0-3";
      if (!serialOk(packet.fArgs[2]) || !serialOk(packet.fArgs[3])) return "a tile serial outside the wall";
      return nullptr;
    case 23:
      if (!serialOk(packet.fArgs[0])) return "a tile serial outside the wall";
      // This packet's move is made for the current player, so there has to be one.
      if (game.fCurrentPlayer == nullptr) return "no player to resolve a joker";
      return nullptr;
    case 24:
    case 27: {
      // Serials below the tile count, none named twice; a set's list ends at its first -1.
      for (size_t i = 0; i < packet.fTiles.size(); ++i) {
        const int32_t serial = packet.fTiles[i];
        if (serial == -1) {
          // The two types read -1 differently: in type 24 it ends the list, in type 27 it is an
          // empty place to skip. The tiles 5, -1, 5 thus pass as type 24, where the second 5 is
          // never read, and are refused as type 27.
          if (packet.fType == 24) break;
          continue;
        }
        if (!serialOk(serial)) return "a tile serial outside the wall";
        for (size_t j = 0; j < i; ++j)
          if (packet.fTiles[j] == serial) return "a tile named twice";
      }
      return nullptr;
    }
    case 30:
      if (packet.fBytes.size() > tGame::kMaxCardTextBytes) return "a card text beyond its size";
      if (gTilesInPlay(game)) return "options while tiles are in play";
      return nullptr;
    case 31:
      // The wall order's own reader checks the counts, the serials and the dead wall.
      if (gTilesInPlay(game)) return "a wall order while tiles are in play";
      return nullptr;
    case 33:
      if (packet.fArgs[0] < 1 || packet.fArgs[0] > 6 || packet.fArgs[1] < 1 || packet.fArgs[1] > 6)
        return "dice outside 1-6";
      return nullptr;
    case 36:
      if (packet.fArgs[1] != 2 && packet.fArgs[1] != 3) return "a redeal choice other than 2 or 3";
      return nullptr;
    default: return nullptr;
  }
}

// A move the engine refuses counts as a peer fault in a network game only. Callers use the result
// to skip the sounds and redraws of a move that did not happen.
bool tMJManager::mApply(const tMJMove& move) {
  if (fGame->mApplyMove(move)) return true;
  if (mIsNetworkGame()) ++fPeerFaults;
  return false;
}

// Parks the game in kLimbo after the move of a player who is not local. The present state has to
// be saved first, because mSetState replaces it; a call made before the move would save the wrong
// one.
void tMJManager::mCommonTail(int32_t player) {
  if (fNetwork.mIsLocalPlayer(player)) return;
  fGame->mSetLimboState(fGame->mGetState());
  fGame->mSetState(tGame::kLimbo, kSource, __LINE__);
}

void tMJManager::mProcessGameEvent(const tMJPacketCopy& packet) {
  if (fGame == nullptr || packet.fType < tMJPacketCopy::kFirstType || packet.fType > tMJPacketCopy::kLastType) return;
  // A dropped packet leaves fAwaitingPacket as it was.
  if (const char* why = mCheckPacket(packet)) {
    gDebugPrintf("mah-jongg table: packet %d dropped: %s\n", packet.fType, why);
    if (mIsNetworkGame()) ++fPeerFaults;
    return;
  }
  tGame& game = *fGame;
  const int32_t number = packet.mPlayer();
  // Null for a type that acts for no player, so a case may use it only if its type does.
  tPlayer* player = tMJPacketCopy::mActsForPlayer(packet.fType) ? game.mGetPlayer(number) : nullptr;
  tMJMove move;
  move.fPlayer = number;
  switch (packet.fType) {
    case 20: mProcessDiscard(packet); return;
    case 21:
      // The local person's claim is noted and the bar updated before the move is tried, so both
      // happen even if the engine refuses it.
      if (number == static_cast<int32_t>(fLocalSeat)) {
        fUserActed = 1;
        fView.mUpdateActionsBar(0);
      }
      move.fKind = tMJMove::kClaim;
      move.fCode = packet.fArgs[1];
      mApply(move);
      break;
    case 22: mProcessJokerRedeem(packet); return;
    case 23:
      move.fKind = tMJMove::kJokerResolve;
      // Replaces the number taken from the packet: the joker is resolved for whoever holds the
      // turn.
      move.fPlayer = game.mGetPlayerNumber(game.fCurrentPlayer);
      move.fTile = packet.fArgs[0];
      move.fCode = packet.fArgs[1];
      if (mApply(move)) mRedraw();
      break;
    case 24:
      move.fKind = tMJMove::kSetDecision;
      for (const int32_t serial : packet.fTiles) {
        // mCheckPacket stopped at the same -1, so the entries after it are unchecked and must not
        // reach the engine.
        if (serial == -1) break;
        move.fSerials.push_back(serial);
      }
      if (mApply(move)) fStage.mPlaySound(kSoundSetChosen);
      break;
    case 25:
      move.fKind = tMJMove::kKong;
      // In a network game a kong can arrive before this machine has reached the player's turn. It
      // is queued for later, as mProcessDiscard does, instead of being refused and counted as a
      // fault.
      if (game.mGetState() != tGame::kPlayerTurn && mIsNetworkGame()) {
        mQueuePacket(packet);
        return;
      }
      if (mApply(move)) {
        mPlayCallout(4, player->mGetSeatIndex());
        fAwaitingPacket = 0;
        mCommonTail(number);
      }
      return;
    case 26:
      move.fKind = tMJMove::kWin;
      mApply(move);
      break;
    case 27: mProcessCharleston(packet); break;
    case 28:
      move.fKind = tMJMove::kFrishVote;
      move.fCode = packet.fFlag;
      mApply(move);
      break;
    case 29:
      fAwaitingPacket = 0;
      move.fKind = tMJMove::kDecline;
      if (mApply(move)) {
        mRedraw();
        mDisplayHand(player);
      }
      return;
    case 30: mProcessOptions(packet); break;
    case 31: mProcessArrangement(packet); break;
    case 32:
      if (fStage.mGetPref("Voices", 1) != 0) fStage.mPlaySound(gVoice(kCalloutUrge, game, *player));
      return;
    case 33: mProcessDice(packet); break;
    case 34: mProcessFalseDeclaration(number); break;
    case 35: {
      const bool user = number == static_cast<int32_t>(fLocalSeat);
      mShowHint(packet.fFlag != 0 ? (user ? "tMJHelpAITakeOver" : "tMJHelpAIControlling") : "tMJHelpAIResume", player);
      return;
    }
    case 36:
      // Under any other rule set the packet is ignored without a fault.
      if (game.mGetRuleSet() == kMJJapanese) {
        move.fKind = tMJMove::kNagareChoice;
        move.fCode = packet.fArgs[1];
        mApply(move);
      }
      return;
    case 37: mProcessDeadHand(number); break;
    default: return;
  }
  // Reached by each case that breaks, even if its move was refused. The cases that return clear
  // the flag themselves or leave it set.
  fAwaitingPacket = 0;
}

void tMJManager::mProcessDiscard(const tMJPacketCopy& packet) {
  tGame& game = *fGame;
  if (game.mGetState() != tGame::kPlayerTurn && mIsNetworkGame()) {
    mQueuePacket(packet);
    return;
  }
  tMJMove move;
  move.fKind = tMJMove::kDiscard;
  move.fPlayer = packet.mPlayer();
  move.fTile = packet.fArgs[1];
  move.fCode = packet.fFlag != 0 ? 1 : 0;
  // A refused discard leaves fAwaitingPacket set and does not enter limbo.
  if (!mApply(move)) return;
  tPlayer* player = game.mGetPlayer(move.fPlayer);
  // The flag marks a riichi discard. The markers change in any case; the voice, with its busy flag
  // and wait start, depends on the preference.
  if (packet.fFlag != 0) {
    fView.mUpdateMarkers();
    if (fStage.mGetPref("Voices", 1) != 0) {
      fVoiceBusy = 1;
      fWaitStart = mNow();
      fStage.mPlayVoice(gVoice(kCalloutRiichi, game, *player));
    }
  }
  fAwaitingPacket = 0;
  mCommonTail(move.fPlayer);
}

void tMJManager::mProcessJokerRedeem(const tMJPacketCopy& packet) {
  tGame& game = *fGame;
  tMJAction action;
  action.fType = tMJAction::kJokerRedeem;
  action.fSeat = packet.mPlayer();
  action.fOwnerSeat = packet.fArgs[1];
  action.fTileSerial = packet.fArgs[2];
  action.fJokerSerial = packet.fArgs[3];
  // This goes through mApplyAction, not mApply, so the fault is counted here.
  if (!game.mApplyAction(action)) {
    if (mIsNetworkGame()) ++fPeerFaults;
    return;
  }
  const bool user = action.fSeat == static_cast<int32_t>(fLocalSeat);
  // Another player's redemption in a local game holds the table for kRedeemHold, so that the
  // person can read the hint.
  if (!user && !mIsNetworkGame()) {
    fHoldUntil = mNow() + kRedeemHold;
    mShowHint("tMJHelpRedeem", game.mGetPlayer(action.fSeat));
    fView.mUpdateActionsBar(1);
  } else {
    fView.mUpdateActionsBar(0);
  }
  gDebugPrintf("WARNING got joker redeem changing state to kPlayerJustDrew\n");
  // The state is set again unless the game already is in kPlayerJustDrew; under the American rules
  // it is set even then.
  if (game.mGetState() != tGame::kPlayerJustDrew || game.mGetRuleSet() == kMJAmerican)
    game.mSetState(tGame::kPlayerJustDrew, kSource, __LINE__);
  fStage.mPlaySound(kSoundJokerRedeem);
  fAwaitingPacket = 0;
  fView.mUpdateActionsBar(0);
}

void tMJManager::mProcessCharleston(const tMJPacketCopy& packet) {
  tMJMove move;
  move.fKind = tMJMove::kPass;
  move.fPlayer = packet.mPlayer();
  // The -1 places are kept here, unlike in a set decision, where the list is cut at the first one.
  move.fSerials.assign(packet.fTiles.begin(), packet.fTiles.end());
  if (!mApply(move)) return;
  // Player 0's pass carries the American game's shared random value in its time stamp.
  if (move.fPlayer == 0 && fGame->mGetRuleSet() == kMJAmerican)
    static_cast<tAmericanGame&>(*fGame).fSharedRandom = packet.fTimeStamp;
  tPlayer* player = fGame->mGetPlayer(move.fPlayer);
  mRedraw();
  mDisplayHand(player);
  // Set only once the engine has accepted the pass.
  player->fPassed = 1;
}

void tMJManager::mProcessOptions(const tMJPacketCopy& packet) {
  tGame& game = *fGame;
  // Unpacked first, because a mismatch must leave the card text, the wall and the state untouched.
  if (!gUnpackRuleOptions(game, static_cast<uint32_t>(packet.fArgs[0]))) {
    gDebugPrintf("mah-jongg table: options of another rule set dropped\n");
    if (mIsNetworkGame()) ++fPeerFaults;
    return;
  }
  if (std::vector<uint8_t>* card = game.mCardText()) *card = packet.fBytes;
  mCreateHandDisplayMgrs();
  // The selection is cleared before the wall makes its tiles, so it does not carry over to the new
  // hand.
  game.mSelectTile(nullptr);
  game.fWall->mCreateTiles();
  game.fWall->mReset();
  game.mResetDiscardSpots();
  fView.mUpdateTiles();
  // Stakes are set only while there is no score list; options that arrive later keep the existing
  // one.
  if (game.fScoreList == nullptr) game.mSetOpeningStakes();
  game.fDiscardCount = 0;
  game.mSetState(tGame::kStartHand, kSource, __LINE__);
}

void tMJManager::mProcessArrangement(const tMJPacketCopy& packet) {
  tGame& game = *fGame;
  // A hint shown by a joker redemption or a dead hand stays up until its hold has run out.
  if (mNow() >= fHoldUntil) mShowHint("tMJHelpStartingGame", nullptr);
  if (!game.mApplyWallOrder(packet.fBytes)) {
    if (mIsNetworkGame()) ++fPeerFaults;
    return;
  }
  // The hands are emptied only after the order was accepted, so a bad packet costs nobody tiles.
  for (tPlayer* player : game.fPlayers) player->mResetHand();
  mRedraw();
  fView.mUpdateTiles();
  fView.mUpdateActionsBar(0);
  mDisplayDeadWall();
  fView.mUpdateMarkers();
}

void tMJManager::mProcessDice(const tMJPacketCopy& packet) {
  tGame& game = *fGame;
  const int32_t d1 = packet.fArgs[0], d2 = packet.fArgs[1];
  fStage.mPlaySound(kSoundDice);
  if (game.fHandResult == tGame::kNoHandYet && game.fTestDeal == 0 && game.fPlayers.size() == 4) {
    // The first dice of the game choose who deals first.
    const int32_t k = (d1 + d2 - 1) % 4;
    // Dice 3 and 4 give k = 6 % 4 = 2, so both orders become players 2, 3, 0, 1. A total of 5
    // gives 0 and keeps the players' own order.
    for (size_t i = 0; i < 4; ++i) {
      tPlayer* player = game.fPlayers[static_cast<size_t>(k + static_cast<int32_t>(i)) % 4];
      game.fTurnOrder[i] = player;
      game.fSeatOrder[i] = player;
    }
  }
  // Has to follow the block above, which may have put a new player first.
  game.mSetCurrentPlayer(game.fSeatOrder[0]);
  game.mApplyDice(d1, d2);
  fView.mShowDice(d1, d2);
  fView.mFillNamePlates();
  fView.mUpdateActionsBar(0);
  fWaitStart = mNow();
}

void tMJManager::mProcessFalseDeclaration(int32_t number) {
  tGame& game = *fGame;
  tPlayer* player = game.mGetPlayer(number);
  // The American hand goes on: the player's tiles are laid open and the state is unchanged. Under
  // the other rules the hand ends at once.
  if (game.mGetRuleSet() == kMJAmerican) {
    mPlayCallout(6, player->mGetSeatIndex());
    player->fHandOpen = 1;
    player->mRedisplayHand();
    mDisplayHand(player);
    fView.mUpdateActionsBar(0);
    return;
  }
  // The result and the player's flag are in place before the state changes to kHandOver.
  game.fHandResult = tGame::kFalseDeclaration;
  player->fFalseDeclared = 1;
  mShowHint(number == static_cast<int32_t>(fLocalSeat) ? "tMJHelpPayPenalty" : "tMJHelpPlayerFalseWin", player);
  game.mSetState(tGame::kHandOver, kSource, __LINE__);
}

void tMJManager::mProcessDeadHand(int32_t number) {
  tGame& game = *fGame;
  tPlayer* player = game.mGetPlayer(number);
  player->fDeadHand = 1;
  mDisplayHand(player);
  mShowHint(number == static_cast<int32_t>(fLocalSeat) ? "tMJHelpUserDeadHand" : "tMJHelpOtherDeadHand", player);
  fHoldUntil = mNow() + kRedeemHold;
  fView.mUpdateActionsBar(0);
  // If the requested state differs from the current one, the turn is not moved here;
  // fDeadHandAdvance is left set instead.
  if (game.fRequestedState != game.mGetState()) {
    fDeadHandAdvance = 1;
    return;
  }
  // With three of four hands dead the move number rises and the next turn starts; the fourth dead
  // hand ends the hand as kAllDead.
  bool allDead = true;
  for (const tPlayer* p : game.fPlayers) allDead = allDead && p->fDeadHand != 0;
  if (allDead) {
    game.fHandResult = tGame::kAllDead;
    game.mSetState(tGame::kHandOver, kSource, __LINE__);
  } else {
    ++game.fMoveNumber;
    game.mNextTurn();
  }
}
