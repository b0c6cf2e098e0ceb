// The tile save's bytes: golden files of the file's main shapes and of every game type's tail,
// the round trip write -> read -> write, the writer's refusals, and a table of damaged files that
// the reader refuses while the game that runs stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/tByteOrder.h"
#include "game/app/tTileSaveFormat.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileGameTypes.h"

namespace {

const std::filesystem::path kGoldenFolder = std::filesystem::path(J8_TEST_DATA_DIR) / "saves";

// The default layout with one tile per place (its face the place's number) and eight build pairs.
void gStartBoard(tPairlockBase& board) {
  // The layout is built, numbered and linked before tiles and pairs refer to its places. Pair k
  // takes places 2k and 2k + 1, so the eight pairs cover places 0 to 15.
  gBuildDefaultLayout(board.mGetLayout());
  board.mGetLayout().mRenumberPositions();
  board.mGetLayout().mLinkNeighbours();
  board.mCreateTiles();
  for (int32_t k = 0; k < 8; ++k)
    board.mPushBuildPair({board.mGetLayout().mPositionAt(2 * k), board.mGetLayout().mPositionAt(2 * k + 1)});
}

// Sets the removed flags and records the undo entry directly, with no check that the two tiles
// match or are free, so a test can name any two places.
void gTakePair(tPairlockBase& board, int32_t a, int32_t b) {
  tUndoEntry entry;
  entry.fKind = tUndoEntry::kPairRemoval;
  entry.fFirst = board.mGetLayout().mPositionAt(a);
  entry.fSecond = board.mGetLayout().mPositionAt(b);
  entry.fFirst->fRemoved = entry.fSecond->fRemoved = 1;
  board.mPushUndo(entry);
}

void gTakeSnapshot(tPairlockBase& board) {
  tUndoEntry entry;
  entry.fKind = tUndoEntry::kSnapshot;
  // Faces are listed from the last place down to the first. Place 0 gets face 5 at the end of the
  // list, place 143 gets 148 % 144 = 4 at its front.
  for (int32_t i = board.mGetLayout().mNumPositions() - 1; i >= 0; --i) entry.fSnapshot.fFaces.push_back((i + 5) % 144);
  entry.fSnapshot.fBuildPairs = board.mBuildList();
  board.mPushUndo(entry);
}

// Three pairs, a shuffle's snapshot, two more pairs.
void gRunsAndSnapshot(tPairlockBase& board) {
  // Leaves six undo entries: pairs at 0 to 2, the snapshot at 3, pairs at 4 and 5. The snapshot
  // splits the pairs into two runs in the file.
  gStartBoard(board);
  gTakePair(board, 10, 11);
  gTakePair(board, 20, 21);
  gTakePair(board, 30, 31);
  gTakeSnapshot(board);
  gTakePair(board, 40, 41);
  gTakePair(board, 50, 51);
}

tOptionSnapshot gClassic() {
  tOptionSnapshot s;
  s.fPlayerName = tString("Ada");
  s.fTune = -2;
  s.fMusicSwitches[3] = 1;
  s.fOptions[3] = 1;
  s.fTileSet = 12;
  s.fLayoutId = 142;
  s.fLayoutName = tString("pairlock.pat");
  return s;
}

tOptionSnapshot gOfType(int32_t type) {
  tOptionSnapshot s = gClassic();
  s.fGameType = type;
  switch (type) {
    case kGameTimer:
    case kGameTimed: s.fTimePlayed = 5000; break;
    case kGameTournament:
      // 39 is the highest tournament game the reader takes, as stage 24 and level 3 are for the
      // arcade below; the damage test has 40, 25 and 4 refused.
      s.fTournamentGame = 39;
      s.fSinceTournament = 70000;
      s.fTimePlayed = 5000;
      break;
    case kGameArcade: s.fArcade = {24, 3, 1, 2, 1, 123456789u, 513, 300, 299, 999999u, 12, 1, 98765u, 3, 2}; break;
    case kGameTwoPlayerTime:
    case kGameTwoPlayerTiles:
    case kGameTwoPlayerCompetition:
      s.fCurrentPlayer = 1;
      s.fCurrentTotal = 65537;
      s.fOtherTurn = 300;
      s.fDifficulty[0] = 2;
      s.fDifficulty[1] = 3;
      s.fTurnTime = 29;
      s.fPlayerNames[0] = tString("Uno");
      s.fPlayerNames[1] = tString("Dos");
      s.f2PlayerKids = 1;
      s.fCounters[0] = 7;
      s.fCounters[1] = 65535;
      break;
    default: break;
  }
  return s;
}

std::vector<uint8_t> gEncode(tPairlockBase& board, const tOptionSnapshot& snapshot) {
  std::vector<uint8_t> file;
  tTileSaveRefusal refusal;
  // EXPECT and not ASSERT, which needs a function returning void. After a refusal the caller gets
  // an empty vector, since the writer leaves its output alone.
  EXPECT_TRUE(gEncodeTileSave(board, snapshot, file, refusal));
  return file;
}

std::vector<uint8_t> gReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened gives no bytes, so a missing golden file counts as a difference
  // and the actual bytes are written out.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Exactly the golden file; on a difference the actual bytes go beside it.
void gExpectGolden(const std::vector<uint8_t>& actual, const char* name) {
  const std::filesystem::path golden = kGoldenFolder / name;
  if (gReadFile(golden) == actual) return;
  // The actual bytes go to the system's temporary folder, with actual- before the name, so the
  // golden folder itself stays as it is.
  const std::filesystem::path beside = std::filesystem::temp_directory_path() / (std::string("actual-") + name);
  std::ofstream(beside, std::ios::binary)
      .write(reinterpret_cast<const char*>(actual.data()), std::streamsize(actual.size()));
  ADD_FAILURE() << name << " differs from " << golden << "; the actual bytes are in " << beside;
}

// Everything of a board a save carries, as bytes: the blob and the undo list.
std::vector<uint8_t> gBoardBytes(tPairlockBase& board) {
  // The buffer is sized before encoding and then cut to the count mEncodeBoard returns, or unused
  // bytes would enter the comparison.
  std::vector<uint8_t> bytes(board.mEncodedSize() + board.mUndoPairsSize());
  bytes.resize(board.mEncodeBoard(bytes.data(), bytes.size()));
  std::vector<uint8_t> undo(board.mUndoBlockSize());
  undo.resize(board.mWriteUndoList(undo.data()));
  bytes.insert(bytes.end(), undo.begin(), undo.end());
  return bytes;
}

std::vector<uint8_t> gUndoBytes(tPairlockBase& board) {
  std::vector<uint8_t> undo(board.mUndoBlockSize());
  undo.resize(board.mWriteUndoList(undo.data()));
  return undo;
}

// The file read into a fresh board and written again.
std::vector<uint8_t> gRewrite(const std::vector<uint8_t>& file, tOptionSnapshot& snapshot) {
  tPairlockBase board;
  // The reader takes the file without its first four bytes; the length and the offset in the
  // header count from there.
  EXPECT_TRUE(gDecodeTileSaveBlob(file.data() + 4, file.size() - 4, board, snapshot));
  return gEncode(board, snapshot);
}

// The arrangement's build pairs come back with their two places exchanged, as the board's
// encoding has it; everything else is the same byte for byte.
std::vector<uint8_t> gSwapBuildPairs(std::vector<uint8_t> file) {
  // The place count follows the four leading bytes and five of header. Then come three bytes per
  // place and the number of pairs: with 144 places that number is at 10 + 432 = 442, and pair 0 is
  // at 443 and 444. Pairs inside an undo snapshot are left as they are.
  const size_t n = file[9];
  const size_t pairsAt = 9 + 1 + 3 * n;
  for (size_t j = 0; j < file[pairsAt]; ++j) std::swap(file[pairsAt + 1 + 2 * j], file[pairsAt + 2 + 2 * j]);
  return file;
}

}  // namespace

