// A whole Ravelstone game through the real program in-process, on the headless window with the
// real cast and a fake clock: from the title the Ravelstone command opens the set-up, Enter starts
// a game against the computer, the greedy player plays the person's seat through the same packets
// a click sends (the computer the other), the game reaches its end, the result shows its texts,
// Escape closes it, the wall of fame takes a winning score, the reward's wipe runs until Escape
// skips it, its dialog (pinned) leads to the next set-up, whose Cancel goes back to the title with
// no Ravelstone screen left, and the program quits. A second road saves a game a few turns in
// with Save a Game, plays on and loads it back with Load a Game, then quits; a new process over the
// same folder loads it from the title: both loads give the board that was saved. The parts start
// once a process, so each run has a process of its own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileInit.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tDialogObj.h"
#include "game/app/tIntroObj.h"
#include "game/app/tMyStage.h"
#include "game/app/tPartManifest.h"
#include "game/app/tRVActionsDialog.h"
#include "game/app/tRVDialogs.h"
#include "game/app/tPairlockSounds.h"
#include "game/app/tRVPlayScreen.h"
#include "game/app/tRVReward.h"
#include "game/modes/tWallOfFameDialog.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTitleDialogs.h"
#include "game/app/tTitleMenu.h"
#include "game/app/tests/tRoadRun.h"
#include "game/app/tStageLinks.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tMenuTagTable.h"
#include "game/ravelstone/tRVNetLink.h"
#include "game/ravelstone/tRVTable.h"
#include "engine/foundation/tRandom.h"
#include "game/net/tGameEvents.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessFileDialogs.h"
#include "engine/foundation/tEvtViews.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "tools/framecmp/tBmpPicture.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tSystemClock.h"
#include "platform/tWindowBackend.h"

namespace {

constexpr int32_t kFrameLimit = 6000;
constexpr int32_t kPictureFrames = 40;

class tQuietBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string&, const std::string&, int kind) override {
    return kind == 2 || kind == 3 ? kAnswerYes : kAnswerOk;
  }
};

void gKey(int32_t key) {
  tWindowMessage out;
  out.fMessage = kMsgKeyDown;
  out.fWord = key;
  out.fLong = key;
  gWindowBackend().mPostMessage(out);
}

template <typename T>
T* gOpenHandler() {
  tPairlockDialogObj* layer = gDialogLayers[kGameDialogLayer];
  return layer != nullptr && layer->mIsOpen() ? dynamic_cast<T*>(layer->mGetHandler()) : nullptr;
}

class tRVRoadStage : public tMyStage {
 public:
  enum eStep { kTitle, kSetup, kPlay, kResult, kAfterResult, kReward, kSetupAgain, kBackToTitle, kQuitting };
  explicit tRVRoadStage(tFakeSystemClock& clock) : fClock(clock) {}

  // The deal comes from a fixed seed.
  int32_t mHandleGameEvent(const tEvtRecord& event, int32_t* pending) override {
    if (tAppEvent::mIs(event, kGameEventRVStart)) gRandomSeed = 4242;
    return tMyStage::mHandleGameEvent(event, pending);
  }

  void mFrame() override {
    // The game's own waits (the computer's thinking, the removals) pass in fewer frames.
    fClock.mAdvanceMilliseconds(fStep == kPlay ? 150 : 20);
    tMyStage::mFrame();
    if (++fFrames > kFrameLimit && fStep != kQuitting) mFail("the road did not reach its end in time");
    if (fFrames % 500 == 0 && fStep != kQuitting) mTrace(("frame " + std::to_string(fFrames)).c_str());
    // A road that ends and still gets frames has lost its quit.
    if (fStep == kQuitting && ++fQuitFrames == 2000) mFail("the program did not quit");
    mStepRoad();
  }

