// The board blob of the arrangement packet and the tile save: five bytes for the caller, the
// arrangement (positions, build pairs, faces, boxes), the removed flags, the player block and the
// pair removals since the last shuffle. Every count is one byte; the player values are
// little-endian.
//
// The blob comes from a peer or a file, so the readers parse it whole into scratch, check every
// count, number and face, and test the positions and boxes on a scratch layout before the board
// is touched; a refused blob leaves the board as it was.
#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "game/board/tByteReader.h"
#include "game/board/tPairlockBase.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr size_t kReservedBytes = 5;
constexpr size_t kPlayerBlockSize = 21;
constexpr int32_t kMaxUndoPairs = 72;
constexpr uint8_t kUndoBlockTag = 4;
// The count is one byte; a longer build list (pairs taken back after removals that left the
// build order) goes out with its newest pairs.
constexpr size_t kMaxBuildPairs = 255;

struct tCoords {
  int32_t x, y, z;
};

struct tArrangement {
  std::vector<tCoords> fPositions;
  std::vector<std::pair<int32_t, int32_t>> fPairs;  // block order: newest first
  std::vector<int32_t> fFaces;
  std::vector<tCoords> fBoxes;
  size_t fSize = 0;  // bytes the block took
};

bool gRefuse(const char* why) {
  gDebugReport("board blob refused: %s\n", why);
  return false;
}

// A scramble's filler is only ever on an empty place: on a live one the blob is damaged (where
// faces that high are power tiles, the face check has its say). faces and removed go by place.
bool gFillerOnLivePlace(int32_t maxFace, const std::vector<int32_t>& faces, const std::vector<uint8_t>& removed) {
  if (maxFace >= tTileObj::kFillerFace) return false;
  for (size_t i = 0; i < faces.size() && i < removed.size(); ++i)
    if (faces[i] == tTileObj::kFillerFace && removed[i] == 0) return !gRefuse("a filler tile on a live place");
  return false;
}

// Faces above 144 pass only as the Ravelstone power faces (maxFace 151) and as the scramble's
// filler, which the blob's reader allows only on a removed place.
bool gParseArrangement(const uint8_t* in, size_t size, int32_t maxFace, tArrangement& out) {
  tByteReader reader(in, size);
  uint8_t n = 0, m = 0, n2 = 0, b = 0;
  if (!reader.mTake(n)) return gRefuse("no position count");
  if (n > tTileLayout::kMaxPositions) return gRefuse("too many positions");
  for (int32_t i = 0; i < n; ++i) {
    uint8_t x, y, z;
    if (!reader.mTake(x) || !reader.mTake(y) || !reader.mTake(z)) return gRefuse("positions cut short");
    out.fPositions.push_back({x, y, z});
  }
  if (!reader.mTake(m)) return gRefuse("no pair count");
  for (int32_t j = 0; j < m; ++j) {
    uint8_t a, c;
    if (!reader.mTake(a) || !reader.mTake(c)) return gRefuse("build pairs cut short");
    if (a >= n || c >= n) return gRefuse("build pair off the layout");
    out.fPairs.emplace_back(a, c);
  }
  if (!reader.mTake(n2) || n2 != n) return gRefuse("face count differs");
  for (int32_t i = 0; i < n; ++i) {
    uint8_t face;
    if (!reader.mTake(face)) return gRefuse("faces cut short");
    if (face > maxFace && face != tTileObj::kFillerFace) return gRefuse("unknown face");
    out.fFaces.push_back(face);
  }
  if (!reader.mTake(b)) return gRefuse("no box count");
  for (int32_t i = 0; i < b; ++i) {
    uint8_t number, x, y, z;
    if (!reader.mTake(number) || !reader.mTake(x) || !reader.mTake(y) || !reader.mTake(z))
      return gRefuse("boxes cut short");
    out.fBoxes.push_back({x, y, z});
  }
  // The layout must take every record, tried on a layout of its own.
  tTileLayout scratch;
  for (const tCoords& c : out.fPositions)
    if (!scratch.mAddPosition(c.x, c.y, c.z, false)) return gRefuse("position refused");
  if (!scratch.mNeighboursFit()) return gRefuse("positions stacked past their neighbour lists");
  scratch.mLinkNeighbours();
  for (const tCoords& c : out.fBoxes)
    if (!scratch.mAddBox(c.x, c.y, c.z)) return gRefuse("box refused");
  out.fSize = reader.mOffset();
  return true;
}

