// Code points of glyph names: the names of the Unicode convention ("uni00A0", "u1F600")
// and the other names that Adobe's glyph list gives the characters of the standard layout
// ("nbspace", "Gcommaaccent"). A name with a suffix after a dot names a variant and gets no
// code.
#pragma once
#include <cstdint>

// The code point of a name of Adobe's glyph list for a character of the standard layout
// whose own name there differs; 0 when the name is not in that list.
std::uint32_t glyph_list_code(const char* name);

// The code point of a glyph name: "uniXXXX" (four upper-case hex digits, one code),
// "uXXXX" to "uXXXXXX", or glyph_list_code; 0 when none.
std::uint32_t glyph_name_code(const char* name);
