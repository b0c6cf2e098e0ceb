// tInfoBox: a framed panel that stands inside the tile layout, at one of the info-box records the
// layout reserves (a grid point in the half-tile grid of the tile positions), and shows game
// information in static texts of its own. tEditorBox is the layout editor's box, which the user
// marks in select mode and which follows the mouse while boxes are inserted.
//
// A box is placed once (mPlace: the manager, the record's point), laid out after every metrics
// change (five half tiles wide and four half tiles high, less margins that grow towards the side
// the layers are drawn to), updated on every screen refresh and hidden while the manager shows
// what is left. It sorts among the tile sprites as a tile at its grid point would. Without a
// manager it neither lays out nor draws and sorts first. The manager owns its boxes; a box owns
// its static texts, which it adds as its children. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"
#include "game/play/tPlayInfoBox.h"
#include "game/play/tPlayTile.h"

class tStaticText;
class tTileGameUIManager;

class tInfoBox : public tPlayInfoBox {
 public:
  // The palette entries of the frame: background, outline, middle band, inner band, the editor's
  // mark, and the text colour word (a palette index).
  static constexpr uint8_t kBackground = 12, kOutline = 0, kMiddleBand = 13, kInnerBand = 19, kMarked = 40;
  static constexpr uint32_t kTextColour = 0x4000000B;
  enum eStyle : int32_t { kPlain = 1, kItalic = 2, kBold = 4 };

  tInfoBox();
  ~tInfoBox() override;

  int32_t mGetDrawOrder() override;
  // Lays out, then hides the box in show-what's-left mode or shows it.
  void mUpdate() override;
  void mLayout() override;
  // First placement at box area `area` of the manager's layout (-1: none yet, the editor's cursor
  // box): keeps the manager and the area's point and grows the manager's layout bounds by it. The
  // mode flag is the board's windstorm byte; the base ignores it.
  void mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) override;
  virtual tGridPoint mGetLayoutPoint() const { return fPoint; }

  void mDraw(const tRect* clip) override;

  tTileGameUIManager* mGetManager() const { return fManager; }
  bool mIsMarked() const { return fMarked != 0; }
  // Puts the box at a grid point (the editor's cursor box follows the mouse; -1 none).
  void mSetLayoutPoint(const tGridPoint& point) { fPoint = point; }

  // The font word of the box texts: font 1 in a size, a style and an alignment (0 left, 3 right);
  // a size of 256 or more gives plain 12.
  static uint32_t mFontWord(int32_t size, int32_t style, int32_t alignment = 0);
  // A text's tag looked up now; "???" when the tables lack it.
  static tString mText(const char* tag);
  // The language preference's "Japanese" item is 0.
  static bool mIsNotJapanese();
  // The network player name of a seat (empty without the network object).
  static tString mSeatName(int32_t seat);

 protected:
  // The frame in outline and middle-band colours (the editor's mark changes both), then the
  // children, within the update rectangle.
  void mDrawFramed(const tRect* clip, uint8_t outline, uint8_t band);
  // Sets the text's font word and colours, shows `value` and adds it as a child.
  void mAddText(tStaticText& text, const tString& value, uint32_t fontWord);
  // Shows `value` when it differs from the text shown and fits the bounds to it.
  static void mSetFitted(tStaticText& text, const tString& value);
  static void mSetFont(tStaticText& text, uint32_t fontWord);
  // The top-left x that centres the text in the box.
  int32_t mCentredX(const tStaticText& text) const;
  // The bounds inside the frame's outline and bands, where the texts stand whole.
  tRect mInnerRect() const;
  bool mIsLarge() const;

  tGridPoint fPoint;
  tTileGameUIManager* fManager = nullptr;
  uint8_t fMarked = 0;
  uint8_t fDrawFrame = 1;
};

// The layout editor's box: a click in select mode marks it and its layout record; a click on the
// cursor box in box mode asks the editor to add a box there.
class tEditorBox : public tInfoBox {
 public:
  void mDraw(const tRect* clip) override;
  bool mHandleEvent(tEvtRecord& event) override;
};
