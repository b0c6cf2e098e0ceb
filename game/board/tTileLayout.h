// The tile layout: the ordered positions of a board (at most 144), its info boxes, and the
// Ravelstone position groups; the validity rule and the pair searches of the deal and shuffles.
//
// The board embeds one layout; the pattern reader, the built-in layouts and the editor fill it.
// Positions are stored by value with room reserved for 152, so they never move while at most 144
// exist. Neighbour lists are valid only after mLinkNeighbours. The searches consult the play
// screen their board attached (mAttachScreen) for the "GuaranteedWinnable" option and the
// windstorm byte, and draw from the shared random generator.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tString.h"
#include "game/board/tBoardDraws.h"
#include "game/board/tTilePos.h"

class tBoardPlayScreen;
class tPrefsStore;

struct tPositionPair {
  tTilePos* fFirst = nullptr;
  tTilePos* fSecond = nullptr;
};

struct tInfoBoxRecord {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  uint8_t fFlag = 0;  // the editor's delete mark
};

class tTileLayout {
 public:
  static constexpr int32_t kMaxPositions = 144;
  static constexpr int32_t kReservedPositions = 152;
  static constexpr int32_t kGridWidth = 30;
  static constexpr int32_t kGridHeight = 16;
  enum eGroup : int32_t { kHeart = 0, kLimb = 1, kGroup3 = 2, kMaster = 3, kSlayer = 4, kMatch = 5, kWall = 6 };

  tTileLayout();
  tTileLayout(const tTileLayout&) = delete;
  tTileLayout& operator=(const tTileLayout&) = delete;

  // Queries
  int32_t mNumPositions() const { return static_cast<int32_t>(fPositions.size()); }
  tTilePos* mPositionAt(int32_t i) { return &fPositions[static_cast<size_t>(i)]; }
  const tTilePos* mPositionAt(int32_t i) const { return &fPositions[static_cast<size_t>(i)]; }
  tTilePos* mFindPosition(int32_t x, int32_t y, int32_t z);
  bool mIsPlayable() const;
  bool mValidate() const;
  bool mCanPlaceTile(int32_t x, int32_t y, int32_t z) const;
  bool mBoxAllowed(int32_t x, int32_t y, int32_t z) const;
  bool mIsSupportedByTiles(const tTilePos& position) const;
  int32_t mNumBoxes() const { return static_cast<int32_t>(fBoxes.size()); }
  const tInfoBoxRecord& mBoxAt(int32_t i) const { return fBoxes[static_cast<size_t>(i)]; }
  tInfoBoxRecord& mFindBox(int32_t x, int32_t y, int32_t z);  // throws when there is none
  uint8_t mGetBoxFlag(int32_t x, int32_t y, int32_t z) { return mFindBox(x, y, z).fFlag; }

  int32_t mHeartCount() const { return static_cast<int32_t>(fGroups[kHeart].size()); }
  int32_t mLimbCount() const { return static_cast<int32_t>(fGroups[kLimb].size()); }
  int32_t mGroup3Count() const { return static_cast<int32_t>(fGroups[kGroup3].size()); }
  int32_t mMasterCount() const { return static_cast<int32_t>(fGroups[kMaster].size()); }
  int32_t mSlayerCount() const { return static_cast<int32_t>(fGroups[kSlayer].size()); }
  tTilePos* mHeartPosition(int32_t i) { return mGroupPosition(kHeart, i); }
  tTilePos* mLimbPosition(int32_t i) { return mGroupPosition(kLimb, i); }
  tTilePos* mGroup3Position(int32_t i) { return mGroupPosition(kGroup3, i); }
  tTilePos* mMasterPosition(int32_t i) { return mGroupPosition(kMaster, i); }
  tTilePos* mSlayerPosition(int32_t i) { return mGroupPosition(kSlayer, i); }
  bool mIsHeartPosition(const tTilePos& position) const { return mIsInGroup(kHeart, position); }
  bool mIsLimbPosition(const tTilePos& position) const { return mIsInGroup(kLimb, position); }
  tTilePos* mMatchPosition() { return mIndexedPosition(fMatchIndex); }
  tTilePos* mWallPosition() { return mIndexedPosition(fWallIndex); }

