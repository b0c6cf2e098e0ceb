// zipwriter: packs the files of a folder into an archive of stored entries.
//   zipwriter OUTPUT FOLDER [EXTENSION...]
// Only files whose names end with one of the extensions (any case) are packed, all when none is
// given; names are relative to the folder, sorted, so the same folder always gives the same bytes.
#include <iostream>

#include "tools/toolfiles/tToolFiles.h"
#include "tools/zipwriter/tZipWriter.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: zipwriter OUTPUT FOLDER [EXTENSION...]\n";
    return 2;
  }
  const std::string output = argv[1], folder = argv[2];
  const std::vector<std::string> extensions(argv + 3, argv + argc);
  std::vector<std::string> names;
  std::string error;
  if (!gCollectFiles(folder, extensions, names, error)) {
    std::cerr << "zipwriter: " << error << "\n";
    return 1;
  }
  tStoredZip zip;
  for (const std::string& name : names) {
    std::vector<uint8_t> data;
    if (!gReadToolFile(folder + "/" + name, data) || !zip.mAdd(name, data)) {
      std::cerr << "zipwriter: " << folder << "/" << name << " cannot be packed\n";
      return 1;
    }
  }
  const std::vector<uint8_t> bytes = zip.mBytes();
  if (bytes.empty() || !gWriteFileAtomically(output, bytes)) {
    std::cerr << "zipwriter: " << output << " cannot be written\n";
    return 1;
  }
  return 0;
}
