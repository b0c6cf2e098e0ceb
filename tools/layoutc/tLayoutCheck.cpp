/*
 * Turns a layout source into a board layout, gathers the rules it breaks as lines of text, and
 * test-deals it on a real board with a small screen and stage attached. gCheckLayoutSource runs
 * the steps in order: build, then the fixed rules, then the deals, which are tried once no problem
 * has been found. Dealing works through the global gRandomSeed, which is put back afterwards. The
 * pattern functions pass a layout through a tPrefsStore to get a file's bytes or to read them
 * back.
 */
#include "tLayoutCheck.h"

#include <algorithm>
#include <climits>

#include "engine/foundation/tPrefsStore.h"
#include "engine/foundation/tRandom.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBoardStage.h"
#include "game/board/tBuildPlayback.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileGameTypes.h"
#include "game/board/tTileLayout.h"

namespace {

constexpr int32_t kMinPositions = 28;
// Only the first four records get a box on the play screen.
constexpr int32_t kMaxBoxes = 4;

std::string gAt(const tTilePos& p) {
  std::string text = "(";
  text += std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
  return text;
}

// The screen and the stage of a deal with the winnable option on.
class tWinnableScreen : public tBoardPlayScreen {
 public:
  explicit tWinnableScreen(tTileGameManager* board) : fBoard(board) {}
  tTileGameManager* mGetBoard() override { return fBoard; }
  bool mGetOption(int32_t option) override { return option == kGuaranteedWinnableOption; }

 private:
  tTileGameManager* fBoard;
};

class tWinnableStage : public tBoardStage {
 public:
  int32_t mGetPref(const char* key, int32_t fallback) override {
    // Comparing through a string_view compares the text; two char pointers would compare
    // addresses.
    return std::string_view(key) == "GuaranteedWinnable" ? 1 : fallback;
  }
};

// Replays the positions and boxes into the board's own layout; the name is not carried over. Tiles
// go in before boxes, since a box is tested against the tiles already there.
void gCopyLayout(const tTileLayout& from, tTileLayout& to) {
  to.mClear();
  for (int32_t i = 0; i < from.mNumPositions(); ++i) {
    const tTilePos& p = *from.mPositionAt(i);
    to.mAddPosition(p.x, p.y, p.z, false);
  }
  for (int32_t i = 0; i < from.mNumBoxes(); ++i) to.mAddBox(from.mBoxAt(i).x, from.mBoxAt(i).y, from.mBoxAt(i).z);
  to.mRenumberPositions();
  to.mLinkNeighbours();
}

}  // namespace

void gBuildLayout(const tLayoutSource& source, tTileLayout& layout, std::vector<std::string>& problems) {
  layout.mClear();
  layout.fName = tString(source.fName.c_str());
  // Refusals are counted, not reported one by one: 144 positions taken and 6 refused give one line
  // saying 150.
  int32_t refused = 0;
  for (const tLayoutPoint& p : source.fPositions)
    if (!layout.mAddPosition(p.x, p.y, p.z, false)) ++refused;
  if (refused > 0)
    problems.push_back(std::to_string(layout.mNumPositions() + refused) + " positions: a layout has 28 to 144");
  for (const tLayoutPoint& box : source.fBoxes)
    if (!layout.mAddBox(box.x, box.y, 0))
      problems.push_back("the box at (" + std::to_string(box.x) + ", " + std::to_string(box.y) +
                         ") is not where the board allows one (off the grid or over a tile)");
  layout.mRenumberPositions();
}

