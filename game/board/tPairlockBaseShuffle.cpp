// The shuffle: the faces still on the board are paired and dealt again onto the live positions,
// tried first backwards (reverse gravity, random then fixed order) and then forwards with
// retraces, so that with "GuaranteedWinnable" on the board can still be cleared.
//
// When no winnable shuffle turns up the last forward attempt is taken unchecked. The user's
// preference is never written for that: the searches see the option off through a stand-in play
// screen for the rest of the shuffle, which every exit path takes away again.
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/foundation/tDebug.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBoardStage.h"
#include "game/board/tPairlockBase.h"

namespace {

constexpr int32_t kRevGravTries = 10;
// Attempt 4 on accepts every placement; the bound only guards against a board that cannot be
// dealt at all (a position without its tile).
constexpr int32_t kMaxShuffleAttempts = 1000;

// The board's play screen as the searches should see it with "GuaranteedWinnable" off.
class tWinnableOffScreen : public tBoardPlayScreen {
 public:
  explicit tWinnableOffScreen(tBoardPlayScreen* screen) : fScreen(screen) {}
  bool mGetFlagA() override { return fScreen->mGetFlagA(); }
  void mRenameGamesMenu() override { fScreen->mRenameGamesMenu(); }
  tTileGameManager* mGetBoard() override { return fScreen->mGetBoard(); }
  bool mGetOption(int32_t option) override {
    return option != kGuaranteedWinnableOption && fScreen->mGetOption(option);
  }
  void mResetHiliteBoxes() override { fScreen->mResetHiliteBoxes(); }
  void mSetPauseFlag(bool paused) override { fScreen->mSetPauseFlag(paused); }
  void mSetTileLabel(int32_t tile, const char* name) override { fScreen->mSetTileLabel(tile, name); }
  bool mGetTileSpritePosition(int32_t tile, int32_t& x, int32_t& y) override {
    return fScreen->mGetTileSpritePosition(tile, x, y);
  }
  int32_t mGetBonusRound() override { return fScreen->mGetBonusRound(); }
  tBoardArcade* mGetArcade() override { return fScreen->mGetArcade(); }

 private:
  tBoardPlayScreen* fScreen;
};

// Attaches the stand-in to the board for the life of a scope, when the board has a screen.
class tScopedWinnableOff {
 public:
  explicit tScopedWinnableOff(tTileGameManager& board)
      : fBoard(board), fSaved(board.mScreens().fPlay), fStandIn(fSaved) {
    if (fSaved != nullptr) fBoard.mAttachScreen(&fStandIn);
  }
  ~tScopedWinnableOff() { fBoard.mAttachScreen(fSaved); }
  tScopedWinnableOff(const tScopedWinnableOff&) = delete;
  tScopedWinnableOff& operator=(const tScopedWinnableOff&) = delete;

 private:
  tTileGameManager& fBoard;
  tBoardPlayScreen* fSaved;
  tWinnableOffScreen fStandIn;
};

}  // namespace

// Each kind's faces pair off in order, so a pass that remembers the open face of each kind gives
// the same pairs as taking them off the front of the list.
std::vector<tPairlockBase::tFacePair> tPairlockBase::mPairFaces(const std::vector<int32_t>& faces) {
  constexpr size_t kNone = ~size_t{0};
  // The face of each kind still waiting for its partner: an array for the kinds of the tile set,
  // a short list for any other.
  constexpr int32_t kKinds = 64;
  size_t open[kKinds];
  std::fill(std::begin(open), std::end(open), kNone);
  std::vector<std::pair<int32_t, size_t>> otherOpen;
  auto waiting = [&](int32_t kind) -> size_t& {
    if (kind >= 0 && kind < kKinds) return open[kind];
    for (auto& other : otherOpen)
      if (other.first == kind) return other.second;
    return otherOpen.emplace_back(kind, kNone).second;
  };
  // Whether a face opens or closes its kind is anyone's guess, so neither loop branches on it:
  // an opening face writes its partner to the spare entry at the end, and every face writes a
  // pair that counts only when it has a partner.
  const size_t n = faces.size();
  std::vector<size_t> partner(n + 1, kNone);
  for (size_t i = 0; i < n; ++i) {
    size_t& first = waiting(faces[i] / 4);
    const size_t closes = ~size_t{0} * (first != kNone);  // all ones or none (a select would branch)
    partner[(first & closes) | (n & ~closes)] = i;
    first = (kNone & closes) | (i & ~closes);
  }
  // A face left without a partner ends the pairing when it comes first.
  size_t end = n;
  for (size_t first : open) end = std::min(end, first);
  for (const auto& other : otherOpen) end = std::min(end, other.second);
  std::vector<tFacePair> pairs(n / 2 + 1);
  size_t count = 0;
  for (size_t i = 0; i < end; ++i) {
    const size_t paired = ~size_t{0} * (partner[i] != kNone);
    pairs[count] = {faces[i], faces[(partner[i] & paired) | (i & ~paired)]};
    count += paired & 1;
  }
  pairs.resize(count);
  return pairs;
}

