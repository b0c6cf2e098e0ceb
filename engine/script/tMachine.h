// tMachine: the script machine every control and group (and so every sequence scene) owns.
//
// It keeps a copy of the object's script record and its bytecode as bytes, runs the record's
// handlers and connector entry points for its owner, and keeps the interpreters of handlers that
// wait (for a time, a fade, a movie cue) until they are woken: by mResumeWaiting, which the owner
// calls from its think every frame (controls' idle, groups' think), or by gScriptCallback. The
// owner passes itself to every call; the machine never outlives it. Main thread only.
//
// Handler table at the start of the bytecode, picked by the owner's asset version: below 0x99
// nine big-endian u16 entry offsets; from 0x99 the highest handler number, the connector count,
// then the offsets. An offset of 0 means no handler. Handlers the engine runs: 0 start, 1 a
// sequence scene's end, 2 activated, 6 pressed, 7 released, 8 the movie handler, 9 entered,
// 10 refreshed, 11 focus gained, 12 focus lost.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "engine/castformat/tCastRecords.h"
#include "engine/foundation/tEvtMgr.h"

class tInterpreter;
class tObjBase;
class tMovie;

class tMachine {
 public:
  static constexpr int32_t kResume = -1;     // handler number: resume the interpreter with this id
  static constexpr int32_t kConnector = -2;  // handler number: run from the entry offset given
  // Runs one machine may keep waiting at once; a new run beyond them is not started (each keeps a
  // stack, and a damaged script can start waiting runs in a loop).
  static constexpr size_t kMaxLiveRuns = 64;

  tMachine();
  tMachine(const tMachine&) = delete;
  tMachine& operator=(const tMachine&) = delete;
  virtual ~tMachine();

  // Takes the asset's record and rebuilds the code bytes from its bytecode.
  void mCopyScript(const tScriptData& script);
  // Runs handler `handler` from its entry offset plus `argument`, resumes interpreter `argument`
  // (kResume) or runs from offset `argument` (kConnector); keeps the interpreter when it waits.
  // With kMaxLiveRuns waiting, only resumes run.
  void mRunHandler(tObjBase* owner, int32_t handler, uint32_t argument, bool notify);
  // A notification (an event of type 21: its name in word 1, its target in word 4) for this owner
  // or for everyone runs the connector entry of that name; true when one ran.
  bool mRunConnector(tObjBase* owner, const tEvtRecord& notification);
  // Resumes every interpreter whose wake time has come.
  void mResumeWaiting(tObjBase* owner);

  const tScriptData& mGetScript() const { return fScript; }
  bool mHasCode() const { return fCode != nullptr; }
  // The code bytes with their trailing 0; empty without a bytecode.
  const std::vector<uint8_t>& mGetCode() const;
  size_t mLiveCount() const { return fLive.size(); }
  uint32_t mGetNextId() const { return fNextId; }
  tMovie* mGetHandler8Movie() const { return fHandler8Movie; }

 private:
  // The entry offset of a handler by the owner's table dialect; false when the table lacks it.
  bool mFindHandler(tObjBase* owner, int32_t handler, uint32_t& entry) const;
  bool mHasHandler8(tObjBase* owner) const;
  uint16_t mCodeWord(size_t at) const;  // 0 past the end
  void mForget(tInterpreter* run);

  tScriptData fScript;
  std::shared_ptr<const std::vector<uint8_t>> fCode;  // shared with the runs that use it
  std::list<std::unique_ptr<tInterpreter>> fLive;     // newest first
  uint32_t fNextId = 1;
  tMovie* fHandler8Movie = nullptr;
};

// The fader's and the movies' way back into a waiting script: the live object with cast id
// `objectId` resumes its interpreter `interpreterId`.
void gScriptCallback(uint32_t objectId, uint32_t interpreterId);
