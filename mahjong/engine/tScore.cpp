// The score record: construction, the stored list, the settlement of each rule set, the arrangement
// rating and the minimum score.
#include "mahjong/engine/tScore.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tStream.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"

namespace {

// The player number of the player at a seat, 4 for a seat outside the table.
uint32_t gPlayerAtSeat(const tGame& game, int32_t seat) {
  // Draw results also arrive as numbers above 3, so the range test must come before the index.
  if (seat < 0 || seat >= static_cast<int32_t>(game.fSeatOrder.size())) return tScore::kNobody;
  const int32_t number = game.mGetPlayerNumber(game.fSeatOrder[static_cast<size_t>(seat)]);
  return number >= 0 ? static_cast<uint32_t>(number) : tScore::kNobody;
}

// The second remainder step keeps the remainder from 0 to step - 1 for negative values too: with
// step 10, 32 becomes 40, 30 stays 30 and -3 becomes 0. The step must be positive.
int32_t gRoundUp(int32_t value, int32_t step) {
  const int32_t remainder = ((value % step) + step) % step;
  return remainder == 0 ? value : value + step - remainder;
}

// Scores never wrap, whatever the tables say.
int32_t gAddClamped(int32_t a, int64_t b) {
  // The sum is formed in 64 bits, so it cannot wrap before it is clamped to the 32-bit range.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// Point items with these codes are each worth a full limit in mSettleChinese.
bool gIsChineseLimitElement(int32_t code) {
  return code == 28 || (code >= 36 && code <= 42) || code == 44 || code == 45;
}

}  // namespace

tScore::tScore(tGame& game) : fGame(&game) {
  fRoundWind = game.fRoundWind;
  // Negative counts become 0 before the cast, which would otherwise turn them into huge unsigned
  // values.
  fDealerRepeats = static_cast<uint32_t>(std::max(game.mGetDealerRepeats(), 0));
  fDealerChips = static_cast<uint32_t>(std::max(game.fDealerChips, 0));
  const uint32_t dealer = gPlayerAtSeat(game, 0);
  // The dealer index must stay usable in comparisons with 0 to 3, so an unknown dealer falls back
  // to 0.
  fDealerIndex = dealer < kNobody ? dealer : 0;
}

tGame& tScore::mGame() const {
  J8_ASSERT(fGame != nullptr, "scoring needs a game");
  return *fGame;
}

tPlayer* tScore::mPlayer(uint32_t index) const {
  // Gives null for kNobody, so callers may pass an unset index as long as they test the result.
  return index < 4 ? mGame().mGetPlayer(static_cast<int32_t>(index)) : nullptr;
}

// Results.

int32_t tScore::mGetSeatIncome(int32_t player) const {
  // Without a winner the income is 0, even when a drawn hand has put payments in the matrix.
  if (fWinnersIndex >= kNobody || player < 0 || player >= 4) return 0;
  int64_t sum = 0;
  // Rows are payers and columns receivers, so a player's net income is the sum of its column.
  for (const auto& row : fPayMatrix) sum += row[static_cast<size_t>(player)];
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t tScore::mGetWinnerIncome() const { return mGetSeatIncome(static_cast<int32_t>(fWinnersIndex)); }

// Payments.

void tScore::mPay(uint32_t from, uint32_t to, int32_t amount) {
  if (from >= 4 || to >= 4 || from == to) return;
  // Adds to what the pair already owes and mirrors it with the opposite sign. A payment of 1000
  // from 2 to 0 stores 1000 at [2][0] and -1000 at [0][2], so column 0 gains what column 2 loses.
  fPayMatrix[from][to] = gAddClamped(fPayMatrix[from][to], amount);
  fPayMatrix[to][from] = -fPayMatrix[from][to];
}

void tScore::mSetPair(uint32_t from, uint32_t to, int32_t amount) {
  if (from >= 4 || to >= 4 || from == to) return;
  // Replaces the pair's entry where mPay adds to it. A negative amount reverses the direction: -50
  // from 0 to 1 means that 1 pays 0.
  fPayMatrix[from][to] = amount;
  fPayMatrix[to][from] = -amount;
}

void tScore::mAddColumnsToScores() {
  for (uint32_t column = 0; column < 4; ++column) {
    tPlayer* player = mPlayer(column);
    if (player == nullptr) continue;
    int64_t sum = 0;
    for (const auto& row : fPayMatrix) sum += row[column];
    // Columns are taken as player numbers here. The American settlement orders its columns by seat
    // from the local user and therefore adds them up itself.
    player->fScore = gAddClamped(player->fScore, sum);
  }
}

// Settlement.

void tScore::mSettle() {
  switch (mGame().mGetRuleSet()) {
    case kMJJapanese: mSettleJapanese(); break;
    case kMJAmerican: mSettleAmerican(); break;
    default: mSettleChinese(); break;
  }
}

void tScore::mSettleChinese() {
  tGame& game = mGame();
  const bool chinese = game.mGetRuleSet() == kMJChinese;
  const int32_t mode = game.mGetPaymentMode();
  // The old scores must be stored before mAddColumnsToScores changes them.
  for (uint32_t i = 0; i < 4; ++i)
    if (const tPlayer* player = mPlayer(i)) fOldScores[i] = player->fScore;
  fWinnersIndex = kNobody;
  // Only a seat is a winner: the draw results name nobody.
  if (game.fHandResult >= 0 && game.fHandResult < 4) fWinnersIndex = gPlayerAtSeat(game, game.fHandResult);
  const uint32_t w = fWinnersIndex;
  const tMJLogicTile* winning = w < kNobody ? mPlayer(w)->fHand->mGetLatestTile() : nullptr;

  const int32_t limit = mGetLimit();
  const int32_t half = limit / 2;
  const bool limited = mIsLimited();
  for (uint32_t i = 0; i < 4; ++i) {
    tPlayer* player = mPlayer(i);
    if (player == nullptr) continue;
    const tHand& hand = *player->fHand;
    std::vector<int32_t>& points = fPointItems[i];
    std::vector<int32_t>& doubles = fDoubleItems[i];
    bool penalty = false;
    if (w < kNobody) {
      // Payment mode 2 values the losers' hands as well; in other modes only the winner's items
      // are collected.
      if (mode == 2 || i == w) {
        mCollectSetPoints(hand, points);
        mCollectDoubles(hand, doubles);
      }
      if (i == w) {
        mCollectChineseWinnerDoubles(hand, doubles);
        mCollectWinnerPoints(hand, points);
        mCollectWinnerDoubles(hand, doubles);
      } else if (winning != nullptr && winning->fOwner == player) {
        fThrowerIndex = i;
      }
    } else if (player->fFalseDeclared) {
      points.push_back(27);
      // Lets a falsely declared hand be valued below although nobody won.
      penalty = true;
    }

    int64_t s = 0;
    // The special hand's value multiplies the limit: 0.5 with a limit of 500 gives 250, the half
    // limit.
    if (i == w && !player->fSpecialHands.empty())
      s = static_cast<int64_t>(limit * game.fSpecialHands.mGetValue(player->fSpecialHands.front()));
    bool halfFlag = s == half;
    const bool fullFlag = s == limit;
    // A half-limit hand starts again from 0 and collects a full limit for each limit element. With
    // limit 500, one element gives 500, which beats 250 and drops the half flag; with none the 250
    // is restored. A hand already at the full limit takes no extra elements.
    if (chinese && !fullFlag) {
      if (halfFlag) s = 0;
      if (s >= 0)
        for (const int32_t code : points)
          if (gIsChineseLimitElement(code)) s += limit;
      if (halfFlag) {
        if (s > half) {
          halfFlag = false;
          fHalfLimitExceeded[i] = 1;
        } else {
          s = half;
        }
      }
    }
    // Counting points replaces s, so it is kept from hands at the limit or at the half limit. The
    // Western total is rounded up to tens before the doubles, the Chinese one is not, and the cap
    // comes last.
    if (s < limit && !halfFlag) {
      if (mode == 2 || i == w || penalty) {
        int32_t total = mSumPoints(points);
        if (!chinese) total = gRoundUp(total, 10);
        total = mApplyDoubles(total, doubles);
        if (limited && total > limit) total = limit;
        s = total;
      } else {
        s = 0;
      }
    }
    // Keeping values within 2^24 leaves room for the later factors: four times that is 67108864,
    // well inside 32 bits.
    fHandValues[i] = static_cast<int32_t>(std::clamp<int64_t>(s, -(1 << 24), 1 << 24));
  }

  mBuildChineseMatrix(limit);
  mAddColumnsToScores();
  if (w < kNobody) {
    tPlayer* winner = mPlayer(w);
    // The kitty comes from no player, so it goes straight to the winner's score and stays out of
    // the matrix.
    winner->fScore = gAddClamped(winner->fScore, fKittyWon);
    std::vector<int32_t>& points = fPointItems[w];
    // Item 29 is removed only after the payments are made, and before the breakdown is written
    // from the items.
    if (const auto kitty = std::find(points.begin(), points.end(), 29); kitty != points.end()) points.erase(kitty);
  }
  mWriteBreakdown();
}

void tScore::mBuildChineseMatrix(int32_t limit) {
  tGame& game = mGame();
  for (auto& row : fPayMatrix) row.fill(0);
  bool dead = false;
  for (uint32_t i = 0; i < 4; ++i)
    if (const tPlayer* player = mPlayer(i)) dead = dead || player->fFalseDeclared;
  const uint32_t t = fThrowerIndex;
  const uint32_t w = fWinnersIndex;
  const uint32_t dealer = fDealerIndex;
  const auto s = [this](uint32_t i) { return int64_t{fHandValues[i]}; };
  // A positive amount is paid by i to j. It doubles when either is the dealer, except in a hand
  // with a false declaration.
  const auto settle = [&](uint32_t i, uint32_t j, int64_t amount) {
    if (!dead && (i == dealer || j == dealer)) amount *= 2;
    mSetPair(i, j, static_cast<int32_t>(amount));
  };
  if (game.mThrowerPays() && t < kNobody && w < kNobody) {
    // The thrower pays four times the value in one entry, without dealer doubling. Below the limit
    // the kitty is taken off first: value 100 with kitty 10 gives 360; at a limit of 500 the
    // payment is 2000.
    const int64_t due = s(w) >= limit ? 4 * s(w) : 4 * (s(w) - fKittyWon);
    mSetPair(t, w, static_cast<int32_t>(std::clamp<int64_t>(due, INT32_MIN / 2, INT32_MAX / 2)));
    // In mode 2 the losers still settle among themselves, while the pairs with the winner are left
    // out to keep the thrower's payment intact.
    if (game.mGetPaymentMode() == 2)
      for (uint32_t i = 0; i < 4; ++i)
        for (uint32_t j = i + 1; j < 4; ++j)
          if (i != w && j != w) settle(i, j, s(j) - s(i));
    return;
  }
  for (uint32_t i = 0; i < 4; ++i) {
    // Starting j after i visits each pair once, which matters because settle writes both mirrored
    // entries.
    for (uint32_t j = i + 1; j < 4; ++j) {
      if (i == w) {
        settle(i, j, -s(w));
      } else if (j == w) {
        settle(i, j, s(w));
      } else {
        // The lower hand pays the difference: 40 against 100 makes i pay 60. Losers whose hands
        // were not valued both hold 0, so nothing moves between them.
        settle(i, j, s(j) - s(i));
      }
    }
  }
}

void tScore::mSettleJapanese() {
  auto& game = static_cast<tJapaneseGame&>(mGame());
  for (uint32_t i = 0; i < 4; ++i)
    if (const tPlayer* player = mPlayer(i)) fOldScores[i] = player->fScore;
  fWinnersIndex = kNobody;
  fSecondWinnerIndex = kNobody;
  if (game.fHandResult >= 0 && game.fHandResult < 4) fWinnersIndex = gPlayerAtSeat(game, game.fHandResult);
  if (game.mIsWinKind2()) {
    const int32_t w1 = game.mGetSeatOfTurn(game.fWinnerTurn1);
    const int32_t w2 = game.mGetSeatOfTurn(game.fWinnerTurn2);
    if (w1 == static_cast<int32_t>(fWinnersIndex) && w2 >= 0) {
      fSecondWinnerIndex = static_cast<uint32_t>(w2);
    } else if (w2 == static_cast<int32_t>(fWinnersIndex) && w1 >= 0) {
      fSecondWinnerIndex = static_cast<uint32_t>(w1);
    } else {
      gDebugReport("ERROR fWinnersIndex is not correct\n");
    }
    // The same player must not be listed as a winner twice, or the hand would be paid twice.
    if (fSecondWinnerIndex == fWinnersIndex) fSecondWinnerIndex = kNobody;
  }
  for (auto& row : fPayMatrix) row.fill(0);
  if (fWinnersIndex >= kNobody) {
    // Result 7 pays nothing; other results without a winner go through the exhaustive draw
    // payments.
    if (game.fHandResult != 7) mPayExhaustiveDraw();
    mAddColumnsToScores();
    return;
  }

  tMJLogicTile* winning = mPlayer(fWinnersIndex)->fHand->mGetLatestTile();
  game.mSetDiscard(winning);
  // Only a claimed tile has a thrower; a tile without a claimer leaves fThrowerIndex as it was.
  if (winning != nullptr && winning->fClaimer != nullptr && winning->fOwner != nullptr) {
    const int32_t thrower = game.mGetPlayerNumber(winning->fOwner);
    if (thrower >= 0) fThrowerIndex = static_cast<uint32_t>(thrower);
  }
  if (game.mGetWinKind() == 0) game.mSetWinKind(1);
  fHandValues.fill(0);
  std::vector<uint32_t> winners = {fWinnersIndex};
  if (game.mGetWinKind() == 2 && fSecondWinnerIndex < kNobody) winners.push_back(fSecondWinnerIndex);
  for (const uint32_t w : winners) {
    const tHand& hand = *mPlayer(w)->fHand;
    // A limit hand stands alone: neither yaku nor dora are collected on top of it.
    if (!mCheckLimitHands(hand, fDoubleItems[w])) {
      mCollectYaku(hand, fDoubleItems[w], false);
      mCollectDora(hand, fDoubleItems[w]);
    }
    const int32_t fu = mSumPoints(fPointItems[w]);
    // Exactly 25 is kept, while other sums go up to the next ten, as 32 to 40.
    fHandValues[w] = fu == 25 ? fu : gRoundUp(fu, 10);
  }
  for (const uint32_t w : winners) mPayJapaneseWinner(w);
  mAddColumnsToScores();
}

void tScore::mSettleAmerican() {
  auto& game = static_cast<tAmericanGame&>(mGame());
  const tPlayer* user = game.mGetPlayer(game.fNetwork->mGetLocalPlayer());
  const int32_t u = user != nullptr ? user->mGetSeatIndex() : 0;
  // Column 0 is the local user's seat and the rest follow in seat order: with the user at seat 2,
  // columns 0 to 3 are seats 2, 3, 0 and 1. Names, old scores, items and payments in this method
  // use these columns, not player numbers.
  const auto columnPlayer = [&game, u](uint32_t column) -> tPlayer* {
    const auto seat = static_cast<size_t>((u + static_cast<int32_t>(column)) % 4);
    return seat < game.fSeatOrder.size() ? game.fSeatOrder[seat] : nullptr;
  };
  const auto columnOf = [&](const tPlayer* player) {
    for (uint32_t k = 0; k < 4; ++k)
      if (columnPlayer(k) == player) return k;
    return kNobody;
  };
  for (uint32_t k = 0; k < 4; ++k) {
    if (const tPlayer* player = columnPlayer(k)) {
      fOldScores[k] = player->fScore;
      fSeatNames[k] = player->mGetName();
    }
  }
  fWinnersIndex = kNobody;
  // Turns the winner's seat into a column; adding 4 keeps it from going negative, so seat 1 with
  // the user at seat 2 gives column 3.
  if (game.fHandResult >= 0 && game.fHandResult < 4)
    fWinnersIndex = static_cast<uint32_t>((game.fHandResult - u + 4) % 4);
  for (auto& row : fPayMatrix) row.fill(0);
  fHandValues.fill(0);
  const uint32_t w = fWinnersIndex;
  tPlayer* winner = w < kNobody ? columnPlayer(w) : nullptr;
  if (winner == nullptr) {
    fWinnersIndex = kNobody;
    fCardHandName = tString();
    fCardHandValue = 0;
    return;
  }
  const tHand& hand = *winner->fHand;
  mCollectAmericanDoubles(hand, fDoubleItems[w]);
  fCardHandName = hand.mGetCardHand().fName;
  fCardHandValue = hand.mGetCardHand().fValue;
  int64_t v = fCardHandValue;
  // Doubles once per item, so 25 with two items becomes 100. Clamping at each step also keeps the
  // 4 * v below within 32 bits.
  for (size_t d = 0; d < fDoubleItems[w].size(); ++d) v = std::clamp<int64_t>(v * 2, -(1 << 24), 1 << 24);

  const tMJLogicTile* winning = hand.mGetLatestTile();
  fThrowerIndex = kNone;
  if (winning != nullptr && winning->fOwner != nullptr && winning->fOwner != winner)
    fThrowerIndex = columnOf(winning->fOwner);
  if (fThrowerIndex >= kNobody) fThrowerIndex = kNone;
  const uint32_t t = fThrowerIndex;
  // A thrower exists only when winning is not null, so the dereference at the end relies on the
  // order of these tests.
  if (game.mHotWallThrowerPays() && t < kNobody && !game.mIsKindMostlySeen(*winning)) {
    mPay(t, w, static_cast<int32_t>(4 * v));
  } else {
    // The thrower pays double and the others single: with v at 25 that is 50, 25 and 25, the same
    // 100 the thrower pays alone above. A self-drawn win brings in 75.
    for (uint32_t k = 0; k < 4; ++k)
      if (k != w) mPay(k, w, static_cast<int32_t>(k == t ? 2 * v : v));
  }
  fHandValues[w] = static_cast<int32_t>(v);
  for (uint32_t k = 0; k < 4; ++k) {
    if (tPlayer* player = columnPlayer(k)) {
      int64_t sum = 0;
      for (const auto& row : fPayMatrix) sum += row[k];
      player->fScore = gAddClamped(player->fScore, sum);
    }
  }
}

// Rating and the minimum.

int32_t tScore::mRateArrangement(const tHand& hand) {
  const int32_t ruleSet = mGame().mGetRuleSet();
  const uint8_t wasRating = fRatingOnly;
  // The flag is on only while the items are collected and then returns to its former value. The
  // local lists leave the record's own items untouched.
  fRatingOnly = 1;
  std::vector<int32_t> points;
  std::vector<int32_t> doubles;
  mCollectSetPoints(hand, points);
  mCollectDoubles(hand, doubles);
  mCollectChineseWinnerDoubles(hand, doubles);
  int32_t s = mSumPoints(points);
  // Rounding differs by rule set: Western before the doubles, Japanese after them with 25 exempt,
  // Chinese not at all.
  if (ruleSet == kMJWestern) s = gRoundUp(s, 10);
  s = mApplyDoubles(s, doubles);
  if (ruleSet == kMJJapanese && s != 25) s = gRoundUp(s, 10);
  fRatingOnly = wasRating;
  return s;
}

int32_t tScore::mBestArrangement(const std::vector<tHand*>& arrangements) {
  if (arrangements.empty()) return -1;
  // The arrangements are hands of one game.
  tGame* game = arrangements.front()->fGame;
  J8_ASSERT(game != nullptr, "scoring needs a game");
  tScore scorer(*game);
  int32_t best = 0;
  int32_t bestRating = INT32_MIN;
  for (size_t i = 0; i < arrangements.size(); ++i) {
    const int32_t rating = scorer.mRateArrangement(*arrangements[i]);
    // The strict comparison keeps the earliest arrangement on a tie. Starting from INT32_MIN lets
    // negative ratings compete as well.
    if (rating > bestRating) {
      bestRating = rating;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

bool tScore::mMeetsMinimum(const tHand& hand, bool flag) {
  tGame& game = mGame();
  switch (game.mGetRuleSet()) {
    case kMJChinese: {
      const uint32_t minimum = static_cast<const tChineseGame&>(game).fRules.MJMinimumScore;
      // Setting 1 means no minimum, so no items are collected.
      if (minimum == 1) return true;
      if (game.mAllowsPairsHands() && mHasLimitHand(hand)) return true;
      std::vector<int32_t> doubles;
      mCollectDoubles(hand, doubles);
      mCollectChineseWinnerDoubles(hand, doubles);
      mCollectWinnerDoubles(hand, doubles);
      // With a base of 1 the result is the bare multiplier. Settings 2, 3 and 4 ask for at least
      // 2, 4 and 8; any other setting fails.
      const int32_t m = mApplyDoubles(1, doubles);
      return (minimum == 2 && m >= 2) || (minimum == 3 && m >= 4) || (minimum == 4 && m >= 8);
    }
    case kMJJapanese: {
      tPlayer* player = hand.fOwner;
      // A test: the player's matched special hands and the responsible player stay as they were.
      const std::vector<int32_t> specials = player != nullptr ? player->fSpecialHands : std::vector<int32_t>();
      const uint32_t pao = fPaoIndex;
      const auto restore = [&] {
        if (player != nullptr) player->fSpecialHands = specials;
        fPaoIndex = pao;
      };
      std::vector<int32_t> doubles;
      doubles.reserve(16);  // one block for the elements of a usual hand
      // A limit hand passes without a count of its yaku, but the check may alter the saved fields,
      // so both ways out restore them.
      if (mCheckLimitHands(hand, doubles)) {
        restore();
        return true;
      }
      doubles.clear();
      // Dora are left out, so they cannot help a hand reach the minimum.
      mCollectYaku(hand, doubles, flag);
      restore();
      const int32_t han = mSumJapaneseDoubles(doubles);
      // Success is also recorded on the player, except when the hand is about to end. This test
      // only sets the flag and never clears it.
      if (han != 0 && game.fStateAfterClaims != tGame::kHandOver && player != nullptr) player->fMeetsMinimum = 1;
      // One han is enough until the dealer chips reach 5, then two are needed.
      return han >= (fDealerChips >= 5 ? 2 : 1);
    }
    default: return true;
  }
}
