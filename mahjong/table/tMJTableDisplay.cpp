/*
 * Builds and runs the mah-jongg table: a sprite for each wall tile, name plates, markers, dice,
 * hint box and background. mAttach must come first, since the game and the stage hooks are reached
 * through fManager; mBuildTable then makes the parts that depend on the running game. mIdle steps
 * blinking and animations and asks for one redraw when fChanged is set, and mDraw sorts the tile
 * parts by draw order before painting. Mouse input runs from mHandleEvent through mTileAt to a
 * press state, a possible drag and the press hook.
 */
#include "mahjong/table/tMJTableDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tFormatStr.h"
#include "engine/gfx/tStageBase.h"
#include "engine/gfx/tSurface.h"
#include "engine/text/tStringTags.h"
#include "game/play/tSpriteRef.h"
#include "mahjong/dialogs/tMJGenericTile.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"
#include "mahjong/table/tMJActionsBar.h"
#include "mahjong/table/tMJManager.h"

namespace {

constexpr uint32_t kPlateStyle = 0x4010a, kJapanesePlateStyle = 0x4010c;
constexpr uint32_t kCurrentPlayerColour = 0x40000029, kPlainColour = 0x4000000b;
constexpr size_t kUserSecondLine = 4;

// One shared default object lets mStage return a reference even before a manager is attached.
tMJStageHooks& gNoStageHooks() {
  static tMJStageHooks hooks;
  return hooks;
}

// Expects 0 to 99: 5 gives "05" and 42 gives "42".
tString gTwoDigitText(int32_t n) {
  tString text;
  if (n < 10) text = tString("0");
  text.mAppendNumber(n, 1);
  return text;
}

}  // namespace

// Gives the top left corner of discard spot s for tiles w by h on a table X wide, filling rows
// from the left. In the last case, with w 30, h 40 and X 960, base is 134 and half13 is 195, so
// spot 15 is column 2 of row 1 and lands at 345, 174.
tMJPoint gMJDiscardPosition(int32_t ruleSet, bool jokers, int32_t s, int32_t w, int32_t h, int32_t X) {
  const int32_t base = 2 * h + (ruleSet == kMJAmerican || X <= 640 ? 36 : 54);
  const int32_t half17 = static_cast<int32_t>(8.5 * w), half13 = static_cast<int32_t>(6.5 * w);
  // Adding 1 leaves the first cell of the first row free: spot 0 goes to column 1, and spot 16
  // starts row 1.
  if (ruleSet == kMJAmerican) return {((s + 1) % 17) * w + X / 2 - half17, ((s + 1) / 17) * h + base};
  if (ruleSet == kMJWestern) {
    if (!jokers) return {(s % 14) * w + X / 2 - 7 * w, (s / 14) * h + base};
    // Spots become cells of a grid 16 wide in which cells 0, 14 and 78 stay free. Spot 12 goes to
    // cell 13, spot 13 to 15, spot 75 to 77 and spot 76 to 79.
    s = s + 1 < 14 ? s + 1 : (s + 2 < 78 ? s + 2 : s + 3);
    return {(s % 16) * w + X / 2 - half17, (s / 16) * h + base};
  }
  return {(s % 13) * w + X / 2 - half13, (s / 13) * h + base};
}

// American scores count hundredths of the currency, other scores are plain numbers. With "$" as
// currency, -1234 reads "-$12.34".
tString gMJPlateScore(int32_t ruleSet, int32_t score, const tString& currency) {
  tString text;
  if (ruleSet != kMJAmerican) {
    text.mAppendNumber(score, 1);
    return text;
  }
  if (score < 0) text = tString("-");
  text = text + currency;
  const int32_t magnitude = score < 0 ? -score : score;
  // The whole part is left out when it is zero, so 5 reads "$.05".
  if (magnitude / 100 != 0) text.mAppendNumber(magnitude / 100, 1);
  return text + "." + gTwoDigitText(magnitude % 100);
}

// The result is stored as the tile's fPressState and compared with kPressed and kDragArmed, so its
// numbers must agree with the states of tMJTile. 3 is given just for a tile in the user's
// concealed hand, the kind that can be dragged; 2 is for other held tiles.
int32_t gMJPressResult(const tGame& game, const tMJLogicTile& tile, const tRect& bounds, int32_t x, int32_t y) {
  // Wall tiles are refused before the state is looked at, so even the states that answer 1 below
  // give 0 for them.
  if (tile.fState == tMJLogicTile::kInLiveWall || tile.fState == tMJLogicTile::kInDeadWall) return 0;
  const int32_t state = game.mGetState();
  if (state == 1 || state == 4 || state == 24 || state == 29) return 1;
  // A tile that no hand holds (the current discard, a placeholder) is never dragged: the press is
  // not taken, and the claim buttons answer for the discard.
  if (tile.mGetHolder() == nullptr) return 0;
  // Right and bottom edges are outside: a tile from 10 to 40 takes a press at 10 but not at 40.
  if (x < bounds.fLeft || x >= bounds.fRight || y < bounds.fTop || y >= bounds.fBottom) return 0;
  const tPlayer* user = game.mGetUserPlayer();
  const bool concealed =
      user != nullptr && user->fHand != nullptr &&
      std::find(user->fHand->fConcealed.begin(), user->fHand->fConcealed.end(), &tile) != user->fHand->fConcealed.end();
  return tile.mGetHolder() == user && concealed ? 3 : 2;
}

tMJTableDisplay::tMJTableDisplay() {
  mSetFlag(kObjTakesMouse, true);
  mSetWantsIdle(true);
}

tMJTableDisplay::~tMJTableDisplay() = default;

