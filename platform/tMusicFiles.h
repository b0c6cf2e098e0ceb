// The music tracks of the data tree: "Music/track01.wav", "Music/track02.wav", ... beside the
// executable, standing in for the audio tracks of a disc. Tracks count up to the first missing one.
//
// A track is decoded whole into 16-bit samples by the installed decoder: the SDL backend's reads
// WAV files of any PCM layout SDL knows; until it is installed, the null decoder reads nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

uint32_t gCountMusicTracks(const std::string& programFolder);
std::string gMusicTrackPath(const std::string& programFolder, uint32_t track);

// A decoded track: interleaved signed 16-bit samples of one or two channels.
struct tMusicPCM {
  int32_t fChannels = 0;
  int32_t fRate = 0;
  std::vector<int16_t> fSamples;
};

// Files larger than this are refused rather than held in memory whole.
constexpr uint64_t kMaxMusicFileBytes = 64u * 1024u * 1024u;

class tMusicDecoder {
 public:
  virtual ~tMusicDecoder() = default;
  // False, with `out` left empty, for a file that is missing, too large or not a track it reads.
  virtual bool mDecode(const std::string& path, tMusicPCM& out) = 0;
};

tMusicDecoder& gMusicDecoder();
// Installs a decoder (the SDL one, or a test's); null puts the null decoder back.
void gSetMusicDecoder(tMusicDecoder* decoder);