struct tBoardRest {
  std::vector<uint8_t> fRemoved;
  uint8_t fPowerKind = 0;
  int32_t fValues[5] = {};
  std::vector<std::pair<int32_t, int32_t>> fUndoPairs;  // block order: newest first
};

bool gParseRemoved(const uint8_t* in, size_t size, size_t n, std::vector<uint8_t>& removed) {
  if (in == nullptr || size < n) return gRefuse("removed flags cut short");
  removed.assign(in, in + n);
  return true;
}

bool gParsePlayerBlock(const uint8_t* in, size_t size, tBoardRest& rest) {
  if (in == nullptr || size < kPlayerBlockSize) return gRefuse("player block cut short");
  rest.fPowerKind = in[0];
  for (int32_t p = 0; p < 5; ++p) {
    rest.fValues[p] = static_cast<int32_t>(gReadLE32(in + 1 + 4 * p));
  }
  return true;
}

bool gParseUndoPairs(const uint8_t* in, size_t size, int32_t n, tBoardRest& rest) {
  tByteReader reader(in, size);
  uint8_t tag, k;
  if (!reader.mTake(tag) || !reader.mTake(k)) return gRefuse("undo pairs cut short");
  if (k > kMaxUndoPairs) return gRefuse("too many undo pairs");
  for (int32_t i = 0; i < k; ++i) {
    uint8_t a, b;
    if (!reader.mTake(a) || !reader.mTake(b)) return gRefuse("undo pairs cut short");
    if (a >= n || b >= n) return gRefuse("undo pair off the layout");
    rest.fUndoPairs.emplace_back(a, b);
  }
  return true;
}

// The newest run of pair removals, newest first, at most 72.
std::vector<const tUndoEntry*> gRecentRemovals(const std::vector<tUndoEntry>& undo) {
  std::vector<const tUndoEntry*> run;
  for (auto it = undo.rbegin(); it != undo.rend() && it->fKind == tUndoEntry::kPairRemoval; ++it) {
    if (static_cast<int32_t>(run.size()) == kMaxUndoPairs) break;
    run.push_back(&*it);
  }
  return run;
}

int32_t gNumberOf(const tTilePos* position) { return position != nullptr ? position->fIndex : 0; }

}  // namespace

size_t tPairlockBase::mArrangementSize() {
  return 4 * static_cast<size_t>(fLayout.mNumPositions()) + 2 * std::min(fBuildList.size(), kMaxBuildPairs) +
         4 * static_cast<size_t>(fLayout.mNumBoxes()) + 4;
}

size_t tPairlockBase::mEncodedSize() {
  return kReservedBytes + mArrangementSize() + static_cast<size_t>(fLayout.mNumPositions()) + kPlayerBlockSize;
}

size_t tPairlockBase::mUndoPairsSize() { return 2 + 2 * gRecentRemovals(fUndoList).size(); }

size_t tPairlockBase::mUndoBlockSize() {
  size_t size = 2;
  bool inRun = false;
  for (auto it = fUndoList.rbegin(); it != fUndoList.rend(); ++it) {
    if (it->fKind == tUndoEntry::kPairRemoval) {
      if (!inRun) size += 2;
      inRun = true;
      size += 2;
    } else {
      inRun = false;
      size += 3 + static_cast<size_t>(fLayout.mNumPositions()) + 2 * it->fSnapshot.fBuildPairs.size();
    }
  }
  return size;
}

