/*
 * Decides how a rules tile looks on the table and keeps its sprite in step with it. Free functions
 * turn the preferences, the tile and the game state into image names, image indexes and
 * visibility. The sprite loads the named images once per tile, then picks among them by index
 * whenever the tile changes, moving its border, shadow and highlight along with it. The extra
 * winning tile reuses all this on a record of its own, which it must replace and delete in the
 * right order.
 */
#include "mahjong/table/tMJTileSprites.h"

#include <algorithm>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJTableDisplay.h"

namespace {

constexpr const char* kEdgeSuffix[5] = {"03A", "02A", "03B", "02B", "01A"};
// Offsets that split the draw order into bands. For a tile whose order is 20000, the edge gets
// -18801 and the shadow -280000, while a pressed tile rises to 1020000.
constexpr int32_t kEdgeKey = 38801, kShadowKey = 300000, kPressedKey = 1000000;

void gAppendTwoDigits(tString& text, int32_t n) {
  if (n < 10) text = text + "0";
  text.mAppendNumber(n, 1);
}

bool gContains(const std::vector<tMJLogicTile*>& list, const tMJLogicTile* tile) {
  return std::find(list.begin(), list.end(), tile) != list.end();
}

}  // namespace

// The first style preference that is set wins, in the order black, Japanese, Chinese; with none
// set, the defaults of tMJArt stand. The language merely supplies the default for the script, so a
// stored preference overrides it.
tMJArt gMJChooseArt(tMJStageHooks& prefs, int32_t stageWidth, bool japaneseLanguage) {
  tMJArt art;
  if (prefs.mGetPref("BlackStyleMJArt", 0) != 0)
    art.fFacePrefix = "MJBT", art.fEdge = 'B';
  else if (prefs.mGetPref("JapaneseStyleMJArt", 0) != 0)
    art.fFacePrefix = "MJJT", art.fEdge = 'J';
  else if (prefs.mGetPref("ChineseStyleMJArt", 0) != 0)
    art.fFacePrefix = "MJCT", art.fEdge = 'G';
  art.fSize = stageWidth == 640 ? 'S' : 'L';
  art.fScript = prefs.mGetPref("JapaneseMJArt", japaneseLanguage ? 1 : 0) != 0 ? 'J' : 'N';
  return art;
}

// Kind 4 gives 5, or 1005 as a red five. The joker is tested first and keeps 44 whatever the flag
// says.
int32_t gMJFaceNumber(int32_t kind, bool redFive) {
  if (kind == kMJJoker) return 44;
  return redFive ? 1001 + kind : kind + 1;
}

// Joins prefix, size, script, number and view letter: prefix MJBT, size L, script N, number 5 and
// view 1 give MJBTLN05B. Red fives are above 1000 and skip the two-digit padding. Masking the view
// with 3 keeps the letter between A and D.
tString gMJFaceName(const tMJArt& art, int32_t number, int32_t view) {
  tString name(art.fFacePrefix);
  const char letters[3] = {art.fSize, art.fScript, 0};
  name = name + letters;
  if (number > 1000)
    name.mAppendNumber(number, 1);
  else
    gAppendTwoDigits(name, number);
  const char viewLetter[2] = {static_cast<char>('A' + (view & 3)), 0};
  return name + viewLetter;
}

// Edge B, size L and index 3 give MJBEL02B. The clamp keeps an index of -1 or 5 inside the suffix
// table.
tString gMJEdgeName(const tMJArt& art, int32_t index) {
  const char stem[6] = {'M', 'J', art.fEdge, 'E', art.fSize, 0};
  return tString(stem) + kEdgeSuffix[std::clamp(index, 0, 4)];
}

tString gMJShadowName(char size, int32_t index) {
  const char stem[7] = {'M', 'J', 'G', 'S', 'H', size, 0};
  return tString(stem) + kEdgeSuffix[std::clamp(index, 0, 4)];
}

tString gMJHiliteName(char size, int32_t index) {
  const char stem[6] = {'M', 'J', 'G', 'H', size, 0};
  tString name(stem);
  gAppendTwoDigits(name, std::clamp(index, 0, 2) + 1);
  return name;
}

