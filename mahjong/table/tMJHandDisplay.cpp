/*
 * Turns one player's hand into sprite positions on the table. mDisplay walks the hand's tile lists
 * and places tiles along a running point that moves by fStep, plus fTurnOffset for a tile turned
 * sideways. The order of steps matters: mPlaceConcealed parks the other players' tiles off the
 * table before mPlaceRevealed may bring them back, and mPlaceBonus leaves fKongOrigin for
 * mPlaceSets. The Japanese family has its own routines for sets and discards, while the other two
 * share theirs.
 */
#include "mahjong/table/tMJHandDisplay.h"

#include <algorithm>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tTileSet.h"
#include "mahjong/table/tMJTableDisplay.h"
#include "mahjong/table/tMJTileSprites.h"

namespace {

constexpr int32_t kHandBias = 100000, kJapaneseHandBias = 100002;

tMJPoint gAdd(tMJPoint a, tMJPoint b) { return {a.fX + b.fX, a.fY + b.fY}; }
tMJPoint gSub(tMJPoint a, tMJPoint b) { return {a.fX - b.fX, a.fY - b.fY}; }

tMJTile* gSpriteOf(tMJLogicTile* tile) { return tile != nullptr ? dynamic_cast<tMJTile*>(tile->fSprite) : nullptr; }

}  // namespace

tMJPoint gMJTileSize(int32_t width) { return width > 640 ? tMJPoint{39, 54} : tMJPoint{26, 36}; }

