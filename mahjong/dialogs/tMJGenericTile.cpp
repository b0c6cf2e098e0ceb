/*
 * Turns a tile kind, the player's art preferences and the stage width into picture names, loads
 * them into a tile and its parts, and answers presses on it. mLoadImages comes first: it keeps the
 * stage hooks that the sounds and the pop-up go through. mAddTo then hangs shadow, border and tile
 * on a parent, while the highlight stays outside the tree and is drawn from the tile's own mDraw.
 */
#include "mahjong/dialogs/tMJGenericTile.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "mahjong/engine/tMJHooks.h"

namespace {
constexpr int32_t kBlankFace = 43;

// Keeps the last two digits of a non-negative number, zero-padded: 5 gives "05", 123 gives "23".
std::string gTwoDigits(int32_t n) {
  std::string out;
  out += static_cast<char>('0' + (n / 10) % 10);
  out += static_cast<char>('0' + n % 10);
  return out;
}
}  // namespace

// The three style preferences exclude each other, the first one set winning; "JapaneseMJArt" is
// independent and changes only the letter before the number. Kind 4 at width 960 with none set
// gives "MJAT" + "L" + "N" + "05" + "A".
tMJDialogTileImages gMJDialogTileImages(int32_t kind, tMJStageHooks& stage, int32_t stageWidth) {
  std::string face = "MJAT", edge = "MJAE";
  if (stage.mGetPref("BlackStyleMJArt", 0) != 0) {
    face = "MJBT";
    edge = "MJBE";
  } else if (stage.mGetPref("JapaneseStyleMJArt", 0) != 0) {
    face = "MJJT";
    edge = "MJJE";
  } else if (stage.mGetPref("ChineseStyleMJArt", 0) != 0) {
    face = "MJCT";
    edge = "MJGE";
  }
  const std::string size = stageWidth == 640 ? "S" : "L";
  const bool japaneseFaces = stage.mGetPref("JapaneseMJArt", 0) != 0;
  tMJDialogTileImages images;
  images.fFace = face + size + (japaneseFaces ? "J" : "N") +
                 gTwoDigits(kind == tMJGenericTile::kBlankKind ? kBlankFace : kind + 1) + "A";
  images.fShadow = "MJGSH" + size + "02A";
  images.fEdge = edge + size + "02A";
  images.fHilite = "MJGH" + size + "01";
  return images;
}

// Six kinds share each first number, and the second runs through the odd numbers 1 to 11: kind 11
// gives 11 / 6 + 1 = 2 and 5 * 2 + 1 = 11, so "tMJG0211".
std::string gMJDialogTileContextTag(int32_t kind) {
  return "tMJG" + gTwoDigits(kind / 6 + 1) + gTwoDigits((kind % 6) * 2 + 1);
}

void gMJShowTilePopup(tMJStageHooks& stage, const tString& first, const tString& second, int32_t x, int32_t y) {
  stage.mSetPopupLock();
  const int32_t chosen = stage.mTrackTablePopup(first, second, x, y);
  // A negative answer posts nothing; 0 still counts as a chosen item.
  if (chosen >= 0) gPostEvent(tMenuEvent{chosen}.mRecord());
}

// --- The parts.

void tMJGenericPart::mLoadImage(const std::string& name) {
  fImage.mReset();
  if (!name.empty()) fImage.mTakeNamed(tString(name.c_str()));
  // Also run when no name was given, so the part does not keep the sprite of the image just let
  // go.
  mSetSprite(fImage.mImage(), true);
}

// --- The tile.

tMJGenericTile::tMJGenericTile() {
  for (tMJGenericPart* part : {static_cast<tMJGenericPart*>(&fHilite), static_cast<tMJGenericPart*>(&fShadow),
                               static_cast<tMJGenericPart*>(&fBorder)}) {
    part->fOwnerTile = this;
    part->mSetFlag(kObjOwned, true);
  }
  fHilite.mSetFlag(kObjShown, false);
  mSetFlag(kObjOwned, true);
  mSetFlag(kObjTakesMouse, true);
}

tMJGenericTile::~tMJGenericTile() {
  // Out of any tree first, so that nothing is left pointing at the parts.
  for (tObjBase* part :
       {static_cast<tObjBase*>(&fShadow), static_cast<tObjBase*>(&fBorder), static_cast<tObjBase*>(this)})
    if (tObjBase* parent = part->mGetParent()) parent->mRemoveChild(part, false);
  // The sprite is detached before the face it came from is released.
  mSetSprite(nullptr, true);
  fFace.mReset();
}

