/*
 * Keeps one player's tiles as lists of pointers and moves them between concealed tiles, melds,
 * bonus tiles and discards. Additions, removals and exchanges of concealed tiles update
 * fConcealedCounts along with the list and drop the card candidates found for the old tiles.
 * Sorting follows one order per sort mode, whether by comparison or by precomputed keys. Questions
 * about the whole hand scan melds first and concealed tiles second, and a tFactsPin lets several
 * such questions share one scan. The serial form names tiles by their serials in the wall, and
 * reading fills a separate hand first, so bad input leaves this one as it was.
 */
#include "mahjong/engine/tHand.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/foundation/tVarCoding.h"
#include "game/common/tSoundIds.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

namespace {

void gRefreshSprite(const tMJLogicTile* tile) {
  if (tile->fSprite != nullptr) tile->fSprite->mUpdateFromLogicTile();
}

void gAttachSprite(tMJLogicTile* tile) {
  if (tile->fSprite != nullptr) tile->fSprite->mSetLogicTile(tile);
}

// Finds the tile by pointer, not by kind, and keeps the order of the rest. False means nothing was
// removed, which callers use to leave counts and spots alone.
bool gRemoveFrom(std::vector<tMJLogicTile*>& list, const tMJLogicTile* tile) {
  const auto at = std::find(list.begin(), list.end(), tile);
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

// The waits of the timed pass, by the preference "PassingTimePref".
constexpr double kPassSeconds[] = {1, 2, 3, 4, 5, 10, 30, 60};

}  // namespace

tHand::tHand(tGame* game) : fGame(game) {
  fSets.reserve(10);
  fConcealed.reserve(20);
  fFlowers.reserve(4);
  fSeasons.reserve(4);
  fDiscards.reserve(200);
  fTakenDiscards.reserve(50);
  const size_t specialCapacities[kSpecialSetLists] = {100, 100, 100, 10, 50};
  for (size_t i = 0; i < kSpecialSetLists; ++i) fSpecialSets[i].reserve(specialCapacities[i]);
  fWaitKinds.reserve(50);
  fWinningKinds.reserve(50);
  fConcealedCounts.mCompact();
  fUnseenCounts.mCompact();
  // A hand without a game has no stage to ask for the preference and sorts by kind.
  const int32_t sorting = fGame != nullptr ? fGame->fStage->mGetPref("SortingPref", 0) : 0;
  fSortMode = sorting != 0 ? kSortByDisplayKey : kSortByKind;
}

tHand::tHand(const tHand& other) : tHand(other, other.fConcealed, 0) {}

// Copies a hand with a concealed list of the caller's choosing; fConcealedCounts still comes from
// the other hand. The card match is not carried over, because each hand releases its own on
// destruction and a shared one would be released twice.
tHand::tHand(const tHand& other, const std::vector<tMJLogicTile*>& concealed, size_t moreSets)
    : fGame(other.fGame),
      fOwner(other.fOwner),
      fLastDrawn(other.fLastDrawn),
      fConcealedCounts(other.fConcealedCounts),
      fSortMode(other.fSortMode),
      fConcealed(concealed),
      fFlowers(other.fFlowers),
      fSeasons(other.fSeasons),
      fDiscards(other.fDiscards),
      fTakenDiscards(other.fTakenDiscards),
      fKuikaeKind(other.fKuikaeKind),
      fFuriten(other.fFuriten),
      fNoYaku(other.fNoYaku),
      fTenpai(other.fTenpai),
      fTerminalDiscards(other.fTerminalDiscards),
      fSpecialSets(other.fSpecialSets),
      fWaitTable(other.fWaitTable),
      fWaitKinds(other.fWaitKinds),
      fWinningKinds(other.fWinningKinds),
      fPassList(other.fPassList),
      fSettleStep(other.fSettleStep),
      fSpecialFlags(other.fSpecialFlags) {
  // Reserved before the assignment so that the copied sets go into the larger block, and moreSets
  // further melds can be added without moving them.
  fSets.reserve(other.fSets.size() + moreSets);
  fSets = other.fSets;
  fUnseenCounts.mCompact();
}

// Tiles are not deleted here: the hand only points at them. The card match is the one thing it
// must hand back.
tHand::~tHand() { mReleaseCardMatch(); }

tHand& tHand::mCopyFrom(const tHand& other) {
  // Without this check a self-copy would release the hand's own card match and forget its groups.
  if (this == &other) return *this;
  mReleaseCardMatch();
  // Facts gathered under a pin described the old tiles. The pin itself stays on, and the next
  // question scans again.
  fPinned.fKnown = 0;
  fGame = other.fGame;
  fOwner = other.fOwner;
  fLastDrawn = other.fLastDrawn;
  fConcealedCounts = other.fConcealedCounts;
  fCardGroupCount = 0;
  fSortMode = other.fSortMode;
  fSets = other.fSets;
  fConcealed = other.fConcealed;
  fFlowers = other.fFlowers;
  fSeasons = other.fSeasons;
  fDiscards = other.fDiscards;
  fTakenDiscards = other.fTakenDiscards;
  fKuikaeKind = other.fKuikaeKind;
  fFuriten = other.fFuriten;
  fNoYaku = other.fNoYaku;
  fTenpai = other.fTenpai;
  fTerminalDiscards = other.fTerminalDiscards;
  fSpecialSets = other.fSpecialSets;
  fWaitTable = other.fWaitTable;
  fWaitKinds = other.fWaitKinds;
  fWinningKinds = other.fWinningKinds;
  fPassList = other.fPassList;
  fSettleStep = other.fSettleStep;
  fSpecialFlags = other.fSpecialFlags;
  return *this;
}

int32_t tHand::mRuleSet() const { return fGame != nullptr ? fGame->mGetRuleSet() : 0; }

int32_t tHand::mGameState() const { return fGame != nullptr ? fGame->mGetState() : -1; }

bool tHand::mUsesRedFives() const { return mRuleSet() == kMJJapanese && fGame->mUsesRedFives(); }

tMJTableHooks* tHand::mTable() const { return fGame != nullptr ? fGame->fTable : nullptr; }

// Gives callers a usable reference even for a hand that belongs to no game.
tMJCardEngine& tHand::mCards() const { return fGame != nullptr ? *fGame->fCards : gMJNoCards(); }

bool tHand::mIsLocalUser(const tPlayer* player) const {
  return fGame != nullptr && player != nullptr && fGame->mGetPlayerNumber(player) == fGame->fNetwork->mGetLocalPlayer();
}

// May be called again without harm: the handle is reset after the release, so a second call
// returns at once. The engine is reached through fGame, so this must run before fGame is changed.
void tHand::mReleaseCardMatch() {
  if (fCardMatch == tMJCardEngine::kNoMatch) return;
  mCards().mReleaseMatch(fCardMatch);
  fCardMatch = tMJCardEngine::kNoMatch;
}

// Lighter than mReleaseCardMatch: the match stays open and only its candidates go, since they were
// found for a different set of concealed tiles.
void tHand::mDropCardCandidates() {
  if (fCardMatch != tMJCardEngine::kNoMatch) mCards().mReleaseCandidates(fCardMatch);
}

int32_t tHand::mGetKongCount() const { return mCountSetsOfKind(tTileSet::kKong); }

// Looks at concealed tiles only; jokers already in melds are not counted.
int32_t tHand::mCountJokers() const {
  return static_cast<int32_t>(
      std::count_if(fConcealed.begin(), fConcealed.end(), [](const tMJLogicTile* t) { return t->fKind == kMJJoker; }));
}

// Appends without sorting, so the caller decides when the order matters. Null is ignored.
void tHand::mAddTile(tMJLogicTile* tile) {
  if (tile == nullptr) return;
  fConcealed.push_back(tile);
  fConcealedCounts.mAdd(tile->mGetKind(), 1);
  mDropCardCandidates();
}

void tHand::mRemoveTile(tMJLogicTile* tile) {
  // A tile that is not concealed here must leave the counts untouched, or they would no longer
  // agree with the list. This also lets the meld methods pass claimed tiles through without
  // testing them.
  if (!gRemoveFrom(fConcealed, tile)) return;
  fConcealedCounts.mRemove(tile->mGetKind(), 1);
  mDropCardCandidates();
}

// Puts the replacement in the old tile's place, so the order of the hand does not shift. False,
// with nothing changed, when either tile is null or the old one is not concealed.
bool tHand::mExchangeTile(tMJLogicTile* old, tMJLogicTile* replacement) {
  if (old == nullptr || replacement == nullptr) return false;
  bool exchanged = false;
  for (tMJLogicTile*& tile : fConcealed) {
    if (tile != old) continue;
    tile = replacement;
    fConcealedCounts.mRemove(old->mGetKind(), 1);
    fConcealedCounts.mAdd(replacement->mGetKind(), 1);
    exchanged = true;
  }
  if (!exchanged) return false;
  mDropCardCandidates();
  replacement->fClaimer = nullptr;
  // The replacement takes its owner from the old tile's holder, and any earlier claim on it has
  // just been wiped.
  replacement->fOwner = old->mGetHolder();
  return true;
}

// Moves a concealed tile to the discards and tells the game, then the table, then the planner. A
// tile that is not concealed here is ignored.
void tHand::mDiscardTile(tMJLogicTile* tile) {
  if (!mContainsConcealed(tile)) return;
  tGame* game = fGame;
  fDiscards.push_back(tile);
  tile->fDiscardSpot = game != nullptr ? game->mTakeDiscardSpot() : -1;
  mRemoveTile(tile);
  tile->fOwner = fOwner;
  if (game != nullptr) {
    // Raised before the stamp, so the discard carries its own move: from move 20 the tile is
    // stamped 21. mGetLastDiscard compares these stamps.
    ++game->fMoveNumber;
    game->mSetDiscard(tile);
    tile->fDiscardedMove = game->fMoveNumber;
    game->mAddSeenTiles(tile->mGetKind(), 1);
  }
  gRefreshSprite(tile);
  mSortTiles();
  tMJTableHooks* table = mTable();
  if (tile->fKind == kMJJoker && table != nullptr) table->mDisplayHand(fOwner);
  if (game == nullptr) {
    // The kuikae kind holds for one discard only, so it is cleared here as well as at the normal
    // end.
    fKuikaeKind = kMJNoKind;
    return;
  }
  ++game->fDiscardCount;
  bool doraDiscard = false;
  if (game->mGetRuleSet() == kMJJapanese) {
    doraDiscard = tile->fDoraCount != 0 || tile->fKanDoraCount != 0 || mIsActiveRedFive(tile);
    // True for the first discard after the mark: with fRiichiMark at 5, the one that brings
    // fJapaneseDiscards to 6. The tile is marked only if no tile still in fDiscards has the mark
    // already.
    const bool riichi = fOwner != nullptr && fOwner->fJapaneseDiscards == fOwner->fRiichiMark + 1;
    const bool marked =
        std::any_of(fDiscards.begin(), fDiscards.end(), [](const tMJLogicTile* t) { return t->fRiichiDiscard != 0; });
    if (riichi && !marked) tile->mSetRiichiDiscard(1);
  }
  // The table's deadlines, the sound and the call-out belong to a game on the table.
  if (table != nullptr) {
    tMJStageHooks& stage = *game->fStage;
    const double now = stage.mGetFrameTime();
    if (stage.mGetPref("PassingPref", 0) == 2) {
      // The clamp keeps a stored preference inside the eight waits. The default 4 picks 5 seconds,
      // which becomes 5,000,000 in the units of the frame time.
      const int32_t choice = std::clamp(stage.mGetPref("PassingTimePref", 4), 0, 7);
      table->mSetAutoPassDeadline(now + kPassSeconds[choice] * 1e6);
    }
    table->mSetHoldUntil(now + 0.5e6);
    stage.mPlaySound(doraDiscard ? kSoundMJDoraDiscard : kSoundMJDiscard);
    const int32_t kind = tile->fKind;
    if (stage.mGetPref("Voices", 1) != 0 && game->mGetVoiceStyle() == 0 && fOwner != nullptr && kind != 44 &&
        kind != kMJNoKind && kind < kMJKindCount) {
      // All bonus tiles share one spoken name and jokers another. Each name has four recordings in
      // a row, chosen by turn index: kind 7 at turn index 2 plays the clip 4 * 7 + 2 = 30 after
      // the first.
      const int32_t called = gIsBonusKind(kind) ? 34 : kind == kMJJoker ? 35 : kind;
      stage.mPlayVoice(kVoiceMJTileNameFirst + 4 * called + fOwner->mGetTurnIndex());
    }
  }
  fKuikaeKind = kMJNoKind;
  // Last, so that the planner starts from the hand without the tile and with the kuikae kind
  // cleared.
  if ((game->mGetRuleSet() == kMJJapanese || game->mGetRuleSet() == kMJChinese) && fOwner != nullptr)
    game->fAI->mRestartPlanner(fOwner);
}

// Takes the current discard back out of this hand when somebody else claims it. In kClaimAll the
// tile sits in a meld rather than among the discards, so that meld gives it up instead.
void tHand::mReturnLastDiscard() {
  if (fGame == nullptr || fGame->fCurrentDiscard == nullptr) return;
  tMJLogicTile* discard = fGame->fCurrentDiscard;
  if (mGameState() == tGame::kClaimAll) {
    // A kong robbed of its added tile goes back to being a pung.
    for (tTileSet& set : fSets) {
      if (!set.mContains(discard)) continue;
      set.mRemoveTile(discard);
      set.fKind = tTileSet::kPung;
    }
    return;
  }
  // Nothing happens unless the discard came from this hand, so its spot cannot be returned on
  // behalf of another player.
  if (!gRemoveFrom(fDiscards, discard)) return;
  fTakenDiscards.push_back(discard);
  // The spot goes back to the game before the tile forgets it; after the next line the number
  // would be gone.
  fGame->mReturnDiscardSpot(discard->fDiscardSpot);
  discard->fDiscardSpot = -1;
  mSortTiles();
}

namespace {

// Each mode breaks its ties, by mCompare or by serial, so tiles at the same screen position or
// with the same display key still come out in a fixed order. gSortKey must be changed together
// with this.
bool gSortsBefore(int32_t mode, const tMJLogicTile* a, const tMJLogicTile* b) {
  if (mode == tHand::kSortAsArranged) {
    if (a->mGetScreenX() != b->mGetScreenX()) return a->mGetScreenX() < b->mGetScreenX();
    return tMJLogicTile::mCompare(a, b);
  }
  if (mode == tHand::kSortByDisplayKey) {
    if (a->mGetDisplayKey() != b->mGetDisplayKey()) return a->mGetDisplayKey() < b->mGetDisplayKey();
    return a->fSerial < b->fSerial;
  }
  return tMJLogicTile::mCompare(a, b);
}

// A tile's place in a sort mode: two keys compared in turn give gSortsBefore's answer.
struct tSortKey {
  // Compared first; fSecond decides only between equal values. fTile is carried along and takes no
  // part in the comparison.
  int64_t fFirst;
  int64_t fSecond;
  tMJLogicTile* fTile;
  bool operator<(const tSortKey& other) const {
    return fFirst != other.fFirst ? fFirst < other.fFirst : fSecond < other.fSecond;
  }
};

// The size of the key array on the stack in mSortTiles. Longer lists are sorted by direct
// comparison instead.
constexpr size_t kKeyedSortTiles = 64;

tSortKey gSortKey(int32_t mode, tMJLogicTile* tile, bool american) {
  // tMJLogicTile::mCompare: the kind counted (an American bonus tile as its group, a joker by
  // what it stands for), then the serial.
  int32_t counted = tile->fKind;
  // Must come before the joker step, which then works on the final kind: a joker is placed by the
  // kind it stands for.
  if (american && gIsBonusKind(counted)) counted -= 42;
  if (counted == kMJJoker) counted = tile->fJokerKind;
  // Kind and serial packed into one number with the kind on top, so a serial can never outweigh
  // it: kind 5 with serial 900 still comes before kind 6 with serial 0.
  const int64_t compared = static_cast<int64_t>(counted) * (int64_t{1} << 32) + tile->fSerial;
  if (mode == tHand::kSortAsArranged) return {tile->mGetScreenX(), compared, tile};
  if (mode == tHand::kSortByDisplayKey) return {tile->mGetDisplayKey(), tile->fSerial, tile};
  return {compared, 0, tile};
}

}  // namespace

void tHand::mSortTiles() { mSortTiles(fConcealed); }

void tHand::mSortTiles(std::vector<tMJLogicTile*>& tiles) const { mSortTiles(tiles.data(), tiles.size()); }

// How many leading tiles may be sorted: 13 of a dealer's 14 during those states. The test for zero
// matters because taking one from an unsigned 0 would wrap to a huge count.
size_t tHand::mSortedCount(size_t count) const {
  const int32_t state = mGameState();
  const bool passing = state == tGame::kDealing || state == tGame::kCharleston3 || state == tGame::kSecondCharleston3;
  // While dealing and passing, the dealer's fourteenth tile stays apart at the end.
  if (fSortMode != kSortAsArranged && passing && fOwner != nullptr && fOwner->mGetSeatIndex() == 0 && count != 0)
    return count - 1;
  return count;
}

// Sorts the first mSortedCount tiles in place and never touches one held apart at the end.
void tHand::mSortTiles(tMJLogicTile** tiles, size_t size) const {
  const size_t count = mSortedCount(size);
  const int32_t mode = fSortMode;
  if (count > kKeyedSortTiles) {
    std::sort(tiles, tiles + count,
              [mode](const tMJLogicTile* a, const tMJLogicTile* b) { return gSortsBefore(mode, a, b); });
    return;
  }
  // The same order, with each tile's place worked out once instead of at every comparison.
  tSortKey keyed[kKeyedSortTiles];
  const tGame* game = nullptr;
  bool american = false;
  for (size_t i = 0; i < count; ++i) {
    // The rule set is looked up again only when a tile belongs to a different game from the one
    // before, which in an ordinary hand means once.
    if (i == 0 || tiles[i]->fGame != game) {
      game = tiles[i]->fGame;
      american = game != nullptr && game->mGetRuleSet() == kMJAmerican;
    }
    keyed[i] = gSortKey(mode, tiles[i], american);
  }
  // Most hands are kept sorted: tiles already in strictly rising order are in the one order.
  const auto notRising = [](const tSortKey& a, const tSortKey& b) { return !(a < b); };
  // Equal keys count as not rising, so the early return is taken only when the order leaves no
  // choice. An empty or single-tile list returns here too.
  if (std::adjacent_find(keyed, keyed + count, notRising) == keyed + count) return;
  std::sort(keyed, keyed + count);
  for (size_t i = 0; i < count; ++i) tiles[i] = keyed[i].fTile;
}

// Sorts every concealed tile, including the dealer's last one that mSortTiles may hold apart.
void tHand::mSortPlain() {
  const int32_t mode = fSortMode;
  std::sort(fConcealed.begin(), fConcealed.end(),
            [mode](const tMJLogicTile* a, const tMJLogicTile* b) { return gSortsBefore(mode, a, b); });
}

// Orders the melds from index first onward by their first tiles and leaves the earlier ones in
// place. The settlement passes the number of melds held before it began, so with 2 of those and 5
// in all, only indexes 2 to 4 move.
void tHand::mSortSets(int32_t first) {
  if (fSortMode == kSortAsArranged || first < 0) return;
  const auto n = static_cast<int32_t>(fSets.size());
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = first; i + 1 < n; ++i) {
      tTileSet& a = fSets[static_cast<size_t>(i)];
      tTileSet& b = fSets[static_cast<size_t>(i + 1)];
      // Swaps only when the later meld sorts strictly earlier. Swapping equal ones would keep
      // setting swapped and the loop would not end. Empty melds have no tile to compare and are
      // not moved.
      if (a.fTiles.empty() || b.fTiles.empty() || !gSortsBefore(fSortMode, b.fTiles.front(), a.fTiles.front()))
        continue;
      std::swap(a, b);
      swapped = true;
    }
  }
}

