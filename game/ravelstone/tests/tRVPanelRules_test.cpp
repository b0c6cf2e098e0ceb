/*
 * Checks which panel buttons can be pressed, how the texts of used powers gather and expire, which
 * text and sound close a game for a viewer, and which mode the two computer boxes give. The
 * button, result and box rules are tables whose rows share no state, so a row can be added
 * anywhere. The power texts are one sequence instead: each step needs the records, the index and
 * the blink flag that the steps before it left behind.
 */
#include "game/ravelstone/tRVPanelRules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/ravelstone/tRVTypes.h"

namespace {

// The state each button row starts from. Three hand tiles and ten wall tiles leave room for a
// draw, and the used hand tile allows Done. Fields not set here keep their defaults, so a changed
// default in tRVPanelState shifts the meaning of the rows below.
tRVPanelState gSlayerToMove() {
  tRVPanelState s;
  s.fSlayerHandTiles = 3;
  s.fWallTiles = 10;
  s.fSlayerUsedHandTile = true;
  return s;
}

TEST(RVPanel, ButtonTable) {
  struct tRow {
    const char* fWhat;
    void (*fChange)(tRVPanelState&);
    // The flags stand in the order hand over, draw, done. With five hand tiles the draw goes and
    // done stays; with six both go.
    tRVPanelButtons fExpected;
  };
  const tRow rows[] = {
      {"Slayer to move alone, hand tile used", [](tRVPanelState&) {}, {false, true, true}},
      {"hand over pending", [](tRVPanelState& s) { s.fHandOverPending = true; }, {true, true, true}},
      {"five tiles in hand: no draw", [](tRVPanelState& s) { s.fSlayerHandTiles = 5; }, {false, false, true}},
      {"six tiles in hand: neither", [](tRVPanelState& s) { s.fSlayerHandTiles = 6; }, {false, false, false}},
      {"empty wall", [](tRVPanelState& s) { s.fWallTiles = 0; }, {false, false, true}},
      {"no hand tile used: no done", [](tRVPanelState& s) { s.fSlayerUsedHandTile = false; }, {false, true, false}},
      {"Master to move", [](tRVPanelState& s) { s.fCurrentPlayer = 1; }, {false, false, false}},
      {"computer to move",
       [](tRVPanelState& s) {
         // Seat 1 plays the Slayer for the computer and is to move. The pending hand over is set
         // as well, to show that it enables nothing while the computer moves.
         s.fComputerOpponent = true;
         s.fSlayerPlayer = 1;
         s.fMasterPlayer = 0;
         s.fCurrentPlayer = 1;
         s.fHandOverPending = true;
       },
       {false, false, false}},
      {"person to move against the computer",
       [](tRVPanelState& s) { s.fComputerOpponent = true; },
       {false, true, true}},
      {"network: the Master's machine never presses",
       [](tRVPanelState& s) {
         s.fNetworkGame = true;
         s.fLocalPlayer = 1;
         s.fMoverFlag = true;
       },
       {false, false, false}},
      {"network: the Slayer's machine presses while the Slayer moves there",
       [](tRVPanelState& s) {
         // A network press needs both conditions: this machine holds the Slayer's seat and the
         // mover flag is set. The row before fails on the seat, the row after on the flag.
         s.fNetworkGame = true;
         s.fLocalPlayer = 0;
         s.fMoverFlag = true;
       },
       {false, true, true}},
      {"network: not while the mover sits elsewhere",
       [](tRVPanelState& s) {
         s.fNetworkGame = true;
         s.fLocalPlayer = 0;
       },
       {false, false, false}},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fWhat);
    tRVPanelState s = gSlayerToMove();
    row.fChange(s);
    EXPECT_EQ(gRVPanelButtons(s), row.fExpected);
  }
}

