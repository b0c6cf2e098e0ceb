// The arrangement: the dealt board in bytes, carried by packet 7 to every machine (the dealer's
// included), which rebuild layout, tiles, wall, hands and spaces from it in one order, so tile ids
// and space indices agree everywhere.
//
// Body, one byte a field unless said: both-human, the writer's local player, the Slayer's and the
// Master's players, power tiles, mode (0), wind (0), layout id (2 bytes, high first), the count g
// of board positions and their x, y, layer; then count and coordinates of the Hearts, Limbs,
// Master hand and Slayer hand; the Match and Wall coordinates; the Match tiles (count, faces in
// id order); the wall (count, faces from index 0); the Slayer's and the Master's hand (count, a
// face or 0xFF per position); the Heart, Limb and board tiles (count, then x, y, layer, face).
// The reader decodes into scratch space, checks everything and only then rebuilds the board.
#include <array>
#include <memory>

#include "engine/foundation/tDebug.h"
#include "game/ravelstone/tRVAI.h"
#include "game/ravelstone/tRVGame.h"
#include "game/ravelstone/tRVGroups.h"
#include "game/ravelstone/tRVManager.h"

namespace {

// Decoded values come from unsigned bytes, so each lies in 0 to 255 and none is negative.
struct tXYZ {
  int32_t x = 0, y = 0, z = 0;
};

// A tile on the board is named by where it lies, not by a position index; gFreeAt turns the
// coordinates back into a position of the rebuilt layout.
struct tPlacedTile {
  tXYZ fAt;
  int32_t fFace = 0;
};

// The kinds of mAddGroupPosition, in the order the body lists them.
constexpr int32_t kGroupOrder[7] = {tTileLayout::kGroup3, tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kMaster,
                                    tTileLayout::kSlayer, tTileLayout::kMatch, tTileLayout::kWall};

// The decoded body, held apart from the game. fGroups runs 0 board, 1 Hearts, 2 Limbs, 3 Master
// hand, 4 Slayer hand, 5 Match, 6 Wall, while fPlaced has an order of its own with the board last.
// The hand faces pair by index with the positions of groups 4 and 3.
struct tArrangementData {
  uint8_t fBothHuman = 0, fLocal = 0, fSlayer = 0, fMaster = 0, fPower = 0, fMode = 0, fWind = 0;
  int32_t fLayoutId = 0;
  std::array<std::vector<tXYZ>, 7> fGroups;  // in kGroupOrder
  std::vector<uint8_t> fMatch, fWall, fSlayerHand, fMasterHand;
  std::array<std::vector<tPlacedTile>, 3> fPlaced;  // Heart, Limb, board
};

// Reads forward only. A read tests the end before it takes a byte and returns false when the body
// is too short; what was filled by then is partial, so the caller has to give up the whole body.
class tByteReader {
 public:
  // Keeps the pointer, not a copy, so the bytes must outlive the reader.
  tByteReader(const uint8_t* bytes, size_t size) : fBytes(bytes), fSize(size) {}
  bool mByte(uint8_t& value) {
    if (fAt >= fSize) return false;
    value = fBytes[fAt++];
    return true;
  }
  bool mXYZ(tXYZ& at) {
    uint8_t x, y, z;
    if (!mByte(x) || !mByte(y) || !mByte(z)) return false;
    at = {x, y, z};
    return true;
  }
  // The count is one byte, so the resize makes at most 255 entries however short the body is;
  // missing bytes then show up in the loop.
  bool mCoordinates(std::vector<tXYZ>& into) {
    uint8_t count;
    if (!mByte(count)) return false;
    into.resize(count);
    for (tXYZ& at : into)
      if (!mXYZ(at)) return false;
    return true;
  }
  bool mFaces(std::vector<uint8_t>& into) {
    uint8_t count;
    if (!mByte(count)) return false;
    into.resize(count);
    for (uint8_t& face : into)
      if (!mByte(face)) return false;
    return true;
  }
  bool mPlaced(std::vector<tPlacedTile>& into) {
    uint8_t count;
    if (!mByte(count)) return false;
    into.resize(count);
    for (tPlacedTile& tile : into) {
      uint8_t face;
      if (!mXYZ(tile.fAt) || !mByte(face)) return false;
      tile.fFace = face;
    }
    return true;
  }

