// The score record: a fresh record, the stored list (round trips, damaged forms, its length
// bound), the settlement invariants over many random hands of every rule set, the options read as
// table indexes, and the scoring table's tags.
#include <random>
#include <set>

#include "engine/foundation/tStream.h"
#include "mahjong/engine/tests/tMJScoreFixture.h"
#include "testsupport/tMJScoringTexts.h"

namespace {

// Every tag the scoring code can ask of the tables: element names and values by rule set, the
// limits, the opening stakes and the special hands' names.
std::set<std::string> gScoringTags() {
  // Two tests share this set. The random hands test fails when a settlement asks for a tag that is
  // not in it, and the table test looks up each entry in the shipped texts. A code added to the
  // scoring therefore needs its entry here too.
  std::set<std::string> tags;
  const auto add = [&tags](const tString& tag) { tags.insert(tag.mToUTF8()); };
  // Both ends of a span belong to it: {{0, 14}, {16, 16}} gives 0 to 14 and then 16, leaving out
  // 15.
  const auto range = [](std::initializer_list<std::pair<int32_t, int32_t>> spans) {
    std::vector<int32_t> codes;
    for (const auto& [first, last] : spans)
      for (int32_t code = first; code <= last; ++code) codes.push_back(code);
    return codes;
  };
  const std::pair<char, std::vector<int32_t>> points[] = {
      {'C', range({{0, 14}, {16, 16}, {20, 24}, {27, 28}, {36, 45}})},
      {'W', range({{0, 17}, {20, 20}, {27, 29}, {36, 36}})},
      {'J', range({{1, 12}, {16, 16}, {18, 19}, {23, 23}, {30, 34}})},
  };
  for (const auto& [letter, codes] : points)
    for (const int32_t code : codes)
      for (const char suffix : {'A', 'B'}) add(tMJScoringTable::mPointsTag(letter, code, suffix));
  // The letter and the suffix are separate parts of a tag, so the letter 'A' here has nothing to
  // do with the 'A' and 'B' suffixes added below.
  const std::pair<char, std::vector<int32_t>> doubles[] = {
      {'C', range({{0, 4}, {7, 8}, {10, 14}, {75, 76}})},
      {'W', range({{0, 4}, {7, 9}, {11, 11}, {13, 15}, {17, 18}, {74, 74}})},
      {'A', range({{0, 1}})},
      {'J', range({{19, 55}, {59, 59}, {61, 73}})},
  };
  // Suffix A tags hold names and suffix B tags hold values; the table test expects a number only
  // of the latter.
  for (const auto& [letter, codes] : doubles)
    for (const int32_t code : codes)
      for (const char suffix : {'A', 'B'}) add(tMJScoringTable::mDoublesTag(letter, code, suffix));
  // Letter 0 leaves the letter out of the tag, so code 7 gives "tMJDbl07B". Only the values of
  // these codes are listed, not names.
  for (const int32_t code : {0, 1, 2, 7, 8}) add(tMJScoringTable::mDoublesTag(0, code, 'B'));
  for (const char* tag : {"tMJLimitW", "tMJLimitJ", "tMJLimitA", "tMJOpeningStakeC", "tMJOpeningStakeW",
                          "tMJOpeningStakeA", "tMJHalf", "tMJLimit", "tBig4Winds", "tBig3Dragons", "tFourConPongs"})
    tags.insert(tag);
  return tags;
}

class tScoreRecordTest : public tMJScoreTest {
 protected:
  // Takes the newest record, from which the writer follows the list to the older ones. The buffer
  // starts empty, so the returned count must equal its size.
  static std::vector<uint8_t> mBytes(const tScore& newest) {
    std::vector<uint8_t> bytes;
    const size_t written = newest.mWriteToBuffer(bytes);
    EXPECT_EQ(written, bytes.size());
    return bytes;
  }
};

TEST_F(tScoreRecordTest, AFreshRecordCopiesTheGame) {
  mStartHand(kMJJapanese);
  fGame->fRoundWind = 1;
  fGame->fDealerRepeats = 3;
  fGame->fDealerChips = 2;
  // Turning the seat order by two brings its third entry to the front. The record must find its
  // dealer there, hence the index 2 expected below.
  std::rotate(fGame->fSeatOrder.begin(), fGame->fSeatOrder.begin() + 2, fGame->fSeatOrder.end());
  const tScore score(*fGame);
  EXPECT_EQ(score.fRoundWind, 1);
  EXPECT_EQ(score.fDealerRepeats, 3u);
  EXPECT_EQ(score.fDealerChips, 2u);
  EXPECT_EQ(score.fDealerIndex, 2u);
  // Two different codes are in play: a fresh record has kNone for the winner, the thrower and the
  // responsible player, but kNobody for the second winner. Swapping them would change what a
  // stored record says.
  EXPECT_EQ(score.fWinnersIndex, tScore::kNone);
  EXPECT_EQ(score.fSecondWinnerIndex, tScore::kNobody);
  EXPECT_EQ(score.fThrowerIndex, tScore::kNone);
  EXPECT_EQ(score.fPaoIndex, tScore::kNone);
  EXPECT_EQ(score.fNewer, nullptr);
  EXPECT_EQ(score.fOlder, nullptr);
  EXPECT_EQ(score.mGetWinnerIncome(), 0);
}

// A double win whose recorded winners leave out the hand's winner pays the winner alone.
TEST_F(tScoreRecordTest, ADoubleWinWithoutTheWinnerAmongItsSeatsPaysOne) {
  mStartHand(kMJJapanese);
  auto& game = static_cast<tJapaneseGame&>(*fGame);
  // The hand is flagged as a double win by seats 2 and 3, yet it is settled below for seat 1,
  // which is neither of them.
  game.mSetWinKind2();
  game.fWinnerTurn1 = 2;
  game.fWinnerTurn2 = 3;
  // The exclamation mark stands on the last tile taken, here the 5d that completes 3d 4d 5d. The
  // final argument is the discarder, so seat 0 alone has to pay.
  mHandOf(1, "Rd Rd Rd | 2k 3k 4k | 6b 7b 8b | 3d 4d 5d! | 9b 9b", 0);
  const tScore& score = mSettle(1);
  EXPECT_EQ(score.fSecondWinnerIndex, tScore::kNobody);
  EXPECT_EQ(mIncome(score), (std::array<int32_t, 4>{-1300, 1300, 0, 0}));
  EXPECT_EQ(score.mGetWinnerIncome(), 1300);
  EXPECT_EQ(score.mGetSeatIncome(0), -1300);
}

TEST_F(tScoreRecordTest, ThreeRecordsRoundTripInOrderWithTheirPayments) {
  mPlayThreeHands();
  const tScore& newest = *fGame->fScoreList;
  // These checks must stop the test on failure, because the lines after them follow the same
  // pointers.
  ASSERT_NE(newest.fOlder, nullptr);
  ASSERT_NE(newest.fOlder->fOlder, nullptr);
  EXPECT_EQ(newest.fOlder->fOlder->fOlder, nullptr);
  EXPECT_EQ(newest.fOlder->fNewer, &newest);
  const std::vector<uint8_t> bytes = mBytes(newest);

  tVarReader in(bytes.data(), bytes.size());
  tScore* read = tScore::mReadChain(in);
  ASSERT_NE(read, nullptr);
  // Reading must use up the bytes exactly; a rest would mean that reader and writer disagree about
  // the layout.
  EXPECT_EQ(in.mRemaining(), 0u);
  EXPECT_EQ(mBytes(*read), bytes);
  // Both lists are walked in step from the newest record. The check inside the loop catches a read
  // list that is too short, and the null check after it catches one that is too long.
  const tScore* a = read;
  for (const tScore* b = &newest; b != nullptr; b = b->fOlder, a = a->fOlder) {
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->fPayMatrix, b->fPayMatrix);
    EXPECT_EQ(a->fWinnersIndex, b->fWinnersIndex);
    EXPECT_EQ(a->fThrowerIndex, b->fThrowerIndex);
    EXPECT_EQ(a->fHandValues, b->fHandValues);
    EXPECT_EQ(a->fOldScores, b->fOldScores);
    EXPECT_EQ(a->fPointItems, b->fPointItems);
    EXPECT_EQ(a->fDoubleItems, b->fDoubleItems);
    // The loop compares contents only, so the links from an older record back to its newer one,
    // which the reader has to set itself, are checked separately.
    if (a->fOlder != nullptr) {
      EXPECT_EQ(a->fOlder->fNewer, a);
    }
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(read->fWinnersIndex, tScore::kNobody);     // the false declaration
  EXPECT_EQ(read->fOlder->fThrowerIndex, 3u);          // the discard win
  EXPECT_EQ(read->fOlder->fOlder->fWinnersIndex, 1u);  // the self-draw
  // The caller owns the list that mReadChain returns and has to free it.
  tScore::mDeleteChain(read);

  // The stream writer hands over the same bytes.
  std::vector<uint8_t> block(bytes.size() + 8, 0xEE);
  // The block is eight bytes longer than the list, so a position equal to bytes.size() shows that
  // the writer stopped at the end of its data and not at the end of the block.
  tBufferStream stream(block.data(), block.size());
  std::vector<uint8_t> scratch;
  newest.mWriteToStream(scratch, stream);
  EXPECT_EQ(stream.mTell(), bytes.size());
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), block.begin()));
}

