/*
 * Takes a finished game's ranking value from the board and tests it against the stored tenth entry
 * of its category. The page table supplies both the key prefix and the direction of the
 * comparison. Units differ by category, so value and category must be passed on together.
 */
#include "game/play/tWallOfFameCheck.h"

#include <algorithm>
#include <string>

#include "game/board/tPairlockBase.h"
#include "game/play/tPlayStage.h"
#include "game/play/tWallOfFamePages.h"

const char* gWallOfFamePrefix(uint32_t category) {
  return category < kWallOfFameCategories ? gWallOfFamePage(category)->fPrefix : nullptr;
}

double gBestPlayerValue(tPairlockBase& board) {
  double best = board.mGetPlayerValue(0);
  for (int32_t player = 1; player < tTileGameManager::kMaxPlayers; ++player)
    best = std::max(best, double(board.mGetPlayerValue(player)));
  return best;
}

// The arcade division is done in integers: 100 points in 3 tries rank as 33.
double gWallOfFameValue(tPairlockBase& board, uint32_t category, uint32_t arcadeScore, uint32_t arcadeTries) {
  switch (category) {
    case 0:
    case 1: return board.mGetCurrentTime() - board.mGetStartTime();
    case 2:
    case 4: return std::min(board.mGetTurnTime(0), board.mGetTurnTime(1)) / 1000000.0;
    // A tie yields 0, which gIsWallOfFameResult rejects for this category.
    case 3: {
      const int32_t a = board.mGetPlayerValue(0), b = board.mGetPlayerValue(1);
      return a != b ? double(std::max(a, b)) : 0.0;
    }
    case 5: return gBestPlayerValue(board);
    // No try yet gives no result rather than a division by zero.
    case 6: return arcadeTries != 0 ? double(arcadeScore / arcadeTries) : 0.0;
    default: return 0.0;
  }
}

bool gIsWallOfFameResult(double value, uint32_t category) {
  if (category >= kWallOfFameCategories) return false;
  if ((category >= 2 && category <= 4) && value == 0.0) return false;
  tPlayStage& stage = gPlayStage();
  const tWallOfFamePage& page = *gWallOfFamePage(category);
  const std::string prefix = std::string(page.fPrefix) + "S";
  const auto s = double(stage.mGetWallOfFameString((prefix + "09").c_str()).mToLong());
  // The stored entry is in whole seconds: 95400000 becomes 95.4, which does not beat a stored 95.
  if (category <= 1) value *= 0.000001;
  if (s == 0.0) return true;
  return page.fHigherIsBetter ? value > s : value < s;
}
