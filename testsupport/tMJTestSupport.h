// Fixtures of the mah-jongg engine's tests: every outward hook as a fake that records its calls
// and gives settable answers, games of each rule set with their players and wall, tiles named as
// players write them, and the invariant checker of the tile accounting.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"
#include "testsupport/tMJInvariants.h"
#include "testsupport/tMJTestTiles.h"

class tFakeSprite : public tMJTileSprite {
 public:
  void mHide() override { ++fHides; }
  void mUpdateFromLogicTile() override { ++fUpdates; }
  void mSetLogicTile(tMJLogicTile* tile) override { fAttached = tile; }
  void mSetStacking(int32_t value) override { fStacking = value; }
  int16_t mGetScreenX() const override { return fX; }
  int32_t fHides = 0, fUpdates = 0, fStacking = -1;
  int16_t fX = 0;
  tMJLogicTile* fAttached = nullptr;
};

class tFakeMJServices : public tMJTableHooks, public tMJStageHooks, public tMJNetworkHooks, public tMJComputerPlayers {
 public:
  // Table.
  void mRedraw() override { ++fRedraws; }
  void mDisplayHand(tPlayer* player) override { fHandsShown.push_back(player); }
  void mDisplayDeadWall() override { ++fDeadWallShown; }
  void mShowWallCount() override { ++fWallCountShown; }
  void mShowHint(const char* tag, tPlayer*) override { fHints.push_back(tag); }
  void mAnimateBouquet(tMJTileSprite* sprite) override { fBouquets.push_back(sprite); }
  void mShowDeadHandNotice(const char* tag) override { fHints.push_back(tag); }
  void mUpdateActionButtons() override { ++fButtonUpdates; }
  bool mIsAITakeOver() override { return fAITakeOver; }
  void mSetAutoPassDeadline(double t) override { fAutoPassDeadline = t; }
  void mSetHoldUntil(double t) override { fHoldUntil = t; }
  void mShowExtraWinningTile(tMJLogicTile* tile) override { fExtraWinningTiles.push_back(tile); }
  // Stage.
  int32_t mGetPref(const char* key, int32_t fallback) override {
    const auto at = fPrefs.find(key);
    return at == fPrefs.end() ? fallback : at->second;
  }
  tString mGetText(const char* tag) override {
    fTagsAsked.insert(tag);
    const auto at = fTexts.find(tag);
    return at == fTexts.end() ? tString("???") : at->second;
  }
  void mPlaySound(int32_t sound) override { fSounds.push_back(sound); }
  void mPlayVoice(int32_t voice) override { fVoices.push_back(voice); }
  double mGetFrameTime() override { return fFrameTime; }
  // Network.
  bool mIsStarting() override { return fNetworkGame; }
  int32_t mGetLocalPlayer() override { return fLocalPlayer; }
  void mSendReady() override { ++fReadies; }
  // The computer players.
  int32_t mChooseWantedTile(tPlayer*) override { return fWantedTile; }
  void mRestartPlanner(tPlayer* player) override { fPlannerRestarts.push_back(player); }
  bool mPlannerHasFourSameChows(tPlayer*) override { return fPlannerFourSameChows; }

  int32_t fRedraws = 0, fDeadWallShown = 0, fWallCountShown = 0, fButtonUpdates = 0, fReadies = 0;
  std::vector<tPlayer*> fHandsShown, fPlannerRestarts;
  std::vector<std::string> fHints;
  std::vector<tMJTileSprite*> fBouquets;
  std::vector<tMJLogicTile*> fExtraWinningTiles;
  bool fAITakeOver = false, fNetworkGame = false, fPlannerFourSameChows = false;
  double fAutoPassDeadline = -1, fHoldUntil = -1, fFrameTime = 0;
  std::map<std::string, int32_t> fPrefs;
  std::map<std::string, tString> fTexts;  // "???" for the others
  std::set<std::string> fTagsAsked;
  std::vector<int32_t> fSounds, fVoices;
  int32_t fLocalPlayer = 0;
  int32_t fWantedTile = kMJNoKind;
};

