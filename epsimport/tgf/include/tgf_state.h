// The contour kit's process-wide words, kept in one place.
#pragma once

#include <cstdint>

struct TGF_State_Record {
    // Generator word of the ray directions of the point tests (0 at load, never reset by
    // the tests themselves).
    uint32_t Random_Word = 0;
    // Relative tolerance under which a contour counts as returning to its start.
    double Closing_Tolerance = 1e-6;
};
extern TGF_State_Record TGF_State;

// Back to the values the kit has when it is loaded.
void TGF_State_Reset();
