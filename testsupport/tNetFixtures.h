// Start-up records the network object's fuzz targets and benchmarks share (test code only).
#pragma once

#include "game/net/tPairlockStartupInfo.h"

// Three people's machines, seats 0 to 2, the first named Ann.
inline tPairlockStartupInfo gThreePeopleSeats() {
  tPairlockStartupInfo seats;
  for (int32_t seat = 0; seat < 3; ++seat) {
    seats.mGetKind(seat) = 1;
    seats.mGetFlag(seat) = 4;
  }
  seats.mGetName(0) = "Ann";
  return seats;
}
