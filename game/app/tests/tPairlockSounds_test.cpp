// The sound table's names, the effect channels' rotation and the on/off rules, and the sound
// queue's ring: order, the twenty waiting, sound 338 queued once, sounds turned off, the end of a
// sound reaching the queue through the stage.
#include "game/app/tPairlockSounds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "engine/sound/tSndContainer.h"
#include "game/app/tPairlockSoundQueue.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"
#include "game/app/tests/tSoundStageFixture.h"

namespace {

// Samples the table mostly where runs of names begin or end, so a name added or lost inside a run
// shifts a later sample. VARSN33, VARSJN33 and VARSIN33 lie 44 apart (85, 129, 173), the A and B
// sets of VARSDP names 8 apart (323 and 331, 330 and 338). The numbers just outside, -1 and 369,
// give an empty name.
TEST(gSoundName, TheTableNamesEverySoundOnce) {
  struct tCase {
    int32_t fIndex;
    const char* fName;
  };
  for (const tCase c : {tCase{0, "VARS01"},
                        tCase{4, "VARS16"},
                        tCase{14, "VARS19"},
                        tCase{38, "VARSG38"},
                        tCase{41, "VARSPIVOT"},
                        tCase{42, "VARSE10"},
                        tCase{87, "VARSJS10"},
                        tCase{85, "VARSN33"},
                        tCase{129, "VARSJN33"},
                        tCase{173, "VARSIN33"},
                        tCase{174, "VARSE001A"},
                        tCase{317, "VARSN036A"},
                        tCase{318, "VARSDP01"},
                        tCase{322, "VARSDP05"},
                        tCase{323, "VARSDPSHFA"},
                        tCase{330, "VARSDPREVA"},
                        tCase{331, "VARSDPSHFB"},
                        tCase{338, "VARSDPREVB"},
                        tCase{339, "VARSCHATRECIEVED"},
                        tCase{346, "VARSARCALARM2"},
                        tCase{362, "VARSKCancel"},
                        tCase{363, "VARSTitleScn"},
                        tCase{368, "ALPS10"},
                        tCase{-1, ""},
                        tCase{369, ""}})
    EXPECT_EQ(gSoundName(c.fIndex).mToUTF8(), c.fName) << c.fIndex;
  // Only 3 and 4, 13 and 14, and 36 to 38 share a name.
  std::set<std::string> names;
  for (int32_t i = 0; i < kSoundCount; ++i) names.insert(gSoundName(i).mToUTF8());
  // Two pairs and one group of three repeat 1 + 1 + 2 names, so the set is 4 short of the count; a
  // further duplicate would make it smaller still.
  EXPECT_EQ(names.size(), size_t(kSoundCount - 4));
}

// Each named sound and voice keeps the number its callers were written against, and so the cast
// sound it plays.
TEST(gSoundName, TheNamedSoundsAndVoicesKeepTheirNumbersAndCastNames) {
  struct tCase {
    int32_t fId;
    int32_t fNumber;
    const char* fName;
  };
  for (const tCase c : {tCase{kSoundTileClick, 0, "VARS01"},
                        tCase{kSoundRefused, 1, "VARS02"},
                        tCase{kSoundShowMovesOff, 3, "VARS16"},
                        tCase{kSoundPairRemoved, 4, "VARS16"},
                        tCase{kSoundNewGame, 6, "VARS21"},
                        tCase{kSoundTileSelect, 7, "VARS26"},
                        tCase{kSoundRVWin, 12, "VARS18"},
                        tCase{kSoundRVLoss, 13, "VARS19"},
                        tCase{kSoundTakeBack, 15, "VARS25"},
                        tCase{kSoundMJDiscard, 37, "VARSG38"},
                        tCase{kSoundMJMeld, 38, "VARSG38"},
                        tCase{kSoundMJDoraDiscard, 40, "VARS13"},
                        tCase{kSoundPowerFacedownB, 337, "VARSDPFDNB"},
                        tCase{kSoundPowerReverseB, 338, "VARSDPREVB"},
                        tCase{kSoundArcadeAlarm, 346, "VARSARCALARM2"},
                        tCase{kSoundTitlePopup, 363, "VARSTitleScn"},
                        tCase{kSoundWindChange, 364, "VARSWindshift"},
                        tCase{kSoundMJPivot, 41, "VARSPIVOT"},
                        tCase{kSoundMJCharleston, 366, "VARSCharleston"},
                        tCase{kVoiceKidsFirstTile, 16, "VARSK43"},
                        tCase{kVoiceKidsIsAMatch, 17, "VARSK49"},
                        tCase{kVoiceKidsBlocked, 19, "VARSK45"},
                        tCase{kVoiceKidsBlockedHint, 20, "VARSK47"},
                        tCase{kVoiceKidsWelcome, 23, "VARSK42"},
                        tCase{kVoiceKidsGoodStart, 25, "VARSK46"},
                        tCase{kVoiceKidsNoMatch, 26, "VARSK48"},
                        tCase{kVoiceKidsAttaBoy, 27, "VARSK52"},
                        tCase{kVoiceKidsNoGiveUp, 30, "VARSK50"},
                        tCase{kVoicePlayerOneTurn, 32, "VARSG03"},
                        tCase{kVoicePlayerTwoTurn, 33, "VARSG04"},
                        tCase{kVoiceMJTileNameFirst, 174, "VARSE001A"},
                        tCase{kSoundPreviewVoice, 42, "VARSE10"},
                        tCase{kVoiceKidsTwoPlayer, 356, "VARSKS2PG"}}) {
    // The constant is checked against a literal number and that number against the table, so
    // renumbering a constant fails even if the table moved with it.
    EXPECT_EQ(c.fId, c.fNumber) << c.fName;
    EXPECT_EQ(gSoundName(c.fId).mToUTF8(), c.fName) << c.fNumber;
  }
}

// Checks one direction: a recipe whose name is not in the table fails, while a table name without
// a recipe is not reported.
TEST(gSoundName, EveryGeneratedEffectIsASoundOfTheTable) {
  std::set<std::string> names;
  for (int32_t i = 0; i < kSoundCount; ++i) names.insert(gSoundName(i).mToUTF8());
  std::ifstream recipes(std::string(J8_SOURCE_DIR) + "/data/sounds/effects.txt");
  ASSERT_TRUE(recipes.good());
  std::string line;
  int32_t count = 0;
  while (std::getline(recipes, line)) {
    // On a line without # the search gives npos, and substr then takes the whole line. Blank and
    // comment lines have no first word and are skipped.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string name;
    if (!(words >> name)) continue;
    ++count;
    EXPECT_EQ(names.count(name), 1u) << name;
  }
  // Without this, a recipe file that opens but holds nothing would pass, as the loop would check
  // no name.
  EXPECT_GT(count, 50);
}

// gNextSoundChannel is a global that outlives a test, so it is put back to 0 here; the channel
// numbers the tests expect depend on it.
class tPairlockSoundsTest : public tSoundStageTest {
 protected:
  void SetUp() override {
    tSoundStageTest::SetUp();
    gNextSoundChannel = 0;
    gLoadSoundTable();
  }
  // Searches by cast handle, so sounds that share a name, such as 3 and 4, cannot be told apart
  // here.
  static bool mOnChannel(int32_t channel, int32_t index) {
    return gSoundChannel(channel).mFindById(int32_t(gGetSoundHandle(index))) != nullptr;
  }
};

TEST_F(tPairlockSoundsTest, EffectsTakeTheChannelsInTurnAndMissingSoundsPlayNothing) {
  ASSERT_NE(gGetSoundHandle(0), 0u);
  EXPECT_EQ(gGetSoundHandle(3), gGetSoundHandle(4));
  EXPECT_EQ(gGetSoundHandle(5), 0u);  // "VARS17" is not in the cast
  // The prepared sounds stay on every channel.
  for (int32_t channel = 0; channel < kSoundChannels; ++channel) {
    EXPECT_TRUE(mOnChannel(channel, 0));
    EXPECT_TRUE(mOnChannel(channel, 3));
    EXPECT_FALSE(mOnChannel(channel, 2));
  }
  // The turn goes round three channels: sound 2 takes channel 0, the missing sound 5 takes none,
  // voice 318 takes channel 1, sound 1 channel 2, and sound 338 is back on channel 0, which leaves
  // 1 as the next. Effects, voices and default plays share the one counter.
  EXPECT_NE(gPlaySound(2, 1), 0u);
  EXPECT_TRUE(mOnChannel(0, 2));
  EXPECT_EQ(gPlaySound(5, 1), 0u);
  EXPECT_EQ(gNextSoundChannel, 1);  // a missing sound leaves the turn alone
  EXPECT_NE(gPlayVoice(318, 1), 0u);
  EXPECT_TRUE(mOnChannel(1, 318));
  EXPECT_NE(gPlaySound(1, 1), 0u);
  EXPECT_NE(gPlaySoundDefault(338), 0u);
  EXPECT_TRUE(mOnChannel(0, 338));
  EXPECT_EQ(gNextSoundChannel, 1);

  for (int32_t index : {-1, kSoundCount, 100000}) {
    EXPECT_EQ(gPlaySound(index, 1), 0u) << index;
    EXPECT_EQ(gPlayVoice(index, 1), 0u) << index;
    EXPECT_EQ(gPlaySoundDefault(index), 0u) << index;
    EXPECT_EQ(gGetSoundHandle(index), 0u) << index;
  }
  EXPECT_EQ(gNextSoundChannel, 1);

  // Sounds draw nothing from the game's shared generator: a game replays the same with or without.
  gRandomSeed = 1234;
  EXPECT_NE(gPlaySound(2, 1), 0u);
  EXPECT_NE(gPlayVoice(338, 1), 0u);
  EXPECT_EQ(gRandomSeed, 1234u);
  // The two plays above moved the turn on, so it is set back for the next sound to land on channel
  // 1.
  gNextSoundChannel = 1;

  const uint32_t looping = gPlaySoundDefault(2);
  EXPECT_TRUE(mOnChannel(1, 2));
  gStopSound(looping);
  EXPECT_FALSE(mOnChannel(1, 2));
}

// Runs the four combinations of the two switches: sound 2 follows kPrefSounds alone and voice 318
// follows kPrefVoices alone.
TEST_F(tPairlockSoundsTest, TheSoundsAndVoicesSwitchesKeepTheirOwnSoundsOff) {
  struct tCase {
    int32_t fSounds, fVoices;
    bool fEffect, fVoice;
  };
  for (const tCase c :
       {tCase{1, 1, true, true}, tCase{0, 1, false, true}, tCase{1, 0, true, false}, tCase{0, 0, false, false}}) {
    gSetPref(kPrefSounds, c.fSounds);
    gSetPref(kPrefVoices, c.fVoices);
    EXPECT_EQ(gPlaySound(2, 1) != 0, c.fEffect) << c.fSounds << c.fVoices;
    EXPECT_EQ(gPlayVoice(318, 1) != 0, c.fVoice) << c.fSounds << c.fVoices;
  }
  gSetPref(kPrefSoundVolume, 40);
  // The last case left both switches off, so sounds go back on. The turn is then fixed at 2 so
  // that the record can be looked up on a known channel.
  gSetPref(kPrefSounds, 1);
  gNextSoundChannel = 2;
  ASSERT_NE(gPlaySound(1, 1), 0u);
  const tSndContainer::tRecord* record = gSoundChannel(2).mFindById(int32_t(gGetSoundHandle(1)));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->fStream->mGetVolume(), 40);
}

