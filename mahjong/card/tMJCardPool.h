// tMJCardPool: a table of records addressed by index, as the card database keeps them.
//
// An add copies the record into the slot at index count when it is free, else into the lowest
// free slot, and stores the index in the record; a release frees the slot (its stored index
// becomes kCardNoRecord). Indices stay stable while a record is in use. With reuse, an equal
// record already stored is answered instead (through an optional hash index for large tables).
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "mahjong/card/tMJCardRecords.h"

template <class T>
class tMJCardPool {
 public:
  using tHash = std::function<size_t(const T&)>;
  explicit tMJCardPool(tHash hash = nullptr) : fHash(std::move(hash)) {}

  uint32_t mAdd(const T& record, bool reuse) {
    if (reuse) {
      const uint32_t found = mFind(record);
      if (found != kCardNoRecord) return found;
    }
    uint32_t at = fCount < fSlots.size() && fSlots[fCount].fIndex == kCardNoRecord ? static_cast<uint32_t>(fCount)
                                                                                   : mLowestFree();
    if (at == fSlots.size()) fSlots.emplace_back();
    fSlots[at] = record;
    fSlots[at].fIndex = at;
    ++fCount;
    if (fHash) fByHash.emplace(fHash(fSlots[at]), at);
    return at;
  }
  T* mGet(uint32_t i) { return i < fSlots.size() && fSlots[i].fIndex != kCardNoRecord ? &fSlots[i] : nullptr; }
  const T* mGet(uint32_t i) const {
    return i < fSlots.size() && fSlots[i].fIndex != kCardNoRecord ? &fSlots[i] : nullptr;
  }
  bool mRelease(uint32_t i) {
    T* record = mGet(i);
    if (record == nullptr) return false;
    if (fHash) mForgetHash(*record, i);
    *record = T();
    --fCount;
    if (i < fFirstFree) fFirstFree = i;
    return true;
  }
  void mFreeAll() {
    fSlots.clear();
    fByHash.clear();
    fCount = 0;
    fFirstFree = 0;
  }
  size_t mCount() const { return fCount; }
  size_t mSlots() const { return fSlots.size(); }
  template <class F>
  uint32_t mFindIf(F test) const {
    for (uint32_t i = 0; i < fSlots.size(); ++i)
      if (fSlots[i].fIndex != kCardNoRecord && test(fSlots[i])) return i;
    return kCardNoRecord;
  }

 private:
  uint32_t mFind(const T& record) const {
    if (fHash) {
      auto [first, last] = fByHash.equal_range(fHash(record));
      for (auto it = first; it != last; ++it)
        if (fSlots[it->second] == record) return it->second;
      return kCardNoRecord;
    }
    return mFindIf([&](const T& stored) { return stored == record; });
  }
  uint32_t mLowestFree() {
    while (fFirstFree < fSlots.size() && fSlots[fFirstFree].fIndex != kCardNoRecord) ++fFirstFree;
    return static_cast<uint32_t>(fFirstFree);
  }
  void mForgetHash(const T& record, uint32_t i) {
    auto [first, last] = fByHash.equal_range(fHash(record));
    for (auto it = first; it != last; ++it)
      if (it->second == i) {
        fByHash.erase(it);
        return;
      }
  }

  std::vector<T> fSlots;
  std::unordered_multimap<size_t, uint32_t> fByHash;
  size_t fCount = 0;
  size_t fFirstFree = 0;  // no free slot below it
  tHash fHash;
};
