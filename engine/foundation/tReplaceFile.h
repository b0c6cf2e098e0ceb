// The one atomic replace of a file the game writes (preferences, saved games): the bytes go to
// "<name>.tmp" in the same folder, which is flushed and then renamed over the file by the
// platform's rename, so a failed or short write (a full disk, a read-only folder) leaves the file
// that was there byte for byte, and the temporary is removed again. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/foundation/tFSHandles.h"

// True when `path` now holds the bytes (with the file type code `fileType`, 0 for none). What the
// file system throws passes through, after the temporary is removed.
bool gReplaceFileWith(const tPath& path, const uint8_t* bytes, size_t size, uint32_t fileType);
// The path `path` with `suffix` after its name, in the same folder.
tPath gPathBeside(const tPath& path, const char* suffix);
