// tTileGameUIManager: the base of the play-screen managers (the tile-matching tPlayManager and the
// Ravelstone manager). One manager shows one board: it owns the board's play tiles and its other
// play objects, keeps them in a part list sorted by draw-order key (drawn lowest key first, offered
// the mouse highest key first), holds the tile-set and background bitmaps, computes the screen
// metrics of its board kind and screen size, and reads and sets the game options by index.
//
// The tile array owns its play tiles, which never move while they live; every pointer into it
// (the part list, the layers' owners, a highlighted tile) is cleared before the array changes
// (mClearTiles). The subclass supplies the pure slots: new games, the refresh, the layout and
// building of the screen, the loading of tile sets, backgrounds and layouts, and the menus.
// Failures the code cannot go on from are thrown as constant texts ("WHOA! Not ready for this
// value!", "Unable to get the requested play tile!"). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/castformat/tTexBmp.h"
#include "engine/foundation/tString.h"
#include "engine/gfx/tObjBase.h"
#include "engine/gfx/tSurface.h"
#include "game/play/tBackgroundPic.h"
#include "engine/core/tPaletteEntry.h"
#include "game/play/tPlaySeq.h"

class tPlayManager;
class tPlayRavelstone;
class tPlayTile;
class tTileGameManager;
class tTileObj;

// A draw-order entry: how the key is read from the object (kKind*), the object (not owned), its
// last key (-1 for a null object).
struct tStatusWatch {
  enum eKind : uint32_t {
    kKindTile = 1,       // a play tile's body
    kKindSequence = 5,   // a play tile's removal sequence
    kKindAnimation = 6,  // the wind animation
    kKindTimerBar = 7,   // the arcade timer bar
    kKindButtons = 8,    // the arcade button panel
    kKindChit = 9,       // a play tile's arcade chit
    kKindPart = 10,      // any other play object
    kKindRavelstone = 11,
  };
  uint32_t fKind = kKindPart;
  tObjBase* fObject = nullptr;
  int32_t fKey = -1;
};

class tTileGameUIManager : public tObjBase {
 public:
  enum eBoardKind : int32_t {
    kEditorBoard = 1,
    kWholeBoard = 2,
    kLeftHalf = 4,
    kRightHalf = 5,
    kSmallTopLeft = 6,
    kSmallBottomRight = 9,
    kRavelstoneBoard = 10,
  };
  enum eOption : int32_t {
    kOptionTimer = 0,
    kOptionMusic = 1,
    kOptionSounds = 2,
    kOptionVoices = 3,
    kOptionAnimations = 4,
    kOptionBackground = 5,
    kOptionCursor = 6,
    kOptionGuaranteedWinnable = 7,
    kOptionHiliteFreeTiles = 8,
    kOptionTileCount = 9,
    kOptionArabicNumerals = 10,
  };
  static constexpr int32_t kFaceSequences = 36;
  static constexpr int32_t kBackgroundKey = int32_t(0x80000000);
  static constexpr int32_t kPanelKey = int32_t(0x80000001);

  tTileGameUIManager();
  ~tTileGameUIManager() override;

