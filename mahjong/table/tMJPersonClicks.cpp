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

bool gSpansOverlap(const tRect& a, const tRect& b) { return a.fLeft < b.fRight && b.fLeft < a.fRight; }

bool gIsBonus(int32_t kind) { return kind >= kMJFirstFlower && kind <= kMJLastBonus; }

// A Charleston click: mark or unmark the tile for the pass.
void gCharlestonClick(tMJManager& table, tGame& game, tPlayer& user, tMJLogicTile& tile) {
  const int32_t state = game.mGetState();
  tHand& hand = *user.fHand;
  const bool blind = state == tGame::kCharleston3 || state == tGame::kSecondCharleston3;
  if (user.fPassed != 0 || (game.mGetRuleSet() == kMJWestern && gIsBonus(tile.fKind))) {
    table.fStage.mPlaySound(kSoundRefused);
    return;
  }
  if (gHolds(hand.fPassList, &tile) && !blind) return;
  const bool optional = state == tGame::kMish;  // the optional pass: any number
  if (tile.fMarked == 0 && user.mCountMarkedTiles() >= 3 && !optional) {
    table.fStage.mPlaySound(kSoundRefused);
    return;
  }
  if (tile.fMarked != 0) {
    tile.fMarked = 0;
  } else if (state != tGame::kFrish && (optional || tile.fKind != kMJJoker)) {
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
  if (game.fCurrentDiscard != nullptr && game.fCurrentDiscard->fOwner == &user) return;
  if (gIsBonus(tile.fKind) && game.mGetRuleSet() != kMJAmerican) return;
  const bool inRiichi = user.fJapaneseDiscards == user.fRiichiMark + 1;
  if (game.fSelectedTile == &tile && inRiichi) return;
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
    if (ownTurn && after.fBottom <= before.fTop) {
      // Lifted clear of the hand onto the table: thrown, when the bar would throw it.
      if (game->fSelectedTile != tile) game->mSelectTile(tile);
      bar->mUpdateButtons(false);
      if (bar->mIsEnabled(tMJActionsBar::kDiscard)) {
        bar->mPress(tMJActionsBar::kDiscard);
        return;
      }
    } else if (!gSpansOverlap(after, before)) {
      hand.fSortMode = tHand::kSortAsArranged;
      hand.mSortTiles();
      table.mDisplayHand(user);
      if (!gSpansOverlap(sprite.mGetBounds(), before)) {
        table.fStage.mPlaySound(kSoundAccepted);
        bar->mUpdateButtons(false);
        return;
      }
    }
  }
  if (state >= tGame::kCharleston1 && state <= tGame::kFrish) {
    if (concealed || gHolds(hand.fPassList, tile)) gCharlestonClick(table, *game, *user, *tile);
  } else if (ownTurn && concealed && tile->mGetHolder() == user) {
    gTurnClick(table, *game, *user, *tile);
    if (game->mGetRuleSet() == kMJJapanese) bar->mUpdateWinButton();
  }
  bar->mUpdateButtons(false);
}
