// The message lines of the QK outline checks.
#include "qk_check_session.h"

namespace qk_check {

// The text of a format whose only conversions are %d, as vsnprintf writes it; false for
// any other conversion or a text that does not fit (the caller formats it then).
bool format_integers(char* out, std::size_t size, const char* format, va_list args) {
  std::size_t n = 0;
  for (const char* p = format;; p += 2) {
    // the text up to the next conversion (or the end) as it stands
    const char* mark = std::strchr(p, '%');
    const std::size_t text = mark ? static_cast<std::size_t>(mark - p) : std::strlen(p);
    if (n + text + 1 > size) return false;
    std::memcpy(out + n, p, text);
    n += text;
    if (!mark) break;
    p = mark;
    if (p[1] != 'd') return false;
    const int v = va_arg(args, int);
    // the digits from the lowest on, of the magnitude (as unsigned: INT_MIN too)
    char digits[12];
    int count = 0;
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
      digits[count++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (n + static_cast<std::size_t>(count) + (v < 0 ? 1 : 0) + 1 >= size) return false;
    if (v < 0) out[n++] = '-';
    while (count > 0) out[n++] = digits[--count];
  }
  out[n] = '\0';
  return true;
}

void message(const char* format, ...) __attribute__((format(printf, 1, 2)));
void message(const char* format, ...) {
  if (!p_msg_procedure) return;
  char buffer[512];
  va_list args, copy;
  va_start(args, format);
  va_copy(copy, args);
  if (!format_integers(buffer, sizeof buffer, format, copy))
    std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(copy);
  va_end(args);
  p_msg_procedure(256, buffer);
}

}  // namespace qk_check