namespace {

void gPutFaces(const tPositionPair& pair, const tPairlockBase::tFacePair& faces) {
  pair.fFirst->fTileObj->fTileface = faces.fFirst;
  pair.fSecond->fTileObj->fTileface = faces.fSecond;
}

}  // namespace

void tPairlockBase::mBlankBoard() {
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
    tTilePos* position = fLayout.mPositionAt(i);
    if (position->fRemoved == 0 && position->fTileObj != nullptr) position->fTileObj->fTileface = tTileObj::kNoFace;
  }
  fBuildList.clear();
}

bool tPairlockBase::mIsBoardBlank() {
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
    const tTilePos* position = fLayout.mPositionAt(i);
    if (position->fRemoved == 0 && position->fTileObj != nullptr && position->fTileObj->fTileface != tTileObj::kNoFace)
      return false;
  }
  return fBuildList.empty();
}

bool tPairlockBase::mShuffleAreBothTilesOpen(const tPositionPair& pair, int32_t wind) {
  if (!gWantsWinnable(mScreens().fPlay)) return true;
  return pair.fFirst->mIsOpenForShuffle(wind) && pair.fSecond->mIsOpenForShuffle(wind);
}

bool tPairlockBase::mRetrace() {
  if (fRetraces == 0 || fBuildList.size() <= 3) return false;
  for (int32_t k = 0; k < 4; ++k) {
    const tPositionPair pair = fBuildList.back();
    fBuildList.pop_back();
    pair.fFirst->fTileObj->fTileface = tTileObj::kNoFace;
    pair.fSecond->fTileObj->fTileface = tTileObj::kNoFace;
  }
  return true;
}

int32_t tPairlockBase::mShuffleTryToChooseTilePrs(int32_t i, tPositionPair& pair, bool winnable, int32_t step,
                                                  int32_t& retraces, int32_t wind) {
  if (fLayout.mShuffleChoosePair(pair, winnable, wind)) return i;
  if (!mRetrace()) return kChooseFailed;
  ++retraces;
  if (!fLayout.mShuffleChoosePair(pair, false, wind)) {
    gDebugReport("mShuffleTryToChooseTilePrs: after retrace mShuffleChoosePair failed\n");
    return kChooseFailed;
  }
  if (i - step > 0) return i - step;
  gDebugReport("mShuffleTryToChooseTilePrs: after retrace mShuffleChoosePair count <0\n");
  return kChooseFailed;
}

int32_t tPairlockBase::mRevGravRandomTryToChoosePairs(int32_t i, tPositionPair& pair, int32_t wind,
                                                      tTileLayout::tShuffleView& view) {
  if (fLayout.mRevGravChoosePairIn(pair, wind, true, view)) return i;
  if (!mRetrace()) return kChooseFailed;
  fLayout.mViewForShuffle(view);
  if (fLayout.mRevGravChoosePairIn(pair, wind, true, view)) return i - 4 > 0 ? i - 4 : kChooseFailed;
  return kChooseFailed;
}

namespace {

// The view after the pair's tiles got their faces.
void gShowPair(tTileLayout& layout, tTileLayout::tShuffleView& view, const tPositionPair& pair) {
  for (const tTilePos* position : {pair.fFirst, pair.fSecond})
    view.mSetFaced(layout.mIndexOf(position), position->fTileObj->fTileface != tTileObj::kNoFace);
}

}  // namespace

