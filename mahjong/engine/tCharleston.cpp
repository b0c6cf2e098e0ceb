// The Charleston: the American passes with the second-Charleston vote, the optional pass and
// the mish, the Western passes, and the blind passes of both. A pass moves the player's marked
// concealed tiles into its receiver's pass list; the tiles reach the receiver's hand once both
// have passed (or, for a blind pass and the mish, once all four have).
#include <algorithm>
#include <array>

#include "engine/foundation/tRandom.h"
#include "game/common/tSoundIds.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tTurnHelpers.h"
#include "mahjong/engine/tWall.h"

namespace {

constexpr double kNoticeHold = 2500000;

void gRefresh(tMJLogicTile* tile) {
  if (tile->fSprite != nullptr) tile->fSprite->mUpdateFromLogicTile();
}

// The tile joins the player's concealed tiles, unmarked and face up.
void gTake(tPlayer* player, tMJLogicTile* tile) {
  tile->fOwner = player;
  tile->fMarked = 0;
  tile->mReveal();
  player->fHand->mAddTile(tile);
  gRefresh(tile);
}

void gTakeList(tPlayer* player, std::vector<tMJLogicTile*>& list) {
  for (tMJLogicTile* tile : list) gTake(player, tile);
  list.clear();
}

bool gBySerial(const tMJLogicTile* a, const tMJLogicTile* b) { return a->fSerial < b->fSerial; }

}  // namespace

// The receiver of a player's pass in the current state.
static tPlayer* gReceiver(tGame& game, tPlayer* p) {
  switch (game.fState) {
    case tGame::kCharleston1: return p->mGetNextSeatPlayer();
    case tGame::kSecondCharleston1:
    case tGame::kCharleston3: return p->mGetPreviousSeatPlayer();
    case tGame::kSecondCharleston3: return p->mGetNextSeatPlayer();
    case tGame::kMish: return p;
    default: return p->mGetOppositePlayer();
  }
}

// The marked concealed tiles of p go, face down, to the receiver's pass list; whether any went.
static bool gSendMarked(tPlayer* p, tPlayer* receiver) {
  std::vector<tMJLogicTile*> marked;
  for (tMJLogicTile* tile : p->fHand->fConcealed)
    if (tile->fMarked) marked.push_back(tile);
  for (tMJLogicTile* tile : marked) {
    p->fHand->mRemoveTile(tile);
    tile->fOwner = receiver;
    tile->fMarked = 0;
    tile->mHide();
    gRefresh(tile);
    receiver->fHand->fPassList.push_back(tile);
  }
  return !marked.empty();
}

// After the last pass of a state: the dealer's last tile is its latest (and selected when it is
// the user's) when play starts next, else the user holds no latest tile.
static void gAfterPasses(tGame& game, int32_t next) {
  tPlayer* user = game.mGetUserPlayer();
  tPlayer* dealer = game.fCurrentPlayer;
  if (next == tGame::kPlayerJustDrew && dealer != nullptr && !dealer->fHand->fConcealed.empty()) {
    dealer->fHand->fLastDrawn = dealer->fHand->fConcealed.back();
    if (dealer == user) {
      if (game.fSelectedTile != dealer->fHand->fLastDrawn) game.mSelectTile(dealer->fHand->fLastDrawn);
      return;
    }
  }
  if (user != nullptr) user->fHand->fLastDrawn = nullptr;
  game.mSelectTile(nullptr);
}

static void gHintWhoThinks(tGame& game) {
  const tPlayer* user = game.mGetUserPlayer();
  if (game.mAllPassed() || user == nullptr || !user->fPassed || game.fTable == nullptr) return;
  for (tPlayer* p : game.fPlayers)
    if (!p->fPassed) {
      game.fTable->mShowHint("tMJHelpThink", p);
      return;
    }
}

