// The program's settings from its environment (it reads no command line). This is the one place
// that reads environment variables: each has one function below that reads and parses it, and
// nothing else names a variable. Values are read when asked for, so a test that changes a
// variable sees the change.
//
//   J8_HEADLESS=1     no window and no sound device
//   J8_FRAMES=N       close the window after N frames (and every N frames after)
//   J8_SCREENSHOT     where the last presented frame is written
//   J8_AUDIO_DUMP     where the headless audio device appends the mixed sound
//   J8_ANSWERS        scripted answers for message boxes
//   J8_TEST_SCENE     in place of the intro: "title" the title at once; "board" the built-in
//                     board; "controls": the dialog with every control; "open": the board under
//                     the file chooser; "help": the manual in the help dialog; "layoutguide" and
//                     "tileguide": the guides over the board; "editor": the board in the layout
//                     editor; any other value
//                     the start-up test scene
//   J8_AUTOPLAY=N     a network game's local seat plays by itself for N seconds, then its result
//                     is printed and the program ends (a Ravelstone seat also prints every step)
//   J8_LOBBY_PROGRESS=1  a line on standard output as the title and each lobby screen open and
//                     as their rows change (the tests that drive the lobby wait on them)
//   J8_MJ_COMPUTER_SEAT=1  a computer player of medium skill plays the person's mah-jongg seat,
//                     without the actions bar (the tests that watch computer players' hands)
//   MLDEBUG           debug output channels
//   J8_HOME, XDG_DATA_HOME, HOME   the writable folder
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// J8_HEADLESS=1.
bool gHeadlessFromEnvironment();
// J8_FRAMES as a count of frames, or -1 when unset or not a number from 0 to 2^31-1.
int32_t gFrameLimitFromEnvironment();
// J8_SCREENSHOT, or empty when unset.
std::string gScreenshotPathFromEnvironment();
// J8_AUDIO_DUMP, or empty when unset.
std::string gAudioDumpPathFromEnvironment();
// J8_ANSWERS, or empty when unset.
std::string gMessageBoxAnswersFromEnvironment();
// J8_AUTOPLAY as seconds from 1 to 3600; 0 when unset or not such a number.
int32_t gAutoPlaySecondsFromEnvironment();
// J8_AUTOPLAY_STEP as the self-play's milliseconds between two clicks, from 20 to 2000; 0 when
// unset or not such a number (the self-play's own pace).
int32_t gAutoPlayStepFromEnvironment();
// J8_MJ_COMPUTER_SEAT=1.
bool gMJComputerSeatFromEnvironment();
// J8_LOBBY_PROGRESS=1.
bool gLobbyProgressFromEnvironment();

enum eTestScene {
  kTestSceneNone,          // unset or empty: the intro
  kTestSceneTitle,         // "title"
  kTestSceneBoard,         // "board"
  kTestSceneControls,      // "controls"
  kTestSceneOpen,          // "open"
  kTestSceneHelp,          // "help"
  kTestSceneLayoutGuide,   // "layoutguide"
  kTestSceneTileGuide,     // "tileguide"
  kTestSceneEditor,        // "editor"
  kTestSceneLobby,         // "lobby"
  kTestSceneLobbyServers,  // "lobbyservers"
  kTestSceneLobbyMatch,    // "lobbymatch"
  kTestSceneLobbyCreate,   // "lobbycreate"
  kTestSceneLobbyRoom,     // "lobbyroom"
  kTestSceneLobbyOptions,  // "lobbyoptions": that room with its rule options opened from the lobby
  kTestSceneRVReward,      // "rvreward": Ravelstone's reward show for a Slayer's big win
  kTestSceneStartUp,       // any other value
};
// J8_TEST_SCENE.
eTestScene gTestSceneFromEnvironment();

// MLDEBUG's channel names, split at '&' (none when unset).
std::vector<std::string> gDebugChannelsFromEnvironment();

// J8_HOME, XDG_DATA_HOME and HOME, each empty when unset.
std::string gHomeOverrideFromEnvironment();
std::string gDataHomeFromEnvironment();
std::string gUserHomeFromEnvironment();