// Stores a copy of the set and takes its tiles out of the concealed ones through mRemoveTile, so
// the counts follow. Null entries in the set are allowed here.
void tHand::mAddSet(tTileSet& set) {
  set.mStampMove();
  fSets.push_back(set);
  for (tMJLogicTile* tile : set.fTiles)
    if (tile != nullptr) mRemoveTile(tile);
}

void tHand::mExposeSet(tTileSet& set) {
  fSets.push_back(set);
  set.mStampMove();
  set.mExpose();
  // A tile claimed from another player is not in fConcealed, and mRemoveTile passes over it.
  for (tMJLogicTile* tile : set.fTiles) mRemoveTile(tile);
}

// Searches from the back and moves the last pair to the end while the others keep their order:
// pung, pair, chow, kong becomes pung, chow, kong, pair. Without a pair nothing changes.
void tHand::mMovePairSetLast() {
  for (size_t i = fSets.size(); i-- > 0;) {
    if (fSets[i].fKind != tTileSet::kPair) continue;
    std::rotate(fSets.begin() + static_cast<std::ptrdiff_t>(i), fSets.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                fSets.end());
    return;
  }
}

void tHand::mReplaceFlower() { mReplaceBonus(true); }
void tHand::mReplaceSeason() { mReplaceBonus(false); }

