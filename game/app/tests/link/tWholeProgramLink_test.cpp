// Every game library and the mah-jongg engine in one program: a symbol defined twice fails this
// program's link. The stage's side lives in its own file, so that the two sides' headers never
// meet in one translation unit.
#include <gtest/gtest.h>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

bool gLinkAppSideStands();

TEST(tWholeProgramLink, TheStageAndAMahJonggGameStandInOneProgram) {
  EXPECT_TRUE(gLinkAppSideStands());
  tWesternGame game;
  game.mCreatePlayersAndWall({tPlayer::kHuman, 2, 2, 2});
  EXPECT_EQ(game.fWall->mGetTileCount(), 152);
}
