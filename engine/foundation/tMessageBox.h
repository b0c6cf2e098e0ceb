// Message boxes and texts by string tag, as the engine's services ask for them.
//
// gShowMessageBox freezes the tick clock while the box is open and hands the box to the
// platform's backend; the mixer's timer goes on meanwhile (gSetModalTimerWork, which the window
// shell installs while its message loop runs). Kinds: 0 OK, 1 OK and Cancel, 2 Yes and No, 3 Yes, No and Cancel.
// Answers: OK 0, Cancel 1, Yes 2, No 3.
//
// gTextForTag is the text of a string tag from the tables the stage loads; until the stage
// installs its lookup, every tag reads "???", the text of an unknown id.
#pragma once

#include "engine/foundation/tString.h"
#include "platform/tMessageBoxBackend.h"

int gShowMessageBox(const char* title, const char* text, int kind);
int gShowMessageBoxStrings(const tString& title, const tString& text, int kind);

using tTagTextSource = tString (*)(const char* tag);
tString gTextForTag(const char* tag);
// Installs the stage's lookup; null removes it.
void gSetTagTextSource(tTagTextSource source);
