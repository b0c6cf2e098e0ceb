// gFitTextToWidth: shortens a text from its end until it fits a pixel width in a text style.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

// Keeps the longest leading part of `text` whose width in the style word's font is at most
// `width` (empty when none is); answers the width reached.
uint32_t gFitTextToWidth(tString& text, uint32_t styleWord, uint32_t width);