TEST_F(tScoreRecordTest, DamagedListsAreRefused) {
  mPlayThreeHands();
  const std::vector<uint8_t> bytes = mBytes(*fGame->fScoreList);
  // A refusal has two signs, and both are required: no list is returned and the reader is left in
  // its failed state. The delete call also runs after a refusal, so mDeleteChain has to accept
  // null.
  const auto refused = [](const std::vector<uint8_t>& damaged) {
    tVarReader in(damaged.data(), damaged.size());
    tScore* read = tScore::mReadChain(in);
    tScore::mDeleteChain(read);
    return read == nullptr && !in.mOk();
  };
  // Tries every shorter beginning of the list, from no bytes at all to one byte short. The full
  // length is left out because it is valid.
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_TRUE(refused(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)))) << cut;

  // Field by field: each record written with one value out of its range.
  const struct {
    const char* fWhat;
    // A plain function pointer is enough here because the lambdas below capture nothing.
    void (*fDamage)(tScore&);
  } damages[] = {
      {"a dealer beyond the players", [](tScore& s) { s.fDealerIndex = 4; }},
      {"a winner code beyond 5", [](tScore& s) { s.fWinnersIndex = 6; }},
      {"a second winner beyond 4", [](tScore& s) { s.fSecondWinnerIndex = 5; }},
      {"a thrower beyond 5", [](tScore& s) { s.fThrowerIndex = 9; }},
      {"a responsible player beyond 5", [](tScore& s) { s.fPaoIndex = 6; }},
      {"too many counter sticks", [](tScore& s) { s.fDealerChips = tScore::kMaxCounter + 1; }},
      {"a round wind beyond north", [](tScore& s) { s.fRoundWind = 4; }},
      {"a second-winner flag of 2", [](tScore& s) { s.fSecondWinnerShown = 2; }},
      {"an element code of 100", [](tScore& s) { s.fPointItems[1].push_back(100); }},
      {"a negative element code", [](tScore& s) { s.fDoubleItems[0].push_back(-1); }},
      {"too many elements", [](tScore& s) { s.fPointItems[2].assign(tScore::kMaxItems + 1, 0); }},
      {"a long name",
       [](tScore& s) { s.fCardHandName = tString(std::u16string(tScore::kMaxNameUnits + 1, u'x').c_str()); }},
      {"a payment without its counterpart", [](tScore& s) { s.fPayMatrix[0][1] += 1; }},
      {"a payment to oneself", [](tScore& s) { s.fPayMatrix[2][2] = 100; }},
  };
  for (const auto& damage : damages) {
    // Each case starts from a new record, so damages never add up and a refusal can be put down to
    // the one value changed. The payments come from a settled hand, and the last two cases break
    // their symmetry: raising [0][1] by 1 without lowering [1][0], or filling a diagonal entry.
    tScore record(*fGame);
    record.fPayMatrix = fGame->fScoreList->fPayMatrix;
    damage.fDamage(record);
    std::vector<uint8_t> damaged;
    record.mWriteToBuffer(damaged);
    EXPECT_TRUE(refused(damaged)) << damage.fWhat;
  }
}