  void mFail(const std::string& why) {
    if (fStep == kQuitting && fQuitFrames < 2000) return;
    fProblems += why + " (step " + std::to_string(fStep) + ", frame " + std::to_string(fFrames) + ")\n";
    if (tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager))
      fProblems += "the board then: " + gRVBoardLine(screen->mGame()) + "\n";
    mTrace(fProblems.c_str());
    fStep = kQuitting;
    gGetEvtMgr().mRequestQuit(1, false);
  }

  // Progress for a person watching the run (J8_ROAD_TRACE names a file).
  static void mTrace(const char* line) {
    const char* path = std::getenv("J8_ROAD_TRACE");
    if (path == nullptr) return;
    if (std::FILE* trace = std::fopen(path, "a")) {
      std::fprintf(trace, "%s\n", line);
      std::fclose(trace);
    }
  }

  static bool mTitleShown() {
    const auto* intro = dynamic_cast<const tIntroObj*>(gIntro);
    return intro != nullptr && intro->mGetStep() == tIntroObj::kTitleStep;
  }

  void mStepRoad() {
    switch (fStep) {
      case kTitle:
        if (mTitleShown()) {
          gTitlePostMenuCommand(kCmdRavelstone);
          fStep = kSetup;
        }
        break;
      case kSetup:
        if (gOpenHandler<tRVSetup>() != nullptr) {
          fSetupShown = true;
          gKey(13);
        }
        if (tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager);
            screen != nullptr && screen->mTileSpriteCount() > 0 && gIntro == nullptr) {
          fTiles = screen->mTileSpriteCount();
          fSpaces = screen->mSpaceSpriteCount();
          fPanel = gRVActionsDialog != nullptr;
          fTileSet = screen->mGetTileSetName().mToUTF8();
          fTileSetFellBack = screen->mTileSetFellBack();
          // The game's sound options are its screen's.
          screen->mSetOptionOff(tTileGameUIManager::kOptionSounds);
          fSoundsFollow = !gSoundsAreOn();
          screen->mSetOptionOn(tTileGameUIManager::kOptionSounds);
          fSoundsFollow = fSoundsFollow && gSoundsAreOn();
          fStep = kPlay;
          fPlayFrame = fFrames;
        }
        break;
      case kPlay: {
        tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager);
        if (screen == nullptr) return mFail("the Ravelstone screen went away during the game");
        tRVGame& game = screen->mGame();
        // Other work of the program draws from the shared generator as real time goes; the game's
        // moves must not follow it.
        if (fFrames % 7 == 0) gRandomNext();
        fComputer = fComputer || game.mOpponent() != nullptr;
        // The board as it was dealt, once it has settled, before the first move.
        if (fFrames - fPlayFrame < kPictureFrames) break;
        if (fFrames - fPlayFrame == kPictureFrames) {
          fPicture = gHeadlessDisplay().mEncodeBMP();
          fStartText = gRVActionsDialog != nullptr ? gRVActionsDialog->mWallText().mToUTF8() : std::string();
        }
        if (std::getenv("J8_ROAD_TRACE") != nullptr) {
          const std::string board = gRVBoardLine(game);
          if (board != fLastBoard) mTrace(("frame " + std::to_string(fFrames) + " " + board).c_str());
          fLastBoard = board;
        }
        if (gRVManager->mGetOutcome() != 0) {
          fOutcome = gRVManager->mGetOutcome();
          fStep = kResult;
          break;
        }
        if (!fPersonHeld && gPairlockNet != nullptr && game.mClickQueue().empty() && game.mPairQueue().empty() &&
            game.mSpaceClickQueue().empty()) {
          tRVNetLink link(*gPairlockNet);
          fPerson.mStep(game, 0, link, gPairlockNet->mGetNetTime());
        }
        break;
      }
      case kResult:
        if (tRVGameResult* result = gOpenHandler<tRVGameResult>(); result != nullptr && ++fResultFrames > 5) {
          // The result as it shows, for a person checking the look (J8_ROAD_PICTURE names a file).
          if (const char* picture = std::getenv("J8_ROAD_PICTURE")) {
            tBmpPicture shown;
            std::string error;
            if (gDecodeBmp(gHeadlessDisplay().mEncodeBMP(), shown, error)) gWritePng24(picture, shown);
          }
          fWinner = result->mWinnerText().mToUTF8();
          fSlayerLine = result->mSlayerScoreText().mToUTF8();
          gKey(27);
          fStep = kAfterResult;
        }
        break;
      case kAfterResult:
        // A winning score of the person enters the empty wall of fame; Escape leaves it.
        if (tWallOfFameDialog* wall = gOpenHandler<tWallOfFameDialog>(); wall != nullptr && !wall->mIsClosed()) {
          if (!fWallShown) gKey(27);
          fWallShown = true;
        }
        if (gRVRewardObj != nullptr) {
          fRewardOutcome = gRVRewardObj->mOutcome();
          fStep = kReward;
        } else if (gOpenHandler<tRVSetup>() != nullptr) {
          fStep = kSetupAgain;  // a tie has no reward
        }
        break;
      case kReward: {
        tRVRewardObj* reward = gRVRewardObj;
        // Leaving the reward's dialog opens the next set-up; the show stays until the next game.
        if (gOpenHandler<tRVSetup>() != nullptr || reward == nullptr) {
          fStep = kSetupAgain;
          break;
        }
        ++fRewardFrames;
        if (reward->mWipePlaying() && fRewardFrames == 3) {
          fWipeSeen = gRVRewardObj->mWipeSeq().mGetParent() == reward;
          gKey(27);
        }
        if (reward->mShowDone() && ++fDialogFrames == 5) {
          fRewardPicture = gHeadlessDisplay().mEncodeBMP();
          gKey(27);
        }
        break;
      }
      case kSetupAgain:
        if (gOpenHandler<tRVSetup>() != nullptr) {
          fSetupAgain = true;
          gKey(27);
          fStep = kBackToTitle;
        }
        break;
      case kBackToTitle:
        if (mTitleShown() && gRVManager == nullptr && gRVActionsDialog == nullptr) {
          fBackAtTitle = true;
          fStep = kQuitting;
          tWindowMessage out;
          out.fMessage = kMsgClose;
          gWindowBackend().mPostMessage(out);
        }
        break;
      case kQuitting: break;
    }
  }

  tFakeSystemClock& fClock;
  tRVGreedyPlayer fPerson;
  bool fPersonHeld = false;  // the person makes no move while set
  eStep fStep = kTitle;
  int32_t fFrames = 0, fQuitFrames = 0, fResultFrames = 0, fPlayFrame = 0, fTiles = 0, fSpaces = 0, fOutcome = 0;
  int32_t fRewardFrames = 0, fDialogFrames = 0, fRewardOutcome = 0;
  std::vector<uint8_t> fPicture, fRewardPicture;
  bool fWallShown = false, fWipeSeen = false, fSetupAgain = false;
  std::string fStartText;
  bool fSetupShown = false, fPanel = false, fComputer = false, fBackAtTitle = false;
  bool fSoundsFollow = false;
  std::string fProblems, fWinner, fSlayerLine, fLastBoard, fTileSet;
  bool fTileSetFellBack = true;
};

