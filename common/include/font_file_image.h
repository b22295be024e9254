// A font file read whole into memory, for the readers of the suite's font formats.
#pragma once

namespace font_file_image {
// What a reader takes: a path that is no regular file refused as one that cannot be
// opened, the status of a failed seek or position, and the largest file it takes (a
// larger one is refused as out of memory; 0 for any).
struct Form {
  bool regular_only = false;
  int seek_failed = -1;
  long largest = 0;
};

// Gives a zero-filled block of that many bytes (to be owned by the caller), or null.
using Allocate = unsigned char* (*)(void* context, long bytes);

// Reads the file into a block from allocate one byte longer than the file (so that the
// image always ends in a 0), in blocks of 16384 bytes. Returns 0 with the file's size;
// 1 the file cannot be opened; the form's status for a seek; 2 the file is too large or no
// block is given; 3 a short read of a full block; 4 a short read of the remainder; 5 the
// file cannot be closed.
int read(const char* path, const Form& form, Allocate allocate, void* context, long* size);
}  // namespace font_file_image
