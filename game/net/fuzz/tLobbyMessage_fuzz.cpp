// What the lobby connection receives, as a relay or a peer could send it. The input is a run of
// messages, each a u16 source id, a u8 length and that many bytes. Properties: the reader never
// throws or reads past a message; every queued message ends in a zero byte inside its buffer; the
// connection's events name a kind it makes; each message queues at most two entries; the tracked
// host is never above a source it has seen since the last host left; an options message reads as a known kind with
// clamped counts and levels and a layout name that is empty or a plain file name.
#include <algorithm>

#include "engine/core/tByteOrder.h"
#include "fuzz/tFuzzSupport.h"
#include "engine/foundation/tFileNamePair.h"
#include "game/net/tKavoConnection.h"
#include "game/net/tNetOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tKavoConnection connection;
  size_t at = 0;
  uint16_t lowest = tKavoConnection::kNoPlayer;
  while (at + 3 <= size) {
    const uint16_t source = gReadLE16(data + at);
    const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
    const size_t before = connection.mQueued();
    connection.mTake(source, data + at + 3, length);
    J8_FUZZ_CHECK(connection.mQueued() <= before + 2);
    if (source != 0 && length >= 2) lowest = std::min(lowest, source);  // shorter ones are dropped
    const uint16_t host = connection.mGetTrackedHost();
    J8_FUZZ_CHECK(host <= lowest || host == tKavoConnection::kNoPlayer);
    if (host == tKavoConnection::kNoPlayer) lowest = host;  // the host left: the count starts again
    at += 3 + length;
  }
  while (std::unique_ptr<tKavoConnection::tMessage> message = connection.mReceive()) {
    J8_FUZZ_CHECK(message->fBytes[tKavoConnection::kMessageSize - 1] == 0);
    if (message->mCode() == tKavoConnection::kCodeEvent && message->mSender() == 0) {
      const uint16_t kind = message->mEventKind();
      J8_FUZZ_CHECK(kind >= tKavoConnection::kEventPlayerLeft && kind <= tKavoConnection::kEventNewHost);
    }
    tNetOptions options;
    if (gDecodeNetOptions(*message, options)) {
      J8_FUZZ_CHECK(options.fKind >= 1 && options.fKind <= 7 && options.fComputers <= 4);
      for (uint8_t level : options.fLevels) J8_FUZZ_CHECK(level >= 1 && level <= 3);
      J8_FUZZ_CHECK(options.fLayoutName.size() <= 19);
      J8_FUZZ_CHECK(options.fLayoutName.empty() || gIsPlainFileName(tString::mFromUTF8(options.fLayoutName)));
    }
  }
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  // A join, a status, a chat, the host's leave, an unknown leave, a lost connection.
  std::vector<uint8_t> run = {0, 0, 20, 'd', '1', 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'n', 'n', 0};
  run.insert(run.end(), {5, 0, 5, 0x52, 0x45, 5, 0, 2});
  run.insert(run.end(), {5, 0, 204, 0x43, 0x48});
  run.resize(run.size() + 202, 'x');
  run.insert(run.end(), {0, 0, 4, 'd', '2', 5, 0, 0, 0, 4, 'd', '2', 9, 0, 0, 0, 2, 'd', '9'});
  aSeeds.push_back(run);
  aSeeds.push_back({7, 0, 36, 0x4F, 0x50, 6, 1, 2, 3});
  aSeeds.push_back({0, 0, 50, 'd', '+', 0, 0, 0, 0, 2, 0, 0, 0, 21, 0, 0, 0, 0, 0, 3});
  aSeeds.push_back({});
}
