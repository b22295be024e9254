// Whole font files read into memory, and the PFB writer.
#include "pfb_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "font_file_image.h"
#include "font_source.h"
#include "type1_segments.h"
#include "whole_file.h"

namespace {
// Loads font files into a FontSource and writes Type 1 programs as PFB. The reader lets
// font_file_image::read fetch the bytes through an allocation callback and joins PFB segments
// afterwards. The writer works on its own copy: it finds the end of the eexec line, makes a
// hexadecimal section binary, looks for the 512 zeros from the end, and writes the three parts as
// segments.
bool white(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The header holds the length in four bytes, lowest first: 1000 is written as E8 03 00 00 after
// the 0x80 and type bytes.
bool write_segment(std::FILE* f, int type, const unsigned char* data, long n) {
  const unsigned char head[6] = {0x80, static_cast<unsigned char>(type), static_cast<unsigned char>(n),
                                 static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n >> 16),
                                 static_cast<unsigned char>(n >> 24)};
  return std::fwrite(head, 1, 6, f) == 6 && (n == 0 || std::fwrite(data, 1, static_cast<std::size_t>(n), f) == static_cast<std::size_t>(n));
}

}  // namespace

// A request for 0 bytes still gives a one-byte block, so null means a negative size or no memory.
void* alloc_zeroed(long bytes) {
  if (bytes < 0) return nullptr;
  return std::calloc(static_cast<std::size_t>(bytes ? bytes : 1), 1);
}

int read_font_file(const char* path, FontSource* source, long* length) {
  if (length) *length = 0;
  if (!path || !source) return 1;
  struct Target {
    FontSource* source;
    long* length;
  } target{source, length};
  // The lambda captures nothing and gets its state through context. It stores the block in the
  // source at once, so the source holds it even when the read fails later.
  const auto allocate = [](void* context, long bytes) -> unsigned char* {
    auto* image = static_cast<unsigned char*>(alloc_zeroed(bytes));
    if (!image) return nullptr;
    const Target& t = *static_cast<Target*>(context);
    t.source->image = image;
    t.source->length = bytes - 1;
    if (t.length) *t.length = bytes - 1;
    return image;
  };
  long size = 0;
  if (const int st = font_file_image::read(path, font_file_image::Form{}, allocate, &target, &size)) return st;
  long joined = size;
  const int st = unpack_pfb_segments(source->image, size, &joined);
  source->length = joined;
  if (length) *length = joined;
  return st;
}

std::int16_t write_pfb(const char* path, const unsigned char* source_image, long length) {
  if (!path || !*path || !source_image || length < 0) return 1;
  while (length > 0 && source_image[length - 1] == 0) --length;
  // The hexadecimal section is decoded in place, so the work is done on a copy and the caller's
  // image stays unchanged.
  unsigned char* image = static_cast<unsigned char*>(alloc_zeroed(length + 1));
  if (!image) return 1;
  std::memcpy(image, source_image, static_cast<std::size_t>(length));
  struct Free {
    unsigned char* p;
    ~Free() { std::free(p); }
  } guard{image};
  const unsigned char* e = find_bytes(image, "eexec", length, 5);
  if (!e) return 2;
  long l1 = (e - image) + 5;
  // The text segment ends after the whole line end of the eexec line.
  if (l1 < length && image[l1] == '\r') {
    ++l1;
    if (l1 < length && image[l1] == '\n') ++l1;
  } else if (l1 < length && (image[l1] == '\n' || image[l1] == ' ' || image[l1] == '\t')) {
    ++l1;
  }
  if (hex_section_start(image + l1, length - l1)) {
    long converted = length - l1;
    if (decode_hex_section(image + l1, length - l1, &converted)) return 2;
    length = l1 + converted;
  }
  long count = 0, start = -1;
  // Counts back from the end, letting white space stand between zeros; any other byte restarts the
  // count. It stops at the 512th zero, so start is the first zero of the trailer, and further
  // zeros before it stay in the binary part.
  for (long i = length - 1; i >= 1 && count < 512; --i) {
    const unsigned char c = image[i];
    if (c == '0') {
      ++count;
      start = i;
    } else if (!white(c) && count > 0) {
      count = 0;
      start = -1;
    }
  }
  if (count < 512 || start < l1) return 2;
  // With l1 = 2007, start = 30007 and length = 30600, l2 is 28000 and l3 is 593.
  const long l2 = start - l1;
  long l3 = length - l1 - l2;
  // A trailer whose zeros stand in one run (as a hexadecimal section leaves them) is laid
  // out in the usual lines of 64 zeros.
  const unsigned char* trailer = image + start;
  unsigned char* laid = nullptr;
  if (l3 >= 512 && std::memcmp(trailer, std::string(512, '0').data(), 512) == 0 &&
      (l3 == 512 || !white(trailer[512]))) {
    // Eight line ends are added, so the 512 zeros take 520 bytes and l3 grows by 8.
    laid = static_cast<unsigned char*>(alloc_zeroed(l3 + 8));
    if (!laid) return 1;
    long w = 0;
    for (int line = 0; line < 8; ++line) {
      std::memset(laid + w, '0', 64);
      w += 64;
      laid[w++] = '\n';
    }
    std::memcpy(laid + w, trailer + 512, static_cast<std::size_t>(l3 - 512));
    l3 += 8;
    trailer = laid;
  }
  struct FreeLaid {
    unsigned char* p;
    ~FreeLaid() { std::free(p); }
  } laid_guard{laid};

  // Written beside the target and renamed over it when complete.
  whole_file::Replacement file(path);
  std::FILE* f = file.stream();
  if (!f) return 1;
  static const unsigned char end_marker[2] = {0x80, 3};
  bool ok = write_segment(f, 1, image, l1) && write_segment(f, 2, image + l1, l2) &&
            write_segment(f, 1, trailer, l3) && std::fwrite(end_marker, 1, 2, f) == 2;
  return ok && file.commit() ? 0 : 1;
}
