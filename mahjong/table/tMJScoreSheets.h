// The texts of the score dialogs, computed from a settled score record and its game: the score
// sheet of the Chinese and Western rules (rows received by each player) and of the Japanese rules
// (rows paid by each player, current scores as the new ones), the American score page (money),
// the name plates' colours, and the breakdown's lines with the window of six that scrolls over
// them. The dialogs only copy these into their fields, so the rules of what they show are tested
// without a screen. Texts come through the game's stage (tMJStageHooks::mGetText); a tag without a
// text reads as "???", whose number is 0. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

class tGame;
class tScore;

// The plate colours (engine colour values, fixed colours of the game palette that read on the
// dialogs' panels: black, red, purple, blue and dark green).
constexpr uint32_t kMJPlatePlain = 0x4000000B;
constexpr uint32_t kMJPlateWinner = 0x40000031;
constexpr uint32_t kMJPlateThrower = 0x40000033;
constexpr uint32_t kMJPlateResponsible = 0x4000002B;
constexpr uint32_t kMJPlateSelected = 0x4000002D;

// "tPos" and n (0 east).
tString gMJWindText(tGame& game, int32_t wind);
// Plain, then the winner, the false declarers (no winner) and the thrower, then the responsible
// player, by player index.
std::array<uint32_t, 4> gMJPlateColours(const tGame& game, const tScore& score);

struct tMJScoreColumn {
  tString fName, fWind, fOldScore, fNewScore, fPoints;
  std::array<tString, 4> fPay;  // "mPayMatrix" i j
};

struct tMJScoreSheet {
  std::array<tMJScoreColumn, 4> fColumns;
  tString fRound;
  tString fKittyLabel, fKittyAmount;  // empty unless the Western kitty is in play
  std::array<uint32_t, 4> fPlates{};
  bool fHasNewer = false, fHasOlder = false;
};
// Chinese and Western: pay j i is what player i received from j; the new score adds the kitty for
// the winner. Japanese (`japanese`): pay i j is what i paid j, the new score the player's current
// one, the points the player's income.
tMJScoreSheet gMJScoreSheet(tGame& game, const tScore& score, bool japanese);

struct tMJAmericanPage {
  std::array<tString, 4> fNames, fPrevious, fDelta, fNew;
  std::array<tString, 4> fLines, fLineValues;  // first, second, third, total
  int32_t fWinnerColumn = -1;
  bool fHasNewer = false, fHasOlder = false;
};
tMJAmericanPage gMJAmericanPage(tGame& game, const tScore& score);

// The breakdown of one hand: the lines of the winner (selected -1) or of a chosen player, and the
// first of the six shown.
class tMJBreakdown {
 public:
  static constexpr int32_t kShown = 6;

  // The lines of the record under the game's rule set.
  void mBuild(tGame& game, const tScore& score, int32_t selected);
  int32_t mCount() const { return int32_t(fNames.size()); }
  void mLineDown();
  void mLineUp();
  bool mCanGoUp() const { return fFirst != 0; }
  bool mCanGoDown() const { return !(int32_t(fFirst) >= mCount() - kShown); }

  std::vector<tString> fNames;
  std::vector<tString> fValues;
  uint32_t fFirst = 0;

 private:
  void mAdd(const tString& name, const tString& value);
  void mAddTagged(tGame& game, const char* stem, const char* letter, int32_t code);
  void mBuildWinner(tGame& game, const tScore& score);
  void mBuildPlayer(tGame& game, const tScore& score, int32_t player);
  void mBuildJapanese(tGame& game, const tScore& score);
};

// The breakdown's columns: by player index the name, the score after the hand and the income
// (with the kitty for the winner, not under Japanese rules); and the total.
struct tMJBreakdownColumns {
  std::array<tString, 4> fNames, fScores, fPoints;
  tString fTotal, fRound, fKittyLabel, fKittyAmount;
};
tMJBreakdownColumns gMJBreakdownColumns(tGame& game, const tScore& score, int32_t selected);

// The Japanese double win's second breakdown: when the game's hand had two winners and the second
// is not shown yet, the record's winner fields are swapped (and marked) so that the next
// breakdown shows the second winner; true then. gMJRestoreFirstWinner swaps them back, so the
// record always ends with the first winner in fWinnersIndex.
bool gMJShowSecondWinner(tGame& game, tScore& score);
void gMJRestoreFirstWinner(tScore& score);