  // Changes
  void mClear();
  bool mAddPosition(int32_t x, int32_t y, int32_t z, bool validate);
  bool mAddEditorPosition(int32_t x, int32_t y, int32_t z, tTilePos*& added);
  bool mAddGroupPosition(int32_t group, int32_t x, int32_t y, int32_t z);
  bool mRemovePosition(const tTilePos& record);
  bool mDeleteMarked();
  void mMarkAll();
  void mClearMarks();
  bool mClearAll();
  void mRenumberPositions();
  void mUnlinkTiles();
  void mMarkAllRemoved();
  void mLinkNeighbours();
  // False when stacked or repeated positions would give one more neighbours than its lists hold
  // (mLinkNeighbours throws on such a layout); a valid layout always fits.
  bool mNeighboursFit() const;
  bool mAddBox(int32_t x, int32_t y, int32_t z);
  bool mAddBoxChecked(int32_t x, int32_t y, int32_t z, tInfoBoxRecord*& added);
  void mSetBoxFlag(int32_t x, int32_t y, int32_t z) { mFindBox(x, y, z).fFlag = 1; }
  void mClearBoxFlag(int32_t x, int32_t y, int32_t z) { mFindBox(x, y, z).fFlag = 0; }
  void mReservePositions(int32_t count) { fPositions.reserve(static_cast<size_t>(count)); }
  void mReserveBoxes(int32_t count) { fBoxes.reserve(static_cast<size_t>(count)); }

  // Pattern files (tTileLayoutPattern.cpp): preference files of the position, box and group
  // records. The name is a plain file name in the program's folder.
  bool mSavePatternFile(const tString& fileName);
  // The same, but nothing is written (false) when a pattern of that name is found already, the
  // player's or a shipped one: a fallback never replaces a file.
  bool mSavePatternFileIfAbsent(const tString& fileName);
  bool mLoadPatternFile(const tString& fileName);
  bool mWritePattern(tPath path);
  bool mReadPattern(tPath path);
  // Whether a pattern file reads, tried on a scratch layout (this layout is left as it is).
  static bool mPatternReads(const tPath& path);
  static bool mPatternFileReads(const tString& fileName);
  // The records themselves, from and into an open store; a refused store leaves the layout empty.
  bool mReadPatternRecords(tPrefsStore& prefs);
  void mWritePatternRecords(tPrefsStore& prefs) const;
  // A Ravelstone layout: one with group positions, written with its group records.
  bool mIsRavelstone() const;
  bool mReadRVGroups(tPrefsStore& prefs);
  bool mReadGroupList(int32_t count, const char* name, int32_t group, tPrefsStore& prefs);

  // The free test's link table: a slot per link (four covering, two on each side) and an entry
  // per position, the spare link being the number of positions.
  static constexpr size_t kLinkSlots = 12;
  static constexpr size_t kLinkTable = 192;

  // Positions as bits by their number.
  using tPositionMask = std::array<uint64_t, 3>;
  static bool mHas(const tPositionMask& mask, size_t index) { return (mask[index / 64] >> (index % 64) & 1) != 0; }
  static void mSet(tPositionMask& mask, size_t index, bool on) {
    const uint64_t bit = uint64_t{1} << (index % 64);
    mask[index / 64] = on ? (mask[index / 64] | bit) : (mask[index / 64] & ~bit);
  }

  // The play screen of the board that holds the layout, or null; its board set it.
  void mAttachScreen(tBoardPlayScreen* screen) { fScreen = screen; }

  // Pair searches (each fills the pair, both null on failure).
  bool mDealChoosePair(tPositionPair& pair, int32_t wind);
  bool mShuffleChoosePair(tPositionPair& pair, bool winnable, int32_t wind);
  bool mShuffleWinnablePair(tPositionPair& pair, int32_t wind);
  bool mRevGravChoosePair(tPositionPair& pair, int32_t wind, bool random);

