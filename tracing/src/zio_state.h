// Process-wide state of the zio layer, declared in one place.
#pragma once
#include "error_structure.h"

namespace zio_state {
extern ErrorStructure default_errors;     // current when no library made its own current
extern ErrorStructure* current_errors;    // null: the default
extern long allocations_left;             // test hook; < 0 means unlimited
extern int transfer_failures;             // test hook of ziohread
}  // namespace zio_state
