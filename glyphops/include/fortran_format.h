// Fortran-style formatted writes of single values (edit descriptors such as "(i4)",
// "(i2.2)", "(f9.2)"), done by the f2c run-time library's internal writes so that the
// columns come out exactly as a Fortran program writes them.
#pragma once
#include <string>
#include <string_view>

namespace fortran_format {

// Writes the value with the format (parentheses included) into a record of `width`
// columns (blank-padded). False, and `out` all blanks, when the format is not valid
// or the output does not fit the record.
bool write_integer(std::string_view format, int value, int width, std::string& out);
bool write_real(std::string_view format, float value, int width, std::string& out);

}  // namespace fortran_format