tMJHandGeometry gMJHandGeometry(eMJHandFamily family, int32_t seat, int32_t W, int32_t H) {
  const tMJPoint size = gMJTileSize(W);
  const int32_t tw = size.fX, th = size.fY;
  const bool large = W > 640;
  const int32_t w64 = static_cast<int32_t>(W * (1.0 / 64)), w80 = static_cast<int32_t>(W * (1.0 / 80));
  tMJHandGeometry g;
  const tMJPoint steps[4] = {{tw, 0}, {0, -tw}, {-tw, 0}, {0, tw}};
  // A turned tile takes th along the row instead of tw, so it needs this much more in the
  // direction of the step: 54 - 39 = 15 pixels on the large table, 36 - 26 = 10 on the small one.
  const tMJPoint turns[4] = {{th - tw, 0}, {0, tw - th}, {tw - th, 0}, {0, th - tw}};
  seat &= 3;
  g.fStep = steps[seat];
  if (family != eMJHandFamily::kAmerican) g.fTurnOffset = turns[seat];
  // The right seat's row starts low and climbs, the left seat's starts high and descends. At 960 x
  // 720 they begin at y = 320 + 2 * 129 = 578 and y = 320 - 273 + 24 = 71.
  const int32_t rightX = W - th - 12, rightY = (H - 80) / 2 + 2 * (3 * tw + 12);
  const int32_t leftY = (H - 80) / 2 - 7 * tw + 24;
  switch (family) {
    case eMJHandFamily::kAmerican:
      if (seat == 0) {
        const int32_t y = H - th - 56 - (large ? 20 : 0);
        g.fConcealedOrigin = {W / 2 - 7 * tw, y};
        g.fSetsOrigin = {W / 2 - 7 * tw, y - w64};
        g.fPlaceholderOrigin = {W / 2 - (3 * tw) / 2, H - th - 56 - 3 * th};
      } else if (seat == 1) {
        g.fSetsOrigin = {rightX, rightY};
      } else if (seat == 2) {
        g.fSetsOrigin = {W / 2 + 6 * tw, large ? 32 : 24};
      } else {
        g.fSetsOrigin = {12, leftY};
      }
      break;
    case eMJHandFamily::kChiWest:
      if (seat == 0) {
        const int32_t x0 = W / 2 - static_cast<int32_t>(8.25 * tw), y0 = H - th - 66, dy = large ? -18 : 0;
        g.fConcealedOrigin = {x0, y0 + dy};
        g.fSetsOrigin = {x0, y0 - w80 + dy};
        g.fFlowerOrigin = {x0, y0 - w80 - th + dy};
        g.fPlaceholderOrigin = {W / 2 - (3 * tw) / 2, y0 - w80 - 3 * th};
      } else if (seat == 1) {
        g.fSetsOrigin = {rightX, rightY};
        g.fFlowerOrigin = {rightX - th, rightY};
        // Seats 1 and 2 step towards smaller coordinates. A turned tile there has to start th - tw
        // further back, or its long side would overlap the tile before it, so mPlaceSets moves it
        // a second time after adding the offset.
        g.fMoveTurnedAgain = 1;
      } else if (seat == 2) {
        const int32_t x0 = W / 2 + 6 * tw, y0 = 24 + (large ? 8 : 0);
        g.fSetsOrigin = {x0, y0};
        g.fFlowerOrigin = {x0, y0 + th};
        g.fMoveTurnedAgain = 1;
      } else {
        g.fSetsOrigin = {12, leftY};
        g.fFlowerOrigin = {12 + th, leftY};
      }
      break;
    case eMJHandFamily::kJapanese:
      if (seat == 0) {
        const int32_t dy = large ? -12 : 0;
        g.fConcealedOrigin = {W / 2 - 8 * tw, H - th - 65 + dy};
        g.fSetsOrigin = {W / 2 + 8 * tw, H - w80 - th - 65 + dy};
        g.fSecondSetsRow = {W / 2 + 8 * tw, g.fSetsOrigin.fY - th};
        // Slack along the row once 14 upright tiles are allowed for, here 960 - 186 - 546 = 228 at
        // 960 wide. mPlaceJapaneseSets compares it with the extra width of kongs and turned tiles,
        // not with the full row length.
        g.fSetsRowLimit = W - (3 * th + 24) - 14 * tw;
        const int32_t y = (H - 80) / 2 + 28 + th - (large ? 2 : 0);
        for (int32_t i = 0; i < 3; ++i) g.fDiscardRows[i] = {W / 2 - 3 * tw, y + i * th};
      } else if (seat == 1) {
        g.fSetsOrigin = {W - th - 8, 34};
        g.fSecondSetsRow = {W - 2 * th - 8, 34};
        g.fSetsRowLimit = H - 90 - 14 * tw;
        for (int32_t i = 0; i < 3; ++i) g.fDiscardRows[i] = {W / 2 + 2 + 4 * tw + i * th, (H - 80) / 2 + 3 * tw};
      } else if (seat == 2) {
        g.fSetsOrigin = {W / 2 - 8 * tw, 26};
        g.fSecondSetsRow = {W / 2 - 8 * tw, 26 + th};
        g.fSetsRowLimit = W - 3 * th - 26 - 14 * tw;
        for (int32_t i = 0; i < 3; ++i) g.fDiscardRows[i] = {W / 2 + 2 * tw, (H - 80) / 2 - (5 * th) / 2 + 26 - i * th};
      } else {
        g.fSetsOrigin = {5, H - tw - 56};
        g.fSecondSetsRow = {5 + th, H - tw - 56};
        g.fSetsRowLimit = H - 90 - 14 * tw;
        for (int32_t i = 0; i < 3; ++i) g.fDiscardRows[i] = {W / 2 - (4 * tw + 4) - th - i * th, (H - 80) / 2 - 2 * tw};
      }
      break;
  }
  return g;
}

void tHandDisplayMgr::mSetGeometry() {
  const tMJPoint size = gMJTileSize(fTable.mStageWidth());
  fTw = size.fX, fTh = size.fY;
  fGeometry = gMJHandGeometry(fFamily, fSeat, fTable.mStageWidth(), fTable.mStageHeight());
}

// A tile without a sprite is skipped; a sprite hidden earlier is shown again.
void tHandDisplayMgr::mPlace(tMJLogicTile* tile, int32_t x, int32_t y, int32_t bias) {
  tMJTile* sprite = gSpriteOf(tile);
  if (sprite == nullptr) return;
  sprite->mMoveTo(x, y);
  sprite->fDrawOrderBias = bias;
  if (!sprite->mIsShown()) sprite->mShowWithParts();
}

