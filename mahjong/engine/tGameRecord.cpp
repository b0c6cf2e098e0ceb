// The game state record: its writer and its bounded reader. Players are named by their turn
// position (index in fTurnOrder); tiles by their serial in the wall.
#include <memory>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tStream.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tWall.h"

namespace {

constexpr int32_t kPlayers = 4;
constexpr int32_t kLastState = 30;

// A player not found in fTurnOrder also gives 0, the same answer as the first player in turn, so
// callers pass only players of this game.
int32_t gTurnPosition(const tGame& game, const tPlayer* player) {
  for (size_t i = 0; i < game.fTurnOrder.size(); ++i)
    if (game.fTurnOrder[i] == player) return static_cast<int32_t>(i);
  return 0;
}

// A null player takes only the flag 0. Any other player is the flag 1 followed by the turn
// position, the layout gReadPlayerRef expects.
void gWritePlayerRef(tVarWriter& writer, const tGame& game, const tPlayer* player) {
  writer.mSigned(player != nullptr ? 1 : 0);
  if (player != nullptr) writer.mSigned(gTurnPosition(game, player));
}

void gWriteTileRef(tVarWriter& writer, const tGame& game, const tMJLogicTile* tile) {
  writer.mSigned(tile != nullptr ? 1 : 0);
  if (tile != nullptr && game.fWall != nullptr) writer.mUnsigned(tile->fSerial);
}

// fTurnOrder must already hold the four players, because the position is checked against kPlayers
// and not against the vector's size. The player is set to null before the flag is tested, so an
// absent one comes back as null with success.
bool gReadPlayerRef(tVarReader& in, const tGame& game, tPlayer*& player) {
  uint8_t present = 0;
  int32_t position = 0;
  if (!in.mFlag(present)) return false;
  player = nullptr;
  if (present == 0) return true;
  if (!in.mSignedIn(position, 0, kPlayers - 1)) return false;
  player = game.fTurnOrder[static_cast<size_t>(position)];
  return true;
}

// Without a wall a present tile carries no serial and stays none.
bool gReadTileRef(tVarReader& in, const tGame& game, tMJLogicTile*& tile) {
  uint8_t present = 0;
  uint32_t serial = 0;
  tile = nullptr;
  if (!in.mFlag(present)) return false;
  if (present == 0 || game.fWall == nullptr) return true;
  // The wall's tile count bounds the serial: in a wall of 144 tiles, 143 is the highest accepted.
  // The lookup may still find no tile, and that fails the record too.
  if (!in.mUnsignedBelow(serial, static_cast<uint32_t>(game.fWall->fAllTiles.size()))) return false;
  tile = game.fWall->mGetTile(serial);
  return tile != nullptr || in.mFail();
}

// An order of the four players by turn position: each position once.
bool gReadOrder(tVarReader& in, const std::vector<tPlayer*>& byTurn, std::vector<tPlayer*>& order) {
  int32_t count = 0;
  // Equal lower and upper bounds mean that any count other than four is refused.
  if (!in.mSignedIn(count, kPlayers, kPlayers)) return false;
  order.clear();
  uint32_t seen = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t position = 0;
    // One bit per position in seen catches repeats: for 2, 0, 2 the mask goes 0100, then 0101, and
    // the third read finds bit 2 set and fails. Four accepted positions are therefore a full
    // permutation.
    if (!in.mSignedIn(position, 0, kPlayers - 1) || (seen & (1u << position)) != 0) return in.mFail();
    seen |= 1u << position;
    order.push_back(byTurn[static_cast<size_t>(position)]);
  }
  return true;
}

}  // namespace

// The scratch game shares this game's stage pointer. The same object is handed back, so no
// ownership changes here.
tGame* tGame::mMakeScratch(tGame* scratch) const {
  scratch->fStage = fStage;
  return scratch;
}

