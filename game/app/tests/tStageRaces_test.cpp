// The race packets the stage handles, each from a sender that may or may not send it: scores and
// pause only from the host, a power tile only from the machine of the seat it names; the scores of
// a Duvizevozir race become the result record (its entries bounded by the seats, a packet without
// entries ignored), those of a Corvane round the round record (a player byte of 5 or more is no
// player).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tToolkitEvents.h"
#include "engine/foundation/tgPrefs.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tRaceDialogs.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageRaces.h"
#include "game/app/tests/tLocalRaceSession.h"
#include "game/modes/tDuvizevozirScore.h"
#include "game/modes/tRoundWinnerScore.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/modes/tPlayerNameStore.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"
#include "testsupport/tPrefsFixture.h"

namespace {

class tRacePacketTest : public tLocalRaceSession {
 protected:
  void SetUp() override {
    mStartSession(2);
    fManager.mGetBoard2().mSetGameType(kGameDuvizevozir);
    gPlayManager = &fManager;
  }
  void TearDown() override {
    gClearRaceResults();
    gPlayManager = nullptr;
    mEndSession();
  }
  // The verdict on a packet from `sender`, and the packet run when it passes.
  eRacePacket mDeliver(std::unique_ptr<tPairlockNetPacket> packet, int32_t sender, bool fromSelf) {
    EXPECT_TRUE(fNet.mPostPacket(std::move(packet), sender, fromSelf));
    tEvtRecord event;
    eRacePacket verdict = eRacePacket::kNone;
    while (gGetEvtMgr().mPopEvent(event)) {
      if (!tPacketEvent::mIs(event)) continue;
      verdict = gCheckRacePacket(event);
      EXPECT_EQ(gHandleRacePacket(event), verdict != eRacePacket::kNone);
      fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
    return verdict;
  }
  static std::unique_ptr<tPairlockNetPacket> gScores(uint8_t kind, std::vector<uint8_t> players,
                                                     std::vector<uint16_t> scores) {
    return std::make_unique<tPairlockScoresPacket>(kind, uint8_t(players.size()), players.data(), scores.data());
  }

  tPlayManager fManager;
};

TEST_F(tRacePacketTest, OnlyTheSendersThatMaySendAPacketAreHeard) {
  struct tCase {
    const char* fWhy;
    std::unique_ptr<tPairlockNetPacket> (*fMake)();
    int32_t fSender;
    bool fFromSelf;
    eRacePacket fVerdict;
  };
  const tCase cases[] = {
      {"scores from this machine, the host", [] { return gScores(2, {0}, {4}); }, 0, true, eRacePacket::kAccepted},
      {"scores from a peer", [] { return gScores(2, {0}, {4}); }, 3, false, eRacePacket::kNotFromHost},
      {"pause from a peer",
       [] { return std::unique_ptr<tPairlockNetPacket>(std::make_unique<tPairlockTurnPauseOnPacket>(1)); }, 3, false,
       eRacePacket::kNotFromHost},
      {"a power tile of seat 5",
       [] { return std::unique_ptr<tPairlockNetPacket>(std::make_unique<tCorvanePowerTileClickedPacket>(5, 1)); }, 0,
       true, eRacePacket::kNoSuchSeat},
      {"a power tile of a computer seat from its machine",
       [] { return std::unique_ptr<tPairlockNetPacket>(std::make_unique<tCorvanePowerTileClickedPacket>(1, 1)); }, 0,
       false, eRacePacket::kAccepted},
      {"a power tile of a seat from another machine",
       [] { return std::unique_ptr<tPairlockNetPacket>(std::make_unique<tCorvanePowerTileClickedPacket>(1, 1)); }, 3,
       false, eRacePacket::kNotThatSeatsMachine},
      {"another packet",
       [] { return std::unique_ptr<tPairlockNetPacket>(std::make_unique<tPairlockArrangementPacket>()); }, 0, true,
       eRacePacket::kNone},
  };
  for (const tCase& c : cases) {
    gClearRaceResults();
    fManager.mSetEndHandled(0);
    EXPECT_EQ(mDeliver(c.fMake(), c.fSender, c.fFromSelf), c.fVerdict) << c.fWhy;
    if (c.fVerdict != eRacePacket::kAccepted) {
      EXPECT_EQ(gDuvizevozirScore, nullptr) << c.fWhy;
    }
  }
}

TEST_F(tRacePacketTest, DuvizevozirScoresBecomeTheResultOnceWithTheSeatsNames) {
  // No entries: nothing is said.
  EXPECT_EQ(mDeliver(gScores(2, {}, {}), 0, true), eRacePacket::kAccepted);
  EXPECT_EQ(gDuvizevozirScore, nullptr);
  // Seven entries for three seats: the rows stop at the players.
  EXPECT_EQ(mDeliver(gScores(2, {0, 1, 2, 3, 4, 5, 6}, {40, 60, 44, 9, 9, 9, 9}), 0, true), eRacePacket::kAccepted);
  ASSERT_NE(gDuvizevozirScore, nullptr);
  EXPECT_EQ(gDuvizevozirScore->fPlayers, 3u);
  EXPECT_EQ(gDuvizevozirScore->fWinnerName, tString("Ada"));
  EXPECT_EQ(gDuvizevozirScore->fBest, 60u);
  EXPECT_EQ(gDuvizevozirResultPending, 1);
  EXPECT_EQ(*fManager.mGetEndHandled(), 1);
  // A second final result for the same game is not heard.
  tDuvizevozirScore* first = gDuvizevozirScore;
  mDeliver(gScores(2, {0, 1}, {1, 2}), 0, true);
  EXPECT_EQ(gDuvizevozirScore, first);
}

TEST_F(tRacePacketTest, CorvaneScoresBecomeTheRoundsAndAPlayerByteBeyondTheSeatsIsNoPlayer) {
  EXPECT_EQ(mDeliver(gScores(0, {1, 9, 2, 1}, {30, 5, 20, 40}), 0, true), eRacePacket::kAccepted);
  ASSERT_NE(gRoundWinnerScore, nullptr);
  ASSERT_EQ(gRoundWinnerScore->mRounds(), 4);
  EXPECT_EQ(gRoundWinnerScore->mRound(0).fName, tString("Ada"));
  EXPECT_EQ(gRoundWinnerScore->mRound(1).fSeat, -1);
  EXPECT_EQ(gRoundWinnerScore->mRound(1).fName, tString());
  EXPECT_TRUE(gRoundWinnerScore->mIsGameOver());
  EXPECT_EQ(gRoundWinnerScore->mWinnerName(), tString("Ada"));
  EXPECT_EQ(gRoundWinnerScore->mWinnerTotal(), 70u);
}

}  // namespace

namespace {

tString gTagItself(const char* tag) { return tString(tag); }

// The set-ups' own rules on a handler without its dialog resource: the chain of opponents, the
// levels, the name list's fresh default entry, and OK's start of the race on the network object.
class tRaceSetupTest : public tRacePacketTest {
 protected:
  void SetUp() override {
    tRacePacketTest::SetUp();
    gSetTagTextSource(gTagItself);
  }
  void TearDown() override {
    gSetTagTextSource(nullptr);
    tRacePacketTest::TearDown();
  }
  // The in-game bytes of seats 1 to 4 and the level of each (0 for "no level word").
  static tPairlockStartupInfo gSeats(std::vector<uint8_t> in, std::vector<uint32_t> levels) {
    tPairlockStartupInfo seats;
    for (int32_t i = 0; i < 4; ++i) {
      seats.mGetKind(i + 1) = in[size_t(i)];
      seats.mGetFlag(i + 1) = levels[size_t(i)];
    }
    return seats;
  }
};

TEST_F(tRaceSetupTest, TheOpponentsAreAChainAndCorvaneAlwaysHasTheFirst) {
  struct tCase {
    const char* fWhy;
    eRace fRace;
    std::vector<uint8_t> fIn;
    std::vector<int32_t> fChecked;
  };
  const tCase cases[] = {
      {"a gap ends the chain", eRace::kDuvizevozir, {1, 1, 0, 1}, {1, 1, 0, 0}},
      {"Duvizevozir may have none", eRace::kDuvizevozir, {0, 1, 1, 1}, {0, 0, 0, 0}},
      {"Corvane keeps the first", eRace::kCorvane, {0, 1, 1, 0}, {1, 1, 1, 0}},
      {"all four", eRace::kCorvane, {1, 1, 1, 1}, {1, 1, 1, 1}},
  };
  for (const tCase& c : cases) {
    tRaceSetupDialog dialog(c.fRace);
    dialog.mAttach(nullptr);
    tPairlockStartupInfo seats = gSeats(c.fIn, {0, 3, 2, 9});
    dialog.mUpdateControls(seats);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(dialog.mTakesPart(i).mGet(), c.fChecked[size_t(i)]) << c.fWhy << i;
    // A level word of 0 plays as easy; one beyond the list shows the first entry.
    EXPECT_EQ(dialog.mLevelList(0).mGet().fSelection, 0u) << c.fWhy;
    EXPECT_EQ(dialog.mLevelList(1).mGet().fSelection, 2u) << c.fWhy;
    EXPECT_EQ(dialog.mLevelList(2).mGet().fSelection, 1u) << c.fWhy;
    EXPECT_EQ(dialog.mLevelList(3).mGet().fSelection, 0u) << c.fWhy;
  }
}

TEST_F(tRaceSetupTest, AClickedBoxTakesEffectInTheNextFrameWithTheChain) {
  tDuvizevozirDialog dialog;
  dialog.mAttach(nullptr);
  tPairlockStartupInfo seats = gSeats({1, 1, 1, 1}, {1, 1, 1, 1});
  dialog.mUpdateControls(seats);
  dialog.mTakesPart(1).mSet(0);  // the second opponent's box
  dialog.mIdle();
  EXPECT_EQ(dialog.mTakesPart(0).mGet(), 1);
  EXPECT_EQ(dialog.mTakesPart(2).mGet(), 0);
  EXPECT_EQ(dialog.mTakesPart(3).mGet(), 0);
  EXPECT_EQ(dialog.mSeats().mSeat(3).fKind, 0);
}

TEST_F(tRaceSetupTest, TheDefaultNameStaysLastAndOkStartsTheRaceWithTheChosenSeats) {
  tDuvizevozirDialog dialog;
  dialog.mAttach(nullptr);
  tPairlockStartupInfo seats = gSeats({1, 1, 0, 0}, {3, 2, 1, 1});
  for (int32_t seat = 1; seat <= 4; ++seat)
    seats.mGetName(seat) = tString("AI") + tString(std::to_string(seat).c_str());
  dialog.mSeats() = seats;
  dialog.mUpdateControls(dialog.mSeats());
  const size_t names = dialog.mNames().size();
  tEvtRecord chosen = tListChosenEvent{int32_t(names - 1), tRaceSetupDialog::kNameListId}.mRecord();
  EXPECT_TRUE(dialog.mHandleEvent(chosen));
  EXPECT_EQ(dialog.mNames().size(), names + 1);
  EXPECT_EQ(dialog.mNames().back(), tString("tSoloMultiplayerDefaultName"));
  dialog.mPlayerName().mSet(tString("Zoe"));
  tEvtRecord level = tListChosenEvent{2, dialog.mLevelListId(1)}.mRecord();
  EXPECT_TRUE(dialog.mHandleEvent(level));
  tEvtRecord other = tKeyEvent{'x'}.mRecord();
  EXPECT_TRUE(dialog.mHandleEvent(other)) << "every key is used";
  tEvtRecord enter = tKeyEvent{13}.mRecord();
  EXPECT_TRUE(dialog.mHandleEvent(enter));
  const tPairlockStartupInfo& started = fNet.mGetStartupInfo();
  EXPECT_EQ(started.mSeat(0).fName, tString("Zoe"));
  EXPECT_TRUE(started.mIsPerson(0));
  EXPECT_EQ(started.mSeat(1).fFlag, 3u);
  EXPECT_EQ(started.mSeat(2).fFlag, 3u);
  EXPECT_EQ(started.mSeat(1).fKind, 1);
  EXPECT_EQ(started.mSeat(2).fKind, 1);
  EXPECT_EQ(started.mSeat(3).fKind, 0);
  EXPECT_EQ(fNet.mGetGameKind(), 2u);
  // Closed: nothing more is heard.
  EXPECT_FALSE(dialog.mHandleEvent(enter));
}

// The layouts' last entry asks for a pattern file of the player's own, on a stage that answers the
// file request with a chosen path (or none: cancelled), and on the real main preference file.
class tPickerStage : public tPlayStage {
 public:
  tPath mChooseLayoutFile(bool forSaving) override {
    fAsked += forSaving ? 100 : 1;
    return fChosen;
  }
  int32_t fAsked = 0;
  tPath fChosen;
};

class tRaceLayoutPickerTest : public tPrefsPartTest {
 protected:
  void SetUp() override {
    tPrefsPartTest::SetUp();
    mStart();
    gMainPrefs = mPart().mOpenPrefs(mHomePath("Corvane2 Preferences"));
    gSetPlayStage(&fPicker);
    gSetTagTextSource(gTagItself);
  }
  void TearDown() override {
    gSetTagTextSource(nullptr);
    gSetPlayStage(nullptr);
    if (gMainPrefs.mIsOpen()) mPart().mSaveAndClosePrefs(gMainPrefs);
    tPrefsPartTest::TearDown();
  }
  // The layout list's choice of an entry, as the drop list reports it.
  static void gChoose(tRaceSetupDialog& dialog, size_t entry) {
    tEvtRecord chosen = tListChosenEvent{int32_t(entry), tRaceSetupDialog::kLayoutListId}.mRecord();
    EXPECT_TRUE(dialog.mHandleEvent(chosen));
  }
  tPickerStage fPicker;
};

TEST_F(tRaceLayoutPickerTest, TheCustomEntryStoresThePickedFileAndACancelStoresNothing) {
  struct tCase {
    eRace fRace;
    const tPrefKey& fId;
    const tPrefKey& fFile;
    int32_t fDefaultId;
  };
  const tCase cases[] = {{eRace::kDuvizevozir, kPrefCurrentLayoutID, kPrefCurrentLayout, 142},
                         {eRace::kCorvane, kPrefCurrentCorvaneLayoutID, kPrefCurrentCorvaneLayout, 103}};
  for (const tCase& c : cases) {
    const char* race = c.fRace == eRace::kCorvane ? "Corvane" : "Duvizevozir";
    fPicker.fAsked = 0;
    {
      // Cancelled: nothing is written, the list still shows the custom entry, and OK leaves the file alone.
      tRaceSetupDialog dialog(c.fRace);
      dialog.mAttach(nullptr);
      dialog.mAfterLoad(nullptr);
      const size_t custom = dialog.mLayouts().size() - 1;
      EXPECT_EQ(dialog.mLayoutList().mGet().fSelection,
                uint32_t(c.fDefaultId - (c.fRace == eRace::kCorvane ? 101 : 131)))
          << race;
      fPicker.fChosen = tPath();
      gChoose(dialog, custom);
      EXPECT_EQ(fPicker.fAsked, 1) << race << ": an open-file request";
      EXPECT_EQ(dialog.mLayoutList().mGet().fSelection, uint32_t(custom)) << race;
      EXPECT_EQ(gGetPref(c.fId), c.fDefaultId) << race;
      EXPECT_EQ(gGetPrefString(c.fFile), tString(c.fFile.fDefaultText)) << race;
      // Chosen again while it is the selection: no second request.
      gChoose(dialog, custom);
      EXPECT_EQ(fPicker.fAsked, 1) << race;
      // Another layout, then the custom entry with a file picked: id 76 and its plain name at once.
      gChoose(dialog, 0);
      fPicker.fChosen = mHomePath("Mine=.pat");
      gChoose(dialog, custom);
      EXPECT_EQ(fPicker.fAsked, 2) << race;
      EXPECT_EQ(gGetPref(c.fId), kCustomLayoutId) << race;
      EXPECT_EQ(gGetPrefString(c.fFile), tString("Mine.pat")) << race << ": stripped of what a preference cannot hold";
      tEvtRecord enter = tKeyEvent{13}.mRecord();
      EXPECT_TRUE(dialog.mHandleEvent(enter));
      EXPECT_EQ(gGetPref(c.fId), kCustomLayoutId) << race << ": OK keeps the custom layout";
      EXPECT_EQ(gGetPrefString(c.fFile), tString("Mine.pat")) << race;
    }
    // The next opening shows the custom entry.
    tRaceSetupDialog again(c.fRace);
    again.mAttach(nullptr);
    again.mAfterLoad(nullptr);
    EXPECT_EQ(again.mLayoutList().mGet().fSelection, uint32_t(again.mLayouts().size() - 1)) << race;
  }
}

}  // namespace
