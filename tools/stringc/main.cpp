// stringc: compiles one UTF-8 string source into the UTF-16 table the game loads.
//   stringc SOURCE OUTPUT
// The output is replaced atomically and only when the whole source is good.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/stringc/tStringSource.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: stringc SOURCE OUTPUT\n";
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path output = argv[2];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source.string() << ": cannot be read\n";
    return 1;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const tStringSource parsed = gParseStringSource(bytes.str());
  if (!parsed.fErrors.empty()) {
    for (const std::string& error : parsed.fErrors) std::cerr << source.string() << ": " << error << "\n";
    return 1;
  }
  std::error_code ec;
  if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), ec);
  const std::filesystem::path temporary = output.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string table = gEncodeStringTable(parsed.fEntries);
    out.write(table.data(), std::streamsize(table.size()));
    out.flush();
    if (!out) {
      std::cerr << temporary.string() << ": cannot be written\n";
      return 1;
    }
  }
  std::filesystem::rename(temporary, output, ec);
  if (ec) {
    std::cerr << output.string() << ": " << ec.message() << "\n";
    return 1;
  }
  return 0;
}
