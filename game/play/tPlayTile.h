// tPlayTile: the screen control of one tile of a board. Its manager keeps one per layout position
// (tTileGameUIManager's tile array), links it to a board tile, places it on the grid and lets it
// take the mouse. The play tile draws the tile's body (its front or back picture) and owns the
// seven layers drawn with it: removal sequence, face, shadow, selection, free-tile and marker
// highlights and the arcade chit, each entered separately in the manager's part list.
//
// A press is the only way the player changes the game: accepted by the board, it becomes one
// tile-clicked packet for the seat this machine plays (the tile is selected when the host's answer
// comes back); refused, it gives feedback (sound 1, the next-frame event {0x1000, 2, code}).
// Holding the button shows the matching tiles; the pointer shows whether a tile is free; a context
// click shows the tile's name and state in a popup menu. Per-frame and drawing code never throws
// for data from a peer or a file: a bad face or a missing tile is reported once and drawn as the
// back cell. Main thread only.
#pragma once

#include <cstdint>

#include "engine/ui/tControl.h"
#include "game/board/tTileObj.h"
#include "game/play/tArcadeChit.h"
#include "game/play/tPlayLayers.h"
#include "game/play/tPlaySeq.h"
#include "game/play/tSpriteRef.h"

class tTileGameUIManager;

struct tGridPoint {
  int32_t fX = -1;
  int32_t fY = -1;
  int32_t fLayer = -1;
  bool operator==(const tGridPoint&) const = default;
};

class tPlayTile : public tDragObject {
 public:
  // Feedback codes of a refused press and of the context help (the next-frame event {0x1000, 2, c}).
  enum eFeedback : int32_t { kMatched = 0, kBlocked = 3, kOpponentTile = 11, kCannotPlace = 15, kFlip = 16 };
  static constexpr double kHoldDelay = 2000000;  // microseconds
  static constexpr int32_t kTileMenu = 98;
  static constexpr int32_t kRavelstoneTileMenu = 232;

  tPlayTile();
  ~tPlayTile() override;

  // Tile states 7 to 11: a click waits for the host's answer; 12 and 13: being removed.
  static bool mIsPending(int32_t state) { return tTileObj::mIsSelectedState(state); }
  static bool mIsBeingRemoved(int32_t state) { return tTileObj::mIsRemovingState(state); }
  static bool mIsPowerFace(int32_t face) { return face >= 144 && face <= 151; }

  void mSetManager(tTileGameUIManager* manager);
  tTileGameUIManager* mGetManager() const { return fManager; }
  // Links the board tile and grows the manager's layout bounds by its grid point.
  tTileObj* mSetTile(tTileObj* tile);
  tTileObj* mGetTile() const { return fTile; }
  // The catalogue point of its face in the show-what's-left mode, else its position's point.
  tGridPoint mGetGridCoords();
  // With a tile: builds the art when `rebuild`, then places the tile by its grid point.
  void mUpdateArt(bool rebuild);
  // The names of the art, the body pictures, the layers' pictures, the removal sequence.
  void mBuildTileArt();
  void mSetRemovalSequence();
  // Stops the removal sequence and binds another animation to it.
  void mSetSequence(int32_t assetId);

  void mMoveTo(int32_t x, int32_t y) override;
  void mDraw(const tRect* clip) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;
  tRect mGetDragBounds() override;
  void mOnDragState(int32_t state) override { mClick(state); }

  // 0 press, 1 drag (nothing), 2 release.
  void mClick(int32_t state);
  int32_t mGetTileDrawOrder();
  // Brings the layers up to date with the tile's state (each visual refresh).
  void mDrawTile();
  bool mIsAnimating() const { return fSequence.mIsAnimating(); }
  // The layout editor's cursor tile shown or hidden with all its layers.
  void mShowAsCursor(bool show);
  // Whether the tile is drawn face down.
  bool mShowsBack();
  void mContextHelp(int32_t x, int32_t y);

  // The layers.
  tPlaySeq& mSequence() { return fSequence; }
  tPlayFace& mFace() { return fFace; }
  tPlayShadow& mShadow() { return fShadow; }
  tPlayHilite& mSelection() { return fSelection; }
  tPlayHilite& mFreeHilite() { return fFreeHilite; }
  tPlayHilite& mMarker() { return fMarker; }
  tArcadeChit& mChit() { return fChit; }

  // Kept for the matching highlights (the kind last given).
  uint8_t fMatchHighlight = 0;
  double fHoldDelay = 0;
  double fHoldStart = 0;
  double fRemovalDeadline = 0;  // the Ravelstone board's

  bool mIsShowingBack() const { return fShowingBack != 0; }
  uint32_t mGetFrontId() const { return fFront.mId(); }
  uint32_t mGetBackId() const { return fBack.mId(); }
  const tGridPoint& mGetPlacedPoint() const { return fPlaced; }

 private:
  // The shown pictures and highlights for the layout editor, then for a board.
  void mDrawEditorTile();
  void mStartRemoval();
  bool mEndRavelstoneRemoval();
  void mShowLayers(bool show);
  void mHighlightByState();
  void mPressTile();
  void mReleaseTile();
  void mRefusePress();
  void mStartHold();
  // The seat whose pointer a move over the tile sets.
  int32_t mPointerSeat();
  bool mPositionRemoved() const;
  bool mIsFreeByWind();

  tPlaySeq fSequence;
  tPlayFace fFace;
  tPlayShadow fShadow;
  tPlayHilite fSelection;
  tPlayHilite fFreeHilite;
  tPlayHilite fMarker;
  tArcadeChit fChit;
  tTileGameUIManager* fManager = nullptr;
  tTileObj* fTile = nullptr;
  tGridPoint fPlaced{0, 0, 0};
  tGridPoint fGrid;
  tSpriteRef fFront;
  tSpriteRef fBack;
  uint8_t fShowingBack = 0;
};
