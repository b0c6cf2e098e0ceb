// Tile save files as a damaged disk or another program may leave them (the blob after the magic
// number). Properties: reading never throws; a refused file leaves the running board byte for byte
// as it was; a file that is read writes back, and that file reads and writes the same (each build
// pair's two places exchanged once more, as the board's encoding has it), its snapshot identical.
// The seeds are the golden files of the format's tests.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/tFuzzSupport.h"
#include "game/app/tTileSaveFormat.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tPairlockBase.h"

namespace {

std::vector<uint8_t> gBoardBytes(tPairlockBase& board) {
  std::vector<uint8_t> bytes(board.mEncodedSize() + board.mUndoPairsSize());
  bytes.resize(board.mEncodeBoard(bytes.data(), bytes.size()));
  std::vector<uint8_t> undo(board.mUndoBlockSize());
  undo.resize(board.mWriteUndoList(undo.data()));
  bytes.insert(bytes.end(), undo.begin(), undo.end());
  return bytes;
}

void gStartBoard(tPairlockBase& board) {
  gBuildCorvaneLayout(board.mGetLayout());
  board.mGetLayout().mRenumberPositions();
  board.mGetLayout().mLinkNeighbours();
  board.mCreateTiles();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tPairlockBase board;
  gStartBoard(board);
  const std::vector<uint8_t> before = gBoardBytes(board);
  tOptionSnapshot snapshot;
  if (!gDecodeTileSaveBlob(data, size, board, snapshot)) {
    J8_FUZZ_CHECK(gBoardBytes(board) == before);
    return 0;
  }
  std::vector<uint8_t> first, second, third;
  tTileSaveRefusal refusal;
  if (!gEncodeTileSave(board, snapshot, first, refusal)) return 0;
  tPairlockBase again;
  tOptionSnapshot snapshot2;
  J8_FUZZ_CHECK(gDecodeTileSaveBlob(first.data() + 4, first.size() - 4, again, snapshot2));
  J8_FUZZ_CHECK(gEncodeTileSave(again, snapshot2, second, refusal));
  J8_FUZZ_CHECK(second.size() == first.size());
  J8_FUZZ_CHECK(std::equal(second.end() - kOptionSnapshotSize, second.end(), first.end() - kOptionSnapshotSize));
  tPairlockBase thirdBoard;
  tOptionSnapshot snapshot3;
  J8_FUZZ_CHECK(gDecodeTileSaveBlob(second.data() + 4, second.size() - 4, thirdBoard, snapshot3));
  J8_FUZZ_CHECK(gEncodeTileSave(thirdBoard, snapshot3, third, refusal));
  J8_FUZZ_CHECK(third == first);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path() / "../tests/data/saves";
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() > 4) aSeeds.emplace_back(file.begin() + 4, file.end());
  }
  aSeeds.push_back({});
  aSeeds.push_back({0x01, 0x3B, 0x00, 0x05, 0x00});
}
