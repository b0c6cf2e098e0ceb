// The music decoder over SDL's audio path: a WAV track is loaded by SDL and converted to signed
// 16-bit samples at its own rate and channel count, cut to whole frames (more than two channels
// are refused). A file larger than kMaxMusicFileBytes is refused before it is read; a chunk whose
// size runs past the end is cut to the bytes there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/tMusicFiles.h"

class tSdlMusicDecoder : public tMusicDecoder {
 public:
  bool mDecode(const std::string& path, tMusicPCM& out) override;
  // The same for a track's bytes in memory.
  bool mDecodeBytes(const uint8_t* data, size_t size, tMusicPCM& out);
};

// SDL's loader allocates what a chunk says it holds before reading it, so a few damaged bytes
// could ask for gigabytes. A copy with every size that runs past the end of the bytes cut to what
// is there, when one does (a truncated track then plays what it has); false when none does.
bool gCutOverlongChunks(const uint8_t* data, size_t size, std::vector<uint8_t>& cut);

// The program's one SDL decoder.
tSdlMusicDecoder& gSdlMusicDecoder();
