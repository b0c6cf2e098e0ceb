// What the mah-jongg dialogs share: the main preferences as the rule records read and write them,
// opening a handler on the game's dialog layer, closing a handler's dialog, the name plates'
// colours and the row of buttons at a layout marker. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

class tDialogHandlerBase;
class tObjBase;

// The rule records' preference source and sink: the main preferences (the net-start bag first),
// the fallback when they are not open; storing does nothing then.
struct tMJMainPrefs {
  int32_t mGetPref(const char* key, int32_t fallback);
  void mSetInt(const char* key, int32_t value);
};

// Opens the handler on the game's dialog layer, made when missing (deleted without a stage).
void gOpenMJDialog(tDialogHandlerBase* handler);
// Closes the handler's dialog and lets the handler go at the end of the frame.
void gCloseMJDialog(tDialogHandlerBase& handler);
// A dialog of the game's dialog layer is open.
bool gMJDialogOpen();
// The static text's two colours, then redrawn; nothing for a part that is no static text.
void gColourPlate(tObjBase* plate, uint32_t colour);
// The buttons (by name, right to left) get their labels' width plus 6 on each side and, when the
// marker exists, stand in a row at its bottom right corner, 10 pixels inside.
void gRowButtons(tDialogHandlerBase& handler, const char* marker, const char* const* buttons, int32_t count);
// A text of the string tables by a tag built at run time.
tString gMJText(const tString& tag);
