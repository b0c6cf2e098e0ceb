// Reading a settings file of a megabyte (the most MLDEBUG.INI may hold) of distinct keys.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/foundation/tIniFile.h"

namespace {

void BM_ParseMegabyteIni(benchmark::State& state) {
  std::string text = "[DEBUG]\n";
  for (int32_t key = 0; text.size() < (1u << 20); ++key) text += "Key" + std::to_string(key) + "=1\n";
  for (auto _ : state) {
    tIniFile ini;
    ini.mParse(text);
    benchmark::DoNotOptimize(ini.mHasKey("debug", "key0"));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseMegabyteIni)->Unit(benchmark::kMillisecond);

}  // namespace
