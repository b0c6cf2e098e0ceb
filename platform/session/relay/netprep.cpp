// pairlock-netprep: does what the lobby does before it launches a game, for tests and scripts
// that start several instances of the program without the lobby's screens. Against the relay of
// "dp.ini" it opens a session, seats one player per instance folder, writes each folder's
// "dp.ini", net-start file "PAIRLOCK.NET" and marker "Save Pairlock.NET", and freezes each
// instance's part of the session into that folder's "freeze.dat" for the game to resume.
//
//   pairlock-netprep <dp.ini> <game type> <folder>=<name> <folder>=<name> ...
//
// Every wait is bounded (10 s of wall clock); exit status 0 when every folder is ready.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/tByteOrder.h"
#include "platform/tKavoLibrary.h"

namespace {

constexpr double kWaitSeconds = 10;

struct tSeat {
  std::string fFolder;
  std::string fName;
  dp_t fDp = nullptr;
  dpid_t fId = kDpIdNone;
};

bool gPumpUntil(std::vector<tSeat>& seats, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
  while (!done()) {
    for (tSeat& seat : seats) {
      if (seat.fDp == nullptr) continue;
      uint8_t buffer[514];
      size_t size = sizeof buffer;
      dpid_t from = 0, to = 0;
      while (dpReceive(seat.fDp, &from, &to, 0, buffer, &size) == kDpOk) size = sizeof buffer;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A number record and a text record of the preference format: "key=value" and key, 0xFE, the
// value's UTF-16 units high byte first (the names here are ASCII), 0x00; each line ends in CR LF.
void gNumber(std::string& out, const std::string& key, int value) { out += key + "=" + std::to_string(value) + "\r\n"; }
void gText(std::string& out, const std::string& key, const std::string& value) {
  out += key;
  out += char(0xFE);
  for (char c : value) {
    out += char(0);
    out += c;
  }
  out += char(0);
  out += "\r\n";
}

bool gWrite(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  return bool(file);
}

std::string gRead(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pairlock-netprep <dp.ini> <game type> <folder>=<name>...\n");
    return 2;
  }
  const std::string ini = argv[1];
  const std::string gameType = argv[2];
  std::vector<tSeat> seats;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t at = arg.find('=');
    if (at == std::string::npos || at == 0 || at + 1 == arg.size() || arg.size() - at - 1 > 31) {
      std::fprintf(stderr, "pairlock-netprep: %s is not <folder>=<name>\n", arg.c_str());
      return 2;
    }
    seats.push_back({arg.substr(0, at), arg.substr(at + 1)});
  }
  const std::string settings = gRead(ini);
  dpini_SetFile(ini.c_str());
  tDpSessionDesc session;
  gWriteLE16(session.fBytes + kDpDescType, 778);
  gWriteLE16(session.fBytes + kDpDescMaxPlayers, 8);
  gWriteLE16(session.fBytes + kDpDescFlags, 3 | kDpFlagNewPlayers);
  std::strncpy(reinterpret_cast<char*>(session.fBytes + kDpDescName), "Prepared game", kDpMaxSessionName);
  session.fBytes[kDpDescUserFlags] = 1;
  for (tSeat& seat : seats) {
    if (dpCreate(&seat.fDp, nullptr, nullptr, nullptr) != kDpOk) {
      std::fprintf(stderr, "pairlock-netprep: no relay at the address of %s\n", ini.c_str());
      return 1;
    }
    tDpOpenAnswer opened;
    if (dpOpen(seat.fDp, &session, gDpOnOpen, &opened) != kDpOk || !gPumpUntil(seats, [&] { return opened.fDone; }) ||
        !opened.fOk) {
      std::fprintf(stderr, "pairlock-netprep: %s could not open the session\n", seat.fName.c_str());
      return 1;
    }
    session = opened.fDesc;  // the others join the session the first one opened
    tDpPlayersAnswer created;
    if (dpCreatePlayer(seat.fDp, gDpOnPlayer, &created, seat.fName.c_str()) != kDpOk ||
        !gPumpUntil(seats, [&] { return created.fDone || !created.fPlayers.empty(); }) || created.fPlayers.empty()) {
      std::fprintf(stderr, "pairlock-netprep: %s could not take a seat\n", seat.fName.c_str());
      return 1;
    }
    seat.fId = created.fPlayers.front().fId;
  }
  for (tSeat& seat : seats) {
    std::string file;
    gText(file, "GameType", gameType);
    gNumber(file, "NumPlayers", int(seats.size()));
    gNumber(file, "NumAI", 0);
    gNumber(file, "LocalPlayerNumber", 0);
    // A Ravelstone game names the player that plays the Slayer: the first seat's, which is this
    // file's Player0 in the first folder and its Player1 in every other.
    if (gameType == "Ravelstone") gNumber(file, "SlayerPlayer", &seat == &seats.front() ? 0 : 1);
    gText(file, "Player0Name", seat.fName);
    int n = 1;
    for (const tSeat& other : seats)
      if (&other != &seat) gText(file, "Player" + std::to_string(n++) + "Name", other.fName);
    const std::string frozen = seat.fFolder + "/freeze.dat";
    if (!gWrite(seat.fFolder + "/dp.ini", settings) || !gWrite(seat.fFolder + "/PAIRLOCK.NET", file) ||
        !gWrite(seat.fFolder + "/Save Pairlock.NET", "") || dpFreeze(seat.fDp, frozen.c_str()) != kDpOk) {
      std::fprintf(stderr, "pairlock-netprep: %s could not be written\n", seat.fFolder.c_str());
      return 1;
    }
  }
  for (tSeat& seat : seats)
    if (!gPumpUntil(seats, [&] { return dpReadyToFreeze(seat.fDp) == kDpOk; })) {
      std::fprintf(stderr, "pairlock-netprep: %s could not be frozen\n", seat.fName.c_str());
      return 1;
    }
  for (tSeat& seat : seats) {
    dpDestroy(seat.fDp, 0);
    std::printf("pairlock-netprep: %s seated as %s (id %u)\n", seat.fFolder.c_str(), seat.fName.c_str(),
                unsigned(seat.fId));
  }
  return 0;
}