#define J8_CHECK(condition) \
  if (!(condition)) problems += std::string("failed: ") + #condition + "\n"

// One run of the program in this process, over the writable folder `home` (a fresh one when null),
// on the headless window with a fake clock: the stage plays, then `check` adds what it finds
// wrong. The list of problems (empty when none) comes back.
template <typename Stage, typename Check>
std::string gRunProgram(const char* home, Check check) {
  std::string problems;
  tQuietBoxes boxes;
  road::tRoadRun run(boxes, gStageLinks(), home);
  Stage stage(run.fClock);
  const int32_t code = gWinMain();
  problems += stage.fProblems;
  J8_CHECK(code == 0);
  check(stage, problems);
  return problems;
}

[[noreturn]] void gExitWith(const std::string& problems) {
  std::fputs(problems.c_str(), stderr);
  std::exit(problems.empty() ? 0 : 1);
}

TEST(tRVRoadDeathTest, AGameAgainstTheComputerGoesFromTheTitleToItsResultAndBack) {
  EXPECT_EXIT(
      {
        gExitWith(gRunProgram<tRVRoadStage>(nullptr, [](tRVRoadStage& stage, std::string& problems) {
          J8_CHECK(stage.fSetupShown);
          J8_CHECK(stage.fTiles == 152);
          J8_CHECK(stage.fSpaces > 0);
          J8_CHECK(stage.fPanel);
          // The scene's own large sheet, with the power tile's face, is found usable: no fallback
          // to the built-in set.
          J8_CHECK(stage.fTileSet.size() == 12 && stage.fTileSet.substr(3) == "TSETL.BMP");
          J8_CHECK(!stage.fTileSetFellBack);
          if (stage.fTileSet.size() != 12) problems += "tile set: " + stage.fTileSet + "\n";
          J8_CHECK(stage.fComputer);
          J8_CHECK(stage.fSoundsFollow);
          // The seed's game ends the same on any machine, however busy: the Master's big win.
          J8_CHECK(stage.fOutcome == kRVMasterBigWin);
          J8_CHECK(!stage.fWinner.empty());
          J8_CHECK(stage.fSlayerLine.find("Slayer") != std::string::npos);
          J8_CHECK(stage.fBackAtTitle);
          J8_CHECK(stage.fSetupAgain);
          // The win runs the reward for its outcome, the wipe first.
          J8_CHECK(stage.fRewardOutcome == stage.fOutcome);
          J8_CHECK(stage.fWipeSeen);
          J8_CHECK(!stage.fRewardPicture.empty());
          J8_CHECK(stage.fStartText == "Wall: 135");
          if (!problems.empty()) problems += "winner text: " + stage.fWinner + "\n";
          // The dealt board with the panel, pinned; the picture stays beside the test when it differs.
          tBmpPicture frame;
          tBmpPicture expected;
          std::string error;
          J8_CHECK(gDecodeBmp(stage.fPicture, frame, error));
          gWritePng24("ravelstone-start.png", frame);
          J8_CHECK(gReadPicture(std::string(J8_TEST_DATA_DIR) + "/ravelstone_start.png", expected, error));
          const tPictureDifference difference = gComparePictures(expected, frame, 0);
          if (difference.fPixels != 0)
            problems += "the dealt board differs from ravelstone_start.png in " + std::to_string(difference.fPixels) +
                        " pixels; see ravelstone-start.png\n";
          // The reward's dialog over the closed stage, its outcome lines and all, pinned the same way.
          tBmpPicture reward;
          tBmpPicture expectedReward;
          J8_CHECK(gDecodeBmp(stage.fRewardPicture, reward, error));
          gWritePng24("ravelstone-reward.png", reward);
          J8_CHECK(gReadPicture(std::string(J8_TEST_DATA_DIR) + "/ravelstone_reward.png", expectedReward, error));
          const tPictureDifference rewardDifference = gComparePictures(expectedReward, reward, 0);
          if (rewardDifference.fPixels != 0)
            problems += "the reward differs from ravelstone_reward.png in " + std::to_string(rewardDifference.fPixels) +
                        " pixels; see ravelstone-reward.png\n";
          // The person plays the Slayer: a Slayer win enters the empty wall of fame, a Master win not.
          J8_CHECK(stage.fWallShown == (stage.fOutcome == 1 || stage.fOutcome == 3));
        }));
      },
      testing::ExitedWithCode(0), "");
}