 private:
  const uint8_t* fBytes;
  size_t fSize;
  size_t fAt = 0;
};

// Returns null for a well-formed body, otherwise a fixed text for the report. Only the body's
// shape and the ranges of the head are judged here; gBuildLayout and gCheckTiles judge the layout
// and the tiles.
const char* gDecode(const uint8_t* bytes, size_t size, tArrangementData& d) {
  if (bytes == nullptr) return "no bytes";
  tByteReader in(bytes, size);
  uint8_t high, low, g;
  if (!in.mByte(d.fBothHuman) || !in.mByte(d.fLocal) || !in.mByte(d.fSlayer) || !in.mByte(d.fMaster) ||
      !in.mByte(d.fPower) || !in.mByte(d.fMode) || !in.mByte(d.fWind) || !in.mByte(high) || !in.mByte(low) ||
      !in.mByte(g))
    return "the head is cut short";
  // Layout 197 travels as 0, 197; an id of 300 would travel as 1, 44 and come back as 256 + 44.
  d.fLayoutId = high << 8 | low;
  // Mode and wind have their place in the body but must be 0, so a body written while either is
  // set is refused.
  if (d.fBothHuman > 1 || d.fPower > 1 || d.fMode != 0 || d.fWind != 0) return "a flag of the head is out of range";
  if (!(d.fLocal == 0 || d.fLocal == 1 || d.fLocal == kRVBothLocal)) return "the local player is out of range";
  if (d.fSlayer > 1 || d.fMaster > 1 || d.fSlayer == d.fMaster) return "the roles are not two players";
  // The count g came with the head, so the board group is read without one, unlike groups 1 to 4,
  // where mCoordinates reads the count first.
  d.fGroups[0].resize(g);
  for (tXYZ& at : d.fGroups[0])
    if (!in.mXYZ(at)) return "the board positions are cut short";
  for (int32_t group = 1; group <= 4; ++group)
    if (!in.mCoordinates(d.fGroups[static_cast<size_t>(group)])) return "a position group is cut short";
  for (int32_t single = 5; single <= 6; ++single) {
    d.fGroups[static_cast<size_t>(single)].resize(1);
    if (!in.mXYZ(d.fGroups[static_cast<size_t>(single)][0])) return "the Match or Wall is cut short";
  }
  if (!in.mFaces(d.fMatch) || !in.mFaces(d.fWall) || !in.mFaces(d.fSlayerHand) || !in.mFaces(d.fMasterHand))
    return "the tiles are cut short";
  for (auto& placed : d.fPlaced)
    if (!in.mPlaced(placed)) return "the placed tiles are cut short";
  // mReadArrangement indexes the hand faces by hand position without a range test and relies on
  // these equal sizes.
  if (d.fSlayerHand.size() != d.fGroups[4].size() || d.fMasterHand.size() != d.fGroups[3].size())
    return "a hand does not have its positions";
  return nullptr;
}

// The layout of the body, built, checked, renumbered and linked.
bool gBuildLayout(const tArrangementData& d, tTileLayout& layout) {
  // Runs twice on the same data, first into the scratch layout and then into the game's own, which
  // still holds the previous board and so has to be cleared.
  layout.mClear();
  layout.mReservePositions(tTileLayout::kReservedPositions);
  for (size_t i = 0; i < 7; ++i)
    for (const tXYZ& at : d.fGroups[i])
      if (!layout.mAddGroupPosition(kGroupOrder[i], at.x, at.y, at.z)) return false;
  if (!tRVGame::mLayoutFits(layout) || !layout.mNeighboursFit()) return false;
  // gFreeAt and the spaces look things up by fIndex, so the positions need their final numbers
  // before any tile or space is placed.
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
  return true;
}

// The first position of a group with the coordinates that holds no tile yet, or null.
tTilePos* gFreeAt(tTileLayout& layout, int32_t group, const tXYZ& at, const std::vector<uint8_t>& taken) {
  // The group numbers 0, 1, 2 follow fPlaced, not kGroupOrder, where the board comes first.
  static constexpr int32_t kGroups[3] = {tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kGroup3};
  tTilePos* found = nullptr;
  // The walk visits the whole group, so the null test is what keeps the first match. Should two
  // positions share coordinates, the first tile takes the first one and, once the caller has
  // marked it in taken, the second tile takes the other.
  gRVForGroup(layout, kGroups[group], [&](tTilePos& p) {
    if (found == nullptr && p.x == at.x && p.y == at.y && p.z == at.z && taken[static_cast<size_t>(p.fIndex)] == 0)
      found = &p;
  });
  return found;
}

// Proves that the tiles form exactly one full set: no face outside 0 to n - 1, none twice, and n
// of them in total. Nothing outside its own lists is changed, so a refusal costs nothing.
const char* gCheckTiles(const tArrangementData& d, tTileLayout& layout) {
  const int32_t n = d.fPower != 0 ? kRVPowerTiles : kRVPlainTiles;
  std::vector<uint8_t> used(static_cast<size_t>(n), 0);
  int32_t total = 0;
  auto face = [&](int32_t f) {
    if (f >= n || used[static_cast<size_t>(f)] != 0) return false;
    used[static_cast<size_t>(f)] = 1;
    ++total;
    return true;
  };
  for (const auto* list : {&d.fMatch, &d.fWall})
    for (uint8_t f : *list)
      if (!face(f)) return "a face is out of range or used twice";
  // 0xFF stands for an empty hand position; it is skipped and does not count toward the total.
  for (const auto* hand : {&d.fSlayerHand, &d.fMasterHand})
    for (uint8_t f : *hand)
      if (f != 0xFF && !face(f)) return "a hand face is out of range or used twice";
  std::vector<uint8_t> taken(static_cast<size_t>(layout.mNumPositions()), 0);
  for (int32_t group = 0; group < 3; ++group)
    for (const tPlacedTile& tile : d.fPlaced[static_cast<size_t>(group)]) {
      tTilePos* p = gFreeAt(layout, group, tile.fAt, taken);
      if (p == nullptr) return "a tile names no free position of its group";
      taken[static_cast<size_t>(p->fIndex)] = 1;
      if (!face(tile.fFace)) return "a placed face is out of range or used twice";
    }
  // No face got through twice, so a total of n means that each face from 0 to n - 1 is present
  // once.
  if (total != n) return "the tiles do not total the set";
  return nullptr;
}

}  // namespace

