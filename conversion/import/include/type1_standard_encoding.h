// The built-in StandardEncoding of Type 1 fonts, shared by the Type 1 import and the
// metrics runs' font reader.
#pragma once

namespace type1 {
// The glyph name of each of the 256 codes (".notdef" where the encoding has none).
const char* const* standard_encoding_table();
// The code of a glyph name in the encoding (32 to 255), or -1.
int standard_encoding_code(const char* name);
}  // namespace type1
