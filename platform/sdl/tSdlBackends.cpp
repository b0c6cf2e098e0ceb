/*
 * Builds the SDL window, message boxes and audio device as one bundle and registers them as the
 * platform's backends. The registrations are plain pointers into the bundle, so they are set only
 * after the window has started and cleared before the bundle is destroyed.
 */
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/sdl/tSdlAudioDevice.h"
#include "platform/sdl/tSdlMessageBoxes.h"
#include "platform/sdl/tSdlMusicDecoder.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tEnvironment.h"
#include "platform/tMenuBackend.h"

namespace {

// fBoxes refers to fWindow, so it is declared after it and destroyed before it.
struct tSdlBackends {
  tSdlWindow fWindow;
  tSdlMessageBoxes fBoxes{fWindow};
  tSdlAudioDevice fAudio;
};

std::unique_ptr<tSdlBackends>& gBackends() {
  static std::unique_ptr<tSdlBackends> sBackends;
  return sBackends;
}

}  // namespace

bool gInstallPlatformBackends(std::string& reason) {
  // Music files are read the same with or without a window (headless, into the audio dump).
  gSetMusicDecoder(&gSdlMusicDecoder());
  if (gHeadlessFromEnvironment()) return true;
  if (gBackends()) return true;
  auto backends = std::make_unique<tSdlBackends>();
  if (!backends->fWindow.mInit(reason)) return false;
  gSetWindowBackend(&backends->fWindow);
  gSetDisplayBackend(&backends->fWindow.mGetDisplay());
  gSetMessageBoxBackend(&backends->fBoxes);
  gSetAudioDevice(&backends->fAudio);
  gSetMenuBackend(&backends->fWindow.mGetMenus());
  // Moving the pointer leaves the bundle where it is, so the addresses registered above stay good.
  gBackends() = std::move(backends);
  return true;
}

void gRemovePlatformBackends() {
  if (!gBackends()) return;
  gSetMenuBackend(nullptr);
  gSetAudioDevice(nullptr);
  gSetMessageBoxBackend(nullptr);
  gSetDisplayBackend(nullptr);
  gSetWindowBackend(nullptr);
  gBackends().reset();
}
