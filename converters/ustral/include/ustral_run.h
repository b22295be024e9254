// One run of the EPS export as its callers make it: the export's own work buffers for the
// call and its own copies of both paths (never cut to a field's length).
#pragma once
#include <cstdint>

namespace ustral {
// The export's entry point: qktoeps_interface or a stand-in with its arguments.
using ExportEntry = void (*)(const char*, int, int, int, int, int, const char*, const float*, std::int16_t*,
                             std::int16_t*, float*, float*, short*, void*, void*, void*, void*, void*, void*,
                             void*, void*, void*, void*, int, int*);

// Runs the entry on the font with the caller's record, point, x, y and kind buffers and
// nine 120,000-byte and one 60,000-byte zero-filled work blocks; the export's status, or
// -1 without an entry or when the work blocks cannot be had. The point model: 0 the font
// is a QK font, 1 a BE font.
int RunQKtoEPS(ExportEntry entry, const char* fontPath, const char* outputBase, const float* params, int selection,
               int oneFile, int first, int last, int overwrite, void* io, void* points, void* x, void* y,
               void* kinds, int pointModel = 0);
}  // namespace ustral
