// Splicing: a payload of 187 bytes or more is cut into pieces of 175 bytes (type 0 packets) once
// the start-up record has come, and put together again on arrival.
//
// The splice key is the sender's splice id in the low 16 bits and its local seat in the high 16;
// the table also keeps the pieces of each sending machine apart by the seat the packet came from.
// A piece is taken only when it agrees with the pieces before it: a count of 1 or more that is the
// number of pieces the whole length needs, a whole length of at most 31993, an index below the
// count, the piece length that index must have, and the same type, count and length as the
// entry's. A second copy of a piece is ignored. The whole packet is decoded once every piece has
// come. An entry that hears no piece for 30 seconds of frame time is dropped, and at most 32 are
// open at once for each sender (the sender's own oldest gives way: a sender never evicts another's
// entry). Main thread only.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class tPairlockNetworkObj;
class tPairlockSplicePacket;

class tSpliceTable {
 public:
  static constexpr size_t kSpliceLimit = 175;
  static constexpr size_t kThreshold = 187;
  static constexpr size_t kMaxOpen = 32;   // for each sender
  static constexpr double kMaxAge = 30e6;  // microseconds

  enum class eResult { kOpened, kAdded, kComplete, kDuplicate, kDropped };

  // Adds a piece from `sender`; on kComplete, `whole` holds the rebuilt packet buffer and the
  // entry is gone.
  eResult mAdd(int32_t sender, const tPairlockSplicePacket& piece, double now, std::vector<uint8_t>& whole);
  // Drops the entries that heard nothing for kMaxAge.
  void mAge(double now);
  void mClear() { fEntries.clear(); }
  size_t mCount() const { return fEntries.size(); }
  // The entries open for one sender.
  size_t mCountFrom(int32_t sender) const;

 private:
  struct tEntry {
    std::vector<uint8_t> fBuffer;
    std::bitset<256> fReceived;
    uint32_t fPieces = 0;
    uint8_t fCount = 0;
    double fLastHeard = 0;
  };
  // Keyed by the sender (plus one) in the high 32 bits and the splice key, so a sender's entries
  // lie together.
  static uint64_t mFirstKey(int32_t sender) { return uint64_t{static_cast<uint32_t>(sender + 1)} << 32; }
  std::map<uint64_t, tEntry> fEntries;
};

// True when the buffer went in pieces (the caller sends nothing more); false: send it whole.
bool gSendSplicedPacket(tPairlockNetworkObj& net, const uint8_t* buffer);
// Takes a piece; false for the piece that opens a key (and for one that is dropped). A completed
// packet is decoded as if it had come whole, from the pieces' sender.
bool gReassembleSplice(tPairlockNetworkObj& net, const tPairlockSplicePacket& piece, int32_t sender, bool fromSelf);
