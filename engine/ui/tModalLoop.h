// One turn of the loop a modal dialog runs while its caller waits: the stage is drawn and the
// frames are counted (J8_FRAMES and the screenshot go on), but it does not think. Main thread only.
#pragma once

#include <functional>

#include "platform/tWindowBackend.h"

class tMainStage;
class tObjBase;

// True with the next window message; false when none came before the next frame was due, after
// the stage's dirty areas were drawn and the frame counted.
bool gModalStep(tMainStage& stage, tWindowMessage& message);

// The whole loop: the window's input goes to `layer` alone (other events of the engine are dropped)
// until `done` holds. A signal's request to end, or the window's close, calls `cancel`; the close
// is answered for the caller to hand on (kMsgNone when none came).
tWindowMessage gRunModalLayer(tMainStage& stage, tObjBase& layer, const std::function<bool()>& done,
                              const std::function<void()>& cancel);
