/*
 * Turns a board spec into arrangement bytes and drives a real play manager with them. mLoad hands
 * the bytes to the manager, which builds the game from them as from a received arrangement. The
 * click helpers then look up tile and space indices on that board, put a command in the recording
 * net's queue, and let mPump deliver it with whatever the manager sends in answer. A board must be
 * loaded or dealt before the helpers are used, because their lookups read the current game.
 */
#include "game/ravelstone/tests/tRVFixture.h"

#include <algorithm>

// Four consecutive faces make a kind, so each place here has a kind of its own except the Heart's
// 1, which matches the Slayer's 0. The 17 placed faces leave 135 for the wall.
tRVBoardSpec tRVBoardSpec::mStandard() {
  tRVBoardSpec spec;
  spec.fSlayer = {0, 4, 8, 12, 16, 20};
  spec.fMaster = {24, 28, 32};
  spec.fPlaced[0] = {{6, 6, 0, 1}, {6, 8, 0, 36}};
  spec.fPlaced[1] = {{6, 4, 0, 40}, {4, 6, 0, 44}, {8, 6, 0, 48}, {4, 8, 0, 52}, {8, 8, 0, 56}, {6, 10, 0, 60}};
  return spec;
}

std::vector<uint8_t> tRVBoardSpec::mBytes(uint8_t bothHuman, uint8_t local, uint8_t slayer, uint8_t master) const {
  tTileLayout layout;
  gBuildRVOriginalLayout(layout);
  std::vector<uint8_t> out = {bothHuman, local, slayer, master, static_cast<uint8_t>(fPower ? 1 : 0), 0, 0, 0, 197};
  auto xyz = [&](const tTilePos* p) { out.insert(out.end(), {uint8_t(p->x), uint8_t(p->y), uint8_t(p->z)}); };
  out.push_back(static_cast<uint8_t>(layout.mGroup3Count()));
  for (int32_t i = 0; i < layout.mGroup3Count(); ++i) xyz(layout.mGroup3Position(i));
  out.push_back(static_cast<uint8_t>(layout.mHeartCount()));
  for (int32_t i = 0; i < layout.mHeartCount(); ++i) xyz(layout.mHeartPosition(i));
  out.push_back(static_cast<uint8_t>(layout.mLimbCount()));
  for (int32_t i = 0; i < layout.mLimbCount(); ++i) xyz(layout.mLimbPosition(i));
  out.push_back(static_cast<uint8_t>(layout.mMasterCount()));
  for (int32_t i = 0; i < layout.mMasterCount(); ++i) xyz(layout.mMasterPosition(i));
  out.push_back(static_cast<uint8_t>(layout.mSlayerCount()));
  for (int32_t i = 0; i < layout.mSlayerCount(); ++i) xyz(layout.mSlayerPosition(i));
  // The Match and the Wall are one position each, so they are written without a count.
  xyz(layout.mMatchPosition());
  xyz(layout.mWallPosition());
  const int32_t n = fPower ? 152 : 144;
  std::vector<bool> used(static_cast<size_t>(n), false);
  // An empty hand place is 0xFF, past the end of the table, and must be skipped. Faces in the
  // other lists are not tested and must be below n.
  for (int32_t f : fSlayer)
    if (f != 0xFF) used[static_cast<size_t>(f)] = true;
  for (int32_t f : fMaster)
    if (f != 0xFF) used[static_cast<size_t>(f)] = true;
  for (const auto& group : fPlaced)
    for (const auto& p : group) used[static_cast<size_t>(p[3])] = true;
  for (int32_t f : fMatch) used[static_cast<size_t>(f)] = true;
  out.push_back(static_cast<uint8_t>(fMatch.size()));
  for (int32_t f : fMatch) out.push_back(static_cast<uint8_t>(f));
  std::vector<uint8_t> wall;
  // A face left out of a spec lands here: replacing the Slayer's 4 by 0xFF makes the wall one
  // longer.
  for (int32_t f = 0; f < n; ++f)
    if (!used[static_cast<size_t>(f)]) wall.push_back(static_cast<uint8_t>(f));
  out.push_back(static_cast<uint8_t>(wall.size()));
  out.insert(out.end(), wall.begin(), wall.end());
  out.push_back(6);
  for (int32_t f : fSlayer) out.push_back(static_cast<uint8_t>(f));
  out.push_back(3);
  for (int32_t f : fMaster) out.push_back(static_cast<uint8_t>(f));
  for (const auto& group : fPlaced) {
    out.push_back(static_cast<uint8_t>(group.size()));
    for (const auto& p : group) out.insert(out.end(), {uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2]), uint8_t(p[3])});
  }
  return out;
}

tRVBench::tRVBench(int32_t ai) {
  fStage.fAI = ai;
  fManager.mAttachServices(&fNet, &fStage, &fScreen);
  mGame().mSetRandomState(&fRandom);
}

void tRVBench::mLoad(const tRVBoardSpec& spec, uint8_t bothHuman) {
  fManager.mHandle(tRVArrangementCommand{0xFF, spec.mBytes(bothHuman, 5, 0, 1)}, tRVSender{});
}

void tRVBench::mPump() {
  // The limit keeps a test from hanging if records go on causing new ones.
  for (int32_t round = 0; round < 50; ++round) {
    fManager.mRefreshPlayScreen();
    if (fNet.fSent.empty()) return;
    std::vector<tRVCommand> sent;
    // The batch is taken out first, because handling a record can append to fSent and would break
    // a loop running over it; such records wait for the next round.
    sent.swap(fNet.fSent);
    fLog.insert(fLog.end(), sent.begin(), sent.end());
    for (const tRVCommand& command : sent) fManager.mHandle(command, tRVSender{});
  }
}

// Tile ids follow the arrangement's order, so tests name tiles by face; -1 means the face is not
// in the set.
int32_t tRVBench::mTileOfFace(int32_t face) {
  for (int32_t i = 0; i < mGame().mTileCount(); ++i)
    if (mGame().mGetTile(i)->fTileface == face) return i;
  return -1;
}

int32_t tRVBench::mSpaceAt(int32_t x, int32_t y, int32_t z) {
  const tSpaceObj* space = mGame().mSpaceOfPosition(mGame().mGetLayout().mFindPosition(x, y, z));
  return space != nullptr ? space->fIndex : -1;
}

void tRVBench::mClickFace(int32_t player, int32_t face) {
  fNet.mSend(tClickCommand{player, mTileOfFace(face), 0});
  mPump();
}

void tRVBench::mClickSpaceAt(int32_t player, int32_t x, int32_t y, int32_t z) {
  fNet.mSend(tRVSpaceClickCommand{player, mSpaceAt(x, y, z), 0});
  mPump();
}

void tRVBench::mDone(int32_t player) {
  fNet.mSend(tRVDoneCommand{player});
  mPump();
}
