// The fuzz-target convention. A folder's fuzz/<name>_fuzz.cpp defines the libFuzzer entry point
// and its programmatic seeds; the build makes of it a libFuzzer program (with -DJ8_FUZZ=ON and
// clang) and a replay program that CTest runs on every seed and on every file kept in
// fuzz/regress/<name>/. A target asserts properties with J8_FUZZ_CHECK: a broken one aborts,
// which libFuzzer reports as a finding and which fails the replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds);

[[noreturn]] void gFuzzCheckFailed(const char* condition, const char* file, int line);

#define J8_FUZZ_CHECK(condition) ((condition) ? (void)0 : gFuzzCheckFailed(#condition, __FILE__, __LINE__))
