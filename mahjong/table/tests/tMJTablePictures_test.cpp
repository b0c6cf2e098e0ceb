// The table drawn headless with the generated art, the built cast, strings and fonts: every picture,
// sound and text the table can ask for is in the data, and a Chinese hand of four computer players drawn
// at 960 x 720 and at 640 x 480 a dozen discards in is pinned picture by picture. Each run leaves
// its pictures in the test's build folder (mjtable-<width>.png); copy one over
// tests/data/mjtable_<width>.png when a change to the look is meant.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/tStringTags.h"
#include "game/play/tSpriteRef.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJHintBox.h"
#include "mahjong/table/tMJMarkers.h"
#include "mahjong/table/tMJTableDisplay.h"
#include "testsupport/tMJTableScreen.h"
#include "mahjong/table/tests/tMJTableHarness.h"
#include "tools/framecmp/tBmpPicture.h"

namespace {

// The names come from the functions in the table's own headers, run over each style, width,
// script, view and seat asked for here, so a new naming rule is covered without listing its
// results. Failures are collected rather than asserted one by one, which lets a single run go
// through the whole set before it reports.
TEST(tMJTableData, EveryPictureAndTextTheTableAsksForIsInTheData) {
  tMJScreen screen(960);
  std::vector<std::string> missing;
  const auto need = [&](const tString& name) {
    // An id of 0 counts as absent. A name asked for again in another round of the loops is pushed
    // again, so the count in the final message can exceed the number of distinct pictures.
    if (gCastIdOf(name) == 0) missing.push_back(name.mToUTF8());
  };
  tMJStageHooks prefs;
  // Each row pairs the preference switched on with the letter that must then stand at index 2 of
  // the chosen face prefix.
  const char* styles[][2] = {
      {"BlackStyleMJArt", "B"}, {"JapaneseStyleMJArt", "J"}, {"ChineseStyleMJArt", "C"}, {"", "A"}};
  for (const auto& style : styles) {
    struct tStylePrefs : tMJStageHooks {
      const char* fKey;
      int32_t fScript;
      // The keys are compared as std::string because comparing two char pointers would test
      // addresses, not text. A key that is neither the script nor the chosen style gets the
      // caller's fallback, so the chooser's own defaults stay in play.
      int32_t mGetPref(const char* key, int32_t fallback) override {
        if (std::string(key) == "JapaneseMJArt") return fScript;
        return std::string(key) == fKey ? 1 : fallback;
      }
    };
    for (const int32_t width : {640, 960}) {
      for (const int32_t script : {0, 1}) {
        tStylePrefs chooser;
        chooser.fKey = style[0];
        chooser.fScript = script;
        const tMJArt art = gMJChooseArt(chooser, width, false);
        EXPECT_EQ(art.fFacePrefix[2], style[1][0]);
        for (int32_t view = 0; view < 4; ++view) {
          // Both ends count: kinds 0 to 41 make 42 faces for each of the four views.
          for (int32_t kind = 0; kind <= 41; ++kind) need(gMJFaceName(art, gMJFaceNumber(kind, false), view));
          // These three kinds are asked for a second time with the flag set, since the loop above
          // only covers their faces with it clear.
          for (const int32_t kind : {4, 13, 22}) need(gMJFaceName(art, gMJFaceNumber(kind, true), view));
          need(gMJFaceName(art, gMJFaceNumber(kMJJoker, false), view));
          // 43 is passed directly as a face number, not as a kind turned into one by
          // gMJFaceNumber.
          need(gMJFaceName(art, 43, view));
        }
        for (int32_t i = 0; i < 5; ++i) need(gMJEdgeName(art, i));
      }
      // From here on the names depend on the width but not on the script, so they sit outside the
      // script loop.
      const char size = width == 640 ? 'S' : 'L';
      for (int32_t i = 0; i < 5; ++i) need(gMJShadowName(size, i));
      for (int32_t i = 0; i < 3; ++i) need(gMJHiliteName(size, i));
      for (int32_t seat = 0; seat < 4; ++seat) {
        for (int32_t wind = 0; wind < 4; ++wind) {
          // Two rule sets by two art settings, for each wind and seat, ask for 4 x 4 x 2 x 2 = 64
          // markers per width.
          for (const int32_t ruleSet : {kMJAmerican, kMJChinese})
            for (const bool japaneseArt : {false, true})
              need(gMJWindMarkerName(ruleSet, wind, width, japaneseArt, seat));
        }
        need(gMJBoneMarkerName(width, seat));
      }
    }
  }
  for (int32_t value = 1; value <= 6; ++value) need(gMJDieName(value));
  for (const char* name : {"VARDSH", "MJGGJT", "MJGGJN", "MJGYFS", "MJGYBS", "MJGGB", "MJGBGR", "MJTPAL"})
    need(tString(name));
  for (int32_t kind = 0; kind <= 41; ++kind) need(gMJSequenceName(kind));
  // The voice callouts of the three styles ("", "J", "I") by the four seats' voices.
  for (const char* style : {"", "J", "I"})
    for (const char seat : {'E', 'S', 'W', 'N'})
      for (const char* call : {"10", "07", "08", "09", "31", "32", "27", "28", "29", "30", "33"})
        need(tString("VARS") + style + std::string(1, seat).c_str() + call);
  // The background pictures of the four art styles in both sizes.
  for (const char* style : {"AmericanStyleMJArt", "JapaneseStyleMJArt", "BlackStyleMJArt", "ChineseStyleMJArt"}) {
    for (const int32_t width : {640, 960}) {
      struct tOneStyle : tMJStageHooks {
        std::string fKey;
        // Unlike the chooser above, this one ignores the fallback and answers 0 for every other
        // key, so no second style can be on by default.
        int32_t mGetPref(const char* key, int32_t) override { return fKey == key ? 1 : 0; }
      } chooser;
      chooser.fKey = style;
      tMJBackground background;
      std::string why;
      const tString file = gMJBackgroundFileName(chooser, width);
      // The file is really loaded, not just looked up, so a damaged picture fails here too, with
      // its reason added to the name.
      if (!background.mLoadBitmapFile(file, nullptr, why)) missing.push_back(file.mToUTF8() + ": " + why);
    }
  }
  // The message is only built when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << missing.front();
  // The texts: every hint, the box's own notices, every tile name, the plates and the wall count.
  std::vector<std::string> tags;
  for (int32_t i = 0; i < kMJHintCount; ++i) tags.push_back(gMJHintTag(i));
  for (const char* tag : {"tMJHelpNameSeperator",
                          "tMJHelp1DeclinesASecondCharleston",
                          "tMJHelp2OrMoreDeclineASecondCharleston",
                          "tMJHelp1DeclinesOptionalCharleston",
                          "tMJHelp2OrMoreDeclineOptionalCharleston",
                          "tMJHelp1WantsAFrish",
                          "tMJHelp2OrMoreWantAFrish",
                          "tMJHelpWall",
                          "tMJJoker",
                          "tDollarSign",
                          "tUserNameFormatLine1",
                          "tUserNameFormatLine2",
                          "tUserNameFormatLine2A",
                          "tUserNameFormatLine2J",
                          "tPlayerNameFormat",
                          "tPlayerNameFormatA",
                          "tPlayerNameFormatJ",
                          "tReachCount",
                          "tRedealCount",
                          "tWindMarker",
                          "tRoundEast",
                          "tRoundSouth",
                          "tRoundWest",
                          "tRoundNorth",
                          "tDice",
                          "tContextDiceStatus",
                          "tPos0",
                          "tPos1",
                          "tPos2",
                          "tPos3",
                          "tMJDblJ55A",
                          "tMJDblJ56A",
                          "tMJDblJ57A",
                          "tMJDblJ58A",
                          "tMJDblJ73A",
                          "tMJDoraIndicator",
                          "tMJUraDoraIndicator",
                          "tMJKanDoraIndicator",
                          "tMJKanUraDoraIndicator",
                          "tMJHelpWarning",
                          "tMJHelpSweep"})
    tags.push_back(tag);
  for (int32_t kind = 0; kind <= 41; ++kind) tags.push_back(gMJTileNameTag(kind, kind).mToUTF8());
  // Here the two arguments differ: the tile is a joker and the second value is the group kind, a
  // pairing the loop above never makes.
  for (const int32_t kind : {kMJAnyFlower, kMJAnySeason, kMJAnyBonus})
    tags.push_back(gMJTileNameTag(kMJJoker, kind).mToUTF8());
  std::vector<std::string> untold;
  for (const std::string& tag : tags)
    if (gGetStringId(tag.c_str()) == 0) untold.push_back(tag);
  EXPECT_TRUE(untold.empty()) << untold.size() << " tags without a text, the first " << untold.front();
}

// A Chinese table on the headless stage, its hand played a dozen discards in.
void gExpectTablePinned(int32_t width) {
  tMJScreen screen(width, true);
  // Declared before the harness, which is given its bare pointer: locals are destroyed in reverse
  // order, so the display outlives the harness.
  auto display = std::make_unique<tMJTableDisplay>();
  // The fixed seed 58 makes the hand repeatable; another seed would deal another table and no
  // longer match the pinned pictures.
  tTableHarness table(kMJChinese, 58, 2, nullptr, display.get());
  tMJManager& manager = *table.fTable;
  screen.mStage().mAddChild(&manager);
  // The height is three quarters of the width: 960 gives 720 and 640 gives 480.
  manager.mSetBounds(0, 0, width, width * 3 / 4);
  display->mAttach(manager, width);
  manager.mAddChild(display.get());
  display->mBuildTable();
  tGame& game = *manager.mGetGame();
  bool reached = false;
  // The frame limit turns a stalled game into a failed assertion instead of an endless loop.
  for (int32_t i = 0; i < 20000 && !reached; ++i) {
    screen.mAdvance(static_cast<uint32_t>(tTableHarness::kStep / 1000));
    ASSERT_TRUE(table.mFrame()) << table.fFault;
    // Both conditions must hold in the same frame. The twelfth discard may fall while the game is
    // in another state, so the test is "at least 12" and the picture waits for the next player's
    // turn.
    reached = game.mGetState() == tGame::kPlayerTurn && game.fDiscardCount >= 12;
  }
  ASSERT_TRUE(reached);
  // The display catches up with the clock first, then the stage runs a frame; encoding earlier
  // would capture an older picture.
  display->mIdle();
  screen.mStage().mRunFrame();
  tBmpPicture frame;
  std::string error;
  ASSERT_TRUE(gDecodeBmp(gHeadlessDisplay().mEncodeBMP(), frame, error)) << error;
  const std::string actual = "mjtable-" + std::to_string(width) + ".png";
  // Written before the pinned picture is read, so the new one is there to look at even when the
  // pinned one is absent or differs.
  ASSERT_TRUE(gWritePng24(actual, frame));
  const std::string golden = std::string(J8_TEST_DATA_DIR) + "/mjtable_" + std::to_string(width) + ".png";
  tBmpPicture expected;
  ASSERT_TRUE(gReadPicture(golden, expected, error)) << error << " (the new picture is " << actual << ")";
  // With a tolerance of 0 and no differing pixel allowed, the smallest change in colour fails the
  // test.
  const tPictureDifference difference = gComparePictures(expected, frame, 0);
  EXPECT_EQ(difference.fPixels, 0) << "differs from " << golden << " first at (" << difference.fFirstX << ", "
                                   << difference.fFirstY << "); the new picture is " << actual;
  // Display and manager are still held by the locals above, so each is taken off its parent, the
  // inner one first, before those locals are destroyed.
  manager.mRemoveChild(display.get(), false);
  screen.mStage().mRemoveChild(&manager, false);
}

TEST(tMJTablePictures, TheLargeTableAHandInIsAsPinned) { gExpectTablePinned(960); }
TEST(tMJTablePictures, TheSmallTableAHandInIsAsPinned) { gExpectTablePinned(640); }

}  // namespace