// The card engine with set answers, recording what it was asked.
class tFakeCards : public tMJCardEngine {
 public:
  uint32_t mCreateMatch(const tHand&) override { return fNextMatch++; }
  void mReleaseMatch(uint32_t match) override { fReleased.push_back(match); }
  void mReleaseCandidates(uint32_t match) override { fCandidatesReleased.push_back(match); }
  uint32_t mNarrow(uint32_t match, const tMJTileList& meld, bool concealed, const tMJTileCounts&,
                   int32_t& remaining) override {
    fNarrowed.push_back(meld);
    fNarrowedConcealed.push_back(concealed);
    remaining = fRemaining;
    return match;
  }
  uint32_t mRematch(uint32_t match, const tHand&, int32_t skill, int32_t& remaining) override {
    fRematchSkills.push_back(skill);
    remaining = fRemainingAfterRematch;
    return match;
  }
  int32_t mEvaluateClaim(const tMJTileCounts& tiles, int32_t depth, const tMJTileCounts&, int32_t, int32_t,
                         int32_t* groups, int32_t& groupCount) override {
    fClaimTiles = tiles;
    fClaimDepth = depth;
    groups[0] = 7;
    groupCount = 1;
    return fClaimMeldSize;
  }
  int32_t mMatchForWin(const tHand&, int32_t) override { return static_cast<int32_t>(fCandidates.size()); }
  bool mGetWinCandidate(int32_t i, tMJHandCandidate& out, float& score, bool& marked) override {
    out = fCandidates[static_cast<size_t>(i)].fCandidate;
    score = fCandidates[static_cast<size_t>(i)].fScore;
    marked = fCandidates[static_cast<size_t>(i)].fMarked;
    return true;
  }

  struct tAnswer {
    tMJHandCandidate fCandidate;
    float fScore;
    bool fMarked;
  };
  uint32_t fNextMatch = 1;
  std::vector<uint32_t> fReleased, fCandidatesReleased;
  std::vector<tMJTileList> fNarrowed;
  std::vector<bool> fNarrowedConcealed;
  std::vector<int32_t> fRematchSkills;
  int32_t fRemaining = 1, fRemainingAfterRematch = 1, fClaimMeldSize = 0, fClaimDepth = 0;
  tMJTileCounts fClaimTiles;
  std::vector<tAnswer> fCandidates;
};

// A new game of the rule set (1-4): player 0 a person, the others computer players of skill 2,
// and the wall with the tile set of the rule set's default options.
std::unique_ptr<tGame> gNewGame(int32_t ruleSet);
void gInstallFakes(tGame& game, tFakeMJServices& fake, tFakeCards* cards = nullptr);

// gDealTiles (testsupport/tMJTestTiles.h), every named tile expected to be left.
std::vector<tMJLogicTile*> gDeal(tGame& game, tPlayer& player, const std::string& names);
// The kinds of tiles, as names.
std::string gNames(const tMJTileRow& tiles);
std::string gNames(const std::vector<tMJLogicTile*>& tiles);

// A game of one rule set with its fakes installed (the stage answering with the shipped scoring
// texts), deleted after each test.
class tMJGameTest : public ::testing::Test {
 protected:
  void mStart(int32_t ruleSet, tFakeCards* cards = nullptr);
  void TearDown() override;
  tPlayer& mPlayer(int32_t i) { return *fGame->fPlayers[static_cast<size_t>(i)]; }
  tHand& mHand(int32_t i) { return *mPlayer(i).fHand; }
  tWall& mWall() { return *fGame->fWall; }

  tFakeMJServices fFake;
  tFakeCards fCards;  // installed when a test asks for it; outlives the game
  std::unique_ptr<tGame> fGame;
};

#define EXPECT_INVARIANTS(game) EXPECT_EQ(gCheckInvariants(game), "")

// The serial forms of the records.
template <class T>
std::vector<uint8_t> gRecordBytes(const T& record) {
  std::vector<uint8_t> bytes;
  record.mWrite(bytes);
  return bytes;
}

// A meld as the helpers below read records: through the wall of its game.
struct tMeldOnWall {
  tTileSet& fSet;
  const tWall& fWall;
  size_t mWrite(std::vector<uint8_t>& out) const { return fSet.mWrite(out); }
  bool mRead(tVarReader& in) { return fSet.mRead(in, fWall); }
};

// Reads the bytes into back, which must use them all and write the same bytes again.
template <class T>
void gExpectRoundTrip(const std::vector<uint8_t>& bytes, T& back) {
  tVarReader reader(bytes.data(), bytes.size());
  ASSERT_TRUE(back.mRead(reader));
  EXPECT_EQ(reader.mRemaining(), 0u);
  EXPECT_EQ(gRecordBytes(back), bytes);
}

// A damaged form is refused and the record is as it was.
template <class T>
void gExpectRefused(T& record, const std::vector<uint8_t>& damaged, const std::string& what) {
  const std::vector<uint8_t> before = gRecordBytes(record);
  tVarReader in(damaged.data(), damaged.size());
  EXPECT_FALSE(record.mRead(in)) << what;
  EXPECT_EQ(gRecordBytes(record), before) << what;
}

// Every form cut short (at each step-th length) is refused.
template <class T>
void gExpectCutsRefused(T& record, const std::vector<uint8_t>& bytes, size_t step = 1) {
  for (size_t cut = 0; cut < bytes.size(); cut += step)
    gExpectRefused(record, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
                   "cut at " + std::to_string(cut));
}