// Puts a queue into gSoundQueue and under the stage, on top of the loaded table. Tests either fake
// a sound's end with mEndCurrent or let it run out through mRunSound.
class tSoundQueueTest : public tPairlockSoundsTest {
 protected:
  tPairlockSoundQueue& mQueue() { return *static_cast<tPairlockSoundQueue*>(gSoundQueue); }
  void SetUp() override {
    tPairlockSoundsTest::SetUp();
    gSoundQueue = new tPairlockSoundQueue();
    fStage->mAddChild(gSoundQueue);
  }
  // The sound now playing ends: its stream's event, as the stage hands it on.
  void mEndCurrent() {
    // The queue accepts the event for the current play's id, so the id is read afresh on each
    // call. A failed ASSERT leaves this helper but not the calling test.
    tEvtRecord event = tSenderEvent{kEvtStreamDone, intptr_t(mQueue().mGetPlayId()), nullptr}.mRecord();
    ASSERT_TRUE(mQueue().mHandleEvent(event));
  }
  // Needs a queue that is not empty: the current position is -1 once the last sound has ended.
  int32_t mPlaying() { return int32_t(mQueue().mRingEntry(mQueue().mGetCurrent())); }
};

TEST_F(tSoundQueueTest, QueuedSoundsPlayOneAfterAnotherInOrder) {
  gQueueSound(0);
  EXPECT_EQ(mQueue().mGetCount(), 1u);
  EXPECT_NE(mQueue().mGetPlayId(), 0u);  // an idle queue plays at once
  gQueueSound(2);
  // Sound 5 has no handle and the next two numbers lie outside the table, so all three are dropped
  // at the push and take no place: the count of 3 is sound 0 playing plus 2 and 318 waiting.
  gQueueSound(5);  // not in the cast
  gQueueSound(-1);
  gQueueSound(kSoundCount);
  gQueueSound(318);
  EXPECT_EQ(mQueue().mGetCount(), 3u);

  // Another sound's end leaves the queue alone.
  tEvtRecord other = tSenderEvent{kEvtStreamDone, intptr_t(mQueue().mGetPlayId() + 1000), nullptr}.mRecord();
  EXPECT_FALSE(mQueue().mHandleEvent(other));
  EXPECT_EQ(mPlaying(), 0);

  std::vector<int32_t> played = {mPlaying()};
  for (int i = 0; i < 2; ++i) {
    mEndCurrent();
    played.push_back(mPlaying());
  }
  EXPECT_EQ(played, (std::vector<int32_t>{0, 2, 318}));
  mEndCurrent();
  EXPECT_EQ(mQueue().mGetCount(), 0u);
  EXPECT_EQ(mQueue().mGetCurrent(), -1);
  EXPECT_EQ(mQueue().mGetLast(), -1);
}