// The placement check of the reverse-gravity shuffles: the pairs chosen backwards, dealt forwards
// with faces in list order, must each be open when placed. The faced tiles in play start empty
// (every tile in play is blank) and grow by each pair.
bool tPairlockBase::mCheckBackwardsPlacement(const std::vector<tFacePair>& pairs, const std::vector<int32_t>& winds,
                                             const tTileLayout::tShuffleView& view) {
  // The list is taken out while the board is blanked (which clears it) and put back reversed.
  std::vector<tPositionPair> built;
  built.swap(fBuildList);
  mBlankBoard();
  tTileLayout::tPositionMask shown{};
  const bool winnable = gWantsWinnable(mScreens().fPlay);
  for (size_t i = 0; i < pairs.size(); ++i) {
    const tPositionPair pair = built[built.size() - 1 - i];
    gPutFaces(pair, pairs[i]);
    const size_t first = fLayout.mIndexOf(pair.fFirst), second = fLayout.mIndexOf(pair.fSecond);
    for (const tTilePos* position : {pair.fFirst, pair.fSecond}) {
      const size_t at = fLayout.mIndexOf(position);
      if (tTileLayout::mHas(view.fInPlay, at) && position->fTileObj->fTileface != tTileObj::kNoFace)
        tTileLayout::mSet(shown, at, true);
    }
    bool open = true;
    if (winnable) {
      // Without a tile on every position in play the masks cannot stand for the tiles.
      open = view.fComplete ? fLayout.mIsFreeIn(first, winds[i], shown) && fLayout.mIsFreeIn(second, winds[i], shown)
                            : mShuffleAreBothTilesOpen(pair, winds[i]);
    }
    if (!open) {
      gDebugReport("mShuffleAreBothTilesOpen failed curPairIndex=%d\n", static_cast<int32_t>(i));
      mBlankBoard();
      return false;
    }
  }
  std::reverse(built.begin(), built.end());
  fBuildList.swap(built);
  return true;
}

bool tPairlockBase::mRevGravRandomShuffle(const std::vector<tFacePair>& pairs, const std::vector<int32_t>& winds) {
  mSetRetraces(3);
  if (!mIsBoardBlank()) {
    gDebugReport("Warning mRevGravRandomShuffle is not ready to shuffle %s %d\n", __FILE__, __LINE__);
    mBlankBoard();
  }
  tTileLayout::tShuffleView view;
  fLayout.mViewForShuffle(view);
  const auto n = static_cast<int32_t>(pairs.size());
  for (int32_t i = 0; i < n;) {
    tPositionPair pair;
    const int32_t result = mRevGravRandomTryToChoosePairs(i, pair, winds[static_cast<size_t>(n - 1 - i)], view);
    if (result == kChooseFailed) {
      gDebugReport("mRevGravRandomTryToChoosePairs failed curPairIndex=%d\n", i);
      mBlankBoard();
      return false;
    }
    if (result != i) {
      gDebugReport("WARNING did a retrace %s %d\n", __FILE__, __LINE__);
      i = result;
      mDecRetraces();
    }
    gPutFaces(pair, pairs[static_cast<size_t>(i)]);
    gShowPair(fLayout, view, pair);
    mPushBuildPair(pair);
    ++i;
  }
  return mCheckBackwardsPlacement(pairs, winds, view);
}

bool tPairlockBase::mRevGravShuffle(const std::vector<tFacePair>& pairs) {
  std::vector<int32_t> firstFaces;
  for (const tFacePair& pair : pairs) firstFaces.push_back(pair.fFirst);
  const std::vector<int32_t> winds = mPairWinds(firstFaces);
  fBuildList.clear();
  mSetRetraces(3);
  if (!mIsBoardBlank()) {
    gDebugReport("Warning mRevGravShuffle is not ready to shuffle %s %d\n", __FILE__, __LINE__);
    mBlankBoard();
  }
  tTileLayout::tShuffleView view;
  fLayout.mViewForShuffle(view);
  const size_t n = pairs.size();
  for (size_t i = 0; i < n; ++i) {
    tPositionPair pair;
    if (!fLayout.mRevGravChoosePairIn(pair, winds[n - 1 - i], false, view)) {
      mBlankBoard();
      return false;
    }
    gPutFaces(pair, pairs[i]);
    gShowPair(fLayout, view, pair);
    mPushBuildPair(pair);
  }
  return mCheckBackwardsPlacement(pairs, winds, view);
}

