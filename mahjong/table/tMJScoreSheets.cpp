/*
 * Turns a tScore into the texts of the score pages: the four-column sheet, the American money
 * page, and the scrolling breakdown with the columns beside it. The words come from the game's
 * stage, which must be set before a page is built, by tags put together from a stem, a rule-set
 * letter and a two-digit code. Columns go by player index, and a winner index of 4 or more means
 * there is no winner, so it is tested before it indexes anything. gMJShowSecondWinner changes the
 * score itself, and pages built afterwards follow the second winner until gMJRestoreFirstWinner is
 * called.
 */
#include "mahjong/table/tMJScoreSheets.h"

#include "engine/foundation/tFormatStr.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tMJHooks.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"
#include "mahjong/table/tMJResults.h"

#include <utility>

namespace {

tString gText(tGame& game, const char* tag) { return game.fStage->mGetText(tag); }

tString gNumber(int64_t value) { return tString::mDecimal(value); }

// stem + letter + the code in two digits + tail.
tString gTag(const char* stem, const char* letter, int32_t code, const char* tail) {
  // The stem "tMJDbl", letter "C", code 7 and tail "A" give "tMJDblC07A". By the way the tags are
  // used, "A" is the name of a line and "B" its value.
  tString tag(stem);
  tag += letter;
  tag += tString::mFormatNumber(code, 2);
  tag += tail;
  return tag;
}

// A format text of the tables with its one field; the text as it stands when it does not format.
tString gFormatMultiplier(const tString& format, const tString& multiplier) {
  try {
    tFormatStr formatter;
    formatter.mAddText("multiplier", multiplier);
    return formatter.mFormat(format);
  } catch (const tFormatError&) {
    return format;
  }
}

// The letter for the shared winner and player breakdowns. The Japanese breakdown and the American
// page write theirs into the stem instead.
const char* gLetter(const tGame& game) {
  switch (game.mGetRuleSet()) {
    case kMJChinese: return "C";
    case kMJWestern: return "W";
    default: return "";
  }
}

int32_t gIncome(const tScore& score, size_t player) {
  int64_t sum = 0;
  // Adds up the player's column of the pay matrix, one amount from each row.
  for (const auto& row : score.fPayMatrix) sum += row[player];
  return int32_t(sum);
}

bool gKittyInPlay(const tGame& game) {
  // The cast gives null for the other rule sets, so a kitty is shown only in a Western game that
  // plays with one.
  const auto* western = dynamic_cast<const tWesternGame*>(&game);
  return western != nullptr && western->fRules.MJKittyOn != 0;
}

}  // namespace

tString gMJWindText(tGame& game, int32_t wind) {
  tString tag("tPos");
  // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
  // again: player 0 with dealer 1 gives -1, then 3, and the tag "tPos3".
  tag.mAppendNumber(((wind % 4) + 4) % 4, 1);
  return game.fStage->mGetText(tag.mGetCString());
}

std::array<uint32_t, 4> gMJPlateColours(const tGame& game, const tScore& score) {
  std::array<uint32_t, 4> plates{};
  plates.fill(kMJPlatePlain);
  // The order of the writes is the precedence: a thrower's colour replaces the winner's, and the
  // responsible player's replaces both. Without a winner, whoever declared falsely is coloured as
  // a thrower.
  if (score.fWinnersIndex < 4) plates[score.fWinnersIndex] = kMJPlateWinner;
  if (score.fWinnersIndex >= 4)
    for (uint32_t i = 0; i < 4; ++i) {
      const tPlayer* player = game.mGetPlayer(int32_t(i));
      if (player != nullptr && player->fFalseDeclared != 0) plates[i] = kMJPlateThrower;
    }
  if (score.fThrowerIndex < 4) plates[score.fThrowerIndex] = kMJPlateThrower;
  if (score.fPaoIndex < 4) plates[score.fPaoIndex] = kMJPlateResponsible;
  return plates;
}

