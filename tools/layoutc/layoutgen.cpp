// layoutgen FOLDER: writes the sources of the shipped layouts, one "<name>.txt" each, from the
// shapes in tLayoutShapes.cpp. The build compiles the sources; this is run by hand after a shape
// changes, and a test keeps the two in step.
#include <cstdio>
#include <string>

#include "tLayoutShapes.h"
#include "tools/toolfiles/tToolFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layoutgen FOLDER\n");
    return 2;
  }
  for (const tLayoutSource& source : gMakeShippedLayouts()) {
    const std::string path = std::string(argv[1]) + "/" + source.fName + ".txt";
    if (!gWriteFileAtomically(path, gFormatLayoutSource(source))) {
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
