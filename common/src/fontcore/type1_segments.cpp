// Type 1 font programs in memory: PFB segments joined, hexadecimal eexec sections made
// binary, and the byte search the Type 1 readers and writers share.
#include "type1_segments.h"

#include <cstdint>
#include <cstring>

namespace {
bool hex_digit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}
bool blank(unsigned char c, HexSectionForm form) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || (c == ' ' && form.lenient);
}

bool starts_with(const unsigned char* p, long avail, const char* text) {
  const long n = static_cast<long>(std::strlen(text));
  return avail >= n && std::memcmp(p, text, static_cast<std::size_t>(n)) == 0;
}
}  // namespace

int unpack_pfb_segments(unsigned char* image, long length, long* joined_length, bool any_first_type) {
  if (joined_length) *joined_length = length;
  if (!image || length < 8 || image[0] != 0x80 || (image[1] != 1 && !any_first_type)) return 0;
  const unsigned char* text = image + 6;
  const long avail = length - 6;
  if (!starts_with(text, avail, "%!PS-AdobeFont") && !starts_with(text, avail, "%!FontType1") &&
      !starts_with(text, avail, "%!"))
    return 0;
  long read = 0, write = 0;
  int result = 1;
  while (read < length) {
    if (length - read < 2 || image[read] != 0x80) break;  // runs to the end (or garbage)
    const unsigned char type = image[read + 1];
    if (type != 1 && type != 2) {  // the end marker, or a segment of another kind
      result = 0;
      break;
    }
    if (length - read < 6) break;
    const std::uint64_t seg = std::uint64_t{image[read + 2]} | std::uint64_t{image[read + 3]} << 8 |
                              std::uint64_t{image[read + 4]} << 16 | std::uint64_t{image[read + 5]} << 24;
    if (seg > static_cast<std::uint64_t>(length - read - 6)) {
      // A segment longer than what is left: keep what is there, and say so.
      const long rest = length - read - 6;
      std::memmove(image + write, image + read + 6, static_cast<std::size_t>(rest));
      write += rest;
      read = length;
      break;
    }
    std::memmove(image + write, image + read + 6, static_cast<std::size_t>(seg));
    write += static_cast<long>(seg);
    read += 6 + static_cast<long>(seg);
  }
  // Nothing of the old segment headers or the end marker stays behind the program.
  std::memset(image + write, 0, static_cast<std::size_t>(length - write));
  if (joined_length) *joined_length = write;
  return result;
}

bool hex_section_start(const unsigned char* section, long count, HexSectionForm form) {
  if (!section) return false;
  long i = 0;
  int digits = 0;
  while (i < count && digits < 4) {
    const unsigned char c = section[i++];
    if (blank(c, form)) {
      if (digits == 0 || form.lenient) continue;
      return false;
    }
    if (!hex_digit(c)) return false;
    ++digits;
  }
  return digits == 4;
}

int decode_hex_digits(unsigned char* section, long count, long* out_length, long* binary_length,
                      HexSectionForm form) {
  if (!section) return 5208;
  long write = 0, zeros = 0, digits = 0, first_zero = 0;
  int high = -1;
  for (long r = 0; r < count; ++r) {
    const unsigned char c = section[r];
    if (blank(c, form)) continue;
    if (c == 'c' && zeros >= 512) {
      // The trailer: the zeros stay as text, followed by the rest of the program.
      const long at = form.trailer_at_zeros ? (first_zero + 1) / 2 : write - 256;
      std::memset(section + at, '0', 512);
      const long rest = count - r;
      std::memmove(section + at + 512, section + r, static_cast<std::size_t>(rest));
      const long end = at + 512 + rest;
      std::memset(section + end, 0, static_cast<std::size_t>(count - end));
      if (out_length) *out_length = end;
      if (binary_length) *binary_length = at;
      return 0;
    }
    if (hex_digit(c)) {
      if (c != '0') zeros = 0;
      else if (zeros++ == 0) first_zero = digits;
      ++digits;
      if (high < 0) {
        high = hex_value(c);
      } else {
        section[write++] = static_cast<unsigned char>(high << 4 | hex_value(c));
        high = -1;
      }
      continue;
    }
    return 5208;
  }
  return 5208;
}

int decode_hex_section(unsigned char* section, long count, long* out_length) {
  if (!section || count <= 0) return 0;
  if (!hex_section_start(section, count)) {
    if (out_length) *out_length = count;
    return 0;  // binary
  }
  return decode_hex_digits(section, count, out_length);
}

const unsigned char* find_bytes(const unsigned char* buffer, const char* string, long buffer_length,
                                long string_length) {
  if (!buffer || !string || string_length <= 0 || buffer_length < string_length) return nullptr;
  // The library's search: the private part of a font is searched whole several times.
  return static_cast<const unsigned char*>(::memmem(buffer, static_cast<std::size_t>(buffer_length), string,
                                                    static_cast<std::size_t>(string_length)));
}
