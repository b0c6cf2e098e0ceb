// The install-location file "fenc.non" in the program's "J8" folder: where on which volume the
// game's data was installed, so that the search folders can take in a second data folder.
//
// The file is optional and opened quietly. Its bytes are a UTF-16LE text (two lines: the volume's
// name, then the folder's path on it, backslashes between folders) scrambled by the program's own
// table; the routine is its own inverse. A file that is missing, empty, longer than kMaxBytes,
// cannot be read whole, is not a whole number of units or names no volume counts as missing: both
// strings come back empty and no install folder is used. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

constexpr const char* kInstallLocationFile = "fenc.non";
constexpr size_t kInstallLocationMaxBytes = 4096;

// Scrambles or restores the bytes in place.
void gScrambleInstallText(std::vector<uint8_t>& bytes);
// The two lines of a restored file's bytes; false (both empty) when they do not make them.
bool gDecodeInstallLocations(const uint8_t* bytes, size_t size, tString& volume, tString& folder);
// The file's bytes for the two lines (for the tools and the tests that write one).
std::vector<uint8_t> gEncodeInstallLocations(const tString& volume, const tString& folder);
// Reads the file from the program's "J8" folder; both empty when it is missing or unusable.
void gReadInstallLocations(tString& volume, tString& folder);
// Whether the game's data can be read: it lives beside the program, and there is no disc to ask
// for, so it always can.
bool gIsDataVolumePresent();
