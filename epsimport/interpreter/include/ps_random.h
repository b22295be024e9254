// The interpreter's random generator over a state word of the caller's.
#pragma once

#include <cstdint>

// state = state * 69069 + 1 (mod 2^32); the result is state / 2^32, in [0, 1).
double PS_Random_Next(uint32_t* state);

// The word that rand draws from and srand seeds: 0 when the program is loaded, kept
// across environments and jobs.
extern uint32_t PS_Random_Word;
