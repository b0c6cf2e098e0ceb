// The program's settings from its environment (it reads no command line). This is the one place
// that reads environment variables, and each setting is parsed here once, in its own function.
// Values are read when asked for, so a test that changes a variable sees the change.
//
//   J8_HEADLESS=1     no window and no sound device
//   J8_FRAMES=N       close the window after N frames (and every N frames after)
//   J8_SCREENSHOT     where the last presented frame is written
//   J8_AUDIO_DUMP     where the headless audio device appends the mixed sound
//   J8_ANSWERS        scripted answers for message boxes
//   J8_TEST_SCENE     in place of the intro: "title" the title at once; "board" the built-in
//                     board; "controls": the dialog with every control; "open": the board under
//                     the file chooser; "help": the manual in the help dialog; any other value
//                     the start-up test scene
//   MLDEBUG           debug output channels
//   J8_HOME, XDG_DATA_HOME, HOME   the writable folder
#pragma once

#include <cstdint>
#include <string>

// The variable's value; false (and `value` left as it was) when it is not set.
bool gEnvironmentValue(const char* name, std::string& value);
// The variable's value, or empty when it is not set.
std::string gEnvironmentText(const char* name);

bool gHeadlessFromEnvironment();
// J8_FRAMES as a count of frames, or -1 when unset or not a number from 0 to 2^31-1.
int32_t gFrameLimitFromEnvironment();
// J8_TEST_SCENE=board.
bool gBoardSceneFromEnvironment();
// J8_TEST_SCENE=open.
bool gOpenDialogSceneFromEnvironment();
// J8_TEST_SCENE=controls.
bool gControlsSceneFromEnvironment();
// J8_TEST_SCENE=help.
bool gHelpSceneFromEnvironment();
