/*
 * Keeps the tiles, selections, pending clicks, wind and click queue that the derived games share,
 * and checks player and tile numbers before using them as indexes. A click passes through
 * mRequestClick, which notes the tile in fPending, and mQueueClick, which files it by time;
 * mRefuseClick clears the marks again. The free tests read the wind through mGetWind, and mSetWind
 * announces a change to the network. fSelected and fPending point into fTiles, so they must be
 * cleared before that vector is resized or refilled.
 */
#include "game/board/tTileGameManager.h"

#include <algorithm>

#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "game/board/tBoardNetwork.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBoardRavelstone.h"
#include "game/board/tBoardStage.h"

namespace {

// Stand in for whatever is not attached, so fNetwork and fStage are never null and mNetwork and
// mStage can dereference them unchecked. Every manager without its own attachments shares these
// objects.
tBoardNetwork gLoneNetwork;
tBoardStage gDefaultStage;
tBoardPlayScreen gNoScreen;

}  // namespace

tTileGameManager::tTileGameManager() : fNetwork(&gLoneNetwork), fStage(&gDefaultStage) {}

tTileGameManager::tTileGameManager(void* owner) : tTileGameManager() { fOwner = owner; }

// The pair queue and the layout's positions hold pointers to tiles, so both are emptied while the
// tiles still exist.
tTileGameManager::~tTileGameManager() {
  fClickQueue.clear();
  fPairQueue.clear();
  fLayout.mClear();
  fTiles.clear();
}

void tTileGameManager::mAttachNetwork(tBoardNetwork* network) {
  fNetwork = network != nullptr ? network : &gLoneNetwork;
}

void tTileGameManager::mAttachStage(tBoardStage* stage) { fStage = stage != nullptr ? stage : &gDefaultStage; }

// The layout keeps its own link to the screen, so both are changed together. The manager does not
// own the screen: detach it with null before it is destroyed.
void tTileGameManager::mAttachScreen(tBoardPlayScreen* screen) {
  fScreens.fPlay = screen;
  fLayout.mAttachScreen(screen);
}

// A non-null first opponent also changes the rules: mCanRequestClick then takes clicks from the
// current player only.
void tTileGameManager::mAttachOpponents(tBoardRVOpponent* first, tBoardRVOpponent* second) {
  fScreens.fOpponentOne = first;
  fScreens.fOpponentTwo = second;
}

tBoardPlayScreen& tTileGameManager::mScreen() const { return fScreens.fPlay != nullptr ? *fScreens.fPlay : gNoScreen; }

void tTileGameManager::mRefuse(const char* operation, int32_t player, int32_t tile) {
  gDebugReport("%s refused: player %d, tile %d\n", operation, player, tile);
}

double tTileGameManager::mClockNow() {
  tClockPart* clock = tPart::mFindPart<tClockPart>();
  return clock != nullptr ? clock->mNow() : 0.0;
}

void* tTileGameManager::mAttachManager(void* manager) {
  fOwner = manager;
  return fOwner;
}

tTileObj* tTileGameManager::mGetTile(int32_t tile) {
  if (!mValidTile(tile)) {
    mRefuse("mGetTile", -1, tile);
    return nullptr;
  }
  // The pointer is good only until fTiles is resized.
  return &fTiles[static_cast<size_t>(tile)];
}

int32_t tTileGameManager::mNumTiles() { return mTileCount(); }

void tTileGameManager::mClearPlayerValues() {
  for (int32_t& value : fPlayerValue) value = 0;
}

// An out-of-range player lands on the nearest end instead of being refused: 7 reaches player 4 and
// -1 reaches player 0. The caller gets a reference and can write through it.
int32_t& tTileGameManager::mGetPlayerValue(int32_t player) { return fPlayerValue[std::clamp(player, 0, 4)]; }

void tTileGameManager::mSetCurrentPlayer(int32_t player) { fCurrentPlayer = std::clamp(player, 0, 4); }

bool tTileGameManager::mIsTileFree(int32_t tile) {
  if (!mValidTile(tile)) return false;
  const tTilePos* position = fTiles[static_cast<size_t>(tile)].fPos;
  return position != nullptr && position->mIsFree(mGetWind());
}

void tTileGameManager::mSetWind(int32_t wind) {
  // Only a real change is sent, so a replay that ends on the same wind stays silent. The
  // comparison needs the old value, so it comes before the store.
  if (wind != fWind) fNetwork->mSend(tWindChangeCommand{mGetCurrentPlayer(), static_cast<uint32_t>(wind)});
  fWind = wind;
}

// Gives the wind after a tile with this face is removed: face 118 gives 0, 121 gives 1 and 130
// gives 2. Other faces, such as 107 or 136, leave the wind as it was, as does any face while
// fWindstorm is 0.
int32_t tTileGameManager::mWindForFace(int32_t face, int32_t wind) {
  if (fWindstorm == 0) return wind;
  if ((face >= 108 && face <= 111) || (face >= 116 && face <= 119)) return 0;
  if ((face >= 112 && face <= 115) || (face >= 120 && face <= 123)) return 1;
  if (face >= 124 && face <= 135) return 2;
  return wind;
}

tTileObj* tTileGameManager::mGetSelectedTile(int32_t player) {
  return mValidPlayer(player) ? fSelected[player] : nullptr;
}

int32_t tTileGameManager::mClickResult(int32_t player, int32_t tile, uint32_t clickTime) {
  if (!mValidTile(tile)) return tTileObj::kNotAllowed;
  return fTiles[static_cast<size_t>(tile)].mClickResult(fScreens, player, clickTime);
}

