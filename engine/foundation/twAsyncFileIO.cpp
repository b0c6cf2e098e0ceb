/*
 * Moves file transfers onto background workers. Starting makes the manager and installs
 * gQueueAsyncTransfer as the file system's hook; a transfer with a completion is then opened here
 * on the calling thread, packed into a request and posted under its volume's key. Stopping takes
 * the hook away first, then ends the workers, and only then delivers what they left behind.
 */
#include "engine/foundation/twAsyncFileIO.h"

#include <memory>

#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tThreadReports.h"
#include "engine/foundation/tUnicode.h"
#include "engine/foundation/twFileSystem.h"
#include "engine/foundation/twPathIOTarget.h"
#include "platform/tFileSystemBackend.h"

namespace {

std::unique_ptr<twAsyncIOManager> gManager;

// The identity text of the volume of the file's folder; empty for a file outside any folder.
tString gVolumeKey(const twPath& file) {
  if (!file.fDir.mIsValid()) return tString();
  const tVolume volume = file.fDir.mGetVolume();
  return volume.mIsValid() ? volume.mGetName() : tString();
}

}  // namespace

void gStartAsyncFileIO() {
  if (gManager) return;
  gManager = std::make_unique<twAsyncIOManager>();
  gSetAsyncTransferHook(&gQueueAsyncTransfer);
}

void gStopAsyncFileIO() {
  if (!gManager) return;
  // From here on a completion that transfers again is served synchronously.
  gSetAsyncTransferHook(nullptr);
  gManager->mStopAll();
  // The workers have ended by now and can add nothing more, so this delivery and the flush below
  // catch the last results.
  gDeliverAsyncCompletions();
  gFlushThreadReports();
  gManager.reset();
}

twAsyncIOManager* gGetAsyncIOManager() { return gManager.get(); }

int32_t gQueueAsyncTransfer(uint32_t kind, const tPath& path, void* buffer, uint32_t offset, uint32_t count,
                            tPathCallback* completion) {
  J8_ASSERT(gManager && completion != nullptr, "the transfer manager runs and the transfer has a completion");
  const twPath& file = gGetFSCookiePart().mManager().fPaths.mResolve(path);
  const tString key = gVolumeKey(file);
  tFileSystemBackend& backend = gFileSystemBackend();
  // The transfer gets a handle of its own, apart from the one the twPath holds, so closing or
  // reopening that path does not disturb it.
  const int64_t handle =
      backend.mOpen(gSystemBytesFromText(file.fOSPath),
                    kind == twIORequest::kWrite ? tFileSystemBackend::kOpenReadWrite : tFileSystemBackend::kOpenRead);
  if (handle < 0) {
    // The same text as a transfer that fails on the worker.
    gQueueThreadReport("Error in file write on " + file.fName.mToUTF8() + ": " + backend.mLastErrorText());
    return static_cast<int32_t>(count);
  }
  twIORequest request;
  request.fKind = kind;
  request.fTarget = std::make_shared<twPathIOTarget>(backend, handle, file.fName, path, completion);
  request.fBuffer = buffer;
  request.fOffset = offset;
  request.fCount = count;
  gManager->mPost(key, request);
  return static_cast<int32_t>(count);
}