// Kinds 0 to 33 have a sequence each, numbered from 1, while the flowers share 35 and the seasons
// share 36. Other kinds give an empty name, which mLoadSequence turns into cast id 0.
tString gMJSequenceName(int32_t kind) {
  int32_t number = 0;
  if (kind >= 0 && kind <= 33) number = kind + 1;
  if (gIsFlowerKind(kind)) number = 35;
  if (gIsSeasonKind(kind)) number = 36;
  if (number == 0) return tString();
  tString name("MJA");
  gAppendTwoDigits(name, number);
  return name;
}

// The tile's own kind is tested first, so a flower or season is named for itself even when another
// kind is passed. Ordinary kinds run six to a group with odd second numbers: kind 8 gives a = 2
// and b = 5, so tMJG0205. An empty tag means there is no name.
tString gMJTileNameTag(int32_t ownKind, int32_t kind) {
  int32_t a = 0, b = 0;
  if (gIsFlowerKind(ownKind))
    a = 6, b = ownKind - 25;
  else if (gIsSeasonKind(ownKind))
    a = 7, b = ownKind - 29;
  else if (kind == kMJAnyFlower || kind == kMJAnySeason || kind == kMJAnyBonus)
    a = 8, b = kind - 45;
  else if (kind == kMJNoKind || kind < 0 || kind > kMJAnyBonus)
    return tString();
  else
    a = kind / 6 + 1, b = (kind % 6) * 2 + 1;
  tString tag("tMJG");
  gAppendTwoDigits(tag, a);
  gAppendTwoDigits(tag, b);
  return tag;
}

// A riichi discard lies sideways until someone claims it; after that fClaimedMark alone decides.
bool gMJIsTurned(const tMJLogicTile& tile) {
  return (tile.fRiichiDiscard != 0 && tile.fClaimer == nullptr) || tile.fClaimedMark != 0;
}

// Face indexes are the view times two, plus one when the front shows, matching the order in which
// mLoadImages fills them. Edge, shadow and highlight have their own shorter lists, so their
// numbers do not follow the face.
tMJImageChoice gMJChooseImages(const tGame& game, const tMJLogicTile& tile) {
  tMJImageChoice c;
  const auto set = [&c](int32_t face, int32_t edge, int32_t shadow, int32_t hilite) {
    c.fFace = face, c.fEdge = edge, c.fShadow = shadow, c.fHilite = hilite;
  };
  const tPlayer* holder = tile.mGetHolder();
  const bool up = tile.fFaceUp != 0;
  if (tile.fState == tMJLogicTile::kInDeadWall) {
    set(up, up, up, up);
    return c;
  }
  int32_t seat = 0;
  // A tile that nobody holds shows its back unless it is the current discard, which goes on below
  // as seat 0.
  if (holder == nullptr && game.fCurrentDiscard != &tile) {
    set(0, 0, 1, 1);
  } else {
    if (holder != nullptr) seat = game.mGetRelativeSeat(holder);
    // A turned tile borrows the view of the next seat, wrapping from 3 to 0: the user's own gets
    // face 3 instead of 1.
    if (gMJIsTurned(tile)) seat = (seat + 1) % 4;
    switch (seat) {
      case 1: up ? set(3, 3, 3, 1) : set(2, 2, 2, 1); break;
      case 2: up ? set(5, 1, 1, 0) : set(4, 0, 0, 0); break;
      case 3: up ? set(7, 3, 3, 1) : set(6, 2, 2, 1); break;
      default:
        if (!up) {
          set(0, 0, 0, 0);
          break;
        }
        {
          const tPlayer* user = game.mGetUserPlayer();
          const tHand* hand = user != nullptr ? user->fHand : nullptr;
          const int32_t state = game.mGetState();
          const bool mine =
              hand != nullptr && (gContains(hand->fConcealed, &tile) || gContains(hand->fPassList, &tile));
          // The user's own hidden tiles get edge and shadow 4 and highlight 2. Once the hand is
          // open, or in states 27 and 28, they get the same images as other face-up tiles.
          if (mine && state != 27 && state != 28 && user->fHandOpen == 0)
            set(1, 4, 4, 2);
          else
            set(1, 1, 1, 0);
        }
        break;
    }
  }
  // Comes last so that it overrides seat, turning and face: outside the Japanese rules a placed
  // discard lies upright and face up.
  if (tile.fDiscardSpot != -1 && game.mGetRuleSet() != kMJJapanese) set(1, 1, 1, 0);
  return c;
}

