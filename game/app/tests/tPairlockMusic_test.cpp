// The music decisions: the scene tune table, which scenes may have music, which track a request
// plays (title, end of game, the player's choice, random ranges), what is left alone because it
// already plays, and the switches that stop the music.
#include "game/app/tPairlockMusic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "engine/sound/tCDControl.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/play/tPlayManager.h"
#include "game/app/tests/tSoundStageFixture.h"
#include "testsupport/tFakeDisc.h"

namespace {

TEST(gSceneTuneOf, TheTableGivesEachSceneItsTune) {
  const int32_t expected[kMusicScenes] = {1, 1, 1, 1, 1, 1, 0,  0,  0, 4, 4, 4, 4, 4, 5,
                                          9, 8, 8, 6, 6, 6, 10, 10, 4, 8, 7, 7, 7, 8};
  for (int32_t scene = 0; scene < kMusicScenes; ++scene) EXPECT_EQ(gSceneTuneOf(scene), expected[scene]) << scene;
  EXPECT_EQ(gSceneTuneOf(-1), 0);
  EXPECT_EQ(gSceneTuneOf(29), 0);
}

// The scene the tests put the stage in. Of the themes, 9 "MJC" has its theme file and 14 "AST"
// its art in the cast; the others are missing.
class tMusicLinks : public tStageLinks {
 public:
  int32_t mSceneId() override { return fScene; }
  int32_t fScene = 0;
};

class tPairlockMusicTest : public tSoundStageTest {
 protected:
  void mBeforeStart() override {
    mWrite("prog/J8/MJCTANI.J8", "theme");
    fCD = std::make_unique<twCDControl>(&fDisc);
    gSetStageLinks(&fLinks);
    gResetMusicForTests();
    gRandomSeed = 1;
  }
  void TearDown() override {
    tSoundStageTest::TearDown();
    gSetStageLinks(nullptr);
    fCD.reset();
    gResetMusicForTests();
  }
  // The command the disc was sent by the request, "" when none.
  std::string mPlay(int32_t request) {
    fDisc.fLog.clear();
    gPlayMusic(request);
    for (auto it = fDisc.fLog.rbegin(); it != fDisc.fLog.rend(); ++it)
      if (it->rfind("play", 0) == 0 || *it == "stop") return *it;
    return "";
  }

