// The headless turn driver lives in testsupport/, shared with the other folders' tests.
#pragma once

#include "testsupport/tMJTurnDriver.h"
