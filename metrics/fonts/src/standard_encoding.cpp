// The built-in StandardEncoding of Type 1 fonts: the glyph name of each code (the table
// the Type 1 import holds).
#include "type1_font.h"
#include "type1_standard_encoding.h"

const char* const* standard_encoding_table() { return type1::standard_encoding_table(); }
