/*
 * Decides what releasing the mouse on a tile means, from the game state, whose turn it is and
 * whether the tile was dragged. A drag is tried first, as a throw or as a rearrangement of the
 * hand; what is left goes to the discard, Charleston or turn handler. Throws and claims go through
 * the actions bar's mPress rather than being carried out here. The bar's buttons are refreshed on
 * the way out, except after a throw by dragging.
 */
#include "mahjong/table/tMJPersonClicks.h"

#include <algorithm>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJActionsBar.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJTileSprites.h"

namespace {

constexpr int32_t kSoundAccepted = 0, kSoundRefused = 1;

bool gHolds(const std::vector<tMJLogicTile*>& list, const tMJLogicTile* tile) {
  return std::find(list.begin(), list.end(), tile) != list.end();
}

// Edges that only touch do not overlap: 10 to 40 and 40 to 70 give false.
bool gSpansOverlap(const tRect& a, const tRect& b) { return a.fLeft < b.fRight && b.fLeft < a.fRight; }

bool gIsBonus(int32_t kind) { return kind >= kMJFirstFlower && kind <= kMJLastBonus; }

// True only while the count is exactly one above the mark: a mark of 5 gives true at 6 and false
// at 7.
bool gInRiichi(const tPlayer& p) { return p.fJapaneseDiscards == p.fRiichiMark + 1; }

// A click on another player's discard while claims are collected: the one meld it completes is
// claimed through the bar's own handler; otherwise the hint says what to do.
void gClaimClick(tMJManager& table, tGame& game, tPlayer& user, tMJActionsBar& bar) {
  const bool american = game.mGetRuleSet() == kMJAmerican;
  const bool pung = game.mDiscardCompletes(&user, tGame::kPung);
  const bool kong = game.mDiscardCompletes(&user, tGame::kKongClaim);
  const bool chow = !american && game.mDiscardCompletes(&user, tGame::kChow);
  const bool canWin = user.fCanWin != 0;
  const bool reach = gInRiichi(user);
  // A discard that completes both a pung and a kong counts 2, so the user is asked to choose on
  // the bar instead of one being claimed for them.
  const int32_t kinds = int32_t{pung} + int32_t{kong} + int32_t{chow};
  const auto winHint = [&] {
    table.fStage.mPlaySound(kSoundAccepted);
    if (!gMJMajInErrorOn(game)) table.mShowHint("tMJHelpWin", nullptr);
  };
  if (kinds == 1 && !canWin && !reach) {
    // With a single kind, chow here means chow alone. It may be claimed only from relative seat 3,
    // the player on the left.
    if (chow && game.mGetRelativeSeat(game.fCurrentPlayer) != 3) {
      table.fStage.mPlaySound(kSoundRefused);
      table.mShowHint("tMJHelpExplainChow", nullptr);
      return;
    }
    table.fStage.mPlaySound(kSoundAccepted);
    bar.mPress(pung ? tMJActionsBar::kPong : kong ? tMJActionsBar::kKong : tMJActionsBar::kChow);
  } else if (kinds > 1 || canWin || reach) {
    // A possible win comes before any meld. In reach without a win the click does nothing, not
    // even a sound.
    if (canWin) {
      winHint();
    } else if (!reach) {
      table.fStage.mPlaySound(kSoundAccepted);
      table.mShowHint("tMJHelpSelectSet", nullptr);
    }
  } else if (user.fHand->fNoYaku != 0) {
    // From here on no pung, kong or chow is completed and no win is possible, so the remaining
    // branches mostly explain why.
    table.fStage.mPlaySound(kSoundRefused);
    table.mShowHint("tMJHelpBelowMin", nullptr);
  } else if (user.fHand->fFuriten != 0) {
    table.fStage.mPlaySound(kSoundRefused);
    table.mShowHint("tMJHelpFuriten", nullptr);
  } else if (american && game.mDiscardCompletes(&user, tGame::kQuint)) {
    // The quint is not part of kinds, so it is tried only when the discard completes neither pung
    // nor kong.
    table.fStage.mPlaySound(kSoundAccepted);
    bar.mPress(tMJActionsBar::kChow);  // the American bar's Chow is the quint
  } else {
    table.fStage.mPlaySound(kSoundRefused);
    table.mShowHint(american ? "tMJHelpExplainClaimAmerican" : "tMJHelpExplainClaim", nullptr);
  }
}

// A click on the discard just thrown: one's own is taken back while the rules allow it, another's
// is claimed.
void gDiscardClick(tMJManager& table, tGame& game, tPlayer& user, tMJActionsBar& bar) {
  const int32_t state = game.mGetState();
  // fCurrentDiscard can be read without a null check because the caller has just matched it to the
  // clicked tile.
  if (state == tGame::kClaimWindow && game.fCurrentPlayer == &user && game.fCurrentDiscard->fOwner == &user) {
    table.fStage.mPlaySound(table.mTakeBack() ? kSoundAccepted : kSoundRefused);
  } else if (state == tGame::kCollectClaims && game.fCurrentPlayer != &user && table.fUserActed == 0 &&
             table.fAwaitingPacket == 0) {
    gClaimClick(table, game, user, bar);
  }
}

// A Charleston click: mark or unmark the tile for the pass.
void gCharlestonClick(tMJManager& table, tGame& game, tPlayer& user, tMJLogicTile& tile) {
  const int32_t state = game.mGetState();
  tHand& hand = *user.fHand;
  // In these two states a tile already in the pass list may still be marked or unmarked; in the
  // others a click on one is ignored.
  const bool blind = state == tGame::kCharleston3 || state == tGame::kSecondCharleston3;
  if (user.fPassed != 0 || (game.mGetRuleSet() == kMJWestern && gIsBonus(tile.fKind))) {
    table.fStage.mPlaySound(kSoundRefused);
    return;
  }
  if (gHolds(hand.fPassList, &tile) && !blind) return;
  const bool optional = state == tGame::kMish;  // the optional pass: any number
  // The limit of three stops only new marks, so with three marked a click can still take one off.
  if (tile.fMarked == 0 && user.mCountMarkedTiles() >= 3 && !optional) {
    table.fStage.mPlaySound(kSoundRefused);
    return;
  }
  if (tile.fMarked != 0) {
    tile.fMarked = 0;
  } else if (state != tGame::kFrish && (optional || tile.fKind != kMJJoker)) {
    // A second marked tile of the same kind brings a hint but is marked all the same. A joker gets
    // this far only in the optional pass, and in kFrish no tile can be newly marked.
    const bool twin = std::any_of(hand.fConcealed.begin(), hand.fConcealed.end(), [&](const tMJLogicTile* other) {
      return other != &tile && other->fMarked != 0 && other->fKind == tile.fKind;
    });
    if (twin) table.mShowHint("tMJHelpUserNotGoodIdeaToPass", nullptr);
    tile.fMarked = 1;
  } else {
    table.fStage.mPlaySound(kSoundRefused);
    return;
  }
  if (tile.fSprite != nullptr) tile.fSprite->mUpdateFromLogicTile();
  table.mDisplayHand(&user);
  table.fStage.mPlaySound(kSoundAccepted);
}

// A click in one's own turn: select the tile to throw, or take the selection back.
void gTurnClick(tMJManager& table, tGame& game, tPlayer& user, tMJLogicTile& tile) {
  // While the user's own discard is still the current one, no other tile can be selected.
  if (game.fCurrentDiscard != nullptr && game.fCurrentDiscard->fOwner == &user) return;
  if (gIsBonus(tile.fKind) && game.mGetRuleSet() != kMJAmerican) return;
  // In reach the tile already selected stays selected: the click never gets to mSelectTile.
  if (game.fSelectedTile == &tile && gInRiichi(user)) return;
  game.mSelectTile(&tile);
  table.mDisplayHand(&user);
  table.fStage.mPlaySound(kSoundAccepted);
}

}  // namespace