TEST(tTileSaveFormat, TheEmptyUndoListIsFourZeroAndTheHeaderPointsAtIt) {
  tPairlockBase board;
  gStartBoard(board);
  const std::vector<uint8_t> file = gEncode(board, gClassic());
  const size_t encoded = board.mEncodedSize();
  // Besides the 4 leading bytes and the board there are 5 of header, 2 for the empty undo list and
  // 307 of options, together 314.
  ASSERT_EQ(file.size(), 4 + encoded + 2 * 2 + 310);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4), (std::vector<uint8_t>{0x13, 0xEA, 0xDB, 0xFA}));
  EXPECT_EQ(gReadBE16(&file[4]), file.size() - 4);
  EXPECT_EQ(gReadBE16(&file[6]), encoded + 5);
  EXPECT_EQ(file[4 + encoded + 5], 4);
  EXPECT_EQ(file[4 + encoded + 6], 0);
  gExpectGolden(file, "empty_undo.sav");
}

TEST(tTileSaveFormat, PairRunsAndASnapshotMixKeepTheirOrderAndComeBackWhole) {
  tPairlockBase board;
  gRunsAndSnapshot(board);
  const std::vector<uint8_t> file = gEncode(board, gClassic());
  const size_t at = 4 + board.mEncodedSize() + 5;
  const uint8_t* undo = &file[at];
  // 4 opens the list and 6 is the number of entries. After that, 2 starts a run of pairs, here
  // three with two places each, and 3 starts a snapshot, followed by its number of faces.
  EXPECT_EQ(std::vector<uint8_t>(undo, undo + 10), (std::vector<uint8_t>{4, 6, 2, 3, 10, 11, 20, 21, 30, 31}));
  EXPECT_EQ(undo[10], 3);
  EXPECT_EQ(undo[11], 144);
  EXPECT_EQ(undo[12], 5);   // the face of place 0 first
  EXPECT_EQ(undo[155], 4);  // the last place's face
  EXPECT_EQ(undo[156], 8);  // eight build pairs
  // The eight pairs take 16 bytes from 157 on, so the second run starts at 173.
  const size_t after = 157 + 16;
  EXPECT_EQ(std::vector<uint8_t>(undo + after, undo + after + 6), (std::vector<uint8_t>{2, 2, 40, 41, 50, 51}));
  gExpectGolden(file, "runs_and_snapshot.sav");

  tPairlockBase again;
  tOptionSnapshot snapshot;
  ASSERT_TRUE(gDecodeTileSaveBlob(file.data() + 4, file.size() - 4, again, snapshot));
  EXPECT_EQ(gUndoBytes(again), gUndoBytes(board));
  ASSERT_EQ(again.mUndoList().size(), 6u);
  EXPECT_EQ(again.mUndoList()[3].fKind, tUndoEntry::kSnapshot);
  // The file holds the faces from place 0 up, memory from the last place down, so the reader has
  // to turn them round again.
  EXPECT_EQ(again.mUndoList()[3].fSnapshot.fFaces, board.mUndoList()[3].fSnapshot.fFaces);
  EXPECT_EQ(again.mUndoList()[5].fFirst->fIndex, 50);
  EXPECT_EQ(again.mNumTiles(), board.mNumTiles());
  // Back One Move after the load takes the last pair back, as before the save.
  EXPECT_EQ(again.mUndo(), 1);
  EXPECT_EQ(again.mGetLayout().mPositionAt(50)->fRemoved, 0);
}