  tFakeDisc fDisc;
  std::unique_ptr<twCDControl> fCD;
  tMusicLinks fLinks;
};

TEST_F(tPairlockMusicTest, ThemesWithoutTheirFilesOrArtHaveNoMusic) {
  fLinks.fScene = 17;
  gFillSceneMusicTable();
  for (int32_t scene = 0; scene <= 8; ++scene) EXPECT_TRUE(gSceneHasMusic(scene)) << scene;
  EXPECT_TRUE(gSceneHasMusic(9));
  EXPECT_TRUE(gSceneHasMusic(14));
  EXPECT_FALSE(gSceneHasMusic(15));
  EXPECT_FALSE(gSceneHasMusic(28));
  // Once per run: a theme installed later has no music until the next run.
  mWrite("prog/J8/OUTTANI.J8", "theme");
  gFillSceneMusicTable();
  EXPECT_FALSE(gSceneHasMusic(15));

  fLinks.fScene = 14;
  EXPECT_EQ(mPlay(kTuneTitle), "play 2-3");
  fLinks.fScene = 17;
  EXPECT_EQ(mPlay(kTuneTitle), "stop");  // scene 17's theme is missing
  EXPECT_EQ(gCurrentTune, kTuneNone);
  fLinks.fScene = 14;
  EXPECT_EQ(gSceneTune(), 5);
  fLinks.fScene = 15;
  EXPECT_EQ(gSceneTune(), 0);
}

TEST_F(tPairlockMusicTest, ARequestAlreadyPlayingIsLeftAlone) {
  EXPECT_EQ(mPlay(kTuneTitle), "play 2-3");  // the title tune, repeated
  EXPECT_EQ(gCurrentTune, kTuneTitle);
  EXPECT_EQ(fCD->mGetMode(), twCDControl::kRepeat);
  fCD->mStopPlay();
  EXPECT_EQ(mPlay(kTuneTitle), "");  // even once the disc stopped
  EXPECT_EQ(mPlay(kTuneEndOfGame), "play 3-4");

  // The player's choice resolves to a track: played again only when the disc no longer plays.
  gSetPref(kPrefTune, 3);
  EXPECT_EQ(mPlay(kTunePlayersChoice), "");
  fCD->mStopPlay();
  EXPECT_EQ(mPlay(kTunePlayersChoice), "play 3-4");

  // The scene's own tune; scene 7 has none, and the music goes on.
  gSetPref(kPrefTune, kTunePlayersChoice);
  fLinks.fScene = 9;
  EXPECT_EQ(mPlay(kTunePlayersChoice), "play 4-5");
  fLinks.fScene = 7;
  EXPECT_EQ(mPlay(kTunePlayersChoice), "");
  EXPECT_EQ(gCurrentTune, 4);
  EXPECT_TRUE(fCD->mIsPlaying());
  for (int32_t nothing : {0, -3}) {
    EXPECT_EQ(mPlay(nothing), "");
    EXPECT_EQ(gCurrentTune, 4);
  }
}

TEST_F(tPairlockMusicTest, RandomMusicPlaysALoopingRangeOfTheMusicTracks) {
  struct tCase {
    uint32_t fTracks;
    const char* fCommand;
  };
  // The range is track 4 to the last but one.
  for (const tCase c : {tCase{10, "play 5-10"}, tCase{5, "play 4-5"}, tCase{3, ""}}) {
    fDisc.fTracks = c.fTracks;
    gCurrentTune = kTuneNone;
    fCD->mStopPlay();
    gRandomSeed = 1;
    const std::string command = mPlay(kTuneRandom);
    EXPECT_EQ(gCurrentTune, kTuneRandom) << c.fTracks;
    if (c.fTracks == 10) {
      gRandomSeed = 1;
      const int32_t start = 4 + gRandomNext() % 6;
      EXPECT_EQ(command, "play " + std::to_string(start) + "-10");
      EXPECT_EQ(fCD->mGetCurrentTrack(), uint32_t(start));
    } else {
      EXPECT_EQ(command, c.fCommand) << c.fTracks;
    }
  }
  // The player's choice of random music goes on while the disc plays, and starts it again after.
  fDisc.fTracks = 10;
  gCurrentTune = kTuneNone;
  EXPECT_NE(mPlay(kTunePlayersChoice), "");
  EXPECT_EQ(mPlay(kTunePlayersChoice), "");
  EXPECT_EQ(mPlay(kTuneRandom), "");
  fCD->mStopPlay();
  EXPECT_EQ(mPlay(kTuneRandom), "");  // the same request: left alone
  EXPECT_NE(mPlay(kTunePlayersChoice), "");
}

TEST_F(tPairlockMusicTest, TheMusicSwitchesStopIt) {
  struct tCase {
    const tPrefKey& fKey;
    int32_t fRequest;
  };
  for (const tCase c : {tCase{kPrefMusicTitleScreen, kTuneTitle}, tCase{kPrefMusicEndOfGame, kTuneEndOfGame},
                        tCase{kPrefMusic, kTuneRandom}, tCase{kPrefMusic, 6}}) {
    gSetPref(kPrefMusicTitleScreen, 1);
    gSetPref(kPrefMusicEndOfGame, 1);
    gSetPref(kPrefMusic, 1);
    gCurrentTune = kTuneNone;
    EXPECT_NE(mPlay(c.fRequest), "") << c.fKey.fName;
    gSetPref(c.fKey, 0);
    EXPECT_EQ(mPlay(c.fRequest), "stop") << c.fKey.fName;
    EXPECT_EQ(gCurrentTune, kTuneNone);
    EXPECT_FALSE(fCD->mIsPlaying());
  }
  // The title screen's switch does not silence the other music.
  gSetPref(kPrefMusic, 1);
  gSetPref(kPrefMusicTitleScreen, 0);
  EXPECT_EQ(mPlay(6), "play 6-7");
  gStopMusic();
  EXPECT_EQ(gCurrentTune, kTuneNone);
  EXPECT_FALSE(fCD->mIsPlaying());

  // In a game, its music option alone decides, whatever the request.
  gSetPref(kPrefMusicTitleScreen, 1);
  tPlayManager game;
  gPlayManager = &game;
  EXPECT_EQ(mPlay(kTuneTitle), "play 2-3");
  gSetPref(kPrefMusic, 0);
  EXPECT_EQ(mPlay(kTuneTitle), "stop");
  gPlayManager = nullptr;
  EXPECT_EQ(mPlay(kTuneTitle), "play 2-3");

  ASSERT_TRUE(fCD->mSetVolume(200));
  EXPECT_EQ(gGetMusicVolume(), fCD->mGetVolume());
  EXPECT_NEAR(double(gGetMusicVolume()), 200, 1);
}

}  // namespace