  // --- The slots.
  virtual bool mIsLargeScreen();
  virtual void mInitialize();
  virtual void mStartNewGame() = 0;
  virtual void mRefreshPlayScreen() = 0;
  // Mode 0 or 1: the metrics; false for any other mode.
  virtual bool mSetUpScreen(int32_t mode);
  virtual void mLayOutTiles(bool full) = 0;
  virtual void mBuildPlayScreen() = 0;
  virtual bool mLoadTileSetBitmaps(const tString& name) = 0;
  virtual bool mLoadBackgroundBitmap(const tString& name) = 0;
  virtual void mInitFromPattern() = 0;
  virtual void mApplyScene() = 0;
  virtual void mSetFlagA(uint8_t on) { fFlagA = on; }
  virtual uint8_t mGetFlagA() { return fFlagA; }
  virtual void mSetFlagB(uint8_t on) { fFlagB = on; }
  virtual uint8_t mGetFlagB() { return fFlagB; }
  virtual void mUpdateMenus(int32_t how) = 0;
  virtual void mDoMenuCommand(int32_t command) = 0;
  virtual void mOnBackgroundsLoaded() {}
  virtual tTileGameManager* mGetBoard() { return fBoard; }
  virtual tBackgroundPic& mGetBackgroundPic() { return fBackgroundPic; }
  virtual tTexBmp& mGetTileSetBitmap() { return fTileSetBitmap; }
  virtual tTexBmp& mGetBackgroundBitmap() { return fBackgroundBitmap; }
  virtual tSurface& mGetTileSetSurface() { return fTileSetSurface; }
  virtual tSurface& mGetBackgroundSurface() { return fBackgroundSurface; }
  // Appends the eight parts of a play tile and makes this manager their owner.
  virtual void mRegisterParts(tPlayTile& tile);
  virtual void mGrowLayoutBounds(uint32_t x, uint32_t y);
  virtual void mSetViewDirection(int32_t direction, bool relayout);
  virtual int32_t mGetViewDirection() { return fViewDirection; }
  // Recomputes the keys; re-sorts (stably) when some key changed here or in another manager.
  virtual void mUpdateParts();
  virtual void mRemoveParts();
  virtual void mAddParts();
  // Throws "Unable to get the requested play tile!" when no play tile shows that tile.
  virtual void mCheckPlayTile(int32_t tile);
  // The play tile showing a board tile; for a tile no play tile shows (a tile number from a peer
  // or a file) null, reported once.
  tPlayTile* mFindTileSprite(int32_t tile);
  virtual int32_t mGetPlayerKind() { return fBoardKind; }
  virtual bool mLoadPattern(const tString& path) = 0;
  virtual bool mOpenLayoutFile(const tString& path) = 0;
  virtual tPlaySeq& mGetFaceSequence(int32_t i);
  virtual bool mAnyTileAnimating();
  // The value a wall-of-fame category ranks the game by.
  virtual double mGetWallOfFameValue(int32_t category) = 0;
  virtual bool mGetOption(int32_t option);
  virtual void mSetOptionOn(int32_t option);
  virtual void mSetOptionOff(int32_t option);
  virtual void mSuspendPlay();
  virtual void mResumePlay();
  // Throws "WHOA! Not ready for this value!" for a board kind without metrics.
  virtual void mComputeMetrics();
  // Kinds 1, 2 and 10 only: the metrics of that tile size.
  virtual void mSetTileSize(int32_t width, int32_t height);
  // The custom tile set's palette (red, green, blue, 0), when the manager has one loaded.
  virtual bool mGetCustomTileSetPalette(tPaletteEntry (&)[kPaletteSize]) { return false; }
  virtual uint32_t mGetMinX() { return fMinX; }
  virtual uint32_t mGetMaxX() { return fMaxX; }
  virtual uint32_t mGetMinY() { return fMinY; }
  virtual uint32_t mGetMaxY() { return fMaxY; }
  virtual int32_t mGetOriginX() { return fOriginX; }
  virtual int32_t mGetOriginY() { return fOriginY; }
  virtual int32_t mGetDrawFactorX() { return fFactorX; }
  virtual int32_t mGetDepthStepX() { return fStepX; }
  virtual int32_t mGetDrawFactorY() { return fFactorY; }
  virtual int32_t mGetDepthStepY() { return fStepY; }
  // From the tile size table for the scene's size variant, not the stored metrics.
  virtual int32_t mTileWidth();
  virtual int32_t mTileHeight();
  virtual float mHalfTileWidth() { return fHalfWidth; }
  virtual float mHalfTileHeight() { return fHalfHeight; }
  virtual int32_t mQuarterTileWidth() { return fQuarterWidth; }
  virtual int32_t mAreaLeft() { return fAreaLeft; }
  virtual int32_t mAreaWidth() { return fAreaWidth; }
  virtual int32_t mAreaTop() { return fAreaTop; }
  virtual int32_t mAreaHeight() { return fAreaHeight; }

  // The tile-matching manager, or the Ravelstone screen's view, or null.
  virtual tPlayManager* mAsPlayManager() { return nullptr; }
  virtual tPlayRavelstone* mGetRavelstone() { return nullptr; }