void tAmericanGame::mOnCharlestonPass(tPlayer* p) {
  p->fPassed = 1;
  tPlayer* r = gReceiver(*this, p);
  tPlayer* user = mGetUserPlayer();
  const size_t userHeld = user != nullptr ? user->fHand->fConcealed.size() : 0;
  const bool gave = gSendMarked(p, r);
  const bool all = mAllPassed();
  int32_t next = -1;
  switch (fState) {
    case kCharleston1:
    case kCharleston2:
    case kSecondCharleston2:
      gTakeList(p, p->fHand->fPassList);
      if (r->fPassed) gTakeList(r, r->fHand->fPassList);
      next = fState == kCharleston1 ? kCharleston2 : fState == kCharleston2 ? kCharleston3 : kSecondCharleston3;
      break;
    case kSecondCharleston1:
      p->fFrishVote = gave ? 1 : 0;
      if (!all) break;
      if (!mAllWantFrish()) {
        // Every pass goes back to its giver.
        for (tPlayer* q : fPlayers) gTakeList(q, q->mGetPreviousSeatPlayer()->fHand->fPassList);
        if (fTable != nullptr) {
          fTable->mSetHoldUntil(fStage->mGetFrameTime() + kNoticeHold);
          fTable->mShowClaimNotice(76, nullptr);
        }
        next = kOptionalCharleston;
      } else {
        for (tPlayer* q : fPlayers) gTakeList(q, q->fHand->fPassList);
        next = kSecondCharleston2;
      }
      break;
    case kOptionalCharleston:
      if (r->fPassed) {
        // Only as many tiles change hands as the smaller offer; the rest go back.
        std::vector<tMJLogicTile*>& mine = p->fHand->fPassList;
        std::vector<tMJLogicTile*>& theirs = r->fHand->fPassList;
        std::sort(mine.begin(), mine.end(), gBySerial);
        std::sort(theirs.begin(), theirs.end(), gBySerial);
        const size_t n = std::min(mine.size(), theirs.size());
        for (size_t i = 0; i < mine.size(); ++i) gTake(i < n ? p : r, mine[i]);
        for (size_t i = 0; i < theirs.size(); ++i) gTake(i < n ? r : p, theirs[i]);
        mine.clear();
        theirs.clear();
      }
      next = fRules.MJMish ? kMish : kPlayerJustDrew;
      break;
    case kMish:
      if (all) {
        int32_t total = 0;
        std::array<int32_t, 4> owed{};
        for (size_t j = 0; j < 4; ++j) {
          std::vector<tMJLogicTile*>& list = fPlayers[j]->fHand->fPassList;
          std::sort(list.begin(), list.end(), gBySerial);
          owed[j] = static_cast<int32_t>(list.size());
          total += owed[j];
        }
        // The same draws on every machine, from a generator of the mish's own.
        uint32_t seed = static_cast<uint32_t>(fHandNumber + 5303);
        for (size_t j = 0; j < 4; ++j) {
          std::vector<tMJLogicTile*> list;
          list.swap(fPlayers[j]->fHand->fPassList);
          for (tMJLogicTile* tile : list) {
            int32_t x = gRandomNext(seed) % std::max(total, 1);
            size_t k = 0;
            while (k < 3 && x >= owed[k]) x -= owed[k++];
            --owed[k];
            --total;
            gTake(fPlayers[k], tile);
          }
        }
      }
      next = kPlayerJustDrew;
      break;
    default: break;
  }
  if (all && next >= 0) {
    for (tPlayer* q : fPlayers) q->fHand->mSortPlain();
    mSetState(next, kSource, kLine);
    gAfterPasses(*this, next);
  }
  const bool received = user != nullptr && user->fHand->fConcealed.size() != userHeld;
  const bool emptyVote = fState == kSecondCharleston1 && !gave;
  if (fTable != nullptr && !emptyVote && ((gave && p == user) || received)) fStage->mPlaySound(kSoundMJCharleston);
  gHintWhoThinks(*this);
  if (fTable != nullptr)
    for (tPlayer* q : fPlayers) fTable->mDisplayHand(q);
}

