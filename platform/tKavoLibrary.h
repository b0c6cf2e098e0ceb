// The session-networking library: one instance (`dp_t`) is this machine's connection to a relay
// server, which holds the servers' sessions and players. An instance joins at most one session at
// a time; players are created by the instance and are local to it. The relay stamps every
// message with the id of the player who sent it and accepts a send only from a player of the
// sending instance, so a receiver never takes the sender from the message's bytes.
//
// No thread: the library works inside its calls. Answers to requests (open, the enumerations,
// player creation) arrive as callbacks run inside a later call, usually dpReceive; each request
// ends, answered or not, within its time limit (the end marker: no description, id 64001, no
// name). Results are eDpResult codes; 0 is success everywhere.
//
// Messages dpReceive returns: data from a player (source and destination ids), or a notice from
// id 0 whose first two bytes are its kind: "d1" a player joined (u16 id at 2, u16 flags at 6,
// name from 16, NUL-terminated), "d2" a player left (u16 id at 2), "d3" a player's name or data
// changed (id at 2), "d6" a new session host (id at 2, 64001 when none), "d7" the session
// description changed, "d9" the connection to the session is lost (once; after it dpReceive
// finds nothing and dpSend answers kDpNotConnected), "d+" an object delta (dpRequestObjectDeltas):
// kind byte at 16; a server (10): ping u16 at 44, name from 52, players i16 at 118, one at every
// ping interval; a player (3): latency i16 at 4, id u16 at 42, deleted when bit 1 of byte 6 is
// set and the u32 at 10 is 21 (with player deltas on, a leave comes as this delta, not as "d2").
//
// Configuration: "dp.ini" (dpini_SetFile), lines "key=value": RelayAddress (127.0.0.1),
// RelayPort, ServerName, DelayMs and LossEveryNth (injected delay of every outgoing message and
// loss of every n-th unreliable one), PingMs. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct tDpInstance;
using dp_t = tDpInstance*;
using dpid_t = uint16_t;

constexpr dpid_t kDpIdNone = 64001;  // no player; the end of a player list
constexpr dpid_t kDpIdAll = 0;       // every other player; the source of notices
constexpr uint16_t kDpDefaultPort = 21720;

enum eDpResult : int32_t {
  kDpOk = 0,
  kDpEmpty = 2,  // nothing waiting; a player already gone
  kDpFull = 3,   // reliable queue full: send again later
  kDpNoSuchSession = 4,
  kDpNoSuchPlayer = 5,  // the destination is not in the session
  kDpBusy = 6,          // still working: ask again
  kDpBadParam = 7,
  kDpBufferTooSmall = 8,  // the size says what it needs; no buffer: the message stays, else dropped
  kDpNameTaken = 9,
  kDpNotOwner = 10,      // the player is not this instance's
  kDpBadFile = 11,       // configuration or frozen-session file unreadable
  kDpNotOpen = 13,       // no session open
  kDpNoResponse = 15,    // the relay did not answer in time
  kDpNotConnected = 18,  // the connection to the relay is lost
  kDpRefused = 21,       // the session does not take new players
  kDpNotNeeded = 24,     // nobody to send to
};

// Session description, 95 bytes, little-endian.
constexpr size_t kDpDescSize = 95;
constexpr size_t kDpDescType = 13;              // u16 session type
constexpr size_t kDpDescId = 15;                // u16 session id, given by the relay (0: a new session)
constexpr size_t kDpDescMaxPlayers = 17;        // u16
constexpr size_t kDpDescPlayers = 19;           // i16 current players, kept by the relay
constexpr size_t kDpDescFlags = 21;             // u16, below
constexpr size_t kDpDescName = 23;              // NUL-terminated, ends before kDpDescUserFlags
constexpr size_t kDpDescUserFlags = 79;         // u32, the creator's
constexpr uint16_t kDpFlagNewPlayers = 1 << 2;  // the session takes new players
constexpr uint16_t kDpFlagListEmpty = 1 << 3;   // listed even without players
constexpr size_t kDpMaxSessionName = kDpDescUserFlags - kDpDescName - 1;
constexpr size_t kDpMaxName = 63;      // bytes of a player name
constexpr size_t kDpMaxMessage = 512;  // bytes of one message
constexpr int kDpMaxPlayersPerSession = 16;