  // The deal's search on the occupied positions its caller keeps, every position marked; the pair
  // is left to the caller. mDealChoosePair is this on the linked and reserved positions.
  bool mDealChoosePairIn(tPositionPair& pair, int32_t wind, const tPositionMask& occupied);

  // The board as the shuffle's searches see it, which the shuffle keeps up to date as it puts
  // faces on and takes them off instead of having every search read all positions again.
  struct tShuffleView {
    tPositionMask fBlank{};   // a linked tile without a face
    tPositionMask fFaced{};   // a linked tile with a face
    tPositionMask fInPlay{};  // not removed
    bool fComplete = true;    // every position in play holds a tile
    void mSetFaced(size_t i, bool faced) {
      mSet(fFaced, i, faced);
      mSet(fBlank, i, !faced);
    }
    tPositionMask mFacedInPlay() const {
      return {fFaced[0] & fInPlay[0], fFaced[1] & fInPlay[1], fFaced[2] & fInPlay[2]};
    }
  };
  void mViewForShuffle(tShuffleView& view) const;
  // mRevGravChoosePair on a view.
  bool mRevGravChoosePairIn(tPositionPair& pair, int32_t wind, bool random, const tShuffleView& view);

  // The build and take tests of the searches, on the current search state.
  bool mCanBuildAt(const tTilePos& position, int32_t wind) const;
  bool mCanBuildAtStrict(const tTilePos& position, int32_t wind) const;
  bool mCanTakeAt(const tTilePos& position, int32_t wind) const;

  // The free test of every position at once (tTilePos::mIsFree), on neighbour masks kept from the
  // last mLinkNeighbours. Without `byteShuffles` the portable path runs even where the processor
  // has the vector one, so that tests cover both.
  void mFreePositions(int32_t wind, tPositionMask& free, bool byteShuffles = true);
  // The free test of one position with the given positions counting as holding a tile:
  // tTilePos::mIsFree when they are the live ones, mIsOpenForShuffle when the faced ones in play.
  bool mIsFreeIn(size_t i, int32_t wind, const tPositionMask& held) const;
  // The number of a position of this layout in its array.
  size_t mIndexOf(const tTilePos* position) const { return static_cast<size_t>(position - fPositions.data()); }

  // The searches' random orders (tTileLayoutOrders.cpp), open for their tests; both draw from the
  // shared generator. The build order of the deal and the forward shuffle, in place (of every
  // position in turn when everyPosition, without reading the order first), and the reverse-gravity
  // order: `from` shuffled into `order`.
  void mBuildOrder(uint8_t* order, int32_t count, bool everyPosition = false);
  void mRevGravOrder(uint8_t* order, const uint8_t* from, int32_t count);

  // Search state, exposed for the searches' tests: occupied means linked (and not treated as
  // absent) or reserved.
  bool mIsOccupied(const tTilePos& position) const;
  void mResetSearchState();

  tString fName;
  // False runs the searches' portable loops even where the processor has the vector ones (tests).
  bool fVectorSearches = true;
  int32_t fMatchIndex = -1;
  int32_t fWallIndex = -1;

 private:
  void mWriteRVRecords(tPrefsStore& prefs) const;
  void mWriteBoxRecords(tPrefsStore& prefs) const;
  enum eSide : int32_t { kLeftSide, kRightSide, kUpperSide, kLowerSide };
  enum eRule : int32_t { kNoRule, kBuild, kBuildStrict };

  tTilePos* mGroupPosition(int32_t group, int32_t i);
  bool mIsInGroup(int32_t group, const tTilePos& position) const;
  tTilePos* mIndexedPosition(int32_t index);
  bool mConflictsWithBox(int32_t x, int32_t y, int32_t z) const;
  bool mCheckValid() const;
  bool mWinnableWanted() const;
  uint8_t mWindstormByte() const;
  bool mCellsSupported(int32_t x, int32_t y, int32_t z, bool needTile) const;

