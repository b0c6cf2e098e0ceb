/*
 * Gives every caller the same do-nothing stage, built on the first call and alive until the
 * program ends.
 */
#include "game/net/tNetGameStage.h"

tNetGameStage& gNullNetGameStage() {
  static tNetGameStage stage;
  return stage;
}
