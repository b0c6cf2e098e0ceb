// The 3D frame of the toolkit's drawn controls (text buttons, text entries): a face filled in
// the state's face colour, raised with light top and left edges and dark and black right and
// bottom ones, or sunken while pressed. The colours come from a state-colour table (rows normal,
// pressed, disabled, hilite; columns face, light edge, dark edge).
#pragma once

#include <cstdint>

#include "engine/castformat/tCastRecords.h"
#include "engine/gfx/tRect.h"

class tSurface;
class tVisStateObject;

enum eFrameRow : int32_t { kFrameNormal = 0, kFramePressed = 1, kFrameDisabled = 2, kFrameHilite = 3 };
enum eFrameColumn : int32_t { kFrameFace = 0, kFrameLight = 1, kFrameDark = 2 };

// The engine's text-button table (15-bit colours): grey faces, a lighter face when hilited.
extern const tStateColors kDefaultTextButtonColors;
// The table text buttons merge into their own: the engine's, until the game copies its own over
// it for the rest of the run.
const tStateColors& gTextButtonColors();
void gSetTextButtonColors(const tStateColors& colors);

// Disabled, else pressed, else hilited or focused, else normal.
int32_t gFrameRow(tVisStateObject& control);
// The frame over `bounds` (stage coordinates), limited to `clip` (null: the surface's clip).
void gDrawControlFrame(tSurface& surface, const tRect& bounds, const tStateColors& colors, int32_t row, bool pressed,
                       const tRect* clip);
