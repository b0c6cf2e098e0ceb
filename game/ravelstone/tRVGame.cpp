/*
 * Keeps the state of one Ravelstone game and applies the rules to it, from the deal to the final
 * outcome. mNewGame settles the roles and has mSetupBoard shuffle the wall and deal from its back;
 * mEndTurn then passes the turn and refills the hand, and mCheckGameOver looks for a winner. Tiles
 * live in fTiles and the wall names them by index, while a tile and its position point at each
 * other, so moves go through mMoveTile or mPlaceTile. The order of random draws, tiles and spaces
 * matters, because ids follow from it. mDigest folds the shared state into one number.
 */
#include "game/ravelstone/tRVGame.h"

#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "game/board/tBoardNetwork.h"
#include "game/ravelstone/tRVAI.h"
#include "game/ravelstone/tRVGroups.h"
#include "game/ravelstone/tRVManager.h"

namespace {

// Stand in for services that are not attached, so fNet, fRVStage and fScreen can be used without a
// null test. All games without services of their own share them.
tRVNetwork gLoneHost;
tRVStage gDefaultStage;
tRVScreen gNoScreen;

// Compares the position itself, not its coordinates, so a board position above a Heart does not
// count as the Heart.
bool gInGroup(tTileLayout& layout, int32_t group, const tTilePos* position) {
  bool found = false;
  if (position == nullptr) return false;
  gRVForGroup(layout, group, [&](tTilePos& entry) { found = found || &entry == position; });
  return found;
}

}  // namespace

namespace {

// The board's questions to the network, answered by the game's own.
class tRVBoardLink : public tBoardNetwork {
 public:
  // Asks the game for its network at each call, so a network attached later is used at once and
  // the link need not be made again.
  explicit tRVBoardLink(tRVGame& game) : fGame(game) {}
  bool mHasPlayerNames() override { return fGame.mNet().mHasPlayerNames(); }
  double mGetNetTime() override { return fGame.mNet().mGetNetTime(); }
  uint32_t mGetMaxLatency() override { return fGame.mNet().mGetMaxLatency(); }
  bool mIsIdle() override { return fGame.mNet().mIsHost(); }

 private:
  // The game owns the link through fBoardLink, so the reference stays valid as long as the link
  // lives.
  tRVGame& fGame;
};

}  // namespace

// The link is made while the game is still being built; that works because its constructor only
// stores the reference. The default services are set before the body runs.
tRVGame::tRVGame()
    : fBoardLink(std::make_unique<tRVBoardLink>(*this)),
      fNet(&gLoneHost),
      fRVStage(&gDefaultStage),
      fScreen(&gNoScreen) {
  mAttachNetwork(fBoardLink.get());
  mGetPowerKind() = 35;
  fWind = 0;
  mSetGameType(kGameRavelstone);
  mSetCurrentPlayer(fSlayerPlayer);
}

// The opponent goes first, while the game it was started on is still whole.
tRVGame::~tRVGame() {
  mDeleteOpponent();
  fMoveQueue.clear();
  fSpaceClickQueue.clear();
  fSpaces.clear();
  fWall.clear();
}

// The pointer has to be a tRVManager, as the cast does not test it. What a power left half done is
// forgotten, and the result is null in every case.
void* tRVGame::mAttachManager(void* manager) {
  fManager = static_cast<tRVManager*>(manager);
  tTileGameManager::mAttachManager(manager);
  fOverwrittenPosition1 = nullptr;
  fOverwrittenPosition2 = nullptr;
  fPowerData.clear();
  return nullptr;
}

// A null service brings back the default one. The base class gets the same stage, so both read the
// same preferences.
void tRVGame::mAttachServices(tRVNetwork* network, tRVStage* stage, tRVScreen* screen) {
  fNet = network != nullptr ? network : &gLoneHost;
  fRVStage = stage != nullptr ? stage : &gDefaultStage;
  fScreen = screen != nullptr ? screen : &gNoScreen;
  mAttachStage(fRVStage);
}

// The state stays the caller's and must outlive its use here. While it is set, mTakeSeed and
// mGiveBackSeed do nothing and the shared seed is left alone; null returns to the game's own
// generator.
void tRVGame::mSetRandomState(uint32_t* state) { fRandom = state != nullptr ? state : &fOwnRandom; }

void tRVGame::mTakeSeed() {
  if (fRandom == &fOwnRandom) fOwnRandom = gRandomSeed;
}

void tRVGame::mGiveBackSeed() {
  // The shared generator moves past the deal as if it had dealt, so that the next game differs.
  if (fRandom == &fOwnRandom) gRandomSeed = fOwnRandom;
}

