// The part manifest: the one place the program's engine parts are made. Each part registers
// itself with the parts registry as it is built, so the manifest's order is the registration
// order; the registry groups the parts, starts them in passes (a part that needs another waits
// for it: the thread part for the file start-up, the file start-up for the file system) and
// stops them in the reverse of their start. The parts live for the rest of the process.
//
// In manifest order, with the slots of the parts that later subsystems add:
//   the file-system cookies, the preferences, (the dialog manager), (the net part and the session
//   library's client), the threads, the file system, the clock, the memory, the blitter, the
//   menu part, the cursor part, the debug output, the disc music, (the internet part), the file
//   start-up.
// Start order: every part but the thread part in the first pass, the thread part in the second.
#pragma once

#include <vector>

class tPart;

// Builds the parts once (later calls do nothing) and installs the basic-file layer's hooks.
void gConstructStaticParts();
// The manifest's parts in construction order; empty before gConstructStaticParts.
const std::vector<tPart*>& gManifestParts();