void tPairlockBase::mShuffle() {
  gDebugReport("start of mShuffle %s %d\n", __FILE__, __LINE__);
  tUndoEntry snapshot;
  snapshot.fKind = tUndoEntry::kSnapshot;
  snapshot.fSnapshot.fFaces.reserve(static_cast<size_t>(fLayout.mNumPositions()));
  for (int32_t i = fLayout.mNumPositions() - 1; i >= 0; --i) {
    const tTilePos* position = fLayout.mPositionAt(i);
    snapshot.fSnapshot.fFaces.push_back(position->fTileObj != nullptr ? position->fTileObj->fTileface
                                                                      : tTileObj::kNoFace);
  }
  snapshot.fSnapshot.fBuildPairs = fBuildList;
  fBuildList.clear();
  mPushUndo(snapshot);

  std::vector<int32_t> faces;
  for (tTileObj& tile : fTiles) {
    // A choice made before the shuffle would stand on whatever face lands there.
    if (tile.fState >= tTileObj::kStateRequested && tile.fState < tTileObj::kStateRemovingFirst)
      tile.fState = tTileObj::kStateIdle;
    if (tile.fPos == nullptr || tile.fPos->fRemoved != 0) continue;
    faces.push_back(tile.fTileface);
    tile.fTileface = tTileObj::kNoFace;
  }
  const std::vector<tFacePair> pairs = mPairFaces(faces);

  mSetRetraces(3);
  const int32_t remembered = mStage().mGetPref("GuaranteedWinnable", 1);
  std::optional<tScopedWinnableOff> winnableOff;  // the in-memory stand-in for the preference at 0
  auto preference = [&] { return winnableOff ? 0 : remembered; };
  std::vector<int32_t> firstFaces;
  for (const tFacePair& pair : pairs) firstFaces.push_back(pair.fFirst);
  const std::vector<int32_t> winds = mPairWinds(firstFaces);

  bool done = false;
  if (remembered == 1) {
    for (int32_t t = 0; t < kRevGravTries && !done; ++t) {
      done = mRevGravRandomShuffle(pairs, winds);
      gDebugReport(done ? "SUCCCES rev grav shuffle %d\n" : "rev grav shuffle %d failed\n", t);
    }
    if (!done) gDebugReport("\nmRevGravRandomShuffle failed!!!------------------\n");
  }

  for (int32_t attempt = 1; !done && attempt <= kMaxShuffleAttempts; ++attempt) {
    fBuildList.clear();
    bool winnable = false;
    int32_t retraces = 0;
    if (attempt == 3) {
      winnable = true;
    } else if (attempt > 3) {
      if (mRevGravShuffle(pairs)) {
        gDebugReport("//yippee finally found a winnable shuffle with mRevGravShuffle \n");
        done = true;
        break;
      }
      if (!winnableOff) winnableOff.emplace(*this);
      gDebugReport("tPairlockBase::mShuffle() couldn't find winnable shuffle\n");
    }
    if (!mIsBoardBlank()) {
      gDebugReport("Warning mShuffle is not ready to shuffle %s %d\n", __FILE__, __LINE__);
      mBlankBoard();
    }
    if (pairs.empty()) {
      done = true;
      break;
    }
    bool failed = false;
    // The running index is raised before every placement, so it stays above the pair's place in
    // the list: a retrace at the fifth pair steps back to the first.
    int32_t index = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(pairs.size());) {
      tPositionPair pair;
      ++index;
      const int32_t result =
          mShuffleTryToChooseTilePrs(index, pair, winnable, 4, retraces, winds[static_cast<size_t>(i)]);
      if (result == kChooseFailed) {
        failed = true;
        break;
      }
      if (result != index) {
        i -= 4;
        index = result;
      }
      gPutFaces(pair, pairs[static_cast<size_t>(i)]);
      if ((!mShuffleAreBothTilesOpen(pair, winds[static_cast<size_t>(i)]) || retraces > 9) && preference() != 0) {
        gPutFaces(pair, {tTileObj::kNoFace, tTileObj::kNoFace});
        if (++retraces > 10) {
          failed = true;
          break;
        }
        continue;
      }
      mPushBuildPair(pair);
      ++i;
    }
    if (failed) {
      mBlankBoard();
      continue;
    }
    done = true;
    if (winnable) gDebugReport("used mShuffleWinnablePair() to get winnable shuffle \n");
  }
  if (!done) {
    // Only a board with a live position lacking its tile gets here: deal the pairs in order.
    gDebugReport("mShuffle: no attempt succeeded, placing the pairs unchecked\n");
    mBlankBoard();
    size_t next = 0;
    std::vector<tTilePos*> open;
    for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
      tTilePos* position = fLayout.mPositionAt(i);
      if (position->fRemoved == 0 && position->fTileObj != nullptr) open.push_back(position);
    }
    for (const tFacePair& faces : pairs) {
      if (next + 1 >= open.size()) break;
      const tPositionPair pair{open[next], open[next + 1]};
      next += 2;
      gPutFaces(pair, faces);
      mPushBuildPair(pair);
    }
  }
  winnableOff.reset();

  for (tTileObj& tile : fTiles)
    if (tile.fPos != nullptr) tile.fPos->fTileObj = &tile;
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
    const tTilePos* position = fLayout.mPositionAt(i);
    if (position->fRemoved == 0 && position->fTileObj == nullptr)
      gDebugReport("ERROR counter=%d. tilepos %d %d %d not removed but tileObjPtr is null\n", i, position->x,
                   position->y, position->z);
  }
  if (!fLayout.mValidate()) gDebugReport("WARNING layout is INVALID");
  mUpdateMoveList();
  gDebugReport("end of mShuffle %s %d\n", __FILE__, __LINE__);
}
