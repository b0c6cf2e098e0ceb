/*
 * Turns a game choice into the lobby's options message and back, and picks the layout file for it.
 * Encoding and decoding use the same kind-dependent offsets, so a change to one side needs the
 * same change in the other. Encoding copies the values as they stand and only cuts a long layout
 * name; decoding is where values from a peer are bounded.
 */
#include "game/net/tNetOptions.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/tByteOrder.h"
#include "engine/foundation/tFileNamePair.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/net/tNetReport.h"

namespace {

bool gEqualsIgnoringCase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

constexpr uint8_t kRavelstone = 5;
constexpr uint8_t kCorvane = 6;
constexpr uint8_t kDuvizevozir = 7;
// Added once to fBytes, so the offsets below count from the code: the game kind at 2 is fBytes[4].
constexpr size_t kBase = 2;  // the sender's slot comes first in the buffer

// The name follows the layout id, which takes bytes 10 to 13 for Corvane and 9 to 12 for
// Duvizevozir.
size_t gNameOffset(uint8_t kind) { return kind == kCorvane ? 14 : 13; }

}  // namespace

tKavoConnection::tMessage gEncodeNetOptions(const tNetOptions& options) {
  tKavoConnection::tMessage message;
  message.mSetCode(tKavoConnection::kCodeOptions);
  uint8_t* at = message.fBytes + kBase;
  at[2] = options.fKind;
  at[3] = options.fComputers;
  std::memcpy(at + 4, options.fLevels, 5);
  if (options.fKind == kRavelstone || options.fKind == kCorvane) {
    at[9] = options.fPowerTiles ? 1 : 0;
    gWriteLE32(at + 10, options.fLayoutId);
  }
  if (options.fKind == kRavelstone) gWriteLE32(at + 14, options.fHostIsSlayer);
  if (options.fKind == kDuvizevozir) gWriteLE32(at + 9, options.fLayoutId);
  // The 27 rule bytes run from 9 to 35, the last byte of the wire form.
  if (options.fKind < kRavelstone) std::memcpy(at + 9, options.fRuleBytes, tNetOptions::kRuleBytes);
  if (options.fKind == kCorvane || options.fKind == kDuvizevozir) {
    const std::string name = options.fLayoutName.substr(0, tNetOptions::kMaxLayoutName);
    std::memcpy(at + gNameOffset(options.fKind), name.data(), name.size());
  }
  return message;
}

bool gDecodeNetOptions(const tKavoConnection::tMessage& message, tNetOptions& out) {
  if (message.mCode() != tKavoConnection::kCodeOptions) return false;
  const uint8_t* at = message.fBytes + kBase;
  tNetOptions options;
  options.fKind = at[2];
  if (options.fKind < tNetOptions::kMinKind || options.fKind > tNetOptions::kMaxKind) {
    gNetReport("options message of unknown kind %u dropped\n", unsigned(options.fKind));
    return false;
  }
  options.fComputers = std::min(at[3], tNetOptions::kMaxComputers);
  // A level of 0 becomes 1 and a level of 9 becomes 3, so later code can rely on 1 to 3.
  for (int32_t i = 0; i < 5; ++i) options.fLevels[i] = std::clamp<uint8_t>(at[4 + i], 1, tNetOptions::kMaxLevel);
  if (options.fKind == kRavelstone || options.fKind == kCorvane) {
    options.fPowerTiles = (at[9] & 1) != 0;
    options.fLayoutId = gReadLE32(at + 10);
  }
  if (options.fKind == kRavelstone) options.fHostIsSlayer = gReadLE32(at + 14) != 0 ? 1 : 0;
  if (options.fKind == kDuvizevozir) options.fLayoutId = gReadLE32(at + 9);
  if (options.fKind < kRavelstone) std::memcpy(options.fRuleBytes, at + 9, tNetOptions::kRuleBytes);
  if (options.fKind == kCorvane || options.fKind == kDuvizevozir) {
    const char* name = reinterpret_cast<const char*>(at + gNameOffset(options.fKind));
    // The length is bounded because a peer may fill the whole field and leave out the NUL.
    std::string layout(name, strnlen(name, tNetOptions::kMaxLayoutName));
    // A layout is a bare ".pat" name, looked up in the layout folders only.
    const bool pattern = layout.size() > 4 && gEqualsIgnoringCase(layout.substr(layout.size() - 4), ".pat");
    // An empty name passes as the default. A bare ".pat" is refused, since the name must be longer
    // than its extension; "X.PAT" passes the extension test, which ignores case.
    if (!layout.empty() && (!pattern || !gIsPlainFileName(tString::mFromUTF8(layout)))) {
      gNetReport("options message: the layout name is no plain pattern file name, the default is used\n");
      layout.clear();
    }
    options.fLayoutName = layout;
  }
  out = options;
  return true;
}

std::string gNetOptionsLayoutFile(const tNetOptions& options) {
  const int32_t index = int32_t(options.fLayoutId) - kFirstLayoutCommand;
  // Only Corvane resolves its id through the catalogue; for the other kinds, and for an id outside
  // it, the name decides.
  if (options.fKind == kCorvane && index >= 0 && index < kCatalogueLayouts) return gMakePatternFileName(index);
  return options.fLayoutName;
}