TEST_F(tScoreRecordTest, AListIsReadWithoutRecursionUpToItsBound) {
  mStartHand(kMJWestern);
  // kMaxChain records read back; one more is refused. The writer never writes more.
  tScore* newest = nullptr;
  // The loop includes its upper bound and so links kMaxChain + 1 records, one more than may be
  // stored. Both directions are set, as in a list the game builds up.
  for (int32_t i = 0; i <= tScore::kMaxChain; ++i) {
    auto* score = new tScore(*fGame);
    score->fOlder = newest;
    if (newest != nullptr) newest->fNewer = score;
    newest = score;
  }
  std::vector<uint8_t> bytes;
  newest->mWriteToBuffer(bytes);
  tVarReader in(bytes.data(), bytes.size());
  tScore* read = tScore::mReadChain(in);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(in.mRemaining(), 0u);
  int32_t count = 0;
  for (const tScore* s = read; s != nullptr; s = s->fOlder) ++count;
  // One record fewer comes back than was linked, and the reader accepted the result, so the writer
  // both cut the list and ended it properly.
  EXPECT_EQ(count, tScore::kMaxChain);
  tScore::mDeleteChain(read);

  // A hand-made list one record longer.
  std::vector<uint8_t> record;
  // A record written alone ends in a byte that says whether another one follows. The loop below
  // strips that byte and sets its own.
  tScore(*fGame).mWriteToBuffer(record);
  std::vector<uint8_t> tooLong;
  for (int32_t i = 0; i <= tScore::kMaxChain; ++i) {
    tooLong.insert(tooLong.end(), record.begin(), record.end() - 1);
    // For i from 0 to kMaxChain - 1 the byte is 1, and the last record gets 0. The list is
    // therefore well formed with kMaxChain + 1 records, and only its length can cause the refusal.
    tooLong.push_back(i < tScore::kMaxChain ? 1 : 0);
  }
  tVarReader longIn(tooLong.data(), tooLong.size());
  EXPECT_EQ(tScore::mReadChain(longIn), nullptr);
  // These records were made by the test and never handed to the game, so the test must free them.
  tScore::mDeleteChain(newest);
}