// Wall tiles are settled first: the live wall stays hidden and the dead wall shows under Japanese
// rules alone. The long test then covers tiles not held by the user at hand positions below 15;
// what fails that test is visible.
bool gMJTileVisible(const tGame& game, const tMJLogicTile& tile) {
  const int32_t s = tile.fState;
  if (s == tMJLogicTile::kInLiveWall) return false;
  if (s == tMJLogicTile::kInDeadWall && game.mGetRuleSet() != kMJJapanese) return false;
  const tPlayer* holder = tile.mGetHolder();
  if (holder != game.mGetUserPlayer() && s != tMJLogicTile::kInDeadWall && tile.mGetHandPosition() < 15) {
    if (holder == nullptr) return game.fCurrentDiscard == &tile;
    // A bonus tile shows once it is no longer among its holder's concealed tiles.
    if (gIsBonusKind(tile.fKind) && (holder->fHand == nullptr || !gContains(holder->fHand->fConcealed, &tile)))
      return true;
    const tPlayer* owner = tile.fOwner;
    if (owner == nullptr || owner->fHand == nullptr) return false;
    if (gContains(owner->fHand->fDiscards, &tile)) return true;
    const int32_t state = game.mGetState();
    // Tiles in an owner's pass list show during states 6 to 13 alone.
    return state >= 6 && state <= 13 && gContains(owner->fHand->fPassList, &tile);
  }
  return true;
}

// Looser than gMJTileVisible: the user's tiles qualify, and so do the other players' in state 28
// under Japanese rules. State 29 and the live wall rule the highlight out before that.
bool gMJHiliteVisible(const tGame& game, const tMJLogicTile& tile) {
  if (tile.fState == tMJLogicTile::kInLiveWall || game.mGetState() == 29) return false;
  if ((game.mGetRuleSet() == kMJJapanese && game.mGetState() == 28) || tile.mGetHolder() == game.mGetUserPlayer())
    return true;
  return gMJTileVisible(game, tile);
}

// --- The layers.

void tMJTilePart::mRelease() {
  for (tSpriteRef& image : fImages) image.mReset();
  // Back to -1, so that the next mShowIndex is not skipped as unchanged.
  fImageIndex = -1;
  fImagesLoaded = 0;
  mSetSprite(nullptr, true);
}

void tMJTilePart::mShowIndex(int32_t index) {
  if (index == fImageIndex) return;
  // The index is recorded even when it has no image; the sprite then keeps the picture it had.
  fImageIndex = index;
  const tImageHeader* image = index >= 0 && index < kMaxImages ? fImages[static_cast<size_t>(index)].mImage() : nullptr;
  if (image != nullptr) mSetSprite(image, true);
}

int32_t tMJTileBorder::mGetDrawOrder() { return fOwnerTile->mGetDrawOrder() - kEdgeKey; }
int32_t tMJTileShadow::mGetDrawOrder() { return fOwnerTile->mGetDrawOrder() - kShadowKey; }
// One above the tile, so the highlight stays next to it in the order. Without a table there is no
// place to work out, hence -1.
int32_t tMJHilite::mGetDrawOrder() { return fOwnerTile->fTable != nullptr ? fOwnerTile->mGetDrawOrder() + 1 : -1; }

// --- The sprite.

tMJTile::tMJTile(tMJTableDisplay* table) : fTable(table), fSequence(table) {
  fBorder.fOwnerTile = this;
  fShadow.fOwnerTile = this;
  fHilite.fOwnerTile = this;
  // The highlight starts hidden and is switched on by the blink and mark logic, not by showing the
  // tile.
  fHilite.mSetFlag(kObjShown, false);
  mSetWantsIdle(true);
  mMoveTo(kOffTable, kOffTable);
}

