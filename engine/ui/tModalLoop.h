// One turn of the loop a modal dialog runs while its caller waits: the stage is drawn and the
// frames are counted (J8_FRAMES and the screenshot go on), but it does not think. Main thread only.
#pragma once

#include "platform/tWindowBackend.h"

class tMainStage;

// True with the next window message; false when none came before the next frame was due, after
// the stage's dirty areas were drawn and the frame counted.
bool gModalStep(tMainStage& stage, tWindowMessage& message);