// Does nothing for a player without a selection. The tile is reset before the pointer to it is
// dropped; a pending click is left alone.
int32_t tTileGameManager::mDeselect(int32_t player) {
  if (mValidPlayer(player) && fSelected[player] != nullptr) {
    fSelected[player]->mResetState();
    fSelected[player] = nullptr;
  }
  return 0;
}

int32_t tTileGameManager::mResetTile(int32_t tile) {
  if (mValidTile(tile)) fTiles[static_cast<size_t>(tile)].mResetState();
  return 0;
}

// Only marks the tile; it stays in fTiles, so the other tiles keep their numbers. The result is 12
// even for an invalid tile and tells the caller nothing about success.
int32_t tTileGameManager::mRemoveTile(int32_t tile, bool second) {
  if (!mValidTile(tile)) return 12;
  fTiles[static_cast<size_t>(tile)].mMarkRemoving(second);
  if (fScreens.fPlay != nullptr) fScreens.fPlay->mResetHiliteBoxes();
  return 12;
}

void tTileGameManager::mRefuseClick(int32_t player, int32_t tile) {
  if ((!mValidPlayer(player) && player != kNoPlayer) || !mValidTile(tile)) {
    mRefuse("mRefuseClick", player, tile);
    return;
  }
  if (player == kNoPlayer) {
    tTileObj& refused = fTiles[static_cast<size_t>(tile)];
    if (refused.fState >= tTileObj::kStateRequested && refused.fState <= tTileObj::kStateSelected) {
      refused.fState = tTileObj::kStateIdle;
    }
    // Without a player number nobody says whose click it was, so each player's link to this tile
    // is dropped.
    for (int32_t p = 0; p < kMaxPlayers; ++p) {
      if (fSelected[p] == &refused) fSelected[p] = nullptr;
      if (fPending[p] == &refused) fPending[p] = nullptr;
    }
    return;
  }
  // The state carries the player's number: for player 2, kStateRequested + 2 and kStateSelected +
  // 2 are reset. Going over all tiles also catches marks that fSelected and fPending no longer
  // point to.
  for (int32_t i = 0; i < mTileCount(); ++i) {
    const int32_t state = fTiles[static_cast<size_t>(i)].fState;
    if (state == tTileObj::kStateRequested + player || state == tTileObj::kStateSelected + player) mResetTile(i);
  }
  fSelected[player] = nullptr;
  // Until this is null, mCanRequestClick turns down the player's next click.
  fPending[player] = nullptr;
}

bool tTileGameManager::mCanRequestClick(int32_t player, int32_t tile, uint32_t clickTime) const {
  if (!mValidPlayer(player) || !mValidTile(tile)) return false;
  if (fScreens.fOpponentOne != nullptr && player != fCurrentPlayer) return false;
  // One click per player may wait for an answer at a time.
  if (fPending[player] != nullptr) return false;
  const tTileObj& clicked = fTiles[static_cast<size_t>(tile)];
  if (clicked.fPos == nullptr || clicked.fPos->fRemoved != 0) return false;
  return clicked.mClickVerdict(fScreens, player, clickTime) == tTileObj::kRequested;
}

bool tTileGameManager::mRequestClick(int32_t player, int32_t tile, uint32_t clickTime) {
  if (!mValidPlayer(player) || !mValidTile(tile)) {
    mRefuse("mRequestClick", player, tile);
    return false;
  }
  if (!mCanRequestClick(player, tile, clickTime)) return false;
  // The verdict above only asked; this call goes to the tile itself, and fPending is set only if
  // it too answers kRequested.
  if (mClickResult(player, tile, clickTime) != tTileObj::kRequested) return false;
  fPending[player] = &fTiles[static_cast<size_t>(tile)];
  return true;
}

void tTileGameManager::mQueueClick(const tClickRecord& record) {
  if (!mValidPlayer(record.fPlayer) || !mValidTile(record.fTile)) {
    mRefuse("mQueueClick", record.fPlayer, record.fTile);
    return;
  }
  // In time order, after the clicks of the same time: the host answers from the front.
  const auto at = std::upper_bound(fClickQueue.begin(), fClickQueue.end(), record.fTime,
                                   [](uint32_t time, const tClickRecord& queued) { return time < queued.fTime; });
  // With queued times 100, 200, 200 and 300, a new click at 200 goes in just before 300, so clicks
  // with equal stamps keep their order of arrival.
  fClickQueue.insert(at, record);
}

tTileObj* tTileGameManager::mGetPendingClick(int32_t player) {
  if (!mValidPlayer(player)) {
    mRefuse("mGetPendingClick", player, -1);
    return nullptr;
  }
  return fPending[player];
}

// Any state other than idle counts, so requested tiles and tiles being removed answer true as well
// as selected ones.
bool tTileGameManager::mAnySelected() {
  return std::any_of(fTiles.begin(), fTiles.end(),
                     [](const tTileObj& tile) { return tile.fState != tTileObj::kStateIdle; });
}

// Looks for a partner the player could take now: another tile that matches, is free under the
// present wind and is not removed. The selected tile's own freedom is not tested.
bool tTileGameManager::mSelectionHasMatch(int32_t player) {
  const tTileObj* selected = mGetSelectedTile(player);
  if (selected == nullptr) return false;
  for (const tTileObj& tile : fTiles) {
    if (&tile == selected || tile.fPos == nullptr || !mTilesMatch(tile, *selected)) continue;
    if (tile.fPos->mIsFree(mGetWind()) && tile.fPos->fRemoved == 0) return true;
  }
  return false;
}
