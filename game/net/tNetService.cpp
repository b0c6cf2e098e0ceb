#include "game/net/tNetService.h"

#include <string>

#include "engine/foundation/tClock.h"
#include "platform/tSessionLibrary.h"
#include "platform/tUserFolders.h"

namespace {

constexpr double kRelayWaitSeconds = 30;

// A file of the instance's writable folder, by its bare name.
std::string gWritableFile(const std::string& name) {
  const std::string folder = gWritableFolder();
  return folder.empty() ? name : folder + "/" + name;
}

double gEngineNow() {
  tClockPart* clock = tPart::mFindPart<tClockPart>();
  return clock != nullptr ? clock->mNow() : 0;
}

}  // namespace

tNetService::tNetService()
    : fPart(gEngineNow), fClient([](const std::string& frozenFile, std::string& error) {
        // The option is a bare name (the lobby's frozen-session file): only ever this folder's.
        const std::string frozen =
            frozenFile.empty() || frozenFile.find('/') != std::string::npos ? std::string() : gWritableFile(frozenFile);
        return gConnectSessionLibrary(gWritableFile("dp.ini"), frozen, kRelayWaitSeconds, error);
      }) {}

tNetService::~tNetService() = default;

void tNetService::mStart() {
  if (fPart.mGetClientCount() == 0) fPart.mAdoptClient(&fClient);
}

void tNetService::mStop() { fPart.mDisableActiveTransport(); }

tNetPart& gGetNetPart() { return tPart::mGetPart<tNetService>()->mGetNetPart(); }