void tMJGenericTile::mLoadImages(int32_t kind, tObjBase* owner, tMJStageHooks& stage, int32_t stageWidth) {
  fOwnerDialog = owner;
  fFaceKind = kind;
  fStageHooks = &stage;
  const tMJDialogTileImages names = gMJDialogTileImages(kind, stage, stageWidth);
  fFace.mReset();
  fFace.mTakeNamed(tString(names.fFace.c_str()));
  mSetSprite(fFace.mImage(), true);
  fShadow.mLoadImage(names.fShadow);
  fBorder.mLoadImage(names.fEdge);
  fHilite.mLoadImage(names.fHilite);
  // A virtual call, so a subclass's own mHideTile runs on every load too.
  mHideTile();
  // The tile answers presses over its whole edge.
  if (fBorder.mHasImage()) {
    // Needs both pictures loaded, since it joins their bounds: a face spanning 0 to 40 and an edge
    // spanning 5 to 46 give 0 to 46.
    tRect bounds = mGetBounds();
    bounds.mUnion(fBorder.mGetBounds());
    mSetBounds(bounds.fLeft, bounds.fTop, bounds.fRight, bounds.fBottom);
  }
  mUpdate();
}

void tMJGenericTile::mMoveTo(int32_t x, int32_t y) {
  // Marks the highlight's old place before it moves; otherwise its frame, which reaches past the
  // tile, could stay behind on screen.
  if (fHiliteShown) mUpdate();
  tPlayObj::mMoveTo(x, y);
  for (tObjBase* part :
       {static_cast<tObjBase*>(&fHilite), static_cast<tObjBase*>(&fShadow), static_cast<tObjBase*>(&fBorder)})
    part->mMoveTo(x, y);
}

void tMJGenericTile::mDraw(const tRect* clip) {
  tPlayObj::mDraw(clip);
  if (!fHiliteShown || !fHilite.mHasImage()) return;
  // The highlight is drawn with the tile, never as a child of the dialog: it takes the tile's stage.
  if (fHilite.mGetStage() != mGetStage()) fHilite.mSetStage(mGetStage());
  // The qualified call goes straight to the base drawing, bypassing any override.
  fHilite.tObjBase::mDraw(clip);
}

bool tMJGenericTile::mHandleEvent(tEvtRecord& event) {
  if (tObjBase::mHandleEvent(event)) return true;
  if (event.fType == kEvtLeftDown || event.fType == kEvtRightDown) {
    const tMouseEvent mouse = tMouseEvent::mFrom(event);
    // Tested before the bounds, so while a pop-up is up a right press is taken even outside the
    // tile. Left presses are not held back by the lock.
    if (event.fType == kEvtRightDown && fStageHooks != nullptr && fStageHooks->mPopupLocked()) return true;
    if (!mGetBounds().mContains(mouse.fX, mouse.fY)) return false;
    if (event.fType == kEvtLeftDown)
      mPlaySound(kSoundRefused);
    else
      mShowContextInfo(mouse.fX, mouse.fY);
    return true;
  }
  return false;
}

void tMJGenericTile::mShowContextInfo(int32_t x, int32_t y) {
  // Checked again because this method is public and can be reached without mHandleEvent.
  if (fStageHooks == nullptr || fStageHooks->mPopupLocked()) return;
  gMJShowTilePopup(*fStageHooks, fStageHooks->mGetText(gMJDialogTileContextTag(fFaceKind).c_str()), tString(), x, y);
}

void tMJGenericTile::mUpdate() {
  mInvalidateBounds();
  // The highlight's frame reaches past the tile's bounds; it has no parent of its own.
  if (tObjBase* parent = mGetParent(); parent != nullptr && !fHilite.mGetBounds().mIsEmpty())
    parent->mInvalidateRect(fHilite.mGetBounds());
}

void tMJGenericTile::mShowTile() {
  fHiliteShown = true;
  fHilite.mSetFlag(kObjShown, true);
  mUpdate();
}

void tMJGenericTile::mHideTile() {
  // mDraw goes by this field, so it is cleared before the redraw is asked for; mUpdate covers the
  // highlight's area even when it is hidden.
  fHiliteShown = false;
  fHilite.mSetFlag(kObjShown, false);
  mUpdate();
}

void tMJGenericTile::mAddTo(tObjBase& parent) {
  // Each child added goes in front of those before it.
  for (tObjBase* part :
       {static_cast<tObjBase*>(&fShadow), static_cast<tObjBase*>(&fBorder), static_cast<tObjBase*>(this)})
    if (part->mGetParent() == nullptr) parent.mAddChild(part);
  // Comes after the adding, so that the tile's stage is read once it has its parent.
  fHilite.mSetStage(mGetStage());
}

// Parts under another parent, or under none, are left alone, so a second call does nothing.
void tMJGenericTile::mRemoveFrom(tObjBase& parent) {
  for (tObjBase* part :
       {static_cast<tObjBase*>(this), static_cast<tObjBase*>(&fBorder), static_cast<tObjBase*>(&fShadow)})
    if (part->mGetParent() == &parent) parent.mRemoveChild(part, true);
}

void tMJGenericTile::mPlaySound(int32_t sound) {
  // The hooks are null until mLoadImages has run, and the tile is silent until then.
  if (fStageHooks != nullptr) fStageHooks->mPlaySound(sound);
}