// The rules tile may be gone already (the game goes before its table): it is not touched here.
tMJTile::~tMJTile() { delete fOwnRecord; }

void tMJTile::mSetLogicTile(tMJLogicTile* tile) {
  if (tile == nullptr) return;
  if (fTable == nullptr) {
    if (fImagesLoaded != 0) mUpdateFromLogicTile();
    return;
  }
  // Images are loaded again for a different tile or when none are loaded; the same tile just has
  // its indexes refreshed. The link is set both ways, so the rules tile can find its sprite.
  if (fImagesLoaded == 0 || tile != fLogicTile) {
    fLogicTile = tile;
    tile->fSprite = this;
    mLoadImages();
    return;
  }
  mUpdateFromLogicTile();
}

void tMJTile::mReleaseImages() {
  for (tSpriteRef& image : fImages) image.mReset();
  fImageIndex = -1;
  fBorder.mRelease();
  fShadow.mRelease();
  fHilite.mRelease();
  fImagesLoaded = 0;
}

void tMJTile::mLoadImages() {
  if (fImagesLoaded != 0) mReleaseImages();
  if (fTable == nullptr || fLogicTile == nullptr) return;
  const tMJArt& art = fTable->mArt();
  const tGame* game = fTable->mGetGame();
  // The red face needs all three: Japanese rules, a game that uses red fives, and a tile that is
  // one.
  const bool red =
      game != nullptr && game->mGetRuleSet() == kMJJapanese && game->mUsesRedFives() && fLogicTile->mIsRedFive();
  const int32_t face = gMJFaceNumber(fLogicTile->fKind, red);
  // Each view fills two places, the back (number 43) at the even index and the face at the odd
  // one. Face index 5 is thus view 2 from the front, with the letter C.
  for (int32_t view = 0; view < 4; ++view) {
    fImages[static_cast<size_t>(view * 2)].mTakeNamed(gMJFaceName(art, 43, view));
    fImages[static_cast<size_t>(view * 2 + 1)].mTakeNamed(gMJFaceName(art, face, view));
  }
  for (int32_t i = 0; i < 5; ++i) {
    fShadow.fImages[static_cast<size_t>(i)].mTakeNamed(gMJShadowName(art.fSize, i));
    fBorder.fImages[static_cast<size_t>(i)].mTakeNamed(gMJEdgeName(art, i));
  }
  for (int32_t i = 0; i < 3; ++i) fHilite.fImages[static_cast<size_t>(i)].mTakeNamed(gMJHiliteName(art.fSize, i));
  mLoadSequence();
  // Must be set before the update below: with the flag still 0, mUpdateFromLogicTile would call
  // mSetLogicTile, which would load again without end.
  fImagesLoaded = 1;
  fBorder.fImagesLoaded = fShadow.fImagesLoaded = fHilite.fImagesLoaded = 1;
  fChoice = tMJImageChoice{-1, -1, -1, -1};
  mUpdateFromLogicTile();
}

// Loads the images first if there are none, then returns if the tile, table or game is still
// missing. Sprites change where an index differs from the one shown, but the table is told of a
// change on each completed call.
void tMJTile::mUpdateFromLogicTile() {
  if (fImagesLoaded == 0 && fLogicTile != nullptr) mSetLogicTile(fLogicTile);
  if (fImagesLoaded == 0 || fLogicTile == nullptr || fTable == nullptr || fTable->mGetGame() == nullptr) return;
  const tMJImageChoice c = gMJChooseImages(*fTable->mGetGame(), *fLogicTile);
  if (c.fFace != fImageIndex) {
    fImageIndex = c.fFace;
    if (const tImageHeader* image = fImages[static_cast<size_t>(c.fFace)].mImage()) mSetSprite(image, true);
  }
  fBorder.mShowIndex(c.fEdge);
  fShadow.mShowIndex(c.fShadow);
  fHilite.mShowIndex(c.fHilite);
  fChoice = c;
  fTable->mNoteChanged();
}

void tMJTile::mHide() {
  tObjBase::mHide();
  mHideParts();
  fDrawOrderBias = 0;
  mMoveTo(-50, -50);
  if (fTable != nullptr) fTable->mNoteChanged();
}

