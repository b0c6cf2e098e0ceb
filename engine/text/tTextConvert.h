// Conversions between tString and the system's multi-byte text (UTF-8 on this platform), and the
// message box that engine threads show.
//
// Both conversions work in fixed buffers of 4096 units: a longer text is cut at a character
// boundary (never inside a UTF-8 sequence or a surrogate pair) and the result is always
// terminated. They never fail: bytes that are not UTF-8 are taken one unit each.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

constexpr int32_t kConvertBufferSize = 4096;

// A static buffer that the next call reuses.
const char* gStringToMultiByte(const tString& text);
void gMultiByteToString(tString& result, const char* bytes);

// Kinds 0 OK, 1 OK and Cancel, 2 Yes and No, 3 Yes, No and Cancel (others: OK); results
// 0 OK, 1 Cancel, 2 Yes, 3 No, 4 anything else.
int32_t gShowThreadMessageBox(const tString& title, const tString& text, int32_t kind);