tGame* tMJTableDisplay::mGetGame() const { return fManager != nullptr ? fManager->mGetGame() : nullptr; }
tPlayer* tMJTableDisplay::mGetUserPlayer() const {
  return fManager != nullptr && fManager->mGetGame() != nullptr ? fManager->mGetUserPlayer() : nullptr;
}
tMJStageHooks& tMJTableDisplay::mStage() const { return fManager != nullptr ? fManager->fStage : gNoStageHooks(); }
// 0 lies outside the rule sets 1 to 4, so comparisons with a particular rule set fail while there
// is no game.
int32_t tMJTableDisplay::mRuleSet() const { return mGetGame() != nullptr ? mGetGame()->mGetRuleSet() : 0; }

tString tMJTableDisplay::mText(const char* tag) const {
  // The string table is asked first; the stage's own text serves just the tags that have no id
  // there.
  const uint32_t id = gGetStringId(tag);
  return id != 0 ? gTextForStringId(id) : mStage().mGetText(tag);
}

tMJTile* tMJTableDisplay::mPlaceholder(int32_t i) const {
  // Null also comes back for a valid index under Chinese and Japanese rules, where
  // mCreateTileSprites makes no placeholders.
  return i >= 0 && i < 3 ? fPlaceholders[static_cast<size_t>(i)].get() : nullptr;
}

// Must run before the other methods can reach a game. It fixes the table size at a ratio of 4 to
// 3, so 640 gives 640 by 480, and a width of 0 or less becomes 960 by 720.
void tMJTableDisplay::mAttach(tMJManager& manager, int32_t stageWidth) {
  fManager = &manager;
  fWidth = stageWidth > 0 ? stageWidth : 960;
  fHeight = fWidth * 3 / 4;
  mSetBounds(0, 0, fWidth, fHeight);
  fArt = gMJChooseArt(mStage(), fWidth, false);
  for (tObjBase* part : std::initializer_list<tObjBase*>{&fBackground, &fWindMarker, &fReachCount, &fWallCount})
    mAddChild(part);
  for (tStaticText& plate : fPlates) mAddChild(&plate);
  for (size_t i = 0; i < 4; ++i) {
    fBoneMarkers[i].fPlayer = fTenpaiMarkers[i].fPlayer = static_cast<int32_t>(i);
    mAddChild(&fBoneMarkers[i]);
    mAddChild(&fTenpaiMarkers[i]);
    fTenpaiMarkers[i].mSetFlag(kObjShown, false);
    fBoneMarkers[i].mSetFlag(kObjShown, false);
  }
  for (tMJDie& die : fDice) {
    mAddChild(&die);
    mAddChild(&die.fShadow);
  }
  // The children added so far are data members, which nothing but this object's own destruction
  // may end. The loop therefore has to follow the last mAddChild above.
  for (tObjBase* child = mGetFirstChild(); child != nullptr; child = child->mGetNext())
    child->mSetFlag(kObjOwned, true);
}

void tMJTableDisplay::mBuildTable() {
  tGame* game = mGetGame();
  if (game == nullptr) return;
  if (tStageBase* stage = mGetStage()) stage->mSetPaletteFromAsset(gCastIdOf(tString("MJTPAL")));
  fArt = gMJChooseArt(mStage(), fWidth, false);
  fHandDisplays = gMakeHandDisplays(*this, game->mGetRuleSet());
  mLoadBackground();
  fHintBox = std::make_unique<tMJHelpfulBox>(this);
  fHintBox->mSetFlag(kObjOwned, true);
  mAddChild(fHintBox.get());
  const bool large = fWidth > 640;
  // The box is centred for a width of 450, so it starts at 255 on a 960 table. On a 640 table the
  // extra 12 moves it from 95 to 107.
  fHintBox->mInit((fWidth - 450) / 2 + (large ? 0 : 12), mTableBottom() - (large ? 38 : 26));
  for (size_t i = 0; i < 2; ++i) fDice[i].mShowValue(*this, static_cast<int32_t>(i));
  mCreateTileSprites();
  // mLoadBackground has already filled the plates, but before this hint box had its place. The
  // second pass lines the lower texts up with the box's top edge.
  mFillNamePlates();
  fWindMarker.mUpdateFor(*this);
  for (tMJDie& die : fDice) die.mUpdateFor(*this);
  fManager->mDisplayAllHands();
  mNoteChanged();
}

// Gives a tile and its four parts the stage without making them children of the table. That is why
// mDraw, mIdle and mHandleEvent go through the sprites themselves.
void tMJTableDisplay::mAdopt(tMJTile& tile) {
  tStageBase* stage = mGetStage();
  for (tObjBase* part :
       std::initializer_list<tObjBase*>{&tile, &tile.fBorder, &tile.fShadow, &tile.fHilite, &tile.fSequence})
    part->mSetStage(stage);
}