TEST_F(tScoreRecordTest, OptionsUsedAsTableIndexesAreReadWithinTheirTables) {
  mStartHand(kMJChinese);
  auto& chinese = static_cast<tChineseGame&>(*fGame);
  // Options 4 and 5 both give 2000 and differ only in whether the limit applies. The largest
  // unsigned value must give the same as 5 instead of reaching past the table.
  const struct {
    uint32_t fOption;
    int32_t fLimit;
    bool fLimited;
  } limits[] = {{0, 16000, true}, {1, 300, true},  {2, 500, true},          {3, 1000, true},
                {4, 2000, false}, {5, 2000, true}, {0xFFFFFFFF, 2000, true}};
  for (const auto& c : limits) {
    chinese.fRules.MJLimit = c.fOption;
    const tScore score(*fGame);
    EXPECT_EQ(score.mGetLimit(), c.fLimit) << c.fOption;
    EXPECT_EQ(score.mIsLimited(), c.fLimited) << c.fOption;
    EXPECT_EQ(chinese.fRules.MJLimit, c.fOption);  // the option stays as stored
  }
  EXPECT_EQ(fGame->mGetOpeningStake(), 2000);
  // The test starts several games, so it clears each one by hand before the next mStartHand. The
  // framework calls TearDown once more at the end, which means it has to bear being called twice
  // in a row.
  TearDown();

  mStartHand(kMJJapanese);
  auto& japanese = static_cast<tJapaneseGame&>(*fGame);
  // Option 0 gives 25000, while 5, 6 and 1000 all give 30000. As with the limit, the stored option
  // must not be altered by reading it.
  for (const auto& [option, stake] :
       {std::pair{0u, 25000}, std::pair{5u, 30000}, std::pair{6u, 30000}, std::pair{1000u, 30000}}) {
    japanese.fRules.MJOpeningStake = option;
    EXPECT_EQ(fGame->mGetOpeningStake(), stake) << option;
    EXPECT_EQ(japanese.fRules.MJOpeningStake, option);
  }
  TearDown();
  for (const int32_t ruleSet : {kMJWestern, kMJAmerican}) {
    mStartHand(ruleSet);
    EXPECT_EQ(fGame->mGetOpeningStake(), 2000) << ruleSet;
    EXPECT_EQ(tScore(*fGame).mGetLimit(), ruleSet == kMJWestern ? 1000 : 10000);
    TearDown();
  }
}

