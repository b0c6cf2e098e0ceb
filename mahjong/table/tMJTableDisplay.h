// tMJTableDisplay: the mah-jongg table on screen. It is the table manager's view (tMJTableView):
// the manager and the rules engine tell it what changed, and it keeps what the user sees: one tile
// sprite per wall tile, the three Charleston placeholders and the extra winning tile, the four hand
// display managers, the background, the round-wind marker, the dice, the point-stick, tenpai and
// yakitori markers, the five name plates, the wall-count and riichi-count texts and the hint box.
// It draws them in one pass (background, markers, texts, then the tile layers by their draw-order
// keys), blinks the highlights and the hint follow-ups every frame, and turns a press on a tile
// into the press hook that the actions bar fills (a tile no hand holds is ignored). The manager
// owns it (tMJTableServices::fOwnedView) and it is a child of the manager. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/gfx/tObjBase.h"
#include "engine/ui/tStaticText.h"
#include "mahjong/table/tMJHandDisplay.h"
#include "mahjong/table/tMJHintBox.h"
#include "mahjong/table/tMJMarkers.h"
#include "mahjong/table/tMJTableView.h"
#include "mahjong/table/tMJTileSprites.h"

class tGame;
class tMJLogicTile;
class tMJManager;
class tMJStageHooks;
class tPlayer;

// The place of discard spot `spot` (Chinese, Western with or without jokers, American), tile steps
// w and h, stage width X.
tMJPoint gMJDiscardPosition(int32_t ruleSet, bool jokers, int32_t spot, int32_t w, int32_t h, int32_t X);
// The background picture file of the art style the preferences choose (the first set of
// AmericanStyleMJArt, JapaneseStyleMJArt, BlackStyleMJArt, ChineseStyleMJArt), for the stage width;
// empty with none set.
tString gMJBackgroundFileName(tMJStageHooks& prefs, int32_t stageWidth);
// A score as the plates show it: American dollars and cents ("-$12.34"), else a decimal number.
tString gMJPlateScore(int32_t ruleSet, int32_t score, const tString& currency);
// The two lines of a tile's right-click pop-up: its name and, for a joker, the kind it stands
// for; under the Japanese rules what makes it count (dora, ura dora, kan dora, kan ura dora, a red
// five) or which indicator of the dead wall it is.
void gMJTilePopupLines(const tGame& game, const tMJTile& tile, tString& first, tString& second);
// The tags of the popup of the round-wind, point-stick and tenpai markers: the round's wind.
const char* gMJRoundTag(int32_t roundWind);

// What a press on a tile decides before the user's turn is asked: 0 nothing (not consumed), 1
// ignored, 2 pressed, 3 pressed on a concealed tile of the user's (a drag may follow).
int32_t gMJPressResult(const tGame& game, const tMJLogicTile& tile, const tRect& bounds, int32_t x, int32_t y);

class tMJTableDisplay : public tObjBase, public tMJTableView {
 public:
  // A release on a tile: the sprite and whether it was dragged. Filled by the actions bar.
  using tTilePressHook = std::function<void(tMJTile& tile, bool dragged)>;

  tMJTableDisplay();
  ~tMJTableDisplay() override;

  // Binds the manager (after it made its game): the layout, the palette, the hand displays.
  void mAttach(tMJManager& manager, int32_t stageWidth);
  // The table of a new game: background, sprites, hint box, plates, markers and every hand.
  void mBuildTable();
  void mSetTilePressHook(tTilePressHook hook) { fPressHook = std::move(hook); }

  // --- tMJTableView.
  void mDisplayHand(int32_t relativeSeat, tHand& hand) override;
  void mRedraw() override { mNoteChanged(); }
  // The background the preference "BackgroundPref" chooses: 0 the felt, 1 the art style's picture
  // file (the felt when it is missing or damaged), 2 a plain fill.
  void mLoadBackground() override;
  void mUpdateTiles() override;
  void mShowHint(const char* tag, tPlayer* player) override;
  void mShowWallCount() override;
  void mFillNamePlates() override;
  void mHiliteCurrentPlayer() override;
  void mDisplayDeadWall() override;
  void mShowDice(int32_t first, int32_t second) override;
  void mUpdateMarkers() override;
  // The claim notice of the four codes; without them the Charleston notice of the code.
  void mShowClaimNotice(int32_t code, const int32_t* claims) override;
  void mShowExtraWinningTile(tMJLogicTile* tile) override;
  bool mIsTilePressed() const override { return fPressed != nullptr; }