// A call moves the generator on, so one draw more or less anywhere changes all that follow from
// the same seed.
int32_t tRVGame::mRandomBelow(int32_t range) { return gRandomModulo(*fRandom, range); }

int32_t tRVGame::mRandomDraw() { return gRandomNext(*fRandom); }

// ---------------------------------------------------------------------------------------------
// Set-up.

bool tRVGame::mUseBuiltInLayout() {
  // Needed because gBuildRVOriginalLayout only adds positions.
  fLayout.mClear();
  gBuildRVOriginalLayout(fLayout);
  return mSetupBoard();
}

// Copies the positions group by group, so their order does not depend on how the given layout was
// filled. A refused layout leaves the current board alone. The argument must not be fLayout
// itself, which is cleared before the positions are read.
bool tRVGame::mAdoptLayout(tTileLayout& layout) {
  if (!mLayoutFits(layout)) {
    gDebugReport("Ravelstone: a layout the game cannot deal or carry is refused\n");
    return false;
  }
  // The positions in the arrangement's order: board, Hearts, Limbs, hands, Match and Wall.
  fLayout.mClear();
  fLayout.mReservePositions(tTileLayout::kReservedPositions);
  gRVForGroups(
      layout,
      {tTileLayout::kGroup3, tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kMaster, tTileLayout::kSlayer},
      [&](tTilePos& p, int32_t group) { fLayout.mAddGroupPosition(group, p.x, p.y, p.z); });
  // Neither can be null, since mLayoutFits refuses a layout without them.
  const tTilePos* match = layout.mMatchPosition();
  const tTilePos* wall = layout.mWallPosition();
  fLayout.mAddGroupPosition(tTileLayout::kMatch, match->x, match->y, match->z);
  fLayout.mAddGroupPosition(tTileLayout::kWall, wall->x, wall->y, wall->z);
  fLayout.mRenumberPositions();
  fLayout.mLinkNeighbours();
  return mSetupBoard();
}

// Reads into a layout of its own, so a file that fails to load does not disturb the board.
bool tRVGame::mLoadPatternFile(const tString& fileName) {
  tTileLayout read;
  return read.mLoadPatternFile(fileName) && mAdoptLayout(read);
}

bool tRVGame::mLayoutFits(tTileLayout& layout) {
  if (layout.mMatchPosition() == nullptr || layout.mWallPosition() == nullptr) return false;
  if (layout.mMasterCount() > kRVMaxHand || layout.mSlayerCount() > kRVMaxHand) return false;
  // Without a Heart or Limb, mIsSlayerBigWin would hold from the start, as zero empty positions
  // equal zero positions.
  if (layout.mHeartCount() + layout.mLimbCount() == 0 || !layout.mNeighboursFit()) return false;
  // Measured against the plain set, so the layout can also be dealt with power tiles off. The
  // built-in layout needs 2 + 6 + 3 + 6 = 17 tiles.
  const int32_t dealt = layout.mHeartCount() + layout.mLimbCount() + layout.mMasterCount() + layout.mSlayerCount();
  if (dealt > kRVPlainTiles) return false;
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) {
    const tTilePos* position = layout.mPositionAt(i);
    // A coordinate travels as one unsigned byte in the arrangement.
    if (position->x < 0 || position->x > 255 || position->y < 0 || position->y > 255 || position->z < 0 ||
        position->z > 255)
      return false;
  }
  return layout.mValidate();
}

// Detached from the base class before it is freed, so that no pointer to a dead opponent is left
// there.
void tRVGame::mDeleteOpponent() {
  mAttachOpponents(nullptr, nullptr);
  fOpponent.reset();
}

void tRVGame::mCreateOpponent() {
  mDeleteOpponent();
  // At one machine the opponent plays player 1; in a network game only the machine of seat 1 runs it.
  fOpponentHere = fBothHuman == 0 && (fLocalPlayer == kRVBothLocal || fLocalPlayer == 1);
  if (!fOpponentHere) return;
  fOpponent = std::make_unique<tRVAI>();
  mAttachOpponents(fOpponent.get(), nullptr);
  fOpponent->mStartTurn(this);
}