tMJScoreSheet gMJScoreSheet(tGame& game, const tScore& score, bool japanese) {
  tMJScoreSheet sheet;
  sheet.fHasNewer = score.fNewer != nullptr;
  sheet.fHasOlder = score.fOlder != nullptr;
  for (size_t i = 0; i < 4; ++i) {
    tMJScoreColumn& column = sheet.fColumns[i];
    const tPlayer* player = game.mGetPlayer(int32_t(i));
    if (player != nullptr) column.fName = player->mGetName();
    column.fWind = gMJWindText(game, int32_t(i) - int32_t(score.fDealerIndex));
    column.fOldScore = gNumber(score.fOldScores[i]);
    // The Japanese sheet reads the matrix along the player's row, the others down the player's
    // column.
    for (size_t j = 0; j < 4; ++j) column.fPay[j] = gNumber(japanese ? score.fPayMatrix[i][j] : score.fPayMatrix[j][i]);
    if (japanese) {
      // The Japanese figure is the player's present score, not a sum from this record. The other
      // rule sets work it out: an old score of 500, an income of 120 and a kitty of 30 won make
      // 650.
      column.fNewScore = gNumber(player != nullptr ? player->fScore : 0);
      column.fPoints = gNumber(score.mGetSeatIncome(int32_t(i)));
    } else {
      const int64_t kitty = i == score.fWinnersIndex ? score.fKittyWon : 0;
      column.fNewScore = gNumber(int64_t{score.fOldScores[i]} + gIncome(score, i) + kitty);
      column.fPoints = gNumber(score.fHandValues[i]);
    }
  }
  if (!japanese && gKittyInPlay(game)) {
    sheet.fKittyLabel = gText(game, "tMJScoreKitty");
    sheet.fKittyAmount = gNumber(score.fKittyWon);
  }
  sheet.fRound = gMJWindText(game, score.fRoundWind);
  sheet.fPlates = gMJPlateColours(game, score);
  return sheet;
}

tMJAmericanPage gMJAmericanPage(tGame& game, const tScore& score) {
  tMJAmericanPage page;
  page.fHasNewer = score.fNewer != nullptr;
  page.fHasOlder = score.fOlder != nullptr;
  const uint32_t w = score.fWinnersIndex;
  page.fWinnerColumn = w < 4 ? int32_t(w) : -1;
  for (size_t k = 0; k < 4; ++k) {
    const int32_t income = gIncome(score, k);
    page.fNames[k] = score.fSeatNames[k];
    page.fPrevious[k] = gMJMoney(score.fOldScores[k]);
    page.fNew[k] = gMJMoney(score.fOldScores[k] + income);
    page.fDelta[k] = gMJMoneyChange(income);
  }
  page.fLines[0] = score.fCardHandName;
  if (score.fCardHandValue > 0) page.fLineValues[0] = gMJMoney(score.fCardHandValue);
  if (w < 4) {
    size_t line = 1;
    for (const int32_t code : score.fDoubleItems[w]) {
      if (line > 2) break;
      page.fLines[line] = gText(game, gTag("tMJDblA", "", code, "A").mGetCString());
      page.fLineValues[line] = gText(game, gTag("tMJDblA", "", code, "B").mGetCString());
      ++line;
    }
  }
  page.fLines[3] = gText(game, "tScoreTotal");
  page.fLineValues[3] = w < 4 ? gMJMoney(score.fHandValues[w]) : tString("0");
  return page;
}

// --- The breakdown -------------------------------------------------------------------------------

void tMJBreakdown::mAdd(const tString& name, const tString& value) {
  fNames.push_back(name);
  fValues.push_back(value);
}

void tMJBreakdown::mAddTagged(tGame& game, const char* stem, const char* letter, int32_t code) {
  mAdd(gText(game, gTag(stem, letter, code, "A").mGetCString()),
       gText(game, gTag(stem, letter, code, "B").mGetCString()));
}

void tMJBreakdown::mLineDown() {
  // The highest first line that still fills the view: kShown + 3 lines let fFirst reach 3. With
  // fewer lines than kShown this is negative and fFirst is held at 0. The comparison is made
  // signed for that reason.
  const int32_t last = mCount() - kShown;
  if (int32_t(fFirst) < last)
    ++fFirst;
  else
    fFirst = last < 0 ? 0 : uint32_t(last);
}

void tMJBreakdown::mLineUp() {
  if (fFirst > 0) --fFirst;
}

// Starts afresh each time, scroll position included. The selection matters only outside the
// Japanese rules, and choosing the winner or a number outside 0-3 gives the winner's breakdown.
void tMJBreakdown::mBuild(tGame& game, const tScore& score, int32_t selected) {
  fNames.clear();
  fValues.clear();
  fFirst = 0;
  if (game.mGetRuleSet() == kMJJapanese) {
    mBuildJapanese(game, score);
  } else if (selected >= 0 && selected < 4 && uint32_t(selected) != score.fWinnersIndex) {
    mBuildPlayer(game, score, selected);
  } else {
    mBuildWinner(game, score);
  }
}