  // --- Helpers.
  bool mIsSmallBoard() { return fBoardKind >= kSmallTopLeft && fBoardKind <= kSmallBottomRight; }
  void mSetBoardKind(int32_t kind) { fBoardKind = kind; }
  void mSetBoard(tTileGameManager* board) { fBoard = board; }
  bool mMenusEnabled() const { return fMenusEnabled != 0; }
  // Appends a part entry of that kind with its key computed now.
  void mAddPartEntry(uint32_t kind, tObjBase* object);
  // Takes every entry of the object out of the part list, and the object out of the manager's
  // children (a part that goes before its manager).
  void mRemovePartEntry(tObjBase* object);
  const std::vector<tStatusWatch>& mGetParts() const { return fParts; }
  // The play tiles, in layout order.
  int32_t mTileSpriteCount() const { return int32_t(fTiles.size()); }
  tPlayTile& mTileSprite(int32_t i) { return *fTiles[size_t(i)]; }
  // A new play tile at the end of the array.
  tPlayTile& mAppendTileSprite();
  // Detaches the parts, empties the part list and deletes every play tile.
  void mClearTiles();
  // Makes the tile-set surface show a top-down copy of the bitmap; false without one.
  bool mAttachTileSetBitmap();
  // The same from another picture (a tile set checked before it replaces the one in use).
  bool mAttachTileSetPicture(const tTexBmp& picture);
  bool mAttachBackgroundBitmap();
  // Resets the layout bounds for a new layout pass.
  void mResetLayoutBounds();
  // The whole stage as bounds, the metrics, and the tile size of the scene's size variant.
  void mTakeSceneMetrics();
  // Reads a background picture into the second bitmap and shows it through the background picture;
  // false when it cannot be read (the picture is then empty).
  bool mReadBackgroundPicture(const tString& name);
  // The layer steps and draw-order factors of the view direction, and the shift of the origin by a
  // layer's offset that goes with them (after the origin of the centred layout is set).
  void mApplyViewDirection();
  void mSetOrigin(int32_t x, int32_t y) {
    fOriginX = x;
    fOriginY = y;
  }
  void mSetFactors(int32_t factorX, int32_t stepX, int32_t factorY, int32_t stepY);
  // A Corvane game's tile of the board's power kind, which has a cell of its own and stays face up.
  bool mIsPowerKindTile(const tTileObj& tile);
  // Reports a damaged tile (an invalid face, a missing play tile) once per screen.
  void mReportBadTileOnce(const char* what, int32_t value);
  // A face found no tile-set sheet: once until a face draws again, the default tile set (9) is
  // remembered and asked for.
  void mTileSetMissing();
  void mFaceDrawn() { fTileSetFallbackAsked = 0; }

  // Shared by every manager: some key changed since the last sort.
  static uint8_t gPartOrderChanged;

 protected:
  // Called before the play tiles go away, so that no pointer to them is kept.
  virtual void mForgetTiles() {}

  tTileGameManager* fBoard = nullptr;
  std::vector<tStatusWatch> fParts;
  std::vector<std::unique_ptr<tPlayTile>> fTiles;
  tBackgroundPic fBackgroundPic;
  tTexBmp fTileSetBitmap;
  tTexBmp fBackgroundBitmap;
  tString fTileSetName;
  tString fBackgroundName;
  tSurface fTileSetSurface;
  tSurface fBackgroundSurface;
  std::vector<uint8_t> fTileSetRows;  // the bitmaps' pixels, top row first
  std::vector<uint8_t> fBackgroundRows;
  int32_t fViewDirection = 0;
  int32_t fBoardKind = kWholeBoard;
  uint8_t fMenusEnabled = 1;
  std::array<tPlaySeq, kFaceSequences> fFaceSequences;
  uint8_t fFlagA = 0;
  uint8_t fFlagB = 0;
  int32_t fTileWidthPx = 0, fTileHeightPx = 0;
  float fHalfWidth = 0, fHalfHeight = 0;
  int32_t fQuarterWidth = 0;
  int32_t fAreaLeft = 0, fAreaWidth = 0, fAreaTop = 0, fAreaHeight = 0;
  uint32_t fMinX = 0, fMaxX = 0, fMinY = 0, fMaxY = 0;
  int32_t fOriginX = 0, fOriginY = 0;
  int32_t fFactorX = 0, fStepX = 0, fFactorY = 0, fStepY = 0;
  uint8_t fReportedBadTile = 0;
  uint8_t fTileSetFallbackAsked = 0;

 private:
  int32_t mKeyOf(const tStatusWatch& entry);
};

// Width and height of the tile size table's entry for a size variant (0 to 49).
void gTileSizeOfVariant(int32_t variant, int32_t& width, int32_t& height);
// The key of an option by index; null above 10.
const char* gOptionKey(int32_t option);
