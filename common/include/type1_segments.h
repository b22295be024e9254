// Type 1 font programs in memory: the segments of a PFB file joined into one program,
// a hexadecimal eexec section turned into binary, and a byte search.
#pragma once
#include <cstddef>

// Joins the bodies of the text (1) and binary (2) segments of a PFB image in place at the
// start of the image, when the image begins with a segment header whose text begins with
// "%!PS-AdobeFont", "%!FontType1" or "%!". The bytes behind the joined program are
// cleared and its length is given back through joined_length (the length itself when the
// image is not in PFB form). Returns 0 for an image not in PFB form and for a PFB ended by
// a segment of another type (the end marker); 1 when the segments run to the end of the
// image without an end marker, or a segment's length runs past it. With any_first_type
// the first header may be of any type (a first end marker gives an empty program).
int unpack_pfb_segments(unsigned char* image, long length, long* joined_length = nullptr,
                        bool any_first_type = false);

// The two forms of hexadecimal eexec sections the readers take. The strict form skips
// tabs, line feeds, form feeds and carriage returns and wants the first four digits side by
// side; the lenient form takes spaces for blanks too, also between the first four digits.
// The trailer's text stands over the last 256 decoded bytes, or (trailer_at_zeros) from
// where the run of zero digits began (a byte with a zero low digit kept).
struct HexSectionForm {
  bool lenient = false;
  bool trailer_at_zeros = false;
};

// True when the section starts as a hexadecimal one: four hexadecimal digits after the
// blanks of the form.
bool hex_section_start(const unsigned char* section, long count, HexSectionForm form = {});

// Converts the hexadecimal digits of the section in place (the blanks of the form between
// them skipped) up to the trailer: a "c" after 512 or more consecutive zero digits. The
// trailer's 512 "0" characters and the text from the "c" on are copied behind the decoded
// bytes, the rest of the section cleared; out_length receives the converted length and
// binary_length (when given) the bytes before the trailer. Returns 0, or 5208 for any
// other character before the trailer or a section without one.
int decode_hex_digits(unsigned char* section, long count, long* out_length, long* binary_length = nullptr,
                      HexSectionForm form = {});

// Converts the eexec section that starts at section (count bytes up to the end of the
// writable image) in place when it is hexadecimal: the first four characters after any
// tabs, line feeds, form feeds and carriage returns are hexadecimal digits. Pairs of digits
// become bytes (tabs, line ends and form feeds between them are skipped); once 512
// consecutive zero digits have been seen and a "c" follows, the last 256 decoded bytes are
// replaced by 512 "0" characters and the text from the "c" on is copied behind them. The
// converted length goes to out_length (count for a binary section, left unchanged).
// Returns 0, or 5208 for any other character inside the hexadecimal part or an end of the
// image before that trailer. (hex_section_start and decode_hex_digits in the strict form.)
int decode_hex_section(unsigned char* section, long count, long* out_length);

// The first occurrence of the string inside the buffer, null when absent (or empty).
const unsigned char* find_bytes(const unsigned char* buffer, const char* string, long buffer_length,
                                long string_length);
