/*
 * Keeps the record of one tile: its reset, its kind tests under the rule set in force, its sort
 * order, its place in a hand and its stored form. The game supplies the rule set, the hand state
 * and the seat order, and most of these methods also work when there is none. Setters that affect
 * the picture return early when nothing changes, and otherwise store first and refresh the sprite
 * after. mWrite and mRead walk the same fields in the same order, so a change to one needs the
 * same change in the other.
 */
#include "mahjong/engine/tMJLogicTile.h"

#include <climits>

#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJHooks.h"
#include "mahjong/engine/tPlayer.h"

namespace {

bool gIsAmericanGame(const tGame* game) { return game != nullptr && game->mGetRuleSet() == kMJAmerican; }

// Compares addresses, so another copy of the same kind is no match. Gives the last place the tile
// is found at, or -1.
template <class T>
int32_t gIndexIn(const std::vector<T*>& list, const tMJLogicTile* tile) {
  int32_t found = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == tile) found = static_cast<int32_t>(i);
  return found;
}

// The offset keeps seat 0 (stored as 10) apart from no player (0).
int32_t gPlayerValue(const tPlayer* player) { return player == nullptr ? 0 : player->mGetSeatIndex() + 10; }

tPlayer* gPlayerAtSeat(const tGame* game, int32_t value) {
  if (value == 0 || game == nullptr) return nullptr;
  // A value below 10 turns into a huge unsigned number (9 gives -1, then the largest size_t), so
  // the one bound test below rejects both ends.
  const auto seat = static_cast<size_t>(value - 10);
  return seat < game->fSeatOrder.size() ? game->fSeatOrder[seat] : nullptr;
}

}  // namespace

tMJLogicTile::tMJLogicTile(int32_t kind, tGame* game) : fGame(game), fKind(kind) { mReset(); }

// Leaves fGame, fKind, fSerial, fSprite and fKeepValue alone, so the record remains the same tile
// afterwards.
void tMJLogicTile::mReset() {
  fOwner = fClaimer = nullptr;
  fDoraCount = fKanDoraCount = fUraDoraCount = fKanUraDoraCount = 0;
  fState = kInLiveWall;
  fJokerKind = kMJNoKind;
  fDrawnMove = fDiscardedMove = 0;
  fReservedA = fReservedB = 0;
  fDiscardSpot = -1;
  fFaceUp = fMarked = fRiichiDiscard = fClaimedMark = fReservedFlagA = fReservedFlagB = 0;
  if (fSprite != nullptr) fSprite->mHide();
}

int32_t tMJLogicTile::mGetKind() const {
  if ((fGame == nullptr || fGame->mGetRuleSet() == kMJAmerican) && gIsBonusKind(fKind)) return kMJAnyBonus;
  return fKind;
}

bool tMJLogicTile::mIsSameKind(int32_t kind) const {
  return gIsAmericanGame(fGame) ? gTileTypesMatch(kind, fKind) : kind == fKind;
}

// The suits are spread out to leave a free key after each: kind 8 keeps key 8, 17 becomes 18 and
// 26 becomes 28, so the dragons fit in at 9, 19 and 29. The winds follow at 31 to 34 in an order
// of their own.
int32_t tMJLogicTile::mGetDisplayKey() const {
  if (gIsAmericanGame(fGame) && gIsBonusKind(fKind)) return fKind - 42;
  if (fKind >= 0 && fKind <= 8) return fKind;
  if (fKind >= kMJFirstBamboo && fKind <= 17) return fKind + 1;
  if (fKind >= kMJFirstDot && fKind <= 26) return fKind + 2;
  switch (fKind) {
    case kMJRed: return 9;
    case kMJGreen: return 19;
    case kMJWhite: return 29;
    case kMJNorth: return 31;
    case kMJEast: return 32;
    case kMJWest: return 33;
    case kMJSouth: return 34;
    default: return fKind + 4;
  }
}