// --- Save, quit, load ------------------------------------------------------------------------------

// The shared state of a board without tile ids: a rebuilt board numbers its tiles in its own order,
// so the last removed tile is compared by its face, and the removed pile on the Match position by
// its faces (the position itself names whichever of them was read last).
std::string gBoardOf(tRVGame& game) {
  std::string line = gRVBoardLine(game);
  line.erase(line.rfind('|'));
  const tTilePos* match = game.mGetLayout().mMatchPosition();
  // The positions are the entries before the first bar.
  std::istringstream positions(line.substr(0, line.find('|')));
  std::string rest = line.substr(line.find('|')), cell;
  line.clear();
  for (int32_t i = 0; std::getline(positions, cell, ','); ++i) line += (i == match->fIndex ? "M" : cell) + ",";
  line += rest;
  std::vector<int32_t> pile;
  for (int32_t i = 0; i < game.mNumTiles(); ++i)
    if (game.mGetTile(i)->fPos == match) pile.push_back(game.mGetTile(i)->fTileface);
  std::sort(pile.begin(), pile.end());
  line += "|pile";
  for (int32_t face : pile) line.append(" ").append(std::to_string(face));
  if (game.fLastRemovedTile >= 0) line += "|last " + std::to_string(game.mGetTile(game.fLastRemovedTile)->fTileface);
  line += "|names " + (gRVActionsDialog != nullptr ? gRVActionsDialog->mGetPlayerName(0).mToUTF8() + "," +
                                                         gRVActionsDialog->mGetPlayerName(1).mToUTF8()
                                                   : std::string("none"));
  return line;
}

