// tMJTile: the table sprite of one rules tile, with its three companions drawn with it: the edge
// (tMJTileBorder), the drop shadow (tMJTileShadow) and the highlight frame (tMJHilite). The sprite
// picks its pictures from the rules tile's kind, holder, face and place, decides whether the user
// may see it, blinks its highlight and turns presses into the table's input hook. It never changes
// the game itself. The table display (tMJTableDisplay) makes one per wall tile, draws the four
// layers by their draw-order keys and offers them the mouse; the rules tile calls it whenever the
// tile changes. The name functions below are the art's names as the cast holds them. Main thread
// only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/foundation/tString.h"
#include "game/play/tPlayObj.h"
#include "game/play/tSpriteRef.h"
#include "mahjong/engine/tMJHooks.h"
#include "mahjong/table/tMJSeq.h"

class tGame;
class tMJLogicTile;
class tMJTableDisplay;
class tPlayer;

// The art in force: face prefix ("MJAT", "MJBT", "MJJT", "MJCT"), edge letter, size letter ('S'
// on a stage exactly 640 wide, else 'L') and script letter ('N' or 'J').
struct tMJArt {
  const char* fFacePrefix = "MJAT";
  char fEdge = 'A';
  char fSize = 'L';
  char fScript = 'N';
};
// The art chosen by the preferences, first match: BlackStyleMJArt, JapaneseStyleMJArt,
// ChineseStyleMJArt, else the American style; the script by JapaneseMJArt.
tMJArt gMJChooseArt(tMJStageHooks& prefs, int32_t stageWidth, bool japaneseLanguage);
// Face number of a kind: kind + 1 (01 to 42), 44 the joker, 43 the back; a red five 1001 + kind.
int32_t gMJFaceNumber(int32_t kind, bool redFive);
// The picture of a face number in view 0 to 3 (A to D).
tString gMJFaceName(const tMJArt& art, int32_t number, int32_t view);
tString gMJEdgeName(const tMJArt& art, int32_t index);
tString gMJShadowName(char size, int32_t index);
tString gMJHiliteName(char size, int32_t index);
// "MJA01" to "MJA34" for kinds 0-33, "MJA35" flowers, "MJA36" seasons; empty for the joker.
tString gMJSequenceName(int32_t kind);
// The string tag of a tile's name: `ownKind` the record's own kind (flowers and seasons), `kind`
// the kind shown (a joker's stand-in); empty for kind 45.
tString gMJTileNameTag(int32_t ownKind, int32_t kind);

// The four picture indexes of a rules tile: face 0-7 (back A, face A, ... back D, face D), edge
// and shadow 0-4, highlight 0-2.
struct tMJImageChoice {
  int32_t fFace = 0, fEdge = 0, fShadow = 0, fHilite = 0;
  bool operator==(const tMJImageChoice&) const = default;
};
tMJImageChoice gMJChooseImages(const tGame& game, const tMJLogicTile& tile);
// Shown sideways: a riichi discard nobody claimed, or the claimed tile of a meld.
bool gMJIsTurned(const tMJLogicTile& tile);
// Whether the user sees the tile at all, and its highlight.
bool gMJTileVisible(const tGame& game, const tMJLogicTile& tile);
bool gMJHiliteVisible(const tGame& game, const tMJLogicTile& tile);

class tMJTile;

// A layer drawn with its tile: its pictures by index and the key offset from the tile's.
class tMJTilePart : public tPlayObj {
 public:
  static constexpr int32_t kMaxImages = 5;
  tMJTile* fOwnerTile = nullptr;
  std::array<tSpriteRef, kMaxImages> fImages;
  int32_t fImageIndex = -1;
  uint8_t fImagesLoaded = 0;

  void mRelease();
  // Takes the picture of that index (bounds-only hit test); -1 none.
  void mShowIndex(int32_t index);
};
class tMJTileBorder : public tMJTilePart {
 public:
  uint32_t fPlaceholderEdge = 0;
  int32_t mGetDrawOrder() override;
};
class tMJTileShadow : public tMJTilePart {
 public:
  int32_t mGetDrawOrder() override;
};
class tMJHilite : public tMJTilePart {
 public:
  int32_t mGetDrawOrder() override;
};

class tMJTile : public tPlayObj, public tMJTileSprite {
 public:
  static constexpr int32_t kOffTable = -100;
  enum ePress : int32_t { kIdle = 0, kIgnored = 1, kPressed = 2, kDragArmed = 3, kDragged = 4 };

  explicit tMJTile(tMJTableDisplay* table = nullptr);
  ~tMJTile() override;

  // --- tMJTileSprite (what the rules tile asks).
  void mSetLogicTile(tMJLogicTile* tile) override;
  void mUpdateFromLogicTile() override;
  void mHide() override;
  void mSetStacking(int32_t value) override { fDrawOrderBias = value; }
  int16_t mGetScreenX() const override { return static_cast<int16_t>(mGetX()); }
  // Marks the sequence to play (`play`), then refreshes.
  void mAnimate(bool play) override;

  void mLoadImages();
  // Unless it plays, the sequence of the tile's kind.
  void mLoadSequence();
  // A pending sequence plays (silent while "Sounds" is off) and the plates are refreshed.
  void mUpdate() override;
  void mReleaseImages();
  void mMoveTo(int32_t x, int32_t y) override;
  // Shows the sprite with its edge and shadow (placing a tile shows a hidden one).
  void mShowWithParts();
  void mHideParts();
  int32_t mGetDrawOrder() override;
  // The highlight follows the tile's marks and the blink; true when it changed.
  bool mThinkHilite(double now);
  bool mIsVisible() const;
  tString mGetTileName(bool jokerByKind) const;
  tMJLogicTile* mGetLogicTile() const { return fLogicTile; }
  const tMJImageChoice& mGetChoice() const { return fChoice; }
  uint32_t mGetImageId(int32_t index) const { return fImages[static_cast<size_t>(index)].mId(); }

  tMJTableDisplay* fTable;
  tMJLogicTile* fLogicTile = nullptr;
  double fBlinkTime = 0;
  double fBlinkInterval = 250000.0;
  std::array<tSpriteRef, 8> fImages;
  int32_t fImageIndex = -1;
  int32_t fDrawOrderBias = 0;
  tMJTileBorder fBorder;
  tMJTileShadow fShadow;
  tMJHilite fHilite;
  tMJSeq fSequence;
  uint8_t fBlinkShown = 0;
  uint8_t fSequencePending = 0;
  uint8_t fImagesLoaded = 0;
  int32_t fPressState = kIdle;
  int32_t fDragOffsetX = 0, fDragOffsetY = 0;
  tRect fPressBounds;
  uint32_t fIsPlaceholder = 0;
  // A record the sprite owns (the placeholders and the extra winning tile).
  tMJLogicTile* fOwnRecord = nullptr;

 private:
  tMJImageChoice fChoice;
};

// The winning tile shown apart (a Japanese double win: the first winner's copy of the discard).
// It draws a record of its own: the rules' copy, which the wall deletes with its hand, only points
// at the sprite, so the hand display places the sprite with the winner's sets. Off the table
// (x below 0) it neither shows nor blinks.
class tMJExtraWinningTile : public tMJTile {
 public:
  using tMJTile::tMJTile;
  // A record of the kind, face up and the user's, off the table.
  void mSetTile(int32_t kind);
  // Another record than its own is shown by a copy (kind, owner, claimer, moves), face up.
  void mSetLogicTile(tMJLogicTile* tile) override;
  // The highlight toggles every fBlinkInterval while it is on the table; true when it changed.
  bool mThinkBlink(double now);
};
