// The info boxes that describe the game mode: tTileBox names the game and counts the tiles left,
// tWindBox explains the wind of a windstorm game, tArcadeBox shows the arcade's score, stage and
// the helps and take-backs left. A left press inside either plays the click
// sound and goes no further. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/foundation/tString.h"
#include "engine/ui/tStaticText.h"
#include "game/play/tInfoBox.h"

// Swallows a left press inside the box with sound 1.
bool gInfoBoxSwallowsPress(tInfoBox& box, const tEvtRecord& event);

class tTileBox : public tInfoBox {
 public:
  // Name lines 1 and 2 of a game type (empty tags for types without a name).
  static void mNameTags(int32_t gameType, bool windstorm, const char*& line1, const char*& line2);

  void mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) override;
  void mUpdate() override;
  void mLayout() override;
  bool mHandleEvent(tEvtRecord& event) override { return gInfoBoxSwallowsPress(*this, event); }

  const tStaticText& mLabel() const { return fLabelText; }
  const tStaticText& mCount() const { return fCountText; }
  const tStaticText& mNameLine1() const { return fName1Text; }
  const tStaticText& mNameLine2() const { return fName2Text; }

 private:
  tString fLabel, fCount, fName1, fName2;
  tStaticText fLabelText, fCountText, fName2Text, fName1Text;
};

class tWindBox : public tInfoBox {
 public:
  static constexpr int32_t kTexts = 6;  // captions 1 and 2, messages 1 to 4

  void mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) override;
  void mUpdate() override;
  void mLayout() override;
  bool mHandleEvent(tEvtRecord& event) override { return gInfoBoxSwallowsPress(*this, event); }

  int32_t mWindShown() const { return fWindShown; }
  const tStaticText& mTextAt(int32_t i) const { return fShown[size_t(i)]; }

 private:
  // The six texts of a wind (0, 1 or 2); false for any other wind.
  bool mLoadTexts(int32_t wind);

  std::array<tString, kTexts> fTexts;
  std::array<tStaticText, kTexts> fShown;
  int32_t fWindShown = 0;
};

class tArcadeBox : public tInfoBox {
 public:
  enum eLine : int32_t { kScore, kStage, kHelps, kBacks, kLines };

  // The line's text for a value: the score in at least nine digits, the stage prefix, a blank
  // and the stage in two, the helps' and backs' prefixes followed by their counts.
  static tString mLineText(int32_t line, int64_t value);

  void mPlace(tPlayManager& manager, int32_t area, uint8_t modeFlag) override;
  void mUpdate() override;
  void mLayout() override;
  bool mHandleEvent(tEvtRecord& event) override { return gInfoBoxSwallowsPress(*this, event); }

  const tStaticText& mLineAt(int32_t line) const { return fShown[size_t(line)]; }

 private:
  std::array<tString, kLines> fTexts;
  std::array<tStaticText, kLines> fShown;
  std::array<int64_t, kLines> fValues{};
};
