// One entry of a hand's Japanese wait table, as the special-hands matcher fills it: the kinds
// whose discard leads to this waiting state, a first kind list and the kinds that then win.
// The table keeps its entries in the matcher's order: the order field, then the three lists.
#pragma once

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

struct tMJWaitEntry {
  int32_t fOrder = 0;
  std::vector<int32_t> fDiscardKinds;
  std::vector<int32_t> fFirstKinds;
  std::vector<int32_t> fWinningKinds;

  bool operator<(const tMJWaitEntry& other) const {
    return std::tie(fOrder, fDiscardKinds, fFirstKinds, fWinningKinds) <
           std::tie(other.fOrder, other.fDiscardKinds, other.fFirstKinds, other.fWinningKinds);
  }
  bool operator==(const tMJWaitEntry& other) const = default;
};

using tMJWaitTable = std::set<tMJWaitEntry>;
