// Whole font files read into memory (PFB segments joined), and the PFB segment form
// written from a Type 1 font program.
#pragma once
#include <cstdint>

struct FontSource;

// A zero-filled block of that many bytes (C heap), or null.
void* alloc_zeroed(long bytes);

// Reads the whole file into a zero-filled image (one byte longer than the file, so that
// the image is always NUL-terminated) stored in the source's image field; a PFB file's
// segments are joined and the out length is the joined program's. Returns 0; 1 cannot
// open; the result of a failed seek; 2 no memory; 3 a short read of a full 16384-byte
// block; 4 a short read of the remainder; 5 the file cannot be closed; otherwise the
// result of unpack_pfb_segments.
int read_font_file(const char* path, FontSource* source, long* length);

// Writes the font program as a PFB file: a text segment up to and including "eexec" and
// its line end, a binary segment (a hexadecimal section is made binary first), a text
// segment from the run of 512 zeros on, and the end marker. The file is written beside
// the target and renamed over it when complete, so a failure leaves an older target as it
// was. Returns 0; 1 the file cannot be created or a write is short; 2 the image holds no
// "eexec", no run of 512 zeros after it, or a bad hexadecimal section.
std::int16_t write_pfb(const char* path, const unsigned char* image, long length);
