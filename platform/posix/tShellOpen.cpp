/*
 * Hands http and https addresses to the desktop's xdg-open, without a shell in between. gShellOpen
 * refuses whatever gIsWebAddress rejects, and in headless mode it prints the address to stderr
 * instead of starting anything.
 */
#include "platform/tShellOpen.h"
#include "platform/tEnvironment.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool gIsWebAddress(const std::string& address) {
  size_t hostStart = 0;
  auto startsWith = [&](const char* scheme) {
    const size_t n = std::strlen(scheme);
    if (address.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
      char c = address[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    hostStart = n;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  if (hostStart >= address.size() || address[hostStart] == '/') return false;
  for (const char c : address) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

bool gShellOpen(const std::string& address) {
  if (!gIsWebAddress(address)) return false;
  if (gHeadlessFromEnvironment()) {
    std::fprintf(stderr, "[open] %s\n", address.c_str());
    return true;
  }
  // Two forks so the opener is not our child and never lingers as a zombie.
  const pid_t first = fork();
  if (first < 0) return false;
  if (first == 0) {
    const pid_t second = fork();
    if (second == 0) {
      char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};
      execvp("xdg-open", argv);
      // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers copied
      // from the parent.
      _exit(127);
    }
    _exit(second < 0 ? 1 : 0);
  }
  int status = 0;
  pid_t waited = -1;
  do {
    waited = waitpid(first, &status, 0);
  } while (waited < 0 && errno == EINTR);  // only an interruption is worth waiting again for
  // True means the second fork worked, not that xdg-open ran or showed the address.
  return waited == first && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
