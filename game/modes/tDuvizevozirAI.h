// tDuvizevozirAI: a computer opponent of the races. It moves its own player pointer over the board
// toward a free pair, clicks the two tiles one after the other with the same click move a person's
// click makes (tClickCommand, on the board's network road), and waits for the host's answer like a
// person. Its level (1 to 3) sets how fast its pointer accelerates, how soon it clicks again and
// whether it picks pairs at random or the nearest one.
//
// It sees the game only through its view (tRaceOpponentView): the board it plays on, the screen
// points of the tiles, its pointer, the dialogs and the pause; the stage gives it the real one, a
// test a fake. Random choices draw from the program's shared generator, so a race replays from its
// seed. Main thread only.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"
#include "game/board/tTileLayout.h"

class tPairlockBase;

// What an opponent sees of its race besides its board.
class tRaceOpponentView {
 public:
  enum eEffect : uint32_t { kReverse = 1, kFacedown = 2, kHelp = 4 };
  struct tArea {
    double fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
  };

  virtual ~tRaceOpponentView() = default;
  virtual double mFrameTime() = 0;  // microseconds
  // The board the seat plays on (its own in Corvane, the shared one otherwise); null: none yet.
  virtual tPairlockBase* mBoard(int32_t seat) = 0;
  // Every seat plays on one board (a board of kind 2).
  virtual bool mSharedBoard() = 0;
  // The middle of the tile's sprite; false when it has none.
  virtual bool mTilePoint(int32_t seat, int32_t tile, double& x, double& y) = 0;
  // Pixels per layout unit, vertically.
  virtual double mGridStep(int32_t seat) = 0;
  virtual tArea mBoardArea(int32_t seat) = 0;
  // False when the player pointers are missing.
  virtual bool mHasCursors() = 0;
  virtual void mCursorPoint(int32_t seat, double& x, double& y) = 0;
  virtual void mMoveCursor(int32_t seat, int32_t x, int32_t y) = 0;
  virtual void mShowCursor(int32_t seat, bool shown) = 0;
  virtual bool mDialogOpen() = 0;
  virtual bool mPaused(int32_t seat) = 0;
  virtual bool mCaughtUp() = 0;
  virtual double mNetTime() = 0;  // microseconds
  // The power effects running on the seat's board (eEffect bits).
  virtual uint32_t mEffects(int32_t seat) = 0;
  // The seat that took the Corvane power tile the event carries; -1 for any other event.
  virtual int32_t mPowerTileTaker(const tEvtRecord& event) = 0;
};

class tDuvizevozirAI : public tObjBase {
 public:
  static constexpr double kRethink = 100000;      // microseconds between a lost target and the next choice
  static constexpr double kClickPause = 1000000;  // microseconds after a click, divided by the level
  static constexpr double kFarCost = 10000000;    // a path at least this long is no choice

  // A level outside 1 to 3 plays as the nearest level.
  tDuvizevozirAI(uint32_t player, tRaceOpponentView& view, int32_t level);

  // Chooses the next pair and the tile to head for.
  void mChooseTarget();
  // One frame at frame time `now`.
  void mStep(double now);
  void mIdle() override;
  // A power tile taken by someone else changes the board: the target goes (never consumes).
  bool mHandleEvent(tEvtRecord& event) override;

  const tPositionPair& mTargetPair() const { return fTargetPair; }
  void mClearTarget(bool clear) {
    if (clear) fTarget = nullptr;
  }
  // Both positions hold live tiles that no other player holds.
  bool mIsPairFree(const tPositionPair& pair) const;

  uint32_t mPlayer() const { return fPlayer; }
  int32_t mLevel() const { return fLevel; }
  const tTilePos* mTarget() const { return fTarget; }
  uint8_t mRefused() const { return fRefused; }
  void mCursor(double& x, double& y) const {
    x = fCursorX;
    y = fCursorY;
  }
  double mNextAction() const { return fNextAction; }

  static double mLength(double x, double y);
  static bool mIsCloser(double ax, double ay, double bx, double by);

 private:
  bool mPoint(const tTilePos* position, double& x, double& y);
  void mAim();
  void mArrive(double now);
  int32_t mTileOf(const tTilePos* position) const;

  uint32_t fPlayer;
  tRaceOpponentView& fView;
  tPositionPair fTargetPair;
  tTilePos* fTarget = nullptr;
  double fTargetX = 0, fTargetY = 0;
  double fCursorX = 0, fCursorY = 0;
  double fNextAction = 0;
  double fLastUpdate = 0;
  double fAccel = 0;
  double fVelX = 0, fVelY = 0;
  int32_t fLevel;
  uint8_t fRefused = 0;
  uint8_t fCursorHidden = 0;
  bool fMissingReported = false;
  tPairlockBase* fBoard = nullptr;  // taken afresh each frame
};
