/*
 * Saves a game in progress, loads it into a fresh manager and checks that the same board returns,
 * then pins the bytes of the file and damages them in many ways. Loading has two stages:
 * gRVParseSave turns bytes into a tRVSaveData, and mRestoreSave puts that on a board with a given
 * layout. Either may refuse, and the game already running must then stay as it was. tSavedGame
 * supplies the tests with the same seeded game.
 */
#include "game/ravelstone/tRVSaveGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/ravelstone/tRVGame.h"
#include "game/ravelstone/tRVTable.h"

namespace {

// A game a few turns in, at one machine, and its save.
struct tSavedGame {
  // The order matters: mFillSave takes the state of the played game, the names and power texts are
  // then set to fixed values, and the bytes are encoded last so that they include them. The one
  // power text and the name lengths enter into the offsets used below.
  tSavedGame() {
    tRVTableOptions options;
    options.fSeed = 7;
    table = std::make_unique<tRVTable>(options);
    table->mPlay(300);
    table->mGame(0).mFillSave(data);
    data.fSlayerName = u"Ann";
    data.fMasterName = u"Computer";
    data.fPowers = {{kRVScramble, 2, 1.0, false}};
    data.fPowerBlink = 1;
    bytes = gRVEncodeSave(data);
  }
  std::unique_ptr<tRVTable> table;
  tRVSaveData data;
  std::vector<uint8_t> bytes;
};

uint64_t gFnv(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  // The byte goes in before the multiplication, so the result depends on order as well as content.
  // Overflow wraps, as unsigned arithmetic is defined to do.
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

TEST(RVSaveGame, SaveAndLoadGiveTheSameBoard) {
  tSavedGame saved;
  ASSERT_FALSE(saved.bytes.empty());
  tRVSaveData parsed;
  ASSERT_EQ(gRVParseSave(saved.bytes.data(), saved.bytes.size(), parsed), nullptr);
  EXPECT_EQ(parsed.fSlayerName, u"Ann");
  EXPECT_EQ(parsed.fPowers.size(), 1u);
  EXPECT_EQ(parsed.fPowers[0].fRepeat, 2);
  // Comparing the encoded bytes covers every stored field at once, including those not checked by
  // name above.
  EXPECT_EQ(gRVEncodeSave(parsed), saved.bytes);  // the writer writes what the reader read
  tRVManager fresh;
  tTileLayout layout;
  gBuildRVOriginalLayout(layout);
  ASSERT_TRUE(fresh.mGetGame().mRestoreSave(parsed, layout));
  // Tile ids are those of the rebuilt board: the last removed tile is compared by its face.
  const auto withoutLast = [](const std::string& line) { return line.substr(0, line.rfind('|')); };
  tRVGame& original = saved.table->mGame(0);
  tRVGame& restored = fresh.mGetGame();
  EXPECT_EQ(withoutLast(gRVBoardLine(restored)), withoutLast(gRVBoardLine(original)));
  // Both must name a tile before mGetTile is followed to its face; a negative id means no tile was
  // removed.
  ASSERT_GE(original.fLastRemovedTile, 0);
  ASSERT_GE(restored.fLastRemovedTile, 0);
  EXPECT_EQ(restored.mGetTile(restored.fLastRemovedTile)->fTileface,
            original.mGetTile(original.fLastRemovedTile)->fTileface);
  EXPECT_EQ(*fresh.mGetGame().mScoreOf(kRVSlayer), *saved.table->mGame(0).mScoreOf(kRVSlayer));
}

// With these names and one power text the part before the board takes 108 bytes, and each board
// value adds two. The size is checked apart from the digest, so a failure shows whether the length
// or just the content has changed.
TEST(RVSaveGame, TheFileOfAKnownGameIsPinned) {
  tSavedGame saved;
  // The bytes of this seed's game: a change here is a change of the file format (or of the game).
  EXPECT_EQ(saved.bytes.size(),
            4u + 2u * 29u + 2u + 8u + 4u + (2u + 6u) + (2u + 16u) + 4u + 2u + 2u * saved.data.fBoard.size());
  EXPECT_EQ(saved.bytes[0], 0xE2);
  EXPECT_EQ(saved.bytes[3], 0xC0);
  EXPECT_EQ(gFnv(saved.bytes), 0xb99b0332d61c7445ull) << std::hex << gFnv(saved.bytes);
}

TEST(RVSaveGame, DamagedFilesAreRefusedAndTheRunningGameKept) {
  tSavedGame saved;
  struct tRow {
    const char* fWhat;
    std::function<void(std::vector<uint8_t>&)> fDamage;
  };
  // Writes a 16-bit value with the low byte first: 400 becomes 0x90, 0x01.
  const auto word = [](std::vector<uint8_t>& b, size_t at, int32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  const size_t options = 4;
  // Found from the end, since the board values come last at two bytes each. The two bytes before
  // it hold the layout number.
  const size_t board = saved.bytes.size() - 2 * saved.data.fBoard.size();
  const tRow rows[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"another kind of save", [](std::vector<uint8_t>& b) { b[0] = 0x13; }},
      {"cut in the options", [](std::vector<uint8_t>& b) { b.resize(30); }},
      {"roles the same", [&](std::vector<uint8_t>& b) { word(b, options + 2 * kRVOptMaster, 0); }},
      {"a network seat", [&](std::vector<uint8_t>& b) { word(b, options + 2 * kRVOptLocalPlayer, 1); }},
      {"a power type of 9", [&](std::vector<uint8_t>& b) { word(b, options + 2 * kRVOptPowerType, 9); }},
      {"too many power texts", [&](std::vector<uint8_t>& b) { word(b, options + 58, 65); }},
      {"a name of 300 units", [&](std::vector<uint8_t>& b) { word(b, options + 58 + 2 + 8 + 4, 300); }},
      {"an unknown layout", [&](std::vector<uint8_t>& b) { word(b, board - 2, 201); }},
      {"a board value above a byte", [&](std::vector<uint8_t>& b) { word(b, board + 2, 400); }},
      {"an odd byte at the end", [](std::vector<uint8_t>& b) { b.push_back(1); }},
      {"a face twice",
       [&](std::vector<uint8_t>& b) {
         // The first wall face (after the Match count and its faces) copies the second.
         const size_t wall = board + 2 + 2 * saved.data.fBoard[0] + 2;
         // Copying the low byte is enough, because a face fits in one byte and its high byte is 0.
         b[wall] = b[wall + 2];
       }},
      {"a wall cut short", [&](std::vector<uint8_t>& b) { b.resize(board + 2 + 2 * saved.data.fBoard[0] + 6); }},
  };
  tRVManager running;
  running.mGetGame().mUseBuiltInLayout();
  running.mGetGame().mNewGame();
  const std::string before = gRVBoardLine(running.mGetGame());
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fWhat);
    std::vector<uint8_t> damaged = saved.bytes;
    row.fDamage(damaged);
    tRVSaveData parsed;
    // Damage that parses, such as a face used twice, has to be caught by mRestoreSave. A row
    // passes whichever stage refuses it, as long as the running board is unchanged.
    bool loaded = gRVParseSave(damaged.data(), damaged.size(), parsed) == nullptr;
    if (loaded) {
      tTileLayout layout;
      gBuildRVOriginalLayout(layout);
      loaded = running.mGetGame().mRestoreSave(parsed, layout);
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(gRVBoardLine(running.mGetGame()), before);
  }
}

}  // namespace
