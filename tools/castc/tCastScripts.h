// Scripts of a cast description written as text for the script assembler (tools/scriptasm), in
// files beside the description: "script NAME source=PATH" (tToolkitDescription.h). A script
// must be written for the version of the cast's assets (.version, 0x99 by default).
#pragma once

#include <string>

#include "engine/cast/tCastRecords.h"

// False with the reason (the path, and the assembler's line) in `error`.
bool gAssembleScriptFile(const std::string& sourceFolder, const std::string& path, tScriptData& out, std::string& error);
