// The messages between the session library and its relay, over ENet: one operation byte, then
// little-endian fields. Texts travel as a u8 length and the bytes (no terminator); blobs as a u16
// length. Channel 0 is reliable and ordered, channel 1 unreliable. The relay never takes a
// message's source from its sender: it stamps it from the player table it keeps.
//
//   client -> relay                             relay -> client
//   kPing      u32 stamp                        kPong          u32 stamp, u16 players, text name
//   kOpen      u32 req, desc                    kOpened        u32 req, i32 result, desc
//   kClose                                      kSessionItem   u32 req, desc
//   kEnumSessions u32 req, u16 type             kSessionEnd    u32 req
//   kCreatePlayer u32 req, text name            kPlayerCreated u32 req, u16 id (64001: refused)
//   kDestroyPlayer u16 id                       kPlayerItem    u32 req, player (req 0: roster)
//   kEnumPlayers u32 req, u16 session           kPlayerEnd     u32 req
//   kSend      u16 from, u16 to, blob           kData          u16 from, u16 to, blob
//   kSetPlayerName u16 id, text                 kPlayerJoined  player
//   kSetPlayerData u16 id, u8 key, blob         kPlayerLeft    u16 id
//   kEnableNewPlayers u8 on                     kPlayerChanged player
//   kSetSessionDesc desc                        kHostChanged   u16 id
//   kFreeze    u32 req                          kSessionChanged desc
//   kResume    u32 req, u16 session, u64 token  kFrozen        u32 req, u16 session, u64 token
//                                               kResumed       u32 req, i32 result, desc
// player = u16 id, u8 local, u16 latency ms, text name, u8 keys, then per key u8 key and blob.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dpwire {

enum eOp : uint8_t {
  kPing = 1,
  kOpen,
  kClose,
  kEnumSessions,
  kCreatePlayer,
  kDestroyPlayer,
  kEnumPlayers,
  kSend,
  kSetPlayerName,
  kSetPlayerData,
  kEnableNewPlayers,
  kSetSessionDesc,
  kFreeze,
  kResume,
  kPong = 64,
  kOpened,
  kSessionItem,
  kSessionEnd,
  kPlayerCreated,
  kPlayerItem,
  kPlayerEnd,
  kData,
  kPlayerJoined,
  kPlayerLeft,
  kPlayerChanged,
  kHostChanged,
  kSessionChanged,
  kFrozen,
  kResumed,
};

constexpr size_t kDescSize = 95;
constexpr size_t kMaxName = 63;       // bytes of a player or server name, without terminator
constexpr size_t kMaxPayload = 512;   // bytes of one message between players
constexpr size_t kMaxDataKeys = 8;    // player data keys 0 to 7
constexpr size_t kMaxDataBytes = 64;  // bytes under one key
constexpr uint8_t kReliable = 0, kUnreliable = 1;
// The server's own lobby: the session of everybody between games, never listed, with no host.
constexpr uint16_t kLobbySessionId = 0xFFFF;

using tDesc = std::array<uint8_t, kDescSize>;

struct tPlayerRecord {
  uint16_t fId = 0;
  bool fLocal = false;
  uint16_t fLatencyMs = 0;
  std::string fName;
  std::array<std::string, kMaxDataKeys> fData;
};

class tWriter {
 public:
  explicit tWriter(eOp op) { fBytes.push_back(op); }
  tWriter& mU8(uint8_t value);
  tWriter& mU16(uint16_t value);
  tWriter& mU32(uint32_t value);
  tWriter& mU64(uint64_t value);
  tWriter& mText(const std::string& text);  // cut at kMaxName
  tWriter& mBlob(const uint8_t* bytes, size_t size);
  tWriter& mDesc(const tDesc& desc);
  tWriter& mPlayer(const tPlayerRecord& player);
  const std::vector<uint8_t>& mBytes() const { return fBytes; }

 private:
  std::vector<uint8_t> fBytes;
};

// Every read checks the bounds; after one failure every later read fails too, so a decoder reads
// all its fields and asks mOk() once, with mDone() also proving nothing trails.
class tReader {
 public:
  tReader(const uint8_t* bytes, size_t size) : fAt(bytes), fEnd(bytes + size) {}
  uint8_t mU8();
  uint16_t mU16();
  uint32_t mU32();
  uint64_t mU64();
  std::string mText(size_t maxBytes = kMaxName);
  std::vector<uint8_t> mBlob(size_t maxBytes);
  tDesc mDesc();
  tPlayerRecord mPlayer();
  bool mOk() const { return fOk; }
  bool mDone() const { return fOk && fAt == fEnd; }

 private:
  bool mTake(size_t n);
  const uint8_t* fAt;
  const uint8_t* fEnd;
  bool fOk = true;
};

// A name that may travel: 1 to kMaxName bytes, no control character.
bool gNameValid(const std::string& name);
// The description's session name ends within its field.
bool gDescNameEnds(const tDesc& desc);

}  // namespace dpwire
