// A loaded arcade game through the stage's links: it gets its run on the play manager with the
// bar at the saved seconds; saved out of moves or time (phase 2) its stage starts again with the
// stage-start score, saved at a result (phase 1) it stands as saved for the game flow.
#include <gtest/gtest.h>

#include "game/app/tStageLinks.h"
#include "game/app/tTileSaveFormat.h"
#include "game/board/tTileGameTypes.h"
#include "game/modes/tArcadeGame.h"
#include "game/modes/tArcadeStatus.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"

namespace {

TEST(tStageArcadeTest, ALoadedArcadeGameGetsItsRunAndAStageSavedOutOfTimeStartsAgain) {
  const tArcadeStatus kept = gArcadeStatus;
  for (const int32_t phase : {kArcadePhaseRestartStage, kArcadePhaseStageDone}) {
    SCOPED_TRACE(phase);
    tPlayManager manager;
    tPairlockBase& board = manager.mGetBoard2();
    gDealBuiltInBoard(board, kShowcaseSeed);
    board.mSetGameType(kGameArcade);
    manager.mAttachScreenToBoard();
    const int32_t tiles = board.mNumTiles();
    board.mUpdateMoveList();
    const tPositionPair pair = board.mMoveList().front();
    ASSERT_TRUE(
        board.mRemovePair(0, 0, pair.fFirst->mGetTileObj()->fTileIndex, pair.fSecond->mGetTileObj()->fTileIndex));
    board.mFinishRemovals();

    tArcadeSaveFields fields;
    fields.fStage = 3;
    fields.fLevel = 1;
    fields.fTimerSetting = 120;
    fields.fSecondsLeft = 40;
    fields.fScore = 900;
    fields.fSavedScore = 700;
    fields.fTries = 1;
    fields.fPhase = phase;
    tStageLinks links;
    links.mSetArcadeSave(fields);
    links.mRestoreArcadeScreen(manager, fields);
    tArcadeGame* run = tArcadeGame::mOf(&manager);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(gArcadeStatus.mIsPlaying());
    EXPECT_EQ(links.mBonusRound(manager), 0);
    if (phase == kArcadePhaseRestartStage) {
      EXPECT_EQ(gArcadeStatus.mGetPhase(), kArcadePhasePlaying);
      EXPECT_EQ(board.mNumTiles(), tiles) << "the stage's starting deal";
      EXPECT_EQ(gArcadeStatus.mGetScore(), 700) << "the stage-start score";
      EXPECT_EQ(run->mTimerBar().mGetSecondsShown(), 122) << "a full bar for the stage again";
    } else {
      EXPECT_EQ(gArcadeStatus.mGetPhase(), kArcadePhaseStageDone) << "the game flow goes on from it";
      EXPECT_EQ(board.mNumTiles(), tiles - 2);
      EXPECT_EQ(gArcadeStatus.mGetScore(), 900);
      EXPECT_EQ(run->mTimerBar().mGetSecondsShown(), 42) << "the saved seconds";
    }
    // A second restore keeps the one run.
    links.mRestoreArcadeScreen(manager, fields);
    EXPECT_EQ(tArcadeGame::mOf(&manager), run);
  }
  gArcadeStatus = kept;
}

}  // namespace
