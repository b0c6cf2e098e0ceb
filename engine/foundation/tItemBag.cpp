/*
 * Keeps owned items in a linked list and charges their memory to counters shared by the whole
 * program. Constructors and mAdd add to the byte count and destructors take the same amounts back,
 * so it returns to zero when everything is destroyed. The static sentinel is a bag that stays out
 * of the counting and reports what is left when it is destroyed.
 */
#include "engine/foundation/tItemBag.h"

#include <cstring>
#include <new>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFormatTags.h"

namespace {

constexpr int32_t kBagBytes = 12;
constexpr int32_t kItemBytes = 20;

tItemBagCounters gCounters;
bool gAnyBagMade = false;

// Every change of the byte count goes through here, so the peak cannot miss one.
void gCountBytes(int32_t delta) {
  gCounters.fBytesInUse += delta;
  if (gCounters.fBytesInUse > gCounters.fPeakBytes) gCounters.fPeakBytes = gCounters.fBytesInUse;
}

}  // namespace

const tItemBagCounters& gItemBagCounters() { return gCounters; }

bool gItemBagReportLeaks() {
  // Judged by bytes alone; the 16-bit counts of made and destroyed can wrap.
  if (gCounters.fBytesInUse == 0) return false;
  gDebugPrintf("Item bags: %d bytes still in use at exit (%u made, %u destroyed, peak %d)\n",
               static_cast<int>(gCounters.fBytesInUse), static_cast<unsigned>(gCounters.fConstructed),
               static_cast<unsigned>(gCounters.fDestroyed), static_cast<int>(gCounters.fPeakBytes));
  return true;
}

// The sentinel lives as long as the process and only checks the counters when it goes.
struct tItemBagSentinel : tItemBag {
  tItemBagSentinel() : tItemBag(tSentinel{}) {}
  ~tItemBagSentinel() override { gItemBagReportLeaks(); }
};
static tItemBagSentinel sSentinel;

// ---- items ------------------------------------------------------------------------------------

tBaseItemBag::tBaseItemBag(uint8_t kind) : fKind(kind) {
  ++gCounters.fConstructed;
  gCountBytes(kItemBytes);
}

tBaseItemBag::~tBaseItemBag() {
  delete[] fName;
  ++gCounters.fDestroyed;
  // Gives back all that was charged: an item named "score" without value bytes returns 20 + 6 =
  // 26.
  gCountBytes(-(kItemBytes + fNameBytes + fValueBytes));
}

void tBaseItemBag::mCountValueBytes(int32_t bytes) {
  fValueBytes += bytes;
  gCountBytes(bytes);
}

tTagItemBag::tTagItemBag(tTagInfo* tag) : tBaseItemBag(kKind), fTag(tag) {}

// The full tTagInfo from tFormatTags.h is needed here for its virtual destructor to run.
tTagItemBag::~tTagItemBag() { delete fTag; }

// ---- bags -------------------------------------------------------------------------------------

tItemBag::tItemBag() {
  // The first ordinary bag starts the accounting from zero; the sentinel does not pass through
  // this constructor.
  if (!gAnyBagMade) {
    gAnyBagMade = true;
    gCounters = tItemBagCounters{};
  }
  ++gCounters.fConstructed;
  gCountBytes(kBagBytes);
}

tItemBag::tItemBag(tSentinel) : fState(-1) {}

tItemBag::~tItemBag() {
  if (fState == -1) return;
  while (fFirst != nullptr) {
    // The link is read before the item that holds it is deleted.
    tBaseItemBag* next = fFirst->fNext;
    delete fFirst;
    fFirst = next;
  }
  ++gCounters.fDestroyed;
  gCountBytes(-kBagBytes);
}

bool tItemBag::mAdd(tBaseItemBag* item, const char* name) {
  if (item == nullptr) return false;
  if (name == nullptr) name = "";
  const size_t length = strnlen(name, tBaseItemBag::kMaxNameLength);
  // The copy is made before item or bag is touched, so a failed allocation leaves both as they
  // were.
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) return false;
  std::memcpy(copy, name, length);
  copy[length] = 0;
  delete[] item->fName;
  // An item that already had a name returns its old bytes before the new ones are charged.
  gCountBytes(-item->fNameBytes);
  item->fName = copy;
  item->fNameBytes = static_cast<int32_t>(length) + 1;
  gCountBytes(item->fNameBytes);
  item->fNext = fFirst;
  fFirst = item;
  return true;
}

tBaseItemBag* tItemBag::mFind(const char* name) const {
  if (name == nullptr) return nullptr;
  for (tBaseItemBag* item = fFirst; item != nullptr; item = item->fNext) {
    if (std::strcmp(item->mGetName(), name) == 0) return item;
  }
  return nullptr;
}

tTagBag::~tTagBag() = default;
