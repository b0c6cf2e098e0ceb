// Every library of the build in one program, the application and the mah-jongg engine among
// them: a symbol two of them define fails this program's link, and a global two of them declare
// differently fails its compile.
#include <gtest/gtest.h>

#include "game/app/tMyStage.h"
#include "game/app/tStageObjects.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

TEST(tWholeProgramLink, TheStageAndAMahJonggGameStandInOneProgram) {
  tMyStage stage;
  EXPECT_EQ(gGetMyStage(), &stage);
  EXPECT_EQ(gMJManager, nullptr);  // the stage's table, none while no table is shown
  tWesternGame game;
  game.mCreatePlayersAndWall({tPlayer::kHuman, 2, 2, 2});
  EXPECT_EQ(gMJGame, &game);
  EXPECT_EQ(game.fWall->mGetTileCount(), 152);
}