// Sets aside one bonus tile per call, the first one found, so a hand with several needs several
// calls.
void tHand::mReplaceBonus(bool flowers) {
  const auto isKind = flowers ? gIsFlowerKind : gIsSeasonKind;
  const auto at =
      std::find_if(fConcealed.begin(), fConcealed.end(), [isKind](const tMJLogicTile* t) { return isKind(t->fKind); });
  if (at != fConcealed.end()) {
    tMJLogicTile* tile = *at;
    mRemoveTile(tile);
    std::vector<tMJLogicTile*>& aside = flowers ? fFlowers : fSeasons;
    aside.push_back(tile);
    // Tested right after the push, so the payment is made once, as the fourth tile arrives. At a
    // table of four it balances: three players pay 1000 each and the holder gains 3000.
    if (aside.size() == 4 && fGame != nullptr) {
      // The complete bouquet: everybody else pays 1000 and the holder gains 3000.
      tMJTableHooks* table = mTable();
      if (table != nullptr) table->mAnimateBouquet(tile->fSprite);
      for (tPlayer* player : fGame->fPlayers) player->fScore += player == fOwner ? 3000 : -1000;
      if (table != nullptr) {
        const bool user = mIsLocalUser(fOwner);
        const char* tag = flowers ? (user ? "tMJHelpUserBouquetFlowers" : "tMJHelpOtherBouquetFlowers")
                                  : (user ? "tMJHelpUserBouquetSeasons" : "tMJHelpOtherBouquetSeasons");
        table->mShowHint(tag, fOwner);
      }
    }
    gAttachSprite(tile);
    mSortTiles();
    // The replacement is drawn only in kDealDone, after the bonus tile has left the hand and the
    // rest is sorted. It may be a bonus tile itself, which takes another call.
    if (mGameState() == tGame::kDealDone && fOwner != nullptr) fOwner->mDrawTile(tPlayer::kDrawReplacement);
  }
  if (mTable() != nullptr) fGame->fStage->mPlaySound(kSoundMJMeld);
}

