// Item bags: small name-keyed lists of owned values, with program-wide accounting of their memory.
//
// A tItemBag is a singly linked list of tBaseItemBag items, newest first; a name lookup finds the
// newest item of that name. Every bag and item counts its bytes into program-wide counters so that
// a leak shows at exit: a static sentinel bag checks them when the process ends and reports what
// is still in use to the debug output (it never throws). Main thread only.
#pragma once

#include <cstdint>

class tTagInfo;

struct tItemBagCounters {
  uint16_t fConstructed = 0;  // bags and items
  uint16_t fDestroyed = 0;
  int32_t fBytesInUse = 0;
  int32_t fPeakBytes = 0;
};

const tItemBagCounters& gItemBagCounters();
// The check the sentinel makes at exit: true, with a debug line, when bytes are still counted.
bool gItemBagReportLeaks();

// One item: a kind, its name (an owned copy) and the next item of its bag.
class tBaseItemBag {
 public:
  static constexpr int32_t kMaxNameLength = 254;

  explicit tBaseItemBag(uint8_t kind);
  tBaseItemBag(const tBaseItemBag&) = delete;
  tBaseItemBag& operator=(const tBaseItemBag&) = delete;
  virtual ~tBaseItemBag();

  uint8_t mGetKind() const { return fKind; }
  const char* mGetName() const { return fName != nullptr ? fName : ""; }

 protected:
  void mCountValueBytes(int32_t bytes);  // bytes of the owned value, given back with the item

 private:
  friend class tItemBag;
  uint8_t fKind;
  char* fName = nullptr;
  int32_t fNameBytes = 0;
  int32_t fValueBytes = 0;
  tBaseItemBag* fNext = nullptr;
};

// Kind 6: owns a format-string value.
class tTagItemBag : public tBaseItemBag {
 public:
  static constexpr uint8_t kKind = 6;
  explicit tTagItemBag(tTagInfo* tag);  // takes ownership
  ~tTagItemBag() override;
  tTagInfo* mGetTag() const { return fTag; }

 private:
  tTagInfo* fTag;
};

class tItemBag {
 public:
  tItemBag();
  tItemBag(const tItemBag&) = delete;
  tItemBag& operator=(const tItemBag&) = delete;
  virtual ~tItemBag();

  // Puts the item first under a copy of the name (cut to kMaxNameLength). On false (no memory
  // for the name) nothing is added and the caller still owns the item.
  bool mAdd(tBaseItemBag* item, const char* name);
  tBaseItemBag* mFind(const char* name) const;

 protected:
  struct tSentinel {};
  explicit tItemBag(tSentinel);

 private:
  friend struct tItemBagSentinel;
  int32_t fState = 0;  // 0 an ordinary bag, -1 the accounting sentinel
  tBaseItemBag* fFirst = nullptr;
};

// The bag of a format string's values.
class tTagBag : public tItemBag {
 public:
  ~tTagBag() override;
};