TEST(tTileSaveFormat, ANameOfMoreThanThirtyUnitsIsCutAndTuneMinusTwoStays) {
  tPairlockBase board;
  gStartBoard(board);
  tOptionSnapshot s = gClassic();
  s.fPlayerName = tString("Abcdefghijklmnopqrstuvwxyz0123456789");
  const std::vector<uint8_t> file = gEncode(board, s);
  const uint8_t* snapshot = &file[file.size() - kOptionSnapshotSize];
  // The name starts at byte 3 of the options, two bytes to a unit. Unit 29 is the last one kept:
  // 26 letters, then 0, 1, 2 and 3.
  EXPECT_EQ(gReadBE16(snapshot + 3 + 2 * 29), u'3');
  EXPECT_EQ(snapshot[69], 0xFE);
  gExpectGolden(file, "long_name.sav");
  tOptionSnapshot read;
  gRewrite(file, read);
  EXPECT_EQ(read.fPlayerName, tString("Abcdefghijklmnopqrstuvwxyz0123"));
  EXPECT_EQ(read.fTune, -2);
  // A short name is followed by zero units, and reading stops at the first.
  const std::vector<uint8_t> shortName = gEncode(board, gClassic());
  const uint8_t* units = &shortName[shortName.size() - kOptionSnapshotSize + 3];
  EXPECT_EQ(gReadBE16(units + 4), u'a');
  // Three of the thirty units are used, which leaves 27 * 2 = 54 zero bytes.
  EXPECT_EQ(std::vector<uint8_t>(units + 6, units + 60), std::vector<uint8_t>(54, 0));
}