void tHand::mUpdateTileSprites() {
  if (tMJTableHooks* table = mTable()) table->mRedraw();
  for (tMJLogicTile* tile : fConcealed) gAttachSprite(tile);
  for (const tTileSet& set : fSets)
    for (tMJLogicTile* tile : set.fTiles) gAttachSprite(tile);
  for (tMJLogicTile* tile : fFlowers) gAttachSprite(tile);
  for (tMJLogicTile* tile : fSeasons) gAttachSprite(tile);
}

void tHand::mRevealConcealed() {
  for (tMJLogicTile* tile : fConcealed) {
    tile->fFaceUp = 1;
    gRefreshSprite(tile);
  }
}

// While a pin stands, the facts are worked out at most once and reused. The hand's tiles must not
// change in that time, because mAddTile and mRemoveTile do not clear pinned facts.
tHand::tFactsPin::tFactsPin(const tHand& hand)
    : fHand(hand), fOuterKnown(hand.fPinned.fKnown), fOuterOn(hand.fPinned.fOn) {
  fHand.fPinned.fOn = true;
  fHand.fPinned.fKnown = 0;
}

// The outer pin's facts were those of the same tiles: it keeps what it knew.
tHand::tFactsPin::~tFactsPin() {
  // With no outer pin the known bits are dropped as well, so a later pin or question cannot pick
  // up old facts.
  fHand.fPinned.fOn = fOuterOn;
  fHand.fPinned.fKnown = fOuterOn ? fOuterKnown : 0;
}