void tMJTile::mHideParts() {
  fShadow.mSetFlag(kObjShown, false);
  fBorder.mSetFlag(kObjShown, false);
  fHilite.mSetFlag(kObjShown, false);
}

// Leaves the highlight alone, since mThinkHilite decides when that shows.
void tMJTile::mShowWithParts() {
  mSetFlag(kObjShown, true);
  fBorder.mSetFlag(kObjShown, true);
  fShadow.mSetFlag(kObjShown, true);
}

void tMJTile::mMoveTo(int32_t x, int32_t y) {
  if (x == mGetX() && y == mGetY()) return;
  tObjBase::mMoveTo(x, y);
  fBorder.mMoveTo(x, y);
  fShadow.mMoveTo(x, y);
  fHilite.mMoveTo(x, y);
  // The sequences are the tile game's: their frames stand 320 by 240 in, centred on the tile.
  const tRect& frame = fSequence.mGetBounds();
  const tRect& tile = mGetBounds();
  // Centres the frame on the tile and takes off the built-in 320 by 240. With a tile 40 wide and a
  // frame 100 wide, the sequence goes to x - 350.
  fSequence.mMoveTo(x + (tile.mWidth() - frame.mWidth()) / 2 - 320, y + (tile.mHeight() - frame.mHeight()) / 2 - 240);
  fSequence.mFinish();
  if (fTable != nullptr) fTable->mNoteChanged();
}

void tMJTile::mLoadSequence() {
  // A sequence in play is not replaced under itself; the load is skipped.
  if (fSequence.mIsPlaying() || fLogicTile == nullptr) return;
  const tString name = gMJSequenceName(fLogicTile->fKind);
  fSequence.mLoad(name.mIsEmpty() ? 0 : static_cast<int32_t>(gCastIdOf(name)));
}

// With play false no new request is made, but mUpdate still carries out one left pending.
void tMJTile::mAnimate(bool play) {
  if (play) fSequencePending = 1;
  mUpdate();
}

void tMJTile::mUpdate() {
  // A request made before the table has its manager stays pending until a later call can play it.
  if (fTable == nullptr || fTable->mManager() == nullptr || fSequencePending == 0) return;
  fSequencePending = 0;
  fSequence.mPlay(fTable->mStage().mGetPref("Sounds", 1) == 0);
  fTable->mFillNamePlates();
  fTable->mNoteChanged();
}

// The order grows with left times top: a tile at 100, 50 gets 5000. The bias shifts a single tile,
// and the pressed key lifts a dragged one over the rest.
int32_t tMJTile::mGetDrawOrder() {
  const tRect& b = mGetBounds();
  return b.fLeft * b.fTop + fDrawOrderBias + (fPressState >= kDragArmed ? kPressedKey : 0);
}

// A sprite with its own record counts as visible without asking the game. With no record, a
// missing tile, table or game makes it invisible.
bool tMJTile::mIsVisible() const {
  if (fLogicTile == nullptr || fTable == nullptr || fTable->mGetGame() == nullptr) return fOwnRecord != nullptr;
  if (fOwnRecord != nullptr) return true;
  return gMJTileVisible(*fTable->mGetGame(), *fLogicTile);
}

// Returns whether the highlight changed, so the caller can tell if a redraw is due. A marked tile
// is lit steadily; the current discard blinks, as does the winner's latest tile in state 28 under
// American rules.
bool tMJTile::mThinkHilite(double now) {
  if (fLogicTile == nullptr || fTable == nullptr || fTable->mGetGame() == nullptr) return false;
  const tGame& game = *fTable->mGetGame();
  const bool was = fHilite.mIsShown();
  bool show = false;
  bool blink = false;
  if (fLogicTile->fMarked != 0) {
    show = true;
  } else if (game.fCurrentDiscard == fLogicTile) {
    blink = true;
  } else if (game.mGetState() == 28 && game.mGetRuleSet() == kMJAmerican) {
    const tPlayer* holder = fLogicTile->mGetHolder();
    blink = holder != nullptr && holder->fHand != nullptr && holder->fSeat == game.fHandResult &&
            holder->fHand->mGetLatestTile() == fLogicTile;
  }
  if (blink) {
    // Between toggles the highlight keeps its present state; once fBlinkInterval has passed it
    // flips according to fBlinkShown.
    show = was;
    if (now - fBlinkTime > fBlinkInterval) {
      fBlinkTime = now;
      show = fBlinkShown == 0;
      fBlinkShown = show ? 1 : 0;
    }
  } else {
    // Reset so that the next blink begins with the highlight on.
    fBlinkShown = 0;
  }
  fHilite.mSetFlag(kObjShown, show);
  return show != was;
}

