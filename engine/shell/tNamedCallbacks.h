// The registry of object factories by class name: the game's stage registers its control
// classes at start-up, and the stage's object factory creates them by the class name a cast
// asset stores. The first registration of a name stays. Main thread only.
#pragma once

#include "engine/foundation/tString.h"

class tObjBase;
using tNamedCallback = tObjBase* (*)();

// False when the name is already registered.
bool gRegisterNamedCallback(const tString& name, tNamedCallback function);
tNamedCallback gFindNamedCallback(const tString& name);
// The new object, or null when no function is registered under the name.
tObjBase* gCallNamedCallback(const tString& name);
void gClearNamedCallbacks();