// Appends the record to out and returns only the number of bytes added. The order of the writes is
// the format, so any change here needs the same change in mReadRecordInto. The writer and the
// records' own mWrite calls take turns on the same vector.
size_t tGame::mWriteState(std::vector<uint8_t>& out) const {
  const size_t start = out.size();
  fNetwork->mWriteNames(out);
  tVarWriter writer(out);
  for (const int32_t value :
       {fMoveNumber, fHandNumber, fKitty, fDealEndMove, fDice[0], fDice[1], fDealerRepeats, fDealerWins, fDealerStreak,
        fRoundWind, fHandResult, fClaimCount, fSpare, fCandidateIndex})
    writer.mSigned(value);
  for (const uint8_t flag : {fTestDeal, fStepDone, fSpareFlag, fDealerChanged, fSettlementDone, fKongRobbed})
    writer.mSigned(flag);
  // fClaimCount goes out a second time here. The reader consumes both copies, so dropping one
  // would shift every field after it.
  for (const int32_t value : {fStateAfterClaims, fRequestedState, fLimboState, fDroppedState, fState, fCheckIndex,
                              fFreeSpotCount, fClaimCount})
    writer.mSigned(value);
  for (const int32_t spot : fFreeSpots) writer.mSigned(spot);
  for (const int32_t claim : fClaims) writer.mSigned(claim);
  writer.mSigned(static_cast<int32_t>(fTurnOrder.size()));
  // The players come first and in turn order, because every later player reference is an index
  // into this list.
  for (const tPlayer* player : fTurnOrder) player->mWrite(out);
  for (const auto* order : {&fPlayers, &fSeatOrder}) {
    writer.mSigned(static_cast<int32_t>(order->size()));
    for (const tPlayer* player : *order) writer.mSigned(gTurnPosition(*this, player));
  }
  gWritePlayerRef(writer, *this, fDroppedPlayer);
  gWritePlayerRef(writer, *this, fCurrentPlayer);
  writer.mSigned(fScoreList != nullptr ? 1 : 0);
  if (fScoreList != nullptr) fScoreList->mWriteToBuffer(out);
  writer.mSigned(fWall != nullptr ? 1 : 0);
  if (fWall != nullptr) fWall->mWrite(out);
  // Tile references follow the wall, since the reader can look up a serial only once the wall's
  // tiles exist.
  gWriteTileRef(writer, *this, fCurrentDiscard);
  gWriteTileRef(writer, *this, fSelectedTile);
  fSeenCounts.mWrite(out);
  // The hands are kept apart from their players because reading them takes the wall, which is
  // written after the players.
  for (const tPlayer* player : fTurnOrder) player->mWriteHand(out);
  writer.mSigned(static_cast<int32_t>(fSettleArrangements.size()));
  for (const tHand* hand : fSettleArrangements) hand->mWrite(out);
  writer.mSigned(static_cast<int32_t>(fSetList.size()));
  for (const tTileSet& set : fSetList) set.mWrite(out);
  // No flag tells whether card text follows. The reader asks its own mCardText(), so the writing
  // and reading games must agree on having one.
  if (const std::vector<uint8_t>* card = mCardText()) {
    writer.mSigned(static_cast<int32_t>(card->size()));
    out.insert(out.end(), card->begin(), card->end());
  }
  return out.size() - start;
}

