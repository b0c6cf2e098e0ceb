// The stage's side of the American card editor: it opens the editor or the viewer on the game's
// dialog layer with the stage's services (the question and messages on the layer above, the
// manual, the writable folder's "Cards"), routes the card-editor bar's commands to the open
// editor, and, while the mah-jongg table is not drawn, offers the editor from the table's
// message (tMJTableNotDrawnDialog), which comes back when the editor closes. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class tMyStage;
struct tMJCloseHand;

// Opens the editor, or the viewer of the card in play (with `close`, only those hands, ordered
// by closeness); false when a dialog is up already.
bool gOpenCardEditor(bool viewer, const std::vector<tMJCloseHand>* close = nullptr);
// A menu command while the editor is open or a mah-jongg table runs; true when it was the editor's.
bool gCardEditorMenuCommand(int32_t command);
// The mah-jongg table's message with its OK and Card Editor buttons.
void gShowTableNotDrawn(tMyStage& stage);