std::string gSavePath(const std::string& home) { return home + "/Saved Games/road.sav"; }
std::string gBoardFile(const std::string& home) { return home + "/board.txt"; }

// The first run: a game a few turns in is saved with Save a Game, played on, and loaded back with
// Load a Game; the saved board is written beside the save, and the program quits.
class tRVSavingStage : public tRVRoadStage {
 public:
  enum eSaving { kPlaying, kHolding, kSaving, kSaved, kPlayedOn, kLoaded, kClosing };
  static constexpr int32_t kHoldFrames = 10;
  using tRVRoadStage::tRVRoadStage;
  void mFrame() override {
    tRVRoadStage::mFrame();
    if (fStep != kPlay || fSaving == kClosing) return;
    tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager);
    if (screen == nullptr) return;
    tRVGame& game = screen->mGame();
    // The person's turn with nothing on its way, and no announcement whose time runs on.
    const bool still = game.mGetCurrentPlayer() == 0 && game.mClickQueue().empty() && game.mPairQueue().empty() &&
                       game.mSpaceClickQueue().empty() && game.mMoveQueue().empty() &&
                       !screen->mCore().mAnyGroupTileRemoving() && game.mGetSelectedTile(0) == nullptr;
    switch (fSaving) {
      case kPlaying:
        // Both roles have scored: the person holds still, and a move still on its way lands first.
        fPersonHeld = still && *game.mScoreOf(kRVSlayer) > 0 && *game.mScoreOf(kRVMaster) > 0;
        if (fPersonHeld) {
          fHeldFrames = 0;
          fSaving = kHolding;
        }
        break;
      case kHolding:
        if (++fHeldFrames < kHoldFrames) break;
        fPersonHeld = still;
        fSaving = still ? kSaving : kPlaying;
        break;
      case kSaving: {
        gHeadlessFileDialogs().mPushAnswer(gSavePath(fHome));
        gPostEvent(tMenuEvent{kCmdSaveGame}.mRecord());
        fSavedBoard = gBoardOf(game);
        fSaving = kSaved;
      } break;
      case kSaved:
        if (std::filesystem::exists(gSavePath(fHome))) {
          fSaved = gBoardOf(game) == fSavedBoard;
          fPersonHeld = false;
          fSaving = kPlayedOn;
        }
        break;
      case kPlayedOn:
        // A move later the board differs; Load a Game brings the saved one back.
        fPersonHeld = still && gBoardOf(game) != fSavedBoard;
        if (fPersonHeld) {
          fChanged = true;
          gHeadlessFileDialogs().mPushAnswer(gSavePath(fHome));
          gPostEvent(tMenuEvent{kCmdLoadGame}.mRecord());
          fSaving = kLoaded;
        }
        break;
      case kLoaded:
        if (++fLoadFrames == 200)
          mFail("Load a Game did not bring the saved board back:\nloaded " + gBoardOf(game) + "\nsaved  " +
                fSavedBoard);
        if (gBoardOf(game) == fSavedBoard) {
          fLoadedBack = true;
          std::ofstream(gBoardFile(fHome)) << fSavedBoard;
          fSaving = kClosing;
          fStep = kQuitting;
          tWindowMessage out;
          out.fMessage = kMsgClose;
          gWindowBackend().mPostMessage(out);
        }
        break;
      default: break;
    }
  }
  std::string fHome = std::getenv("J8_HOME");
  int32_t fSaving = kPlaying, fLoadFrames = 0, fHeldFrames = 0;
  std::string fSavedBoard;
  bool fSaved = false, fChanged = false, fLoadedBack = false;
};

