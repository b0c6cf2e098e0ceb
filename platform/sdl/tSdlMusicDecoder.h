// The music decoder over SDL's audio path: a WAV track is loaded by SDL and converted to signed
// 16-bit samples at its own rate and channel count, cut to whole frames (more than two channels
// are refused). A file larger than kMaxMusicFileBytes is refused before it is read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/tMusicFiles.h"

class tSdlMusicDecoder : public tMusicDecoder {
 public:
  bool mDecode(const std::string& path, tMusicPCM& out) override;
  // The same for a track's bytes in memory.
  bool mDecodeBytes(const uint8_t* data, size_t size, tMusicPCM& out);
};

// The program's one SDL decoder.
tSdlMusicDecoder& gSdlMusicDecoder();