  bool mMarked(const tTilePos& position) const { return position.fSearchMark == 1; }
  // The search state as bits: marked positions, and occupied ones (linked and not treated as
  // absent, or reserved).
  struct tSearchMasks {
    tPositionMask fMarked{}, fOccupied{};
  };
  tSearchMasks mSearchMasks() const;
  const tPositionMask& mSideMask(size_t i, int32_t side) const;
  bool mChainClearIn(size_t i, int32_t side, const tSearchMasks& m) const;
  bool mBuildBaseIn(size_t i, const tSearchMasks& m) const;
  bool mCanBuildAtIn(size_t i, int32_t wind, uint8_t windstorm, const tSearchMasks& m) const;
  bool mCanBuildAtStrictIn(size_t i, int32_t wind, const tSearchMasks& m) const;
  bool mCanTakeAtIn(size_t i, int32_t wind, const tSearchMasks& m) const;
  // The build tests on the side links (strict or not): no mask walks.
  bool mCanBuildLinkedIn(size_t i, int32_t wind, bool strict, const tSearchMasks& m) const;
  bool mPasses(size_t i, int32_t rule, int32_t wind, uint8_t windstorm) const;
  // The searches' 512-bit loops run: the processor has them and fVectorSearches asks for them.
  bool mWideVectors() const { return fVectorSearches && gHasWideVectors(); }
  // The first pair along the order that passes the rule, on fPickMasks; the pair is not reserved.
  bool mPickPair(const uint8_t* order, int32_t count, int32_t rule, int32_t wind, tPositionPair& pair,
                 bool winnableCheck);
  // mPickPair of the take rule with both tiles taken, on the same state: the first two entries
  // that can be taken, neither resting on the other.
  bool mPickTakePair(const uint8_t* order, int32_t count, int32_t wind, tPositionPair& pair);
  // The take test with nothing reserved: `open` the marked positions not occupied, `held` the
  // marked ones occupied.
  bool mTakeableIn(size_t i, int32_t wind, const tPositionMask& open, const tPositionMask& held) const;
  // The places in a compact copy for the orders' draws, redone after the layout changed.
  void mRefreshPlaces() const {
    if (fPlacesStale || fPlaces.size() != fPositions.size()) mRebuildPlaces();
  }
  void mRebuildPlaces() const;
  // The search order of the reverse-gravity and winnable-pair searches: the positions with a tile
  // that is blank or in play, by layer, row and distance from the layer's centre. Sets fPickMasks.
  const uint8_t* mCandidatesByLayer(const tShuffleView& view, bool highestFirst, int32_t wind, int32_t& count);
  // The candidates' order worked out with the places' own numbers, for places that do not fit the
  // packed words: `order` (by number) is sorted in place, the result written to `sorted`.
  void mSortCandidates(int32_t* order, size_t members, bool highestFirst, int32_t wind, int32_t* sorted) const;
  // The old searches' marks from a view: the blank tiles.
  void mMarkBlank(const tShuffleView& view);

  std::vector<int32_t> fGroups[5];
  std::vector<tTilePos> fPositions;
  std::vector<tInfoBoxRecord> fBoxes;
  // The highest layer the packed orders take: their draws then fit one window.
  static constexpr int32_t kMaxPackedLayer = 12;
  // The reverse-gravity order's smallest of 1 to 13 draws from each place of the window.
  static constexpr int32_t kMinTableLength = 512;
  using tMinTables = std::array<std::array<uint8_t, kMinTableLength>, kMaxPackedLayer + 1>;
  // The build order's largest of one draw and 0 to kMaxPackedLayer / 2 more from each place of
  // its draws: a row for each count of extra draws, rows a shift apart.
  static constexpr uint32_t kMaxTableShift = 11;
  static constexpr size_t kMaxTableRow = size_t{1} << kMaxTableShift;
  static_assert(kMaxTableRow >= kReservedPositions * (1 + kMaxPackedLayer / 2));
  using tMaxTables = std::array<uint8_t, kMaxTableRow*(kMaxPackedLayer / 2 + 1)>;

