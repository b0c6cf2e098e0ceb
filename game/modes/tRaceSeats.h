// The seats of a race's start-up record as the Corvane and Duvizevozir setups read them from the
// main preference file: seat 0 the local person with the chosen name, seats 1 to 4 the computer
// opponents with their default names, their levels and whether each takes part. A stored level
// outside 1 to 3 (a damaged file, a hand-edited net-start file) plays as the nearest level.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

class tPairlockStartupInfo;

enum class eRace : int32_t { kCorvane, kDuvizevozir };

constexpr int32_t kEasiestLevel = 1;
constexpr int32_t kHardestLevel = 3;
int32_t gClampComputerLevel(int32_t level);

// Fills the five seats for the race from the preferences ("CorvaneAI1" ... or "DuvizAI1" ...).
void gReadRaceSeats(tPairlockStartupInfo& seats, eRace race, const tString& playerName);
