// The game's executable: builds the parts, starts them, and stops them again in order.
#include <cstdio>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tPart.h"
#include "game/app/tPartManifest.h"

int main() {
  gConstructStaticParts();
  try {
    gPartsCheckAvailable();
    gPartsInit();
  } catch (...) {
    const char* const text = "Could not initialize Kolva Parts system.\n";
    std::fputs(text, stderr);
    gShowMessageBox("Error", text, 0);
    gPartsShutdown();
    return 1;
  }
  gParseDebugOptions();
  gCloseDebugOutputs();
  gPartsShutdown();
  return 0;
}
