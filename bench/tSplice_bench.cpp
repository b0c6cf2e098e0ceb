// Putting a megabyte of splice pieces together again: options packets of every size a splice
// takes, cut by the real sender, arriving one piece a think from three machines in turn (the
// pieces of one packet in order, the packets of the machines interleaved).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "game/net/tMahJonggPackets.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "testsupport/tNetFixtures.h"

namespace {

// Runs the events of one think; answers how many packets were rebuilt.
int32_t gDrain(tPairlockNetworkObj& net) {
  int32_t rebuilt = 0;
  tEvtRecord event;
  while (gGetEvtMgr().mPopEvent(event)) {
    if (event.fType != kEvtApplication) continue;
    net.mHandleEvent(event);
    if (net.mGetPacket<tMahJonggOptionsPacket>(event) != nullptr) ++rebuilt;
    if (tPacketEvent::mIs(event)) net.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
  }
  return rebuilt;
}

void gStart(tPairlockNetworkObj& net) {
  net.mStartGame(0, gThreePeopleSeats());
  for (int32_t i = 0; i < 3; ++i) {
    net.mIdle();
    gDrain(net);
  }
}

// The pieces of about a megabyte of packets, each tagged with its sender.
std::vector<tQueuedPacket> gStream() {
  tPairlockNetworkObj cutter;
  gStart(cutter);
  cutter.mGetInternalNetwork().mIncoming().clear();
  std::vector<std::vector<tQueuedPacket>> machines(3);
  size_t total = 0;
  for (size_t n = 0; total < (size_t{1} << 20); ++n) {
    const size_t count = 187 + (n * 7919) % (tPairlockNetPacket::kMaxPayload - 200);
    std::vector<uint8_t> bytes(count, static_cast<uint8_t>(n));
    tMahJonggOptionsPacket whole(1, bytes.data(), static_cast<uint32_t>(count));
    gSendPacket(cutter, whole);
    for (tQueuedPacket& piece : cutter.mGetInternalNetwork().mIncoming()) {
      piece.fSender = static_cast<int32_t>(n % 3);
      piece.fFromSelf = false;
      total += piece.fBytes.size();
      machines[n % 3].push_back(std::move(piece));
    }
    cutter.mGetInternalNetwork().mIncoming().clear();
  }
  std::vector<tQueuedPacket> stream;
  for (size_t i = 0; stream.size() < machines[0].size() + machines[1].size() + machines[2].size(); ++i)
    for (auto& machine : machines)
      if (i < machine.size()) stream.push_back(machine[i]);
  gDrain(cutter);
  return stream;
}

void BM_SpliceMegabyte(benchmark::State& state) {
  const std::vector<tQueuedPacket> stream = gStream();
  int32_t rebuilt = 0;
  for (auto _ : state) {
    tPairlockNetworkObj net;
    gStart(net);
    for (const tQueuedPacket& piece : stream) {
      net.mGetInternalNetwork().mIncoming().push_back(piece);
      net.mIdle();
      rebuilt += gDrain(net);
    }
  }
  benchmark::DoNotOptimize(rebuilt);
  state.counters["pieces"] = static_cast<double>(stream.size());
  state.counters["per piece"] = benchmark::Counter(
      static_cast<double>(stream.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()) * 175);
}
BENCHMARK(BM_SpliceMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
