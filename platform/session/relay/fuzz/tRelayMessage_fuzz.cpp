// The relay's message reader as three peers' traffic of any shape: frames of u8 peer (0xFF:
// that peer drops and comes back), u8 channel, u8 length and the bytes. Properties: nothing
// crashes; every answer is a whole message of bounded size for a connected peer; the tables stay
// within their limits.
#include <cstring>

#include "fuzz/tFuzzSupport.h"
#include "platform/session/relay/tRelayCore.h"
#include "platform/session/tDpWire.h"
#include "platform/tKavoLibrary.h"

namespace {

// Peers are numbered from 1, which is why the table of connections has one slot more and leaves
// slot 0 unused.
constexpr uint32_t kPeers = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tRelayLimits limits;
  // A low limit lets short inputs reach the refusal of further sessions.
  limits.fMaxSessions = 4;
  bool connected[kPeers + 1] = {};
  // The sink runs inside the core's calls and reads the connection table by reference, so it
  // judges each answer by the state at that moment.
  tRelayCore core(
      "Fuzz",
      [&](uint32_t peer, uint8_t channel, const std::vector<uint8_t>& bytes) {
        J8_FUZZ_CHECK(peer >= 1 && peer <= kPeers && connected[peer]);
        J8_FUZZ_CHECK(channel <= dpwire::kUnreliable);
        J8_FUZZ_CHECK(!bytes.empty() && bytes.size() <= dpwire::kMaxPayload + 16);
      },
      {}, limits);
  for (uint32_t peer = 1; peer <= kPeers; ++peer) connected[peer] = core.mConnect(peer);
  uint64_t now = 0;
  // A frame needs its three header bytes; one or two bytes left at the end are ignored.
  for (size_t at = 0; at + 3 <= size;) {
    const uint8_t peerByte = data[at], channel = data[at + 1], length = data[at + 2];
    at += 3;
    // Bytes 0, 1 and 2 give peers 1, 2 and 3, and 3 gives peer 1 again. 0xFF is 255, which divides
    // by three, so the peer that drops is peer 1.
    const uint32_t peer = 1 + peerByte % kPeers;
    if (peerByte == 0xFF) {
      core.mDisconnect(peer, now);
      connected[peer] = core.mConnect(peer);
      continue;
    }
    const size_t take = length < size - at ? length : size - at;
    // The mask brings any byte down to 0 to 3, so fewer frames are lost to the channel check.
    core.mHandle(peer, channel & 3, data + at, take, now);
    at += take;
    // A second passes per frame, so frozen players can run out within one input.
    now += 1000;
    core.mExpire(now);
    J8_FUZZ_CHECK(core.mSessionCount() <= limits.fMaxSessions);
    // Frozen players count too, since they keep their seats.
    J8_FUZZ_CHECK(core.mPlayerCount() <= limits.fMaxSessions * limits.fMaxPlayersPerSession);
  }
  return 0;
}

namespace {

// The peer is written as the raw byte, one below the number the harness gives it: 0 is peer 1.
void gFrame(std::vector<uint8_t>& out, uint8_t peer, const dpwire::tWriter& message) {
  out.push_back(peer);
  out.push_back(dpwire::kReliable);
  out.push_back(uint8_t(message.mBytes().size()));
  out.insert(out.end(), message.mBytes().begin(), message.mBytes().end());
}

}  // namespace

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  using namespace dpwire;
  tDesc desc{};
  std::memcpy(desc.data() + kDpDescName, "Table", 6);
  std::vector<uint8_t> play;
  gFrame(play, 0, tWriter(kOpen).mU32(1).mDesc(desc));
  gFrame(play, 0, tWriter(kCreatePlayer).mU32(2).mText("Ann"));
  // With an id set, the second peer's open asks for an existing session instead of a new one.
  desc[kDpDescId] = 1;
  gFrame(play, 1, tWriter(kOpen).mU32(1).mDesc(desc));
  gFrame(play, 1, tWriter(kCreatePlayer).mU32(2).mText("Bo"));
  const uint8_t body[] = {'D', 1};
  gFrame(play, 0, tWriter(kSend).mU16(1).mU16(0).mBlob(body, 2));
  gFrame(play, 1, tWriter(kSetPlayerData).mU16(2).mU8(1).mBlob(body, 2));
  gFrame(play, 0, tWriter(kEnumPlayers).mU32(3).mU16(0));
  gFrame(play, 1, tWriter(kFreeze).mU32(4));
  aSeeds.push_back(play);
  // Peer 1 drops and returns in no session, so its last two requests find none to act on. Peer 3's
  // resume names token 1, which a random token will hardly ever match, so it takes the refusing
  // path.
  play.insert(play.end(), {0xFF, 0, 0});
  gFrame(play, 2, tWriter(kResume).mU32(5).mU16(1).mU64(1));
  gFrame(play, 0, tWriter(kEnableNewPlayers).mU8(0));
  gFrame(play, 0, tWriter(kClose));
  aSeeds.push_back(play);
  // A ping that ends before its stamp.
  aSeeds.push_back({0, 0, 1, kPing});
}