// Goes on after a broken rule so that one run can list several; the board's own two tests at the
// end wait for an empty list.
std::vector<std::string> gLayoutProblems(tTileLayout& layout, std::string_view name, eLayoutGroup group) {
  std::vector<std::string> problems;
  const int32_t n = layout.mNumPositions();
  if (n < kMinPositions || n > tTileLayout::kMaxPositions || n % 4 != 0)
    problems.push_back(std::to_string(n) + " positions: a layout has 28 to 144, a multiple of 4");
  if (group == eLayoutGroup::kKids) {
    const int32_t wanted = gKidsLayoutCount(name);
    if (wanted == 0) problems.push_back("a kids' layout is named \"NN Tiles\"");
    if (n != wanted) problems.push_back(std::to_string(n) + " positions where the name says " + std::to_string(wanted));
    if (layout.mNumBoxes() != kKidsLayoutBoxes)
      problems.push_back(std::to_string(layout.mNumBoxes()) + " boxes: a kids' layout has 4");
  }
  if (group == eLayoutGroup::kRace) {
    if (n != kRaceLayoutPositions) problems.push_back(std::to_string(n) + " positions: a race layout has 72");
    int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (int32_t i = 0; i < n; ++i) {
      const tTilePos& p = *layout.mPositionAt(i);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // With no positions the extremes keep their starting values and the subtraction would
    // overflow, hence n > 0. The span runs between tile origins: seven columns at x 0 to 12 span
    // 12.
    if (n > 0 && (maxX - minX > kRaceLayoutSpan || maxY - minY > kRaceLayoutSpan))
      problems.push_back("a race layout spans at most 12 grid units each way, this one " + std::to_string(maxX - minX) +
                         " by " + std::to_string(maxY - minY));
  }
  if (layout.mNumBoxes() > kMaxBoxes) problems.push_back("more than 4 boxes: the screen shows 4 at most");
  for (int32_t i = 0; i < n; ++i) {
    const tTilePos& p = *layout.mPositionAt(i);
    if (p.x < 0 || p.y < 0 || p.x > tTileLayout::kGridWidth - 1 || p.y > tTileLayout::kGridHeight - 1)
      problems.push_back(gAt(p) + " is off the board's grid");
    for (int32_t j = i + 1; j < n; ++j) {
      const tTilePos& q = *layout.mPositionAt(j);
      if (gOverlaps(p.x, p.y, p.z, q.x, q.y, q.z)) problems.push_back(gAt(p) + " overlaps " + gAt(q));
    }
    if (p.z == 0) continue;
    // Each quarter of the tile needs a holder, and different tiles may share the work: (5, 5, 1)
    // can rest on (4, 4, 0), (6, 4, 0), (4, 6, 0) and (6, 6, 0).
    for (int32_t cell = 0; cell < 4; ++cell) {
      bool supported = false;
      for (int32_t j = 0; j < n && !supported; ++j) {
        const tTilePos& below = *layout.mPositionAt(j);
        supported = below.z == p.z - 1 && gSupportsCell(p.x, p.y, below, cell);
      }
      if (!supported) {
        problems.push_back(gAt(p) + " is not supported by the layer below");
        break;
      }
    }
  }
  // The board's own rule has the last word, in case it knows one more than the lines above.
  if (problems.empty() && !layout.mValidate()) problems.push_back("the board refuses the layout");
  if (problems.empty() && !layout.mNeighboursFit()) problems.push_back("a position has more neighbours than it holds");
  return problems;
}

std::vector<uint32_t> gFailedDeals(const tTileLayout& layout, eLayoutGroup group, uint32_t firstSeed, int32_t deals,
                                   tDealJudge judge) {
  tPairlockBase board;
  tWinnableStage stage;
  tWinnableScreen screen(&board);
  board.mAttachScreen(&screen);
  board.mAttachStage(&stage);
  gCopyLayout(layout, board.mGetLayout());
  board.mSetGameType(group == eLayoutGroup::kKids ? kGameKids : kGameClassic);
  const int32_t pairs = layout.mNumPositions() / 2;
  std::vector<uint32_t> failed;
  // Each deal overwrites this global seed, so the caller's value is kept and put back after the
  // loop.
  const uint32_t savedSeed = gRandomSeed;
  for (int32_t d = 0; d < deals; ++d) {
    const uint32_t seed = firstSeed + static_cast<uint32_t>(d);
    gRandomSeed = seed;
    // The mode follows the deal's index, not its seed. From seed 1, four deals are calm, wind 2,
    // calm, wind 1; asking for seed 2 as a first deal would make it calm.
    const bool windstorm = d % 2 == 1;
    board.mSetModeFlag(windstorm ? 1 : 0);
    board.mSetWind(windstorm ? static_cast<int32_t>(seed % 3) : 0);
    board.mNewGame();
    const bool whole = static_cast<int32_t>(board.mBuildList().size()) == pairs;
    // A build list that does not hold half as many pairs as there are positions fails at once,
    // without asking the judge: 72 positions need 36 pairs.
    if (!whole || !(judge != nullptr ? judge(board) : gPlayBuildPairs(board) == pairs)) failed.push_back(seed);
  }
  gRandomSeed = savedSeed;
  // The board is declared first and so destroyed last; detaching keeps it from holding pointers to
  // a stage and screen that are already gone.
  board.mAttachStage(nullptr);
  board.mAttachScreen(nullptr);
  return failed;
}

std::vector<uint8_t> gEncodePattern(const tTileLayout& layout) {
  tPrefsStore store;
  layout.mWritePatternRecords(store);
  return store.mEncode();
}

bool gDecodePattern(const std::vector<uint8_t>& bytes, tTileLayout& layout) {
  tPrefsStore store;
  store.mDecode(bytes.data(), bytes.size());
  return layout.mReadPatternRecords(store);
}

std::vector<std::string> gCheckLayoutSource(const tLayoutSource& source, tTileLayout& layout) {
  std::vector<std::string> problems;
  gBuildLayout(source, layout, problems);
  for (std::string& problem : gLayoutProblems(layout, source.fName, source.fGroup)) problems.push_back(problem);
  if (!problems.empty()) return problems;
  // gFailedDeals links its own copy, so this link is for the layout handed back to the caller.
  layout.mLinkNeighbours();
  const std::vector<uint32_t> failed = gFailedDeals(layout, source.fGroup, 1, kToolDeals);
  if (!failed.empty())
    problems.push_back("the winnable deal fails on it (seed " + std::to_string(failed.front()) + " of " +
                       std::to_string(kToolDeals) + " tried)");
  return problems;
}