void tMJTableDisplay::mCreateTileSprites() {
  tGame* game = mGetGame();
  if (game == nullptr || game->fWall == nullptr) return;
  const tWall& wall = *game->fWall;
  // The logic tiles outlive their sprites, so their back pointers are cleared before fSprites is
  // emptied; otherwise they would point at freed sprites.
  for (int32_t i = 0; i < wall.mGetTileCount(); ++i)
    if (tMJLogicTile* tile = wall.mGetTile(static_cast<uint32_t>(i))) tile->fSprite = nullptr;
  // fPressed and the manager's fAnimateTile may name a sprite about to be destroyed, so both are
  // dropped first.
  fPressed = nullptr;
  fManager->fAnimateTile = nullptr;
  fSprites.clear();
  for (int32_t i = 0; i < wall.mGetTileCount(); ++i) {
    tMJLogicTile* tile = wall.mGetTile(static_cast<uint32_t>(i));
    if (tile == nullptr) continue;
    auto sprite = std::make_unique<tMJTile>(this);
    mAdopt(*sprite);
    sprite->mSetLogicTile(tile);
    fSprites.push_back(std::move(sprite));
  }
  const int32_t ruleSet = game->mGetRuleSet();
  fExtraWinningTile.reset();
  if (ruleSet == kMJJapanese) {
    fExtraWinningTile = std::make_unique<tMJExtraWinningTile>(this);
    mAdopt(*fExtraWinningTile);
    fExtraWinningTile->mSetTile(0);
  }
  // Old placeholders go under any rule set, so a change to Chinese or Japanese rules leaves the
  // three slots null.
  for (auto& placeholder : fPlaceholders) placeholder.reset();
  if (ruleSet == kMJAmerican || ruleSet == kMJWestern) {
    for (auto& placeholder : fPlaceholders) {
      placeholder = std::make_unique<tMJTile>(this);
      mAdopt(*placeholder);
      placeholder->fOwnRecord = new tMJLogicTile(0, game);
      placeholder->fOwnRecord->fOwner = mGetUserPlayer();
      placeholder->fOwnRecord->mSetState(tMJLogicTile::kDrawn);
      placeholder->fOwnRecord->fFaceUp = 1;
      placeholder->fIsPlaceholder = 1;
      placeholder->fBorder.fPlaceholderEdge = 1;
      placeholder->mSetLogicTile(placeholder->fOwnRecord);
      placeholder->fOwnRecord->fSprite = nullptr;  // the record follows no sprite of the wall's
      // Placeholders start hidden and off the table, and stay so until something moves and shows
      // them.
      placeholder->mSetFlag(kObjShown, false);
      placeholder->mHideParts();
      placeholder->mMoveTo(tMJTile::kOffTable, tMJTile::kOffTable);
    }
  }
  mNoteChanged();
}

void tMJTableDisplay::mUpdateTiles() {
  tGame* game = mGetGame();
  if (game == nullptr || game->fWall == nullptr) return;
  // The sprites are kept only if their number matches the wall and each still stands for the tile
  // in the same wall slot. A new or reordered wall rebuilds them all.
  bool same = static_cast<int32_t>(fSprites.size()) == game->fWall->mGetTileCount();
  for (size_t i = 0; same && i < fSprites.size(); ++i)
    same = fSprites[i]->mGetLogicTile() == game->fWall->mGetTile(static_cast<uint32_t>(i));
  if (!same) {
    mCreateTileSprites();
    return;
  }
  const tMJArt art = gMJChooseArt(mStage(), fWidth, false);
  // Faces are loaded again just when the art choice differs in prefix or script; otherwise the
  // sprites only take over the state of their logic tiles.
  const bool reload = art.fFacePrefix != fArt.fFacePrefix || art.fScript != fArt.fScript;
  fArt = art;
  for (auto& sprite : fSprites) reload ? sprite->mLoadImages() : sprite->mUpdateFromLogicTile();
  mNoteChanged();
}

void tMJTableDisplay::mDisplayHand(int32_t relativeSeat, tHand& hand) {
  // Seats count 0 user, 1 right, 2 top, 3 left, while the displays are stored user, top, right,
  // left, so 1 and 2 change places. The mask below keeps the index within the four entries.
  static constexpr size_t kOrder[4] = {0, 2, 1, 3};  // user, top, right, left
  if (fHandDisplays.size() != 4) return;
  fHandDisplays[kOrder[relativeSeat & 3]]->mDisplay(hand);
  mNoteChanged();
}

void tMJTableDisplay::mPlaceDiscard(tMJLogicTile* tile) {
  tGame* game = mGetGame();
  tMJTile* sprite = tile != nullptr ? dynamic_cast<tMJTile*>(tile->fSprite) : nullptr;
  // A negative fDiscardSpot means the tile has no place among the discards, so it stays where it
  // is.
  if (game == nullptr || sprite == nullptr || tile->fDiscardSpot < 0) return;
  const tMJPoint step = mTileStep();
  const tMJPoint at =
      gMJDiscardPosition(game->mGetRuleSet(), game->mUsesJokers(), tile->fDiscardSpot, step.fX, step.fY, fWidth);
  sprite->mMoveTo(at.fX, at.fY);
  sprite->fDrawOrderBias = 0;
  if (!sprite->mIsShown()) sprite->mShowWithParts();
  // Only the current discard may keep its highlight; clearing fBlinkShown with it keeps the blink
  // state in line with what is shown.
  if (game->fCurrentDiscard != tile) sprite->fHilite.mSetFlag(kObjShown, false), sprite->fBlinkShown = 0;
}

tString gMJBackgroundFileName(tMJStageHooks& prefs, int32_t stageWidth) {
  // The first style whose preference is on wins, so the order matters. Chinese comes last and is
  // the one style on by default, which makes it the choice when nothing was stored.
  static constexpr const char* kStyles[4][2] = {{"AmericanStyleMJArt", "MJAB001"},
                                                {"JapaneseStyleMJArt", "MJJB001"},
                                                {"BlackStyleMJArt", "MJBB001"},
                                                {"ChineseStyleMJArt", "MJCB001"}};
  for (const auto& style : kStyles)
    if (prefs.mGetPref(style[0], style[0][0] == 'C' ? 1 : 0) != 0)
      return tString(style[1]) + (stageWidth == 640 ? "s.bmp" : "L.bmp");
  return tString();
}

