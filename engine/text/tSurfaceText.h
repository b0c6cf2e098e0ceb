// Text drawn into 8-bit surfaces with the Unicode fonts: one line at a point, or wrapped and
// aligned in a rectangle, optionally measuring only. The controls, dialogs and game screens call
// these, mostly through tTextStyle::mDrawText.
//
// Positions, rectangles and clips are stage coordinates, as for every other surface drawing; a
// missing rectangle stands for the surface's clip. The colour is a palette index. Each function
// answers false, drawing nothing, when the surface has no pixels or the clip left is empty. The
// font is built from the style word's low three bytes; byte 3 chooses the alignment.
#pragma once

#include <cstdint>

#include "engine/gfx/tRect.h"
#include "engine/foundation/tString.h"

class tSurface;

// One line with its left end and glyph tops at (x, y); no wrapping.
bool gDrawTextClipped(tSurface* surface, int32_t x, int32_t y, uint32_t colour, uint32_t styleWord, const tString& text,
                      const tRect* clip);
// Wrapped to the rectangle's width and aligned, from its top-left corner.
bool gDrawTextAligned(tSurface* surface, const tRect* rect, uint32_t colour, uint32_t styleWord, const tString& text,
                      const tRect* clip);
// As gDrawTextAligned from (left + dx, top + dy), wrapped to (right - left) - dx. `bounds` gets the
// rectangle the text covers. Without `draw` and `clipToSurface` the given clip alone limits the
// measurement.
bool gDrawTextInRect(tSurface* surface, const tRect* rect, int32_t dx, int32_t dy, uint32_t colour, uint32_t styleWord,
                     const tString& text, const tRect* clip, tRect* bounds, bool draw, bool clipToSurface);