void tHandDisplayMgr::mDisplay(tHand& hand) {
  mSetGeometry();
  mPlaceConcealed(hand);
  if (fFamily == eMJHandFamily::kJapanese) {
    mPlaceJapaneseSets(hand);
    mPlaceJapaneseDiscards(hand);
    return;
  }
  // Must run before mPlaceSets, which lays the first kong at the fKongOrigin computed here.
  if (fFamily == eMJHandFamily::kChiWest) mPlaceBonus(hand);
  mPlaceSets(hand);
  mPlacePassList(hand);
  mPlaceDiscards(hand);
}

// Lays the user's concealed tiles in one row and moves those of other seats off the table. The
// families differ in where the row starts and how far the latest tile stands apart.
void tHandDisplayMgr::mPlaceConcealed(tHand& hand) {
  tGame* game = fTable.mGetGame();
  if (fSeat != 0 || game == nullptr) {
    for (tMJLogicTile* tile : hand.fConcealed)
      if (tMJTile* sprite = gSpriteOf(tile)) sprite->mMoveTo(tMJTile::kOffTable, tMJTile::kOffTable);
    return;
  }
  const int32_t state = game->mGetState();
  const bool large = fTable.mStageWidth() > 640;
  const bool own = hand.fOwner == fTable.mGetUserPlayer();
  const tMJPoint origin = fGeometry.fConcealedOrigin;
  tMJLogicTile* latest = state == 4 ? nullptr : hand.mGetLatestTile();
  const int32_t n = hand.mGetConcealedCount();
  int32_t x = origin.fX, y = origin.fY, apart = 0, bias = kHandBias;
  if (fFamily == eMJHandFamily::kAmerican) {
    if (state == 28 && own) y -= large ? 18 : 12;
    int32_t inSets = 0;
    for (const tTileSet& set : hand.fSets) inSets += set.mGetCount();
    // The sets start at the same x, so skip their tiles plus one as a gap: with one set of four
    // the hand starts 5 * 39 = 195 pixels in.
    x += (inSets + 1) * fTw;
    apart = fTw / 2;
  } else if (fFamily == eMJHandFamily::kChiWest) {
    y += state == 28 && own ? (large ? -8 : -2) : 10;
    // Keeps the row to the right as sets leave the hand. With 14 tiles including the latest it
    // starts 16 - 14 = 2 tiles in; with 13 and no latest, 16 - 13 - 1 = 2 as well, so drawing a
    // tile does not shift the others.
    x += state == 4 ? fTw : (16 - n - (latest == nullptr ? 1 : 0)) * fTw;
    apart = 20;
  } else {
    y += state == 28 && own ? (large ? -8 : -2) : 10;
    bias = kJapaneseHandBias;
    if (!hand.fConcealed.empty() && hand.fConcealed.front()->fFaceUp == 0 && game->fRequestedState != 24) {
      if (tMJTile* first = gSpriteOf(hand.fConcealed.front()))
        y -= std::max(0, first->fBorder.mGetBounds().mHeight() - first->mGetBounds().mHeight());
    }
  }
  tMJLogicTile* last = nullptr;
  for (size_t i = 0; i < hand.fConcealed.size(); ++i) {
    tMJLogicTile* tile = hand.fConcealed[i];
    tMJTile* sprite = gSpriteOf(tile);
    if (sprite == nullptr) continue;
    // A turned tile goes off the table without advancing x, so it leaves no gap. For this reason
    // last, not the final index, decides which tile is shifted after the loop.
    if (fFamily == eMJHandFamily::kJapanese && gMJIsTurned(*tile)) {
      sprite->mMoveTo(tMJTile::kOffTable, tMJTile::kOffTable);
      continue;
    }
    const bool lastOne = i + 1 == hand.fConcealed.size();
    const int32_t px = x + (fFamily != eMJHandFamily::kJapanese && lastOne && tile == latest ? apart : 0);
    const int32_t lift = tile->fMarked != 0 ? (fTh >> 2) : 0;
    sprite->fHilite.mSetFlag(kObjShown, tile->fMarked != 0);
    mPlace(tile, px, y - lift, bias);
    x += fTw;
    last = tile;
  }
  if (fFamily == eMJHandFamily::kJapanese && last != nullptr && last == latest && state != 4) {
    tMJTile* sprite = gSpriteOf(last);
    sprite->mMoveTo(sprite->mGetX() + (fTw >> 2), sprite->mGetY());
  }
}