namespace {

// The latest tile of those met in turn: the last of the highest move stamp.
struct tLatestFinder {
  tMJLogicTile* fLatest = nullptr;
  int32_t fStamp = 0;
  void operator()(tMJLogicTile* tile) {
    const int32_t stamp = tile->mGetMoveStamp();
    // Equal stamps go to the tile met later. As melds are visited before concealed tiles, a
    // concealed tile stamped 7 wins over a meld tile stamped 7; every scan must keep that order to
    // give the same answer.
    if (fLatest == nullptr || stamp >= fStamp) {
      fLatest = tile;
      fStamp = stamp;
    }
  }
};

// A kind's class bits for the tile facts: its suit's bit (0 to 2), then honour, terminal, simple.
constexpr uint32_t kHonourClass = 8, kTerminalClass = 16, kSimpleClass = 32;
// A terminal of suit 1, for example, has its suit's bit 2 and the terminal bit 16. Bits from many
// tiles can be joined with OR, which is how mTileFacts sums up a hand.
constexpr uint32_t gClassOf(int32_t kind) {
  return (gIsSuitKind(kind) ? 1u << gSuitOf(kind) : 0u) | (gIsHonourKind(kind) ? kHonourClass : 0u) |
         (gIsTerminalKind(kind) ? kTerminalClass : 0u) | (gIsSimpleTile(kind) ? kSimpleClass : 0u);
}
// Worked out at compile time for kinds 0 to 63. Six bits are in use, at most 63 in value, so a
// byte holds them.
constexpr std::array<uint8_t, 64> kClasses = [] {
  std::array<uint8_t, 64> classes{};
  for (int32_t kind = 0; kind < 64; ++kind) classes[static_cast<size_t>(kind)] = static_cast<uint8_t>(gClassOf(kind));
  return classes;
}();

}  // namespace

