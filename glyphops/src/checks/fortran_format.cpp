// Internal writes through libf2c (s_wsfi / do_fio / e_wsfi).
#include "fortran_format.h"

#include <cmath>
#include <cstdint>
#include <vector>

extern "C" {
#include <f2c.h>
}
#undef abs
#undef min
#undef max
#undef dabs
#undef dmin
#undef dmax
#undef bit_test
#undef bit_clear
#undef bit_set

// The run-time library's internal-write entries (libf2c declares them in no header).
extern "C" {
integer s_wsfi(icilist* a);
integer do_fio(ftnint* number, char* ptr, ftnlen len);
integer e_wsfi(void);
}

namespace fortran_format {
namespace {

bool write_item(std::string_view format, void* item, ftnlen size, int width, std::string& out) {
  out.assign(width > 0 ? static_cast<std::size_t>(width) : 0, ' ');
  if (width <= 0 || format.empty()) return false;
  std::string fmt(format);
  std::vector<char> record(static_cast<std::size_t>(width), ' ');
  icilist ici{};
  ici.icierr = 1;  // errors come back as a status, never as an abort
  ici.iciend = 1;
  ici.iciunit = record.data();
  ici.icifmt = fmt.data();
  ici.icirlen = width;
  ici.icirnum = 1;
  if (s_wsfi(&ici) != 0) return false;
  ftnint one = 1;
  if (do_fio(&one, static_cast<char*>(item), size) != 0) {
    e_wsfi();
    return false;
  }
  if (e_wsfi() != 0) return false;
  out.assign(record.begin(), record.end());
  return true;
}

}  // namespace

bool write_integer(std::string_view format, int value, int width, std::string& out) {
  integer v = value;
  return write_item(format, &v, sizeof v, width, out);
}

bool write_real(std::string_view format, float value, int width, std::string& out) {
  real v = value;
  if (!write_item(format, &v, sizeof v, width, out)) return false;
  // libf2c leaves out the zero before the decimal point of a value below 1; gfortran
  // writes it whenever the field has room, and so do we.
  // A negative value that rounds to zero keeps its sign in gfortran's output.
  if (std::signbit(value) && out.find('-') == std::string::npos &&
      out.find('*') == std::string::npos) {
    const std::size_t first = out.find_first_not_of(' ');
    if (first != std::string::npos && first > 0) out[first - 1] = '-';
  }
  const std::size_t p = out.find('.');
  if (p != std::string::npos && p > 0) {
    if (out[p - 1] == ' ') {
      out[p - 1] = '0';
    } else if (out[p - 1] == '-' && p > 1 && out[p - 2] == ' ') {
      out[p - 2] = '-';
      out[p - 1] = '0';
    }
  }
  return true;
}

}  // namespace fortran_format
