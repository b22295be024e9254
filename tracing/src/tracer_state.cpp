/*
 * Defines the one instance of each shared tracer object and gives access to the errors and scan
 * block.
 */
#include "tracer_state.h"

namespace tracer_state {
ErrorStructure errors;
SCScanBlock sc;
VfMem* vf = nullptr;
ScanRun scan;
PointList list;
TracedChar qk;
ElementStage el;
CurveState cu;
}  // namespace tracer_state

ErrorStructure& brannoc_error_structure() { return tracer_state::errors; }

void tracer_load_scan(const SCScanBlock& sc) { tracer_state::sc = sc; }
