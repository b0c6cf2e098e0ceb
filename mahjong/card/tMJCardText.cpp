/*
 * Turns the bytes of a card text into fields, items, numbers, and mask or relation codes. The
 * field readers return the position to go on from, so a caller passes one position along a record
 * and meets its line end as a field of its own. A field that holds a list is then cut at its
 * semicolons and its items are looked up in a word table. The value and suit tables are constants;
 * the relation table is built on first use and does not change afterwards.
 */
#include "mahjong/card/tMJCardText.h"

#include <array>
#include <cstring>

namespace {

bool gIsLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }
// Double quotes are stripped like blanks, but only at the ends of a field or item; inside it both
// stay.
bool gIsTrimmed(char c) { return c == ' ' || c == '"'; }

// Past one line end: CR LF counts as one.
const uint8_t* gPastLineEnd(const uint8_t* pos, const uint8_t* end) {
  if (pos < end && *pos == '\r') {
    ++pos;
    if (pos < end && *pos == '\n') ++pos;
    return pos;
  }
  return pos < end && *pos == '\n' ? pos + 1 : pos;
}

// Only A to Z are folded, whatever the locale; other bytes compare as they are.
char gLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One bit per value: bits 0 to 8 are the numbers 1 to 9, and the higher bits are wind, dragon,
// season, flower, joker and zero. A range is the OR of its bits: "3--6" is 0x4 + 0x8 + 0x10 + 0x20
// = 0x3C, and "0--3" is 0x4000 + 0x7. D and W mean something else in kSuits, so a word must be
// looked up in the table that belongs to its field.
constexpr tCardWord kTileValues[] = {
    {"Any", 0x7FFF, 0},   {"Number", 0x1FF, 0}, {"Any Number", 0x1FF, 0},
    {"Dragon", 0x400, 0}, {"Wind", 0x200, 0},   {"Flower", 0x1000, 0},
    {"Season", 0x800, 0}, {"Honor", 0x600, 0},  {"Terminal", 0x101, 0},
    {"Joker", 0x2000, 0}, {"FS", 0x1800, 0},    {"1", 0x1, 0},
    {"2", 0x2, 0},        {"3", 0x4, 0},        {"4", 0x8, 0},
    {"5", 0x10, 0},       {"6", 0x20, 0},       {"7", 0x40, 0},
    {"8", 0x80, 0},       {"9", 0x100, 0},      {"D", 0x400, 0},
    {"W", 0x200, 0},      {"F", 0x1000, 0},     {"S", 0x800, 0},
    {"J", 0x2000, 0},     {"H", 0x600, 0},      {"T", 0x101, 0},
    {"0", 0x4000, 0},     {"0--1", 0x4001, 0},  {"0--2", 0x4003, 0},
    {"0--3", 0x4007, 0},  {"0--4", 0x400F, 0},  {"0--5", 0x401F, 0},
    {"0--6", 0x403F, 0},  {"0--7", 0x407F, 0},  {"0--8", 0x40FF, 0},
    {"0--9", 0x41FF, 0},  {"1--9", 0x1FF, 0},   {"2--9", 0x1FE, 0},
    {"3--9", 0x1FC, 0},   {"4--9", 0x1F8, 0},   {"5--9", 0x1F0, 0},
    {"6--9", 0x1E0, 0},   {"7--9", 0x1C0, 0},   {"8--9", 0x180, 0},
    {"1--8", 0xFF, 0},    {"2--8", 0xFE, 0},    {"3--8", 0xFC, 0},
    {"4--8", 0xF8, 0},    {"5--8", 0xF0, 0},    {"6--8", 0xE0, 0},
    {"7--8", 0xC0, 0},    {"1--7", 0x7F, 0},    {"2--7", 0x7E, 0},
    {"3--7", 0x7C, 0},    {"4--7", 0x78, 0},    {"5--7", 0x70, 0},
    {"6--7", 0x60, 0},    {"1--6", 0x3F, 0},    {"2--6", 0x3E, 0},
    {"3--6", 0x3C, 0},    {"4--6", 0x38, 0},    {"5--6", 0x30, 0},
    {"1--5", 0x1F, 0},    {"2--5", 0x1E, 0},    {"3--5", 0x1C, 0},
    {"4--5", 0x18, 0},    {"1--4", 0xF, 0},     {"2--4", 0xE, 0},
    {"3--4", 0xC, 0},     {"1--3", 0x7, 0},     {"2--3", 0x6, 0},
    {"1--2", 0x3, 0},
};
static_assert(std::size(kTileValues) == 73);

