/*
 * Flushes what other threads reported, then runs finished transfers' completions.
 */
#include "engine/foundation/tMainThreadWork.h"

#include "engine/foundation/tThreadReports.h"
#include "engine/foundation/twPathIOTarget.h"

void gPumpMainThreadWork() {
  gFlushThreadReports();
  gDeliverAsyncCompletions();
}