// Needs the final layout in place, because the tables are sized by its positions. Tiles and spaces
// are gone afterwards, and the caller creates them anew.
void tRVGame::mResetBoardState() {
  fSpaces.clear();
  fSpaceOfPosition.clear();
  fTiles.clear();
  fWall.clear();
  // The tiles were destroyed above, so the positions must let go of their pointers to them.
  fLayout.mUnlinkTiles();
  for (int32_t p = 0; p < kMaxPlayers; ++p) {
    fSelected[p] = nullptr;
    fPending[p] = nullptr;
    fPendingSpace[p] = -1;
  }
  // -1 marks a position without a space; mSpaceAt turns it into null.
  fSpaceOfPosition.assign(static_cast<size_t>(fLayout.mNumPositions()), -1);
  fSpaces.reserve(static_cast<size_t>(fLayout.mNumPositions()));
  // Positions, selections and callers hold pointers into fTiles. The reserve keeps them valid
  // while tiles are added, as long as there are no more than kRVPowerTiles.
  fTiles.reserve(kRVPowerTiles);
}

// The index is the number of spaces so far, so the order of the calls decides it. A position
// outside the layout is ignored.
void tRVGame::mCreateSpace(tTilePos* position) {
  if (position == nullptr || position->fIndex < 0 || position->fIndex >= fLayout.mNumPositions()) return;
  tSpaceObj space;
  space.fPos = position;
  space.fIndex = mSpaceCount();
  fSpaceOfPosition[static_cast<size_t>(position->fIndex)] = space.fIndex;
  fSpaces.push_back(space);
}

// The id is the number of tiles so far and is independent of the face. The returned reference
// stays valid only within the reserve made by mResetBoardState.
tTileObj& tRVGame::mCreateTile(int32_t face, tTilePos* position) {
  tTileObj tile;
  tile.fTileface = face;
  tile.fTileIndex = mTileCount();
  fTiles.push_back(tile);
  tTileObj& created = fTiles.back();
  created.fPos = nullptr;
  // Linked only after it is stored, so the link belongs to the element of fTiles and not to the
  // local copy.
  if (position != nullptr) created.mSetTilePos(position);
  return created;
}

// Set the roles first: the Slayer begins. The queues are emptied because clicks and moves waiting
// there carry ids of the old board.
void tRVGame::mResetTurnState() {
  mSetCurrentPlayer(fSlayerPlayer);
  fTurnsEnded = 0;
  fTwoMasterTurns = 0;
  fExtraSlayerTurns = 0;
  fSlayerUsedHandTile = 0;
  fLastRemovedTile = -1;
  fPowerType = kRVNoPower;
  fPowerPending = 0;
  fPowerData.clear();
  fOverwrittenPosition1 = nullptr;
  fOverwrittenPosition2 = nullptr;
  fMoveQueue.clear();
  fSpaceClickQueue.clear();
  fClickQueue.clear();
  fPairQueue.clear();
}

void tRVGame::mNewGame() {
  fLayout.mUnlinkTiles();
  mSetModeFlag(0);
  // 1 means two people; 2 makes player 1 the Slayer, and another value player 0. At one machine
  // the computer plays player 1, so 2 gives it the Slayer and 3 the Master.
  const int32_t ai = mStage().mGetPref(kRVKeyAI, 3);
  fBothHuman = ai == 1 ? 1 : 0;
  // A network game's roles are the lobby's; the deal carries them to every machine.
  if (fLocalPlayer != kRVBothLocal)
    fSlayerPlayer = mStage().mGetPref(kRVKeyNetSlayer, 0) <= 0 ? 0 : 1;
  else
    fSlayerPlayer = ai == 2 ? 1 : 0;
  fMasterPlayer = 1 - fSlayerPlayer;
  fPowerTilesOn = mStage().mGetPref(kRVKeyPowerTiles, 1) != 0 ? 1 : 0;
  if (fScreen->mHasActionPanel()) fScreen->mLoadRoleNames();
  mResetTurnState();
  fHandOverPending = fBothHuman != 0 && fLocalPlayer == kRVBothLocal ? 1 : 0;
  fWind = 0;
  mSetupBoard();
  mClearPlayerValues();
  // mSetupBoard has already given its seed back, so draws made while the opponent starts continue
  // after those of the deal.
  mTakeSeed();
  mCreateOpponent();
  mGiveBackSeed();
  if (fScreen->mHasActionPanel()) {
    fScreen->mShowHandPictures();
    fScreen->mShowPower(kRVNoPower);
  }
  mTellMoverHere();
}

void tRVGame::mRestartGame() {
  fSlayerUsedHandTile = 0;
  mNewGame();
  if (fScreen->mHasActionPanel()) fScreen->mUpdateButtons();
}