namespace {

// The casts keep the low eight bits; mLayoutFits limits coordinates to 0 to 255, so nothing is
// lost for a layout that passed it.
void gPutXYZ(std::vector<uint8_t>& out, const tTilePos& p) {
  out.push_back(static_cast<uint8_t>(p.x));
  out.push_back(static_cast<uint8_t>(p.y));
  out.push_back(static_cast<uint8_t>(p.z));
}

// The head: both-human, local player, roles, power tiles, mode, wind and the layout id.
void gPutHead(std::vector<uint8_t>& out, const int32_t (&values)[7], int32_t layoutId) {
  for (int32_t value : values) out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(layoutId >> 8));
  out.push_back(static_cast<uint8_t>(layoutId));
}

// The positions of a layout in the body's order: false without a Match or Wall position.
bool gPutLayout(std::vector<uint8_t>& out, tTileLayout& layout) {
  const tTilePos* match = layout.mMatchPosition();
  const tTilePos* wall = layout.mWallPosition();
  if (match == nullptr || wall == nullptr) return false;
  out.push_back(static_cast<uint8_t>(layout.mGroup3Count()));
  for (int32_t i = 0; i < layout.mGroup3Count(); ++i) gPutXYZ(out, *layout.mGroup3Position(i));
  for (int32_t group : {tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kMaster, tTileLayout::kSlayer}) {
    // Gathered first because the count has to stand in front of the coordinates.
    std::vector<const tTilePos*> positions;
    gRVForGroup(layout, group, [&](tTilePos& p) { positions.push_back(&p); });
    out.push_back(static_cast<uint8_t>(positions.size()));
    for (const tTilePos* p : positions) gPutXYZ(out, *p);
  }
  gPutXYZ(out, *match);
  gPutXYZ(out, *wall);
  return true;
}

}  // namespace

