/*
 * Finds the dialog manager among the engine parts by its type.
 */
#include "engine/ui/tJ8DialogManager.h"

tJ8DialogManager* gGetDialogManager() { return tPart::mFindPart<tJ8DialogManager>(); }
