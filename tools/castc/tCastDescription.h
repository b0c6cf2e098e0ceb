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

#include "engine/castformat/tCastBlobs.h"
#include "engine/castformat/tCastWriter.h"
#include "engine/castformat/tImageFormat.h"

bool gBuildCastFromDescription(const std::string& text, const std::string& sourceFolder, tCastWriter& writer,
                               std::string& error);

// Writes what the writer built into the folder (made when missing), each file replaced whole;
// false with a reason on failure.
bool gWriteCast(tCastWriter& writer, const std::string& folder, const std::string& indexName, std::string& error);