void tMJTableDisplay::mLoadBackground() {
  const int32_t pref = mStage().mGetPref("BackgroundPref", 0);
  // The preference chooses felt (0), a picture (1) or a plain colour (2). The fill colour is set
  // for the first two as well, since mDraw uses it around a picture smaller than the table and
  // when no image is loaded.
  fFillColour = pref == 2 ? 43 : 22;
  bool felt = pref == 0;
  if (pref == 1) {
    const tString name = gMJBackgroundFileName(mStage(), fWidth);
    tStageBase* stage = mGetStage();
    std::string why;
    if (!fBackground.mLoadBitmapFile(name, stage != nullptr ? stage->mGetPalette() : nullptr, why)) {
      // A missing or damaged picture leaves the felt in its place.
      gDebugPrintf("mah-jongg table: background %s not shown: %s\n", name.mToUTF8().c_str(), why.c_str());
      felt = true;
    }
  }
  // Dropping the image is what makes mDraw fall back to the plain fill.
  if (pref == 2) fBackground.mFreeImage();
  if (felt) fBackground.mLoadCastImage(tString(fWidth == 640 ? "MJGGB" : "MJGBGR"));
  // The text colour depends on the background preference, so the plates are styled again here.
  mFillNamePlates();
  mNoteChanged();
}

// --- Texts.

uint32_t tMJTableDisplay::mTableTextColour() const {
  // Text over a picture gets a colour of its own, and the black style a different one from the
  // other styles; felt and plain fill share the plain colour.
  if (mStage().mGetPref("BackgroundPref", 0) == 1)
    return mStage().mGetPref("BlackStyleMJArt", 0) != 0 ? 0x4000000a : 0x4000000c;
  return kPlainColour;
}

void tMJTableDisplay::mSetTextStyle(tStaticText& text, uint32_t colour) {
  tTextStyle style = text.mGetStyle();
  style.fStyleWord = mStage().mGetPref("JapaneseLanguage", 0) != 0 ? kJapanesePlateStyle : kPlateStyle;
  style.fColours[0] = style.fColours[1] = colour;
  text.mSetFontFromRecord(style);
}

void tMJTableDisplay::mShowWallCount() {
  tGame* game = mGetGame();
  if (game == nullptr || game->fWall == nullptr) return;
  tString text = mText("tMJHelpWall") + " ";
  // The count never shows below zero and is padded to three digits: 7 reads "007" and 84 reads
  // "084".
  const int32_t left = std::max(0, game->fWall->mGetTilesLeft());
  if (left < 100) text = text + "0";
  if (left < 10) text = text + "0";
  text.mAppendNumber(left, 1);
  mSetTextStyle(fWallCount, mTableTextColour());
  fWallCount.mSetText(text);
  // The text is aligned by its right edge, so its bounds must be fitted before the width is used
  // for x.
  fWallCount.mFitBoundsToText();
  const int32_t top = fHintBox != nullptr ? fHintBox->mGetBounds().fTop : mTableBottom() - 26;
  const int32_t x = mTableRight() - fWallCount.mGetBounds().mWidth() - (fWidth > 640 ? 155 : 5);
  fWallCount.mMoveTo(x, top - fWallCount.mGetBounds().mHeight());
  mNoteChanged();
}

void tMJTableDisplay::mFillNamePlates() {
  tGame* game = mGetGame();
  if (game == nullptr) return;
  const int32_t ruleSet = game->mGetRuleSet();
  mSetTextStyle(fReachCount, mTableTextColour());
  fReachCount.mSetText(tString());
  if (ruleSet == kMJJapanese) {
    // Adds up the players' fRiichiMark. With a sum of zero the text stays empty, but it is still
    // fitted below because mPlaceTexts uses its width.
    uint32_t sticks = 0;
    for (tPlayer* player : game->fPlayers) sticks += player->fRiichiMark;
    if (sticks != 0) {
      tFormatStr format;
      format.mAddInt("reach", static_cast<int32_t>(sticks));
      fReachCount.mSetText(format.mFormat(mText("tReachCount")));
    }
  }
  fReachCount.mFitBoundsToText();
  const tString currency = mText("tDollarSign");
  const char* line2 = ruleSet == kMJJapanese   ? "tUserNameFormatLine2J"
                      : ruleSet == kMJAmerican ? "tUserNameFormatLine2A"
                                               : "tUserNameFormatLine2";
  const char* other = ruleSet == kMJJapanese   ? "tPlayerNameFormatJ"
                      : ruleSet == kMJAmerican ? "tPlayerNameFormatA"
                                               : "tPlayerNameFormat";
  // Plates are indexed by relative seat, not by player number. The user has two lines, plates 0
  // and 4; the others have one.
  for (int32_t number = 0; number < 4; ++number) {
    tPlayer* player = game->mGetPlayer(number);
    if (player == nullptr) continue;
    const int32_t r = game->mGetRelativeSeat(player);
    // The wind is the player's place in the seat order, the dealer East.
    const auto at = std::find(game->fSeatOrder.begin(), game->fSeatOrder.end(), player);
    tString windTag("tPos");
    // The mask keeps the tag between tPos0 and tPos3, even for a player who is not found in the
    // seat order.
    windTag.mAppendNumber(static_cast<int32_t>(at - game->fSeatOrder.begin()) & 3, 1);
    tFormatStr format;
    format.mAddText("name", player->mGetName());
    format.mAddText("wind", mText(windTag.mGetCString()));
    format.mAddText("score", gMJPlateScore(ruleSet, player->fScore, currency));
    if (r == 0) {
      fPlates[0].mSetText(format.mFormat(mText("tUserNameFormatLine1")));
      fPlates[kUserSecondLine].mSetText(format.mFormat(mText(line2)));
    } else {
      fPlates[static_cast<size_t>(r)].mSetText(tString(" ") + format.mFormat(mText(other)));
    }
  }
  // Styling comes before fitting, because the font decides the size that mPlaceTexts then
  // measures.
  for (tStaticText& plate : fPlates) {
    mSetTextStyle(plate, mTableTextColour());
    plate.mFitBoundsToText();
  }
  // Has to follow the loop above, which gives every plate the ordinary text colour and so wipes
  // the current player's.
  mHiliteCurrentPlayer();
  mPlaceTexts();
  for (tMJDie& die : fDice) die.mUpdateFor(*this);
  mShowWallCount();
}

