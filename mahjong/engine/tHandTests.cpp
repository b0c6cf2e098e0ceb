// The hand tests: the predicates scoring reads, the Japanese waits and furiten, the nine-terminals
// and disconnected-hand tests of the deal, and the American card hooks.
#include <algorithm>
#include <array>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

namespace {

bool gIsTerminalOrHonour(int32_t kind) { return gIsTerminalKind(kind) || gIsHonourKind(kind); }
bool gContains(const std::vector<int32_t>& kinds, int32_t kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The thirteen terminal and honour kinds.
constexpr std::array<int32_t, 13> kTerminalsAndHonours = {27, 28, 29, 30, 31, 32, 33, 9, 17, 18, 26, 0, 8};

// Melded tiles are visited before concealed ones. The hand is const but its tiles are passed as
// mutable pointers, so a callback could change them.
template <class F>
void gForEachTile(const tHand& hand, F&& f) {
  for (const tTileSet& set : hand.fSets)
    for (tMJLogicTile* tile : set.fTiles) f(tile);
  for (tMJLogicTile* tile : hand.fConcealed) f(tile);
}

}  // namespace

// Predicates.

bool tHand::mIsActiveRedFive(const tMJLogicTile* tile) const {
  return tile != nullptr && tile->mIsRedFive() && mRuleSet() == kMJJapanese && fGame->mUsesRedFives();
}

// Builds the pool of tiles that could still turn up: the wall, the concealed tiles of other
// players whose hands are not open, and one joker for each melded joker that stands for a kind, in
// this player's own sets too. The result lives in fUnseenCounts, so the next call overwrites what
// an earlier caller still refers to. Without a game it is empty.
const tMJTileCounts& tHand::mCountUnseenTiles() {
  fUnseenCounts = tMJTileCounts();
  fUnseenCounts.mCompact();
  if (fGame == nullptr) return fUnseenCounts;
  if (fGame->fWall != nullptr) fUnseenCounts.mAddFrom(fGame->fWall->fKindCounts);
  for (const tPlayer* player : fGame->fPlayers) {
    if (player != fOwner && !player->fHandOpen) fUnseenCounts.mAddFrom(player->fHand->fConcealedCounts);
    for (const tTileSet& set : player->fHand->fSets)
      for (const tMJLogicTile* tile : set.fTiles)
        if (tile->fKind == kMJJoker && tile->fJokerKind != kMJNoKind) fUnseenCounts.mAdd(kMJJoker, 1);
  }
  return fUnseenCounts;
}

bool tHand::mIsLittleFourWinds() const { return mCountWindPungs() + mCountWindKongs() >= 3 && mCountWindPairs() > 0; }

bool tHand::mIsLittleThreeDragons() const {
  return mCountDragonPungs() + mCountDragonKongs() >= 2 && mCountDragonPairs() > 0;
}

// The test is a plain function pointer, so only lambdas that capture nothing can be passed. An
// empty hand gives false.
bool tHand::mAnyTile(bool withMelds, bool (*test)(int32_t kind)) const {
  for (const tMJLogicTile* tile : fConcealed)
    if (test(tile->fKind)) return true;
  if (withMelds)
    for (const tTileSet& set : fSets)
      for (const tMJLogicTile* tile : set.fTiles)
        if (test(tile->fKind)) return true;
  return false;
}

bool tHand::mHasHonour(bool withMelds) const {
  tTileFacts facts;
  return withMelds ? mTileFacts(facts).fHonours : mAnyTile(false, [](int32_t k) { return gIsHonourKind(k); });
}
bool tHand::mHasSimple(bool withMelds) const {
  tTileFacts facts;
  return withMelds ? mTileFacts(facts).fSimples : mAnyTile(false, [](int32_t k) { return gIsSimpleTile(k); });
}
bool tHand::mHasTerminal(bool withMelds) const {
  tTileFacts facts;
  return withMelds ? mTileFacts(facts).fTerminals : mAnyTile(false, [](int32_t k) { return gIsTerminalKind(k); });
}

void tHand::mSuitsAndHonours(int32_t& suits, bool& honours) const {
  tTileFacts unpinned;
  const tTileFacts& facts = mTileFacts(unpinned);
  suits = facts.fSuits;
  honours = facts.fHonours;
}

// A hand with no suit tiles at all, only honours, also passes, since zero suits satisfies the
// limit.
bool tHand::mIsOneSuitWithHonours() const {
  int32_t suits = 0;
  bool honours = false;
  mSuitsAndHonours(suits, honours);
  return suits <= 1 && honours;
}

bool tHand::mIsPureOneSuit() const {
  int32_t suits = 0;
  bool honours = false;
  mSuitsAndHonours(suits, honours);
  return suits <= 1 && !honours;
}

bool tHand::mHasNoJokers() const {
  bool joker = false;
  gForEachTile(*this, [&joker](const tMJLogicTile* tile) { joker = joker || tile->fKind == kMJJoker; });
  return !joker;
}

// The concealed tiles are tested one by one, while a set is judged by its front tile alone, which
// is enough once chows are ruled out because the tiles of a pung, kong or pair match.
bool tHand::mIsTerminalsAndHonoursOnly() const {
  if (mHasSimple(false)) return false;
  int32_t tiles = mGetConcealedCount();
  for (const tTileSet& set : fSets) {
    if (set.fKind == tTileSet::kChow) return false;
    if (!set.fTiles.empty() && gIsSimpleTile(set.fTiles.front()->fKind)) return false;
    // Sets count by their nominal size and any other kind of set adds nothing. Four pungs and two
    // concealed tiles give 12 + 2 = 14 and pass; a hand still one tile short gives 13 and fails.
    tiles += set.fKind == tTileSet::kPung ? 3 : set.fKind == tTileSet::kKong ? 4 : set.fKind == tTileSet::kPair ? 2 : 0;
  }
  return tiles >= 14;
}

bool tHand::mIsConcealed() const {
  tTileFacts facts;
  return mTileFacts(facts).fConcealed;
}

bool tHand::mIsAllSelfDrawn() const {
  tTileFacts facts;
  return mTileFacts(facts).fAllSelfDrawn;
}

// Seat 0 is the dealer. The state must be kDrawn, so a tile in the kReplacement state does not
// qualify even on the first turn.
bool tHand::mIsDealerFirstDrawWin() const {
  const tMJLogicTile* latest = mGetLatestTile();
  return latest != nullptr && latest->fState == tMJLogicTile::kDrawn && fOwner != nullptr && fOwner->fFirstTurn &&
         fOwner->mGetSeatIndex() == 0;
}

// The first-turn flag tested is the winner's own, while the tile must belong to seat 0. The dealer
// can't qualify, as the winner's seat must differ from 0.
bool tHand::mIsWinOnDealerFirstDiscard() const {
  const tMJLogicTile* latest = mGetLatestTile();
  return latest != nullptr && latest->fOwner != nullptr && latest->fOwner->mGetSeatIndex() == 0 && fOwner != nullptr &&
         fOwner->mGetSeatIndex() != 0 && fOwner->fFirstTurn;
}

bool tHand::mIsWinOnFiveDotsReplacement() const {
  const tMJLogicTile* latest = mGetLatestTile();
  // Suits run in blocks of nine kinds, 0 to 8, 9 to 17 and 18 to 26, so 22 is 18 + 4, the fifth
  // tile of the third block.
  return latest != nullptr && latest->fState == tMJLogicTile::kReplacement && latest->fKind == 22;
}

bool tHand::mIsWinOnLastOneDot() const {
  const tMJLogicTile* latest = mGetLatestTile();
  return latest != nullptr && latest->fKind == kMJFirstDot && fGame != nullptr && fGame->fWall != nullptr &&
         fGame->fWall->mIsExhausted();
}

bool tHand::mIsTwoBamboosRobbedKong() const {
  const tMJLogicTile* latest = mGetLatestTile();
  // Kind 10 is 9 + 1, the second tile of the block that starts at 9.
  return latest != nullptr && latest->fKind == 10 && fGame != nullptr && fGame->fKongRobbed;
}

// Kongs count as pungs here, so two of each also make the four. The last tile must be self-drawn
// as well, because a pung finished by a discard is not a concealed one.
bool tHand::mIsFourConcealedPungs() const {
  return mIsSelfDrawn(mGetLatestTile()) && mCountPungs() + mGetKongCount() == 4 && mIsConcealed();
}

bool tHand::mIsSelfDrawnOneSuit() const { return mIsSelfDrawn(mGetLatestTile()) && mIsPureOneSuit(); }

// A kong belongs to this move if at least one of its tiles was drawn or discarded in it. Each kong
// counts once however many of its tiles match, so the result needs two separate sets.
bool tHand::mHasTwoKongsThisMove() const {
  if (fGame == nullptr) return false;
  const int32_t move = fGame->fMoveNumber;
  int32_t kongs = 0;
  for (const tTileSet& set : fSets)
    if (set.fKind == tTileSet::kKong &&
        std::any_of(set.fTiles.begin(), set.fTiles.end(),
                    [move](const tMJLogicTile* t) { return t->fDrawnMove == move || t->fDiscardedMove == move; }))
      ++kongs;
  return kongs >= 2;
}

bool tHand::mIsDealerThirteenthWin() const {
  // The count is compared with 12 because the win being scored is not yet in it: 12 + 1 = 13.
  return fOwner != nullptr && fOwner->mGetSeatIndex() == 0 && fGame != nullptr && fGame->mGetDealerWins() == 12;
}

bool tHand::mCountDiscardedKind(int32_t kind, int32_t& count) const {
  count = static_cast<int32_t>(
      std::count_if(fDiscards.begin(), fDiscards.end(), [kind](const tMJLogicTile* t) { return t->fKind == kind; }));
  return count > 0;
}

// With withTaken, the search goes on to fTakenDiscards. The furiten tests ask for this, so a
// discard that has left fDiscards still counts against the hand.
bool tHand::mHasDiscardedKind(int32_t kind, bool withTaken) const {
  int32_t count = 0;
  if (mCountDiscardedKind(kind, count)) return true;
  return withTaken && std::any_of(fTakenDiscards.begin(), fTakenDiscards.end(),
                                  [kind](const tMJLogicTile* t) { return t->fKind == kind; });
}

// This compares the tile object itself, not its kind, so another copy of the same kind doesn't
// match.
bool tHand::mHasDiscarded(const tMJLogicTile* tile) const {
  return std::find(fDiscards.begin(), fDiscards.end(), tile) != fDiscards.end();
}

bool tHand::mIsInSets(const tMJLogicTile* tile) const {
  return std::any_of(fSets.begin(), fSets.end(), [tile](const tTileSet& set) { return set.mContains(tile); });
}

bool tHand::mContainsConcealed(const tMJLogicTile* tile) const {
  return tile != nullptr && std::find(fConcealed.begin(), fConcealed.end(), tile) != fConcealed.end();
}

bool tHand::mHasFlowerConcealed() const {
  return mAnyTile(false, [](int32_t k) { return gIsFlowerKind(k); });
}
bool tHand::mHasSeasonConcealed() const {
  return mAnyTile(false, [](int32_t k) { return gIsSeasonKind(k); });
}

bool tHand::mHasConcealedKind(int32_t kind) const {
  int32_t count = 0;
  return mHasTile(kind, count);
}

bool tHand::mHasTile(int32_t kind, int32_t& count) const {
  count = static_cast<int32_t>(
      std::count_if(fConcealed.begin(), fConcealed.end(), [kind](const tMJLogicTile* t) { return t->fKind == kind; }));
  return count > 0;
}

bool tHand::mHasKindInSets(int32_t kind) const {
  int32_t count = 0;
  return mCountKindInSets(kind, count);
}

bool tHand::mCountKindInSets(int32_t kind, int32_t& count) const {
  count = 0;
  for (const tTileSet& set : fSets)
    for (const tMJLogicTile* tile : set.fTiles) count += tile->fKind == kind;
  return count > 0;
}

// Japanese waits and furiten.

void tHand::mSetWaitsAfterDiscard(int32_t kind) {
  fWaitKinds.clear();
  fWinningKinds.clear();
  if (kind != kMJNoKind) {
    for (const tMJWaitEntry& entry : fWaitTable) {
      if (!gContains(entry.fDiscardKinds, kind)) continue;
      fWaitKinds.insert(fWaitKinds.end(), entry.fFirstKinds.begin(), entry.fFirstKinds.end());
      fWinningKinds.insert(fWinningKinds.end(), entry.fWinningKinds.begin(), entry.fWinningKinds.end());
    }
  }
  // The table goes last because the loop reads it. From here on mCanReachAfterDiscard finds
  // nothing, and mIsFuriten relies on fWinningKinds.
  fWaitTable.clear();
}

bool tHand::mIsWaitingOn(int32_t kind) const { return gContains(fWaitKinds, kind); }

// Afterwards no entry matches a particular discard, but the winning kinds stay, so mIsFuriten
// called with kMJNoKind still tests them.
void tHand::mClearWaitDiscards() {
  // The discard kinds take part in the table's order, so each entry goes in again as changed.
  tMJWaitTable cleared;
  for (tMJWaitEntry entry : fWaitTable) {
    entry.fDiscardKinds.clear();
    cleared.insert(std::move(entry));
  }
  fWaitTable = std::move(cleared);
}

// Reads the wait table, so it must be asked before mSetWaitsAfterDiscard empties it. A kind that
// no entry lists as a discard gives false.
bool tHand::mCanReachAfterDiscard(int32_t kind) const {
  const bool furitenBlocks = mRuleSet() == kMJJapanese && !fGame->mUsesFuritenReach();
  bool answer = false;
  for (const tMJWaitEntry& entry : fWaitTable) {
    if (!gContains(entry.fDiscardKinds, kind)) continue;
    if (furitenBlocks)
      for (const int32_t winning : entry.fWinningKinds)
        if (winning != kind && mHasDiscardedKind(winning, true)) return answer;
    answer = true;
  }
  return answer;
}

// One discarded winning kind spoils the whole wait: waiting on kinds 2 and 5 with a 5 among the
// discards is furiten even if a 2 would win. A passed win decides it at once. Pass kMJNoKind to
// test every table entry, or a discard kind to test only the entries that follow from it.
bool tHand::mIsFuriten(int32_t kind) const {
  if (fOwner != nullptr && fOwner->fPassedWin) return true;
  for (const tMJWaitEntry& entry : fWaitTable) {
    if (kind != kMJNoKind && !gContains(entry.fDiscardKinds, kind)) continue;
    for (const int32_t winning : entry.fWinningKinds)
      if (mHasDiscardedKind(winning, true)) return true;
  }
  // These are the waits already settled by mSetWaitsAfterDiscard, so they are tested whatever kind
  // was asked about.
  for (const int32_t winning : fWinningKinds)
    if (mHasDiscardedKind(winning, true)) return true;
  return false;
}

// Works backwards from a hand already split into sets: it finds the set holding the winning tile
// and asks which other tile would have completed it. The result goes to fFuriten, which is 0
// whenever no claimed tile is found.
void tHand::mCheckFuriten() {
  fFuriten = 0;
  if (fGame == nullptr) return;
  const tMJLogicTile* winning = fGame->fCurrentDiscard;
  if (winning == nullptr && fGame->mGetState() == tGame::kPlayerTurn && fGame->fCurrentPlayer == fOwner) {
    const tMJLogicTile* latest = mGetLatestTile();
    // A self-drawn tile needs no test.
    if (latest != nullptr && latest->fOwner != fOwner) winning = latest;
  }
  if (winning == nullptr) return;
  for (const tTileSet& set : fSets) {
    if (!set.mContains(winning)) continue;
    if (mHasDiscardedKind(winning->fKind, true)) fFuriten = 1;
    if (set.fKind == tTileSet::kChow && set.mGetCount() == 3) {
      int32_t low = winning->fKind;
      int32_t high = winning->fKind;
      for (const tMJLogicTile* tile : set.fTiles) {
        low = std::min(low, tile->fKind);
        high = std::max(high, tile->fKind);
      }
      // A tile that completed the low end of a chow could have been replaced at the high end.
      // Winning on kind 2 for 2-3-4 means 3-4 was held, so kind 5 is tested too. A chow ending at
      // rank 8 has no such tile, as high + 1 would fall into the next suit. A middle tile matches
      // neither line, since that wait has no other end.
      if (winning->fKind == low && gSuitRank(high) != 8 && mHasDiscardedKind(high + 1, true)) fFuriten = 1;
      if (winning->fKind == high && gSuitRank(low) != 0 && mHasDiscardedKind(low - 1, true)) fFuriten = 1;
    }
    return;
  }
}

// A hand that has discarded nothing passes, and a single taken discard fails it. The answer is
// also stored in fTerminalDiscards.
bool tHand::mHasOnlyTerminalDiscards() {
  fTerminalDiscards =
      fTakenDiscards.empty() && std::all_of(fDiscards.begin(), fDiscards.end(),
                                            [](const tMJLogicTile* t) { return gIsTerminalOrHonour(t->fKind); });
  return fTerminalDiscards != 0;
}

namespace {

// d: terminal and honour kinds held; e: the tiles of those held more than once.
void gCountTerminals(const tHand& hand, int32_t& d, int32_t& e) {
  d = e = 0;
  for (const int32_t kind : kTerminalsAndHonours) {
    int32_t count = 0;
    hand.mHasTile(kind, count);
    d += count > 0;
    e += count > 1 ? count : 0;
  }
}

}  // namespace

// The dealer needs nine different kinds without a duplicate. The others need eight kinds with
// exactly one pair, e = 2, which also makes nine tiles.
bool tHand::mIsNineTerminalsDeal() {
  int32_t d = 0;
  int32_t e = 0;
  gCountTerminals(*this, d, e);
  if (fOwner != nullptr && fOwner->mGetSeatIndex() == 0) return d == 9 && e == 0;
  // Eight kinds without a pair return false below but still set this flag, so the call changes the
  // player as well as answering.
  if (d == 8 && (e == 2 || e == 0) && fOwner != nullptr) fOwner->fEightUnique = 1;
  return d == 8 && e == 2;
}

bool tHand::mHasNineUniqueTerminals() const {
  int32_t d = 0;
  int32_t e = 0;
  gCountTerminals(*this, d, e);
  return d == 9 && e == 0;
}

// Only the dealer's hand can pass. It may hold one pair but no triplet, and no two tiles of a suit
// close enough to share a chow. The result is also kept in the owner's fDisconnected, which is
// cleared first so that an early return leaves no old value; under American rules it is left
// untouched.
bool tHand::mIsDisconnectedHand() {
  if (mRuleSet() == kMJAmerican) return false;
  if (fOwner != nullptr) fOwner->fDisconnected = 0;
  if (fOwner == nullptr || fOwner->mGetSeatIndex() != 0) return false;
  int32_t counts[kMJKindCount] = {};
  for (const tMJLogicTile* tile : fConcealed)
    if (tile->fKind >= 0 && tile->fKind < kMJKindCount) ++counts[tile->fKind];
  int32_t pairs = 0;
  for (const int32_t count : counts) {
    if (count >= 3) return false;
    pairs += count == 2;
  }
  if (pairs >= 2) return false;
  for (const tMJLogicTile* a : fConcealed) {
    if (!gIsSuitKind(a->fKind)) continue;
    for (const tMJLogicTile* b : fConcealed) {
      const int32_t gap = b->fKind - a->fKind;
      // Each pair of tiles is met in both orders, so testing positive gaps is enough. Kinds 3 and
      // 5 have a gap of 2 and fail, 3 and 6 pass, and 8 and 9 pass because they are in different
      // suits. A gap of 0 is a pair, already dealt with above.
      if (gIsSuitKind(b->fKind) && gSuitOf(a->fKind) == gSuitOf(b->fKind) && gap >= 1 && gap <= 2) return false;
    }
  }
  fOwner->fDisconnected = 1;
  return true;
}

void tHand::mMarkTerminalsAndHonours() {
  for (tMJLogicTile* tile : fConcealed)
    if (gIsTerminalOrHonour(tile->fKind)) tile->fMarked = 1;
}

// American card hooks.

uint32_t tHand::mGetBestCardHand() {
  if (mRuleSet() != kMJAmerican) return tMJCardEngine::kNoMatch;
  if (fCardMatch == tMJCardEngine::kNoMatch) {
    fCardMatch = mCards().mCreateMatch(*this);
    mNarrowCardHandsForSets();
  }
  return fCardMatch;
}

// These sets are replayed onto a new match, so the quiet flag keeps their tiles from being added
// to the seen tiles again and skips the dead-hand handling.
void tHand::mNarrowCardHandsForSets() {
  for (const tTileSet& set : fSets) mNarrowCardHands(set, true);
}

// Limits the card match to hands that can still use this meld. When not quiet it also reports the
// tiles as seen and, if no card hand remains, handles the dead hand.
void tHand::mNarrowCardHands(const tTileSet& set, bool quiet) {
  tMJTileList list;
  for (const tMJLogicTile* tile : set.fTiles) {
    // A melded joker is entered as the kind it stands for, since that is what the card hand has to
    // match.
    const int32_t kind = tile->fKind == kMJJoker ? tile->fJokerKind : tile->fKind;
    list.mAdd(kind, 0, false);
    if (!quiet && fGame != nullptr) fGame->mAddSeenTiles(kind, 1);
  }
  int32_t remaining = 0;
  tMJCardEngine& cards = mCards();
  fCardMatch = cards.mNarrow(fCardMatch, list, set.fExposed == 0, mCountUnseenTiles(), remaining);
  if (quiet || mRuleSet() != kMJAmerican || !fGame->mUsesDeadHand() || fConcealed.empty() || remaining > 0) return;
  // No card hand is left: the hand is dead, and the meld's jokers stand for nothing any more.
  const auto freeJokers = [&set] {
    for (tMJLogicTile* tile : set.fTiles)
      if (tile->fKind == kMJJoker) tile->fJokerKind = kMJNoKind;
  };
  const bool user = mIsLocalUser(fOwner) && fOwner->mGetSkill() == tPlayer::kHuman;
  // A human at this table is told and keeps the dead match; for other players a rematch is tried
  // first, and the jokers are freed only if that also leaves nothing.
  if (user) {
    freeJokers();
    if (tMJTableHooks* table = mTable()) table->mShowDeadHandNotice("tDeadHandOut");
    return;
  }
  fCardMatch = cards.mRematch(fCardMatch, *this, fOwner != nullptr ? fOwner->mGetSkill() : 3, remaining);
  if (remaining == 0) freeJokers();
}

int32_t tHand::mEvaluateCardClaim(const tMJLogicTile* tile) {
  // The counts are a copy, so the offered tile is tried out without entering the hand. A joker is
  // not added.
  tMJTileCounts tiles = fConcealedCounts;
  if (tile != nullptr && tile->fKind != kMJJoker) tiles.mAdd(tile->mGetKind(), 1);
  const int32_t skill = fOwner != nullptr ? fOwner->mGetSkill() : tPlayer::kHuman;
  // Skill 1 looks one deep, skill 2 two deep, and any other skill four.
  const int32_t depth = skill == 1 ? 1 : skill == 2 ? 2 : 4;
  const int32_t tilesLeft = fGame != nullptr && fGame->fWall != nullptr ? fGame->fWall->mGetTilesLeft() : 0;
  const int32_t size =
      mCards().mEvaluateClaim(tiles, depth, mCountUnseenTiles(), skill, tilesLeft, fCardGroups.data(), fCardGroupCount);
  // The count is kept within the bounds of fCardGroups, so later loops over the groups can't run
  // past the array.
  fCardGroupCount = std::clamp(fCardGroupCount, 0, kCardGroups);
  switch (size) {
    case 3: return kFindPungs;
    case 4: return kFindKongs;
    case 5: return kFindQuints;
    default: return 6;
  }
}

// Picks the highest-scoring unmarked candidate and copies it to fCandidate, which stays as it was
// when none qualifies.
bool tHand::mFindCardWin() {
  tMJCardEngine& cards = mCards();
  const int32_t n = cards.mMatchForWin(*this, fOwner != nullptr ? fOwner->mGetSkill() : tPlayer::kHuman);
  float best = 0;
  bool kept = false;
  tMJHandCandidate keep;
  for (int32_t i = 0; i < n; ++i) {
    tMJHandCandidate candidate;
    float score = 0;
    bool marked = false;
    // A score must be above 0 and strictly better than the best so far, so the first of equals
    // wins: with 25, 30 and 30 the second candidate is kept.
    if (!cards.mGetWinCandidate(i, candidate, score, marked) || marked || score <= best) continue;
    best = score;
    keep = candidate;
    kept = true;
  }
  if (kept) fCandidate = keep;
  return kept;
}
