// tToolFiles: how the data tools read their sources and replace what they write.
//
// gReadToolFile reads a whole file, as bytes, of at most `limit` bytes: false when it is missing,
// unreadable or larger, and then the buffer is left as it was. gWriteFileAtomically replaces a
// file whole: the bytes go to "<path>.tmp" beside it, which is flushed and closed, then renamed
// over `path`; on any failure the temporary is removed, the old file stays as it was, and the
// answer is false. The tools run on the build machine; these use the C++ library's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Far above any source the tools read.
constexpr size_t kMaxToolFileBytes = size_t(256) << 20;

bool gReadToolFile(const std::string& path, std::string& bytes, size_t limit = kMaxToolFileBytes);
bool gReadToolFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit = kMaxToolFileBytes);

bool gWriteFileAtomically(const std::string& path, std::string_view bytes);
bool gWriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// 8-bit RGB PNG files, three bytes a pixel, rows top-down. The reader takes RGB and palette
// pictures alike; on failure it answers false and leaves the outputs as they were.
bool gReadPngRgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);
bool gWritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