size_t tPairlockBase::mWriteArrangement(uint8_t* out) {
  uint8_t* at = out;
  const int32_t n = fLayout.mNumPositions();
  *at++ = static_cast<uint8_t>(n);
  for (int32_t i = 0; i < n; ++i) {
    const tTilePos* position = fLayout.mPositionAt(i);
    *at++ = static_cast<uint8_t>(position->x);
    *at++ = static_cast<uint8_t>(position->y);
    *at++ = static_cast<uint8_t>(position->z);
  }
  const std::vector<tPositionPair> saved = fBuildList;
  const size_t pairs = std::min(saved.size(), kMaxBuildPairs);
  *at++ = static_cast<uint8_t>(pairs);
  tPositionPair pair;
  for (size_t k = 0; k < pairs && mPopBuildPair(pair); ++k) {
    *at++ = static_cast<uint8_t>(gNumberOf(pair.fFirst));
    *at++ = static_cast<uint8_t>(gNumberOf(pair.fSecond));
  }
  fBuildList = saved;
  *at++ = static_cast<uint8_t>(n);
  for (int32_t i = 0; i < n; ++i) {
    const tTilePos* position = fLayout.mPositionAt(i);
    *at++ = static_cast<uint8_t>(position->fTileObj != nullptr ? position->fTileObj->fTileface : tTileObj::kNoFace);
  }
  *at++ = static_cast<uint8_t>(fLayout.mNumBoxes());
  for (int32_t i = 0; i < fLayout.mNumBoxes(); ++i) {
    const tInfoBoxRecord& box = fLayout.mBoxAt(i);
    *at++ = static_cast<uint8_t>(i);
    *at++ = static_cast<uint8_t>(box.x);
    *at++ = static_cast<uint8_t>(box.y);
    *at++ = static_cast<uint8_t>(box.z);
  }
  return static_cast<size_t>(at - out);
}

size_t tPairlockBase::mWriteRemovedFlags(uint8_t* out) {
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) out[i] = fLayout.mPositionAt(i)->fRemoved != 0 ? 1 : 0;
  return static_cast<size_t>(fLayout.mNumPositions());
}

size_t tPairlockBase::mWritePlayerBlock(uint8_t* out) {
  out[0] = static_cast<uint8_t>(fPowerKind & 0xFF);
  for (int32_t p = 0; p < 5; ++p) gWriteLE32(&out[1 + 4 * p], static_cast<uint32_t>(fPlayerValue[p]));
  return kPlayerBlockSize;
}

size_t tPairlockBase::mWriteUndoPairs(uint8_t* out) {
  const std::vector<const tUndoEntry*> run = gRecentRemovals(fUndoList);
  out[0] = kUndoBlockTag;
  out[1] = static_cast<uint8_t>(run.size());
  size_t at = 2;
  for (const tUndoEntry* entry : run) {
    out[at++] = static_cast<uint8_t>(gNumberOf(entry->fFirst));
    out[at++] = static_cast<uint8_t>(gNumberOf(entry->fSecond));
  }
  return at;
}

size_t tPairlockBase::mEncodeBoard(uint8_t* blob, size_t capacity) {
  const size_t total = mEncodedSize() + mUndoPairsSize();
  if (blob == nullptr || capacity < total) return 0;
  size_t at = kReservedBytes;
  at += mWriteArrangement(blob + at);
  at += mWriteRemovedFlags(blob + at);
  at += mWritePlayerBlock(blob + at);
  at += mWriteUndoPairs(blob + at);
  return at;
}

namespace {

void gCommitArrangement(tPairlockBase& board, tTileLayout& layout, std::vector<tTileObj>& tiles,
                        const tArrangement& parsed) {
  // The same steps as the scratch layout took, so every record is taken again.
  for (const tCoords& c : parsed.fPositions) layout.mAddPosition(c.x, c.y, c.z, false);
  layout.mLinkNeighbours();
  for (const tCoords& c : parsed.fBoxes) layout.mAddBox(c.x, c.y, c.z);
  tiles.reserve(tTileLayout::kReservedPositions);
  for (size_t i = 0; i < parsed.fFaces.size(); ++i) {
    tTileObj& tile = tiles.emplace_back();
    tile.mSetTilePos(layout.mPositionAt(static_cast<int32_t>(i)));
    tile.fPos->fRemoved = 0;
  }
  board.mRenumberTiles();
  for (size_t i = 0; i < parsed.fFaces.size(); ++i) tiles[i].fTileface = parsed.fFaces[i];
  layout.mLinkNeighbours();
  for (auto it = parsed.fPairs.rbegin(); it != parsed.fPairs.rend(); ++it)
    board.mPushBuildPair({layout.mPositionAt(it->second), layout.mPositionAt(it->first)});
}

}  // namespace

