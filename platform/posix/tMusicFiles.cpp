/*
 * Names and counts the numbered music files below the program folder, and hands out the music
 * decoder, a null one that fails each decode until another is installed.
 */
#include "platform/tMusicFiles.h"

#include <sys/stat.h>

#include <cstdio>

std::string gMusicTrackPath(const std::string& programFolder, uint32_t track) {
  char name[32];
  std::snprintf(name, sizeof name, "track%02u.wav", track);
  return programFolder + "/Music/" + name;
}

uint32_t gCountMusicTracks(const std::string& programFolder) {
  uint32_t count = 0;
  struct stat info {};
  // Counting stops at the first gap: with tracks 1, 2 and 4 present the result is 2. The cap of 99
  // keeps the names at two digits.
  while (count < 99 && stat(gMusicTrackPath(programFolder, count + 1).c_str(), &info) == 0 && S_ISREG(info.st_mode))
    ++count;
  return count;
}

namespace {

class tNullMusicDecoder : public tMusicDecoder {
 public:
  bool mDecode(const std::string&, tMusicPCM& out) override {
    out = tMusicPCM();
    return false;
  }
};

tMusicDecoder* gInstalledDecoder = nullptr;

}  // namespace

tMusicDecoder& gMusicDecoder() {
  static tNullMusicDecoder sNull;
  return gInstalledDecoder != nullptr ? *gInstalledDecoder : sNull;
}

void gSetMusicDecoder(tMusicDecoder* decoder) { gInstalledDecoder = decoder; }