namespace {

// The one line of a matched special hand: its name and its share of the limit.
bool gSpecialHandLine(tGame& game, const tPlayer* player, tString& name, tString& value) {
  if (player == nullptr || player->fSpecialHands.empty()) return false;
  const int32_t hand = player->fSpecialHands.front();
  const double share = game.fSpecialHands.mGetValue(hand);
  name = game.fSpecialHands.mGetName(hand);
  // A share of 1 or more is shown as a whole number with its fraction dropped; anything below 1
  // gets the text for a half.
  value = gFormatMultiplier(gText(game, "tMJLimit"), share >= 1.0 ? gNumber(int64_t(share)) : gText(game, "tMJHalf"));
  return true;
}

}  // namespace

void tMJBreakdown::mBuildWinner(tGame& game, const tScore& score) {
  const uint32_t w = score.fWinnersIndex;
  const char* letter = gLetter(game);
  tString name, value;
  // A special hand's single line stands in place of all points and doubles, unless the half limit
  // was exceeded, in which case the items are listed. mBuildPlayer makes no such exception.
  if (w < 4 && score.fHalfLimitExceeded[w] == 0 && gSpecialHandLine(game, game.mGetPlayer(int32_t(w)), name, value)) {
    mAdd(name, value);
    return;
  }
  const std::vector<int32_t>* points = w < 4 ? &score.fPointItems[w] : nullptr;
  // Without a winner the points of a player who declared falsely are listed; if there are several,
  // the last by index counts, and if there is none the breakdown stays empty.
  if (w >= 4)
    for (uint32_t i = 0; i < 4; ++i) {
      const tPlayer* player = game.mGetPlayer(int32_t(i));
      if (player != nullptr && player->fFalseDeclared != 0) points = &score.fPointItems[i];
    }
  if (points != nullptr)
    for (const int32_t code : *points) mAddTagged(game, "tMJPoints", letter, code);
  if (w < 4)
    for (const int32_t code : score.fDoubleItems[w]) mAddTagged(game, "tMJDbl", letter, code);
}

void tMJBreakdown::mBuildPlayer(tGame& game, const tScore& score, int32_t player) {
  const char* letter = gLetter(game);
  tString name, value;
  if (gSpecialHandLine(game, game.mGetPlayer(player), name, value)) {
    mAdd(name, value);
    return;
  }
  for (const int32_t code : score.fPointItems[size_t(player)]) mAddTagged(game, "tMJPoints", letter, code);
  for (const int32_t code : score.fDoubleItems[size_t(player)]) mAddTagged(game, "tMJDbl", letter, code);
}

// Lists the winner's special hands, the doubles, the dora on one line, a blank line, then the
// totals, the tier and the payment. The yakuman flag gathered on the way decides both the unit of
// the total and whether a counted tier may appear, so the items have to be walked before the
// totals.
void tMJBreakdown::mBuildJapanese(tGame& game, const tScore& score) {
  const uint32_t w = score.fWinnersIndex;
  if (w >= 4) return;
  const tPlayer* winner = game.mGetPlayer(int32_t(w));
  bool yakuman = winner != nullptr && winner->fDisconnected != 0;
  if (winner != nullptr)
    for (const int32_t hand : winner->fSpecialHands) {
      yakuman = true;
      const double multiple = game.fSpecialHands.mGetValue(hand);
      // The multiplier is left empty for a single yakuman and is a number only above 1.
      mAdd(game.fSpecialHands.mGetName(hand),
           gFormatMultiplier(gText(game, "tMJYakumanFormat"), multiple > 1.0 ? gNumber(int64_t(multiple)) : tString()));
    }
  int32_t dora = 0;
  for (const int32_t code : score.fDoubleItems[w]) {
    // Code 55 may occur many times; its occurrences are counted here and shown after the loop as
    // one line with their number.
    if (code == 55) {
      ++dora;
      continue;
    }
    // These two codes mark the hand as yakuman but get no line of their own.
    if (code == 71 || code == 72) {
      yakuman = true;
      continue;
    }
    const tString han = gText(game, gTag("tMJDblJ", "", code, "B").mGetCString());
    // The value text is read as a number, so it must stay numeric in the text tables. Below 13 it
    // is shown in fan; 13 shows the yakuman word alone, and 26 puts a 2 before it.
    const int64_t n = han.mToLong();
    tString value;
    if (n < 13) {
      value = han + gText(game, "tScoreFan");
    } else {
      if (n / 13 > 1) value = gNumber(n / 13);
      value += gText(game, "tScoreYakuman");
      yakuman = true;
    }
    mAdd(gText(game, gTag("tMJDblJ", "", code, "A").mGetCString()), value);
  }
  if (dora > 0) mAdd(gText(game, "tMJDblJ55A"), gNumber(dora) + gText(game, "tScoreFan"));
  mAdd(tString(), tString());
  const int32_t fu = score.fHandValues[w];
  if (fu != 0) mAdd(gText(game, "tMJPoints"), gNumber(fu));
  const int32_t h = score.mSumJapaneseDoubles(score.fDoubleItems[w]);
  // A yakuman hand with 26 doubles shows 2; without the flag the same 26 is shown as fan and gets
  // the counted-yakuman tier below.
  if (!yakuman || h < 13)
    mAdd(gText(game, "tMJFan"), gNumber(h));
  else
    mAdd(gText(game, "tMJYakuman"), gNumber(h / 13));
  const char* tier = nullptr;
  // Below five doubles the tier also depends on the fu: 3 doubles need 70 and 4 need 40. A hand
  // short of these gets no tier line.
  if ((h == 1 && fu >= 250) || (h == 2 && fu >= 130) || (h == 3 && fu >= 70) || (h == 4 && fu >= 40) || h == 5)
    tier = "tMJMangan";
  else if (h == 6 || h == 7)
    tier = "tMJHaneman";
  else if (h >= 8 && h <= 10)
    tier = "tMJBaiman";
  else if (h == 11 || h == 12)
    tier = "tMJSanbaiman";
  else if (h >= 13 && !yakuman)
    tier = "tMJKazoeYakuman";
  if (tier != nullptr) mAdd(tString(), gText(game, tier));
  int64_t riichi = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const tPlayer* player = game.mGetPlayer(i);
    // The sticks are read from the other three players as they are now; the winner's own are left
    // out.
    if (player != nullptr && uint32_t(i) != w) riichi += player->fJapaneseDiscards;
  }
  const int64_t chips = score.fDealerChips;
  // The winner's income includes the chips and the sticks, so they are taken off to leave the
  // hand's own worth. An income of 9600 with 2 chips and 1 stick shows 8000, then 1000 and 600 on
  // the lines below.
  mAdd(gText(game, "trwsScore"), gNumber(int64_t{score.mGetWinnerIncome()} - 300 * chips - 1000 * riichi));
  if (riichi != 0) mAdd(gText(game, "tMJReachSticks"), gNumber(1000 * riichi));
  if (chips != 0) mAdd(gText(game, "tMJDealerChips"), gNumber(300 * chips));
}

