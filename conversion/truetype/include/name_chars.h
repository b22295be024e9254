// Character conversions of the name table writer.
#pragma once

// Reads one character of text[0 .. length) at `position` (advanced past what was read).
// width 1 or 2 bytes (any other counts as 1). A backslash followed by 2 x width hex
// digits gives their value (result 2); a backslash followed by anything else gives the
// next character itself (result 1; 0 at the end of the text); any other byte gives itself
// (result 0). At or past the end of the text: value 0, result 0.
int parse_escaped_char(const char* text, int length, int& position, int& value, int width);

// Windows-1252 to Unicode; the undefined 0x81, 0x8D, 0x8F, 0x90 and 0x9D stay themselves.
int cp1252_to_unicode(int byte);

// A Shift-JIS code to Unicode: below 0x80 itself, 0xA1 .. 0xDF the half-width katakana
// (U+FF61 ..), two-byte codes through the JIS X 0208 table; U+FFFD for codes outside it.
int shift_jis_to_unicode(int code);
