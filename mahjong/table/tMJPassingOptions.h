// The passing options as the table applies them: "PassingPref" 0 passes by itself when the user
// can neither claim nor win, 1 waits for the user's Pass, 2 waits and passes when the pass timer
// runs out; "PassingTimePref" is the index 0 to 7 of the pass time. A choice made while the user
// is being asked about another player's discard applies to that discard at once. Main thread only.
#pragma once

#include <cstdint>

class tMJManager;

inline constexpr int32_t kMJPassAutomatic = 0;
inline constexpr int32_t kMJPassManual = 1;
inline constexpr int32_t kMJPassTimed = 2;
inline constexpr int32_t kMJPassTimeCount = 8;
inline constexpr int32_t kMJDefaultPassTime = 4;

// The pass time of an index in microseconds (an index outside 0-7: the default's).
double gMJPassTime(int32_t index);
// After the choice was stored: in the claim window (state 23) of another player's discard, with
// the actions bar up and the user not answered yet, automatic passing sends the user's pass now
// and timed passing starts the timer from now. True when a pass was sent.
bool gMJApplyPassingChoice(tMJManager& table, int32_t mode, int32_t timeIndex, bool actionsBar);