void tHandDisplayMgr::mPlacePassList(tHand& hand) {
  if (fSeat == 0) {
    mPlacePlaceholders();
    return;
  }
  for (tMJLogicTile* tile : hand.fPassList) {
    tMJTile* sprite = gSpriteOf(tile);
    if (sprite == nullptr || !sprite->mIsShown()) continue;
    sprite->mSetFlag(kObjShown, false);
    sprite->mHideParts();
    sprite->mMoveTo(tMJTile::kOffTable, tMJTile::kOffTable);
  }
}

// Shows the placeholders in a row during states 6 to 12 and parks them otherwise. A marked one is
// lifted by 10 pixels except in the American game.
void tHandDisplayMgr::mPlacePlaceholders() {
  tGame* game = fTable.mGetGame();
  if (game == nullptr) return;
  const int32_t state = game->mGetState();
  const bool american = game->mGetRuleSet() == kMJAmerican;
  for (int32_t i = 0; i < 3; ++i) {
    tMJTile* placeholder = fTable.mPlaceholder(i);
    if (placeholder == nullptr) continue;
    if (state < 6 || state > 12) {
      placeholder->mMoveTo(tMJTile::kOffTable, tMJTile::kOffTable);
      placeholder->mSetFlag(kObjShown, false);
      placeholder->mHideParts();
      continue;
    }
    const tMJLogicTile* record = placeholder->mGetLogicTile();
    const int32_t lift = record != nullptr && record->fMarked != 0 && !american ? 10 : 0;
    int32_t x = fGeometry.fPlaceholderOrigin.fX + i * fTw, y = fGeometry.fPlaceholderOrigin.fY - lift;
    placeholder->fDrawOrderBias = 0;
    // In American state 9 the third placeholder rests across the first two: 2 * 39 - 58 = 20
    // pixels from the origin, as -58.5 is truncated to -58. The large bias separates it in draw
    // order from its neighbours at 0.
    if (american && state == 9 && i == 2) {
      x += static_cast<int32_t>(-1.5 * fTw);
      y -= placeholder->fBorder.mGetBounds().mHeight() - placeholder->mGetBounds().mHeight();
      placeholder->fDrawOrderBias = 1000000;
    }
    placeholder->mMoveTo(x, y);
    if (!placeholder->mIsShown()) placeholder->mShowWithParts();
  }
}

// Lays flowers, a one-tile gap, seasons and another gap along one row. An empty group adds no gap:
// for the user, three flowers and no seasons put fKongOrigin 4 * 39 = 156 pixels along.
void tHandDisplayMgr::mPlaceBonus(tHand& hand) {
  tMJPoint at = fGeometry.fFlowerOrigin;
  for (tMJLogicTile* tile : hand.fFlowers) mPlace(tile, at.fX, at.fY, 0), at = gAdd(at, fGeometry.fStep);
  if (!hand.fFlowers.empty()) at = gAdd(at, fGeometry.fStep);
  fSeasonOrigin = at;
  for (tMJLogicTile* tile : hand.fSeasons) mPlace(tile, at.fX, at.fY, 0), at = gAdd(at, fGeometry.fStep);
  if (!hand.fSeasons.empty()) at = gAdd(at, fGeometry.fStep);
  fKongOrigin = at;
}

