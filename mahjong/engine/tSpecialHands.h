// tSpecialHands: the game's table of special hands, as scoring reads it: by index, each hand's
// name and its value (the share of the limit it is worth; Japanese: its yakuman multiple).
//
// A player's matched special hands (tPlayer::fSpecialHands) are indexes into this table, the best
// match first. The special-hands matcher fills the table and matches hands against it; scoring
// only reads it. Scoring gives the first, the third and the last hand of the Japanese table their
// own elements (thirteen orphans, nine gates, seven pairs). A plain value; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

class tSpecialHands {
 public:
  struct tEntry {
    tString fName;
    double fValue = 0;
  };

  int32_t mGetCount() const { return static_cast<int32_t>(fEntries.size()); }
  bool mHas(int32_t index) const { return index >= 0 && index < mGetCount(); }
  // 0 and an empty name for an index outside the table.
  double mGetValue(int32_t index) const { return mHas(index) ? fEntries[static_cast<size_t>(index)].fValue : 0; }
  const tString& mGetName(int32_t index) const;
  void mAdd(const tString& name, double value) { fEntries.push_back({name, value}); }
  void mClear() { fEntries.clear(); }

  std::vector<tEntry> fEntries;
};