TEST(tTileSaveFormat, ATimerGameAtFiveThousandSecondsStoresThemInThreeBytes) {
  tPairlockBase board;
  gStartBoard(board);
  const std::vector<uint8_t> file = gEncode(board, gOfType(kGameTimer));
  // The part that depends on the game type starts at byte 146 of the options. 5000 is 0x1388,
  // written high byte first.
  const uint8_t* tail = &file[file.size() - kOptionSnapshotSize + 146];
  EXPECT_EQ(std::vector<uint8_t>(tail, tail + 3), (std::vector<uint8_t>{0x00, 0x13, 0x88}));
  gExpectGolden(file, "timer_5000.sav");
  tOptionSnapshot read;
  gRewrite(file, read);
  EXPECT_EQ(read.fTimePlayed, 5000);
}

TEST(tTileSaveFormat, EveryGameTypesTailRoundTripsByteForByte) {
  for (int32_t type = kGameClassic; type <= kGameDuvizevozir; ++type) {
    SCOPED_TRACE(type);
    tPairlockBase board;
    gRunsAndSnapshot(board);
    const tOptionSnapshot written = gOfType(type);
    const std::vector<uint8_t> file = gEncode(board, written);
    tOptionSnapshot read;
    const std::vector<uint8_t> again = gRewrite(file, read);
    // Only the arrangement's pairs may come back exchanged; the undo list and the options must
    // match as they stand.
    EXPECT_EQ(again, gSwapBuildPairs(file));
    EXPECT_EQ(std::vector<uint8_t>(again.end() - kOptionSnapshotSize, again.end()),
              std::vector<uint8_t>(file.end() - kOptionSnapshotSize, file.end()));
    EXPECT_EQ(read.fGameType, type);
    if (type == kGameArcade) {
      EXPECT_EQ(read.fArcade, written.fArcade);
    }
    if (gIsTwoPlayerGame(type)) {
      EXPECT_EQ(read.fPlayerNames[1], tString("Dos"));
      EXPECT_EQ(read.fCurrentPlayer, 1);
    }
    if (type == kGameTwoPlayerCompetition) {
      EXPECT_EQ(read.fCounters[1], 65535);
    }
    if (type == kGameTournament || type == kGameArcade || type == kGameTwoPlayerCompetition) {
      const std::string name = "tail_type" + std::to_string(type) + ".sav";
      gExpectGolden(file, name.c_str());
    }
  }
}

TEST(tTileSaveFormat, TheWriterRefusesCountsThatWouldWrap) {
  // 256 entries: each is a snapshot, so no run passes 255 but the count does.
  tPairlockBase board;
  gStartBoard(board);
  // The number of entries is stored in one byte, where 256 would become 0.
  for (int32_t i = 0; i < 256; ++i) gTakeSnapshot(board);
  // Filled beforehand to show that a refusal leaves the caller's bytes untouched.
  std::vector<uint8_t> file{1, 2, 3};
  tTileSaveRefusal refusal;
  EXPECT_FALSE(gEncodeTileSave(board, gClassic(), file, refusal));
  EXPECT_STREQ(refusal.fTag, "tSaveGameTooLong");
  EXPECT_EQ(file, (std::vector<uint8_t>{1, 2, 3}));
  // 250 snapshots fit their count but not the 16-bit length.
  tPairlockBase longBoard;
  gStartBoard(longBoard);
  // Each snapshot takes 1 + 1 + 144 + 1 + 16 = 163 bytes, so 250 of them make 40750 bytes of undo
  // list.
  for (int32_t i = 0; i < 250; ++i) gTakeSnapshot(longBoard);
  EXPECT_FALSE(gEncodeTileSave(longBoard, gClassic(), file, refusal));
}

