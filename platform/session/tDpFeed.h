// For the tests and the fuzz target of the session library's reader: hands bytes to it as if the
// relay had sent them, without a socket.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/tKavoLibrary.h"

int32_t dpFeedForTests(dp_t dp, const uint8_t* bytes, size_t size);
