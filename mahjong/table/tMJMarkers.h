// The table's markers, dice and background: the round-wind marker beside the dealer, the
// yakitori markers, the point-stick marker of each player in reach, the tenpai markers of a drawn
// hand, the two dice beside the thrower and the table background. Each is a play object whose
// picture is a cast sprite found by name and which places itself from the stage size and its
// player's seat relative to the user (0 user, 1 right, 2 top, 3 left). The table display owns and
// draws them. The position functions are the geometry alone. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/tPaletteEntry.h"
#include "engine/foundation/tString.h"
#include "engine/gfx/tImageObject.h"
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
// A picture file's pixels in the table's palette, top row first.
class tMJBitmapImage : public tImageObject {
 public:
  int32_t fWidth = 0, fHeight = 0;
  std::vector<uint8_t> fPixels;
  int32_t mGetWidth() const override { return fWidth; }
  int32_t mGetHeight() const override { return fHeight; }
  int32_t mGetDepth() const override { return 8; }
  void mCopyRegion(const tRect& region, uint8_t* firstRow, intptr_t rowStep) const override;
};

// The picture under everything: a cast picture drawn as a sprite (the felt), or a picture file of
// the search folders (a BMP or PICT file of any depth) drawn centred on the stage, its colours
// matched to the palette in force. A file that is missing or damaged loads nothing and says why.
class tMJBackground : public tMJMarker {
 public:
  void mLoadCastImage(const tString& name);
  // The same file again, while loaded, changes nothing. False (the reason in `why`) when it cannot
  // be read; the background then holds no picture.
  bool mLoadBitmapFile(const tString& name, const tPaletteEntry* palette, std::string& why);
  void mFreeImage();
  bool mHasBitmap() const { return !fBitmap.fPixels.empty(); }
  const tMJBitmapImage& mBitmap() const { return fBitmap; }
  const tString& mFileName() const { return fFileName; }

 private:
  tMJBitmapImage fBitmap;
  tString fFileName;
};