TEST(tTileSaveFormat, DamagedFilesAreRefusedAndTheRunningGameStaysAsItWas) {
  tPairlockBase saved;
  gRunsAndSnapshot(saved);
  const std::vector<uint8_t> good = gEncode(saved, gOfType(kGameArcade));
  const std::vector<uint8_t> blob(good.begin() + 4, good.end());
  const size_t length = blob.size();
  const size_t undoAt = gReadBE16(&blob[2]);
  const size_t snapshotAt = length - kOptionSnapshotSize;
  const size_t arrangementSize = saved.mArrangementSize();
  const size_t n = 144;

  tPairlockBase running;
  // The running board differs from the saved one in its removed places and undo list, so a reader
  // that changed the board before it had checked the whole file would show in the bytes.
  gStartBoard(running);
  gTakePair(running, 0, 1);
  const std::vector<uint8_t> before = gBoardBytes(running);
  tOptionSnapshot options = gClassic();
  const auto refused = [&](const std::vector<uint8_t>& bytes) {
    tOptionSnapshot out = options;
    const bool read = gDecodeTileSaveBlob(bytes.data(), bytes.size(), running, out);
    return !read && gBoardBytes(running) == before && out.fPlayerName == options.fPlayerName;
  };

  // Every truncation point.
  for (size_t cut = 0; cut < length; ++cut)
    EXPECT_TRUE(refused(std::vector<uint8_t>(blob.begin(), blob.begin() + long(cut)))) << "cut at " << cut;

  struct tDamage {
    const char* fWhat;
    // Counted from the start of the blob, without the four leading bytes. The new bytes overwrite
    // old ones, so the size stays the same.
    size_t fAt;
    std::vector<uint8_t> fBytes;
  };
  const auto be16 = [](size_t v) { return std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)}; };
  const size_t undo = undoAt;
  const size_t kFaces = 5 + 1 + 3 * n + 1 + 2 * 8 + 1;  // place 0's face: after the build pairs and the count
  // Many values sit just past a limit: places run from 0 to 143, so 144 is off the layout, and 144
  // places make at most 72 pairs, so 73 is too many. In the undo list the first run fills offsets
  // 2 to 9, which puts the snapshot at 10, its face count at 11, its first face at 12 and its pair
  // count at 156.
  const std::vector<tDamage> table = {
      {"length below 315", 0, be16(314)},
      {"length past the file", 0, be16(length + 1)},
      {"undo offset below 5", 2, be16(4)},
      {"undo offset past L - 307", 2, be16(length - 306)},
      {"undo offset inside the removed flags", 2, be16(5 + arrangementSize + n - 1)},
      {"position count above the layout's limit", 5, {200}},
      {"build pair count past the places", 5 + 1 + 3 * n, {100}},
      {"a scramble's filler on a live place", kFaces, {145}},
      {"undo entry count past the items", undo + 1, {200}},
      {"pair run longer than the entries", undo + 3, {7}},
      {"pair run of no pairs", undo + 3, {0}},
      {"undo pair off the layout", undo + 4, {144}},
      {"unknown undo item", undo + 2, {9}},
      {"snapshot of another layout", undo + 11, {143}},
      {"snapshot face past the faces", undo + 12, {145}},
      {"snapshot pairs past the places", undo + 156, {73}},
      {"game type 11", snapshotAt, {11}},
      {"arcade stage 25", snapshotAt + 146, {25}},
      {"arcade level 4", snapshotAt + 147, {4}},
  };
  for (const tDamage& damage : table) {
    std::vector<uint8_t> bytes = blob;
    std::copy(damage.fBytes.begin(), damage.fBytes.end(), bytes.begin() + long(damage.fAt));
    EXPECT_TRUE(refused(bytes)) << damage.fWhat;
  }

  // The two-player current player and the tournament game, in their own tails.
  const auto withTail = [&](int32_t type, size_t at, uint8_t value) {
    // Encoded anew for each type, because the same byte of the tail means something else in
    // another type.
    std::vector<uint8_t> file = gEncode(saved, gOfType(type));
    file[file.size() - kOptionSnapshotSize + at] = value;
    return std::vector<uint8_t>(file.begin() + 4, file.end());
  };
  for (int32_t type : {kGameTwoPlayerTime, kGameTwoPlayerTiles, kGameTwoPlayerCompetition}) {
    // The current player is 0 or 1, so 2 is the first bad value. The tiles game keeps it two bytes
    // further on than the other two.
    const size_t at = type == kGameTwoPlayerTiles ? 148 : 146;
    EXPECT_TRUE(refused(withTail(type, at, 2))) << "current player 2 in type " << type;
  }
  EXPECT_TRUE(refused(withTail(kGameTournament, 146, 40))) << "tournament game 40";
  // The good file itself is taken.
  tPairlockBase fresh;
  // Shows that the refusals above come from the damage and not from the file they all start with.
  EXPECT_TRUE(gDecodeTileSaveBlob(blob.data(), blob.size(), fresh, options));
  // A filler on a place that is empty (place 10 went with the first pair) is what a scramble leaves.
  std::vector<uint8_t> scrambled = blob;
  // The same 145 is refused on place 0, which still has its tile.
  scrambled[kFaces + 10] = 145;
  tPairlockBase filled;
  EXPECT_TRUE(gDecodeTileSaveBlob(scrambled.data(), scrambled.size(), filled, options));
}
