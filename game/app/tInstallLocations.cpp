/*
 * Converts two strings to and from the scrambled two-line text of one small optional file.
 * gReadInstallLocations locates and reads the file, then hands its bytes to
 * gDecodeInstallLocations, which unscrambles and splits them; gEncodeInstallLocations builds the
 * same bytes the other way. Both directions share gScrambleInstallText, so their layouts must
 * change together.
 */
#include "game/app/tInstallLocations.h"

#include "engine/foundation/tFile.h"
#include "engine/foundation/tFileInit.h"

namespace {

constexpr uint8_t kScramble[16] = {0x5A, 0x13, 0xC7, 0x2E, 0x91, 0x6B, 0xF0, 0x38,
                                   0xA4, 0x0D, 0x7F, 0xE2, 0x46, 0xB9, 0x1C, 0x85};

bool gIsLineBreak(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

}  // namespace

// Each byte's key depends on its position alone, so a second pass cancels the first. The product
// is cut to eight bits: at index 9, 261 becomes 5.
void gScrambleInstallText(std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= uint8_t(kScramble[i % 16] ^ uint8_t(i * 29));
}

bool gDecodeInstallLocations(const uint8_t* bytes, size_t size, tString& volume, tString& folder) {
  volume = tString();
  folder = tString();
  if (bytes == nullptr || size == 0 || size > kInstallLocationMaxBytes || size % 2 != 0) return false;
  std::vector<uint8_t> text(bytes, bytes + size);
  gScrambleInstallText(text);
  std::u16string units;
  for (size_t i = 0; i < text.size(); i += 2) units.push_back(char16_t(text[i] | (text[i + 1] << 8)));
  // A run of breaks counts as one separator: for A, CR, LF, B the index stops at 1, then 3, and
  // the end is 4. A leading break leaves the first line empty, which is refused; an empty second
  // line is accepted.
  size_t at = 0;
  while (at < units.size() && !gIsLineBreak(units[at])) ++at;
  const std::u16string first = units.substr(0, at);
  while (at < units.size() && gIsLineBreak(units[at])) ++at;
  size_t end = at;
  while (end < units.size() && !gIsLineBreak(units[end])) ++end;
  if (first.empty() || first.find(u'\0') != std::u16string::npos) return false;
  const std::u16string second = units.substr(at, end - at);
  if (second.find(u'\0') != std::u16string::npos) return false;
  volume.mSetFromUnits(first.data(), int32_t(first.size()));
  folder.mSetFromUnits(second.data(), int32_t(second.size()));
  return true;
}

std::vector<uint8_t> gEncodeInstallLocations(const tString& volume, const tString& folder) {
  std::vector<uint8_t> bytes;
  // Low byte first, as the decoder joins them. The two line ends take 8 of the 4096 bytes the
  // decoder accepts, which leaves 2044 units for both strings together.
  const auto put = [&bytes](const tString& text) {
    for (int32_t i = 0; i < text.mGetLength(); ++i) {
      bytes.push_back(uint8_t(text[i] & 0xFF));
      bytes.push_back(uint8_t(text[i] >> 8));
    }
  };
  put(volume);
  put(tString("\r\n"));
  put(folder);
  put(tString("\r\n"));
  gScrambleInstallText(bytes);
  return bytes;
}

void gReadInstallLocations(tString& volume, tString& folder) {
  volume = tString();
  folder = tString();
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return;
  const tDir engine = session->mGetApplicationPath().mGetDir().mGetChildDir("J8");
  if (!engine.mIsValid() || !engine.mExists()) return;
  const tPath path = engine.mGetChildPath(kInstallLocationFile);
  if (!path.mIsValid() || !path.mExists()) return;  // only this folder's file, never one found elsewhere
  tFile file;
  file.mSetQuiet(true);  // an optional file: its absence is the ordinary case
  if (!file.mOpenPath(path, 0)) return;
  const int32_t size = file.mGetSize();
  if (size <= 0 || size_t(size) > kInstallLocationMaxBytes) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  const bool whole = file.mRead(bytes.data(), size) == size;
  file.mClose();
  // The result can be dropped, since a refusal leaves both strings empty.
  if (whole) gDecodeInstallLocations(bytes.data(), bytes.size(), volume, folder);
}

bool gIsDataVolumePresent() { return true; }