bool tPairlockBase::mReadArrangement(const uint8_t* in, size_t size) {
  tArrangement parsed;
  if (!gParseArrangement(in, size, mMaxFace(), parsed)) return false;
  for (int32_t p = 0; p < kMaxPlayers; ++p) fSelected[p] = fPending[p] = nullptr;
  mClearBuildList();
  fUndoList.clear();
  fLayout.mClear();
  mClearTiles();
  gCommitArrangement(*this, fLayout, fTiles, parsed);
  mUpdateMoveList();
  return true;
}

bool tPairlockBase::mReadRemovedFlags(const uint8_t* in, size_t size) {
  std::vector<uint8_t> removed;
  if (!gParseRemoved(in, size, static_cast<size_t>(fLayout.mNumPositions()), removed)) return false;
  std::vector<int32_t> faces(removed.size(), tTileObj::kNoFace);
  for (size_t i = 0; i < faces.size(); ++i)
    if (const tTileObj* tile = fLayout.mPositionAt(static_cast<int32_t>(i))->fTileObj) faces[i] = tile->fTileface;
  if (gFillerOnLivePlace(mMaxFace(), faces, removed)) return false;
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i)
    fLayout.mPositionAt(i)->fRemoved = removed[static_cast<size_t>(i)] != 0 ? 1 : 0;
  return true;
}

bool tPairlockBase::mReadPlayerBlock(const uint8_t* in, size_t size) {
  tBoardRest rest;
  if (!gParsePlayerBlock(in, size, rest)) return false;
  fPowerKind = rest.fPowerKind;
  for (int32_t p = 0; p < 5; ++p) fPlayerValue[p] = rest.fValues[p];
  return true;
}

bool tPairlockBase::mReadUndoPairs(const uint8_t* in, size_t size) {
  tBoardRest rest;
  if (!gParseUndoPairs(in, size, fLayout.mNumPositions(), rest)) return false;
  for (const auto& [a, b] : rest.fUndoPairs) {
    tUndoEntry entry;
    entry.fKind = tUndoEntry::kPairRemoval;
    entry.fFirst = fLayout.mPositionAt(a);
    entry.fSecond = fLayout.mPositionAt(b);
    mPushUndo(entry);
  }
  // The block runs newest first; the list keeps the newest at the back.
  const std::vector<tUndoEntry> copy = fUndoList;
  fUndoList.clear();
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) mPushUndo(*it);
  return true;
}

bool tPairlockBase::mDecodeBoard(const uint8_t* blob, size_t size) {
  if (blob == nullptr || size < kReservedBytes) return gRefuse("no blob");
  const uint8_t* in = blob + kReservedBytes;
  const size_t left = size - kReservedBytes;
  tArrangement parsed;
  if (!gParseArrangement(in, left, mMaxFace(), parsed)) return false;
  const size_t n = parsed.fPositions.size();
  size_t at = parsed.fSize;
  tBoardRest rest;
  if (!gParseRemoved(in + at, left - at, n, rest.fRemoved)) return false;
  if (gFillerOnLivePlace(mMaxFace(), parsed.fFaces, rest.fRemoved)) return false;
  at += n;
  if (!gParsePlayerBlock(in + at, left - at, rest)) return false;
  at += kPlayerBlockSize;
  if (!gParseUndoPairs(in + at, left - at, static_cast<int32_t>(n), rest)) return false;

  // Everything checked: the board is replaced.
  mReadArrangement(in, left);
  mReadRemovedFlags(in + parsed.fSize, n);
  mReadPlayerBlock(in + parsed.fSize + n, kPlayerBlockSize);
  mReadUndoPairs(in + parsed.fSize + n + kPlayerBlockSize, left - at);
  mUpdateMoveList();
  return true;
}
