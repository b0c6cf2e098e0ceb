// The shell's "open" for web pages.
//
// Only http and https addresses are opened: the address is checked, then handed to xdg-open as
// one argument of an argument vector (never through a shell), and the call does not wait for the
// browser. Under J8_HEADLESS nothing is started and the address is only logged.
#pragma once

#include <string>

// True when `address` is an http or https address with a host and no control characters or
// blanks.
bool gIsWebAddress(const std::string& address);
// True when the opener was started.
bool gShellOpen(const std::string& address);
