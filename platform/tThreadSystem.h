// What the engine's thread part needs of the operating system beyond the standard library's
// threads and locks: a number for every thread, and thread priorities.
//
// Thread ids are never 0 and stay unique among the running threads of the process. Priorities
// use the engine's levels 0 (idle) to 6 (time critical), 3 being normal; a level the system
// refuses (raising a priority usually needs privileges) leaves the thread as it was.
#pragma once

#include <cstdint>

class tThreadSystem {
 public:
  virtual ~tThreadSystem() = default;
  virtual uint32_t mCurrentThreadId() = 0;
  // False when the system refused or the level is outside 0 to 6.
  virtual bool mSetThreadPriority(uint32_t threadId, int32_t level) = 0;
};

tThreadSystem& gThreadSystem();