  tBoardPlayScreen* fScreen = nullptr;
  // Search scratch, one entry per position.
  std::vector<uint8_t> fReserved;
  std::vector<uint8_t> fAbsent;
  std::array<uint8_t, kReservedPositions + 16> fOrder{};
  struct tPlace {
    int32_t x, y, z;
  };
  mutable std::vector<tPlace> fPlaces;
  // Per position: its number, x, y and layer in one word (the orders' working form), when every
  // one fits a byte and the layers are low enough for the orders' draws to fit one window.
  mutable std::vector<uint32_t> fPacked;
  mutable bool fPackedOrders = false;
  // With the packed words: per position, the positions close to it (|dx| + |dy| + |dz| < 4), which
  // the build order swaps apart.
  mutable std::vector<tPositionMask> fCloseRows;
  mutable int32_t fMaxLayer = 0;
  mutable bool fPlacesStale = true;
  tBoardDraws fDraws;
  tMinTables fMinTables{};
  tMaxTables fMaxTables{};
  // The reverse-gravity order's last candidates and their packed words.
  struct tRevGravWords {
    int32_t fCount = 0;
    uint64_t fPlaces = 0;  // the places' generation they were looked up in
    int32_t fLayers = 0;   // the sum of their layers
    std::array<uint8_t, kReservedPositions> fFrom{};
    std::array<uint32_t, kReservedPositions> fWords{};
  };
  tRevGravWords fRevGravWords;
  // Per position, everything reached along each side (left, right, upper, lower); one more entry,
  // empty, for the spare side links.
  mutable std::vector<std::array<tPositionMask, 4>> fChains;
  // Per position, the positions its build test on the side links reads, for a test looking along
  // all four sides, left and right, or upper and lower.
  enum eReach : size_t { kReachAll, kReachSideways, kReachUpDown };
  mutable std::array<std::vector<tPositionMask>, 3> fReaches;
  // Per position, its neighbours along each side, two at most, a spare one being the number of
  // positions (which no mask holds); false when some side has more, which the mask walks serve.
  mutable std::vector<std::array<std::array<uint8_t, 2>, 4>> fSideLinks;
  mutable bool fSideLinksFit = true;
  // The same for the positions on each one, four at most.
  mutable std::vector<std::array<uint8_t, 4>> fCoverLinks;
  mutable bool fCoverLinksFit = true;
  // The cover and side links by slot (empty for a layout too large for the table).
  mutable std::vector<std::array<uint8_t, kLinkTable>> fLinkTable;
  tSearchMasks fPickMasks;  // the search state during mPickPair
  mutable uint64_t fPlacesGeneration = 0;
  // Per position, its neighbours of each list as bits (left, right, covering, supporting, upper,
  // lower).
  mutable std::vector<std::array<tPositionMask, 6>> fNeighbourMasks;
  // Candidate orders already worked out, keyed by everything they depend on.
  struct tOrderKey {
    bool fHighestFirst = false;
    int32_t fWind = 0;
    uint64_t fMembers[3] = {};
    uint64_t fPlaces = 0;  // the generation of the places the order was worked out on
    bool operator==(const tOrderKey&) const = default;
  };
  struct tOrderCacheEntry {
    tOrderKey fKey;
    std::vector<uint8_t> fOrder;
  };
  std::array<tOrderCacheEntry, 6> fOrderCache;
  size_t fNextOrderSlot = 0;
  static_assert(kMaxPositions <= 192, "the candidate key holds 192 positions");
  // The last validity answer and the places it was given for: the shuffle asks every time.
  mutable std::vector<int32_t> fValidatedCoords;
  mutable bool fValidatedAnswer = false;
};

// The two upper-case hex digits of a byte, in one string that the next call overwrites.
const tString& gHexByteString(uint8_t byte);
// 0 to 15 for '0'..'9' and 'A'..'F', 255 otherwise.
uint8_t gHexDigitValue(char16_t character);

double gShuffleDistance(double x, double y, double cx, double cy, int32_t wind);
