// The main thread's share of the work of other threads, run once a frame.
//
// gPumpMainThreadWork writes what worker threads reported to the debug output
// (gFlushThreadReports) and calls the completion objects of the asynchronous file transfers
// finished since the last call (gDeliverAsyncCompletions). The stage calls it once per frame, on
// the main thread, outside any drawing; a caller that waits for a completion calls it until the
// completion has been told. It is cheap when nothing is waiting. Completions run inside this
// call, so they may use the file system or queue more transfers (told in this call or a later
// one). The stop of the cookie part delivers what is left after the workers have ended, so no
// finished transfer goes untold.
#pragma once

void gPumpMainThreadWork();
