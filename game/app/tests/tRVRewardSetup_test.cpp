// The Ravelstone reward show on a fake clock, without a cast (so its animations are empty): the
// art names by outcome and stage size, the refusal off the tree, the tie without a show, the
// reward's start at 3.55 seconds or at the wipe's end, the skip by a key or a click, and the dialog
// that waits while an animation plays and leaves on the next key; and the set-up's lists, filled
// from the saved names and the four layouts and stored back on Ok.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tRVDialogs.h"
#include "game/app/tRVReward.h"
#include "game/play/tPlayStage.h"
#include "game/ravelstone/tRVTypes.h"
#include "testsupport/tSoundFixtures.h"

namespace {

class tClockStage : public tPlayStage {
 public:
  tClockStage() { gSetPlayStage(this); }
  ~tClockStage() override { gSetPlayStage(nullptr); }
  double mFrameTime() override { return fNow; }
  int32_t mStageWidth() override { return fWidth; }
  int32_t mStageHeight() override { return fWidth > 640 ? 720 : 480; }
  double fNow = 1000000;
  int32_t fWidth = 960;
};

tEvtRecord gKeyEvent(int32_t key) { return tKeyEvent{key}.mRecord(); }

tEvtRecord gEvent(int32_t type) {
  tEvtRecord record;
  record.fType = type;
  return record;
}

// A reward started on a tree of its own; the tree lets it go before the test deletes it.
struct tShow {
  explicit tShow(int32_t outcome) : fReward(new tRVRewardObj(outcome, 0)) {
    fTree.mAddChild(fReward);
    fReward->mStart();
  }
  ~tShow() {
    fTree.mRemoveChild(fReward, false);
    delete fReward;
  }
  bool mOffer(const tEvtRecord& event) {
    tEvtRecord copy = event;
    return fReward->mHandleEvent(copy);
  }
  tObjBase fTree;
  tRVRewardObj* fReward;
};

TEST(tRVReward, TheArtIsNamedByTheOutcomeAndTheStageSize) {
  struct tRow {
    int32_t fOutcome;
    int32_t fVariant;
  };
  const tRow rows[] = {{kRVSlayerBigWin, 2},   {kRVMasterBigWin, 1}, {kRVSlayerPointWin, 4},
                       {kRVMasterPointWin, 3}, {kRVTie, 1},          {0, 1}};
  for (const tRow& row : rows) EXPECT_EQ(tRVRewardObj::mVariant(row.fOutcome), row.fVariant) << row.fOutcome;
  EXPECT_EQ(tRVRewardObj::mWipeName(2, false).mToUTF8(), "RVWIPE02");
  EXPECT_EQ(tRVRewardObj::mWipeName(3, true).mToUTF8(), "RVWIPEL03");
  EXPECT_EQ(tRVRewardObj::mRewardName(4).mToUTF8(), "RVrwd04");
  EXPECT_EQ(tRVRewardObj::mDialogName(1, false).mToUTF8(), "RVrwdDLG01");
  EXPECT_EQ(tRVRewardObj::mDialogName(1, true).mToUTF8(), "RVrwdDLGL01");
}

TEST(tRVReward, AShowOffTheTreeRefusesToStartAndATieHasNoShow) {
  tClockStage stage;
  tRVRewardObj loose(kRVSlayerBigWin, 0);
  EXPECT_THROW(loose.mStart(), tAssertFailure);

  tShow tie(kRVTie);
  EXPECT_EQ(gRVRewardObj, tie.fReward);
  EXPECT_TRUE(tie.fReward->mShowDone());
  EXPECT_FALSE(tie.fReward->mWipePlaying());
  EXPECT_FALSE(tie.fReward->mRewardPlaying());
  EXPECT_EQ(tie.fReward->mDialogWindow().mGetParent(), nullptr) << "no window for a tie";
}

TEST(tRVReward, TheRewardComesAtItsTimeAndAnEmptyOneEndsTheShow) {
  tClockStage stage;
  {
    tShow show(kRVMasterPointWin);
    EXPECT_TRUE(show.fReward->mWipePlaying());
    EXPECT_FALSE(show.fReward->mShowDone());
    EXPECT_DOUBLE_EQ(show.fReward->mRewardStartTime(), stage.fNow + tRVRewardObj::kRewardDelay);
    EXPECT_FALSE(show.fReward->mDialogWindow().mIsShown()) << "the dialog waits for the show";
    // Just before its time a moving mouse changes nothing.
    stage.fNow += tRVRewardObj::kRewardDelay - 1;
    EXPECT_FALSE(show.mOffer(gEvent(kEvtMouseMove)));
    EXPECT_TRUE(show.fReward->mWipePlaying());
    EXPECT_FALSE(show.fReward->mShowDone());
    // At its time the reward is due; without art there is nothing to watch and the dialog comes.
    stage.fNow += 1;
    show.mOffer(gEvent(kEvtMouseMove));
    EXPECT_TRUE(show.fReward->mShowDone());
    EXPECT_TRUE(show.fReward->mDialogWindow().mIsShown());
    EXPECT_EQ(show.fReward->mWipeSeq().mGetParent(), nullptr) << "the animations leave the tree";
    EXPECT_EQ(show.fReward->mRewardSeq().mGetParent(), nullptr);
  }
  EXPECT_EQ(gRVRewardObj, nullptr) << "deleting the show clears the global";
}

TEST(tRVReward, AKeyOrAClickSkipsTheShowAndTheDialogWaitsUntilThen) {
  struct tSkip {
    tEvtRecord fEvent;
    bool fSkips;
  };
  const tSkip skips[] = {{gKeyEvent(kKeyEscape), true}, {gKeyEvent(kKeyEnter), true},  {gKeyEvent(kKeySpace), true},
                         {gEvent(kEvtLeftDown), true},  {gEvent(kEvtRightDown), true}, {gKeyEvent('a'), false},
                         {gEvent(kEvtMouseMove), false}};
  for (const tSkip& skip : skips) {
    tClockStage stage;
    tShow show(kRVSlayerBigWin);
    show.mOffer(skip.fEvent);
    EXPECT_EQ(show.fReward->mShowDone(), skip.fSkips) << skip.fEvent.fType;
    EXPECT_EQ(show.fReward->mWipePlaying(), !skip.fSkips) << skip.fEvent.fType;
  }

  // While the wipe runs the dialog lets every event pass; once the show is done Escape leaves it.
  tClockStage stage;
  tShow show(kRVSlayerBigWin);
  tRVRewardDialog dialog(tRVRewardObj::mDialogName(2, true));
  dialog.mAttach(nullptr);
  tEvtRecord escape = gKeyEvent(kKeyEscape);
  EXPECT_FALSE(dialog.mHandleEvent(escape));
  EXPECT_FALSE(dialog.mHasExited());
  show.mOffer(gKeyEvent(kKeyEscape));
  ASSERT_TRUE(show.fReward->mShowDone());
  tEvtRecord other = gKeyEvent('q');
  EXPECT_TRUE(dialog.mHandleEvent(other)) << "another key is taken and ignored";
  EXPECT_FALSE(dialog.mHasExited());
  EXPECT_TRUE(dialog.mHandleEvent(escape));
  EXPECT_TRUE(dialog.mHasExited());
}

// The wipe of a cast that holds it with its sound: the show plays that sound with the frames
// while the preference "Sounds" is on, and a skip cuts it off.
class tRVRewardSound : public sound_test::tSoundTest {
 protected:
  void SetUp() override {
    sound_test::tSoundTest::SetUp();
    sound_test::tTestCast cast;
    cast.mAddSprite("pWipeBar720", 4, 4);
    const uint32_t sound = cast.mAddSound("RVWIPES", sound_test::gSamples16(20000));
    cast.mAddSequence("RVWIPEL01", sound_test::gMakeSequence(1, -1, -1, 12, uint16_t(sound),
                                                             {{{0, 1, 1, 0, 0}}, {{0, 1, 1, 40, 0}}}));
    mLoadCast(cast);
  }
  // Mixer steps with the events they bring offered to the show; the bytes the device played.
  std::vector<uint8_t> mRun(tShow& show, int32_t steps) {
    fDevice.fPlayed.clear();
    for (int32_t i = 0; i < steps; ++i) {
      gPCMTimerProc();
      for (const tEvtRecord& event : mDrain()) show.mOffer(event);
    }
    return fDevice.fPlayed;
  }
  static bool mHeard(const std::vector<uint8_t>& played) {
    return std::any_of(played.begin(), played.end(), [](uint8_t b) { return b != 0; });
  }
};

class tSoundPrefStage : public tClockStage {
 public:
  int32_t mGetPref(const char* key, int32_t fallback) override {
    return std::string(key) == "Sounds" ? fSounds : fallback;
  }
  int32_t fSounds = 1;
};

TEST_F(tRVRewardSound, TheWipePlaysItsSoundUnlessSoundsAreOff) {
  for (const int32_t sounds : {1, 0}) {
    tSoundPrefStage stage;
    stage.fSounds = sounds;
    tShow show(kRVMasterBigWin);  // variant 1 on the large stage: "RVWIPEL01"
    ASSERT_TRUE(show.fReward->mWipePlaying());
    EXPECT_EQ(show.fReward->mWipeSeq().mIsSoundRunning(), sounds == 1) << sounds;
    EXPECT_EQ(mHeard(mRun(show, 4)), sounds == 1) << sounds;
    // A key ends the show and the wipe's sound with it.
    show.mOffer(gKeyEvent(kKeyEscape));
    ASSERT_TRUE(show.fReward->mShowDone());
    EXPECT_FALSE(mHeard(mRun(show, 4))) << sounds;
  }
}

}  // namespace

