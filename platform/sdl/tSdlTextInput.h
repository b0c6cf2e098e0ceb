// The text of SDL's text-input events, which is UTF-8, as the UTF-16 units the window sends one
// message each. A sequence cut short is dropped.
#pragma once

#include <string>

std::u16string gSdlTextToUtf16(const char* text);
