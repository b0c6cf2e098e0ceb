// pairlock-relay: the game server of network play. Serves the address and port of "dp.ini" (or
// of the file named by the one argument) until it is stopped.
#include <csignal>
#include <cstdio>

#include "platform/session/relay/tRelayServer.h"
#include "platform/tKavoLibrary.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void gOnSignal(int) { gStop = 1; }
}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: pairlock-relay [dp.ini]\n");
    return 2;
  }
  tDpConfig config;
  dpReadConfig(config, argc == 2 ? argv[1] : "dp.ini");
  tRelayServer server([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  if (!server.mStart(config.fAddress, config.fPort, config.fServerName)) {
    std::fprintf(stderr, "pairlock-relay: cannot serve %s port %u\n", config.fAddress, unsigned(config.fPort));
    return 1;
  }
  std::printf("pairlock-relay: serving %s port %u\n", config.fAddress, unsigned(server.mPort()));
  std::fflush(stdout);
  std::signal(SIGINT, gOnSignal);
  std::signal(SIGTERM, gOnSignal);
  while (gStop == 0) server.mPoll(100);
  return 0;
}