void tHandDisplayMgr::mPlaceSets(tHand& hand) {
  tGame* game = fTable.mGetGame();
  if (game == nullptr) return;
  tMJPoint at = fGeometry.fSetsOrigin;
  bool firstKong = true;
  for (tTileSet& set : hand.fSets) {
    if (fFamily == eMJHandFamily::kAmerican) {
      if (set.fKind == tTileSet::kKong && set.fExposed == 0) set.mHideMiddleTiles();
      for (tMJLogicTile* tile : set.fTiles) {
        mPlace(tile, at.fX, at.fY, 0);
        if (tMJTile* sprite = gSpriteOf(tile)) sprite->fHilite.mSetFlag(kObjShown, false);
        at = gAdd(at, fGeometry.fStep);
      }
      continue;
    }
    if (game->mGetRuleSet() == kMJWestern) set.mPlaceClaimedTileByOwner();
    if (set.fKind == tTileSet::kKong && set.fExposed == 0) set.mHideMiddleTiles();
    if (set.fKind == tTileSet::kPung && set.fExposed == 0) set.mHideSecondTile();
    const bool fromKongOrigin = set.fKind == tTileSet::kKong && firstKong;
    // The first kong goes on the flower row, after the bonus tiles. The main row's point is saved
    // around it, so the next set closes up as though this kong were not there; later kongs stay in
    // the main row.
    const tMJPoint saved = at;
    if (fromKongOrigin) at = fKongOrigin, firstKong = false;
    for (tMJLogicTile* tile : set.fTiles) {
      mPlace(tile, at.fX, at.fY, 0);
      if (gMJIsTurned(*tile)) {
        at = gAdd(at, fGeometry.fTurnOffset);
        if (fGeometry.fMoveTurnedAgain != 0)
          if (tMJTile* sprite = gSpriteOf(tile)) sprite->mMoveTo(at.fX, at.fY);
      }
      at = gAdd(at, fGeometry.fStep);
    }
    if (fromKongOrigin) at = saved;
  }
  mPlaceRevealed(hand, at);
}

// Lays an opponent's concealed tiles half a tile after the sets when the hand is open, or in state
// 28 when the preference asks for it. Outside the American family a win also qualifies, but the
// state 28 route then needs mAllowsPairsHands and fewer than five sets.
void tHandDisplayMgr::mPlaceRevealed(tHand& hand, tMJPoint& at) {
  tGame* game = fTable.mGetGame();
  const tPlayer* owner = hand.fOwner;
  if (game == nullptr || owner == nullptr) return;
  const bool scoring = game->mGetState() == 28;
  const bool showAll = fTable.mStage().mGetPref("ShowAllHandsPref", 0) != 0;
  bool reveal = owner->fHandOpen != 0;
  if (fFamily == eMJHandFamily::kAmerican) {
    reveal = reveal || (scoring && showAll);
  } else {
    const bool winner = owner->fSeat == game->fHandResult;
    reveal = reveal || (scoring && (showAll || winner) && game->mAllowsPairsHands() && hand.mGetSetCount() < 5);
  }
  if (!reveal || fSeat == 0) return;
  at = {at.fX + fGeometry.fStep.fX / 2, at.fY + fGeometry.fStep.fY / 2};
  for (tMJLogicTile* tile : hand.fConcealed) {
    mPlace(tile, at.fX, at.fY, 0);
    if (tMJTile* sprite = gSpriteOf(tile)) {
      sprite->fHilite.mSetFlag(kObjShown, false);
      sprite->mUpdateFromLogicTile();
    }
    at = gAdd(at, fGeometry.fStep);
    if (gMJIsTurned(*tile)) at = gAdd(at, fGeometry.fTurnOffset);
  }
}

void tHandDisplayMgr::mPlaceDiscards(tHand& hand) {
  for (tMJLogicTile* tile : hand.fDiscards) fTable.mPlaceDiscard(tile);
}