// Random hands of every rule set, with random options, results and counters: every settlement is
// antisymmetric with a zero diagonal, moves exactly its column sums (and a kitty) and round-trips.
TEST_F(tScoreRecordTest, SettlementInvariantsHoldOverRandomHands) {
  // The seed is fixed, and the generator's sequence is laid down by the standard, so a failing
  // round can be repeated. Adding, removing or moving a pick changes all the hands after it.
  std::mt19937 random(20240611);
  // Gives 0 to n - 1, so n must be above zero. The plain remainder is used because the library's
  // distributions may differ between platforms.
  const auto pick = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  std::set<std::string> asked;
  int32_t paid = 0;
  for (int32_t round = 0; round < 400; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Runs through the rule set numbers 1 to 4 in turn, which gives each of them 100 of the 400
    // rounds.
    const int32_t ruleSet = 1 + round % 4;
    mStartHand(ruleSet);
    fGame->fRoundWind = pick(4);
    fGame->fDiscardCount = pick(8);
    std::rotate(fGame->fSeatOrder.begin(), fGame->fSeatOrder.begin() + pick(4), fGame->fSeatOrder.end());
    for (tPlayer* player : fGame->fPlayers) {
      player->fScore = pick(20000) - 10000;
      player->fFirstTurn = pick(4) == 0;
      player->fJapaneseDiscards = static_cast<uint32_t>(pick(3));
      // The mark never exceeds the discard count: 2 discards give a mark of 2 or 1, 1 gives 1 or
      // 0, and none gives 0. Without the condition, the unsigned subtraction could wrap around.
      player->fRiichiMark =
          player->fJapaneseDiscards > 0 ? player->fJapaneseDiscards - static_cast<uint32_t>(pick(2)) : 0;
      player->fHand->fTenpai = static_cast<uint8_t>(pick(2));
      player->fMeetsMinimum = static_cast<uint8_t>(pick(2));
      player->fIppatsu = static_cast<uint8_t>(pick(4) == 0);
    }
    int32_t result = pick(12);
    // Draws 0 to 7 become a win by seat 0 to 3, each seat twice, so two hands in three are won.
    // The draws 8, 9, 10 and 11 become the other results 4, 5, 7 and 6.
    result = result < 8 ? result % 4 : result == 8 ? 4 : result == 9 ? 5 : result == 10 ? 7 : 6;
    switch (ruleSet) {
      case kMJChinese: {
        auto& rules = static_cast<tChineseGame&>(*fGame).fRules;
        rules.MJPayment = 1 + static_cast<uint32_t>(pick(2));
        rules.MJLimit = static_cast<uint32_t>(pick(7));
        rules.MJThrowerPays = static_cast<uint8_t>(pick(2));
        fGame->fSpecialHands.mAdd("Half", 0.5);
        fGame->fSpecialHands.mAdd("Whole", 1);
        break;
      }
      case kMJWestern: {
        auto& rules = static_cast<tWesternGame&>(*fGame).fRules;
        rules.MJSpecialHandsUsage = 1 + static_cast<uint32_t>(pick(3));
        rules.MJKittyOn = static_cast<uint8_t>(pick(2));
        rules.MJDoubleDice = static_cast<uint8_t>(pick(2));
        // The kitty holds 0 to 400 in hundreds, and only when its rule is on.
        fGame->fKitty = rules.MJKittyOn ? 100 * pick(5) : 0;
        fGame->fDice = {1 + pick(6), 1 + pick(6)};
        fGame->fSpecialHands.mAdd("Half", 0.5);
        fGame->fSpecialHands.mAdd("Whole", 1);
        break;
      }
      case kMJJapanese: {
        auto& game = static_cast<tJapaneseGame&>(*fGame);
        fGame->fDealerChips = pick(7);
        game.fRules.MJKeishiki = static_cast<uint8_t>(pick(2));
        game.fRules.MJPaoSoku = static_cast<uint8_t>(pick(2));
        // Kinds other than 0 are set only when a seat wins.
        game.mSetWinKind(result < 4 ? pick(3) : 0);
        game.fWinnerTurn1 = result;
        // One time in three the second seat is any of the four and may equal the winner. Otherwise
        // the offset of 1 to 3 rules that out: for result 3 it gives 0, 1 or 2.
        game.fWinnerTurn2 = pick(3) == 0 ? pick(4) : (result + 1 + pick(3)) % 4;
        break;
      }
      default: {
        auto& game = static_cast<tAmericanGame&>(*fGame);
        game.fRules.MJHotWall = static_cast<uint8_t>(pick(2));
        game.fRules.MJThrowPenalty = 1 + static_cast<uint32_t>(pick(2));
        game.fRules.MJDealerWall = 1 + static_cast<uint32_t>(pick(2));
        game.fDice = {1 + pick(6), 1 + pick(6)};
        fFake.fLocalPlayer = pick(4);
        break;
      }
    }
    // Result 5 is the false declaration, so some player has to carry the mark for it.
    if (result == 5) mPlayer(pick(4)).fFalseDeclared = 1;
    // Hands: melds of random kinds while the wall has them, some loose tiles, the winner's
    // last tile drawn or claimed.
    std::array<int32_t, 34> left{};
    // Counts the tiles still to be had of each kind. All four players draw on the same counts, so
    // no kind is dealt out more often than it exists.
    left.fill(4);
    for (int32_t kind = 4; kind < 27; kind += 9) left[static_cast<size_t>(kind)] = 3;  // the red fives stay
    // Suited kinds run in nines: kind 13 is 13 / 9 = 1 and 13 % 9 = 4, which gives "5b". The
    // trailing space separates the tiles and is also relied on when the latest tile is marked.
    const auto name = [](std::string& out, int32_t kind) {
      static const char* const kHonours[] = {"E", "S", "W", "N", "Wh", "Gr", "Rd"};
      if (kind >= kMJEast) {
        out.append(kHonours[kind - kMJEast]);
      } else {
        out.push_back(static_cast<char>('1' + kind % 9));
        out.push_back("kbd"[kind / 9]);
      }
      out.push_back(' ');
    };
    // With no winning seat this is -1, which matches no player below.
    const int32_t winnerSeat = result < 4 ? result : -1;
    for (int32_t player = 0; player < 4; ++player) {
      std::string spec;
      // The number of melds is free, from 0 to 5, so most hands are no proper winning hands. The
      // settlement has to keep its invariants for them as well.
      const int32_t melds = pick(6);
      for (int32_t m = 0; m < melds; ++m) {
        const int32_t shape = pick(4);  // chow, pung, kong, pair
        // A chow starts at 0 to 6 within its suit, so its third tile is at most 8 and does not run
        // into the next suit.
        const int32_t kind = shape == 0 ? pick(3) * 9 + pick(7) : pick(34);
        std::vector<int32_t> kinds;
        for (int32_t t = 0; t < (shape == 0 ? 3 : shape == 1 ? 3 : shape == 2 ? 4 : 2); ++t)
          kinds.push_back(shape == 0 ? kind + t : kind);
        bool available = true;
        // The tiles are taken from a copy, which replaces the counts only if the whole meld can be
        // had. A kong of a kind with 3 left counts 2, 1, 0, -1 and is dropped without using up
        // anything.
        std::array<int32_t, 34> after = left;
        for (const int32_t k : kinds) available = available && --after[static_cast<size_t>(k)] >= 0;
        if (!available) continue;
        left = after;
        if (!spec.empty()) spec.append("| ");
        if (pick(3) == 0) spec.push_back('+');
        for (const int32_t k : kinds) name(spec, k);
      }
      std::string loose;
      // A kind that has run out is skipped and not drawn again, so there may be fewer loose tiles
      // than picked.
      for (int32_t t = pick(6); t > 0; --t) {
        const int32_t k = pick(34);
        if (left[static_cast<size_t>(k)] == 0) continue;
        --left[static_cast<size_t>(k)];
        name(loose, k);
      }
      if (!loose.empty()) {
        spec.append(spec.empty() ? "? " : "| ? ");
        spec.append(loose);
      }
      if (spec.empty()) continue;
      // The first named tile is the latest.
      const size_t first = spec.find_first_not_of("?+| ");
      // The winner's hand always gets a marked tile, the others one time in three. The comparison
      // uses the seat and not the player number, since the seat order was turned above.
      if (mPlayer(player).mGetSeatIndex() == winnerSeat || pick(3) == 0) {
        // Puts the mark right behind the first tile name: "+3k 4k 5k " becomes "+3k! 4k 5k ".
        const size_t end = spec.find(' ', first);
        std::string marked(spec, 0, end);
        marked.push_back('!');
        marked.append(spec, end, std::string::npos);
        spec.swap(marked);
      }
      // Half of the time another player discarded the tile; the offset of 1 to 3 can never lead
      // back to the player. Otherwise -1 says that there was no discarder.
      const int32_t discarder = pick(2) == 0 ? (player + 1 + pick(3)) % 4 : -1;
      mHandOf(player, spec, discarder);
      if (ruleSet == kMJAmerican) {
        // Hand values run from 25 to 75 in steps of 5.
        mHand(player).fCandidate.fHand.fValue = 25 + 5 * pick(11);
        mHand(player).fCandidate.fHand.fJokersForbidden = static_cast<uint8_t>(pick(2));
      }
      if (ruleSet != kMJAmerican && pick(4) == 0) {
        const int32_t count = fGame->fSpecialHands.mGetCount();
        // The pick is an index into the special hands added for this rule set, so it must stay
        // below their count.
        if (count > 0) mPlayer(player).fSpecialHands = {pick(count)};
      }
    }
    const tScore& score = mSettle(result);
    // Stops at the first failing hand, so that one fault does not fill the output with reports
    // from the rounds after it.
    if (::testing::Test::HasFailure()) return;
    // Counts the hands in which any money moved. The total is checked at the end.
    paid += mIncome(score) != std::array<int32_t, 4>{};
    std::vector<uint8_t> bytes;
    score.mWriteToBuffer(bytes);
    tVarReader in(bytes.data(), bytes.size());
    tScore* read = tScore::mReadChain(in);
    ASSERT_NE(read, nullptr);
    std::vector<uint8_t> again;
    read->mWriteToBuffer(again);
    EXPECT_EQ(again, bytes);
    tScore::mDeleteChain(read);
    asked.insert(fFake.fTagsAsked.begin(), fFake.fTagsAsked.end());
    TearDown();
  }
  // What the settlements asked of the tables is among the tags the table test checks.
  const std::set<std::string> known = gScoringTags();
  for (const std::string& tag : asked) EXPECT_TRUE(known.count(tag) == 1) << tag << " is asked but not listed";
  // These two bounds keep the test from passing on nothing: the hands must have used a wide range
  // of tags, and more than 250 of the 400 must have led to payments.
  EXPECT_GT(asked.size(), 100u);
  EXPECT_GT(paid, 250);
}