// Lays out the plates around the edges and puts the reach text beside the dealer's plate. It works
// from fitted bounds, so texts must be set and fitted before it runs.
void tMJTableDisplay::mPlaceTexts() {
  tGame* game = mGetGame();
  if (game == nullptr) return;
  const int32_t R = mTableRight(), B = mTableBottom();
  const auto height = [](const tStaticText& t) { return t.mGetBounds().mHeight(); };
  const auto width = [](const tStaticText& t) { return t.mGetBounds().mWidth(); };
  tStaticText& line2 = fPlates[kUserSecondLine];
  if (fWidth > 640) {
    const int32_t top = fHintBox != nullptr ? fHintBox->mGetBounds().fTop : B - 38;
    line2.mMoveTo(130, top);
  } else {
    line2.mMoveTo(5, B - height(line2) - 12);
  }
  // The user's first line stands directly on the second, so the second has to be placed first.
  fPlates[0].mMoveTo(line2.mGetBounds().fLeft, line2.mGetBounds().fTop - height(fPlates[0]));
  // With no seat order yet, the reach text goes beside the user's plate.
  const int32_t dealer = game->fSeatOrder.empty() ? 0 : game->mGetRelativeSeat(game->fSeatOrder.front());
  const int32_t text = width(fReachCount);
  if (dealer == 0) fReachCount.mMoveTo(line2.mGetBounds().fRight, line2.mGetBounds().fTop);
  if (dealer == 1) {
    // The text takes the corner and the plate moves left of it: with R 960, text 60 and plate 100
    // wide, they start at 885 and 785.
    fReachCount.mMoveTo(R - text - 15, 5);
    fPlates[1].mMoveTo(R - text - 15 - width(fPlates[1]), 5);
  } else {
    fPlates[1].mMoveTo(R - width(fPlates[1]) - 15, 5);
  }
  if (dealer == 2) {
    // Centres plate and text as a pair, 5 to the left. With R 960, plate 100 and text 60 wide, the
    // plate starts at 395 and the text follows at 495.
    const int32_t x = R / 2 - text / 2 - width(fPlates[2]) / 2 - 5;
    fPlates[2].mMoveTo(x, 5);
    fReachCount.mMoveTo(fPlates[2].mGetBounds().fRight, 5);
  } else {
    fPlates[2].mMoveTo(R / 2 - width(fPlates[2]) / 2, 5);
  }
  if (dealer == 3) {
    fPlates[3].mMoveTo(0, 5);
    fReachCount.mMoveTo(fPlates[3].mGetBounds().fRight, 5);
  } else {
    fPlates[3].mMoveTo(5, 5);
  }
  mNoteChanged();
}

void tMJTableDisplay::mHiliteCurrentPlayer() {
  tGame* game = mGetGame();
  if (game == nullptr) return;
  // -1 matches no seat, so without a current player the five lines get the ordinary colour.
  const int32_t current = game->fCurrentPlayer != nullptr ? game->mGetRelativeSeat(game->fCurrentPlayer) : -1;
  for (int32_t r = 0; r < 4; ++r)
    mSetTextStyle(fPlates[static_cast<size_t>(r)], r == current ? kCurrentPlayerColour : mTableTextColour());
  // Plate 4 is outside the loop over seats but belongs to seat 0, so it is coloured along with
  // plate 0.
  mSetTextStyle(fPlates[kUserSecondLine], current == 0 ? kCurrentPlayerColour : mTableTextColour());
  mNoteChanged();
}

tRect tMJTableDisplay::mPlateBoundsOf(const tPlayer* player) const {
  tGame* game = mGetGame();
  if (game == nullptr || player == nullptr) return tRect();
  const int32_t r = game->mGetRelativeSeat(player);
  tRect bounds = fPlates[static_cast<size_t>(r)].mGetBounds();
  // At the top and left seats the reach text follows the dealer's plate, so the bounds grow to the
  // right to take it in.
  if ((r == 2 || r == 3) && player->fSeat == 0) bounds.fRight += fReachCount.mGetBounds().mWidth();
  return bounds;
}

void tMJTableDisplay::mShowHint(const char* tag, tPlayer* player) {
  if (fHintBox == nullptr || tag == nullptr) return;
  const int32_t index = gMJHintIndex(tag);
  // A tag that is not a known hint leaves the box as it was.
  if (index < 0) return;
  // A null player keeps the one the box already has.
  if (player != nullptr) fHintBox->fPlayer1 = player;
  // The hints that name a tile name the discard, or the tile the user drew.
  if (tGame* game = mGetGame()) {
    tMJLogicTile* named = nullptr;
    if (index == 15 || index == 16) named = game->fCurrentDiscard;
    tPlayer* user = mGetUserPlayer();
    if (index == 30 && user != nullptr && user->fHand != nullptr) named = user->fHand->mGetLatestTile();
    // The box's tile changes only when there is one to name; other hints leave the earlier tile in
    // place.
    if (named != nullptr) fHintBox->fTile = dynamic_cast<tMJTile*>(named->fSprite);
  }
  fHintBox->mShowHint(index);
  mNoteChanged();
}