TEST_F(tSoundQueueTest, TwentyWaitAtMostAndPlayInOrder) {
  const int32_t kinds[3] = {0, 2, 318};
  // Sound 1 plays at once and takes no waiting place, so the count reaches 1 + 20 = 21. Of the
  // pushes after it, the one with i = 20 finds twenty waiting and is dropped.
  gQueueSound(1);
  for (int32_t i = 0; i < 21; ++i) gQueueSound(kinds[i % 3]);  // the 21st waiting is dropped
  EXPECT_EQ(mQueue().mGetCount(), 21u);
  std::vector<int32_t> played;
  for (int32_t i = 0; i < 20; ++i) {
    mEndCurrent();
    played.push_back(mPlaying());
  }
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(played[size_t(i)], kinds[i % 3]) << i;
  // The twentieth end started the last queued sound (i = 19, sound 2), so nothing is next, and one
  // more end empties the queue.
  EXPECT_EQ(mQueue().mGetNext(), -1);
  mEndCurrent();
  EXPECT_EQ(mQueue().mGetCount(), 0u);
}

TEST_F(tSoundQueueTest, Sound338QueuesOnceWhileItWaitsLast) {
  gQueueSound(338);
  gQueueSound(338);  // playing, and last: dropped
  EXPECT_EQ(mQueue().mGetCount(), 1u);
  // With sound 0 now last, 338 is taken again although it is also the one playing; the push after
  // that finds 338 last and is dropped, which leaves 338, 0, 338.
  gQueueSound(0);
  gQueueSound(338);
  gQueueSound(338);
  EXPECT_EQ(mQueue().mGetCount(), 3u);
  gClearSoundQueue();
  EXPECT_EQ(mQueue().mGetCount(), 0u);
  EXPECT_EQ(mQueue().mGetPlayId(), 0u);
  gQueueSound(338);  // an idle queue always plays it
  EXPECT_EQ(mQueue().mGetCount(), 1u);
  EXPECT_EQ(mPlaying(), 338);
}