int16_t tMJLogicTile::mGetScreenX() const { return fSprite != nullptr ? fSprite->mGetScreenX() : 0; }

bool tMJLogicTile::mCompare(const tMJLogicTile* a, const tMJLogicTile* b) {
  const bool american = gIsAmericanGame(a->fGame);  // both tiles are of one game
  const auto counted = [american](const tMJLogicTile* tile) {
    int32_t kind = tile->fKind;
    if (american && gIsBonusKind(kind)) kind -= 42;
    if (kind == kMJJoker) kind = tile->fJokerKind;
    return kind;
  };
  const int32_t ka = counted(a);
  const int32_t kb = counted(b);
  if (ka != kb) return ka < kb;
  // The serial breaks ties, so two different tiles of a wall never compare equal. A joker standing
  // for kind 5 sorts after the real ones, whose serials are 20 to 23, because joker serials come
  // after the base tiles.
  return a->fSerial < b->fSerial;
}

void tMJLogicTile::mRefreshSprite() const {
  if (fSprite != nullptr) fSprite->mUpdateFromLogicTile();
}

void tMJLogicTile::mReveal() {
  if (fFaceUp) return;
  fFaceUp = 1;
  mRefreshSprite();
}

void tMJLogicTile::mHide() {
  if (!fFaceUp) return;
  fFaceUp = 0;
  mRefreshSprite();
}

void tMJLogicTile::mSetState(int32_t state) {
  if (fState == state) return;
  fState = state;
  mRefreshSprite();
}

void tMJLogicTile::mSetClaimedMark(uint8_t mark) {
  if (fClaimedMark == mark) return;
  fClaimedMark = mark;
  mRefreshSprite();
}

// Unlike mSetClaimedMark, this sends no refresh to the sprite.
void tMJLogicTile::mSetRiichiDiscard(uint8_t mark) { fRiichiDiscard = mark; }

// Positions count from 1, and 0 means the tile has no holder, no hand or no place in it. Later
// finds overwrite earlier ones, so a place among the concealed tiles wins over one among the
// discards; the sets are searched only when nothing else matched.
int32_t tMJLogicTile::mGetHandPosition() const {
  const tPlayer* holder = mGetHolder();
  if (holder == nullptr || holder->fHand == nullptr) return 0;
  const tHand& hand = *holder->fHand;
  int32_t position = 0;
  if (const int32_t at = gIndexIn(hand.fDiscards, this); at >= 0) position = at + 1;
  if (!hand.mContainsConcealed(this)) {
    const int32_t flower = gIsFlowerKind(fKind) ? gIndexIn(hand.fFlowers, this) : -1;
    const int32_t season = gIsSeasonKind(fKind) ? gIndexIn(hand.fSeasons, this) : -1;
    if (flower >= 0) position = flower + 1;
    if (season >= 0) position = season + 1;
  }
  if (const int32_t at = gIndexIn(hand.fConcealed, this); at >= 0) {
    position = at + 1;
    // Without a game the state is -1, which leaves fHandOpen alone to decide.
    const int32_t state = fGame != nullptr ? fGame->mGetState() : -1;
    if (state == tGame::kHandOver || state == tGame::kScoring || holder->fHandOpen) {
      position += 14 + 4 * hand.mGetSetCount();
      // An open hand is numbered on from the sets, in rows of four places whose fourth stays
      // empty. With no sets the third tile gets 17, the fourth moves from 18 to 19, and the
      // seventh from 21 to 22 and then 23. The thresholds must rise, since each step tests the
      // position already moved.
      for (const int32_t threshold : {17, 21, 25, 29})
        if (position > threshold) ++position;
    }
  }
  if (position != 0) return position;
  // Each set takes four positions from 15 on: the third tile of the second set is at 15 + 4 + 2 =
  // 21.
  for (size_t i = 0; i < hand.fSets.size(); ++i) {
    const tMJTileRow& tiles = hand.fSets[i].fTiles;
    for (size_t j = 0; j < tiles.size(); ++j)
      if (tiles[j] == this) return 15 + 4 * static_cast<int32_t>(i) + static_cast<int32_t>(j);
  }
  return 0;
}

