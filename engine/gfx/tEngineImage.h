// Engine images: the one picture format of the display, drawn here.
//
// The format itself (the 20-byte header, raw and run-length data and their encoders) is in
// engine/castformat/tImageFormat.h. This unit draws it: the clipped 8-bit blitters (raw and
// run-length, optionally into bottom-up buffers), the opaque-pixel hit test, a structural check
// for images that come from files, and the engine's locked memory blocks. Surfaces (tSurface) and
// the object tree (tObjBase) draw and hit-test through it; the cast, picture and font loaders
// build images in this form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/castformat/tImageFormat.h"

// Draws an 8-bit image by its encoding (0 and 1 raw, 2 run-length; any other draws nothing) with
// its top-left pixel at (imageLeft, imageTop). The clip rectangle is in destination coordinates
// and must lie inside both the image's rectangle and the destination (callers clip first). Row r
// of the destination starts at r * rowBytes, or at (destinationHeight - 1 - r) * rowBytes when
// `bottomUp` is set.
void gDrawImage(const tImageHeader* image, int32_t imageLeft, int32_t imageTop, int32_t clipLeft, int32_t clipTop,
                int32_t clipRight, int32_t clipBottom, uint8_t* destination, int32_t rowBytes,
                int32_t destinationHeight, bool bottomUp);

// The same for raw 8-bit pixels without a header, `sourceWidth` bytes to a row; with
// `transparent`, index 0 is not drawn.
void gDrawImageClipped(int32_t sourceWidth, const uint8_t* source, int32_t imageLeft, int32_t imageTop,
                       int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom, uint8_t* destination,
                       int32_t rowBytes, int32_t destinationHeight, bool bottomUp, bool transparent);

// Sets every row of [left, right) x [top, bottom) to `colour`; nothing when right < left or
// bottom < top. The rectangle must lie inside the destination.
void gFillRect8(uint8_t colour, int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t* destination,
                int32_t rowBytes, int32_t destinationHeight, bool bottomUp);

// Whether (x, y), relative to the drawing point (the hot spot), hits an opaque pixel.
bool gSpriteHitTest(const tImageHeader* image, int32_t x, int32_t y);

// Structural check of an image of `size` bytes (header included) that came from outside: sane
// width, height and depth, data inside the block, and for run-length data a row table and codes
// that cover every row exactly. Drawing trusts what passes. On failure `reason` (when given)
// names what is wrong.
bool gCheckImage(const void* image, size_t size, const char** reason);

// The engine's locked memory blocks for image and cast data (zero-filled when `zero` is non-zero);
// null when the block cannot be had. gGlobalUnlockFree answers true when it freed a block.
void* gGlobalAllocLock(int32_t zero, size_t size);
bool gGlobalUnlockFree(void* block);
// The same two under their second names; blocks from either pair may be freed by the other.
void* gGlobalAllocPtr(int32_t zero, size_t size);
bool gGlobalFreePtr(void* block);
