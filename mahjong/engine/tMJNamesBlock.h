// The names block that opens the game state record (the local player, the game kind, the seats
// and their names, the start-up record), kept by the network object in its own byte form: these
// carry it between the object's encoder and decoder (mEncodeNames, mDecodeNames) and the
// record's reader, for the network hooks of a table to answer mWriteNames and mReadNames with.
// A check without commit decodes into a fresh object of the network's class, so the running
// network object is touched only by a record read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tVarCoding.h"

template <class tNet>
void gMJWriteNamesBlock(const tNet& net, std::vector<uint8_t>& out) {
  net.mEncodeNames(out);
}

// False (and the reader failed) when the block is damaged; the reader then stands where it was.
template <class tNet>
bool gMJReadNamesBlock(tNet& net, tVarReader& in, bool commit) {
  if (!in.mOk()) return false;
  size_t used = 0;
  bool read = false;
  if (commit) {
    read = net.mDecodeNames(in.mPosition(), in.mRemaining(), used);
  } else {
    tNet scratch;
    read = scratch.mDecodeNames(in.mPosition(), in.mRemaining(), used);
  }
  return read ? in.mSkip(used) : in.mFail();
}
