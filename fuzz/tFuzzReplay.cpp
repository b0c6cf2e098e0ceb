// The replay program of one fuzz target (no libFuzzer needed):
//   <target>_fuzz_replay [FILE|DIR]...      runs every seed, then every file given or found below
//                                           a given folder; exits 0 when no property broke
//   <target>_fuzz_replay --write-seeds DIR  writes the seeds into DIR as files (a fuzzing corpus)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/tFuzzSupport.h"

namespace {

std::vector<uint8_t> gReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void gRun(const std::vector<uint8_t>& input) { LLVMFuzzerTestOneInput(input.data(), input.size()); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::vector<uint8_t>> seeds;
  J8FuzzSeeds(seeds);
  if (argc == 3 && std::string(argv[1]) == "--write-seeds") {
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < seeds.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "seed-%04zu", i);
      std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
        return 1;
      }
    }
    std::printf("%zu seeds written to %s\n", seeds.size(), folder.c_str());
    return 0;
  }
  for (const auto& seed : seeds) gRun(seed);
  size_t files = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path given = argv[i];
    std::vector<std::filesystem::path> paths;
    if (std::filesystem::is_directory(given)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(given))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    } else if (std::filesystem::exists(given)) {
      paths.push_back(given);
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
      std::printf("replay %s\n", path.c_str());
      std::fflush(stdout);
      gRun(gReadAll(path));
      ++files;
    }
  }
  std::printf("%zu seeds and %zu files replayed without a broken property\n", seeds.size(), files);
  return 0;
}
