// The mah-jongg saved game: a game saved mid-hand and while its hand is scored loads back into a
// new table and saves again to the same bytes, for every rule set; a damaged or foreign file is
// refused with its message and nothing of what the caller holds changes; a saved card name leads
// only to a card.
#include <gtest/gtest.h>

#include <set>

#include "mahjong/table/tMJSaveGame.h"
#include "mahjong/table/tests/tMJTableHarness.h"
#include "testsupport/tMJMemoryPrefs.h"

namespace {

// Every value here has to be one gMJParseSave accepts, or the round trips would stop at the parse:
// a pass time of 6 is taken where the damaged files below have 8 refused, and label item 171 where
// they have 100 refused. The limit and the card name are set only for the rule set that uses them.
tMJMemoryPrefs gSomePrefs(int32_t ruleSet) {
  tMJMemoryPrefs prefs;
  prefs.fInts["PassingPref"] = 2;
  prefs.fInts["PassingTimePref"] = 6;
  prefs.fInts["Tune"] = 3;
  prefs.fInts["MJButtonLabels"] = 171;
  if (ruleSet == kMJChinese) prefs.fInts["MJLimit"] = 3;
  if (ruleSet == kMJAmerican) prefs.fTexts["kCurrentAmericanCardPref"] = "2003.crd";
  return prefs;
}

// Loads the save into a fresh table of the harness's network object, as the stage does, and
// saves that game again.
std::vector<uint8_t> gLoadAndSaveAgain(tTableHarness& harness, const std::vector<uint8_t>& bytes,
                                       tMJMemoryPrefs& stored) {
  tMJSaveData data;
  const char* problem = gMJParseSave(bytes.data(), bytes.size(), harness.fStage, data);
  EXPECT_EQ(problem, nullptr);
  // EXPECT_EQ does not stop the function, so a refused save has to leave here before `data` is
  // used. The empty result also fails the caller's comparison with the saved bytes.
  if (problem != nullptr) return {};
  // The preferences go into `stored` before the second save, which reads them from there and not
  // from the caller's originals. Equal bytes therefore show that they survived the way through the
  // file.
  gStoreMahJonggState(data.fState, stored);
  tMJTableServices services;
  services.fStage = &harness.fStage;
  services.fNet = &harness.fNet;
  std::unique_ptr<tMJManager> table = gNewMJManager(data.fState.fRuleSet, 0, services);
  std::array<tString, 4> names;
  tGame& game = table->mCreateGame(data.fState.fRuleSet, names, {2, 2, 2, 2});
  size_t pos = 0;
  game.mReadState(data.fGameRecord.data(), data.fGameRecord.size(), pos);
  // mReadState moves `pos` along as it reads. Ending exactly at the record's size shows that no
  // byte was left over.
  EXPECT_EQ(pos, data.fGameRecord.size());
  std::vector<uint8_t> again = gMJSaveBytes(data.fStartup, game, stored, false);
  // The table goes only after the bytes are taken, because `game` is a reference obtained from it.
  table.reset();
  // The harness's own table stays the current game.
  gMJGame = harness.fTable->mGetGame();
  return again;
}

class MJSaveGame : public testing::TestWithParam<int32_t> {};

// One table plays on through both stops: it is saved in a player's turn, then runs from that same
// position until a hand is being scored. The reload works on separate objects, so the running game
// can go on after the first save.
TEST_P(MJSaveGame, MidHandAndDuringScoringLoadsBackToTheSameBytes) {
  const int32_t ruleSet = GetParam();
  tTableHarness table(ruleSet, 4242);
  for (const int32_t wanted : {int32_t(tGame::kPlayerTurn), int32_t(tGame::kScoring)}) {
    ASSERT_TRUE(table.mRunUntil(
        [&] {
          // The move limit holds for the player's turn alone, so that the first save falls well
          // into a hand with moves behind it. Scoring is taken at whatever move it comes.
          return table.mGame().fState == wanted && (wanted != tGame::kPlayerTurn || table.mGame().fMoveNumber > 12);
        },
        40000))
        << table.fFault;
    tMJMemoryPrefs prefs = gSomePrefs(ruleSet);
    const std::vector<uint8_t> saved = gMJSaveBytes(table.fNet.mGetStartupInfo(), table.mGame(), prefs, false);
    tMJMemoryPrefs stored;
    EXPECT_EQ(gLoadAndSaveAgain(table, saved, stored), saved) << "state " << wanted;
    // gSomePrefs never sets this key, so the value can only come from the rule set in the loaded
    // state. The two checks after it matter because a preference dropped in both saves would still
    // give equal bytes.
    EXPECT_EQ(stored.fInts["MahJonggVersion"], ruleSet);
    EXPECT_EQ(stored.fInts["PassingTimePref"], 6);
    EXPECT_EQ(stored.fInts["MJButtonLabels"], 171);
  }
}

INSTANTIATE_TEST_SUITE_P(RuleSets, MJSaveGame, testing::Values(kMJChinese, kMJJapanese, kMJWestern));

// The American game needs its card files to play; its record (with a card text) is saved from a
// table that has made its game and loads back the same.
TEST(MJSaveGameAmerican, ACardTextAndTheCardNameComeBack) {
  // This table lends its stage and network object only. The American tables made on them never run
  // a frame, so the test needs no card files to play with.
  tTableHarness harness(kMJChinese, 7);
  tMJTableServices services;
  services.fStage = &harness.fStage;
  services.fNet = &harness.fNet;
  std::unique_ptr<tMJManager> american = gNewMJManager(kMJAmerican, 0, services);
  tGame& game = american->mCreateGame(kMJAmerican, {}, {2, 2, 2, 2});
  *game.mCardText() = {'c', 'a', 'r', 'd', '\t', '1'};
  tMJMemoryPrefs prefs = gSomePrefs(kMJAmerican);
  const std::vector<uint8_t> saved = gMJSaveBytes(harness.fNet.mGetStartupInfo(), game, prefs, false);
  tMJSaveData data;
  ASSERT_EQ(gMJParseSave(saved.data(), saved.size(), harness.fStage, data), nullptr);
  EXPECT_EQ(data.fState.fRuleSet, kMJAmerican);
  // The name is deliberately not 2000.crd, the one gMJCheckedCardName falls back on, so a lost
  // card name could not pass unnoticed here.
  EXPECT_EQ(data.fState.fCard, tString("2003.crd"));
  std::unique_ptr<tMJManager> again = gNewMJManager(kMJAmerican, 0, services);
  tGame& restored = again->mCreateGame(kMJAmerican, {}, {2, 2, 2, 2});
  size_t pos = 0;
  restored.mReadState(data.fGameRecord.data(), data.fGameRecord.size(), pos);
  EXPECT_EQ(*restored.mCardText(), *game.mCardText());
  tMJMemoryPrefs stored;
  gStoreMahJonggState(data.fState, stored);
  // The second save is made from parsed and restored data throughout: the start-up record, the
  // game and the preferences. The card text is thus covered by the byte comparison as well.
  EXPECT_EQ(gMJSaveBytes(data.fStartup, restored, stored, false), saved);
  again.reset();
  american.reset();
  // Set last, once both American tables are destroyed, so that the global ends on a game that
  // still exists.
  gMJGame = harness.fTable->mGetGame();
}

// One damaged or foreign file a row: the message, and the caller's staging left as it was.
TEST(MJSaveGameDamaged, EveryDamagedFileIsRefusedAndNothingChanges) {
  tTableHarness table(kMJWestern, 99);
  ASSERT_TRUE(table.mRunUntil([&] { return table.mGame().fState == tGame::kPlayerTurn; }, 20000));
  tMJMemoryPrefs prefs;
  const std::vector<uint8_t> good = gMJSaveBytes(table.fNet.mGetStartupInfo(), table.mGame(), prefs, false);
  // The four magic bytes followed by the encoded start-up record make up the front of a good save.
  // Its length gives `stateAt`, the offset where the state record begins, from which the cuts and
  // the replaced rule set below are placed.
  std::vector<uint8_t> startupOnly{0xD1, 0xBA, 0x1B, 0xDA};
  table.fNet.mGetStartupInfo().mEncode(startupOnly);
  const size_t stateAt = startupOnly.size();
  // Builds a whole save from its three parts with one preference changed, so the bytes are
  // complete and in order and only that value is wrong. Given another rule set, the state record
  // names that one while the game record still comes from the Western table.
  const auto withPrefs = [&](const char* key, int32_t value, int32_t ruleSet = kMJWestern) {
    tMJMemoryPrefs odd;
    odd.fInts[key] = value;
    std::vector<uint8_t> bytes = startupOnly;
    gWriteMahJonggState(ruleSet, odd, false, bytes);
    table.mGame().mWriteState(bytes);
    return bytes;
  };
  const auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
  const auto withByte = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // A complete save with a single zero behind it: the parse has to end at the last byte, not
  // merely find everything it needs.
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  // One byte more than the cap, with the right magic in front so that the refusal cannot come from
  // an unknown magic.
  std::vector<uint8_t> huge(kMaxMJSaveBytes + 1, 0);
  huge[0] = 0xD1, huge[1] = 0xBA, huge[2] = 0x1B, huge[3] = 0xDA;
  std::vector<uint8_t> ruleNine = startupOnly;
  ruleNine.push_back(9);  // var-s 9 where the rule set stands
  // Copying resumes one byte past `stateAt`, so the 9 replaces the good file's rule set byte and
  // the rest stays where it was.
  ruleNine.insert(ruleNine.end(), good.begin() + long(stateAt) + 1, good.end());
  // Two rows begin with the magic of another kind of save and get a message of their own, though
  // only three more bytes follow. All the others share the general one.
  const struct {
    const char* fWhat;
    std::vector<uint8_t> fBytes;
    const char* fTag;
  } cases[] = {
      {"empty", {}, "tNotASaveGame"},
      {"three bytes", {0xD1, 0xBA, 0x1B}, "tNotASaveGame"},
      {"a tile-game save", {0x13, 0xEA, 0xDB, 0xFA, 1, 2, 3}, "tPairlockSaveGame"},
      {"a Ravelstone save", {0xE2, 0xBE, 0x02, 0xC0, 1, 2, 3}, "tRavelstoneSaveGame"},
      {"an unknown magic", withByte(0, 0xD2), "tNotASaveGame"},
      {"only the magic", cut(4), "tNotASaveGame"},
      {"cut in the start-up record", cut(stateAt - 2), "tNotASaveGame"},
      {"cut in the state record", cut(stateAt + 5), "tNotASaveGame"},
      {"cut in the game record", cut(good.size() - 40), "tNotASaveGame"},
      {"cut by one byte", cut(good.size() - 1), "tNotASaveGame"},
      {"a byte after the end", trailing, "tNotASaveGame"},
      {"over the size cap", huge, "tNotASaveGame"},
      {"rule set 9", ruleNine, "tNotASaveGame"},
      {"a flag of 2", withPrefs("MJKittyOn", 2), "tNotASaveGame"},
      {"a pass time past the list", withPrefs("PassingTimePref", 8), "tNotASaveGame"},
      {"a label item outside its three", withPrefs("MJButtonLabels", 100), "tNotASaveGame"},
      {"a skill of 0", withPrefs("MahJonggAI2", 0), "tNotASaveGame"},
      {"another rule set's record before this game's", withPrefs("Tune", 1, kMJChinese), "tNotASaveGame"},
  };
  for (const auto& row : cases) {
    // Staging is made anew for each row and filled with marks, 77 and {1, 2, 3}, so a parse that
    // writes some fields before it finds the damage is caught.
    tMJSaveData data;
    data.fState.fRuleSet = 77;
    data.fGameRecord = {1, 2, 3};
    const char* problem = gMJParseSave(row.fBytes.data(), row.fBytes.size(), table.fStage, data);
    ASSERT_NE(problem, nullptr) << row.fWhat;
    EXPECT_STREQ(problem, row.fTag) << row.fWhat;
    EXPECT_EQ(data.fState.fRuleSet, 77) << row.fWhat;
    EXPECT_EQ(data.fGameRecord, (std::vector<uint8_t>{1, 2, 3})) << row.fWhat;
  }
  // The running game is still the current one and the good file still reads.
  EXPECT_EQ(gMJGame, table.fTable->mGetGame());
  tMJSaveData data;
  EXPECT_EQ(gMJParseSave(good.data(), good.size(), table.fStage, data), nullptr);
}

class tFakeCardFiles : public tMJCardFiles {
 public:
  bool mInCardFolder(const tString& name) override { return fInFolder.count(name.mGetCString()) != 0; }
  bool mIsRegularFile(const tString& path, size_t limit) override {
    // The limit is part of the answer: a checker that asked with a different size cap would be
    // told no, and the row with the full path to mine.crd would fail.
    return limit == kMaxMJCardFileBytes && fRegular.count(path.mGetCString()) != 0;
  }
  std::set<std::string> fInFolder{"2003.crd", "Mine.CRD"};
  std::set<std::string> fRegular{"/home/me/cards/mine.crd", "/home/me/notes.txt", "/dev/zero.crd"};
};

// A bare name has to be in the card folder and a path has to lead to a regular card file; either
// is then kept unchanged, capitals included. Anything else gives 2000.crd, which the fake folder
// does not list, so the fallback does not depend on being found there.
TEST(MJSaveGameCard, ASavedCardNameLeadsOnlyToACard) {
  tFakeCardFiles files;
  const struct {
    const char* fSaved;
    const char* fTaken;
  } cases[] = {
      {"2003.crd", "2003.crd"},
      {"Mine.CRD", "Mine.CRD"},
      {"absent.crd", "2000.crd"},
      {"/home/me/cards/mine.crd", "/home/me/cards/mine.crd"},
      {"/home/me/notes.txt", "2000.crd"},
      {"../../etc/passwd", "2000.crd"},
      {"/home/me/gone.crd", "2000.crd"},
      {".crd", "2000.crd"},
      {"", "2000.crd"},
  };
  for (const auto& row : cases)
    EXPECT_EQ(gMJCheckedCardName(tString(row.fSaved), files), tString(row.fTaken)) << row.fSaved;
  // A line feed behind a listed name gives the fallback; it is not trimmed off to rescue the name.
  tString control("2003.crd");
  control.mAppendChar(u'\n');
  EXPECT_EQ(gMJCheckedCardName(control, files), tString("2000.crd"));
}

}  // namespace

