// The asynchronous transfers of the file system: the manager of per-volume workers, made when the
// cookie part starts and stopped when it stops (tFSCookiePart calls these two as its hooks).
//
// While started, a read or write of a tPath that carries a completion object is queued on the
// worker of the file's volume (the key is the volume's identity text) and the call answers the
// requested count at once. Everything the worker needs is resolved on the queueing (main)
// thread; completions are called on the main thread by gDeliverAsyncCompletions, which the frame
// runs through gPumpMainThreadWork. A file that cannot be opened for the transfer is reported
// like a failed transfer (debug output, no completion). Stopping turns transfers synchronous
// again, lets every worker finish its queue, then calls the completions still waiting.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/twAsyncIOManager.h"

void gStartAsyncFileIO();
void gStopAsyncFileIO();

// The manager while started, otherwise null.
twAsyncIOManager* gGetAsyncIOManager();

// The file system's transfer hook while started (see gSetAsyncTransferHook).
int32_t gQueueAsyncTransfer(uint32_t kind, const tPath& path, void* buffer, uint32_t offset, uint32_t count,
                            tPathCallback* completion);