// Fills the wall, shuffles it and deals. The return is false without a Wall position or when the
// wall runs out before the hands, Hearts and Limbs are filled.
bool tRVGame::mSetupBoard() {
  mTakeSeed();
  const int32_t n = mTileSetSize();
  mResetBoardState();
  tTilePos* wall = fLayout.mWallPosition();
  if (wall == nullptr) return false;
  // Before the shuffle, tile id, face and wall index are all i; the shuffle then moves only the
  // ids in fWall.
  for (int32_t i = 0; i < n; ++i) {
    mCreateTile(i, wall);
    fWall.push_back(static_cast<uint32_t>(i));
  }
  wall->fRemoved = 1;
  // Each pass swaps every entry with one drawn from the whole wall. That takes 3 * n draws, also
  // when r equals i, so the same seed gives the same deal.
  for (int32_t pass = 0; pass < 3; ++pass) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t r = mRandomBelow(n);
      if (r != i) std::swap(fWall[static_cast<size_t>(i)], fWall[static_cast<size_t>(r)]);
    }
  }
  wall->fTileObj = &fTiles[fWall.back()];
  gRVForGroup(fLayout, tTileLayout::kGroup3, [&](tTilePos& position) {
    if (position.z == 0) mCreateSpace(&position);
  });
  bool dealt = true;
  // This order decides which tile lands where: with the built-in layout the Slayer gets the last 6
  // of the wall, the Master the next 3, then come 2 Hearts and 6 Limbs.
  for (int32_t group : {tTileLayout::kSlayer, tTileLayout::kMaster, tTileLayout::kHeart, tTileLayout::kLimb}) {
    gRVForGroup(fLayout, group, [&](tTilePos& position) {
      // The group walk cannot be stopped, so after a failed draw the remaining visits do nothing.
      if (!dealt) return;
      tTileObj* tile = mDrawFromWall();
      if (tile == nullptr) {
        dealt = false;
        return;
      }
      mMoveTile(*tile, position);
      mCreateSpace(&position);
    });
  }
  mGetPowerKind() = 0xFFFF;
  mGiveBackSeed();
  return dealt;
}

// ---------------------------------------------------------------------------------------------
// Wall and hands.

tTileObj* tRVGame::mDrawFromWall() {
  if (fWall.empty()) return nullptr;
  tTileObj* tile = &fTiles[fWall.back()];
  fWall.pop_back();
  if (tTilePos* wall = fLayout.mWallPosition()) wall->fTileObj = fWall.empty() ? nullptr : &fTiles[fWall.back()];
  return tile;
}

// Searches from index 0, the end that is drawn last, so it finds the power tile deepest in the
// wall. The other tiles keep their order.
tTileObj* tRVGame::mTakePowerTileFromWall() {
  for (size_t i = 0; i < fWall.size(); ++i) {
    tTileObj* tile = &fTiles[fWall[i]];
    if (!gIsPowerFace(tile->fTileface)) continue;
    fWall.erase(fWall.begin() + static_cast<std::ptrdiff_t>(i));
    if (tTilePos* wall = fLayout.mWallPosition()) wall->fTileObj = fWall.empty() ? nullptr : &fTiles[fWall.back()];
    return tile;
  }
  return nullptr;
}

// Fills one position, the empty one with the smallest x: with 16 and 22 empty in the built-in
// Slayer hand, 16 gets the tile. Both tests come before the draw, so a full hand takes nothing off
// the wall.
void tRVGame::mDrawToHand(int32_t player) {
  const int32_t group = player == fMasterPlayer ? tTileLayout::kMaster : tTileLayout::kSlayer;
  tTilePos* leftmost = nullptr;
  gRVForGroup(fLayout, group, [&](tTilePos& position) {
    if (position.fTileObj == nullptr && (leftmost == nullptr || position.x < leftmost->x)) leftmost = &position;
  });
  if (leftmost == nullptr || fWall.empty()) return;
  mMoveTile(*mDrawFromWall(), *leftmost);
  if (fScreen->mHasActionPanel()) fScreen->mUpdateButtons();
}

int32_t tRVGame::mSlayerHandTileAt(int32_t i) {
  const tTilePos* position = fLayout.mSlayerPosition(i);
  return position != nullptr && position->fTileObj != nullptr ? position->fTileObj->fTileIndex : -1;
}

int32_t tRVGame::mMasterHandTileAt(int32_t i) {
  const tTilePos* position = fLayout.mMasterPosition(i);
  return position != nullptr && position->fTileObj != nullptr ? position->fTileObj->fTileIndex : -1;
}

// Index 0 is the tile drawn last and mWallCount() - 1 the one drawn next.
int32_t tRVGame::mWallTileAt(int32_t i) const {
  return i >= 0 && i < mWallCount() ? static_cast<int32_t>(fWall[static_cast<size_t>(i)]) : -1;
}

