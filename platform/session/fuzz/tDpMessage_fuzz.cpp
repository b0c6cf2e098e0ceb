// The session library's reader of the relay's messages, fed frames of any shape (u8 length, then
// the bytes) after an open, a session listing, a player listing and a player creation are under
// way. Properties: nothing crashes; every message dpReceive then hands out fits the largest
// message and the notice head.
#include <cstring>

#include "fuzz/tFuzzSupport.h"
#include "platform/session/tDpFeed.h"
#include "platform/session/tDpWire.h"
#include "platform/tKavoLibrary.h"

namespace {

// Time comes from the harness's own counter, so the library sees it move only when the loop adds
// to it and the same input runs the same way again.
uint64_t gClock(void* context) { return *static_cast<uint64_t*>(context); }
int gOnDesc(const tDpSessionDesc*, int32_t*, int32_t, void*) { return 1; }
// The name may be null, so only a name that is there is measured.
void gOnPlayer(dpid_t, const char* name, int32_t, void*) {
  if (name != nullptr) J8_FUZZ_CHECK(std::strlen(name) <= dpwire::kMaxName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initialiser runs once per process, at the first input; the comma expression gives the
  // call a value to be stored.
  static const bool configured = (dpini_SetFile("/nonexistent/dp.ini"), true);
  (void)configured;
  dp_t dp = nullptr;
  if (dpCreate(&dp, nullptr, nullptr, nullptr) != kDpOk) return 0;
  uint64_t now = 0;
  dpSetClock(dp, gClock, &now);
  tDpSessionDesc desc;
  // Two bytes are the letter and the zero that ends the name.
  std::memcpy(desc.fBytes + kDpDescName, "T", 2);
  dpOpen(dp, &desc, gOnDesc, nullptr);                   // request 1
  dpEnumSessions(dp, &desc, 0, 1000, gOnDesc, nullptr);  // 2
  for (size_t at = 0; at < size;) {
    // The length byte is cut to what is left: a length of 200 with five bytes remaining feeds
    // those five, and a length of 0 feeds an empty frame.
    const size_t length = data[at++];
    const size_t take = length < size - at ? length : size - at;
    dpFeedForTests(dp, data + at, take);
    at += take;
    // Asked again after each frame, so that later frames can meet a listing and a creation still
    // waiting for their answers.
    dpEnumPlayers(dp, 0, gOnPlayer, nullptr, 1000);
    dpCreatePlayer(dp, gOnPlayer, nullptr, "Ann");
    now += 100;
  }
  uint8_t buffer[dpwire::kMaxPayload];
  // The count bounds the drain should the queue never report itself empty.
  for (int i = 0; i < 100000; ++i) {
    // The size goes in as the buffer's room and comes back as the message's length, so it is set
    // afresh for each call.
    size_t got = sizeof buffer;
    dpid_t from = 0, to = 0;
    const int32_t result = dpReceive(dp, &from, &to, 0, buffer, &got);
    if (result == kDpEmpty) break;
    J8_FUZZ_CHECK(result == kDpOk);
    J8_FUZZ_CHECK(got <= sizeof buffer);
  }
  dpDestroy(dp, 0);
  return 0;
}

namespace {

// The length must fit one byte, so a message put in a seed may have at most 255 bytes.
void gFrame(std::vector<uint8_t>& out, const dpwire::tWriter& message) {
  out.push_back(uint8_t(message.mBytes().size()));
  out.insert(out.end(), message.mBytes().begin(), message.mBytes().end());
}

}  // namespace

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  using namespace dpwire;
  tDesc desc{};
  std::memcpy(desc.data() + kDpDescName, "T", 2);
  desc[kDpDescId] = 1;
  std::vector<uint8_t> seed;
  // The request numbers follow the harness's calls: 1 for the open, 2 for the session listing,
  // then 3 and 4 for the first pass's player listing and creation.
  gFrame(seed, tWriter(kOpened).mU32(1).mU32(0).mDesc(desc));
  gFrame(seed, tWriter(kSessionItem).mU32(2).mDesc(desc));
  gFrame(seed, tWriter(kSessionEnd).mU32(2));
  gFrame(seed, tWriter(kPlayerCreated).mU32(4).mU16(7));
  const tPlayerRecord player{9, false, 12, std::string(2, 'B'), {std::string(), std::string(4, 'g')}};
  gFrame(seed, tWriter(kPlayerItem).mU32(3).mPlayer(player));
  gFrame(seed, tWriter(kPlayerEnd).mU32(3));
  gFrame(seed, tWriter(kPlayerJoined).mPlayer(player));
  const uint8_t body[] = {'D', 1, 2};
  gFrame(seed, tWriter(kData).mU16(9).mU16(7).mBlob(body, 3));
  gFrame(seed, tWriter(kHostChanged).mU16(9));
  gFrame(seed, tWriter(kSessionChanged).mDesc(desc));
  gFrame(seed, tWriter(kPlayerLeft).mU16(9));
  gFrame(seed, tWriter(kPong).mU32(0).mU16(2).mText("Relay"));
  aSeeds.push_back(seed);
  // One frame of a single byte: an operation with none of its fields.
  aSeeds.push_back({1, kFrozen});
}