// "None" has no bits, so in a mask it adds nothing and gives the same result as a word that is not
// in the table.
constexpr tCardWord kSuits[] = {
    {"Any", 0xF7F, 0},       {"Number", 0xF, 0},     {"Any Number", 0xF, 0}, {"Dragon", 0x70, 0}, {"Wind", 0xF00, 0},
    {"Any Dragon", 0x70, 0}, {"Any Wind", 0xF00, 0}, {"None", 0, 0},         {"B", 0x2, 0},       {"Bam", 0x2, 0},
    {"C", 0x4, 0},           {"Crak", 0x4, 0},       {"D", 0x8, 0},          {"Dot", 0x8, 0},     {"K", 0x4, 0},
    {"Krak", 0x4, 0},        {"Green", 0x10, 0},     {"Red", 0x20, 0},       {"White", 0x40, 0},  {"North", 0x100, 0},
    {"East", 0x200, 0},      {"West", 0x400, 0},     {"South", 0x800, 0},    {"N", 0x100, 0},     {"E", 0x200, 0},
    {"W", 0x400, 0},         {"S", 0x800, 0},
};
static_assert(std::size(kSuits) == 27);

// a, the number (none when 0), then b, into out.
void gJoin(char (&out)[16], const char* a, int32_t number, const char* b) {
  // Nothing checks the length here: the joined word must fit in 15 characters and the number must
  // stay below 100. The longest word built below is "Different All" with 13.
  size_t n = 0;
  for (; *a != 0; ++a) out[n++] = *a;
  if (number >= 10) out[n++] = static_cast<char>('0' + number / 10);
  if (number > 0) out[n++] = static_cast<char>('0' + number % 10);
  for (; *b != 0; ++b) out[n++] = *b;
  out[n] = 0;
}

// The relation words and their codes, built once in table order.
struct tRelationTable {
  // fEntries points into fWords, so a copy of the table would still point at the text of the
  // original. The table therefore has to stay where it was built.
  char fWords[90][16] = {};
  std::array<tCardWord, 90> fEntries{};
  tRelationTable() {
    int32_t n = 0;
    // Both codes share group and offset and differ in the kind. "Plus3" has group 1 and offset 3,
    // stored as 4, which gives 0x1400002 for the meld and 0x1400020 for the hand.
    const auto add = [&](const char* a, int32_t number, const char* b, uint32_t group, int32_t offset, uint32_t meld,
                         uint32_t hand) {
      gJoin(fWords[n], a, number, b);
      fEntries[n] = {nullptr, gMakeRelation(group, offset, meld), gMakeRelation(group, offset, hand)};
      ++n;
    };
    add("S", 0, "", 1, 0, 1, 0x10);
    // The words "1", "2" and "3" get the kinds 0x200, 0x400 and 0x800; 0x100 belongs to "Different
    // All".
    for (uint32_t slot = 1; slot <= 3; ++slot)
      add("", static_cast<int32_t>(slot), "", 0, 0, 0x100u << slot, 0x100u << slot);
    add("P1", 0, "", 1, 1, 2, 0x20);
    for (int32_t k = 2; k <= 9; ++k) add("Plus", k, "", 1, k, 2, 0x20);
    // The offset stays positive and the kind, 4 or 0x40, carries the direction. An offset of 9 is
    // stored as 10, which fits its four bits.
    for (int32_t k = 1; k <= 9; ++k) add("Minus", k, "", 1, k, 4, 0x40);
    add("D", 0, "", 0, 0, 8, 0x80);
    const char* plus[] = {"2ndPlus", "3rdPlus", "4thPlus"};
    const char* minus[] = {"2ndMinus", "3rdMinus", "4thMinus"};
    const char* same[] = {"2ndSame", "3rdSame", "4thSame"};
    for (uint32_t g = 2; g <= 4; ++g) {
      add(same[g - 2], 0, "", g, 0, 1, 0x10);
      for (int32_t k = 1; k <= 9; ++k) add(plus[g - 2], k, "", g, k, 2, 0x20);
      for (int32_t k = 1; k <= 9; ++k) add(minus[g - 2], k, "", g, k, 4, 0x40);
    }
    for (uint32_t g = 5; g <= 13; ++g) add("", static_cast<int32_t>(g), "thSame", g, 0, 1, 1);
    add("Different All", 0, "", 0, 0, 0x100, 0x100);
    for (int32_t i = 0; i < n; ++i) fEntries[i].fWord = fWords[i];
  }
};

const tRelationTable& gRelationTable() {
  static const tRelationTable table;
  return table;
}

}  // namespace

const uint8_t* gCardTextSkipLine(const uint8_t* pos, const uint8_t* end) {
  while (pos < end && !gIsLineEnd(*pos)) ++pos;
  return gPastLineEnd(pos, end);
}

