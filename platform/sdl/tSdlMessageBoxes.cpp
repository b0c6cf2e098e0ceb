#include "platform/sdl/tSdlMessageBoxes.h"

#include <SDL.h>

#include <vector>

#include "platform/headless/tHeadlessMessageBoxes.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tChildProcesses.h"
#include "platform/tEnvironment.h"

int tSdlMessageBoxes::mShow(const std::string& title, const std::string& text, int kind) {
  // A scripted run (J8_ANSWERS) answers from its script, as a headless one does, and shows nothing.
  if (!gMessageBoxAnswersFromEnvironment().empty()) return gHeadlessMessageBoxes().mShow(title, text, kind);
  std::vector<SDL_MessageBoxButtonData> buttons;
  const int flagEnter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  const int flagEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  switch (kind) {
    case 1: buttons = {{flagEnter, kAnswerOk, "OK"}, {flagEscape, kAnswerCancel, "Cancel"}}; break;
    case 2: buttons = {{flagEnter, kAnswerYes, "Yes"}, {flagEscape, kAnswerNo, "No"}}; break;
    case 3:
      buttons = {{flagEnter, kAnswerYes, "Yes"}, {0, kAnswerNo, "No"}, {flagEscape, kAnswerCancel, "Cancel"}};
      break;
    default:
      kind = 0;
      buttons = {{flagEnter | flagEscape, kAnswerOk, "OK"}};
      break;
  }
  SDL_MessageBoxData data{};
  data.flags = kind >= 2 ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
  data.window = fWindow.mGetWindow();
  data.title = title.c_str();
  data.message = text.c_str();
  data.numbuttons = int(buttons.size());
  data.buttons = buttons.data();
  // SDL's box holds the main thread until it closes; the mixer is kept fed meanwhile.
  const int answer = gRunModalBox([&data, kind] {
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) return kind;
    return pressed;
  });
  // The box may run in a child process of its own; it is reaped as soon as the box has closed.
  gReapEndedChildren();
  return answer;
}