// --- The set-up's lists ---------------------------------------------------------------------------

namespace {

tString gTagItself(const char* tag) { return tString(tag); }

class tPrefStage : public tClockStage {
 public:
  tPrefStage() { gSetTagTextSource(gTagItself); }
  ~tPrefStage() override { gSetTagTextSource(nullptr); }
  int32_t mGetPref(const char* key, int32_t fallback) override {
    const auto found = fInts.find(key);
    return found == fInts.end() ? fallback : found->second;
  }
  void mSetPref(const char* key, int32_t value) override { fInts[key] = value; }
  tString mGetPrefString(const char* key, const tString& fallback) override {
    const auto found = fTexts.find(key);
    return found == fTexts.end() ? fallback : tString(found->second.c_str());
  }
  void mSetPrefString(const char* key, const tString& value) override { fTexts[key] = value.mToUTF8(); }
  std::map<std::string, int32_t> fInts;
  std::map<std::string, std::string> fTexts;
};

tEvtRecord gChosen(uint32_t list, int32_t index) {
  return tAppEvent{kToolkitEventListChosen, index, intptr_t(list), 0, 0}.mRecord();
}

TEST(tRVSetupLists, TheNamesAndTheLayoutComeFromTheStoreAndGoBackOnOk) {
  tPrefStage stage;
  stage.fInts = {{"NumPlayerNames", 2},
                 {"CurrentPlayerName", 1},
                 {"CurrentPlayer2Name", 1},
                 {"RVAI", 1},
                 {"CurrentRVLayoutID", 199}};
  stage.fTexts = {{"PlayerName000", "Ann"}, {"PlayerName001", "Bo"}};
  tRVSetup setup(false);
  setup.mAttach(nullptr);
  // Both lists end with the entry for a new name; the second list never repeats the first's choice.
  ASSERT_EQ(setup.mNames(0).size(), 3u);
  EXPECT_EQ(setup.mList(0).mGet().fSelection, 1u);
  EXPECT_EQ(setup.mName(0).mToUTF8(), "Bo");
  EXPECT_EQ(setup.mList(1).mGet().fSelection, 2u);
  EXPECT_EQ(setup.mLayoutList().mGet().fSelection, 2u);

  // The Master picks Ann, the layout the fourth one; Ok stores both names' choices and the layout.
  tEvtRecord master = gChosen(tRVSetup::kMasterListId, 0), layout = gChosen(tRVSetup::kLayoutListId, 3);
  EXPECT_TRUE(setup.mHandleEvent(master));
  EXPECT_TRUE(setup.mHandleEvent(layout));
  EXPECT_EQ(setup.mName(1).mToUTF8(), "Ann");
  tEvtRecord beyond = gChosen(tRVSetup::kLayoutListId, 4);
  setup.mHandleEvent(beyond);
  EXPECT_EQ(setup.mLayoutList().mGet().fSelection, 3u) << "a choice beyond the list changes nothing";
  setup.mOnOk();
  EXPECT_EQ(stage.fTexts["CurrentRVLayout"], "Ravelstone 4.pat");
  EXPECT_EQ(stage.fInts["CurrentRVLayoutID"], 200);
  EXPECT_EQ(stage.fInts["CurrentPlayerName"], 1);
  EXPECT_EQ(stage.fInts["CurrentPlayer2Name"], 0);
  EXPECT_EQ(stage.fInts["RVAI"], 1);
}

TEST(tRVSetupLists, TheComputersSideShowsItsOwnNameAndDefaultsTakeTheNewNameEntries) {
  tPrefStage stage;
  stage.fInts = {{"NumPlayerNames", 1}, {"CurrentPlayerName", 7}, {"RVAI", 3}, {"CurrentRVLayoutID", 250}};
  stage.fTexts = {{"PlayerName000", "Ann"}};
  tRVSetup setup(false);
  setup.mAttach(nullptr);
  // A stored choice beyond the list takes its last entry and is written back.
  EXPECT_EQ(setup.mList(0).mGet().fSelection, 1u);
  EXPECT_EQ(stage.fInts["CurrentPlayerName"], 1);
  EXPECT_EQ(setup.mName(1).mToUTF8(), "tRVAI") << "the computer plays the Master";
  EXPECT_EQ(setup.mLayoutList().mGet().fSelection, 0u) << "an unknown layout id is the first layout";
  setup.mOnDefaults();
  EXPECT_EQ(setup.mList(0).mGet().fSelection, 1u);
  EXPECT_EQ(setup.mList(1).mGet().fSelection, 1u);
  EXPECT_EQ(setup.mLayoutList().mGet().fSelection, 0u);
}

}  // namespace
