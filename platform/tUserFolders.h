// Where the program's files are: the folder of the executable, beside which the read-only data
// tree lives, and the one per-user writable folder for preferences, saved games, logs and the
// like: $J8_HOME, else $XDG_DATA_HOME/pairlock, else ~/.local/share/pairlock. Paths are UTF-8
// and end without a separator.
#pragma once

#include <string>

// The folder of the running executable (from /proc/self/exe); "." when it cannot be read.
std::string gProgramFolder();
// The writable folder, created (with its parents) when missing; empty when it cannot be made.
std::string gWritableFolder();
