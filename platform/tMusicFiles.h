// The music tracks of the data tree: "Music/track01.wav", "Music/track02.wav", ... beside the
// executable, standing in for the audio tracks of a disc. Tracks count up to the first missing one.
#pragma once

#include <cstdint>
#include <string>

uint32_t gCountMusicTracks(const std::string& programFolder);
std::string gMusicTrackPath(const std::string& programFolder, uint32_t track);
