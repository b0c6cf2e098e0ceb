// The mah-jongg game fakes live in testsupport/, shared with the other folders' tests.
#pragma once

#include "testsupport/tMJTestSupport.h"