// Returns an empty vector when the layout has no Match or Wall. The head takes the layout id from
// the preferences, not from fLayoutId.
std::vector<uint8_t> tRVGame::mWriteArrangement() {
  std::vector<uint8_t> out;
  gPutHead(out, {fBothHuman, fLocalPlayer, fSlayerPlayer, fMasterPlayer, fPowerTilesOn, mGetModeFlag(), fWind},
           mStage().mGetPref(kRVKeyLayoutID, 197));
  if (!gPutLayout(out, fLayout)) return {};
  const std::vector<uint8_t> tiles = mArrangementTiles();
  out.insert(out.end(), tiles.begin(), tiles.end());
  return out;
}

// The tile half of the body, in the order gDecode reads it; a change here needs the same change
// there. The sender's tile ids are not written: the rebuild numbers the tiles anew in body order.
// With 2 Match tiles and 10 in the wall, the wall gets ids 2 to 11 and the first hand tile 12.
std::vector<uint8_t> tRVGame::mArrangementTiles() {
  std::vector<uint8_t> out;
  auto put = [&](int32_t value) { out.push_back(static_cast<uint8_t>(value)); };
  const tTilePos* match = fLayout.mMatchPosition();
  if (match == nullptr) return out;
  std::vector<uint8_t> matchFaces;
  for (const tTileObj& tile : fTiles)
    if (tile.fPos != nullptr && tile.fPos->x == match->x && tile.fPos->y == match->y && tile.fPos->z == match->z)
      matchFaces.push_back(static_cast<uint8_t>(tile.fTileface));
  put(static_cast<int32_t>(matchFaces.size()));
  out.insert(out.end(), matchFaces.begin(), matchFaces.end());
  put(mWallCount());
  // Index 0 goes first and the back last, so the receiver draws in the same order as the sender.
  for (uint32_t id : fWall) put(fTiles[id].fTileface);
  auto hand = [&](int32_t count, bool master) {
    put(count);
    for (int32_t i = 0; i < count; ++i) {
      const tTilePos* p = master ? fLayout.mMasterPosition(i) : fLayout.mSlayerPosition(i);
      put(p != nullptr && p->fTileObj != nullptr ? p->fTileObj->fTileface : 0xFF);
    }
  };
  hand(fLayout.mSlayerCount(), false);
  hand(fLayout.mMasterCount(), true);
  for (int32_t group : {tTileLayout::kHeart, tTileLayout::kLimb, tTileLayout::kGroup3}) {
    const int32_t count = group == tTileLayout::kHeart  ? fLayout.mHeartCount()
                          : group == tTileLayout::kLimb ? fLayout.mLimbCount()
                                                        : fLayout.mGroup3Count();
    std::vector<const tTilePos*> held;
    for (int32_t i = 0; i < count; ++i) {
      const tTilePos* p = group == tTileLayout::kHeart  ? fLayout.mHeartPosition(i)
                          : group == tTileLayout::kLimb ? fLayout.mLimbPosition(i)
                                                        : fLayout.mGroup3Position(i);
      // A position may still point at a tile whose own fPos names another place. Writing it here
      // too would give its face twice, and gCheckTiles would refuse the body.
      if (p != nullptr && p->fTileObj != nullptr && p->fTileObj->fPos == p) held.push_back(p);
    }
    put(static_cast<int32_t>(held.size()));
    for (const tTilePos* p : held) {
      gPutXYZ(out, *p);
      put(p->fTileObj->fTileface);
    }
  }
  return out;
}

// Puts given tiles on a given layout by composing a body and sending it through the same checks as
// a received one. The tiles must have the form mArrangementTiles returns and suit the current
// power tile setting, since that and the roles come from this game. False leaves the board as it
// was.
bool tRVGame::mReadBoardOfLayout(int32_t layoutId, tTileLayout& layout, const std::vector<uint8_t>& tiles) {
  std::vector<uint8_t> body;
  gPutHead(body, {fBothHuman, kRVBothLocal, fSlayerPlayer, fMasterPlayer, fPowerTilesOn, 0, 0}, layoutId);
  if (!gPutLayout(body, layout)) return false;
  body.insert(body.end(), tiles.begin(), tiles.end());
  // Passing true keeps kRVBothLocal as the local player; false would turn it into a single seat.
  return mReadArrangement(body.data(), body.size(), true);
}

