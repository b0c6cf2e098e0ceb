// The frame of the cast index and of every cast file: the header that opens them and the
// index's list of cast files. The cast manager reads them, tCastWriter writes them.
#pragma once

#include <cstdint>

#include "engine/castformat/tCastCoder.h"
#include "engine/foundation/tString.h"

// The 14 bytes that open the index and every cast file: the tag "MDM!" ("!MDM" is read too), two
// words kept unread, the bit depth (8) and the offset of the directory.
struct tCastHeader {
  char fTag[4] = {'M', 'D', 'M', '!'};
  uint16_t fWordA = 0;
  uint16_t fWordB = 0;
  uint16_t fDepth = 8;
  uint32_t fDirectory = 0;
  void mCode(tCastCoder& coder);
};

// One cast file of the index: its name without extension, where its records start in the
// index, a word kept unread, and its record count. The index's directory is a u32 count of
// them; a cast file's own directory is the word and the count alone.
struct tCastIndexEntry {
  tString fName;
  uint32_t fRecordOffset = 0;
  uint32_t fDirWord = 0;
  uint32_t fCount = 0;
  void mCode(tCastCoder& coder);
};