tMJBreakdownColumns gMJBreakdownColumns(tGame& game, const tScore& score, int32_t selected) {
  tMJBreakdownColumns columns;
  const bool japanese = game.mGetRuleSet() == kMJJapanese;
  for (size_t i = 0; i < 4; ++i) {
    if (const tPlayer* player = game.mGetPlayer(int32_t(i))) columns.fNames[i] = player->mGetName();
    const int64_t income = gIncome(score, i);
    columns.fScores[i] = gNumber(score.fOldScores[i] + income);
    const int64_t kitty = !japanese && i == score.fWinnersIndex ? score.fKittyWon : 0;
    columns.fPoints[i] = gNumber(income + kitty);
  }
  const uint32_t w = score.fWinnersIndex;
  if (japanese) {
    if (w < 4) columns.fTotal = gNumber(score.mGetWinnerIncome());
  } else if (w < 4) {
    // The total is a hand value, so it follows the selected player; the Japanese total above is
    // the winner's income and ignores the selection.
    const bool chosen = selected >= 0 && selected < 4 && uint32_t(selected) != w;
    columns.fTotal = gNumber(score.fHandValues[chosen ? size_t(selected) : w]);
  }
  if (!japanese && gKittyInPlay(game)) {
    columns.fKittyLabel = gText(game, "tMJScoreKitty");
    columns.fKittyAmount = gNumber(score.fKittyWon);
  }
  columns.fRound = gMJWindText(game, score.fRoundWind);
  return columns;
}

// Swaps the two winner indexes inside the score, so the caller has to restore them before anything
// else relies on the first winner. The flag makes a second call answer false instead of swapping
// back.
bool gMJShowSecondWinner(tGame& game, tScore& score) {
  const auto* japanese = dynamic_cast<const tJapaneseGame*>(&game);
  if (japanese == nullptr || !japanese->mIsWinKind2() || score.fSecondWinnerShown != 0) return false;
  std::swap(score.fWinnersIndex, score.fSecondWinnerIndex);
  score.fSecondWinnerShown = 1;
  return true;
}

void gMJRestoreFirstWinner(tScore& score) {
  // Does nothing unless the swap was made, so it can be called whenever a page closes.
  if (score.fSecondWinnerShown == 0) return;
  std::swap(score.fWinnersIndex, score.fSecondWinnerIndex);
  score.fSecondWinnerShown = 0;
}
