// stringc: compiles one UTF-8 string source into the UTF-16 table the game loads.
//   stringc SOURCE OUTPUT
// The output is replaced atomically and only when the whole source is good.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "tools/stringc/tStringSource.h"
#include "tools/toolfiles/tToolFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: stringc SOURCE OUTPUT\n";
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path output = argv[2];
  std::string bytes;
  if (!gReadToolFile(source.string(), bytes)) {
    std::cerr << source.string() << ": cannot be read\n";
    return 1;
  }
  const tStringSource parsed = gParseStringSource(bytes);
  if (!parsed.fErrors.empty()) {
    for (const std::string& error : parsed.fErrors) std::cerr << source.string() << ": " << error << "\n";
    return 1;
  }
  std::error_code ec;
  if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), ec);
  if (!gWriteFileAtomically(output.string(), gEncodeStringTable(parsed.fEntries))) {
    std::cerr << output.string() << ": cannot be written\n";
    return 1;
  }
  return 0;
}
