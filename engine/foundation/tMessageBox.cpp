/*
 * Shows message boxes through the platform backend with the ticks frozen, and answers tag texts
 * from a replaceable lookup.
 */
#include "engine/foundation/tMessageBox.h"

#include <string>

#include "engine/foundation/tClock.h"

namespace {

tTagTextSource gTagTextSource = nullptr;

int gShowUtf8(const std::string& title, const std::string& text, int kind) {
  if (kind < 0 || kind > 3) kind = 0;
  gFreezeTicks();
  // Thawing in a destructor also covers a backend that throws.
  struct tThaw {
    ~tThaw() { gUnfreezeTicks(); }
  } thaw;
  return gMessageBoxBackend().mShow(title, text, kind);
}

}  // namespace

int gShowMessageBox(const char* title, const char* text, int kind) {
  // Null becomes an empty text, since a std::string must not be built from null.
  return gShowUtf8(title != nullptr ? title : "", text != nullptr ? text : "", kind);
}

int gShowMessageBoxStrings(const tString& title, const tString& text, int kind) {
  return gShowUtf8(title.mToUTF8(), text.mToUTF8(), kind);
}

tString gTextForTag(const char* tag) {
  if (gTagTextSource != nullptr) return gTagTextSource(tag);
  return tString("???");
}

void gSetTagTextSource(tTagTextSource source) { gTagTextSource = source; }