size_t tMJLogicTile::mWrite(std::vector<uint8_t>& out) const {
  tVarWriter writer(out);
  for (const int32_t value : {fDoraCount, fKanDoraCount, fUraDoraCount, fKanUraDoraCount, fDrawnMove, fDiscardedMove,
                              fReservedA, fDiscardSpot, fReservedB})
    writer.mSigned(value);
  writer.mUnsigned(fSerial);
  for (const int32_t value : {fState, fKind, fJokerKind}) writer.mSigned(value);
  for (const uint8_t flag : {fFaceUp, fMarked, fRiichiDiscard, fClaimedMark, fReservedFlagA, fReservedFlagB})
    writer.mSigned(flag);
  writer.mSigned(gPlayerValue(fOwner));
  writer.mSigned(gPlayerValue(fClaimer));
  return writer.mWritten();
}

bool tMJLogicTile::mRead(tVarReader& in, uint32_t tileCount) {
  // Each kind is dora at most once per indicator: five indicators and their ura stacks.
  constexpr int32_t kMaxDora = 8;
  // All values go into a copy, so a refused record leaves this one as it was. The copy also
  // carries over fGame and fKeepValue, which the record does not hold.
  tMJLogicTile read(*this);
  read.fSprite = nullptr;  // the copy must not touch the sprite
  in.mSignedIn(read.fDoraCount, 0, kMaxDora);
  in.mSignedIn(read.fKanDoraCount, 0, kMaxDora);
  in.mSignedIn(read.fUraDoraCount, 0, kMaxDora);
  in.mSignedIn(read.fKanUraDoraCount, 0, kMaxDora);
  in.mSignedIn(read.fDrawnMove, 0, INT32_MAX);
  in.mSignedIn(read.fDiscardedMove, 0, INT32_MAX);
  in.mSigned(read.fReservedA);
  in.mSignedIn(read.fDiscardSpot, -1, tGame::kMaxDiscardSpots - 1);
  in.mSigned(read.fReservedB);
  in.mUnsignedBelow(read.fSerial, tileCount);
  in.mSignedIn(read.fState, kInLiveWall, kReplacement);
  in.mSigned(read.fKind);
  in.mSigned(read.fJokerKind);
  for (uint8_t* flag : {&read.fFaceUp, &read.fMarked, &read.fRiichiDiscard, &read.fClaimedMark, &read.fReservedFlagA,
                        &read.fReservedFlagB})
    in.mFlag(*flag);
  int32_t owner = 0;
  int32_t claimer = 0;
  const auto isPlayerValue = [](int32_t v) { return v == 0 || (v >= 10 && v <= 13); };
  in.mSigned(owner);
  in.mSigned(claimer);
  // One test covers all the reads above; none of the values is used before it.
  if (!in.mOk()) return false;
  if (!gIsTileKind(read.fKind) || (read.fJokerKind != kMJNoKind && !gIsTileKind(read.fJokerKind)) ||
      !isPlayerValue(owner) || !isPlayerValue(claimer))
    return in.mFail();
  // With no game, or a seat the game does not have, the player becomes null and the record is
  // still accepted.
  read.fOwner = gPlayerAtSeat(fGame, owner);
  read.fClaimer = gPlayerAtSeat(fGame, claimer);
  read.fSprite = fSprite;
  *this = read;
  return true;
}

// Also 0 for the same seat or a missing player. For a in seat 1 and b in seat 3, (3 + 2) % 4 = 1
// gives 2.
int32_t gSeatDistance(const tPlayer* a, const tPlayer* b) {
  if (a == nullptr || b == nullptr) return 0;
  const int32_t sa = a->mGetSeatIndex();
  const int32_t sb = b->mGetSeatIndex();
  for (int32_t d = 1; d <= 3; ++d)
    if (sa == (sb + d) % 4) return d;
  return 0;
}