// out needs room for at least two bytes, because the line-end token is written without looking at
// max.
const uint8_t* gCardTextReadField(const uint8_t* pos, const uint8_t* end, char* out, int32_t max) {
  int32_t n = 0;
  while (pos < end && gIsTrimmed(static_cast<char>(*pos))) ++pos;
  while (pos < end && n < max - 1 && *pos != 0 && *pos != '\t' && !gIsLineEnd(*pos))
    out[n++] = static_cast<char>(*pos++);
  const bool copied = n > 0;
  while (n > 0 && gIsTrimmed(out[n - 1])) --n;
  out[n] = 0;
  // The TAB is consumed with its field, so two TABs in a row yield an empty field.
  if (pos < end && *pos == '\t') return pos + 1;
  if (pos < end && gIsLineEnd(*pos)) {
    // A line end after text is left for the next call: "ab" CR LF gives "ab" first, then the token
    // "\n" with the position past both bytes.
    if (copied) return pos;
    out[0] = '\n';
    out[1] = 0;
    return gPastLineEnd(pos, end);
  }
  // Reached at the end, at a NUL or with out full. At the end or a NUL further calls return an
  // empty field and the same position, so the caller must stop by itself.
  return pos;
}

const uint8_t* gCardTextReadWideField(const uint8_t* pos, const uint8_t* end, std::u16string& out, int32_t max) {
  out.clear();
  // A character needs both its bytes, so a lone last byte is not read as one. Separators are
  // single bytes, which is why only the first byte of a pair is tested; a zero there is ordinary,
  // as in 00 41 for "A".
  while (end - pos >= 2 && static_cast<int32_t>(out.size()) < max - 1 && *pos != '\t' && !gIsLineEnd(*pos)) {
    out.push_back(static_cast<char16_t>(pos[0] * 256 + pos[1]));
    pos += 2;
  }
  if (pos < end && *pos == '\t') return pos + 1;
  if (pos < end && gIsLineEnd(*pos) && out.empty()) out.assign(1, u' ');
  return pos;
}

// Two semicolons in a row yield an empty item. An item that fills out leaves its rest to the next
// call, since no semicolon is passed.
const char* gCardTextNextItem(const char* pos, const char* end, char* out, int32_t max) {
  int32_t n = 0;
  while (pos < end && *pos != 0 && gIsTrimmed(*pos)) ++pos;
  while (pos < end && *pos != 0 && *pos != ';' && n < max - 1) out[n++] = *pos++;
  while (n > 0 && gIsTrimmed(out[n - 1])) --n;
  out[n] = 0;
  if (pos < end && *pos == ';') ++pos;
  return pos;
}

int32_t gCardTextCompare(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const char x = gLower(*a), y = gLower(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

int32_t gCardTextFindKeyword(const char* word, const char* const* table, int32_t n, int32_t fallback) {
  if (word == nullptr || table == nullptr || n < 1) return fallback;
  for (int32_t i = 0; i < n; ++i)
    if (table[i] != nullptr && gCardTextCompare(word, table[i]) == 0) return i;
  return fallback;
}

// Text after the digits is ignored, so "25x" reads as 25; a sign without a digit gives the
// fallback.
int32_t gCardTextReadInt(const char* field, int32_t fallback) {
  const char* p = field;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return fallback;
  int64_t value = 0;
  // Digits stop counting once the value reaches the 32-bit limit, so the 64-bit value cannot
  // overflow however long the field is. "99999999999" stops at 9999999999 and is then cut to
  // 2147483647.
  for (; *p >= '0' && *p <= '9'; ++p) value = value < 0x7FFFFFFF ? value * 10 + (*p - '0') : value;
  if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  return static_cast<int32_t>(negative ? -value : value);
}

const tCardWord* gCardTileValues(int32_t& n) {
  n = static_cast<int32_t>(std::size(kTileValues));
  return kTileValues;
}

const tCardWord* gCardSuits(int32_t& n) {
  n = static_cast<int32_t>(std::size(kSuits));
  return kSuits;
}

const tCardWord* gCardRelations(int32_t& n) {
  n = 90;
  return gRelationTable().fEntries.data();
}

const tCardWord* gCardTextFindWord(const char* word, const tCardWord* table, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (gCardTextCompare(word, table[i].fWord) == 0) return &table[i];
  return nullptr;
}

// Unknown items are skipped silently. With the tile values, "1--3;J" gives 0x7 | 0x2000 = 0x2007.
uint32_t gCardTextMaskOf(const char* field, const tCardWord* table, int32_t n) {
  uint32_t mask = 0;
  const char* end = field + std::strlen(field);
  char item[kCardFieldMax];
  for (const char* pos = field; pos < end;) {
    const char* next = gCardTextNextItem(pos, end, item, kCardFieldMax);
    if (const tCardWord* word = gCardTextFindWord(item, table, n)) mask |= word->fMeldCode;
    if (next == pos) break;
    pos = next;
  }
  return mask;
}
