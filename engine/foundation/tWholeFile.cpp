#include "engine/foundation/tWholeFile.h"

#include "engine/foundation/tFile.h"

bool gReadWholeFile(tFile& file, size_t limit, std::vector<uint8_t>& bytes) {
  // A size the file already reports above the bound is refused before anything is read.
  const int32_t size = file.mGetSize();
  if (size >= 0 && size_t(size) > limit) return false;
  return gReadWhole([&](void* buffer, int32_t count) { return file.mRead(buffer, count); }, limit, bytes);
}

bool gReadWholeFile(const char* name, size_t limit, std::vector<uint8_t>& bytes) {
  tFile file;
  if (name == nullptr || !file.mOpenByName(name, 0)) return false;
  const bool read = gReadWholeFile(file, limit, bytes);
  file.mClose();
  return read;
}
