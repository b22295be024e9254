// The tracer the character editor's scan import calls: the tracing library's SCtoQK
// unless another is installed (tests install one that writes a known QK file).
#pragma once
#include <cstdint>

struct TraceParams;

namespace velmora {
using ScanTracer = void (*)(const char* scPath, const char* qkPath, const char* typeface, int mode, int overwrite,
                            int first, int last, const TraceParams* params, std::int16_t* scBuffer,
                            std::int16_t* recordBuffer, std::int16_t* qkBuffer, float* x, float* y,
                            std::int16_t* kinds, std::int16_t* runWords, int* status);
// Installs a tracer (null: the library's own); the previous one is returned.
ScanTracer SetScanTracer(ScanTracer tracer);
ScanTracer GetScanTracer();
}  // namespace velmora
