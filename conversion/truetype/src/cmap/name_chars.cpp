// Character conversions for the strings of the name table.
#include "name_chars.h"

#include "truetype_name_tables.h"

namespace {
// Reads characters from escaped text and turns Windows-1252 and Shift-JIS codes into Unicode. The
// conversions keep no state; only the caller's position moves through the text.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Returns 0 for a plain character, 2 for a hex escape and 1 for another escaped character. With
// width 1, \41 gives 65 and moves three places. At the end of the text the position stays put, so
// the caller must test it.
int parse_escaped_char(const char* text, int length, int& position, int& value, int width) {
  value = 0;
  if (!text || position < 0 || position >= length) return 0;
  if (width != 2) width = 1;
  const unsigned char c = static_cast<unsigned char>(text[position]);
  if (c != '\\') {
    value = c;
    ++position;
    return 0;
  }
  const int digits = 2 * width;
  if (position + digits < length) {
    int v = 0;
    bool ok = true;
    for (int i = 1; ok && i <= digits; ++i) {
      const int d = hex_digit(text[position + i]);
      if (d < 0) ok = false;
      else v = v * 16 + d;
    }
    if (ok) {
      value = v;
      position += 1 + digits;
      return 2;
    }
  }
  ++position;  // the backslash
  if (position < length) {
    value = static_cast<unsigned char>(text[position]);
    ++position;
  }
  return 1;
}

int cp1252_to_unicode(int byte) {
  // 0x80 .. 0x9F; 0 marks the five undefined codes, which stay themselves.
  static const unsigned short high[32] = {
      0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
      0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
  if (byte >= 0x80 && byte <= 0x9F && high[byte - 0x80] != 0) return high[byte - 0x80];
  return byte;
}

int shift_jis_to_unicode(int code) {
  if (code >= 0 && code < 0x80) return code;
  if (code >= 0xA1 && code <= 0xDF) return 0xFF00 + (code - 0x40);
  if (code < 0x100 || code > 0xFFFF) return 0xFFFD;
  // Each lead byte covers two rows of 94 cells, and trail bytes from 0x9F belong to the second.
  // 0x82A0 starts at row 3, moves to row 4 with cell 2, and reads index 3 * 94 + 1 = 283.
  const int s1 = code >> 8, s2 = code & 0xFF;
  int row;
  if (s1 >= 0x81 && s1 <= 0x9F) row = (s1 - 0x81) * 2 + 1;
  else if (s1 >= 0xE0 && s1 <= 0xEF) row = (s1 - 0xC1) * 2 + 1;
  else return 0xFFFD;
  int cell;
  if (s2 >= 0x40 && s2 <= 0x7E) cell = s2 - 0x3F;
  else if (s2 >= 0x80 && s2 <= 0x9E) cell = s2 - 0x40;
  else if (s2 >= 0x9F && s2 <= 0xFC) {
    cell = s2 - 0x9E;
    ++row;
  } else {
    return 0xFFFD;
  }
  if (row < 1 || row > 94 || cell < 1 || cell > 94) return 0xFFFD;
  return truetype_tables::kJis0208ToUnicode[(row - 1) * 94 + (cell - 1)];
}
