// A font file read whole into memory.
#include "font_file_image.h"

#include <sys/stat.h>

#include <cstdio>

namespace font_file_image {
namespace {
constexpr long kBlock = 16384;

int fail(std::FILE* f, int status) {
  std::fclose(f);
  return status;
}
}  // namespace

int read(const char* path, const Form& form, Allocate allocate, void* context, long* size) {
  // Zeroed first, so that a failing return below leaves the size at 0.
  if (size) *size = 0;
  std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return 1;
  struct stat st;
  if (form.regular_only && (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))) return fail(f, 1);
  if (std::fseek(f, 0, SEEK_END) != 0) return fail(f, form.seek_failed);
  const long length = std::ftell(f);
  if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) return fail(f, form.seek_failed);
  if (form.largest > 0 && length > form.largest) return fail(f, 2);
  // The extra byte is not written here; an empty file still asks for 1 byte.
  unsigned char* image = allocate ? allocate(context, length + 1) : nullptr;
  if (!image) return fail(f, 2);
  for (long done = 0; done < length;) {
    const long want = length - done < kBlock ? length - done : kBlock;
    // A 40000-byte file is read as 16384, 16384 and 7232 bytes: a short read of a full block gives
    // 3, of the 7232-byte rest 4.
    if (std::fread(image + done, 1, static_cast<std::size_t>(want), f) != static_cast<std::size_t>(want))
      return fail(f, want == kBlock ? 3 : 4);
    done += want;
  }
  // Returns directly, since fail() would close the stream a second time.
  if (std::fclose(f) != 0) return 5;
  if (size) *size = length;
  return 0;
}
}  // namespace font_file_image