// Works in two halves: up to the refusal only scratch data is written, and after it no step can
// fail. Keep new checks in the first half, or a refused body leaves a half-built board.
bool tRVGame::mReadArrangement(const uint8_t* bytes, size_t size, bool isHost) {
  tArrangementData d;
  const char* problem = gDecode(bytes, size, d);
  std::unique_ptr<tTileLayout> scratch;
  if (problem == nullptr) {
    scratch = std::make_unique<tTileLayout>();
    if (!gBuildLayout(d, *scratch)) problem = "the layout is not one the game can play";
  }
  if (problem == nullptr) problem = gCheckTiles(d, *scratch);
  if (problem != nullptr) {
    gDebugReport("Ravelstone: arrangement refused, the board is kept: %s\n", problem);
    return false;
  }

  // Sound: rebuild the board from it.
  fBothHuman = d.fBothHuman;
  fLocalPlayer = d.fLocal;
  // The receiver takes the seat the writer does not play: writer 0 makes it 1, writer 1 makes it
  // 0.
  if (!isHost) fLocalPlayer = d.fLocal == 0 ? 1 : 0;
  fSlayerPlayer = d.fSlayer;
  fMasterPlayer = d.fMaster;
  fPowerTilesOn = d.fPower;
  mSetModeFlag(d.fMode);
  fWind = d.fWind;
  // Two people at one machine: the first takes the machine with Flip, as at a new game.
  fHandOverPending = fBothHuman != 0 && fLocalPlayer == kRVBothLocal ? 1 : 0;
  // Needs the new fSlayerPlayer, because the Slayer is made the current player here.
  mResetTurnState();
  // The result needs no test, as the same data has just built the scratch layout.
  gBuildLayout(d, fLayout);
  // Comes after the layout, because the table from positions to spaces is sized by it.
  mResetBoardState();
  // Space clicks travel as space indices, and an index is the order of creation, so these five
  // loops must run alike on every machine. mSetupBoard creates its spaces in another order and
  // only for layer 0 of the board, so its indices do not hold after this rebuild.
  for (int32_t i = 0; i < fLayout.mSlayerCount(); ++i) mCreateSpace(fLayout.mSlayerPosition(i));
  for (int32_t i = 0; i < fLayout.mMasterCount(); ++i) mCreateSpace(fLayout.mMasterPosition(i));
  for (int32_t i = 0; i < fLayout.mHeartCount(); ++i) mCreateSpace(fLayout.mHeartPosition(i));
  for (int32_t i = 0; i < fLayout.mLimbCount(); ++i) mCreateSpace(fLayout.mLimbPosition(i));
  for (int32_t i = 0; i < fLayout.mGroup3Count(); ++i) mCreateSpace(fLayout.mGroup3Position(i));
  tTilePos* match = fLayout.mMatchPosition();
  tTilePos* wall = fLayout.mWallPosition();
  for (uint8_t face : d.fMatch) mCreateTile(face, match).fState = tTileObj::kStateRemoved;
  match->fRemoved = 1;
  // fWall holds tile ids, not faces; the last one pushed is the next to be drawn.
  for (uint8_t face : d.fWall) fWall.push_back(static_cast<uint32_t>(mCreateTile(face, wall).fTileIndex));
  wall->fRemoved = 1;
  // The Wall position shows the next tile to draw, or nothing when the wall is empty.
  wall->fTileObj = fWall.empty() ? nullptr : &fTiles[fWall.back()];
  for (int32_t i = 0; i < fLayout.mSlayerCount(); ++i)
    if (d.fSlayerHand[static_cast<size_t>(i)] != 0xFF)
      mCreateTile(d.fSlayerHand[static_cast<size_t>(i)], fLayout.mSlayerPosition(i));
  for (int32_t i = 0; i < fLayout.mMasterCount(); ++i)
    if (d.fMasterHand[static_cast<size_t>(i)] != 0xFF)
      mCreateTile(d.fMasterHand[static_cast<size_t>(i)], fLayout.mMasterPosition(i));
  std::vector<uint8_t> taken(static_cast<size_t>(fLayout.mNumPositions()), 0);
  for (int32_t group = 0; group < 3; ++group)
    for (const tPlacedTile& tile : d.fPlaced[static_cast<size_t>(group)]) {
      // Cannot be null: gCheckTiles made the same search in the same order on an equal layout.
      tTilePos* p = gFreeAt(fLayout, group, tile.fAt, taken);
      taken[static_cast<size_t>(p->fIndex)] = 1;
      mCreateTile(tile.fFace, p);
    }
  mGetPowerKind() = 0xFFFF;
  mClearPlayerValues();
  fLayoutId = d.fLayoutId;
  mRVStage().mSetPref(kRVKeyLayoutID, fLayoutId);
  mRVStage().mSetPref(kRVKeyPowerTiles, fPowerTilesOn);
  // A machine that did not deal seeds its computer player when the board arrives.
  if (!mNet().mIsHost()) mTakeSeed();
  // Waits until the roles, the local player, the seed and the board are set, since it decides from
  // them whether an opponent plays here and starts it on this game.
  mCreateOpponent();
  if (mUI().mHasActionPanel()) mUI().mUpdateButtons();
  if (fManager != nullptr) fManager->mSetOutcome(kRVPlayOn);
  mStage().mSetTurnCursorImage(mGetCurrentPlayer());
  mTellMoverHere();
  return true;
}