void tGame::mSaveToStream(tStream& stream) const {
  std::vector<uint8_t> bytes;
  mWriteState(bytes);
  stream.mWrite(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void tGame::mDeleteRecords() {
  tScore::mDeleteChain(fScoreList);
  fScoreList = nullptr;
  // The hands release their card matches while the game still answers for the card engine.
  for (tHand* hand : fSettleArrangements) delete hand;
  fSettleArrangements.clear();
  fSetList.clear();
  fCurrentDiscard = fSelectedTile = nullptr;
  fCurrentPlayer = fDroppedPlayer = nullptr;
  // The three lists hold the same players, so they are deleted through fPlayers alone and the
  // other two are just emptied. The wall goes last, after the hands that refer to its tiles.
  for (tPlayer* player : fPlayers) delete player;
  fPlayers.clear();
  fTurnOrder.clear();
  fSeatOrder.clear();
  delete fWall;
  fWall = nullptr;
}

// Expects a game without records, since players and sets are appended. A false return leaves it
// partly filled, which is why callers try a scratch game first. Most of the number reads go
// unchecked one by one and rely on the reader remembering a failure until the final mOk(). The
// commit flag only reaches the names.
bool tGame::mReadRecordInto(tVarReader& in, tMJNetworkHooks& names, bool commit) {
  if (!names.mReadNames(in, commit)) return in.mFail();
  uint8_t flags[6] = {};
  in.mSigned(fMoveNumber);
  in.mSigned(fHandNumber);
  in.mSigned(fKitty);
  in.mSigned(fDealEndMove);
  in.mSignedIn(fDice[0], 0, 6);
  in.mSignedIn(fDice[1], 0, 6);
  in.mSigned(fDealerRepeats);
  in.mSigned(fDealerWins);
  in.mSigned(fDealerStreak);
  in.mSignedIn(fRoundWind, 0, 3);
  in.mSignedIn(fHandResult, 0, 8);
  in.mSignedIn(fClaimCount, 0, kPlayers);
  in.mSigned(fSpare);
  in.mSignedIn(fCandidateIndex, -1, kMaxCandidateSets - 1);
  for (uint8_t& flag : flags) in.mFlag(flag);
  fTestDeal = flags[0];
  fStepDone = flags[1];
  fSpareFlag = flags[2];
  fDealerChanged = flags[3];
  fSettlementDone = flags[4];
  fKongRobbed = flags[5];
  for (int32_t* state : {&fStateAfterClaims, &fRequestedState, &fLimboState, &fDroppedState, &fState})
    in.mSignedIn(*state, 0, kLastState);
  in.mSignedIn(fCheckIndex, 0, kPlayers);
  in.mSignedIn(fFreeSpotCount, 0, kMaxDiscardSpots);
  in.mSignedIn(fClaimCount, 0, kPlayers);  // the second copy is the one kept
  for (int32_t& spot : fFreeSpots) in.mSignedIn(spot, 0, kMaxDiscardSpots - 1);
  for (int32_t& claim : fClaims) in.mSignedIn(claim, 0, 6);
  int32_t count = 0;
  if (!in.mSignedIn(count, kPlayers, kPlayers)) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto* player = new tPlayer(2, this);
    fPlayers.push_back(player);  // owned from here, whatever follows
    if (!player->mRead(in)) return in.mFail();
  }
  // The players were read in turn order, so this copy fixes what positions mean before fPlayers is
  // rearranged. If the first stored order begins with 2, fPlayers[0] becomes fTurnOrder[2].
  fTurnOrder = fPlayers;
  std::vector<tPlayer*> bySeat;
  if (!gReadOrder(in, fTurnOrder, bySeat) || !gReadOrder(in, fTurnOrder, fSeatOrder)) return false;
  fPlayers = bySeat;  // the same four players
  if (!gReadPlayerRef(in, *this, fDroppedPlayer) || !gReadPlayerRef(in, *this, fCurrentPlayer)) return false;
  uint8_t present = 0;
  if (!in.mFlag(present)) return false;
  if (present != 0 && (fScoreList = tScore::mReadChain(in, this)) == nullptr) return in.mFail();
  if (!in.mFlag(present)) return false;
  if (present != 0) {
    fWall = new tWall(this);
    if (!fWall->mRead(in)) return in.mFail();
  }
  if (!gReadTileRef(in, *this, fCurrentDiscard) || !gReadTileRef(in, *this, fSelectedTile)) return false;
  fSeenCounts.mClear();
  if (!fSeenCounts.mRead(in)) return in.mFail();
  // Room for the largest accepted count, so the push_back calls below never reallocate.
  fSetList.reserve(kMaxCandidateSets);
  // Stands in as the wall for the hands and sets when the record has none, as their readers take a
  // reference.
  const tWall noTiles(this);
  const tWall& wall = fWall != nullptr ? *fWall : noTiles;
  // Goes by fTurnOrder, as the writer did; fPlayers is in a different order by now.
  for (tPlayer* player : fTurnOrder)
    if (!player->fHand->mRead(in, wall)) return in.mFail();
  if (!in.mSignedIn(count, 0, kMaxHandCopies)) return false;
  for (int32_t i = 0; i < count; ++i) {
    // The hand joins the list before it is read, so a failed read still leaves it owned by the
    // game.
    fSettleArrangements.push_back(new tHand(this));
    if (!fSettleArrangements.back()->mRead(in, wall)) return in.mFail();
  }
  if (!in.mSignedIn(count, 0, kMaxCandidateSets)) return false;
  for (int32_t i = 0; i < count; ++i) {
    tTileSet set;
    if (!set.mRead(in, wall)) return in.mFail();
    fSetList.push_back(set);
  }
  if (std::vector<uint8_t>* card = mCardText()) {
    // The length is capped by the bytes left, so a false count cannot cause a large allocation.
    // The cap is taken before the count itself is read, so mBytes still has to check that the text
    // is all there.
    const auto limit = static_cast<int32_t>(std::min<size_t>(kMaxCardTextBytes, in.mRemaining()));
    if (!in.mSignedIn(count, 0, limit)) return false;
    card->assign(static_cast<size_t>(count), 0);
    if (!in.mBytes(card->data(), card->size())) return false;
  }
  return in.mOk();
}

// Returns the record's length in bytes, or 0 when it is refused, and leaves this game's records
// alone. With size 100, pos 20 and 30 bytes left over, the answer is 50.
size_t tGame::mCheckState(const uint8_t* data, size_t size, size_t pos) const {
  if (data == nullptr || pos > size) return 0;
  tGame* const current = gMJGame;
  const std::unique_ptr<tGame> scratch(mNewScratch());
  // Puts the global back to the game it named before, whatever making the scratch game did to it.
  gMJGame = current;
  tVarReader trial(data + pos, size - pos);
  const bool read = scratch->mReadRecordInto(trial, *fNetwork, false);
  return read ? size - pos - trial.mRemaining() : 0;
}

// Reads the record twice: first into a scratch game, then into this one. A refused record throws
// before mDeleteRecords, so the current game and pos are unchanged.
void tGame::mReadState(const uint8_t* data, size_t size, size_t& pos) {
  if (data == nullptr || pos > size) throw tDataError("tNotASaveGame");
  tGame* const current = gMJGame;
  const std::unique_ptr<tGame> scratch(mNewScratch());
  gMJGame = current;
  tVarReader trial(data + pos, size - pos);
  if (!scratch->mReadRecordInto(trial, *fNetwork, false)) throw tDataError("tNotASaveGame");
  // The record reads whole: the same bytes now go over this game.
  mDeleteRecords();
  tVarReader in(data + pos, size - pos);
  const bool read = mReadRecordInto(in, *fNetwork, true);
  J8_ASSERT(read && in.mRemaining() == trial.mRemaining(), "a record read whole reads again");
  pos = size - in.mRemaining();
  // The record does not carry these three fields, so they are set afresh: no drop pending, and the
  // state counted as entered at the stage's present frame time.
  fDropPending = 0;
  fDropMoveNumber = -1;
  fEnteredAt = fStage->mGetFrameTime();
  mLoadSpecialHands();
  mOnRestored();
}