// Every tag the scoring code can ask for is in the shipped tables, and every value is a number
// (a factor after its sign for the doubles).
TEST(tScoringTable, EveryTagTheCodeAsksForIsPresentAndNumeric) {
  const std::map<std::string, tString> texts = gLoadShippedTexts();
  // Accepts one leading minus sign and needs at least one digit after it, so an empty text and a
  // lone "-" both fail.
  const auto isNumber = [](const std::string& text) {
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (at == text.size()) return false;
    for (; at < text.size(); ++at)
      if (text[at] < '0' || text[at] > '9') return false;
    return true;
  };
  for (const std::string& tag : gScoringTags()) {
    const auto at = texts.find(tag);
    ASSERT_NE(at, texts.end()) << tag;
    const std::string text = at->second.mToUTF8();
    EXPECT_FALSE(text.empty()) << tag;
    // Values are the tags ending in B, the limits and the opening stakes. The bare "tMJLimit"
    // shares the prefix but is a name, so the next line skips it.
    const bool value = tag.back() == 'B' || tag.rfind("tMJLimit", 0) == 0 || tag.rfind("tMJOpeningStake", 0) == 0;
    if (!value || tag == "tMJLimit") continue;
    // Doubles carry a multiplication sign before the number, except those with the letter J, which
    // are plain numbers. Tags without a letter, such as "tMJDbl07B", count as factors too.
    const bool factor = tag.rfind("tMJDbl", 0) == 0 && tag.rfind("tMJDblJ", 0) != 0;
    if (factor) {
      EXPECT_EQ(at->second[0], u'\u00d7') << tag;
      EXPECT_TRUE(isNumber(at->second.mSubString(1, at->second.mGetLength()).mToUTF8())) << tag << ": " << text;
    } else {
      EXPECT_TRUE(isNumber(text)) << tag << ": " << text;
    }
  }
}