// Adds to the layout without clearing it, so the caller clears first. The groups go in as in
// kGroupOrder, which gives the same order as a layout rebuilt from an arrangement.
void gBuildRVOriginalLayout(tTileLayout& layout) {
  static const int32_t kBoard[][3] = {
      {4, 0, 0},  {6, 0, 0},  {8, 0, 0},  {4, 2, 0},  {6, 2, 0},  {8, 2, 0},  {4, 4, 0},  {8, 4, 0},  {2, 1, 0},
      {10, 1, 0}, {2, 6, 0},  {10, 6, 0}, {0, 7, 0},  {12, 7, 0}, {2, 8, 0},  {10, 8, 0}, {2, 13, 0}, {10, 13, 0},
      {4, 10, 0}, {8, 10, 0}, {4, 12, 0}, {6, 12, 0}, {8, 12, 0}, {4, 14, 0}, {6, 14, 0}, {8, 14, 0}, {6, 4, 1},
      {4, 6, 1},  {6, 6, 1},  {8, 6, 1},  {4, 8, 1},  {6, 8, 1},  {8, 8, 1},  {6, 10, 1}};
  // The two Hearts and six Limbs lie on layer 0 exactly under the eight layer 1 positions of
  // kBoard: Heart 6, 6 is under 6, 6, 1 and Limb 6, 10 under 6, 10, 1.
  static const int32_t kHeart[][2] = {{6, 6}, {6, 8}};
  static const int32_t kLimb[][2] = {{6, 4}, {4, 6}, {8, 6}, {4, 8}, {8, 8}, {6, 10}};
  static const int32_t kMaster[][2] = {{17, 0}, {20, 0}, {23, 0}};
  static const int32_t kSlayer[][2] = {{13, 15}, {16, 15}, {19, 15}, {22, 15}, {25, 15}, {28, 15}};
  layout.mReservePositions(tTileLayout::kReservedPositions);
  for (const auto& p : kBoard) layout.mAddGroupPosition(tTileLayout::kGroup3, p[0], p[1], p[2]);
  for (const auto& p : kHeart) layout.mAddGroupPosition(tTileLayout::kHeart, p[0], p[1], 0);
  for (const auto& p : kLimb) layout.mAddGroupPosition(tTileLayout::kLimb, p[0], p[1], 0);
  for (const auto& p : kMaster) layout.mAddGroupPosition(tTileLayout::kMaster, p[0], p[1], 0);
  for (const auto& p : kSlayer) layout.mAddGroupPosition(tTileLayout::kSlayer, p[0], p[1], 0);
  layout.mAddGroupPosition(tTileLayout::kMatch, 0, 0, 0);
  layout.mAddGroupPosition(tTileLayout::kWall, 0, 2, 0);
  J8_ASSERT(layout.mValidate(), "Error!");
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
}
