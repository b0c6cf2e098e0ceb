// The custom controls that cast assets name by class instead of by type code: the stage's
// contents step registers each class's factory under its name, and the stage's object creation
// calls the factory an asset names (falling back to the type code, with a report, when none is
// registered or it makes nothing). The table grows as the classes join the toolkit; the game uses
// "Gauge", "DragBar", "DropList", "SpinnerList", "NumSpinner", "IntTextEdit", "TextListScrollBox"
// and "ToggleTextButton". Main thread only.
#pragma once

#include <vector>

#include "engine/shell/tNamedCallbacks.h"

struct tControlClass {
  const char* fName;
  tNamedCallback fFactory;
};

// In registration order.
const std::vector<tControlClass>& gControlClasses();
// Registers every class of the table; a name registered before keeps its first factory.
void gRegisterControlClasses();