// Codes are padded to two digits, so 5 becomes "05". The second half reads the same table object
// before and after it gets a text source, which shows that the earlier zeros came from the missing
// texts.
TEST(tScoringTable, TagsAreBuiltFromLetterCodeAndSuffix) {
  EXPECT_EQ(tMJScoringTable::mPointsTag('C', 5, 'A'), "tMJPointsC05A");
  EXPECT_EQ(tMJScoringTable::mPointsTag('C', 5, 'B'), "tMJPointsC05B");
  EXPECT_EQ(tMJScoringTable::mDoublesTag('W', 74, 'B'), "tMJDblW74B");
  EXPECT_EQ(tMJScoringTable::mDoublesTag(0, 7, 'B'), "tMJDbl07B");
  // A missing text reads as "???", which counts 0.
  tMJScoringTable table;
  EXPECT_EQ(table.mPointValue('C', 5), 0);
  EXPECT_EQ(table.mDoubleFactor('C', 5), 0);
  EXPECT_EQ(table.mHan(29), 0);
  EXPECT_EQ(table.mPointValue('C', 100), 0);
  tMJShippedTextStage shipped;
  table.mUseSource(&shipped);
  EXPECT_EQ(table.mPointValue('C', 5), 4);
  EXPECT_EQ(table.mDoubleFactor('C', 8), 8);
  EXPECT_EQ(table.mHan(29), 1);
  EXPECT_EQ(table.mLimit('W'), 1000);
  EXPECT_EQ(table.mPointName('W', 0), "Mahjong");
}

}  // namespace
