// The tracer the character editor's scan import calls: the tracing library's SCtoQK
// unless another is installed (tests install one that writes a known QK file).
#pragma once
#include "brannoc.h"

namespace velmora {
using ScanTracer = brannoc::Tracer;
// Installs a tracer (null: the library's own); the previous one is returned.
ScanTracer SetScanTracer(ScanTracer tracer);
ScanTracer GetScanTracer();
}  // namespace velmora
