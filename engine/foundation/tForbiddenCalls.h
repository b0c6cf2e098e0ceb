// The raw calls of the operating system and the C library that only platform/ makes. The build
// forces this header into every translation unit of the engine's and the games' libraries and of
// the program (j8_forbid_raw_calls in cmake/J8.cmake), so a call of one of them fails to compile
// with the name of what to use instead. The names are declared again as deprecated, and that
// warning is an error from here on: the standard library's own headers, included before or after,
// keep their uses (warnings inside system headers are not reported).
// Exempt, and left to the layering check's regular expressions: platform/ (it implements the
// replacements); the tools (programs of the build machine); tests, testsupport/, fuzz targets and
// bench/ (they set the variables the code reads, capture the streams, fake the heap and end with
// abort() when a fuzz input breaks a promise); std::cout and the other stream objects.
#pragma once

#include <cstdarg>

#pragma GCC diagnostic error "-Wdeprecated-declarations"

#define J8_USE_ENVIRONMENT "use the readers of platform/tEnvironment.h"
#define J8_USE_DEBUG "use gDebugPrintf (engine/foundation/tDebug.h) or platform/tDebugDevices.h"
#define J8_USE_MEMORY "use new, a container or gSystemMemory (platform/tSystemMemory.h)"
#define J8_USE_FILES "use the engine's file system (engine/foundation/tFile.h)"
#define J8_USE_SHELL "use gShellOpen (platform/tShellOpen.h)"
#define J8_USE_EXIT "use J8_ASSERT or throw tDataError: the frame boundary ends the program in order"
#define J8_USE_CLOCK "use gSystemClock (platform/tSystemClock.h)"
#define J8_USE_RANDOM "use the game's own generators (engine/foundation/tRandom.h)"

// Declared before the C library declares them: it defines these two inline when optimising.
extern "C" {
[[deprecated(J8_USE_DEBUG)]] int vprintf(const char* __restrict, __gnuc_va_list);
[[deprecated(J8_USE_DEBUG)]] int putchar(int);
}

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" {
[[deprecated(J8_USE_ENVIRONMENT)]] char* getenv(const char*) noexcept;
[[deprecated(J8_USE_ENVIRONMENT)]] char* secure_getenv(const char*) noexcept;
[[deprecated(J8_USE_ENVIRONMENT)]] int setenv(const char*, const char*, int) noexcept;
[[deprecated(J8_USE_ENVIRONMENT)]] int unsetenv(const char*) noexcept;
[[deprecated(J8_USE_ENVIRONMENT)]] int putenv(char*) noexcept;

[[deprecated(J8_USE_DEBUG)]] int printf(const char* __restrict, ...);
[[deprecated(J8_USE_DEBUG)]] int fprintf(FILE* __restrict, const char* __restrict, ...);
[[deprecated(J8_USE_DEBUG)]] int vfprintf(FILE* __restrict, const char* __restrict, __gnuc_va_list);
[[deprecated(J8_USE_DEBUG)]] int puts(const char*);
[[deprecated(J8_USE_DEBUG)]] int fputs(const char* __restrict, FILE* __restrict);
[[deprecated(J8_USE_DEBUG)]] void perror(const char*);

[[deprecated(J8_USE_MEMORY)]] void* malloc(size_t) noexcept;
[[deprecated(J8_USE_MEMORY)]] void* calloc(size_t, size_t) noexcept;
[[deprecated(J8_USE_MEMORY)]] void* realloc(void*, size_t) noexcept;
[[deprecated(J8_USE_MEMORY)]] void* aligned_alloc(size_t, size_t) noexcept;
[[deprecated(J8_USE_MEMORY)]] void free(void*) noexcept;

[[deprecated(J8_USE_FILES)]] FILE* fopen(const char* __restrict, const char* __restrict);
[[deprecated(J8_USE_FILES)]] FILE* freopen(const char* __restrict, const char* __restrict, FILE* __restrict);

[[deprecated(J8_USE_SHELL)]] int system(const char*);
[[deprecated(J8_USE_SHELL)]] FILE* popen(const char*, const char*);

[[deprecated(J8_USE_EXIT)]] void exit(int) noexcept;
[[deprecated(J8_USE_EXIT)]] void _Exit(int) noexcept;
[[deprecated(J8_USE_EXIT)]] void quick_exit(int) noexcept;
[[deprecated(J8_USE_EXIT)]] void abort() noexcept;
[[deprecated(J8_USE_EXIT)]] int atexit(void (*)()) noexcept;

[[deprecated(J8_USE_CLOCK)]] time_t time(time_t*) noexcept;
[[deprecated(J8_USE_CLOCK)]] clock_t clock() noexcept;
[[deprecated(J8_USE_CLOCK)]] int clock_gettime(clockid_t, struct timespec*) noexcept;
[[deprecated(J8_USE_CLOCK)]] int nanosleep(const struct timespec*, struct timespec*);

[[deprecated(J8_USE_RANDOM)]] int rand() noexcept;
[[deprecated(J8_USE_RANDOM)]] void srand(unsigned) noexcept;
}

// std:: names the declarations it saw first: it learns the deprecated ones.
namespace std {
using ::_Exit;
using ::abort;
using ::aligned_alloc;
using ::atexit;
using ::calloc;
using ::clock;
using ::exit;
using ::fopen;
using ::fprintf;
using ::fputs;
using ::free;
using ::freopen;
using ::getenv;
using ::malloc;
using ::perror;
using ::printf;
using ::putchar;
using ::puts;
using ::quick_exit;
using ::rand;
using ::realloc;
using ::srand;
using ::system;
using ::time;
using ::vfprintf;
using ::vprintf;
}  // namespace std

// The standard streams are macros of the C library, and g++ drops an attribute added to them: a
// use goes through a deprecated function. (No system header a library includes uses them inline;
// gtest does, and the tests are exempt.)
[[deprecated(J8_USE_DEBUG)]] inline FILE* gForbiddenStream(FILE* stream) { return stream; }
#undef stdin
#undef stdout
#undef stderr
#define stdin (gForbiddenStream(::stdin))
#define stdout (gForbiddenStream(::stdout))
#define stderr (gForbiddenStream(::stderr))