// A joker goes by its own name unless the caller asks for the kind it stands for and one has been
// set. The text is then looked up by tag, and a tile or table that is missing gives an empty
// string.
tString tMJTile::mGetTileName(bool jokerByKind) const {
  if (fLogicTile == nullptr) return tString();
  int32_t kind = fLogicTile->fKind;
  if (fTable == nullptr) return tString();
  if (kind == kMJJoker) {
    if (!jokerByKind || fLogicTile->fJokerKind == kMJNoKind) return fTable->mText("tMJJoker");
    kind = fLogicTile->fJokerKind;
  }
  const tString tag = gMJTileNameTag(fLogicTile->fKind, kind);
  return tag.mIsEmpty() ? tString() : fTable->mText(tag.mGetCString());
}

// --- The extra winning tile.

void tMJExtraWinningTile::mSetTile(int32_t kind) {
  tGame* game = fTable != nullptr ? fTable->mGetGame() : nullptr;
  if (game == nullptr) return;
  tMJLogicTile* old = fOwnRecord;
  fOwnRecord = new tMJLogicTile(kind, game);
  fOwnRecord->mSetState(tMJLogicTile::kDrawn);
  fOwnRecord->fOwner = fTable->mGetUserPlayer();
  fOwnRecord->fFaceUp = 1;
  tMJTile::mSetLogicTile(fOwnRecord);
  // The old record goes last, after the sprite points to the new one, so fLogicTile does not refer
  // to deleted memory in between.
  delete old;
  mSetFlag(kObjShown, false);
  mHideParts();
  fBlinkShown = 0;
  mMoveTo(kOffTable, kOffTable);
}

// Shows a private copy of the tile, so the sprite does not depend on how long the rules tile
// lives. Its own record, or a call without table or game, goes to the base class uncopied. The
// copy is face up and falls back on the user as owner.
void tMJExtraWinningTile::mSetLogicTile(tMJLogicTile* tile) {
  if (tile == nullptr) return;
  if (tile == fOwnRecord || fTable == nullptr || fTable->mGetGame() == nullptr) {
    tMJTile::mSetLogicTile(tile);
    return;
  }
  tMJLogicTile* old = fOwnRecord;
  fOwnRecord = new tMJLogicTile(tile->fKind, fTable->mGetGame());
  fOwnRecord->mSetState(tMJLogicTile::kDrawn);
  fOwnRecord->fOwner = tile->fOwner != nullptr ? tile->fOwner : fTable->mGetUserPlayer();
  fOwnRecord->fClaimer = tile->fClaimer;
  fOwnRecord->fDrawnMove = tile->fDrawnMove;
  fOwnRecord->fDiscardedMove = tile->fDiscardedMove;
  fOwnRecord->fFaceUp = 1;
  mReleaseImages();
  tMJTile::mSetLogicTile(fOwnRecord);
  // The source tile now leads to this sprite too, although the sprite displays the copy.
  tile->fSprite = this;
  delete old;
}

// Blinks while the tile stands at a non-negative x and has a record. It returns true just on the
// frames where the highlight flips.
bool tMJExtraWinningTile::mThinkBlink(double now) {
  if (fOwnRecord == nullptr || mGetX() < 0 || now - fBlinkTime <= fBlinkInterval) return false;
  fBlinkTime = now;
  fBlinkShown = fBlinkShown == 0 ? 1 : 0;
  fHilite.mSetFlag(kObjShown, fBlinkShown != 0);
  return true;
}