// ---------------------------------------------------------------------------------------------
// Tests.

bool tRVGame::mIsLive(const tTileObj* tile) const {
  return tile != nullptr && !tTileObj::mIsRemovingState(tile->fState) && tile->fState != tTileObj::kStateRemoved;
}

// The tile and its position must point at each other, so a tile whose place has been taken over
// does not count as held.
bool tRVGame::mHandHoldsTile(int32_t player, int32_t tile) {
  if (!mValidTile(tile)) return false;
  const tTileObj& t = fTiles[static_cast<size_t>(tile)];
  if (!t.mIsOnItsPosition()) return false;
  return gInGroup(fLayout, player == fMasterPlayer ? tTileLayout::kMaster : tTileLayout::kSlayer, t.fPos);
}

bool tRVGame::mIsOpponentTile(int32_t player, int32_t tile) {
  return mHandHoldsTile(player == fMasterPlayer ? fSlayerPlayer : fMasterPlayer, tile);
}

// Takes a space index and tells whether the space lies on a Heart; whether a tile is there is not
// asked.
bool tRVGame::mHeartHoldsTile(int32_t space) {
  const tSpaceObj* s = mSpaceAt(space);
  return s != nullptr && gInGroup(fLayout, tTileLayout::kHeart, s->fPos);
}

bool tRVGame::mLimbHoldsTile(int32_t space) {
  const tSpaceObj* s = mSpaceAt(space);
  return s != nullptr && gInGroup(fLayout, tTileLayout::kLimb, s->fPos);
}

// Only a tile directly on the Heart position counts; mTileOnHeart also accepts one stacked above
// it.
bool tRVGame::mTileIdOnHeart(int32_t tile) {
  return mValidTile(tile) && gInGroup(fLayout, tTileLayout::kHeart, fTiles[static_cast<size_t>(tile)].fPos);
}

bool tRVGame::mTileIdOnLimb(int32_t tile) {
  return mValidTile(tile) && gInGroup(fLayout, tTileLayout::kLimb, fTiles[static_cast<size_t>(tile)].fPos);
}

namespace {

// Goes down through the supporting positions to layer 0 and asks whether one of those reached is
// in the group. A tile on 6, 6, 1 rests on 6, 6, 0, a Heart in the built-in layout, so it counts
// for the Hearts. One such support is enough, and a removed position above layer 0 ends its
// branch.
bool gStackedOn(tTileLayout& layout, int32_t group, const tTilePos* position) {
  if (position == nullptr) return false;
  if (position->z == 0) return gInGroup(layout, group, position);
  if (position->fRemoved != 0) return false;
  for (const tTilePos* below : position->fSupporting.fEntries)
    if (gStackedOn(layout, group, below)) return true;
  return false;
}

}  // namespace

bool tRVGame::mTileOnHeart(int32_t tile) {
  return mValidTile(tile) && gStackedOn(fLayout, tTileLayout::kHeart, fTiles[static_cast<size_t>(tile)].fPos);
}

bool tRVGame::mTileOnLimb(int32_t tile) {
  return mValidTile(tile) && gStackedOn(fLayout, tTileLayout::kLimb, fTiles[static_cast<size_t>(tile)].fPos);
}

// A tile in either hand is free without a look at its neighbours. The fRemoved test comes first
// and rules out the wall and, after a rebuild, the Match.
bool tRVGame::mIsTileFree(int32_t tile) {
  if (!mValidTile(tile)) return false;
  const tTileObj& t = fTiles[static_cast<size_t>(tile)];
  if (!mIsLive(&t) || t.fPos == nullptr || t.fPos->fRemoved != 0) return false;
  if (mHandHoldsTile(fSlayerPlayer, tile) || mHandHoldsTile(fMasterPlayer, tile)) return true;
  return tTileGameManager::mIsTileFree(tile);
}

bool tRVGame::mAnyHeartEmpty() { return mCountEmptyHearts() > 0; }
bool tRVGame::mAnyLimbEmpty() { return mCountEmptyLimbs() > 0; }

namespace {

int32_t gCountEmpty(tTileLayout& layout, int32_t group) {
  int32_t n = 0;
  gRVForGroup(layout, group, [&](tTilePos& p) { n += p.mIsEmpty() ? 1 : 0; });
  return n;
}

}  // namespace

int32_t tRVGame::mCountEmptyHearts() { return gCountEmpty(fLayout, tTileLayout::kHeart); }
int32_t tRVGame::mCountEmptyLimbs() { return gCountEmpty(fLayout, tTileLayout::kLimb); }
int32_t tRVGame::mCountEmptyBoardPositions() { return gCountEmpty(fLayout, tTileLayout::kGroup3); }
int32_t tRVGame::mCountSlayerHandTiles() { return fLayout.mSlayerCount() - gCountEmpty(fLayout, tTileLayout::kSlayer); }