TEST_F(tSoundQueueTest, SoundsTurnedOffDropPushesButTheQueuedOnesPlayOn) {
  gQueueSound(0);
  gQueueSound(2);
  // The switch counts when a sound is pushed, not when its turn comes: 318 is refused, while 2,
  // queued before, still starts and gets a play id.
  gSetPref(kPrefSounds, 0);
  gQueueSound(318);
  EXPECT_EQ(mQueue().mGetCount(), 2u);
  mEndCurrent();
  EXPECT_EQ(mPlaying(), 2);
  EXPECT_NE(mQueue().mGetPlayId(), 0u);
}

TEST_F(tSoundQueueTest, TheEndOfAPlayedSoundReachesTheQueueThroughTheStage) {
  // The same sound twice: the first one's stream has left the queue's container by then.
  gQueueSound(2);
  gQueueSound(2);
  const uint32_t first = mQueue().mGetPlayId();
  std::vector<int32_t> types;
  // The limit of 20 rounds makes a queue that never empties fail the checks below instead of
  // hanging the test.
  for (int32_t i = 0; i < 20 && mQueue().mGetCount() > 0; ++i)
    for (int32_t type : mRunSound(1)) types.push_back(type);
  EXPECT_EQ(mQueue().mGetCount(), 0u);
  // One end for each of the two plays: the second sound starts on the first one's event, so a lost
  // event would leave the count above 0.
  EXPECT_EQ(std::count(types.begin(), types.end(), int32_t(kEvtStreamDone)), 2);
  EXPECT_NE(mQueue().mGetPlayId(), first);
  EXPECT_EQ(mQueue().mGetSounds().mCount(), 0);
}

}  // namespace
