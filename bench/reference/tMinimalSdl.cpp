// The reference the start-up, idle and memory figures are measured against: the least a game
// window does. It opens a 960 by 746 window (the stage and the menu strip), presents one black
// frame, says so on standard output, then waits for window events until it is closed or killed.
// Without an argument it draws as the game does (its pixels in the X server's shared memory,
// SDL's software renderer); with "default", with whatever renderer SDL picks by itself (a GL one
// where there is GL, on a desktop without a GPU driver a software GL).
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool sdlDefaults = argc > 1 && std::strcmp(argv[1], "default") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  if (!sdlDefaults) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 746, 0);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, sdlDefaults ? 0 : SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::printf("presented\n");
  std::fflush(stdout);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0)
    if (event.type == SDL_QUIT) break;
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
