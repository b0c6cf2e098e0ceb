// tMJGenericTile: the tile picture the mah-jongg dialogs show (the joker dialog's meld and
// candidates, the card editor's and viewer's hands), apart from the table's own tile sprites: a
// face of one tile kind (45 the blank face) with its shadow and edge behind it and its highlight
// in front, in the tile-art style the player chose, at a home position its dialog gives it.
//
// A dialog makes its tiles, loads each one's pictures (mLoadImages: the kind, the dialog as owner,
// the stage's services and width), places it (mMoveTo moves the parts with it) and adds it with
// its parts to its dialog object (mAddTo), removing them again before it closes (mRemoveFrom). A
// left press inside the tile plays the refusal sound and is taken, a right press inside shows the
// tile's name in the tile pop-up (taken, and without effect while a pop-up is up); a subclass (the joker
// dialog's candidates, the card editor's places) answers presses of its own in mHandleEvent and
// calls the base first. mShowTile and mHideTile show and hide the highlight (a chosen tile).
// Without a cast the tile loads nothing and draws nothing. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/tString.h"
#include "game/play/tPlayObj.h"
#include "game/play/tSpriteRef.h"

class tMJLogicTile;
class tMJStageHooks;

// The cast names of a kind's pictures under the preferences ("BlackStyleMJArt",
// "JapaneseStyleMJArt", "ChineseStyleMJArt", "JapaneseMJArt"), on a stage of that width ("S" at
// exactly 640, else "L").
struct tMJDialogTileImages {
  std::string fFace;
  std::string fShadow;
  std::string fEdge;
  std::string fHilite;
};
tMJDialogTileImages gMJDialogTileImages(int32_t kind, tMJStageHooks& stage, int32_t stageWidth);
// The context menu's text tag of a kind: "tMJG" and two two-digit numbers (kind 7: "tMJG0203").
std::string gMJDialogTileContextTag(int32_t kind);
// The tile pop-up (menu 166) with its two lines at the point, under the stage's pop-up lock; the
// item chosen is posted as a menu command.
void gMJShowTilePopup(tMJStageHooks& stage, const tString& first, const tString& second, int32_t x, int32_t y);

// Draw order keys: the tile, its highlight (just above), its border and its shadow (below).
constexpr int32_t kMJDialogTileOrder = 100000;
constexpr int32_t kMJDialogHiliteOrder = kMJDialogTileOrder + 1;
constexpr int32_t kMJDialogBorderOrder = kMJDialogTileOrder - 600;
constexpr int32_t kMJDialogShadowOrder = kMJDialogTileOrder - 1200;

class tMJGenericTile;

// One picture drawn with a dialog tile.
class tMJGenericPart : public tPlayObj {
 public:
  // The cast picture of that name (empty or unknown: none), with its bounds at the part's place.
  void mLoadImage(const std::string& name);
  bool mHasImage() const { return fImage.mImage() != nullptr; }
  tMJGenericTile* fOwnerTile = nullptr;

 private:
  tSpriteRef fImage;
};
class tMJGenericHilite : public tMJGenericPart {
 public:
  int32_t mGetDrawOrder() override { return kMJDialogHiliteOrder; }
};
class tMJGenericShadow : public tMJGenericPart {
 public:
  int32_t mGetDrawOrder() override { return kMJDialogShadowOrder; }
};
class tMJGenericBorder : public tMJGenericPart {
 public:
  int32_t mGetDrawOrder() override { return kMJDialogBorderOrder; }
};

class tMJGenericTile : public tPlayObj {
 public:
  static constexpr int32_t kBlankKind = 45;
  static constexpr int32_t kSoundAccepted = 0, kSoundRefused = 1;

  tMJGenericTile();
  ~tMJGenericTile() override;
  tMJGenericTile(const tMJGenericTile&) = delete;
  tMJGenericTile& operator=(const tMJGenericTile&) = delete;

  // The pictures of `kind` for a dialog (`owner`) on a stage `stageWidth` wide; the previous ones
  // are let go. The highlight starts hidden; the tile's bounds enclose its edge's.
  void mLoadImages(int32_t kind, tObjBase* owner, tMJStageHooks& stage, int32_t stageWidth);
  // The tile and its parts at (x, y).
  void mMoveTo(int32_t x, int32_t y) override;
  // The tile's face, then its highlight when shown.
  void mDraw(const tRect* clip) override;
  bool mHandleEvent(tEvtRecord& event) override;
  int32_t mGetDrawOrder() override { return kMJDialogTileOrder; }
  // Asks for the tile's place to be drawn again.
  void mUpdate() override;
  virtual void mShowTile();
  virtual void mHideTile();
  // The tile-name pop-up at the point; nothing while another pop-up is up.
  void mShowContextInfo(int32_t x, int32_t y);

  // The tile with its shadow and edge as children of `parent` (the shadow furthest back), and
  // taken out again (hidden).
  void mAddTo(tObjBase& parent);
  void mRemoveFrom(tObjBase& parent);

  tObjBase* fOwnerDialog = nullptr;
  int32_t fFaceKind = kBlankKind;
  tMJLogicTile* fLogicTile = nullptr;  // the rules tile it stands for (the joker dialog's joker)
  int32_t fHomeX = 0;
  int32_t fHomeY = 0;
  bool fHiliteShown = false;
  tMJGenericHilite fHilite;
  tMJGenericShadow fShadow;
  tMJGenericBorder fBorder;

 protected:
  void mPlaySound(int32_t sound);
  tMJStageHooks* fStageHooks = nullptr;

 private:
  tSpriteRef fFace;
};