struct tDpSessionDesc {
  uint8_t fBytes[kDpDescSize] = {};
};
// A listed session another machine may join: takes new players, and has one or is listed empty.
bool gDpSessionJoinable(const tDpSessionDesc& desc);

struct tDpTransport {
  uint8_t fBytes[128] = {};  // names the transport's driver
};
struct tDpTransportInfo {
  uint8_t fBytes[128] = {};  // the transport's name from offset 12
};
struct tDpCommParams {
  uint8_t fBytes[44] = {};  // u32 size at 0; the rest is the caller's
};
// Player capabilities: u32 size at 0, flags byte at 4 (bit 0: local), u16 latency ms at 8; for a
// player of another session, what its last dpEnumPlayers list reported.
struct tDpPlayerCaps {
  uint8_t fBytes[16] = {};
};
// Application version: u32 size at 0, the program's name from 4, u16 major at 25, minor at 27.
struct tDpAppVersion {
  uint8_t fBytes[36] = {};
};

// Test settings: injected delay (of every outgoing message) and loss (of every n-th outgoing
// unreliable message, 0 none), and a clock in milliseconds that the library's time limits read.
struct tDpNetSim {
  uint32_t fDelayMs = 0;
  uint32_t fLossEveryNth = 0;
};
using dpClockFn = uint64_t (*)(void* context);

using dpEnumTransportsCallback = void (*)(const tDpTransport* transport, const tDpTransportInfo* info, void* context);
// name none ends the list; the value is the ping in milliseconds.
using dpEnumServersCallback = int (*)(const char* name, uint16_t pingMs, int32_t players, int32_t flags, void* context);
// desc none ends the list.
using dpEnumSessionsCallback = int (*)(const tDpSessionDesc* desc, int32_t* timeoutMs, int32_t flags, void* context);
// id kDpIdNone ends the list (or reports a refused creation). flags bit 0: local.
using dpEnumPlayersCallback = void (*)(dpid_t id, const char* name, int32_t flags, void* context);
// desc none: opening failed.
using dpOpenCallback = int (*)(const tDpSessionDesc* desc, int32_t* timeoutMs, int32_t flags, void* context);

void dpini_SetFile(const char* path);
void dp_enableDebugPrint(int on);
void dpSetAppVersion(uint16_t major, uint16_t minor);

int32_t dpEnumTransports(const char* folder, dpEnumTransportsCallback callback, void* context);
int32_t dpGetTransportInfo(const tDpTransport* transport, tDpTransportInfo* info);

// Connects to the relay of "dp.ini"; with a frozen-session file, resumes that session and its players.
int32_t dpCreate(dp_t* out, const tDpTransport* transport, const tDpCommParams* params, const char* frozenFile);
int32_t dpDestroy(dp_t dp, int flags);
// Leaves the relay in order; kDpBusy until the relay has let go (bounded in time).
int32_t dpShutdown(dp_t dp, long a, long b, int c);
void dpSetNetSim(dp_t dp, const tDpNetSim& sim);
void dpSetClock(dp_t dp, dpClockFn clock, void* context);
int32_t dpSetPingIntervals(dp_t dp, int32_t pingMs, int32_t reserved);
// Key byte 10 (then the session type): the server table; key byte 3 (then the session id): the
// players of the current session. Other keys are accepted and send nothing.
int32_t dpRequestObjectDeltas(dp_t dp, int on, const uint8_t* key, size_t keySize);

int32_t dpEnumServers(dp_t dp, long timeoutMs, dpEnumServersCallback callback, void* context);
int32_t dpSetGameServer(dp_t dp, const char* name);
int32_t dpEnumSessions(dp_t dp, const tDpSessionDesc* filter, int32_t flags, long timeoutMs,
                       dpEnumSessionsCallback callback, void* context);
