// The arrangement block alone, as the tile load reads it from a save.
// Properties: reading never throws; a refused block leaves the board byte-identical; a block
// that is read writes back in mArrangementSize bytes, and that block reads and writes the same,
// each build pair's two places swapped as the format has it.
#include "fuzz/tFuzzSupport.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tPairlockBase.h"

namespace {

std::vector<uint8_t> gWrite(tPairlockBase& board) {
  std::vector<uint8_t> block(board.mArrangementSize(), 0);
  block.resize(board.mWriteArrangement(block.data()));
  return block;
}

std::vector<uint8_t> gEncode(tPairlockBase& board) {
  std::vector<uint8_t> blob(board.mEncodedSize() + board.mUndoPairsSize(), 0);
  blob.resize(board.mEncodeBoard(blob.data(), blob.size()));
  return blob;
}

void gStartBoard(tPairlockBase& board) {
  gBuildCorvaneLayout(board.mGetLayout());
  board.mGetLayout().mRenumberPositions();
  board.mGetLayout().mLinkNeighbours();
  board.mCreateTiles();
  for (int32_t k = 0; k < 4; ++k)
    board.mPushBuildPair({board.mGetLayout().mPositionAt(2 * k), board.mGetLayout().mPositionAt(2 * k + 1)});
}

std::vector<uint8_t> gSwapPairs(std::vector<uint8_t> block) {
  const size_t n = block[0];
  const size_t pairsAt = 1 + 3 * n;
  const size_t m = block[pairsAt];
  for (size_t j = 0; j < m; ++j) std::swap(block[pairsAt + 1 + 2 * j], block[pairsAt + 2 + 2 * j]);
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tPairlockBase board;
  gStartBoard(board);
  const std::vector<uint8_t> before = gEncode(board);
  if (!board.mReadArrangement(data, size)) {
    J8_FUZZ_CHECK(gEncode(board) == before);
    return 0;
  }
  const std::vector<uint8_t> first = gWrite(board);
  J8_FUZZ_CHECK(first.size() == board.mArrangementSize());
  tPairlockBase again;
  J8_FUZZ_CHECK(again.mReadArrangement(first.data(), first.size()));
  J8_FUZZ_CHECK(gWrite(again) == gSwapPairs(first));
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tPairlockBase board;
  gStartBoard(board);
  aSeeds.push_back(gWrite(board));
  aSeeds.push_back({});
  aSeeds.push_back({0, 0, 0, 0});
  aSeeds.push_back({2, 0, 0, 0, 2, 0, 0, 1, 0, 1, 2, 0, 1, 0});
  // Stacked: one place with four more on its left.
  aSeeds.push_back({5, 4, 4, 0, 2, 4, 0, 2, 4, 0, 2, 4, 0, 2, 4, 0, 0, 5, 0, 1, 2, 3, 4, 0});
}