  // --- tObjBase.
  void mDraw(const tRect* clip) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  // --- What the sprites, markers and hand displays ask.
  tGame* mGetGame() const;
  tMJManager* mManager() const { return fManager; }
  tPlayer* mGetUserPlayer() const;
  tMJStageHooks& mStage() const;
  // The text of a tag from the string tables (the stage's answer when the tables lack it).
  tString mText(const char* tag) const;
  const tMJArt& mArt() const { return fArt; }
  int32_t mStageWidth() const { return fWidth; }
  int32_t mStageHeight() const { return fHeight; }
  int32_t mTableRight() const { return fWidth > 640 ? 957 : 637; }
  int32_t mTableBottom() const { return fWidth > 640 ? 718 : 478; }
  tMJPoint mTileStep() const { return gMJTileSize(fWidth); }
  void mNoteChanged() { fChanged = true; }
  tMJTile* mPlaceholder(int32_t i) const;
  tMJExtraWinningTile* mExtraWinningTile() const { return fExtraWinningTile.get(); }
  void mPlaceDiscard(tMJLogicTile* tile);
  tRect mPlateBoundsOf(const tPlayer* player) const;
  tMJHelpfulBox* mHintBox() const { return fHintBox.get(); }
  const std::vector<std::unique_ptr<tMJTile>>& mSprites() const { return fSprites; }
  const std::vector<std::unique_ptr<tHandDisplayMgr>>& mHandDisplays() const { return fHandDisplays; }
  const tStaticText& mPlate(int32_t i) const { return fPlates[static_cast<size_t>(i)]; }
  const tStaticText& mWallCountText() const { return fWallCount; }
  const tMJWindMarker& mWindMarker() const { return fWindMarker; }
  const tMJBackground& mBackground() const { return fBackground; }
  const tMJDie& mDie(int32_t i) const { return fDice[static_cast<size_t>(i)]; }
  int32_t mRuleSet() const;

 private:
  void mCreateTileSprites();
  void mAdopt(tMJTile& tile);
  void mPlaceTexts();
  void mSetTextStyle(tStaticText& text, uint32_t colour);
  uint32_t mTableTextColour() const;
  tMJTile* mTileAt(int32_t x, int32_t y);
  // A right press: the pop-up of the tile, marker or die under it; true when taken.
  bool mRightPress(int32_t x, int32_t y);
  // The pop-up's two lines: posts the item chosen as a menu command.
  void mShowPopup(const tString& first, const tString& second, int32_t x, int32_t y);

  tMJManager* fManager = nullptr;
  int32_t fWidth = 960, fHeight = 720;
  tMJArt fArt;
  bool fChanged = true;
  uint8_t fFillColour = 0;
  std::vector<std::unique_ptr<tMJTile>> fSprites;
  std::array<std::unique_ptr<tMJTile>, 3> fPlaceholders;
  std::unique_ptr<tMJExtraWinningTile> fExtraWinningTile;  // Japanese rules only
  std::vector<std::unique_ptr<tHandDisplayMgr>> fHandDisplays;
  tMJBackground fBackground;
  tMJWindMarker fWindMarker;
  std::array<tMJDie, 2> fDice;
  std::array<tMJBoneMarker, 4> fBoneMarkers;
  std::array<tMJTenpaiMarker, 4> fTenpaiMarkers;
  std::array<tStaticText, 5> fPlates;
  tStaticText fReachCount;
  tStaticText fWallCount;
  std::unique_ptr<tMJHelpfulBox> fHintBox;
  tTilePressHook fPressHook;
  tMJTile* fPressed = nullptr;
  std::vector<tPlayObj*> fOrder;  // the draw pass's scratch
};