// A description with session id 0 opens a new session (this instance hosts it); another joins.
int32_t dpOpen(dp_t dp, const tDpSessionDesc* desc, dpOpenCallback callback, void* context);
int32_t dpClose(dp_t dp);
int32_t dpDeclareLobby(dp_t dp, int on);
int32_t dpGetSessionDesc(dp_t dp, tDpSessionDesc* desc, size_t* size);
// Writes the type, maximum players, flags, name and user flags; the others are the relay's.
int32_t dpSetSessionDesc(dp_t dp, const tDpSessionDesc* desc, int flags);
int32_t dpGetSessionId(dp_t dp, const tDpSessionDesc* desc, uint8_t* id, size_t* size);
int32_t dpEnableNewPlayers(dp_t dp, int on);
int32_t dpGetCurrentHostId(dp_t dp, dpid_t* id);

int32_t dpCreatePlayer(dp_t dp, dpEnumPlayersCallback callback, void* context, const char* name);
int32_t dpDestroyPlayer(dp_t dp, dpid_t id);
// Session id 0: the current session.
int32_t dpEnumPlayers(dp_t dp, uint16_t sessionId, dpEnumPlayersCallback callback, void* context, long timeoutMs);
int32_t dpGetPlayerName(dp_t dp, dpid_t id, char* name, size_t size);
int32_t dpSetPlayerName(dp_t dp, dpid_t id, const char* name);
int32_t dpGetPlayerData(dp_t dp, dpid_t id, int key, void* bytes, size_t* size);
int32_t dpSetPlayerData(dp_t dp, dpid_t id, int key, const void* bytes, size_t size);
int32_t dpGetPlayerCaps(dp_t dp, dpid_t id, tDpPlayerCaps* caps, int flags);
int32_t dpGetAppVersion(dp_t dp, tDpAppVersion* version);

// reliable: bit 0 of flags. To kDpIdAll: every other player of the session, one copy each.
int32_t dpSend(dp_t dp, dpid_t from, dpid_t to, int flags, const void* bytes, size_t size);
int32_t dpReceive(dp_t dp, dpid_t* from, dpid_t* to, int flags, void* buffer, size_t* size);

// Freezing: dpFreeze asks the relay to keep this instance's session and players for a later
// dpCreate with the same file; dpReadyToFreeze answers kDpBusy until the file is written and
// everything sent has arrived.
int32_t dpFreeze(dp_t dp, const char* frozenFile);
int32_t dpReadyToFreeze(dp_t dp);

// The "dp.ini" settings, for the relay and the tests.
struct tDpConfig {
  char fAddress[64] = "127.0.0.1";
  uint16_t fPort = kDpDefaultPort;
  char fServerName[kDpMaxName + 1] = "Pairlock relay";
  tDpNetSim fSim;
  uint32_t fPingMs = 1000;
};
// Reads the file given to dpini_SetFile (or `path`); a missing file gives the defaults.
int32_t dpReadConfig(tDpConfig& out, const char* path = nullptr);

// The answers of the requests a caller waits for: pass the answer as the callback's context and
// pump until fDone. Names are copied within the library's bounds.
struct tDpOpenAnswer {
  bool fDone = false;
  bool fOk = false;
  tDpSessionDesc fDesc;
};
int gDpOnOpen(const tDpSessionDesc* desc, int32_t* timeoutMs, int32_t flags, void* context);
struct tDpListedPlayer {
  dpid_t fId = kDpIdNone;
  std::string fName;
  int32_t fFlags = 0;  // bit 0: local
};
// A list (fDone at its end marker) or a creation (the one player, or fDone with none: refused).
struct tDpPlayersAnswer {
  bool fDone = false;
  std::vector<tDpListedPlayer> fPlayers;
};
void gDpOnPlayer(dpid_t id, const char* name, int32_t flags, void* context);
struct tDpSessionsAnswer {
  bool fDone = false;
  std::vector<tDpSessionDesc> fSessions;
};
int gDpOnSession(const tDpSessionDesc* desc, int32_t* timeoutMs, int32_t flags, void* context);
