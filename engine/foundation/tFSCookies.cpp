/*
 * Ties the sessions and the cookie part to the cookie tables. Starting and stopping the part runs
 * two replaceable transfer hooks. The tSession adopt methods share gAdopt, which finds the
 * session's registry and appends the handle to the matching queue.
 */
#include "engine/foundation/tFSCookies.h"

#include <cstdio>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/twAsyncFileIO.h"
#include "platform/tDebugDevices.h"

namespace {

// The hooks are read at each start and stop, so a replacement start hook must be set before the
// part starts to be used.
void (*gAsyncStart)() = &gStartAsyncFileIO;
void (*gAsyncStop)() = &gStopAsyncFileIO;

template <class K>
void gAdopt(const tSession& session, K& handle, tQueue<K> tFSSession::*queue) {
  tFSSession& registry = gGetFSCookiePart().mManager().mResolveSession(session);
  // Set before the append, so that the recorded handle carries its session too.
  handle.mSetSession(registry.fOwner);
  (registry.*queue).mAppend(handle);
}

}  // namespace

void tFSCookiePart::mStart() {
  if (gAsyncStart != nullptr) gAsyncStart();
}

void tFSCookiePart::mStop() {
  if (gAsyncStop != nullptr) gAsyncStop();
}

tFSCookiePart& gGetFSCookiePart() { return *tPart::mGetPart<tFSCookiePart>(); }

tFSCookieManager* gFindFSCookieManager() {
  // Answers null where gGetFSCookiePart would throw, so destructors and validity checks can ask
  // without a started part.
  tFSCookiePart* part = tPart::mFindPart<tFSCookiePart>();
  return part == nullptr ? nullptr : &part->mManager();
}

void gSetAsyncManagerHooks(void (*start)(), void (*stop)()) {
  gAsyncStart = start;
  gAsyncStop = stop;
}

void gReportFSLeak(const char* text) noexcept {
  // No debug part (an engine error) falls back to the debugger's line; a broken rule is not
  // caught here and ends the program.
  try {
    gDebugPrintf("%s", text);
  } catch (const tJ8EngineErr&) {
    gDebugDevices().mWriteDebugger(text);
  }
}

void tSession::mAdoptVolume(tVolume& handle) const { gAdopt(*this, handle, &tFSSession::fVolumes); }
void tSession::mAdoptDir(tDir& handle) const { gAdopt(*this, handle, &tFSSession::fDirs); }
void tSession::mAdoptPath(tPath& handle) const { gAdopt(*this, handle, &tFSSession::fPaths); }
void tSession::mAdoptVolIterator(tVolIterator& handle) const { gAdopt(*this, handle, &tFSSession::fVolIterators); }
void tSession::mAdoptDirIterator(tDirIterator& handle) const { gAdopt(*this, handle, &tFSSession::fDirIterators); }
void tSession::mAdoptPathIterator(tPathIterator& handle) const { gAdopt(*this, handle, &tFSSession::fPathIterators); }
