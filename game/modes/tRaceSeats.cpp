/*
 * Fills the start-up record seat by seat, the person directly and the opponents from preferences
 * and string tags built from the seat number.
 */
#include "game/modes/tRaceSeats.h"

#include <algorithm>

#include "engine/foundation/tMessageBox.h"
#include "game/net/tPairlockStartupInfo.h"
#include "game/play/tPlayStage.h"

int32_t gClampComputerLevel(int32_t level) { return std::clamp(level, kEasiestLevel, kHardestLevel); }

void gReadRaceSeats(tPairlockStartupInfo& seats, eRace race, const tString& playerName) {
  tPlayStage& stage = gPlayStage();
  const char* stem = race == eRace::kCorvane ? "CorvaneAI" : "DuvizAI";
  seats.mGetFlag(0) = tPairlockStartupInfo::kPersonFlag;
  seats.mGetKind(0) = 1;
  seats.mGetName(0) = playerName;
  for (int32_t seat = 1; seat < tPairlockStartupInfo::kSeats; ++seat) {
    // Seat 2 of Corvane reads CorvaneAI2 and CorvaneAI2In and takes its name from
    // tSoloMultiplayerAI2DefaultName.
    tString level(stem), in(stem), tag("tSoloMultiplayerAI");
    level.mAppendNumber(seat, 1);
    in.mAppendNumber(seat, 1);
    in += "In";
    tag.mAppendNumber(seat, 1);
    tag += "DefaultName";
    seats.mGetName(seat) = gTextForTag(tag.mGetCString());
    // An opponent's flag holds its level, where seat 0 has kPersonFlag; missing preferences mean
    // level 1 and taking part.
    seats.mGetFlag(seat) = uint32_t(gClampComputerLevel(stage.mGetPref(level.mGetCString(), 1)));
    seats.mGetKind(seat) = stage.mGetPref(in.mGetCString(), 1) != 0 ? 1 : 0;
  }
}