tMJLogicTile* tHand::mGetLatestTile() const {
  if (fPinned.fOn) {
    // mTileFacts records the latest tile in the same pass, so asking for either fact under a pin
    // pays for both.
    if ((fPinned.fKnown & kPinnedLatest) == 0) mTileFacts(fPinned.fTiles);
    return fPinned.fLatest;
  }
  tLatestFinder latest;
  for (const tTileSet& set : fSets)
    for (tMJLogicTile* tile : set.fTiles) latest(tile);
  for (tMJLogicTile* tile : fConcealed) latest(tile);
  return latest.fLatest;
}

// One pass over the melds' tiles and then the concealed ones, as mGetLatestTile goes: the hand is
// concealed when every tile but the latest is self-drawn, all self-drawn when every one is.
const tHand::tTileFacts& tHand::mTileFacts(tTileFacts& unpinned) const {
  if (fPinned.fOn && (fPinned.fKnown & kPinnedTiles) != 0) return fPinned.fTiles;
  // The result is written to the pin's storage or to the caller's, and the returned reference is
  // good only as long as that storage is. Callers without a pin must keep their object alive.
  tTileFacts& facts = fPinned.fOn ? fPinned.fTiles : unpinned;
  tLatestFinder latest;
  const tMJLogicTile* claimed = nullptr;  // a tile not self-drawn
  bool claimedMore = false;               // and another one
  uint32_t classes = 0;
  const auto note = [&](tMJLogicTile* tile) {
    latest(tile);
    const int32_t kind = tile->fKind;
    classes |= kind >= 0 && kind < 64 ? kClasses[static_cast<size_t>(kind)] : gClassOf(kind);
    if (!mIsSelfDrawn(tile)) {
      // The same tile met twice does not count as a second claimed one, so only a different tile
      // rules out a concealed hand.
      claimedMore = claimedMore || (claimed != nullptr && claimed != tile);
      claimed = tile;
    }
  };
  for (const tTileSet& set : fSets)
    for (tMJLogicTile* tile : set.fTiles) note(tile);
  for (tMJLogicTile* tile : fConcealed) note(tile);
  // One claimed tile is forgiven if it is the latest, as when a hand is completed by a discard:
  // fConcealed is then true and fAllSelfDrawn false. An empty hand has no latest tile and gets
  // false for both.
  facts.fConcealed = latest.fLatest != nullptr && (claimed == nullptr || (!claimedMore && claimed == latest.fLatest));
  facts.fAllSelfDrawn = latest.fLatest != nullptr && claimed == nullptr;
  // Counts the suits present: with suits 0 and 2 the low bits are 101, giving 1 + 0 + 1 = 2.
  facts.fSuits = static_cast<int32_t>((classes & 1u) + (classes >> 1 & 1u) + (classes >> 2 & 1u));
  facts.fHonours = (classes & kHonourClass) != 0;
  facts.fTerminals = (classes & kTerminalClass) != 0;
  facts.fSimples = (classes & kSimpleClass) != 0;
  if (fPinned.fOn) {
    fPinned.fLatest = latest.fLatest;
    fPinned.fKnown |= kPinnedLatest | kPinnedTiles;
  }
  return facts;
}

// Never returns null: without an honour it answers with a shared tile of kind kMJNoKind, so
// callers can read its kind directly. Here equal stamps go to the tile met first.
const tMJLogicTile* tHand::mGetLatestHonour() const {
  static const tMJLogicTile kNoHonour(kMJNoKind);
  const tMJLogicTile* latest = nullptr;
  const auto consider = [&latest](const tMJLogicTile* tile) {
    if (gIsHonourKind(tile->fKind) && (latest == nullptr || tile->mGetMoveStamp() > latest->mGetMoveStamp()))
      latest = tile;
  };
  for (const tTileSet& set : fSets)
    for (const tMJLogicTile* tile : set.fTiles) consider(tile);
  for (const tMJLogicTile* tile : fConcealed) consider(tile);
  return latest != nullptr ? latest : &kNoHonour;
}

// The later of the last discard still lying and the last one taken by somebody, by move stamp.
// With stamps 18 and 21 the tile stamped 21 is returned; null only when both lists are empty.
tMJLogicTile* tHand::mGetLastDiscard() const {
  tMJLogicTile* discard = fDiscards.empty() ? nullptr : fDiscards.back();
  tMJLogicTile* taken = fTakenDiscards.empty() ? nullptr : fTakenDiscards.back();
  if (discard == nullptr) return taken;
  if (taken == nullptr) return discard;
  return taken->fDiscardedMove > discard->fDiscardedMove ? taken : discard;
}