bool tRVGame::mIsSlayerBigWin() {
  return mCountEmptyHearts() == fLayout.mHeartCount() && mCountEmptyLimbs() == fLayout.mLimbCount();
}

bool tRVGame::mIsMasterBigWin() { return mCountEmptyTargets() == 0; }

// Tests each pair once: a tile against the later ones of its own list, then the later lists, then
// the hand. Two matching hand tiles are not a move, because the hand is never compared with
// itself.
bool tRVGame::mSlayerHasMove() {
  std::vector<tTileObj*> board, limbs, hearts, hand;
  auto freeTile = [&](std::vector<tTileObj*>& into) {
    return [&](tTilePos& p) {
      if (p.fTileObj != nullptr && p.fTileObj->mIsOnItsPosition() &&
          tTileGameManager::mIsTileFree(p.fTileObj->fTileIndex))
        into.push_back(p.fTileObj);
    };
  };
  gRVForGroup(fLayout, tTileLayout::kGroup3, freeTile(board));
  gRVForGroup(fLayout, tTileLayout::kLimb, freeTile(limbs));
  gRVForGroup(fLayout, tTileLayout::kHeart, freeTile(hearts));
  gRVForGroup(fLayout, tTileLayout::kSlayer, [&](tTilePos& p) {
    if (!p.mIsEmpty()) hand.push_back(p.fTileObj);
  });
  const std::vector<tTileObj*>* lists[3] = {&board, &limbs, &hearts};
  for (int32_t l = 0; l < 3; ++l) {
    const std::vector<tTileObj*>& own = *lists[l];
    for (size_t i = 0; i < own.size(); ++i) {
      for (size_t j = i + 1; j < own.size(); ++j)
        if (mTilesMatch(*own[i], *own[j])) return true;
      for (int32_t m = l + 1; m < 3; ++m)
        for (const tTileObj* other : *lists[m])
          if (mTilesMatch(*own[i], *other)) return true;
      for (const tTileObj* other : hand)
        if (mTilesMatch(*own[i], *other)) return true;
    }
  }
  return false;
}