void tMJTableDisplay::mShowClaimNotice(int32_t code, const int32_t* claims) {
  if (fHintBox == nullptr) return;
  // The pointer chooses the notice: without claims the code is shown as a Charleston notice, with
  // claims the code is not read.
  if (claims == nullptr)
    fHintBox->mShowCharlestonNotice(code);
  else
    fHintBox->mShowClaimNotice(claims);
  mNoteChanged();
}

void tMJTableDisplay::mShowExtraWinningTile(tMJLogicTile* tile) {
  if (fExtraWinningTile == nullptr) return;
  // A null tile puts back tile 0, the state in which mCreateTileSprites made this sprite.
  if (tile == nullptr)
    fExtraWinningTile->mSetTile(0);
  else
    fExtraWinningTile->mSetLogicTile(tile);
  mNoteChanged();
}

void tMJTableDisplay::mDisplayDeadWall() {
  tGame* game = mGetGame();
  if (game == nullptr || game->fWall == nullptr || game->mGetRuleSet() != kMJJapanese) return;
  const int32_t n = game->fWall->mGetDeadWallCount();
  if (n == 0) return;
  const tMJPoint step = mTileStep();
  // Starts to the right of the centre and works left: with a tile step of 30 on a 960 table, the
  // first column is at 555.
  int32_t x = step.fX * 5 / 2 + fWidth / 2;
  const int32_t y = (fHeight - 80) / 2 - step.fY / 2 + 24;
  for (int32_t i = n - 1; i >= 0; --i) {
    tMJLogicTile* tile = game->fWall->mGetDeadWallTile(i);
    tMJTile* sprite = tile != nullptr ? dynamic_cast<tMJTile*>(tile->fSprite) : nullptr;
    if (sprite == nullptr) continue;
    const int32_t depth = std::max(0, sprite->fBorder.mGetBounds().mHeight() - sprite->mGetBounds().mHeight());
    // Decides which tile of a pair lies on top, so that the highest index is a lower tile. With 14
    // tiles, 13 lies at x and 12 goes on it; with 5, 4 is under 3, 2 under 1, and 0 lies alone.
    if ((i + n % 2) % 2 == 0) {
      // The upper tile is raised by the height its border shows beyond the face, so it appears to
      // rest on the lower one; the large bias draws it in front.
      sprite->mMoveTo(x, y - depth);
      sprite->fDrawOrderBias = 100001;
      // x moves on only after an upper tile, because the lower one before it shares its column.
      x -= sprite->mGetBounds().mWidth() > 0 ? sprite->mGetBounds().mWidth() : step.fX;
    } else {
      sprite->mMoveTo(x, y);
    }
    if (!sprite->mIsShown()) sprite->mShowWithParts();
  }
  mNoteChanged();
}

void tMJTableDisplay::mShowDice(int32_t, int32_t) {
  for (size_t i = 0; i < 2; ++i) {
    fDice[i].mShowValue(*this, static_cast<int32_t>(i));
    fDice[i].mUpdateFor(*this);
  }
  fWindMarker.mUpdateFor(*this);
  mNoteChanged();
}

void tMJTableDisplay::mUpdateMarkers() {
  fWindMarker.mUpdateFor(*this);
  // The bone and tenpai markers are refreshed under Japanese rules alone; mAttach hides them at
  // the start.
  if (mRuleSet() == kMJJapanese) {
    for (tMJBoneMarker& marker : fBoneMarkers) marker.mUpdateFor(*this);
    for (tMJTenpaiMarker& marker : fTenpaiMarkers) marker.mUpdateFor(*this);
  }
  mNoteChanged();
}

// --- The frame.

void tMJTableDisplay::mIdle() {
  // The time is read once per pass, so tiles blinking together are judged by the same moment.
  const double now = mStage().mGetFrameTime();
  for (auto& sprite : fSprites) {
    if (sprite->mThinkHilite(now)) fChanged = true;
    if (sprite->fSequence.mIsPlaying()) {
      sprite->fSequence.mIdle();
      fChanged = true;
    }
  }
  if (fExtraWinningTile != nullptr && fExtraWinningTile->mThinkBlink(now)) fChanged = true;
  if (fHintBox != nullptr) fHintBox->mThink();
  // Changes gathered since the last pass cost one redraw. The flag is cleared before the request,
  // so a change noted during it is not lost.
  if (fChanged) {
    fChanged = false;
    mInvalidateBounds();
  }
}

