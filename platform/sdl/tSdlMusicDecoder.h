// The music decoder over SDL's audio path: a WAV track is loaded by SDL and converted to signed
// 16-bit samples at its own rate and channel count (more than two channels are refused).
#pragma once

#include "platform/tMusicFiles.h"

class tSdlMusicDecoder : public tMusicDecoder {
 public:
  bool mDecode(const std::string& path, tMusicPCM& out) override;
};

// The program's one SDL decoder.
tSdlMusicDecoder& gSdlMusicDecoder();
