#include "platform/sdl/tSdlMusicDecoder.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstring>

tSdlMusicDecoder& gSdlMusicDecoder() {
  static tSdlMusicDecoder sDecoder;
  return sDecoder;
}

bool tSdlMusicDecoder::mDecode(const std::string& path, tMusicPCM& out) {
  out = tMusicPCM();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) > kMaxMusicFileBytes)
    return false;
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &spec, &data, &length) == nullptr) return false;
  bool ok = spec.channels >= 1 && spec.channels <= 2 && spec.freq > 0;
  SDL_AudioCVT convert{};
  const int built =
      ok ? SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq)
         : -1;
  ok = built >= 0;
  if (ok) {
    convert.len = int(length);
    std::vector<Uint8> buffer(size_t(length) * size_t(convert.len_mult));
    if (length > 0) std::memcpy(buffer.data(), data, length);
    convert.buf = buffer.data();
    ok = built == 0 || SDL_ConvertAudio(&convert) == 0;
    if (ok) {
      const size_t bytes = built == 0 ? size_t(length) : size_t(convert.len_cvt);
      out.fSamples.resize(bytes / 2);
      std::memcpy(out.fSamples.data(), buffer.data(), out.fSamples.size() * 2);
      out.fChannels = spec.channels;
      out.fRate = spec.freq;
    }
  }
  SDL_FreeWAV(data);
  if (!ok) out = tMusicPCM();
  return ok;
}