void gMJPersonTileRelease(tMJManager& table, tMJTile& sprite, bool dragged) {
  tGame* game = table.mGetGame();
  tPlayer* user = table.mGetUserPlayer();
  tMJActionsBar* bar = table.mGetActionsBar();
  tMJLogicTile* tile = sprite.mGetLogicTile();
  if (game == nullptr || user == nullptr || user->fHand == nullptr || tile == nullptr || bar == nullptr) return;
  tHand& hand = *user->fHand;
  const int32_t state = game->mGetState();
  const bool concealed = gHolds(hand.fConcealed, tile);
  const bool ownTurn = game->fCurrentPlayer == user && (state == tGame::kPlayerJustDrew || state == tGame::kPlayerTurn);
  if (dragged && concealed) {
    const tRect before = sprite.fPressBounds;
    const tRect after = sprite.mGetBounds();
    // The whole tile must be above where it was pressed: with a press top of 500, a release with
    // the bottom at 500 throws and at 501 does not.
    if (ownTurn && after.fBottom <= before.fTop) {
      // Lifted clear of the hand onto the table: thrown, when the bar would throw it.
      if (game->fSelectedTile != tile) game->mSelectTile(tile);
      // The buttons are brought up to date with the new selection before Discard is tested. If it
      // is disabled, the release goes on to the click handling below.
      bar->mUpdateButtons(false);
      if (bar->mIsEnabled(tMJActionsBar::kDiscard)) {
        bar->mPress(tMJActionsBar::kDiscard);
        return;
      }
    } else if (!gSpansOverlap(after, before)) {
      // The mode is set before sorting so that the order the user arranged is the one applied.
      hand.fSortMode = tHand::kSortAsArranged;
      hand.mSortTiles();
      table.mDisplayHand(user);
      // The bounds are read again after the hand is laid out. A tile that still overlaps its old
      // place has not really moved, and the release is then handled as a click.
      if (!gSpansOverlap(sprite.mGetBounds(), before)) {
        table.fStage.mPlaySound(kSoundAccepted);
        bar->mUpdateButtons(false);
        return;
      }
    }
  }
  if (tile == game->fCurrentDiscard && !dragged) {
    gDiscardClick(table, *game, *user, *bar);
  } else if (state >= tGame::kCharleston1 && state <= tGame::kFrish) {
    if (concealed || gHolds(hand.fPassList, tile)) gCharlestonClick(table, *game, *user, *tile);
  } else if (ownTurn && concealed && tile->mGetHolder() == user) {
    gTurnClick(table, *game, *user, *tile);
    // Under the Japanese rules the win button is updated separately after the selection changes,
    // before the general refresh.
    if (game->mGetRuleSet() == kMJJapanese) bar->mUpdateWinButton();
  }
  bar->mUpdateButtons(false);
}