void tMJTableDisplay::mDraw(const tRect* clip) {
  tSurface* surface = mGetSurface();
  if (mGetStage() == nullptr || surface == nullptr) return;
  const tRect all = mGetBounds();
  const tRect* area = clip != nullptr ? clip : &all;
  if (fBackground.mHasBitmap()) {
    const tMJBitmapImage& bitmap = fBackground.mBitmap();
    // A smaller picture is centred, and the fill covers what it leaves bare: 640 by 480 on a 960
    // by 720 table is placed at 160, 120.
    if (bitmap.fWidth < fWidth || bitmap.fHeight < fHeight)
      surface->mFillRectClipped(fFillColour, &all, area, false, 0, 0);
    surface->mDrawImageObject(bitmap, (fWidth - bitmap.fWidth) / 2, (fHeight - bitmap.fHeight) / 2, area);
  } else {
    if (fBackground.mGetSprite() == nullptr) surface->mFillRectClipped(fFillColour, &all, area, false, 0, 0);
    fBackground.mDraw(area);
  }
  fWindMarker.mDraw(area);
  for (tMJDie& die : fDice) {
    if (die.fShadow.mIsShown()) die.fShadow.mDraw(area);
    if (die.mIsShown()) die.mDraw(area);
  }
  if (fHintBox != nullptr) fHintBox->mDraw(area);
  for (tStaticText& plate : fPlates) plate.mDraw(area);
  fReachCount.mDraw(area);
  fWallCount.mDraw(area);
  tGame* game = mGetGame();
  // The list is rebuilt from nothing at each draw, so it holds no sprite from before a rebuild.
  fOrder.clear();
  // The parts go in back to front: shadow, border, face, highlight. The stable sort below keeps
  // this order where draw orders are equal.
  const auto add = [this](tMJTile& tile) {
    if (!tile.mIsShown() || !tile.mIsVisible()) return;
    if (tile.fShadow.mIsShown()) fOrder.push_back(&tile.fShadow);
    if (tile.fBorder.mIsShown()) fOrder.push_back(&tile.fBorder);
    fOrder.push_back(&tile);
    // A highlight must also pass gMJHiliteVisible, except on the extra winning tile, which is
    // exempt from that test.
    if (tile.fHilite.mIsShown() && tile.mGetLogicTile() != nullptr && mGetGame() != nullptr &&
        (&tile == fExtraWinningTile.get() || gMJHiliteVisible(*mGetGame(), *tile.mGetLogicTile())))
      fOrder.push_back(&tile.fHilite);
  };
  if (game != nullptr) {
    for (auto& sprite : fSprites) add(*sprite);
    for (auto& placeholder : fPlaceholders)
      if (placeholder != nullptr) add(*placeholder);
    if (fExtraWinningTile != nullptr) add(*fExtraWinningTile);
  }
  std::stable_sort(fOrder.begin(), fOrder.end(),
                   [](tPlayObj* a, tPlayObj* b) { return a->mGetDrawOrder() < b->mGetDrawOrder(); });
  // The qualified call runs tObjBase's own mDraw directly and passes over any override in the
  // part's class.
  for (tPlayObj* object : fOrder)
    if (object->mGetBounds().mOverlaps(*area)) object->tObjBase::mDraw(area);
  for (tMJBoneMarker& marker : fBoneMarkers)
    if (marker.mIsShown()) marker.mDraw(area);
  for (tMJTenpaiMarker& marker : fTenpaiMarkers)
    if (marker.mIsShown()) marker.mDraw(area);
  // The tile animations are in front of everything.
  for (auto& sprite : fSprites)
    if (sprite->fSequence.mIsPlaying()) sprite->fSequence.mDraw(area);
}

// Finds the shown tile with the highest draw order at the point, the one in front where tiles
// overlap. Only wall sprites are searched, so placeholders and the extra winning tile take no
// presses.
tMJTile* tMJTableDisplay::mTileAt(int32_t x, int32_t y) {
  tMJTile* best = nullptr;
  int32_t bestKey = 0;
  for (auto& sprite : fSprites) {
    if (!sprite->mIsShown() || !sprite->mIsVisible() || !sprite->mGetBounds().mContains(x, y)) continue;
    const int32_t key = sprite->mGetDrawOrder();
    if (best == nullptr || key > bestKey) best = sprite.get(), bestKey = key;
  }
  return best;
}

void gMJTilePopupLines(const tGame& game, const tMJTile& tile, tString& first, tString& second) {
  first = tile.mGetTileName(false);
  second = tString();
  const tMJLogicTile* record = tile.mGetLogicTile();
  if (record == nullptr || tile.fTable == nullptr) return;
  if (record->fKind == kMJJoker) {
    // A joker's second line names the tile it stands for, and stays empty while none is set.
    if (record->fJokerKind != kMJNoKind) second = tile.mGetTileName(true);
    return;
  }
  if (game.mGetRuleSet() != kMJJapanese) return;
  // The first match wins, so the order below ranks the lines: a red five that also has a
  // fDoraCount above 0 gets the text for the count. The indicators come last and are asked for
  // only with at least 10 tiles in the dead wall.
  const char* tag = nullptr;
  const tWall* wall = game.fWall;
  if (record->fDoraCount > 0)
    tag = "tMJDblJ55A";
  else if (record->fUraDoraCount > 0)
    tag = "tMJDblJ57A";
  else if (record->fKanDoraCount > 0)
    tag = "tMJDblJ56A";
  else if (record->fKanUraDoraCount > 0)
    tag = "tMJDblJ58A";
  else if (game.mUsesRedFives() && record->mIsRedFive())
    tag = "tMJDblJ73A";
  else if (wall != nullptr && wall->mGetDeadWallCount() >= 10 && record == wall->mGetDoraIndicator())
    tag = "tMJDoraIndicator";
  else if (wall != nullptr && wall->mGetDeadWallCount() >= 10 && record == wall->mGetUraDoraIndicator())
    tag = "tMJUraDoraIndicator";
  else if (wall != nullptr && wall->mGetDeadWallCount() >= 10 && record == wall->mGetKanDoraIndicator())
    tag = "tMJKanDoraIndicator";
  else if (wall != nullptr && wall->mGetDeadWallCount() >= 10 && record == wall->mGetKanUraDoraIndicator())
    tag = "tMJKanUraDoraIndicator";
  if (tag != nullptr) second = tile.fTable->mText(tag);
}

const char* gMJRoundTag(int32_t roundWind) {
  static constexpr const char* kTags[4] = {"tRoundEast", "tRoundSouth", "tRoundWest", "tRoundNorth"};
  return kTags[roundWind & 3];
}

void tMJTableDisplay::mShowPopup(const tString& first, const tString& second, int32_t x, int32_t y) {
  gMJShowTilePopup(mStage(), first, second, x, y);
}

