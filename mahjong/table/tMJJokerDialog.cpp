/*
 * Lays out a meld with 34 candidate tiles below it and turns clicks and keys into one choice for
 * the joker. That choice is stored in fJoker->fJokerKind itself: mSetup writes the first proposal
 * there, and mClickCandidate overwrites it and lays the tiles out again. The set and the joker
 * must be given before mSetup, which otherwise leaves the tile list empty. Clicks and keys both
 * confirm through mOnOk, where fClosed keeps a second confirmation from sending another packet.
 */
#include "mahjong/table/tMJJokerDialog.h"

#include "engine/foundation/tEvtViews.h"
#include "game/net/tMahJonggPackets.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tTileSet.h"
#include "mahjong/table/tMJManager.h"

namespace {
// A joker counts as the kind it stands for; a missing tile gives kMJNoKind.
int32_t gReferenceKind(const tMJLogicTile* tile) {
  if (tile == nullptr) return kMJNoKind;
  return tile->fKind == kMJJoker ? tile->fJokerKind : tile->fKind;
}
}  // namespace

bool tMJJokerDialog::mIsChow() const { return fSet != nullptr && fSet->fKind == tTileSet::kChow; }
int32_t tMJJokerDialog::mChoice() const { return fJoker != nullptr ? fJoker->fJokerKind : kMJNoKind; }

void tMJJokerDialog::mSetup(int32_t left, int32_t top, int32_t right, int32_t bottom, bool large) {
  fLeft = left;
  fTop = top;
  fRight = right;
  fBottom = bottom;
  fLarge = large;
  fTiles.clear();
  if (fSet == nullptr || fJoker == nullptr) return;
  const int32_t n = fSet->mGetCount();
  fTiles.reserve(static_cast<size_t>(n + kCandidates));
  // The set's first two tiles are the references for the run. With kinds 3 and 4, mClickCandidate
  // accepts 2 and 5.
  fFirstKind = gReferenceKind(n > 0 ? fSet->fTiles[0] : nullptr);
  fSecondKind = gReferenceKind(n > 1 ? fSet->fTiles[1] : nullptr);
  for (int32_t i = 0; i < n; ++i) {
    tMJDialogTile tile;
    tile.fKind = fSet->fTiles[static_cast<size_t>(i)]->fKind;
    fTiles.push_back(tile);
  }
  for (int32_t kind = 0; kind < kCandidates; ++kind) {
    // The lower end of the run is the first proposal.
    if (mIsChow() && fFirstKind - 1 == kind) fJoker->fJokerKind = kind;
    tMJDialogTile tile;
    tile.fKind = kind;
    tile.fCandidate = true;
    fTiles.push_back(tile);
  }
  mLayoutTiles();
}

void tMJJokerDialog::mLayoutTiles() {
  if (fSet == nullptr) return;
  const int32_t p = gMJJokerPitch(fLarge), s = gMJJokerStep(fLarge);
  const int32_t n = fSet->mGetCount();
  const int32_t x0 = static_cast<int32_t>((fLeft + fRight) / 2 - 4.5 * p);
  const int32_t y0 = static_cast<int32_t>((fTop + fBottom) / 2 - 2.5 * s);
  int32_t i = 0;
  for (tMJDialogTile& tile : fTiles) {
    if (!tile.fCandidate) {
      // Three meld tiles at a pitch of 40 land at fLeft + 55, + 95 and + 135.
      tile.fHomeX = tile.fX = fLeft - (n * p) / 2 + 115 + i * p;
      tile.fHomeY = tile.fY = (fTop + fBottom) / 2 - 3 * s;
      ++i;
      continue;
    }
    tile.fHomeX = x0;
    tile.fHomeY = y0;
    // The current choice affects the placing, so any change of fJokerKind needs a new layout.
    gMJPlaceJokerCandidate(tile, mChoice(), fLarge);
  }
}

bool tMJJokerDialog::mClickCandidate(int32_t kind) {
  if (fClosed || !mIsChow() || fJoker == nullptr) return false;
  if (kind != fFirstKind - 1 && kind != fSecondKind + 1) {
    fTable.fStage.mPlaySound(kSoundRefused);
    return false;
  }
  fTable.fStage.mPlaySound(kSoundAccepted);
  if (kind == fJoker->fJokerKind) {
    mOnOk();
  } else {
    fJoker->fJokerKind = kind;
    mLayoutTiles();
  }
  return true;
}

void tMJJokerDialog::mOnOk() {
  if (fClosed) return;
  fClosed = true;
  fTiles.clear();
  // Without a joker the dialog still closes, but no packet goes out and the table waits for none.
  if (fJoker == nullptr) return;
  tMahJonggJokerResolvePacket packet(fJoker->fSerial, static_cast<uint32_t>(fJoker->fJokerKind));
  fTable.fNetwork.mSend(packet);
  fTable.fAwaitingPacket = 1;
}

bool tMJJokerDialog::mHandleKey(int32_t key) {
  key &= 0xFF;
  if (key == kKeyEnter || key == kKeyEscape) mOnOk();
  return true;
}
