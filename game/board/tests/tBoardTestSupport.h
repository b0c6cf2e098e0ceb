// Test doubles for the board: a play screen that records what the board asks of it, a board
// whose deal is a fixed placement, and a placement that is known to play out to the end.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBoardStage.h"
#include "game/board/tPairlockBase.h"

class tFakeArcade : public tBoardArcade {
 public:
  void mSetMatchTimerOn(int32_t on) override { fTimerOn = on; }
  double mSinceLastMatch() override { return fSince; }
  int32_t mAddScore(int32_t points) override { return fScore += points; }
  int32_t mGetMatchBonusSeconds() override { return 3; }
  void mMarkMatchTime() override { ++fMarks; }
  void mAddTimerSeconds(int32_t seconds) override { fTimerSeconds += seconds; }
  void mShowBonusChit(int32_t tile, int32_t points, bool four, int32_t x, int32_t y) override {
    fChitTile = tile;
    fChitPoints = points;
    fChitFour = four;
    fChitX = x;
    fChitY = y;
  }
  int32_t fTimerOn = 0, fScore = 0, fMarks = 0, fTimerSeconds = 0, fChitTile = -1, fChitPoints = 0, fChitX = 0,
          fChitY = 0;
  bool fChitFour = false;
  double fSince = 10000001.0;
};

class tFakePlayScreen : public tBoardPlayScreen {
 public:
  bool mGetFlagA() override { return fDialogOpen; }
  tTileGameManager* mGetBoard() override { return fBoard; }
  bool mGetOption(int32_t option) override { return option == 7 && fWinnable; }
  void mSetTileLabel(int32_t tile, const char* name) override { fLabels.emplace_back(tile, name); }
  bool mGetTileSpritePosition(int32_t tile, int32_t& x, int32_t& y) override {
    x = 100 + tile;
    y = 200;
    return true;
  }
  int32_t mGetBonusRound() override { return fBonusRound; }
  tBoardArcade* mGetArcade() override { return fArcade; }
  void mRenameGamesMenu() override { ++fRenames; }

  tTileGameManager* fBoard = nullptr;
  bool fDialogOpen = false;
  bool fWinnable = false;
  int32_t fBonusRound = 0;
  int32_t fRenames = 0;
  tBoardArcade* fArcade = nullptr;
  std::vector<std::pair<int32_t, std::string>> fLabels;
};

// Attaches a play screen to a board for the life of a scope.
class tScopedPlayScreen {
 public:
  tScopedPlayScreen(tTileGameManager& board, tBoardPlayScreen* screen) : fBoard(board), fSaved(board.mScreens().fPlay) {
    fBoard.mAttachScreen(screen);
  }
  ~tScopedPlayScreen() { fBoard.mAttachScreen(fSaved); }
  tScopedPlayScreen(const tScopedPlayScreen&) = delete;
  tScopedPlayScreen& operator=(const tScopedPlayScreen&) = delete;

 private:
  tTileGameManager& fBoard;
  tBoardPlayScreen* fSaved;
};

class tFakeStage : public tBoardStage {
 public:
  int32_t mGetPref(const char* key, int32_t fallback) override {
    const std::string name = key;
    if (name == "2PlayerDifficultyForPlayerOne") return fDifficultyOne;
    if (name == "2PlayerDifficultyForPlayerTwo") return fDifficultyTwo;
    return fallback;
  }
  void mPlayVoice(int32_t voice, int32_t) override { fVoices.push_back(voice); }
  void mSetTurnCursorImage(int32_t player) override { fCursor = player; }
  int32_t fDifficultyOne = 1, fDifficultyTwo = 1, fCursor = -1;
  std::vector<int32_t> fVoices;
};

// A board whose deal places the faces it is given, one per layout position.
class tTestBoard : public tPairlockBase {
 public:
  void mNewGame() override { mPlaceFaces(fDealFaces); }
  bool mLoadPattern() override { return true; }

  // One tile per layout position, tile i on position i, with faces[i] (144 past the end).
  void mPlaceFaces(const std::vector<int32_t>& faces) {
    fTiles.clear();
    fLayout.mUnlinkTiles();
    fTiles.reserve(static_cast<size_t>(fLayout.mNumPositions()));
    fTiles.resize(static_cast<size_t>(fLayout.mNumPositions()));
    for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
      tTileObj& tile = fTiles[static_cast<size_t>(i)];
      tile.fTileIndex = i;
      tile.fTileface = i < static_cast<int32_t>(faces.size()) ? faces[static_cast<size_t>(i)] : tTileObj::kNoFace;
      tile.mSetTilePos(fLayout.mPositionAt(i));
      fLayout.mPositionAt(i)->fRemoved = 0;
    }
    fUndoList.clear();
    fBuildList.clear();
    mResetMoveIterator();
  }
  std::vector<int32_t> fDealFaces;
};

// A placement that plays out: the layout is taken apart top-down, free pair by free pair
// (wind 0), and each pair taken gets two faces of one kind. The pairs, in that order, are a
// winning line of play.
struct tSolvablePlacement {
  std::vector<int32_t> fFaces;
  std::vector<std::pair<int32_t, int32_t>> fPlayOrder;
};
tSolvablePlacement gMakeSolvablePlacement(tTileLayout& layout);