// The second run, a new process over the same folder: Load a Game at the title brings the board
// back as it was saved.
class tRVLoadingStage : public tRVRoadStage {
 public:
  using tRVRoadStage::tRVRoadStage;
  void mFrame() override {
    fClock.mAdvanceMilliseconds(20);
    tMyStage::mFrame();
    if (++fFrames > kFrameLimit && fStep != kQuitting) mFail("the saved game did not come back in time");
    if (fStep == kQuitting) return;
    if (!fAsked && mTitleShown()) {
      gHeadlessFileDialogs().mPushAnswer(gSavePath(std::getenv("J8_HOME")));
      gTitlePostMenuCommand(kTitleLoadGame);
      fAsked = true;
    }
    tRVPlayScreen* screen = tRVPlayScreen::mOf(gRVManager);
    if (!fAsked || screen == nullptr || screen->mTileSpriteCount() == 0) return;
    fLoadedBoard = gBoardOf(screen->mGame());
    fPanel = gRVActionsDialog != nullptr;
    fStep = kQuitting;
    tWindowMessage out;
    out.fMessage = kMsgClose;
    gWindowBackend().mPostMessage(out);
  }
  bool fAsked = false;
  std::string fLoadedBoard;
};

TEST(tRVRoadDeathTest, ASavedGameComesBackInTheSameRunAndAfterARestart) {
  char pattern[] = "/tmp/j8rvsave-XXXXXX";
  const std::string home = mkdtemp(pattern);
  EXPECT_EXIT(gExitWith(gRunProgram<tRVSavingStage>(home.c_str(),
                                                    [](tRVSavingStage& stage, std::string& problems) {
                                                      J8_CHECK(stage.fSaving == tRVSavingStage::kClosing);
                                                      J8_CHECK(stage.fSaved);
                                                      J8_CHECK(stage.fChanged);
                                                      J8_CHECK(stage.fLoadedBack);
                                                    })),
              testing::ExitedWithCode(0), "");
  std::ifstream saved(gBoardFile(home));
  const std::string board((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(board.empty()) << "the first run saved no board";
  EXPECT_NE(board.find("|names "), std::string::npos);
  // Each run is a process of its own: the second starts the program afresh.
  EXPECT_EXIT(gExitWith(gRunProgram<tRVLoadingStage>(home.c_str(),
                                                     [&board](tRVLoadingStage& stage, std::string& problems) {
                                                       J8_CHECK(stage.fPanel);
                                                       J8_CHECK(stage.fLoadedBoard == board);
                                                       if (stage.fLoadedBoard != board)
                                                         problems += "loaded " + stage.fLoadedBoard + "\nsaved  " +
                                                                     board + "\n";
                                                     })),
              testing::ExitedWithCode(0), "");
  std::filesystem::remove_all(home);
}

}  // namespace
