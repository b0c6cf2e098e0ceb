// The hand display managers: one per seat seen from the user (user, right, top, left) in three
// families (American; Chinese and Western; Japanese). A manager lays out one player's tiles on the
// table (concealed tiles, exposed sets, flowers and seasons, discards, the Charleston pass list
// and the user's placeholders) by moving and showing the tile sprites; it never changes a hand.
// Every display first recomputes its geometry from the stage size, so one set serves the small
// (640 x 480) and the large (960 x 720) table. The table display owns the four managers and calls
// one of them whenever a hand must be redrawn. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class tHand;
class tMJLogicTile;
class tMJTableDisplay;

enum class eMJHandFamily : int32_t { kAmerican, kChiWest, kJapanese };

struct tMJPoint {
  int32_t fX = 0, fY = 0;
  bool operator==(const tMJPoint&) const = default;
};

// The geometry of one seat's hand, all in pixels.
struct tMJHandGeometry {
  tMJPoint fPlaceholderOrigin, fConcealedOrigin, fStep, fTurnOffset, fSetsOrigin, fFlowerOrigin, fSecondSetsRow;
  tMJPoint fDiscardRows[3];
  int32_t fSetsRowLimit = 0;
  uint8_t fMoveTurnedAgain = 0;
};
// Seat 0 user, 1 right, 2 top, 3 left; W and H the stage surface's size.
tMJHandGeometry gMJHandGeometry(eMJHandFamily family, int32_t seat, int32_t width, int32_t height);
// Tile width and height: 26 x 36 up to 640 pixels wide, else 39 x 54.
tMJPoint gMJTileSize(int32_t width);

class tHandDisplayMgr {
 public:
  tHandDisplayMgr(tMJTableDisplay& table, eMJHandFamily family, int32_t seat)
      : fTable(table), fFamily(family), fSeat(seat) {}
  virtual ~tHandDisplayMgr() = default;

  // Recomputes the geometry, then runs the family's sequence.
  void mDisplay(tHand& hand);
  const tMJHandGeometry& mGeometry() const { return fGeometry; }
  int32_t mSeat() const { return fSeat; }

 protected:
  void mSetGeometry();
  void mPlace(tMJLogicTile* tile, int32_t x, int32_t y, int32_t bias);
  void mPlaceConcealed(tHand& hand);
  void mPlacePassList(tHand& hand);
  void mPlacePlaceholders();
  void mPlaceSets(tHand& hand);
  void mPlaceRevealed(tHand& hand, tMJPoint& at);
  void mPlaceBonus(tHand& hand);
  void mPlaceDiscards(tHand& hand);
  void mPlaceJapaneseSets(tHand& hand);
  void mPlaceJapaneseDiscards(tHand& hand);

  tMJTableDisplay& fTable;
  eMJHandFamily fFamily;
  int32_t fSeat;
  tMJHandGeometry fGeometry;
  tMJPoint fKongOrigin, fSeasonOrigin;
  int32_t fTw = 39, fTh = 54;
};

// The seat classes: a family and a seat each.
template <eMJHandFamily tFamily, int32_t tSeat>
class tSeatHandDisplayMgr : public tHandDisplayMgr {
 public:
  explicit tSeatHandDisplayMgr(tMJTableDisplay& table) : tHandDisplayMgr(table, tFamily, tSeat) {}
};
using tUserHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kChiWest, 0>;
using tRightHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kChiWest, 1>;
using tTopHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kChiWest, 2>;
using tLeftHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kChiWest, 3>;
using tAmericanUserHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kAmerican, 0>;
using tAmericanRightHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kAmerican, 1>;
using tAmericanTopHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kAmerican, 2>;
using tAmericanLeftHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kAmerican, 3>;
using tJapaneseUserHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kJapanese, 0>;
using tJapaneseRightHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kJapanese, 1>;
using tJapaneseTopHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kJapanese, 2>;
using tJapaneseLeftHandDisplayMgr = tSeatHandDisplayMgr<eMJHandFamily::kJapanese, 3>;

// The four managers of a rule set, in the order user, top, right, left.
std::vector<std::unique_ptr<tHandDisplayMgr>> gMakeHandDisplays(tMJTableDisplay& table, int32_t ruleSet);
