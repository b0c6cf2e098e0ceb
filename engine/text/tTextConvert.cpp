/*
 * Converts UTF-16 strings to UTF-8 and back within fixed buffers, and wraps the message box with
 * checked kinds and answers. Encoding joins surrogate pairs and writes code point by code point
 * into one static buffer. Decoding feeds single bytes to a stateful converter and, if the input
 * proves not to be UTF-8, starts over and takes the bytes as they are.
 */
#include "engine/text/tTextConvert.h"

#include <cstring>

#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tUnicode.h"

namespace {

char gMultiByteBuffer[kConvertBufferSize];

// Appends the UTF-8 form of one code point when it fits before the terminator.
bool gPutUtf8(uint32_t code, char* out, int32_t& at) {
  char bytes[4];
  int32_t n = 0;
  if (code < 0x80) {
    bytes[n++] = char(code);
  } else if (code < 0x800) {
    bytes[n++] = char(0xC0 | (code >> 6));
    bytes[n++] = char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes[n++] = char(0xE0 | (code >> 12));
    bytes[n++] = char(0x80 | ((code >> 6) & 0x3F));
    bytes[n++] = char(0x80 | (code & 0x3F));
  } else {
    bytes[n++] = char(0xF0 | (code >> 18));
    bytes[n++] = char(0x80 | ((code >> 12) & 0x3F));
    bytes[n++] = char(0x80 | ((code >> 6) & 0x3F));
    bytes[n++] = char(0x80 | (code & 0x3F));
  }
  if (at + n > kConvertBufferSize - 1) return false;
  std::memcpy(out + at, bytes, size_t(n));
  at += n;
  return true;
}

}  // namespace

const char* gStringToMultiByte(const tString& text) {
  // Clearing the whole buffer supplies the terminator, as gPutUtf8 never fills the last byte.
  std::memset(gMultiByteBuffer, 0, sizeof gMultiByteBuffer);
  const char16_t* units = text.mUnits();
  const int32_t length = text.mGetLength();
  int32_t at = 0;
  for (int32_t i = 0; i < length; ++i) {
    uint32_t code = units[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form, so the replacement character is
      // written.
      code = 0xFFFD;
    }
    if (!gPutUtf8(code, gMultiByteBuffer, at)) break;
  }
  return gMultiByteBuffer;
}

void gMultiByteToString(tString& result, const char* bytes) {
  if (bytes == nullptr) {
    result = "";
    return;
  }
  char16_t units[kConvertBufferSize];
  int32_t count = 0;
  tUnicodeConverter state;
  bool good = true;
  bool pending = false;
  for (const char* p = bytes; *p != 0; ++p) {
    if (pending && (uint8_t(*p) & 0xC0) != 0x80) {  // a sequence cut by a new lead byte
      good = false;
      break;
    }
    char16_t out[2];
    int32_t produced = 0;
    const int32_t answer = gUTF8DecodeByte(state, uint8_t(*p), out, &produced);
    if (answer < 0) {
      good = false;
      break;
    }
    // A positive answer means the sequence needs more bytes; zero means a character is complete.
    pending = answer > 0;
    if (answer == 0) {
      // Leaving here keeps good true and pending false, so the cut text is still accepted as
      // UTF-8.
      if (count + produced > kConvertBufferSize - 1) break;  // the whole character or nothing
      for (int32_t k = 0; k < produced; ++k) units[count++] = out[k];
    }
  }
  // Input that stops in the middle of a sequence is still pending here and goes to the byte-wise
  // path.
  if (good && !pending) {
    result.mSetFromUnits(units, count);
    return;
  }
  // Not UTF-8: one unit per byte.
  const int32_t n = std::min<int32_t>(int32_t(std::strlen(bytes)), kConvertBufferSize - 1);
  result.mSetFromBytes(bytes, n);
}

int32_t gShowThreadMessageBox(const tString& title, const tString& text, int32_t kind) {
  if (kind < 0 || kind > 3) kind = 0;
  const int answer = gShowMessageBoxStrings(title, text, kind);
  return answer >= 0 && answer <= 3 ? answer : 4;
}
