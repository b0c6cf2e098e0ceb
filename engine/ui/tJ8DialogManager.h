// tJ8DialogManager: the engine part under which every dialog publishes its members.
//
// Each handler registers the manager under its class name ("tOkDialog") and adds its actions and
// values as members ("mExit", "mText"); the controls of the dialog's group, made afterwards,
// carry the dotted names and bind themselves. A member stays published after its dialog closes
// until a later dialog publishes one of the same name, or until the member itself goes away. As a
// part it is always available and can always start; starting and stopping do nothing. Main
// thread only.
#pragma once

#include "engine/bind/tConnector.h"
#include "engine/foundation/tPart.h"

class tJ8DialogManager : public tConnector, public tPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override {}
  void mStop() override {}
};

// The started dialog manager; null before the parts have started.
tJ8DialogManager* gGetDialogManager();
