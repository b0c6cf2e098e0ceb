// The card text's tokenizer, field readers and keyword tables, shared by the card loader, the card
// writer's tests and the tools.
//
// A card text is bytes [pos, end): TAB-separated fields in lines ended by CR LF, LF or CR. Every
// reader takes the end and never reads at or past it; a NUL byte also ends a narrow field (the
// loader ends its text at the first NUL). Narrow fields hold at most kFieldMax - 1 bytes, wide
// fields at most kWideMax - 1 two-byte characters (high byte first); the rest of a longer field is
// the next field. The line-end token is the one-character field "\n".
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kCardFieldMax = 256;
inline constexpr int32_t kCardWideMax = 128;

// One narrow field into out (NUL-terminated, at most max - 1 bytes); the position after it.
const uint8_t* gCardTextReadField(const uint8_t* pos, const uint8_t* end, char* out, int32_t max);
// One wide field; an empty one at a line end is a single blank and leaves the position there.
const uint8_t* gCardTextReadWideField(const uint8_t* pos, const uint8_t* end, std::u16string& out, int32_t max);
// The next ";"-separated item of a field [pos, end) into out; the position after the ";".
const char* gCardTextNextItem(const char* pos, const char* end, char* out, int32_t max);
// Index of the first of n table words equal to word ignoring case; fallback when none.
int32_t gCardTextFindKeyword(const char* word, const char* const* table, int32_t n, int32_t fallback);
// The field as a decimal integer; fallback when it is empty or does not parse.
int32_t gCardTextReadInt(const char* field, int32_t fallback);
// 0 when a and b are equal ignoring case.
int32_t gCardTextCompare(const char* a, const char* b);
// The position after the current line's end (or end).
const uint8_t* gCardTextSkipLine(const uint8_t* pos, const uint8_t* end);

// Keyword tables: the tile-value masks, the suit masks and the relation codes of each word.
struct tCardWord {
  const char* fWord;
  uint32_t fMeldCode;  // the value, or the meld-level relation code
  uint32_t fHandCode;  // the hand-level relation code (relations only)
};
const tCardWord* gCardTileValues(int32_t& n);
const tCardWord* gCardSuits(int32_t& n);
const tCardWord* gCardRelations(int32_t& n);
// The OR of the values of every ";"-item of field found in the table.
uint32_t gCardTextMaskOf(const char* field, const tCardWord* table, int32_t n);
// The word's entry of the table, or null.
const tCardWord* gCardTextFindWord(const char* word, const tCardWord* table, int32_t n);

// Relation codes: group in bits 24-27, offset + 1 in bits 20-23, kind in bits 0-11.
constexpr uint32_t gMakeRelation(uint32_t group, int32_t offset, uint32_t kind) {
  return (group << 24) | (static_cast<uint32_t>(offset + 1) << 20) | kind;
}
constexpr int32_t gRelationGroup(uint32_t code) { return static_cast<int32_t>((code >> 24) & 15); }
constexpr int32_t gRelationOffset(uint32_t code) { return static_cast<int32_t>((code >> 20) & 15) - 1; }
constexpr uint32_t gRelationKind(uint32_t code) { return code & 0xFFF; }