bool tMJTableDisplay::mRightPress(int32_t x, int32_t y) {
  tGame* game = mGetGame();
  if (game == nullptr) return false;
  // While pop-ups are locked the press is taken but shows nothing, so it does not reach anything
  // else.
  if (mStage().mPopupLocked()) return true;
  tMJTile* tile = mTileAt(x, y);
  // The edge below a face shows the pop-up of its tile too.
  for (auto& sprite : fSprites) {
    // Edges count only when no face was hit, so a face wins over a neighbour's edge at the same
    // point.
    if (tile != nullptr) break;
    if (sprite->mIsShown() && sprite->mIsVisible() && sprite->fBorder.mIsShown() &&
        sprite->fBorder.mGetBounds().mContains(x, y))
      tile = sprite.get();
  }
  if (tile != nullptr) {
    const tMJLogicTile* record = tile->mGetLogicTile();
    const int32_t state = game->mGetState();
    // Wall tiles must not give away their faces, so they get no pop-up; a dead wall tile that lies
    // face up is open to the players and does.
    const bool inWall = record == nullptr || record->fState == tMJLogicTile::kInLiveWall ||
                        (record->fState == tMJLogicTile::kInDeadWall && record->fFaceUp == 0);
    // In states 6 to 14 no tile pop-up appears either, yet the press still counts as taken.
    if (!inWall && (state < 6 || state > 14)) {
      tString first, second;
      gMJTilePopupLines(*game, *tile, first, second);
      mShowPopup(first, second, x, y);
    }
    return true;
  }
  const auto hits = [x, y](tObjBase& object) { return object.mIsShown() && object.mGetBounds().mContains(x, y); };
  for (tMJDie& die : fDice) {
    if (!hits(die)) continue;
    mShowPopup(mText("tDice"), mText("tContextDiceStatus"), x, y);
    return true;
  }
  // The wind, bone and tenpai markers share one pop-up, which tells the round wind.
  bool marker = hits(fWindMarker);
  for (tMJBoneMarker& bone : fBoneMarkers) marker = marker || hits(bone);
  for (tMJTenpaiMarker& tenpai : fTenpaiMarkers) marker = marker || hits(tenpai);
  if (!marker) return false;
  mShowPopup(mText("tWindMarker"), mText(gMJRoundTag(game->fRoundWind)), x, y);
  return true;
}

bool tMJTableDisplay::mHandleEvent(tEvtRecord& event) {
  // Done events are offered to the playing sequences and reported as not taken, so other listeners
  // still receive them.
  if (event.fType == kEvtSequenceDone || event.fType == kEvtStreamDone) {
    for (auto& sprite : fSprites)
      if (sprite->fSequence.mIsPlaying()) sprite->fSequence.mHandleEvent(event);
    return false;
  }
  // The hint box comes before the tiles, so an event it takes starts no tile press.
  if (fHintBox != nullptr && fHintBox->mHandleEvent(event)) return true;
  tGame* game = mGetGame();
  if (game == nullptr || !tMouseEvent::mIs(event)) return false;
  const tMouseEvent mouse = tMouseEvent::mFrom(event);
  if (event.fType == kEvtRightDown) return mRightPress(mouse.fX, mouse.fY);
  if (event.fType == kEvtLeftDown) {
    tMJTile* tile = mTileAt(mouse.fX, mouse.fY);
    if (tile == nullptr || tile->mGetLogicTile() == nullptr) return false;
    // Works out what the press may do. Results below kPressed leave fPressed alone, so no drag or
    // release follows from them.
    tile->fPressState = gMJPressResult(*game, *tile->mGetLogicTile(), tile->mGetBounds(), mouse.fX, mouse.fY);
    if (tile->fPressState < tMJTile::kPressed) return false;
    fPressed = tile;
    if (tile->fPressState == tMJTile::kDragArmed) {
      // Keeps the grabbed point under the pointer: a tile at 200 pressed at 212 stores -12, and
      // with the pointer at 300 it moves to 288.
      tile->fDragOffsetX = tile->mGetX() - mouse.fX;
      tile->fDragOffsetY = tile->mGetY() - mouse.fY;
      tile->fPressBounds = tile->mGetBounds();
    }
    if (tMJActionsBar* bar = fManager->mGetActionsBar()) bar->mUpdateButtons(true);
    mNoteChanged();
    return true;
  }
  if (fPressed == nullptr) return false;
  tMJTile& tile = *fPressed;
  if (event.fType == kEvtMouseMove) {
    // A tile that was pressed but not armed stays put. kDragged must not rank below kDragArmed, or
    // the second move of a drag would stop here.
    if (tile.fPressState < tMJTile::kDragArmed) return false;
    tile.mMoveTo(mouse.fX + tile.fDragOffsetX, mouse.fY + tile.fDragOffsetY);
    tile.fPressState = tMJTile::kDragged;
    mNoteChanged();
    return true;
  }
  if (event.fType != kEvtLeftUp) return false;
  // Has to be read before the state returns to kIdle, since the hook is told whether this was a
  // drag or a click.
  const bool dragged = tile.fPressState == tMJTile::kDragged;
  tile.fPressState = tMJTile::kIdle;
  // Cleared before the hook runs, so the press is already over for anything the hook sets off.
  fPressed = nullptr;
  // The hook must leave this sprite alive, because its logic tile is read again below to find the
  // hand to lay out.
  if (fPressHook) fPressHook(tile, dragged);
  // Without a hook the hand goes back in order; with one, the hook redisplays what it changed.
  if (tPlayer* holder = tile.mGetLogicTile() != nullptr ? tile.mGetLogicTile()->mGetHolder() : nullptr)
    fManager->mDisplayHand(holder);
  mNoteChanged();
  return true;
}
