// The cast description: a text file of one command a line that the builder turns into assets.
//
//   file NAME                          start the cast file NAME.j8 (the current file's name goes
//                                      on with it, as when a later description adds to it)
//   palette NAME cube                  the game palette: fixed colours and the colour cube
//   palette NAME bmp PATH              the palette of a BMP, converted to the game layout
//   sprite NAME rect W H FILL [BORDER] a drawn box in palette entries (0 is transparent)
//   sprite NAME bmp PATH [HX HY]       a BMP converted to the game layout, hot spot (HX, HY)
//   sequence NAME SPRITE ...           one frame per sprite
//   sound NAME wav PATH                PCM from a WAV file (11025, 22050 or 44100 Hz)
//   sound NAME tone HZ MS              a generated 16-bit mono tone at 22050 Hz
//
// and the toolkit's groups, buttons, static texts and script records (tToolkitDescription.h).
//
// '#' starts a comment; paths are relative to the description's folder. Errors name the line.
#pragma once

#include <string>

#include "tools/castc/tCastWriter.h"

bool gBuildCastFromDescription(const std::string& text, const std::string& sourceFolder, tCastWriter& writer,
                               std::string& error);

// The engine image of raw 8-bit rows: encoding 1 (index 0 transparent) when any pixel is 0.
std::vector<uint8_t> gMakeRawImage(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels);
// The same run-length encoded (encoding 2), as the builder stores its sprites, drawn with the
// pixel (hotX, hotY) at the drawing point.
std::vector<uint8_t> gMakeRLEImage(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels,
                                   int16_t hotX = 0, int16_t hotY = 0);
// A sound blob: the 84-byte header and the samples (16-bit samples stored high byte first).
std::vector<uint8_t> gMakeSoundBlob(uint32_t rate, uint32_t channels, uint32_t bits, const std::vector<uint8_t>& samplesLE);
// A sequence blob of one kind-1 element a frame, naming local sprite ids, and an empty script.
std::vector<uint8_t> gMakeSequenceBlob(const std::vector<uint32_t>& localSprites);
