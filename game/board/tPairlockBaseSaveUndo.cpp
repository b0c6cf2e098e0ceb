// The undo list as the tile save stores it: a format byte (4), the entry count, then items in list
// order: pair runs (2, k, k pairs of position numbers) and board snapshots (3, n, the n faces in
// position order, m, m build pairs). Counts are single bytes, so a list with more than 255 entries
// or a run of more than 255 pairs cannot be written and is refused before anything is.
//
// The list comes from a file: the reader parses it whole, checks every count, position and face
// against the board's layout, and replaces the board's list only when all of it holds.
#include "engine/foundation/tDebug.h"
#include "game/board/tByteReader.h"
#include "game/board/tPairlockBase.h"

namespace {

constexpr uint8_t kUndoListFormat = 4;
constexpr uint8_t kItemPairRun = 2;
constexpr uint8_t kItemSnapshot = 3;
constexpr size_t kMaxByteCount = 255;

bool gRefuseList(const char* why) {
  gDebugReport("undo list refused: %s\n", why);
  return false;
}

int32_t gNumberOf(const tTilePos* position) { return position != nullptr ? position->fIndex : 0; }

struct tParsedEntry {
  int32_t fKind = tUndoEntry::kPairRemoval;
  int32_t fFirst = 0, fSecond = 0;
  std::vector<int32_t> fFaces;  // position order
  std::vector<std::pair<int32_t, int32_t>> fPairs;
};

bool gTakePosition(tByteReader& reader, int32_t n, int32_t& position) {
  uint8_t value = 0;
  if (!reader.mTake(value) || value >= n) return false;
  position = value;
  return true;
}

}  // namespace

bool tPairlockBase::mUndoListFits() const {
  size_t entries = 0, run = 0;
  for (const tUndoEntry& entry : fUndoList) {
    if (entry.fKind == tUndoEntry::kPairRemoval) {
      if (++run > kMaxByteCount) return false;
    } else if (entry.fKind == tUndoEntry::kSnapshot) {
      run = 0;
      if (entry.fSnapshot.fBuildPairs.size() > kMaxByteCount) return false;
    } else {
      continue;
    }
    ++entries;
  }
  return entries <= kMaxByteCount;
}

size_t tPairlockBase::mWriteUndoList(uint8_t* out) {
  const int32_t n = fLayout.mNumPositions();
  size_t at = 2;
  size_t entries = 0;
  size_t runCountAt = 0;
  uint8_t run = 0;
  const auto closeRun = [&] {
    if (run != 0) out[runCountAt] = run;
    run = 0;
  };
  for (const tUndoEntry& entry : std::vector<tUndoEntry>(fUndoList)) {
    if (entry.fKind == tUndoEntry::kPairRemoval) {
      if (run == 0) {
        out[at++] = kItemPairRun;
        runCountAt = at++;
      }
      out[at++] = static_cast<uint8_t>(gNumberOf(entry.fFirst));
      out[at++] = static_cast<uint8_t>(gNumberOf(entry.fSecond));
      ++run;
      ++entries;
    } else if (entry.fKind == tUndoEntry::kSnapshot) {
      closeRun();
      out[at++] = kItemSnapshot;
      out[at++] = static_cast<uint8_t>(n);
      // The snapshot keeps its faces last position first.
      const std::vector<int32_t>& faces = entry.fSnapshot.fFaces;
      for (int32_t i = 0; i < n; ++i) {
        const size_t from = faces.size() - 1 - static_cast<size_t>(i);
        out[at++] = static_cast<uint8_t>(static_cast<size_t>(i) < faces.size() ? faces[from] : tTileObj::kNoFace);
      }
      out[at++] = static_cast<uint8_t>(entry.fSnapshot.fBuildPairs.size());
      for (const tPositionPair& pair : entry.fSnapshot.fBuildPairs) {
        out[at++] = static_cast<uint8_t>(gNumberOf(pair.fFirst));
        out[at++] = static_cast<uint8_t>(gNumberOf(pair.fSecond));
      }
      ++entries;
    } else if (gDebugQuiet == 0) {
      gDebugReport("LOAD SAVE WARNING: UNKNOWN UNDO TYPE VALUE %d.\n", entry.fKind);
    }
  }
  closeRun();
  out[0] = kUndoListFormat;
  out[1] = static_cast<uint8_t>(entries);
  return at;
}

bool tPairlockBase::mReadUndoList(const uint8_t* in, size_t size) {
  const int32_t n = fLayout.mNumPositions();
  tByteReader reader(in, size);
  uint8_t format = 0, count = 0;
  if (!reader.mTake(format) || !reader.mTake(count)) return gRefuseList("no entry count");
  std::vector<tParsedEntry> parsed;
  while (parsed.size() < count) {
    uint8_t kind = 0;
    if (!reader.mTake(kind)) return gRefuseList("items cut short");
    if (kind == kItemPairRun) {
      uint8_t k = 0;
      if (!reader.mTake(k)) return gRefuseList("pair run cut short");
      if (k == 0 || k > count - parsed.size()) return gRefuseList("pair run past the entry count");
      for (int32_t j = 0; j < k; ++j) {
        tParsedEntry entry;
        if (!gTakePosition(reader, n, entry.fFirst) || !gTakePosition(reader, n, entry.fSecond))
          return gRefuseList("pair off the layout or cut short");
        parsed.push_back(std::move(entry));
      }
    } else if (kind == kItemSnapshot) {
      tParsedEntry entry;
      entry.fKind = tUndoEntry::kSnapshot;
      uint8_t positions = 0, m = 0;
      if (!reader.mTake(positions) || positions != n) return gRefuseList("snapshot of another layout");
      for (int32_t i = 0; i < n; ++i) {
        uint8_t face = 0;
        if (!reader.mTake(face)) return gRefuseList("snapshot faces cut short");
        if (face > tTileObj::kNoFace) return gRefuseList("unknown face in a snapshot");
        entry.fFaces.push_back(face);
      }
      if (!reader.mTake(m) || m > n / 2) return gRefuseList("snapshot pair count");
      for (int32_t j = 0; j < m; ++j) {
        int32_t a = 0, b = 0;
        if (!gTakePosition(reader, n, a) || !gTakePosition(reader, n, b))
          return gRefuseList("snapshot pair off the layout or cut short");
        entry.fPairs.emplace_back(a, b);
      }
      parsed.push_back(std::move(entry));
    } else {
      return gRefuseList("unknown item");
    }
  }

  // Everything checked: the list is replaced, front first.
  fUndoList.clear();
  for (const tParsedEntry& from : parsed) {
    tUndoEntry entry;
    entry.fKind = from.fKind;
    if (from.fKind == tUndoEntry::kPairRemoval) {
      entry.fFirst = fLayout.mPositionAt(from.fFirst);
      entry.fSecond = fLayout.mPositionAt(from.fSecond);
    } else {
      entry.fSnapshot.fFaces.assign(from.fFaces.rbegin(), from.fFaces.rend());
      for (const auto& [a, b] : from.fPairs)
        entry.fSnapshot.fBuildPairs.push_back({fLayout.mPositionAt(a), fLayout.mPositionAt(b)});
    }
    mPushUndo(entry);
  }
  return true;
}