// Above layer 0 all supports must hold a tile and none may still be free. One empty or free
// support is enough to refuse, and so is having no support at all.
bool tRVGame::mCanCarry(const tTilePos& position) const {
  if (position.z == 0) return true;
  if (position.fSupporting.fEntries.empty()) return false;
  for (const tTilePos* below : position.fSupporting.fEntries) {
    if (below->fRemoved != 0 || below->mIsEmpty()) return false;
    if (below->mIsFree(fWind)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Turn and end of game.

void tRVGame::mTellMoverHere() {
  if (fManager != nullptr) fManager->mSetMoverHere(fLocalPlayer == mGetCurrentPlayer());
}

void tRVGame::mUpdateParts() { fScreen->mUpdateParts(); }

// Settles who moves next, then refills that player's hand. With fExtraSlayerTurns at 2 the Slayer
// keeps the turn for two calls and the third passes it on.
void tRVGame::mEndTurn() {
  if (mGetFlag() != 0) return;
  ++fTurnsEnded;
  fSlayerUsedHandTile = 0;
  mDeselect(mGetCurrentPlayer());
  // Read before the current player changes, as the choice below depends on who has just finished.
  const bool slayerTurn = mIsSlayerTurn();
  bool changed = false;
  if (slayerTurn && fExtraSlayerTurns > 0) {
    --fExtraSlayerTurns;
  } else if (!slayerTurn && fTwoMasterTurns != 0) {
    fTwoMasterTurns = 0;
  } else {
    if (fBothHuman != 0 && fLocalPlayer == kRVBothLocal) fHandOverPending = 1;
    mSetCurrentPlayer(mGetCurrentPlayer() == 0 ? 1 : 0);
    changed = true;
  }
  mStage().mSetTurnCursorImage(mGetCurrentPlayer());
  fScreen->mSetTurnCursor(mGetCurrentPlayer());
  if (mGetCurrentPlayer() == 1 && fOpponent != nullptr) fOpponent->mBeginTurn();
  const int32_t player = mGetCurrentPlayer();
  const int32_t group = player == fMasterPlayer ? tTileLayout::kMaster : tTileLayout::kSlayer;
  // Counted before the loop, because each draw fills one of the positions. With too few tiles in
  // the wall the remaining calls do nothing.
  int32_t empty = 0;
  gRVForGroup(fLayout, group, [&](tTilePos& p) { empty += p.fTileObj == nullptr ? 1 : 0; });
  for (int32_t i = 0; i < empty; ++i) mDrawToHand(player);
  if (mIsSlayerTurn()) {
    fLastRemovedTile = -1;
    // After an extra Slayer turn the power stays shown; only a real change from the Master clears
    // it.
    if (changed) {
      if (fManager != nullptr) fManager->mStopPowerTexts();
      fPowerType = kRVNoPower;
    }
  }
  if (fScreen->mHasActionPanel()) fScreen->mShowHandPictures();
  mTellMoverHere();
  if (mSounds()) fScreen->mPlaySound(367, 1);
  fScreen->mUpdateMenus();
}

// Tests the Master's big win first, then the Slayer's, then the points. Points decide once the
// wall is empty and the Slayer, if on turn, has no move: 12 to 9 is a Slayer win, 9 to 9 a tie.
// The manager hears only of a finished game.
eRVOutcome tRVGame::mCheckGameOver() {
  if (fPowerPending != 0) return kRVPlayOn;  // the board is not whole before its power
  const bool slayerMove = mIsSlayerTurn() && mSlayerHasMove();
  eRVOutcome outcome = kRVPlayOn;
  if (mIsMasterBigWin()) {
    outcome = kRVMasterBigWin;
  } else if (mIsSlayerBigWin()) {
    outcome = kRVSlayerBigWin;
  } else if (fWall.empty() && !slayerMove) {
    const int32_t slayer = *mScoreOf(kRVSlayer);
    const int32_t master = *mScoreOf(kRVMaster);
    outcome = slayer > master ? kRVSlayerPointWin : master > slayer ? kRVMasterPointWin : kRVTie;
  }
  if (outcome != kRVPlayOn && fManager != nullptr) fManager->mSetOutcome(outcome);
  return outcome;
}

// True means the request was valid, also when the game turned out to be over and the turn was not
// passed.
bool tRVGame::mSlayerDone(int32_t player) {
  if (player != fSlayerPlayer || !mIsSlayerTurn() || mGetCurrentPlayer() != player) return false;
  if (mCheckGameOver() == kRVPlayOn) mEndTurn();
  return true;
}

// Compares the hand before and after, so a full hand gives false although the request was in
// order.
bool tRVGame::mSlayerDraw(int32_t player) {
  if (player != fSlayerPlayer || !mIsSlayerTurn() || mGetCurrentPlayer() != player || fWall.empty()) return false;
  const int32_t before = mCountSlayerHandTiles();
  mDrawToHand(player);
  return mCountSlayerHandTiles() != before;
}

// ---------------------------------------------------------------------------------------------
// Moving and selecting.

void tRVGame::mMoveTile(tTileObj& tile, tTilePos& position) {
  tTilePos* old = tile.fPos;
  tile.mSetTilePos(&position);
  if (old != nullptr && old != &position) {
    // Another tile has taken over such a position, so its pointer is left as it is and only the
    // note is dropped.
    if (old == fOverwrittenPosition1) {
      fOverwrittenPosition1 = nullptr;
    } else if (old == fOverwrittenPosition2) {
      fOverwrittenPosition2 = nullptr;
    } else if (old == fLayout.mWallPosition()) {
      old->fTileObj = fWall.empty() ? nullptr : &fTiles[fWall.back()];
    } else if (old->fTileObj == &tile) {
      old->fTileObj = nullptr;
    }
  }
  if (tSpaceObj* space = mSpaceOfPosition(&position)) space->mReset();
  mUpdateParts();
}

// Changes the links only; space, notes and screen stay as they are. The old position is cleared
// only if it still names this tile, which makes a swap work: A goes from P to Q and P is emptied,
// then B goes from Q to P and Q keeps A. The tile that lay on the target keeps its fPos until it
// is moved itself.
tTilePos* tRVGame::mPlaceTile(tTileObj& tile, tTilePos& position) {
  tTilePos* old = tile.fPos;
  tile.fPos = &position;
  position.fTileObj = &tile;
  if (old != nullptr && old != &position && old->fTileObj == &tile) old->fTileObj = nullptr;
  return old;
}

bool tRVGame::mSelectTile(int32_t player, int32_t tile) {
  if (player != 0 && player != 1) return false;
  if (!mValidTile(tile)) return false;
  return fTiles[static_cast<size_t>(tile)].mSelectForPlayer(mScreens(), player, false);
}

tSpaceObj* tRVGame::mSpaceAt(int32_t index) {
  return index >= 0 && index < mSpaceCount() ? &fSpaces[static_cast<size_t>(index)] : nullptr;
}

tSpaceObj* tRVGame::mSpaceOfPosition(const tTilePos* position) {
  if (position == nullptr || position->fIndex < 0 || position->fIndex >= static_cast<int32_t>(fSpaceOfPosition.size()))
    return nullptr;
  tSpaceObj* space = mSpaceAt(fSpaceOfPosition[static_cast<size_t>(position->fIndex)]);
  // The space must name the same position object, so a position of another layout with an equal
  // index gets null.
  return space != nullptr && space->fPos == position ? space : nullptr;
}

// Second step of a space click: mSpaceClickResult must have set the state to 2 + player before.
// For player 1 the state goes from 3 to 8.
bool tRVGame::mSelectSpace(int32_t player, tSpaceObj* space) {
  if ((player != 0 && player != 1) || space == nullptr) return false;
  if (mGetSelectedTile(player) == nullptr || space->fPos == nullptr || !space->fPos->mIsEmpty()) return false;
  if (space->fState != 2 + player) return false;
  space->fState = 7 + player;
  if (fOpponent != nullptr && player == 1) fOpponent->fSelectionSeen = 1;
  return true;
}

int32_t tRVGame::mQuerySpace(int32_t player, tSpaceObj* space, uint32_t time) {
  return space == nullptr ? kRVNotPlayable : mSpaceClickResult(*space, player, time);
}

// Decides between competing clicks by their time stamps, and a granted click changes the space.
// With fClickTime at 5000 a click at 4800 is granted and stored; one at 4900 is then too late.
int32_t tRVGame::mSpaceClickResult(tSpaceObj& space, int32_t player, uint32_t time) {
  if (fManager != nullptr && fManager->mGetMoverHere() && player != fLocalPlayer) return kRVSpaceTaken;
  if (space.fPos == nullptr || space.fPos->fRemoved != 0) return kRVNotPlayable;
  if (fManager != nullptr) {
    if (mGetSelectedTile(player) == nullptr) return kRVNoSelection;
    if (!space.fPos->mIsEmpty()) return kRVSpaceTaken;
  }
  // States 7 and 8 mean selected by player 0 and player 1; the other player cannot take the space
  // however early the click was.
  if (space.fState >= 7 && space.fState - 7 != player) return kRVDeselected;
  if (time < space.fClickTime || space.fState == 7 + player) {
    space.fState = 2 + player;
    // The minimum keeps the earliest time when a player clicks the space already selected again:
    // 5200 after 4800 leaves 4800.
    space.fClickTime = std::min(space.fClickTime, time);
    return kRVSelected;
  }
  return kRVDeselected;
}

void tRVGame::mReportStrange(const char* what, int32_t player, int32_t index) {
  gDebugReport("Ravelstone: %s (player %d, %d)\n", what, player, index);
}

const char* gRVPatternFileName(int32_t id) {
  switch (id) {
    case 197: return "Ravelstone original.pat";
    case 198: return "Ravelstone 2.pat";
    case 199: return "Ravelstone 3.pat";
    case 200: return "Ravelstone 4.pat";
    default: return "";
  }
}

// ---------------------------------------------------------------------------------------------
// The agreed state.

uint64_t tRVGame::mDigest() {
  uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
  auto mix = [&hash](int64_t value) {
    // Takes the bytes by shifting, lowest first, so the result does not depend on the byte order
    // of the machine; -1 goes in as eight bytes of 0xFF.
    for (int32_t i = 0; i < 8; ++i) {
      hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  for (int64_t value :
       {int64_t(mGetCurrentPlayer()), int64_t(fTurnsEnded), int64_t(*mScoreOf(kRVSlayer)),
        int64_t(*mScoreOf(kRVMaster)), int64_t(fSlayerPlayer), int64_t(fMasterPlayer), int64_t(fExtraSlayerTurns),
        int64_t(fTwoMasterTurns), int64_t(fSlayerUsedHandTile), int64_t(fLastRemovedTile), int64_t(fWall.size())})
    mix(value);
  for (uint32_t tile : fWall) mix(tile);
  for (const tTileObj& tile : fTiles) {
    mix(tile.fTileface);
    // The index, not the pointer, because addresses differ from machine to machine.
    mix(tile.fPos != nullptr ? tile.fPos->fIndex : -1);
    // All other states count as 0, so a tile still on its way out does not yet change the digest
    // through its state.
    mix(tile.fState == tTileObj::kStateRemoved ? 1 : 0);
  }
  return hash;
}