// Builds melds from the concealed tiles to fit the groups of fCandidate. Tiles are first only
// marked as used, and the hand changes at the very end, so giving up midway leaves its melds as
// they were.
void tHand::mArrangeByCard() {
  const std::vector<tMJCardGroup>& groups = fCandidate.fGroups;
  std::vector<uint8_t> used(fConcealed.size(), 0);
  std::vector<tTileSet> melds(groups.size());
  std::vector<uint8_t> built(groups.size(), 0);
  const auto take = [&](int32_t kind, bool joker) -> tMJLogicTile* {
    for (size_t i = 0; i < fConcealed.size(); ++i) {
      const int32_t held = fConcealed[i]->fKind;
      if (!used[i] && (joker ? held == kMJJoker : gTileTypesMatch(kind, held))) {
        used[i] = 1;
        return fConcealed[i];
      }
    }
    return nullptr;
  };
  // Groups without jokers first, so the jokers go where they are allowed.
  for (const bool jokers : {false, true}) {
    for (size_t g = 0; g < groups.size(); ++g) {
      if (groups[g].fAllowsJokers != jokers) continue;
      // Saved so that a group that cannot be filled gives back the tiles it had already taken.
      const std::vector<uint8_t> before = used;
      tTileSet meld;
      bool filled = true;
      for (const int32_t kind : groups[g].fKinds) {
        tMJLogicTile* tile = take(kind, false);
        // A real tile is preferred; a joker is spent only when none is left.
        if (tile == nullptr && jokers) tile = take(kind, true);
        if (tile == nullptr || !meld.mAddTile(tile)) {
          filled = false;
          break;
        }
      }
      if (filled) {
        melds[g] = meld;
        built[g] = 1;
      } else if (jokers) {
        // A joker group that cannot be filled ends the attempt: no meld has been added yet, and
        // the hand is merely sorted. A group without jokers is skipped instead, and its tiles stay
        // free for the others.
        mSortPlain();
        return;
      } else {
        used = before;
      }
    }
  }
  // Added only now because mAddSet removes tiles from fConcealed, which would shift the positions
  // that the used marks refer to. The melds come out in the order of the groups, not in the order
  // they were filled.
  for (size_t g = 0; g < groups.size(); ++g)
    if (built[g]) mAddSet(melds[g]);
}

int32_t tHand::mCountSetsOfKind(int32_t kind) const {
  return static_cast<int32_t>(
      std::count_if(fSets.begin(), fSets.end(), [kind](const tTileSet& s) { return s.fKind == kind; }));
}

// A set is judged by its first tile alone, and the true or false answer is added as 1 or 0.
int32_t tHand::mCountHonourSets(int32_t kind, bool winds) const {
  int32_t n = 0;
  for (const tTileSet& set : fSets) {
    if (set.fKind != kind || set.fTiles.empty()) continue;
    const int32_t first = set.fTiles.front()->fKind;
    n += winds ? gIsWindKind(first) : gIsDragonKind(first);
  }
  return n;
}

// The serial form.

namespace {

void gWriteTileList(tVarWriter& writer, const std::vector<tMJLogicTile*>& list) {
  writer.mSigned(static_cast<int32_t>(list.size()));
  for (const tMJLogicTile* tile : list) writer.mUnsigned(tile->fSerial);
}

// The writer appends to the same buffer as out, so the count comes out ahead of the sets.
void gWriteSets(tVarWriter& writer, std::vector<uint8_t>& out, const std::vector<tTileSet>& sets) {
  writer.mSigned(static_cast<int32_t>(sets.size()));
  for (const tTileSet& set : sets) set.mWrite(out);
}

void gWriteKinds(tVarWriter& writer, const std::vector<int32_t>& kinds) {
  writer.mSigned(static_cast<int32_t>(kinds.size()));
  for (const int32_t kind : kinds) writer.mSigned(kind);
}

// Tiles that may be in one place only: concealed, melds, flowers, seasons, discards, pass list.
class tPlacedTiles {
 public:
  explicit tPlacedTiles(const tWall& wall) : fPlaced(static_cast<size_t>(wall.mGetTileCount()), 0) {}
  // True the first time a tile is placed. The readers stop at the first repeat, so a counter never
  // gets far enough to wrap.
  bool mPlace(const tMJLogicTile* tile) { return fPlaced[tile->fSerial]++ == 0; }

 private:
  std::vector<uint8_t> fPlaced;
};

// The count and each serial are checked against the wall before use, so bad input cannot index
// past inList or the wall. A tile may appear once in the list, and with placed given, once among
// all lists sharing it.
bool gReadTileList(tVarReader& in, const tWall& wall, std::vector<tMJLogicTile*>& list, tPlacedTiles* placed) {
  int32_t count = 0;
  if (!in.mSignedIn(count, 0, wall.mGetTileCount())) return false;
  list.clear();
  std::vector<uint8_t> inList(static_cast<size_t>(wall.mGetTileCount()), 0);
  for (int32_t i = 0; i < count; ++i) {
    uint32_t serial = 0;
    if (!in.mUnsignedBelow(serial, static_cast<uint32_t>(wall.mGetTileCount()))) return false;
    tMJLogicTile* tile = wall.mGetTile(serial);
    if (inList[serial]++ != 0 || (placed != nullptr && !placed->mPlace(tile))) return in.mFail();
    list.push_back(tile);
  }
  return true;
}

// Without placed, sets may share tiles with each other and with the hand, as the special sets do.
bool gReadSets(tVarReader& in, const tWall& wall, std::vector<tTileSet>& sets, tPlacedTiles* placed) {
  int32_t count = 0;
  if (!in.mSignedIn(count, 0, wall.mGetTileCount())) return false;
  sets.clear();
  for (int32_t i = 0; i < count; ++i) {
    tTileSet set;
    if (!set.mRead(in, wall)) return false;
    if (placed != nullptr)
      for (const tMJLogicTile* tile : set.fTiles)
        if (!placed->mPlace(tile)) return in.mFail();
    sets.push_back(set);
  }
  return true;
}

bool gReadKinds(tVarReader& in, std::vector<int32_t>& kinds) {
  int32_t count = 0;
  if (!in.mSignedIn(count, 0, kMJMaxTiles)) return false;
  kinds.clear();
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = 0;
    if (!in.mSignedIn(kind, 0, kMJKindCount - 1)) return false;
    kinds.push_back(kind);
  }
  return true;
}

}  // namespace