namespace {

TEST(MJGameHeader, TheHeaderReadsBackWhatWasWrittenAndAlwaysTakesSeventeenBytes) {
  tTableHarness table(kMJWestern, 5150);
  ASSERT_TRUE(table.mRunUntil([&] { return table.mGame().fState == tGame::kPlayerTurn; }, 20000));
  tGame& game = table.mGame();
  game.fSelectedTile = game.fWall->mGetTile(17);
  // Three bytes longer than a header, so the reads below, which pass the full buffer size, show
  // that the result is the bytes used and not the bytes offered.
  uint8_t header[kMJGameHeaderSize + 3] = {};
  ASSERT_EQ(gMJWriteGameHeader(game, header), kMJGameHeaderSize);
  // The move number takes the first two bytes, high byte first: 300 is stored as 1 and 44. Only
  // its low 16 bits fit, so 65537 would read back as 1.
  EXPECT_EQ(header[0] << 8 | header[1], game.fMoveNumber & 0xFFFF);
  EXPECT_EQ(header[16], 17);
  // Copies, since the game's own lists are changed before the header is read back into them.
  const std::vector<tPlayer*> turns = game.fTurnOrder;
  const std::vector<tPlayer*> seats = game.fSeatOrder;
  const int32_t move = game.fMoveNumber;
  // Scrambled, then read back; a tile selected or none, 17 either way.
  std::swap(game.fTurnOrder[0], game.fTurnOrder[2]);
  game.fSelectedTile = nullptr;
  game.fMoveNumber = 0;
  EXPECT_EQ(gMJReadGameHeader(game, header, sizeof header), kMJGameHeaderSize);
  EXPECT_EQ(game.fTurnOrder, turns);
  EXPECT_EQ(game.fSeatOrder, seats);
  EXPECT_EQ(game.fMoveNumber, move & 0xFFFF);
  EXPECT_EQ(game.fSelectedTile, game.fWall->mGetTile(17));
  EXPECT_EQ(game.fCurrentDiscard, nullptr);
  // 255 in the last byte stands for no selected tile and is valid, while 200 in the same place is
  // refused below.
  header[16] = 255;
  EXPECT_EQ(gMJReadGameHeader(game, header, sizeof header), kMJGameHeaderSize);
  EXPECT_EQ(game.fSelectedTile, nullptr);
  // Out of range, or short: nothing changes.
  for (const auto& [at, value] :
       std::vector<std::pair<size_t, uint8_t>>{{3, 4}, {7, 7}, {13, 31}, {14, 4}, {16, 200}}) {
    // Each bad header starts from the one just accepted, so the single changed byte is the only
    // possible cause of the refusal.
    uint8_t bad[kMJGameHeaderSize];
    std::copy(header, header + kMJGameHeaderSize, bad);
    bad[at] = value;
    // The move number comes first in the header, so a reader that stored fields before checking
    // the later ones would overwrite this 4242.
    game.fMoveNumber = 4242;
    EXPECT_EQ(gMJReadGameHeader(game, bad, sizeof bad), 0u) << at;
    EXPECT_EQ(game.fMoveNumber, 4242) << at;
  }
  EXPECT_EQ(gMJReadGameHeader(game, header, kMJGameHeaderSize - 1), 0u);
}

}  // namespace
