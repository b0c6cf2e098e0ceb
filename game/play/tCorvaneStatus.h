// tCorvaneStatus: the status panel of a board of a multi-board game (board kinds 4 to 9), under
// its board: the seat's tag and network name, the number of tiles left, a message row (the power
// tile in force, "no more moves" or the winner) and a bar that empties as a timed power-tile effect
// runs out. The manager owns it, gives it a kind-10 part entry, initialises it once when it builds
// the screen, lays it out with the screen and updates it at every refresh. Other board kinds get
// no rows. Texts come from the string tables by tag ("???" for an unknown tag). Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"
#include "engine/ui/tStaticText.h"
#include "game/play/tPercentageBar.h"
#include "game/play/tPlayObj.h"

class tPlayManager;

class tCorvaneStatus : public tPlayObj {
 public:
  static constexpr int32_t kDrawOrder = int32_t(0x80000001);  // right above the background

  int32_t mGetDrawOrder() override { return kDrawOrder; }
  void mUpdate() override;
  void mLayout() override;
  // Once per manager: the rows, their texts and styles.
  void mInit(tPlayManager& manager);

  const tStaticText& mNameRow() const { return fNameRow; }
  const tStaticText& mTileCountRow() const { return fTileCountRow; }
  const tStaticText& mMessageRow() const { return fMessageRow; }
  const tPercentageBar& mTimeBar() const { return fTimeBar; }

 private:
  bool mHasRows() const;
  bool mIsBig() const;
  void mSetRow(tStaticText& row, const tString& text, uint32_t styleWord);
  tString mTileCountText();

  tPlayManager* fManager = nullptr;
  tStaticText fNameRow;
  tStaticText fTileCountRow;
  tStaticText fMessageRow;
  tVisObject fSpacer;
  tPercentageBar fTimeBar;
  tString fLastMessage;
  uint8_t fInitialised = 0;
};

// The text of a string tag, "???" when no table has it.
tString gTagText(const char* tag);