// A power shown again raises the repeat count of its record instead of adding one, so three valid
// calls leave two records.
TEST(RVPanel, PowerTextsCountRepeatsFinishAndExpire) {
  tRVPowerTexts texts;
  texts.mShow(kRVScramble, 10);
  texts.mShow(kRVAddFour, 20);
  texts.mShow(kRVScramble, 30);
  texts.mShow(9, 40);  // no such power
  ASSERT_EQ(texts.mRecords().size(), 2u);
  EXPECT_EQ(texts.mRecords()[0].fType, kRVScramble);
  EXPECT_EQ(texts.mRecords()[0].fRepeat, 2);
  EXPECT_EQ(texts.mRecords()[1].fRepeat, 1);
  // The index moves only while blinking, and wraps.
  EXPECT_EQ(texts.mNext(), 0u);
  texts.fBlink = true;
  EXPECT_EQ(texts.mNext(), 1u);
  EXPECT_EQ(texts.mNext(), 0u);
  // Far past the two records on purpose: mCurrent must answer with record 1 instead of reading
  // beyond the end.
  texts.fIndex = 7;
  ASSERT_NE(texts.mCurrent(), nullptr);
  EXPECT_EQ(texts.mCurrent()->fType, kRVAddFour);  // held at the last record
  EXPECT_TRUE(texts.mExpire(1000));                // nothing finished yet
  // Marks the standing records as finished and adds none. They then leave by the time of their
  // first showing, 10 and 20: the call at 15 drops one and the call at 25 the other. The repeat at
  // 30 does not delay the first.
  texts.mShow(tRVPowerTexts::kFinishAll, 50);
  EXPECT_TRUE(texts.mExpire(15));  // only the first is due
  EXPECT_EQ(texts.mRecords().size(), 1u);
  // The result tells whether records remain, so false here means the list has run empty.
  EXPECT_FALSE(texts.mExpire(25));
  EXPECT_EQ(texts.mCurrent(), nullptr);
  EXPECT_EQ(texts.mNext(), 0u);
}

TEST(RVPanel, EveryPowerHasItsTag) {
  for (int32_t type = 0; type < 6; ++type) EXPECT_NE(gRVPowerTag(type), nullptr) << type;
  EXPECT_EQ(gRVPowerTag(-1), nullptr);
  EXPECT_EQ(gRVPowerTag(kRVNoPower), nullptr);
}

// A winner watching alone gets a prefix; losers, shared viewers and ties get none. A shared screen
// expects sound 13 for the Slayer's big win but 12 for either point win.
TEST(RVResult, TextTableByOutcomeViewerAndSharing) {
  struct tRow {
    int32_t fOutcome, fViewer;
    bool fShared;
    const char* fPrefix;
    const char* fTag;
    int32_t fSound;
  };
  const tRow rows[] = {
      {kRVSlayerBigWin, kRVViewerSlayer, false, "tRVCongratulations", "tRVSlayerBigWin", 12},
      {kRVSlayerBigWin, kRVViewerMaster, false, nullptr, "tRVSlayerBigWin", 13},
      {kRVSlayerBigWin, kRVViewerShared, true, nullptr, "tRVSlayerBigWin", 13},
      {kRVMasterBigWin, kRVViewerMaster, false, "tRVCongratulations", "tRVMasterBigWin", 12},
      {kRVMasterBigWin, kRVViewerSlayer, false, nullptr, "tRVMasterBigWin", 13},
      {kRVSlayerPointWin, kRVViewerSlayer, false, "tRVCongrats", "tRVSlayerPointWin", 12},
      {kRVSlayerPointWin, kRVViewerMaster, false, nullptr, "tRVSlayerPointWin", 13},
      {kRVSlayerPointWin, kRVViewerShared, true, nullptr, "tRVSlayerPointWin", 12},
      {kRVMasterPointWin, kRVViewerMaster, false, "tRVCongrats", "tRVMasterPointWin", 12},
      {kRVMasterPointWin, kRVViewerShared, true, nullptr, "tRVMasterPointWin", 12},
      {kRVTie, kRVViewerSlayer, false, nullptr, "tRVTiePoints", -1},
      {kRVTie, kRVViewerShared, true, nullptr, "tRVTiePoints", -1},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "outcome " << row.fOutcome << " viewer " << row.fViewer);
    const tRVResultText r = gRVResultText(row.fOutcome, row.fViewer, row.fShared);
    if (row.fPrefix == nullptr)
      EXPECT_EQ(r.fPrefixTag, nullptr);
    else
      EXPECT_STREQ(r.fPrefixTag, row.fPrefix);
    EXPECT_STREQ(r.fTag, row.fTag);
    EXPECT_EQ(r.fSound, row.fSound);
  }
}

}  // namespace

namespace {

// With both boxes ticked the mode before the tick tells which is newer: mode 2 becomes 3, mode 3
// becomes 2, and mode 1, which favours neither, becomes 2.
TEST(RVSetup, ComputerBoxTable) {
  struct tRow {
    int32_t fMode;
    bool fA, fB;
    int32_t fExpected;
  };
  const tRow rows[] = {
      {1, false, false, 1}, {1, true, false, 2},  {1, false, true, 3}, {1, true, true, 2},
      {2, true, false, 2},  {2, false, false, 1}, {2, true, true, 3},  // the Master box ticked last
      {3, false, true, 3},  {3, false, false, 1}, {3, true, true, 2},  // the Slayer box ticked last
  };
  for (const tRow& row : rows)
    EXPECT_EQ(gRVComputerBoxMode(row.fMode, row.fA, row.fB), row.fExpected)
        << "mode " << row.fMode << " A " << row.fA << " B " << row.fB;
}

}  // namespace
