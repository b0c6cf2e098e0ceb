// The editor's saves (Save, Save As, Save HTML): the bytes go through a replace that writes a
// temporary file beside the old one and renames it over it (gReplaceFileWith), so a failed write
// leaves the old file as it was. A failure - the replace answering false or throwing the file
// system's errors - is reported by the string tag of the text the editor shows, and the card stays
// marked changed; only a card file that was written clears the changed flag. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mahjong/cardedit/tMJCardEditorCard.h"

// The replace of the chosen file by the bytes; true when the file now holds them.
using tMJCardReplace = std::function<bool(const uint8_t* bytes, size_t size)>;

inline constexpr const char* kCardWriteFailedTag = "tCEWriteFailed";

// Writes the card file; true when written (the card is then unchanged), else failureTag is set.
bool gSaveCardFile(tMJCardEditorCard& card, const std::vector<uint8_t>& bytes, const tMJCardReplace& replace,
                   std::string& failureTag);
// Writes the page; the card's changed flag stays as it is either way.
bool gSaveCardPage(const std::vector<uint8_t>& bytes, const tMJCardReplace& replace, std::string& failureTag);