void tWesternGame::mOnCharlestonPass(tPlayer* p) {
  if (fState != kCharleston1 && fState != kCharleston2) return;
  p->fPassed = 1;
  tPlayer* r = fState == kCharleston1 ? p->mGetNextSeatPlayer() : p->mGetOppositePlayer();
  tPlayer* user = mGetUserPlayer();
  const size_t userHeld = user != nullptr ? user->fHand->fConcealed.size() : 0;
  const bool gave = gSendMarked(p, r);
  gTakeList(p, p->fHand->fPassList);
  if (r->fPassed) gTakeList(r, r->fHand->fPassList);
  if (mAllPassed()) {
    mSortAndShowHands();
    mSetState(fState == kCharleston1 ? kCharleston2 : kCharleston3, kSource, kLine);
  }
  const bool received = user != nullptr && user->fHand->fConcealed.size() != userHeld;
  if (fTable != nullptr && ((gave && p == user) || received)) fStage->mPlaySound(kSoundMJCharleston);
  gHintWhoThinks(*this);
}

void tGame::mOnBlindPass(tPlayer* p, const std::vector<int32_t>& serials) {
  p->fPassed = 1;
  const bool user = mIsUser(p);
  bool any = false;
  for (const int32_t serial : serials) {
    tMJLogicTile* tile = serial >= 0 ? fWall->mGetTile(static_cast<uint32_t>(serial)) : nullptr;
    if (tile == nullptr || !p->fHand->mContainsConcealed(tile)) continue;
    p->fHand->mRemoveTile(tile);
    tile->fMarked = 0;
    p->fHand->fPassList.push_back(tile);
    if (user && tile->fSprite != nullptr) tile->fSprite->mHide();
    any = true;
  }
  if (user && any && fTable != nullptr) {
    for (tPlayer* q : fPlayers) fTable->mDisplayHand(q);
    fStage->mPlaySound(kSoundMJCharleston);
  }
  if (!mAllPassed()) {
    gHintWhoThinks(*this);
    return;
  }
  // Routing: each player fills up to what it held from the pool of tiles passed on to it, then
  // adds its own pass to the pool; tiles it does not take travel on unseen.
  std::array<size_t, 4> target{};
  for (size_t i = 0; i < 4; ++i)
    target[i] = fPlayers[i]->fHand->fConcealed.size() + fPlayers[i]->fHand->fPassList.size();
  const auto satisfied = [&] {
    for (size_t i = 0; i < 4; ++i)
      if (fPlayers[i]->fHand->fConcealed.size() < target[i]) return false;
    return true;
  };
  std::vector<tMJLogicTile*> pool;
  tPlayer* q = fPlayers[0];
  const bool toLeft = fState == kCharleston3;
  // Two rounds of the table always suffice: the bound keeps a damaged pass from looping.
  for (int32_t visit = 0; visit < 12 && !satisfied(); ++visit) {
    const auto i = static_cast<size_t>(mGetPlayerNumber(q));
    size_t need = target[i] - std::min(target[i], q->fHand->fConcealed.size());
    while (need > 0 && !pool.empty()) {
      gTake(q, pool.front());
      pool.erase(pool.begin());
      --need;
    }
    pool.insert(pool.end(), q->fHand->fPassList.begin(), q->fHand->fPassList.end());
    q->fHand->fPassList.clear();
    q = toLeft ? q->mGetPreviousSeatPlayer() : q->mGetNextSeatPlayer();
  }
  if (fTable != nullptr) fStage->mPlaySound(kSoundMJCharleston);
  const int32_t next = fRuleSet == kMJWestern ? kPlayerJustDrew : toLeft ? kSecondCharleston1 : kOptionalCharleston;
  mSortAndShowHands();
  gAfterPasses(*this, kPlayerJustDrew);
  mSetState(next, kSource, kLine);
}