// Lays sets from the far end of the row back towards its start, walking the tiles of a set in
// reverse so that they still read in the direction of fStep.
void tHandDisplayMgr::mPlaceJapaneseSets(tHand& hand) {
  tGame* game = fTable.mGetGame();
  if (game == nullptr) return;
  if (game->mGetState() == 28) hand.mMovePairSetLast();
  tMJPoint at = fGeometry.fSetsOrigin, second = fGeometry.fSecondSetsRow;
  int32_t width = 0, limit = fGeometry.fSetsRowLimit;
  const auto lay = [this](tTileSet& set, tMJPoint& pos) {
    for (int32_t i = set.mGetCount() - 1; i >= 0; --i) {
      tMJLogicTile* tile = set.fTiles[static_cast<size_t>(i)];
      if (gMJIsTurned(*tile)) {
        const tMJPoint off = fGeometry.fTurnOffset;
        // As pos moves against fStep, a turned tile at seats 0 and 3 has to start earlier by the
        // offset. At seat 0 with pos 792 it covers 777 to 831, ending where an upright tile would.
        // Seats 1 and 2 need no correction.
        const tMJPoint place = off.fX + off.fY > 0 ? gSub(pos, off) : pos;
        mPlace(tile, place.fX, place.fY, 0);
        pos = gSub(pos, off);
      } else {
        mPlace(tile, pos.fX, pos.fY, 0);
      }
      pos = gSub(pos, fGeometry.fStep);
    }
  };
  for (tTileSet& set : hand.fSets) {
    set.mPlaceClaimedTile();
    bool turned = false;
    if (set.fKind == tTileSet::kKong) {
      width += fTw;
      if (set.fExposed == 0) set.mHideMiddleTiles();
    }
    for (tMJLogicTile* tile : set.fTiles)
      if (gMJIsTurned(*tile)) turned = true, width += fTh - fTw;
    // width holds just what exceeds three upright tiles a set. At seat 1 on a 960 x 720 stage the
    // limit is 84: a kong with one turned tile adds 39 + 15 = 54 and stays, a second brings 108
    // and moves to the second row. The limit then rises by the three tile widths freed, to 201. A
    // set without a turned tile stays in the first row whatever the width.
    if (width >= limit && turned) {
      lay(set, second);
      limit += 3 * fTw;
    } else {
      lay(set, at);
    }
    // Sorting waits until the set is laid, because lay reads fTiles by index.
    set.mSort();
  }
}

void tHandDisplayMgr::mPlaceJapaneseDiscards(tHand& hand) {
  tGame* game = fTable.mGetGame();
  const int32_t n = hand.mGetDiscardCount();
  tMJPoint at = fGeometry.fDiscardRows[0];
  for (int32_t i = 0; i < n; ++i) {
    tMJLogicTile* tile = hand.fDiscards[static_cast<size_t>(i)];
    if (i == 6) at = fGeometry.fDiscardRows[1];
    if (i == 12) {
      at = fGeometry.fDiscardRows[2];
      // The third row takes everything past 12 tiles and starts earlier once there are more than
      // 18: with 21 discards it holds nine and starts (21 - 17) / 2 = 2 tiles back.
      if (n > 18) at = gSub(at, {fGeometry.fStep.fX * ((n - 17) / 2), fGeometry.fStep.fY * ((n - 17) / 2)});
    }
    const tMJPoint off = fGeometry.fTurnOffset;
    const bool turned = gMJIsTurned(*tile);
    // At seats 1 and 2 the offset is negative, so the turned tile itself moves back by it; at the
    // others just the tiles after it shift.
    const tMJPoint place = turned && off.fX + off.fY < 0 ? gAdd(at, off) : at;
    mPlace(tile, place.fX, place.fY, 0);
    if (tMJTile* sprite = gSpriteOf(tile))
      if (game == nullptr || game->fCurrentDiscard != tile) sprite->fHilite.mSetFlag(kObjShown, false);
    at = gAdd(at, fGeometry.fStep);
    if (turned) at = gAdd(at, off);
  }
}

std::vector<std::unique_ptr<tHandDisplayMgr>> gMakeHandDisplays(tMJTableDisplay& table, int32_t ruleSet) {
  const eMJHandFamily family = ruleSet == kMJJapanese   ? eMJHandFamily::kJapanese
                               : ruleSet == kMJAmerican ? eMJHandFamily::kAmerican
                                                        : eMJHandFamily::kChiWest;
  std::vector<std::unique_ptr<tHandDisplayMgr>> displays;
  // The vector index is not the seat number: index 1 holds seat 2 and index 2 holds seat 1. Use
  // mSeat() to tell them apart.
  for (const int32_t seat : {0, 2, 1, 3}) displays.push_back(std::make_unique<tHandDisplayMgr>(table, family, seat));
  return displays;
}
