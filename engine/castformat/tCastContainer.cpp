/*
 * Codes the cast header and index entries in stored order, with one routine for reading and
 * writing.
 */
#include "engine/castformat/tCastContainer.h"

void tCastHeader::mCode(tCastCoder& coder) {
  coder.mBytes(fTag, 4);
  coder.mU16(fWordA);
  coder.mU16(fWordB);
  coder.mU16(fDepth);
  coder.mU32(fDirectory);
}

void tCastIndexEntry::mCode(tCastCoder& coder) {
  coder.mString(fName);
  coder.mU32(fRecordOffset);
  coder.mU32(fDirWord);
  coder.mU32(fCount);
}
