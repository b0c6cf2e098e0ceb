// The table's markers, dice and background: the round-wind marker beside the dealer, the
// yakitori markers, the point-stick marker of each player in reach, the tenpai markers of a drawn
// hand, the two dice beside the thrower and the table background. Each is a play object whose
// picture is a cast sprite found by name and which places itself from the stage size and its
// player's seat relative to the user (0 user, 1 right, 2 top, 3 left). The table display owns and
// draws them. The position functions are the geometry alone. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"
#include "game/play/tPlayObj.h"
#include "game/play/tSpriteRef.h"
#include "mahjong/table/tMJHandDisplay.h"

class tGame;
class tMJTableDisplay;

// The picture names.
tString gMJWindMarkerName(int32_t ruleSet, int32_t roundWind, int32_t stageWidth, bool japaneseArt, int32_t dealerSeat);
tString gMJBoneMarkerName(int32_t stageWidth, int32_t relativeSeat);
tString gMJDieName(int32_t value);

// The places (top-left corners).
tMJPoint gMJWindMarkerPosition(int32_t ruleSet, int32_t dealerSeat, int32_t width, int32_t height);
tMJPoint gMJYakitoriPosition(int32_t relativeSeat, int32_t width, int32_t stageHeight);
// w, h the marker's own size; R, B the play area's right and bottom edges.
tMJPoint gMJBoneMarkerPosition(int32_t relativeSeat, int32_t width, int32_t height, int32_t w, int32_t h);
tMJPoint gMJTenpaiMarkerPosition(int32_t relativeSeat, int32_t right, int32_t bottom, int32_t w, int32_t h);
// The die `index` (0, 1) of width w beside the thrower's plate `plate`.
tMJPoint gMJDiePosition(int32_t relativeSeat, int32_t index, int32_t w, const tRect& plate, int32_t width);

// A play object with one cast picture by name; the name again changes nothing.
class tMJMarker : public tPlayObj {
 public:
  void mLoad(const tString& name);
  void mPlaceAt(tMJPoint at) { mMoveTo(at.fX, at.fY); }
  int32_t mWidth() const { return mGetBounds().mWidth(); }
  int32_t mHeight() const { return mGetBounds().mHeight(); }
  uint32_t mImageId() const { return fImage.mId(); }

 protected:
  tSpriteRef fImage;
  tString fName;
};

class tMJWindMarker : public tMJMarker {
 public:
  void mUpdateFor(tMJTableDisplay& table);
};
class tYakitoriMarker : public tMJMarker {
 public:
  uint8_t fFront = 1;
  int32_t fSeat = -1;
  void mShowAtSeat(tMJTableDisplay& table, int32_t relativeSeat);
};
class tMJBoneMarker : public tMJMarker {
 public:
  int32_t fPlayer = 0;
  int32_t mGetDrawOrder() override { return mGetBounds().fLeft * mGetBounds().fTop; }
  void mUpdateFor(tMJTableDisplay& table);
};
class tMJTenpaiMarker : public tMJMarker {
 public:
  int32_t fPlayer = 0;
  int32_t mGetDrawOrder() override { return 0x7fffffff; }
  void mUpdateFor(tMJTableDisplay& table);
};
class tMJDieShadow : public tMJMarker {};
class tMJDie : public tMJMarker {
 public:
  int32_t fIndex = 0;
  tMJDieShadow fShadow;
  void mShowValue(tMJTableDisplay& table, int32_t index);
  void mUpdateFor(tMJTableDisplay& table);
};
// The felt under everything: a cast picture drawn as a sprite.
class tMJBackground : public tMJMarker {
 public:
  void mLoadCastImage(const tString& name);
  void mFreeImage();
};