// The order of the fields is the format: mRead must take them in exactly this order. The owner is
// not written, nor are the concealed counts, which the reader rebuilds from the tiles.
size_t tHand::mWrite(std::vector<uint8_t>& out) const {
  tVarWriter writer(out);
  writer.mSigned(fLastDrawn != nullptr ? 1 : 0);
  if (fLastDrawn != nullptr) writer.mUnsigned(fLastDrawn->fSerial);
  writer.mUnsigned(fSettleStep);
  writer.mSigned(fCardGroupCount);
  for (int32_t i = 0; i < fCardGroupCount && i < kCardGroups; ++i) writer.mSigned(fCardGroups[static_cast<size_t>(i)]);
  writer.mSigned(fKuikaeKind);
  writer.mSigned(fSortMode);
  for (const uint8_t flag : fSpecialFlags) writer.mSigned(flag);
  for (const uint8_t flag : {fFuriten, fNoYaku, fTenpai, fTerminalDiscards}) writer.mSigned(flag);
  for (const auto* list : {&fConcealed, &fFlowers, &fSeasons, &fDiscards, &fTakenDiscards, &fPassList})
    gWriteTileList(writer, *list);
  gWriteSets(writer, out, fSets);
  for (const std::vector<tTileSet>& sets : fSpecialSets) gWriteSets(writer, out, sets);
  gWriteKinds(writer, fWaitKinds);
  gWriteKinds(writer, fWinningKinds);
  return writer.mWritten();
}

bool tHand::mRead(tVarReader& in, const tWall& wall) {
  // Everything is read into this hand first. Each early return leaves the present hand, its card
  // match included, unchanged.
  tHand read(fGame);
  const auto tiles = static_cast<uint32_t>(wall.mGetTileCount());
  int32_t hasLast = 0;
  if (!in.mSignedIn(hasLast, 0, 1)) return false;
  if (hasLast) {
    uint32_t serial = 0;
    if (!in.mUnsignedBelow(serial, tiles)) return false;
    read.fLastDrawn = wall.mGetTile(serial);
  }
  // One more than the tile count, since a finished pass leaves the step just past the last tile:
  // with 136 tiles, 136 itself is accepted.
  in.mUnsignedBelow(read.fSettleStep, tiles + 1);
  in.mSignedIn(read.fCardGroupCount, 0, kCardGroups);
  for (int32_t i = 0; i < read.fCardGroupCount && in.mOk(); ++i) in.mSigned(read.fCardGroups[static_cast<size_t>(i)]);
  in.mSignedIn(read.fKuikaeKind, 0, kMJKindCount - 1);
  in.mSignedIn(read.fSortMode, kSortAsArranged, kSortByDisplayKey);
  for (uint8_t& flag : read.fSpecialFlags) in.mFlag(flag);
  for (uint8_t* flag : {&read.fFuriten, &read.fNoYaku, &read.fTenpai, &read.fTerminalDiscards}) in.mFlag(*flag);
  // Checks the plain fields above in one go, before any list is read.
  if (!in.mOk()) return false;
  tPlacedTiles placed(wall);
  // The taken discards get no shared check, because such a tile may turn up elsewhere. Only the
  // clash with the hand's own discards is refused, further down.
  if (!gReadTileList(in, wall, read.fConcealed, &placed) || !gReadTileList(in, wall, read.fFlowers, &placed) ||
      !gReadTileList(in, wall, read.fSeasons, &placed) || !gReadTileList(in, wall, read.fDiscards, &placed) ||
      !gReadTileList(in, wall, read.fTakenDiscards, nullptr) || !gReadTileList(in, wall, read.fPassList, &placed) ||
      !gReadSets(in, wall, read.fSets, &placed))
    return false;
  for (std::vector<tTileSet>& sets : read.fSpecialSets)
    if (!gReadSets(in, wall, sets, nullptr)) return false;
  if (!gReadKinds(in, read.fWaitKinds) || !gReadKinds(in, read.fWinningKinds)) return false;
  // A discard cannot also be among the discards taken from this player.
  for (const tMJLogicTile* tile : read.fTakenDiscards)
    if (std::find(read.fDiscards.begin(), read.fDiscards.end(), tile) != read.fDiscards.end()) return in.mFail();
  // Rebuilt from the tiles rather than read, so the counts agree with the list.
  for (const tMJLogicTile* tile : read.fConcealed) read.fConcealedCounts.mAdd(tile->mGetKind(), 1);
  read.fOwner = fOwner;
  // Released while the handle is still at hand; the hand read in has other tiles, for which the
  // old match would not hold.
  mReleaseCardMatch();
  *this = read;
  // Set separately because mCopyFrom does not carry the card groups and puts their count at 0.
  fCardGroupCount = read.fCardGroupCount;
  fCardGroups = read.fCardGroups;
  return true;
}

bool tHand::mRead(tVarReader& in) {
  // Serials mean nothing without a wall to look them up in, so the reader is marked as failed.
  if (fGame == nullptr || fGame->fWall == nullptr) return in.mFail();
  return mRead(in, *fGame->fWall);
}
