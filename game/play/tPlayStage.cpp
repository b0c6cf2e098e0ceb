#include "game/play/tPlayStage.h"

namespace {

tPlayStage* gInstalled = nullptr;

}  // namespace

tPlayStage& gPlayStage() {
  static tPlayStage sNull;
  return gInstalled != nullptr ? *gInstalled : sNull;
}

void gSetPlayStage(tPlayStage* stage) { gInstalled = stage; }
