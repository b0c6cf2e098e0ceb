#include "tools/toolfiles/tToolFiles.h"

#include <cstdio>
#include <fstream>

bool gReadToolFile(const std::string& path, std::string& bytes, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string scratch;
  char chunk[65536];
  while (in) {
    in.read(chunk, sizeof chunk);
    const size_t got = size_t(in.gcount());
    if (got > limit - scratch.size()) return false;
    scratch.append(chunk, got);
  }
  if (!in.eof()) return false;  // stopped by a failed read, not by the end
  bytes = std::move(scratch);
  return true;
}

bool gReadToolFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
  std::string text;
  if (!gReadToolFile(path, text, limit)) return false;
  bytes.assign(text.begin(), text.end());
  return true;
}

bool gWriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // The bytes may still sit in the stream's buffer: only the close tells whether they landed.
  out.close();
  if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool gWriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  return gWriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
